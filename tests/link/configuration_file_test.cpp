// The link's configuration from a file, as the stand-in answers it.
#include "link/camera_link.h"
#include "simulator/camera_link.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Testing
{
namespace
{

using namespace ZRV::SDK;

TEST(ConfigurationFile, IsTakenOnlyWhenItCanBeRead)
{
    Simulator::Link().Choose(Simulator::Link().OfferOnly(SettingsOf(Simulator::Model::KorvexM)));
    ASSERT_TRUE(LoadCameraLinkLibrary());
    void* const context = CameraLink().Enter_ZRV_Pleora(0);
    ASSERT_NE(context, nullptr);
    std::filesystem::create_directories(TestFolder() / "folder.xml");
    const std::string empty = WriteFile(TestFolder() / "empty.xml", "");
    // These are a missing file, an empty name, a name far too long for a path, a folder and a file
    // without content. Each must be refused with 0, and the context must stay usable for the next.
    for (const std::string& path : {std::string("missing.xml"), std::string(), std::string(200000, 'a'),
                                    WindowsPath(TestFolder() / "folder.xml"), empty})
        EXPECT_EQ(CameraLink().InitUsingXML(context, path.c_str()), 0) << path.substr(0, 40);
    EXPECT_EQ(CameraLink().InitUsingXML(context, nullptr), 0);

    // The same context now takes a readable file, so the refusals above were due to the files and
    // not to the context.
    const std::string file = WriteFile(TestFolder() / "link.xml", "<configuration/>");
    EXPECT_NE(CameraLink().InitUsingXML(context, file.c_str()), 0);
    CameraLink().Leave_ZRV_Pleora(context);
}

} // namespace
} // namespace Testing
