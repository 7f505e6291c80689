// Binding the camera-link library, and the functions that only hand their arguments to it.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using Simulator::Link;
using testing::Each;
using testing::ElementsAre;

// Gathers the results in call order, so that one matcher can check them together: -4 where no
// library is bound, -18 where the library is bound but lacks these functions. The one byte behind
// the pointers is no real structure, so use this only where the calls must fail before they write
// anything.
std::vector<int32_t> CallOptionalEntryPoints()
{
    DeviceConnection* record = nullptr;
    uint8_t value = 0;
    return {QC_GetDeviceFromConnectionString("Scanning", &record),
            QC_GetDeviceConnection(&value),
            QC_GetDeviceConnectionObject(&value),
            QC_GetDeviceParameters(&value),
            QC_GetDeviceParametersObject(&value),
            QC_SetDeviceParameters(&value),
            QC_SetRequestTimeout(1),
            QC_GetRequestTimeout(&value)};
}

// Both the optional and the required entry points have to answer -4 here. Each call is free to
// search for the library again, so run this only while the library is absent or unusable.
void ExpectNoLink()
{
    DeviceList unbound{}; // Never reaches the link, which is not there.
    DeviceList* list = &unbound;
    const DeviceConnection record{};
    EXPECT_THAT(CallOptionalEntryPoints(), Each(-4));
    EXPECT_THAT((std::vector{QC_connect(), QC_findDevice(), QC_loadConfig("a.xml"), QC_loadConfigUI(nullptr),
                             QC_loadConfigDevice(&record), QC_newDeviceList(&list), QC_deleteDeviceList(list),
                             QC_GetAvailableDeviceList(list, 0, 0), QC_SetIdleTime(1), QC_SetPvField("a", 1),
                             QC_startCapture(), QC_stopCapture()}),
                Each(-4));
    // Disconnecting is the exception: with nothing open there is nothing to undo, so it reports
    // success.
    EXPECT_EQ(QC_disconnect(), 0);
}

// A failed search must not be remembered. The child starts without the library, sees the calls
// fail, copies the file next to its own executable and must then connect within the same process.
TEST(Binding, AMissingLibraryIsLookedForAgain)
{
    const std::string file = std::string("ZRV_Pleora") + kLibraryExtension;
    // Worked out in both processes. The parent finds the existing library here and passes its path
    // on in LINK_FILE; the child gets its own folder, where the file is still missing.
    const Path folder = ExecutablePath().parent_path();
    if (RerunInChild({.environment = {{"LINK_FILE", (folder / file).string()}}, .without = {"ZRV_Pleora"}}))
        return;
    ExpectNoLink();
    std::filesystem::copy_file(GetVariable("LINK_FILE"), folder / file);
    EXPECT_EQ(QC_connect(), 0);
}

// The file is found, but it counts as no library at all: the calls give the same -4, and the empty
// call log shows that not even the function that opens a context was tried.
TEST(Binding, ALibraryWithoutARequiredEntryPointIsNeverCalled)
{
    if (RerunInChild({.with = {"variants/no_required/ZRV_Pleora"}}))
        return;
    ExpectNoLink();
    EXPECT_THAT(ToStrings(Link().Calls()), testing::IsEmpty());
}

TEST(Binding, ALibraryWithoutTheOptionalEntryPointsStillCaptures)
{
    if (RerunInChild({.with = {"variants/no_optional/ZRV_Pleora"}}))
        return;
    // -18 tells a missing function from a missing library, which gives -4.
    EXPECT_THAT(CallOptionalEntryPoints(), Each(-18));

    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Unconfigured);
    Link().Choose(rig.camera);
    ASSERT_EQ(QCX_loadConfigUI(rig, nullptr), 0);
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_EQ(QCX_startCapture(rig), 0);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(images.Count(), 1U);
    // False means that the simulated camera found no callback to report to, so capture has to
    // start without that one.
    EXPECT_FALSE(rig.camera.ReportMaster(0));
}

// The argument of Enter_ZRV_Pleora is the buffer count, read from the file at each opening: 0
// without a file, 16 from "0x10", then 3 after the file has changed. The first opening is refused
// once, and a later call has to try again instead of keeping the failure.
TEST(Binding, EachOpeningReadsTheBufferCountAndARefusedOneIsTriedAgain)
{
    Link().Force("Enter_ZRV_Pleora", 0, 1);
    EXPECT_EQ(QC_connect(), -4);
    WriteFile(SdkFolder() / "config.csv", "buffers;count;0x10;\n");
    EXPECT_EQ(QC_SynchronizeWithSystemTime(), 0);
    // The call before this one opened the context, and -14 says that one is already open. The
    // dialog is refused likewise, without reaching InitUsingUI.
    EXPECT_EQ(QC_connect(), -14);
    EXPECT_EQ(QC_loadConfigUI(nullptr), -14);
    WriteFile(SdkFolder() / "config.csv", "buffers;count;3;\n");
    // Finding a device closes the open context first, which is why it succeeds where the two calls
    // above did not, and why the new count of 3 is picked up.
    EXPECT_EQ(QC_findDevice(), 0);
    EXPECT_THAT(ToStrings(Link().Calls()),
                ElementsAre("Enter_ZRV_Pleora(0)", "Enter_ZRV_Pleora(16)", "SynchronizeWithSystemTime(*)",
                            "Leave_ZRV_Pleora(*)", "Enter_ZRV_Pleora(3)", "InitUsingUI(*, null)"));
}

