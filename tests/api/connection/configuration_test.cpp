// Finding cameras, and configuring the link for one.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using Simulator::Link;
using namespace std::string_literals;
using namespace testing;
using Size = std::pair<uint32_t, uint32_t>;

// Replaces the cameras on offer with eleven, one for each type. The name is the type's number, so
// the connection string "6" asks for the camera of type 6.
void OfferHardwareTypes0To10()
{
    Link().WithdrawAll();
    for (uint32_t type = 0; type <= 10; ++type)
    {
        CameraSettings settings = SmallCamera(Model::Scanning);
        settings.hardwareType = type;
        settings.name = std::to_string(type);
        Link().Offer(settings);
    }
}

// Returns the types left in the list, in the link's order. The list is deleted before returning,
// so a caller may count the live objects afterwards.
std::vector<uint32_t> DiscoverHardwareTypes()
{
    DeviceList* list = nullptr;
    EXPECT_EQ(QC_newDeviceList(&list), 0);
    // 5 and 6 only have to reappear in the logged call, which shows that both arguments are handed
    // on.
    EXPECT_EQ(QC_GetAvailableDeviceList(list, 5, 6), 0);
    std::vector<uint32_t> types;
    for (int32_t index = 0; index < list->methods->GetCount(list); ++index)
        types.push_back(list->methods->GetAt(list, index)->hardwareType);
    EXPECT_EQ(QC_deleteDeviceList(list), 0);
    return types;
}

// Reads channel 0 as width and height. Both are 0 as long as no configuration has succeeded.
Size GetImageSize(QC_Handle device)
{
    ImageStatusRecord status{};
    EXPECT_EQ(QCX_getImageStatus(device, &status, 0), 0);
    return {status.width, status.height};
}

TEST(Discovery, ByDefaultOnlyTheWardlineIsHidden)
{
    OfferHardwareTypes0To10();
    EXPECT_THAT(DiscoverHardwareTypes(), ElementsAre(0, 1, 2, 3, 4, 5, 7, 8, 9, 10));
    EXPECT_THAT(ToStrings(Link().Calls("GetAvailable")), ElementsAre("GetAvailableDeviceList(*, *, 5, 6)"));
    // Neither the list nor the records read from it may outlive the discovery; the open context
    // stays.
    EXPECT_EQ(Link().Live(), (Simulator::LiveObjects{.contexts = 1}));

    DeviceList* list = nullptr;
    ASSERT_EQ(QC_newDeviceList(&list), 0);
    Link().Force("GetAvailableDeviceList", 0);
    EXPECT_EQ(QC_GetAvailableDeviceList(list, 0, 0), -5);
    EXPECT_EQ(QC_deleteDeviceList(list), 0);
}

// Three bits are set in the mask, 0x400, 0x40 and 0x2, and type 0 is listed besides the three
// types they let through.
TEST(Discovery, TheMaskFiltersListsAndConnectionStrings)
{
    // The Korvex U goes by the bit of its split form, so its own does not show it.
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x442;\n");
    OfferHardwareTypes0To10();
    EXPECT_THAT(DiscoverHardwareTypes(), ElementsAre(0, 2, 6, 10));

    DeviceConnection* record = nullptr;
    ASSERT_EQ(QC_GetDeviceFromConnectionString("6", &record), 0);
    EXPECT_EQ(record->hardwareType, 6U);
    record->methods->Destroy(record);
    EXPECT_EQ(QC_GetDeviceFromConnectionString("9", &record), -5);
    // The pointer still held the record destroyed above, so a refusal has to overwrite it with
    // null.
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(QC_GetDeviceFromConnectionString("nobody", &record), -5);
    Link().Force("GetDeviceFromConnectionString", 1);
    EXPECT_EQ(QC_GetDeviceFromConnectionString("nobody", &record), 0);
    // The refused camera's record must have been given back by the library, because the caller
    // never received it.
    EXPECT_EQ(Link().Live().records, 0U);

    // An entry that is null, or will not go, is passed over.
    Link().Force("DeviceList::GetAt", 0, 2);
    Link().Force("DeviceList::RemoveAt", 0, 1);
    // The filter walks the list from the front. The two null answers fall on types 0 and 1, so
    // type 1 is never examined and stays. Type 2 passes the mask, and the one refused removal
    // falls on type 3, which stays too. From type 4 on the mask works as before.
    EXPECT_THAT(DiscoverHardwareTypes(), ElementsAre(0, 1, 2, 3, 6, 10));
    ExpectNoMisuse();
}

// The image size is taken anew from the link at each configuration, until a capture has made
// buffers of that size. From then on it is fixed, even across a disconnect, and only a clean-up
// lets it change.
TEST(Configuration, TheGeometryFollowsTheLinkUntilBuffersExist)
{
    const Rig rig(SmallCamera(Model::KorvexSVisible), Rig::Start::Unconfigured);
    const auto resize = [&](int32_t width, int32_t height) {
        rig.camera.Configure(Resized(rig.settings, width, height));
    };
    Link().Choose(rig.camera);
    WriteFile("link.xml", "<configuration/>");
    Link().Force("InitUsingXML", 0, 1);
    EXPECT_EQ(QCX_loadConfig(rig, "link.xml"), -5);
    EXPECT_EQ(GetImageSize(rig), Size(0, 0));
    // The refused file left the context open, so connecting answers -14 although nothing is
    // configured.
    EXPECT_EQ(QCX_connect(rig), -14);

    // The link's lines are the image's columns.
    EXPECT_EQ(QCX_loadConfig(rig, "link.xml"), 0);
    EXPECT_EQ(GetImageSize(rig), Size(32, 64));
    EXPECT_EQ(QCX_isMaster(rig), 1);
    resize(48, 16);
    // The call makes the library read the geometry again; the pointer is merely handed on, so any
    // address that is not null will do. The link's 48 by 16 becomes an image 16 wide and 48 high.
    QCX_SetDeviceParameters(rig, &rig);
    EXPECT_EQ(GetImageSize(rig), Size(16, 48));

    ASSERT_EQ(QCX_startCapture(rig), 0);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(QCX_stopCapture(rig), 0);
    resize(40, 20);
    EXPECT_EQ(QCX_loadConfig(rig, "link.xml"), 0);
    // The camera now sends 40 by 20, but the buffers were made for 16 by 48, and a new size would
    // no longer fit them.
    EXPECT_EQ(GetImageSize(rig), Size(16, 48));

    EXPECT_EQ(QCX_disconnect(rig), 0);
    EXPECT_EQ(QCX_findDevice(rig), 0);
    EXPECT_EQ(GetImageSize(rig), Size(16, 48));
    QCX_CleanUp(rig);
    EXPECT_EQ(QCX_loadConfigUI(rig, nullptr), 0);
    // With the buffers gone, the 40 by 20 set above finally shows, turned to 20 by 40.
    EXPECT_EQ(GetImageSize(rig), Size(20, 40));
}

