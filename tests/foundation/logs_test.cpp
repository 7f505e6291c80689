/*
 * Tests the configurable logger and the plain logs: levels, file names, changing to a new file,
 * and lines from several threads and processes at once. Settings reach the logger through
 * environment variables, which must be set before Configure. The files are then read back from the
 * folders of the current test profile, so the checks see what was really written. Where writers
 * run side by side the order of lines is open, and both sides are compared sorted.
 */
#include "foundation/logger.h"
#include "foundation/plain_logs.h"

#include "support/child_process.h"
#include "support/files.h"
#include "support/logs.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace ZRV
{
namespace
{

using namespace Testing;
using testing::ElementsAre;

struct ConfiguredLogger : Log::CLogger<char>
{
    // The variables carry the name that Configure is given, so another name would leave them
    // unread.
    ConfiguredLogger(const char* sizeMiB, const char* verbosity)
    {
        SetVariable("ZRVLOG_SDK", sizeMiB);
        SetVariable("ZRVLOG_VERBOSITY_SDK", verbosity);
        Configure("SDK");
    }
};

/// Has several threads write long lines at once. @return Those lines.
template <class Write>
Lines WriteFromManyThreads(Write write)
{
    // The lines are collected letter by letter from a to d, so the result is already sorted and
    // callers need to sort only what they read.
    constexpr int kLinesPerThread = 20;
    Lines lines;
    // These threads are joined when the vector is destroyed on return, so the lines are written
    // before the caller reads any log.
    std::vector<std::jthread> threads;
    for (const char letter : {'a', 'b', 'c', 'd'})
    {
        const std::string line(3000, letter);
        lines.insert(lines.end(), kLinesPerThread, line);
        // Captures by copy, because the line ends with this iteration while the thread goes on.
        threads.emplace_back([=] {
            for (int i = 0; i < kLinesPerThread; ++i)
                write(line.c_str());
        });
    }
    return lines;
}

Lines Sorted(Lines lines)
{
    std::ranges::sort(lines);
    return lines;
}

TEST(Logger, WritesTheLevelsThatTheEnvironmentAsksFor)
{
    // Both settings must start with a positive number, and trailing text such as " MiB" or "x" is
    // ignored. A level is written when it is not above the verbosity: 3 lets levels 1 to 3
    // through. The line of LogDouble3 shows up at 4 but not at 3.
    const std::tuple<const char*, const char*, Lines> cases[] = {{"", "5", {}},
                                                                 {"0", "5", {}},
                                                                 {"word", "5", {}},
                                                                 {"-1", "5", {}},
                                                                 {"10", "", {}},
                                                                 {"10", "0", {}},
                                                                 {"10", "3", {"1", "2", "3"}},
                                                                 {"1 MiB", "4x", {"1", "2", "3", "4", "0.5 1 2"}}};
    for (const auto& [size, verbosity, expected] : cases)
    {
        ConfiguredLogger logger(size, verbosity);
        for (int32_t level = 1; level <= 5; ++level)
            logger.LogInt(LogLevel{level}, "%d", level);
        logger.LogDouble3("%g %g %g", 0.5, 1, 2);
        EXPECT_EQ(ReadLoggerLines(), expected) << size << ", " << verbosity;
        remove_all(Profile::Current().Logger());
        // Has to be made again by hand, as the logger does not create its folder and the next case
        // would log nothing.
        create_directory(Profile::Current().Logger());
    }
}

TEST(Logger, StartsAStampedFileWhenTheLastIsFull)
{
    // What a line takes in the file besides its own text.
    constexpr size_t kStampSize = 23;
    const Path folder = Profile::Current().Logger();
    ConfiguredLogger logger("1", "");
    // Leaves room for exactly one more line of one character. This line takes 1048576 - 47 + 23 =
    // 1048552 bytes, and "b" adds 23 + 1 = 24, which makes the file 1 MiB to the byte.
    logger.Write(std::string((1 << 20) - 2 * kStampSize - 1, 'a').c_str());
    const uint64_t begun = TimeStamp::Now().seconds;
    // File names are stamped to the second, so a second file begun within the same second could
    // not get a name of its own.
    ASSERT_TRUE(WaitUntil([&] { return TimeStamp::Now().seconds > begun; }));

    logger.Write("b");
    ASSERT_THAT(ListFolder(folder), testing::SizeIs(1));
    std::string name = ListFolder(folder)[0];
    EXPECT_EQ(file_size(folder / name), 1u << 20);
    // Sets the digits to 0, so the pattern of the name can be compared whatever the date.
    std::ranges::replace_if(name, ::isdigit, '0');
    EXPECT_EQ(name, "SDK_00000000_000000.LOG");

    // The file is exactly full, not over its limit, and this line already goes to a new one.
    logger.Write("c");
    EXPECT_THAT(ListFolder(folder), testing::SizeIs(2));
    EXPECT_EQ(ReadLoggerLines().back(), "c");
}

TEST(Logger, NeverMakesItsFolderAndTriesAgainWithEachLine)
{
    const Path folder = Profile::Current().Logger();
    ConfiguredLogger logger("1", "");
    logger.Write("removed");
    remove_all(folder);
    // This line is dropped, not kept for later: after the folder is back just "kept" is found.
    logger.Write("lost");
    ASSERT_TRUE(create_directory(folder));
    logger.Write("kept");
    EXPECT_THAT(ReadLoggerLines(), ElementsAre("kept"));
}

TEST(Logger, NamesItsFileAfterTheHostOrTakesAnAbsoluteOrRelativeName)
{
    Log::CLogger<char> logger;
    EXPECT_THAT(logger.GetFileName().Get(), testing::StartsWith(WindowsPath(Profile::Current().Logger()) + "\\"));
    EXPECT_EQ(logger.GetFileName().FileName().Text(), kOnWindows ? "foundation_tests.LOG" : ".LOG")
        << "a host without an extension has no title";
    logger.SetFileName("D:\\logs\\a.txt");
    EXPECT_EQ(logger.GetFileName().Text(), "D:\\logs\\a.txt");
    // With the variable empty there is no folder to put in front, and the relative name stays as
    // given.
    SetVariable("ZRVLOG", "");
    logger.SetFileName("SDK.LOG");
    EXPECT_EQ(logger.GetFileName().Text(), "SDK.LOG");
}

TEST(Logs, LinesOfSeveralThreadsStayWhole)
{
    ConfiguredLogger logger("1", "");
    const Lines lines = WriteFromManyThreads([&](const char* line) {
        logger.Write(line);
        AppendRS232Log(line);
    });
    // Compared inside EXPECT_TRUE, so a failure does not print 80 lines of 3000 characters.
    EXPECT_TRUE(Sorted(ReadLoggerLines()) == lines);
    EXPECT_TRUE(Sorted(ReadPlainLog("RS232.log")) == lines);
}

// Used by the child that writes and by the test that builds the expected lines, so both sides
// agree on the count.
constexpr int kLinesPerWriter = 300;

/// Writes numbered lines of some length into every log, once both writers have started.
const Role kLogWriter("log writer", [] {
    ConfiguredLogger logger("100", "");
    const std::string writer = GetVariable("WRITER");
    // Announced after the logger is configured; the writer then holds still until the test gives
    // the word.
    Announce("started " + writer);
    ASSERT_TRUE(Await("write"));
    for (int line = 0; line < kLinesPerWriter; ++line)
    {
        const std::string text = writer + " " + std::to_string(line) + " " + std::string(500, '.');
        logger.Write(text.c_str());
        AppendRS232Log(text.c_str());
        AppendSDKLog(text.c_str());
    }
});

TEST(Logs, ProcessesThatShareThemLoseNoLine)
{
    std::vector<std::unique_ptr<ChildProcess>> writers;
    Lines expected;
    for (const std::string writer : {"a", "b"})
    {
        writers.push_back(
            std::make_unique<ChildProcess>(kLogWriter, ChildOptions{.environment = {{"WRITER", writer}}}));
        // Waiting for both writers before "write" is announced makes them overlap. Otherwise the
        // first could finish before the second had started.
        ASSERT_TRUE(Await("started " + writer));
        for (int line = 0; line < kLinesPerWriter; ++line)
            expected.push_back(writer + " " + std::to_string(line) + " " + std::string(500, '.'));
    }
    Announce("write");
    // The logs are read after both children have reported success.
    for (const auto& writer : writers)
        EXPECT_TRUE(writer->Succeeds());

    // Text order differs from the order of writing: "a 10" sorts before "a 2".
    std::ranges::sort(expected);
    EXPECT_TRUE(Sorted(ReadLoggerLines()) == expected);
    EXPECT_TRUE(Sorted(ReadPlainLog("RS232.log")) == expected);
    EXPECT_TRUE(Sorted(ReadPlainLog("SDK.log")) == expected);
}

TEST(PlainLogs, AreUtf16LinesInAFolderThatMustExist)
{
    // The carriage return stays part of the line, and a null text is logged as an empty line.
    EXPECT_TRUE(AppendRS232Log("Order : ST ? 05\r"));
    EXPECT_TRUE(AppendRS232Log(nullptr));
    // Narrow text is taken in the platform's encoding: the single byte E9 on Windows, UTF-8
    // elsewhere. Both must read back as the same character.
    EXPECT_TRUE(AppendSDKLog(kOnWindows ? "cam\xE9ra" : "cam\xC3\xA9ra"));
    EXPECT_THAT(ReadPlainLog("RS232.log"), ElementsAre("Order : ST ? 05\r", ""));
    EXPECT_THAT(ReadPlainLog("SDK.log"), ElementsAre("cam\xC3\xA9ra"));

    remove_all(Profile::Current().Logs());
    EXPECT_FALSE(AppendSDKLog("lost"));
    EXPECT_FALSE(exists(Profile::Current().Logs()));
}

TEST(PlainLogs, AreStampedInLocalTime)
{
    // The zone is in the child's environment from its start. In POSIX notation "ABC-2" lies two
    // hours ahead of UTC, so 23:59:59 on 31 January becomes 01:59:59 on 1 February.
    if (RerunInChild({.environment = {{"TZ", "ABC-2"}}}))
        return;
    // 19753 days and 23:59:59 after 1970 is the last second of January 2024 in UTC.
    EXPECT_EQ(FormatLogTime({19753 * 86400 + 86399, 999}).Text(), u"2024-02-01 01:59:59");
}

} // namespace
} // namespace ZRV
