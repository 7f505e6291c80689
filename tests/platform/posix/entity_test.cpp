#include "platform/xml.h"

#include "platform/code_page.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace ZRV::Platform
{
namespace
{

TEST(Xml, NeverOpensWhatADeclarationNames)
{
    const Testing::Path secret = Testing::TestFolder() / "secret";
    Testing::WriteFile(secret, "text");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(watch, secret.c_str(), IN_OPEN), 0);

    const std::string source = "SYSTEM 'file://" + secret.string() + "'";
    for (const std::string& document :
         {"<!DOCTYPE a [<!ENTITY e " + source + ">]><a>&e;</a>", "<!DOCTYPE a [<!ENTITY % e " + source + "> %e;]><a/>",
          "<!DOCTYPE a " + source + "><a/>"})
    {
        EXPECT_FALSE(ParseXmlText(Widen(document)));
        inotify_event opened{};
        EXPECT_EQ(read(watch, &opened, sizeof opened), -1) << document;
    }
    close(watch);
}

} // namespace
} // namespace ZRV::Platform
