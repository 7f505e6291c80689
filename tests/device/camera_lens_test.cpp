/*
 * Runs CCameraLens against a simulated camera that answers text commands, and checks both the
 * values that end up in the ICP and the commands that were sent. PatchFromCamera reads the items
 * chosen by a bit mask, WriteToCamera sends them back, and AgreeWithCamera settles whether the
 * camera or the library corrects. A LensRig holds the camera, the lens object and the ICP that
 * they work on. TakeCommands hands over the commands since the last call, so the order of calls
 * within a test matters.
 */
#include "device/camera_lens.h"

#include "foundation/logger.h"
#include "link/connected_camera.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/logs.h"

#include <clocale>

namespace ZRV::SDK
{
namespace
{

using Simulator::kDegree;
using Simulator::Model;
using testing::ElementsAre;
using testing::IsEmpty;
using Testing::Lines;

/// A camera in which no two values of the lens are alike, and a record that wants them.
struct LensRig : Testing::ConnectedCamera
{
    explicit LensRig(Model model) : ConnectedCamera(model)
    {
        // ST 106 and ST 107 are in degrees, ST 162 in ten-thousandths of a degree, so -15000 is
        // -1.5. VA 176, 178 and 180 hold the axis in radians, then y, then x; VA 177, 179 and 181
        // hold r, s and t.
        for (const auto& [variable, value] : {std::pair{"ST 106", "10"},
                                              {"ST 107", "-20"},
                                              {"ST 162", "-15000"},
                                              {"VA 185", "2"},
                                              {"VA 187", "1"},
                                              {"VA 176", "0.5 2 3"},
                                              {"VA 178", "0.25 4 5"},
                                              {"VA 180", "1.5 6 7"},
                                              {"VA 177", "0.1 -0.2 1000.5"},
                                              {"VA 179", "0.3 -0.4 2e3"},
                                              {"VA 181", "0.5 -0.6 3000"}})
            camera.SetText(variable, value);
        // A mask with the bit 0x20 replaces this type by the camera's; 0x55 leaves it at 1.
        icp.compensationType = 1;
        icp.enabled = 1;
        icp.method = -2;
    }

    /// r, s, t, axis, x and y.
    std::vector<double> Side(int side) const
    {
        const ICPSide& values = icp.side[side];
        return {values.r, values.s, values.t, values.axis, values.x, values.y};
    }

    // The state and the serial link belong to the base, which is complete before this member is
    // built.
    CCameraLens lens{state, serial};
    ICP icp{};
};

auto Is(const std::vector<double>& values)
{
    // The tolerance absorbs the rounding of the angle conversions. Pointwise also fails when the
    // lengths differ.
    return testing::Pointwise(testing::DoubleNear(1e-12), values);
}

TEST(CameraLens, BothSidesAreReadAndTurnedByTheCompensation)
{
    LensRig rig(Model::KorvexS);
    EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0x7F), QC_OK);
    EXPECT_EQ(rig.icp.compensationType, 2);
    EXPECT_DOUBLE_EQ(rig.icp.tilt, -1.5 * kDegree);
    // Compensation type 2 turns the axis by half a circle and negates y, so 10 - 180 gives the
    // -170 degrees and the camera's "2 3" becomes x = 3, y = -2. Type 1 negates x instead.
    EXPECT_THAT(rig.Side(0), Is({0.1, -0.2, 1000.5, 0.5 - 170 * kDegree, 3, -2}));
    EXPECT_THAT(rig.Side(1), Is({0.3, -0.4, 2000, 0.25 - 170 * kDegree, 5, -4}));
}

