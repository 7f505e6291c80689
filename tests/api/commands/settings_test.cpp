#include "api/support/rig.h"

namespace Testing
{
namespace
{

using Simulator::kAlways;
using testing::ElementsAre;
using testing::IsEmpty;

class Settings : public testing::Test
{
protected:
    Settings() { WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n"); }
};

Rig Configured(Model model)
{
    return Rig(SmallCamera(model), Rig::Start::Configured);
}

/// The two link arguments of the exchange that lies `back` before the last.
std::pair<int64_t, int64_t> LinkArguments(size_t back = 0)
{
    const auto calls = Simulator::Link().Calls("SendSerialComVariableSize");
    const Simulator::Call& call = calls.at(calls.size() - 1 - back);
    return {call.Integer(5), call.Integer(6)};
}

TEST_F(Settings, GainAndIntegrationTimeLiveWhereEachCameraKeepsThem)
{
    const Lines tint{"VA 35 1200\r", "VA ? 35\r"}, gain{"VA 36 5\r", "VA ? 36\r"}, none;
    const std::tuple<Model, Lines, Lines> cases[] = {
        {Model::Scanning, tint, gain},
        {Model::Wardline, tint, gain},
        {Model::Demonstrator, tint, none},
        {Model::KorvexUInfrared, none, none},
        {Model::KorvexS, tint, none},
        {Model::KorvexX, tint, none},
        {Model::KorvexM, tint, gain},
        {Model::KorvexSVisible, tint, gain},
        {Model::KorvexU, {"ST 205 1200\r\n", "ST ? 205\r\n"}, {"ST 206 5\r\n", "ST ? 206\r\n"}},
    };
    for (const auto& [model, tintCommands, gainCommands] : cases)
    {
        const Rig rig = Configured(model);
        SCOPED_TRACE(*rig.settings.name);
        EXPECT_EQ(QCX_setTint(rig, 1200), tintCommands.empty() ? QC_ERR_UNSUPPORTED : QC_OK);
        EXPECT_EQ(QCX_getTint(rig, 0), tintCommands.empty() ? -1 : 1200);
        EXPECT_EQ(rig.camera.TakeCommands(), tintCommands);
        EXPECT_EQ(QCX_setGain(rig, 5, 0), gainCommands.empty() ? QC_ERR_UNSUPPORTED : QC_OK);
        EXPECT_EQ(QCX_getGain(rig, 0), gainCommands.empty() ? -1 : 5);
        EXPECT_EQ(rig.camera.TakeCommands(), gainCommands);
    }
}

TEST_F(Settings, OnlyTheKorvexUHidesAFailedSetting)
{
    for (const auto& [model, result] : {std::pair{Model::KorvexM, QC_ERR_SERIAL}, {Model::KorvexU, QC_OK}})
    {
        const Rig rig = Configured(model);
        rig.camera.FailExchange("", kAlways);
        EXPECT_EQ(QCX_setTint(rig, 1), result);
        EXPECT_EQ(QCX_setGain(rig, 1, 0), result);
        EXPECT_THAT(LinkArguments(), model == Model::KorvexU ? testing::Pair(1, 100) : testing::Pair(40, 50));
        EXPECT_EQ(QCX_getTint(rig, 0), -1);
        EXPECT_EQ(QCX_getGain(rig, 0), -1);
    }
}

TEST_F(Settings, AVisibleDeviceIsCommandedThroughItsInfraredPartner)
{
    const Rig visible = Configured(Model::KorvexUVisible);
    {
        const Rig infrared = Configured(Model::KorvexUInfrared);
        EXPECT_EQ(QCX_setTint(visible, 700), QC_OK);
        EXPECT_EQ(QCX_getTint(visible, 0), 700);
        EXPECT_EQ(QCX_setGain(visible, 4, 0), QC_OK);
        EXPECT_EQ(QCX_getGain(visible, 0), 4);
        EXPECT_THAT(infrared.camera.TakeCommands(), ElementsAre("VA 13 700\r", "VA ? 13\r", "VA 12 4\r", "VA ? 12\r"));
    }
    EXPECT_EQ(QCX_setTint(visible, 700), QC_ERR_ABSENT);
    EXPECT_EQ(QCX_setGain(visible, 4, 0), QC_ERR_ABSENT);
    EXPECT_EQ(QCX_getTint(visible, 0), -1);
    EXPECT_THAT(visible.camera.TakeCommands(), IsEmpty());
}

TEST_F(Settings, TheCoolerIsSwitchedAsItsFirmwareWantsAndLeftOnAfterAFailure)
{
    const std::string version = "VA ? 66\r", off = "VA 7 0\r", on = "VA 7 1\r", run = "VA 80 1\r", save = "SVCF 1\r";
    const struct
    {
        int firmware, on;
        const char* failing;
        int32_t result;
        Lines commands;
    } cases[] = {
        {10, 0, nullptr, QC_ERR_UNSUPPORTED, {version}},
        {11, 1, nullptr, QC_OK, {version, on, run, save}},
        {15, 0, nullptr, QC_OK, {version, off, "VA 80 0\r", save}},
        {16, 0, nullptr, QC_OK, {version, off, "VA 80 271828\r", save}},
        {15, 0, "VA ? 66", QC_ERR_SERIAL, {version}},
        {15, 0, "VA 7", QC_ERR_FAILED, {version, off, on}},
        {15, 0, "VA 80", QC_ERR_FAILED, {version, off, "VA 80 0\r", on, run}},
        {15, 0, "SVCF", QC_ERR_FAILED, {version, off, "VA 80 0\r", save, on, run}},
    };
    const Rig rig = Configured(Model::Scanning);
    for (const auto& step : cases)
    {
        rig.camera.Set("VA 66", step.firmware);
        if (step.failing != nullptr)
            rig.camera.FailExchange(step.failing);
        EXPECT_EQ(QCX_setCoolerState(rig, step.on), step.result) << testing::PrintToString(step.commands);
        Lines commands = rig.camera.TakeCommands();
        // Each failure makes the channel open again.
        std::erase_if(commands, [](const std::string& command) { return command.starts_with("SLCT"); });
        EXPECT_EQ(commands, step.commands);
    }
    EXPECT_THAT(LinkArguments(4), testing::Pair(100, 100));
}

TEST_F(Settings, TheCoolerIsReadOnlyWhereItCanBeSwitched)
{
    const Rig rig = Configured(Model::Scanning);
    EXPECT_EQ(QCX_getCoolerState(rig), 1);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("VA ? 66\r", "VA ? 7\r"));
    rig.camera.Set("VA 7", 0);
    EXPECT_EQ(QCX_getCoolerState(rig), 0);
    for (const char* const query : {"VA ? 66", "VA ? 7"})
    {
        rig.camera.Garble(query, "VA !\r\n");
        EXPECT_EQ(QCX_getCoolerState(rig), QC_ERR_FAILED) << query;
    }