// Each function is called twice, with the link answering 200 and then 0. SetIdleTime hands both
// back as they are; SetRequestTimeout turns them into 0 and -1, since any answer but zero counts
// as success there.
TEST(PassThrough, ArgumentsReachTheLinkAndItsAnswerComesBack)
{
    struct Case
    {
        // The call as the log prints it, with an asterisk for a pointer that is not null. The text
        // before the parenthesis also names the function whose answer is forced.
        std::string call;
        bool unchanged; ///< Else the link's answer only says whether it succeeded.
        int32_t (*function)();
    };
    // Static, because a lambda that captures nothing can still use it, and only such a lambda
    // converts to the plain function pointer in Case.
    static uint8_t value = 0;
    const Case cases[] = {
        {"SetDeviceName(*, north)", true, [] { return QC_SetDeviceName("north"); }},
        {"SetIdleTime(*, 77)", true, [] { return QC_SetIdleTime(77); }},
        {"DownLoadNUCTable(*, a.nuc, null, null)", true, [] { return QC_DownLoadNUCTable("a.nuc"); }},
        {"DownLoadBadPixelsList(*, a.bad, null, null)", true, [] { return QC_DownLoadBadPixelsList("a.bad"); }},
        {"SetDeviceIPConfiguration(*, *)", true, [] { return QC_SetDeviceIPConfiguration(&value); }},
        {"SetDeviceParameters(*, *)", true, [] { return QC_SetDeviceParameters(&value); }},
        {"SetRequestTimeout(*, 9)", false, [] { return QC_SetRequestTimeout(9); }},
        {"GetRequestTimeout(*, *)", false, [] { return QC_GetRequestTimeout(&value); }},
        {"SetPvField(*, Width, 5)", false, [] { return QC_SetPvField("Width", 5); }},
        {"SynchronizeWithSystemTime(*)", false, QC_SynchronizeWithSystemTime},
        {"GetDeviceConnection(*, *)", false, [] { return QC_GetDeviceConnection(&value); }},
        {"GetDeviceConnectionObject(*, *)", false, [] { return QC_GetDeviceConnectionObject(&value); }},
        {"GetDeviceParameters(*, *)", false, [] { return QC_GetDeviceParameters(&value); }},
        {"GetDeviceParametersObject(*, *)", false, [] { return QC_GetDeviceParametersObject(&value); }},
    };
    for (const Case& test : cases)
    {
        const std::string name = test.call.substr(0, test.call.find('('));
        Link().ClearCalls();
        Link().Force(name, 200, 1);
        Link().Force(name, 0, 1);
        EXPECT_EQ(test.function(), test.unchanged ? 200 : 0) << name;
        EXPECT_EQ(test.function(), test.unchanged ? 0 : -1) << name;
        // Asking for this one name leaves out the call that opens the context on first use.
        EXPECT_THAT(ToStrings(Link().Calls(name)), ElementsAre(test.call, test.call));
    }
}

TEST(PassThrough, AReadingNeedsAPlaceAndADownloadAFile)
{
    const auto getters = {QC_GetDeviceConnection, QC_GetDeviceConnectionObject, QC_GetDeviceParameters,
                          QC_GetDeviceParametersObject};
    for (const auto getter : getters)
        EXPECT_EQ(getter(nullptr), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_GetDeviceConnection(nullptr, nullptr), QC_ERR_ARGUMENT);
    // A null place is refused before the link is opened, so not even Enter_ZRV_Pleora is in the
    // log.
    EXPECT_THAT(ToStrings(Link().Calls()), testing::IsEmpty());

    const std::string file = WriteFile(TestFolder() / "table", "1");
    const std::string folder = WindowsPath(TestFolder());
    for (const auto download : {QC_DownLoadNUCTable, QC_DownLoadBadPixelsList})
    {
        EXPECT_EQ(download(file.c_str()), 1);
        // A name with no file behind it, a folder and an empty name all give 0. That is a failure
        // here, because a download returns the link's answer unchanged and 0 is its refusal.
        for (const std::string& missing : {file + "2", folder, std::string()})
            EXPECT_EQ(download(missing.c_str()), 0) << missing;
        EXPECT_EQ(download(nullptr), 0);
    }
}

} // namespace
} // namespace Testing