TEST(CameraLens, OneSideServesForBothEachWithItsOwnFactors)
{
    Testing::WriteFile(
        Testing::SdkFolder() / "config.csv",
        "correction1;AxisY_Offset;2.5;\ncorrection1;AxisX_FactorX;10;\ncorrection0;AxisY_FactorY;100;\n");
    LensRig rig(Model::KorvexU);
    EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0x55), QC_OK);
    // The camera's "0.5 2 3" starts out as x = -3, y = 2. The factor of this side then makes y 2 +
    // 100 * 3 = 302.
    EXPECT_THAT(rig.Side(0), Is({0.1, -0.2, 1000.5, 0.5 + 10 * kDegree, -3, 302}));
    // The second side has the same source but its own entries: x is -3 + 10 * 2 = 17 and y is 2 +
    // 2.5 = 4.5.
    EXPECT_THAT(rig.Side(1), Is({0.1, -0.2, 1000.5, 0.5 + 10 * kDegree, 17, 4.5}));

    // The bit 0x80 selects the second channel, whose values come from ST 107, VA 180 and VA 181.
    EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0xD5), QC_OK);
    EXPECT_THAT(rig.Side(1), Is({0.5, -0.6, 3000, 1.5 - 20 * kDegree, 53, 8.5}));
}

TEST(CameraLens, AnItemThatDoesNotReadKeepsItsValueAndTheRestIsTaken)
{
    // The replies are none at all, one number too few, an answer for another variable and a value
    // that is no number.
    for (const auto& reply : std::initializer_list<std::optional<std::string>>{
             std::nullopt, "VA 177 1 2\r\n", "VA 178 1 2 3\r\n", "VA 177 1 2 nan\r\n"})
    {
        LensRig rig(Model::KorvexM);
        rig.icp.side[0].r = 9;
        rig.camera.Garble("VA ? 177", reply);
        EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0x55), QC_ERR_SERIAL);
        // A group is taken whole or not at all: r keeps its 9 even where the reply began with two
        // good numbers. The axis and the tilt are read regardless of the error.
        EXPECT_THAT(rig.Side(0), Is({9, 0, 0, 0.5 + 10 * kDegree, -3, 2}));
        EXPECT_DOUBLE_EQ(rig.icp.tilt, -1.5 * kDegree);
    }
}

TEST(CameraLens, OnlyAMasterAsksAndOnlyFirmwareThatKnows)
{
    // VA 66 holds the firmware number. A KorvexM takes part from 2100 and a KorvexU from 1200,
    // while the infrared type is refused even at 9999.
    const std::tuple<Model, int, bool> cases[] = {{Model::KorvexX, 0, true},    {Model::KorvexM, 2099, false},
                                                  {Model::KorvexM, 2100, true}, {Model::KorvexU, 1199, false},
                                                  {Model::KorvexU, 1200, true}, {Model::KorvexUInfrared, 9999, false}};
    for (const auto& [model, firmware, knows] : cases)
    {
        LensRig rig(model);
        rig.camera.Set("VA 66", firmware);
        EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0x55), knows ? QC_OK : QC_ERR_UNSUPPORTED) << firmware;
        rig.lens.WriteToCamera(rig.icp, 0);
        EXPECT_EQ(rig.camera.GetText("VA 176") != "0.5 2 3", knows) << firmware;

        rig.state.master = false;
        // This result comes for the unsupported firmware as well, so being master is checked
        // first.
        EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0x55), QC_ERR_NOT_MASTER);
    }
}

TEST(CameraLens, JustOneOfCameraAndLibraryCorrects)
{
    LensRig rig(Model::KorvexS);
    DeviceConnection hardware{.hardwareType = static_cast<uint32_t>(HardwareType::KorvexS)};
    const auto agree = [&](int32_t enabled, int32_t method) {
        rig.icp.enabled = enabled;
        rig.icp.method = method;
        rig.lens.AgreeWithCamera(rig.icp, hardware, 0);
        return rig.camera.TakeCommands();
    };
    // The calls build on one another through VA 159. The second sets it to 1 without asking; the
    // third asks, and replaces it with 3.
    EXPECT_THAT(agree(0, -2), ElementsAre("VA ? 159\r\n"));
    EXPECT_THAT(agree(1, 2), ElementsAre("VA 159 1\r\n"));
    EXPECT_THAT(agree(0, 2), ElementsAre("VA ? 159\r\n", "VA 159 3\r\n"));
    rig.camera.FailExchange("VA ? 179");
    // A failed read of VA 179 does not end the sequence, and the tilt is still asked for last.
    EXPECT_EQ(agree(1, -2).back(), "ST ? 162\r\n");

    // A profile may give the instance another type, but what the camera can do is in its record.
    rig.state.cameraType = CameraType::KorvexM;
    EXPECT_THAT(agree(1, 2), ElementsAre("VA 159 1\r\n"));
    rig.state.cameraType = CameraType::KorvexS;
    hardware.hardwareType = static_cast<uint32_t>(HardwareType::KorvexM);
    EXPECT_THAT(agree(1, 2), IsEmpty());
    EXPECT_THAT(agree(0, -2), IsEmpty());
    // With a KorvexM in the record just one side is read, and VA 159 is neither asked nor set.
    EXPECT_THAT(agree(1, -2), ElementsAre("ST ? 106\r\n", "VA ? 176\r\n", "VA ? 177\r\n", "ST ? 162\r\n"));
}