    const Rig older = Configured(Model::ScanningFirst);
    EXPECT_EQ(QCX_getCoolerState(older), QC_ERR_UNSUPPORTED);
    EXPECT_EQ(QCX_setCoolerState(older, 1), QC_ERR_UNSUPPORTED);
    EXPECT_THAT(older.camera.TakeCommands(), IsEmpty());
}

TEST_F(Settings, TheWeatherGoesToTheCamerasThatHaveOne)
{
    const struct
    {
        Model model;
        uint8_t detectorMode;
        const char* keyword;
        int32_t result;
        Lines commands;
    } cases[] = {
        {Model::Demonstrator, 1, "*WEATHER 2", QC_OK, {"ST 16 2\r\n", "ST 12 2\r", "ST ? 13\r", "VA 35 2000\r"}},
        {Model::KorvexS, 1, "*WEATHER 3", QC_OK, {"ST 84 3\r\n"}},
        {Model::KorvexM, 3, "*WEATHER 1", QC_OK, {"ST 84 1\r\n"}},
        {Model::KorvexM, 1, "*WEATHER 1", QC_ERR_FAILED, {}},
        {Model::KorvexX, 1, "*WEATHER 4", QC_ERR_ARGUMENT, {}},
        {Model::Wardline, 1, "*WEATHER 4", QC_ERR_FAILED, {}},
    };
    for (const auto& weather : cases)
    {
        CameraSettings settings = SmallCamera(weather.model);
        SCOPED_TRACE(*settings.name);
        settings.channels[0].mode = weather.detectorMode;
        const Rig rig(settings, Rig::Start::Configured);
        EXPECT_EQ(QCX_loadProfile(rig, weather.keyword), weather.result);
        EXPECT_EQ(rig.camera.TakeCommands(), weather.commands);
    }
}

TEST_F(Settings, TheWeatherMustBeEchoedExactly)
{
    const Rig rig = Configured(Model::Demonstrator);
    for (const auto& [command, reply] : {std::pair{"ST 16", "ST 16 3\r\n"},
                                         {"ST 16", "ST 16 22\r\n"},
                                         {"ST 12", "ST 12\r\n"},
                                         {"ST ? 13", "ST 13\r\n"}})
    {
        rig.camera.Garble(command, reply);
        EXPECT_EQ(QCX_loadProfile(rig, "*WEATHER 2"), QC_ERR_SERIAL) << reply;
        EXPECT_THAT(rig.camera.TakeCommands().back(), testing::StartsWith(command));
    }
    rig.camera.Garble("ST 16", "ST 16 2");
    EXPECT_EQ(QCX_loadProfile(rig, "*WEATHER 2"), QC_OK);
    EXPECT_THAT(LinkArguments(3), testing::Pair(40, 100));
}

TEST_F(Settings, RotationModeAndCoolingAreOneCommandEach)
{
    const Rig rig = Configured(Model::KorvexM);
    rig.camera.Set("ST 196", 2);
    rig.camera.Set("ST 2001", 5);
    rig.camera.Set("ST 166", 130);
    int32_t mode = 0;
    EXPECT_EQ(QCX_stopRotation(rig), QC_OK);
    EXPECT_EQ(QCX_startRotation(rig), QC_OK);
    EXPECT_EQ(QCX_GetCameraMode(rig, nullptr), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_GetCameraMode(rig, &mode), QC_OK);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(QCX_GetChangeModeResult(rig), 5);
    EXPECT_EQ(QCX_getCoolingEvolution(rig), 100);
    EXPECT_THAT(rig.camera.TakeCommands(),
                ElementsAre("ST 24 0\r", "ST 24 1\r", "ST ? 196\r", "ST ? 2001\r", "ST ? 166\r"));
    rig.camera.Set("ST 166", -5);
    EXPECT_EQ(QCX_getCoolingEvolution(rig), 0);

    rig.camera.FailExchange("", kAlways);
    EXPECT_EQ(QCX_startRotation(rig), QC_ERR_SERIAL);
    EXPECT_EQ(QCX_GetCameraMode(rig, &mode), QC_ERR_SERIAL);
    EXPECT_EQ(QCX_GetChangeModeResult(rig), -2);
    EXPECT_EQ(QCX_getCoolingEvolution(rig), -1);
}

TEST_F(Settings, OfTheFourVariablesOnlyTheThirdMayBeMissing)
{
    const Rig rig = Configured(Model::KorvexM);
    rig.camera.Set("VA 67", 9);
    const auto read = [&] {
        CameraVariablesRecord record{};
        const int32_t result = QCX_getHardwareVariable(rig, &record);
        return std::vector{result, record.gain, record.integrationTime, record.variable67, record.firmwareVersion};
    };
    EXPECT_THAT(read(), ElementsAre(QC_OK, 2, 1500, 9, 2100));
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("VA ? 12\r", "VA ? 13\r", "VA ? 67\r", "VA ? 66\r"));
    rig.camera.Garble("VA ? 67", "VA !\r\n");
    EXPECT_THAT(read(), ElementsAre(QC_OK, 2, 1500, -1, 2100));
    rig.camera.Garble("VA ? 13", "VA !\r\n");
    EXPECT_THAT(read(), ElementsAre(QC_ERR_REPLY, 2, 0, 0, 0));
    rig.camera.FailExchange("VA ? 66");
    EXPECT_THAT(read(), ElementsAre(QC_ERR_SERIAL, 2, 1500, 9, 0));
    EXPECT_EQ(QCX_getHardwareVariable(rig, nullptr), QC_ERR_ARGUMENT);
}

TEST_F(Settings, TheCalibrationOfThePeripheralsIsPolledToItsEnd)
{
    const std::string offered = "VA ? 167\n", start = "ST 169 1\n", poll = "ST ? 169\n";
    const Rig rig = Configured(Model::KorvexS);
    EXPECT_EQ(QCX_StartPeriphericsCalibration(rig, 0, 0), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(offered, start));

    rig.camera.Garble(poll, "ST !\r\n");
    EXPECT_EQ(QCX_StartPeriphericsCalibration(rig, 0, 1), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(offered, start, poll, poll, poll));

    rig.camera.FailExchange(poll);
    EXPECT_EQ(QCX_StartPeriphericsCalibration(rig, 0, 1), QC_ERR_SERIAL);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(offered, start, poll));

    rig.camera.Set("VA 167", 0);
    EXPECT_EQ(QCX_StartPeriphericsCalibration(rig, 0, 1), QC_ERR_ABSENT);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(offered));
    EXPECT_EQ(QCX_StartPeriphericsCalibration(Configured(Model::KorvexM), 0, 1), QC_ERR_UNSUPPORTED);
}

} // namespace
} // namespace Testing