// Every case starts a camera with one bad line in its correction file and sends two turns. The
// line must be blamed once, not once per panorama. Control characters in it are logged as visible
// escapes, so that a carriage return in a value cannot begin a log line of its own.
TEST(Configuration, ACorrectionValueThatNoImageCanBeMadeWithIsLoggedOnceAndFailsTheSetUp)
{
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const struct
    {
        const char* line;
        const char* prepared;        ///< Null when the channel can be prepared, and its frames still make no image.
        const char* shown = nullptr; ///< As the log shows the line, when that differs.
    } cases[] = {
        {"image;sector_width;-32", "sector_width is -32"},
        {"image;sector_count;0", nullptr},
        {"image;width;many", "width is 0"},
        {"image;height;lines\rcut\x1B", "height is 0", "image;height;lines\\rcut\\x1B"},
        {"image;sector_width;-16\r2024-01-31 23:59:59 > forged", "sector_width is -16",
         "image;sector_width;-16\\r2024-01-31 23:59:59 > forged"},
    };
    for (const auto& [line, prepared, shown] : cases)
    {
        const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement + line + ";\n");
        ASSERT_TRUE(rig.camera.SendTurns(2)) << line;
    }

    const Lines logged = ReadLoggerLines();
    for (const auto& [line, prepared, shown] : cases)
    {
        // The path of the correction file stands between the fixed beginning and this ending,
        // hence the two separate matchers below.
        const std::string blamed =
            ": \""s + (shown != nullptr ? shown : line) + "\" cannot be processed, channel 0 makes no image";
        EXPECT_THAT(logged, Contains(AllOf(StartsWith("Correction file "), EndsWith(blamed))).Times(1)) << line;
        if (prepared != nullptr)
        {
            EXPECT_THAT(logged, Contains("Processing of channel 0 cannot be prepared: "s + prepared).Times(1));
        }
    }
    // Comes from the case with a sector count of 0, which passes the preparation and fails only
    // when frames are processed.
    EXPECT_THAT(logged, Contains("Transit buffer processing failed with error code: 0"));
    // One error for each camera, five in all, although each had two turns to process.
    EXPECT_THAT(ReadPlainLog("SDK.log"),
                AllOf(SizeIs(std::size(cases)), Each(StartsWith("[ERROR] (-3) Device: KorvexM "))));
}

// Both dialogs are refused. Finding a device closes the context left by the first and opens
// another, so exactly one is alive at the end; two would mean that the old one had leaked.
TEST(Configuration, ARefusedDialogLeavesTheContextOpen)
{
    Link().Force("InitUsingUI", 0);
    EXPECT_EQ(QC_loadConfigUI(nullptr), -5);
    EXPECT_EQ(QC_connect(), -14);
    EXPECT_EQ(QC_findDevice(), -5);
    EXPECT_EQ(Link().Live().contexts, 1U);
}

TEST(Configuration, NewParametersLeaveASectorCameraItsWholePanorama)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement);
    QCX_SetDeviceParameters(rig, &rig);
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_TRUE(rig.camera.SendTurns());
    // Eight sectors of 64 by 32 pixels at two bytes each, 32768 bytes. Rereading the geometry must
    // not shrink the panorama to a single sector of 4096 bytes.
    EXPECT_EQ(images.Await().size, 8U * 64 * 32 * 2);
}

// The order matters: the callbacks go before the grabbing stops, and the context is left before a
// new one is entered. Nothing registers them again, so the application has to start capture
// itself.
TEST(Configuration, FindingADeviceStopsCaptureAndOpensTheSerialChannelAnew)
{
    const Rig rig(SmallCamera(Model::Scanning));
    Link().Choose(rig.camera);
    ASSERT_TRUE(rig.camera.SendFrames());
    Link().ClearCalls();
    EXPECT_EQ(QCX_findDevice(rig), 0);
    EXPECT_THAT(ToStrings(Link().Calls()),
                ElementsAre("UnRegisterCallBack(*)", "UnRegisterCallBackError(*)", "UnRegisterCallBackInfo(*)",
                            "StopGrabContinuous(*)", "Leave_ZRV_Pleora(*)", "Enter_ZRV_Pleora(0)",
                            "InitUsingUI(*, null)"));
    // Needs a working serial channel, so it would fail if the channel still belonged to the
    // context that was left.
    EXPECT_EQ(QCX_startRotation(rig), 0);
    EXPECT_EQ(QCX_startCapture(rig), 0);
    EXPECT_TRUE(rig.camera.SendFrames());
}

} // namespace
} // namespace Testing
