/*
 * Reads the library's two kinds of log and cuts them into entries without their time stamps. Both
 * readers bring their text into one form, in which each entry begins with a line feed and a stamp,
 * and pass it to SplitAt.
 */
#include "support/logs.h"

#include "support/files.h"

#include <algorithm>
#include <cstring>

namespace Testing
{
namespace
{

/// In a pattern, 0 stands for any digit.
bool StartsLike(std::string_view text, std::string_view pattern)
{
    // A text shorter than the pattern compares unequal, so a stamp that is cut off does not match.
    return std::ranges::equal(text.substr(0, pattern.size()), pattern, [](char found, char wanted) {
        return wanted == '0' ? found >= '0' && found <= '9' : found == wanted;
    });
}

/// The texts that follow each match of a pattern, with which the whole must begin.
Lines SplitAt(std::string_view text, std::string_view pattern)
{
    Lines lines;
    while (!text.empty())
    {
        if (!StartsLike(text, pattern))
        {
            ADD_FAILURE() << "A log begins without a time stamp: " << text;
            break;
        }
        text.remove_prefix(pattern.size());
        // An entry ends only at a line feed that begins another stamp; other line feeds stay in
        // its text. The one that ends it is left in place, as the next match starts with it.
        size_t end = text.find('\n');
        while (end != text.npos && !StartsLike(text.substr(end), pattern))
            end = text.find('\n', end + 1);
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(lines.back().size());
    }
    return lines;
}

} // namespace

Environment LoggingAt(int verbosity)
{
    return {{"ZRVLOG_SDK", "100"}, {"ZRVLOG_VERBOSITY_SDK", std::to_string(verbosity)}};
}

Lines ReadLoggerLines(const Profile& profile)
{
    std::string text;
    // The files are joined in order of name and need no separator, since each entry brings its own
    // line feed.
    for (const std::string& name : ListFolder(profile.Logger()))
        if (name.ends_with(".LOG"))
            text += ReadFile(profile.Logger() / name);
    return SplitAt(text, "\n0000-00-00 00:00:00 > ");
}

Lines ReadPlainLog(const std::string& name, const Profile& profile)
{
    const std::string bytes = ReadFile(profile.Logs() / name);
    std::u16string wide(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(char16_t));
    if (wide.empty())
        return {};

    // These entries end with their line feed, where the logger's begin with it.
    EXPECT_TRUE(wide.ends_with(u'\n')) << name << " ends in the middle of a line";
    // Moves the closing line feed to the front: "A\nB\n" becomes "\nA\nB", the form that SplitAt
    // expects.
    wide.pop_back();
    const std::u8string text = Path(u'\n' + wide).u8string();
    return SplitAt(std::string(text.begin(), text.end()), "\n0000-00-00 00:00:00 - ");
}

} // namespace Testing
