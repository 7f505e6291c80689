/*
 * Saves over a file that an open reader still holds, and checks that the save fails, the content
 * stays and no other file is left behind.
 */
#include "foundation/config.h"

#include "foundation/file.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace ZRV
{
namespace
{

using namespace Testing;

TEST(Config, ASaveOverAFileThatIsInUseKeepsIt)
{
    const std::string path = WriteFile("lens/file.csv", "a;k;old");
    const CFileHandleA reader(path.c_str(), FileMode::Read);
    EXPECT_FALSE(CConfig::Open(path.c_str())->Save(path.c_str()));
    EXPECT_EQ(ReadFile("lens/file.csv"), "a;k;old");
    EXPECT_THAT(ListFolder("lens"), testing::ElementsAre("file.csv"));
}

} // namespace
} // namespace ZRV