TEST(CameraLens, EachChannelIsWrittenWhereItIsReadInAnyLocale)
{
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // This reaches the C++ streams only: a locale with an added facet has no name, so the C
    // library keeps its own setting and needs the calls below. The locale owns the facet and
    // deletes it.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
    // The name of the locale depends on the platform. A name that is not known changes nothing.
    for (const char* const name : {"French", "fr_FR.UTF-8"})
        std::setlocale(LC_NUMERIC, name);

    LensRig rig(Model::KorvexU);
    // Reading adds this angle to the axis. At 0 the value written can be compared directly with
    // the one read back.
    rig.camera.Set("ST 107", 0);
    rig.icp.tilt = 2.5 * kDegree;
    rig.icp.side[0] = {0.125, -0.25, 1477.5, 1.5, 3.5, -4.5};
    const std::vector<double> written = rig.Side(0);
    rig.lens.WriteToCamera(rig.icp, 0);
    // Writing undoes the sign change of compensation type 1, so x = 3.5 goes out as -3.5, after y.
    // The tilt of 2.5 degrees becomes 25000.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("VA ? 66\r\n", "ST 162 25000\r\n",
                                                       "VA 177 0.125 -0.25 1477.5\r\n", "VA 176 1.5 -4.5 -3.5\r\n"));
    rig.lens.WriteToCamera(rig.icp, 1);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("VA ? 66\r\n", "ST 162 25000\r\n",
                                                       "VA 181 0.125 -0.25 1477.5\r\n", "VA 180 1.5 -4.5 -3.5\r\n"));
    rig.icp.side[0] = {};
    EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0xD5), QC_OK);
    EXPECT_THAT(rig.Side(0), Is(written));

    // The commands of the reading above are dropped, so the list below shows the last write alone.
    // With method 2 not even the firmware is asked for.
    rig.camera.TakeCommands();
    rig.icp.method = 2;
    rig.lens.WriteToCamera(rig.icp, 0);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

TEST(CameraLens, TheSecondChannelHasNoSecondSideAndTheLogSaysWhatWasRead)
{
    // The parent process leaves here; the rest runs in a child whose environment turns logging on.
    if (Testing::RerunInChild({.environment = Testing::LoggingAt(4)}))
        return;
    Logger().Configure("SDK");
    LensRig rig(Model::KorvexU);
    EXPECT_EQ(rig.lens.PatchFromCamera(rig.icp, 0xFF), QC_ERR_SERIAL);
    rig.camera.Garble("ST ? 162", "ST !\r\n");
    rig.lens.PatchFromCamera(rig.icp, kPatchTilt);

    Lines lines;
    const std::string prefix = "Geometric Correction Patch From Korvex: ";
    for (const std::string& line : Testing::ReadLoggerLines())
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
    // The axis is 1.5 less 20 degrees, 1.5 - 0.349066. Result 0x75 lacks 0x02 and 0x08, the items
    // of the second side, as well as the channel bit 0x80. The second call asked for the tilt
    // alone and got nothing, hence 0x0.
    EXPECT_THAT(lines, ElementsAre("angle offset = -0.349066", "compType = 1", "side A : axis(rad)=1.15093, x=-7, y=6",
                                   "side A : r=0.5, s=-0.6, t=3000", "Phi0(rad)=-0.0261799 ; Phi0(deg)=-1.5",
                                   "Result = 0x75", "failed to get Korvex Tilt", "Result = 0x0"));
}

} // namespace
} // namespace ZRV::SDK
