/*
 * Caps the size of any file the process may write, so that a save breaks off partway, and checks
 * that the old file survives with nothing left beside it.
 */
#include "foundation/config.h"

#include "support/files.h"

#include <gmock/gmock.h>

#include <csignal>

#include <sys/resource.h>

namespace ZRV
{
namespace
{

using namespace Testing;

TEST(Config, ASaveThatRunsOutOfRoomKeepsTheOldFile)
{
    const std::string path = WriteFile("lens/file.csv", "a;k;old");
    const auto config = CConfig::Open(path.c_str());
    config->MakeSection("a").SetValue("k", std::string(100, 'n'));

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tenBytes{10, usual.rlim_max};
    // Exceeding the limit raises this signal, which would end the process instead of letting the
    // write fail.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tenBytes);
    const bool saved = config->Save(path.c_str());
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile("lens/file.csv"), "a;k;old");
    EXPECT_THAT(ListFolder("lens"), testing::ElementsAre("file.csv"));
}

} // namespace
} // namespace ZRV
