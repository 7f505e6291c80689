// Two instances at once, under everything that cameras and applications can do to them.
// QUORVAN_STRESS_SEED chooses other dice. A seed repeats each thread's choices, but not how the threads interleave.
#include "api/reliability/application.h"
#include "api/support/rig.h"

#include <list>

namespace Testing
{
namespace
{

using Simulator::FrameFault;

constexpr int kInstancesInTurn = 3;
constexpr int kStepsPerInstance = 12;
constexpr auto kTimePerInstance = 5s; ///< A slow machine takes fewer steps.
constexpr int kImagesPerStep = 2;
constexpr int kInterruptionsPerStep = 8;

/// On the processor alone, in a team, on threads of its own, and on the graphics processor.
constexpr std::array kPlacementMethods{2, 7, 8, 9};

constexpr std::array kFrameFaults{FrameFault::Lost, FrameFault::Short, FrameFault::IncompleteFooter,
                                  FrameFault::WrongImageType, FrameFault::CorruptFooter};

constexpr const char* kRules = R"(<KorvexSurveillanceConfig><Category name="Any"><Data designation="Always">
    <State status="ok" message="Fine"/></Data></Category></KorvexSurveillanceConfig>)";

/// The thread that makes, reconfigures and frees one instance after another, and the cameras that it chooses from.
class Owner
{
public:
    Owner(uint64_t seed, int32_t sectorWidth, std::initializer_list<Model> models) : dice(seed), faults(dice.Roll())
    {
        for (const Model model : models)
        {
            CameraSettings settings = SmallCamera(model);
            settings = Resized(settings, sectorWidth, settings.channels[0].height, std::min(settings.sectorCount, 4));
            settings.pace = Simulator::Pace::Lockstep;
            settings.framesAhead = 1 + dice.Below(12);
            const Rig& made = rigs.emplace_back(settings, Rig::Start::Unconfigured);
            made.WriteCorrectionFiles("correction;num_threads;3;\n");
            made.camera.Tamper([this, &made](Simulator::Frame&) { BreakSomething(made.camera); });
        }
    }

    void Run()
    {
        for (int count = 0; count < kInstancesInTurn && !testing::Test::HasFailure(); ++count)
        {
            Application& application = applications.emplace_back(dice.Roll());
            device = application.device;
            ChangeCamera();
            application.Listen();
            Operate(application);
            // Otherwise the instance is freed in the middle of its capture.
            if (dice.OneIn(2))
                QCX_CleanUp(device);
            application.Free();
        }
    }

private:
    void BreakSomething(Simulator::Camera& camera)
    {
        if (faults.OneIn(24))
            camera.Spoil(faults.Pick(kFrameFaults));
        if (faults.OneIn(128))
            camera.Garble("", faults.OneIn(4) ? std::nullopt : std::optional("noise\r\n"));
        if (faults.OneIn(16))
            camera.RaiseError(1, 2);
        if (faults.OneIn(256))
            camera.Correct(2);
    }

    void Operate(Application& application)
    {
        constexpr std::array kSteps{
            std::pair{"restart", &Owner::Restart},           std::pair{"change camera", &Owner::ChangeCamera},
            std::pair{"reconnect", &Owner::Reconnect},       std::pair{"change correction", &Owner::ChangeCorrection},
            std::pair{"change lens", &Owner::ChangeLens},    std::pair{"change geometry", &Owner::ChangeGeometry},
            std::pair{"stare or turn", &Owner::StareOrTurn}, std::pair{"correct", &Owner::Correct}};

        std::list<std::jthread> meddlers;
        for (int count = 0; count < 2; ++count)
            meddlers.emplace_back(
                [&, seed = dice.Roll()](const std::stop_token& stop) { application.MeddleUntil(stop, seed); });

        const auto end = std::chrono::steady_clock::now() + kTimePerInstance;
        for (int count = 0; count < kStepsPerInstance && std::chrono::steady_clock::now() < end; ++count)
        {
            const auto& [name, step] = dice.Pick(kSteps);
            std::cout << *rig->settings.name + ": " + name + '\n' << std::flush;
            application.interruptionsLeft = kInterruptionsPerStep;
            (this->*step)();
            const int64_t wanted = application.images + kImagesPerStep;
            ASSERT_TRUE(CaptureUntil([&] { return application.images >= wanted; }))
                << "No images from " << *rig->settings.name << " after: " << name;
        }
        EXPECT_TRUE(CaptureUntil([&] { return application.HasDoneEverything(); }));
    }

    bool CaptureUntil(const std::function<bool()>& condition) const
    {
        // A callback that stops capture is refused the start while the owner is busy.
        return WaitUntil([&] { return QCX_startCapture(device) == QC_OK && condition(); });
    }

    bool HasSectors() const { return rig->settings.sectorCount > 1; }

    void Restart()
    {
        for (int count = dice.Below(8); count >= 0; --count)
        {
            EXPECT_EQ(QCX_stopCapture(device), QC_OK);
            EXPECT_EQ(QCX_startCapture(device), QC_OK);
        }
    }

    void ChangeCamera()
    {
        rig = &dice.Pick(rigs);
        applications.back().hasSectors = false;
        // The set-up of a camera without sectors keeps the buffers of a capture that runs.
        if (!HasSectors())
            QCX_CleanUp(device);
        EXPECT_EQ(rig->Configure(device), QC_OK);
        applications.back().hasSectors = HasSectors();
        applications.back().BeginEpoch();
    }

    void Reconnect()
    {
        if (dice.OneIn(2))
            QCX_CleanUp(device);
        else
            EXPECT_EQ(QCX_disconnect(device), QC_OK);
        EXPECT_EQ(rig->Configure(device), QC_OK);
        applications.back().BeginEpoch();
    }

    void ChangeCorrection()
    {
        // A camera of whole images has no choice.
        uint32_t sectors = 0;
        QCX_getNbSectors(device, &sectors);
        EXPECT_EQ(QCX_SetPanoramicCorrectionMode(device, dice.Below(QC_CORRECTION_GPU_FILE + 1), 0),
                  sectors > 1 ? QC_OK : QC_ERR_UNSUPPORTED);
        applications.back().BeginEpoch();
    }

    void ChangeLens()
    {
        ICP icp{};
        EXPECT_EQ(QCX_GetICP(device, &icp, QC_ICP_CURRENT, 0), QC_OK);
        icp.enabled = 1;
        icp.method = dice.Pick(kPlacementMethods);
        QCX_UpdateICPFile(device, &icp, 1, 0);
        if (dice.OneIn(4))
            QCX_RestoreICPBackup(device, 0);
        applications.back().BeginEpoch();
    }

    void ChangeGeometry()
    {
        // The other cameras' footers do not have the last word.
        if (*rig->settings.name != "KorvexS" && *rig->settings.name != "KorvexX")
            return;
        const Simulator::Channel& sector = rig->settings.channels[0];
        rig->camera.Change([&](CameraSettings& settings) {
            settings = Resized(settings, sector.width, sector.height, 4 + 2 * dice.Below(4));
        });
    }

    void StareOrTurn()
    {
        // A short footer cannot tell of staring.
        if (rig->settings.layout != Simulator::FrameLayout::ShortFooter)
            rig->camera.Execute(dice.OneIn(2) ? "ST 176 900" : "ST 167 1");
    }

    void Correct()
    {
        // In the camera, or here behind the shutter, which takes seconds. Either may meet a capture that stops.
        const bool smart = dice.OneIn(2);
        Application& application = applications.back();
        application.BeginQuiet();
        const int32_t result = (smart ? QCX_computeSmartNUC : QCX_computeNUC)(device, 0);
        application.EndQuiet();
        EXPECT_THAT(result, testing::AnyOf(QC_OK, QC_ERR_NOT_READY, QC_ERR_FAILED, QC_ERR_SERIAL, QC_ERR_REPLY,
                                           QC_ERR_SERIAL_OPEN))
            << (smart ? "smart" : "plain");
    }

    Dice dice;
    Dice faults;
    std::list<Rig> rigs; ///< For their cameras and files.
    std::list<Application> applications;
    const Rig* rig = nullptr;
    QC_Handle device = nullptr;
};

TEST(Stress, TwoInstancesKeepDeliveringWhateverIsDoneToThem)
{
    // The parent shows the child's output, and with it the seed, after a failure, a crash or a hang.
    if (RerunInChild({.environment = LoggingAt(1), .with = {"optional/SFA", "optional/QsStab"}}))
        return;
    const std::string chosen = GetVariable("QUORVAN_STRESS_SEED");
    const uint64_t seed = chosen.empty() ? 1 : std::stoull(chosen);
    std::cout << "QUORVAN_STRESS_SEED=" << seed << std::endl;

    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    ASSERT_EQ(QC_setSurveillanceConfiguration(WriteFile("rules.xml", kRules).c_str()), QC_OK);

    // No model is in both lists, because a model has one correction file.
    Dice dice(seed);
    Owner first(dice.Roll(), 64, {Model::KorvexS, Model::KorvexM, Model::KorvexUInfrared, Model::Scanning});
    Owner second(dice.Roll(), 48, {Model::KorvexX, Model::KorvexU, Model::KorvexUVisible, Model::Demonstrator});
    const std::jthread other(&Owner::Run, &second);
    first.Run();
}

} // namespace
} // namespace Testing
