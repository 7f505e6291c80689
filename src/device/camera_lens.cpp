/*
 * Moves lens geometry between a camera's serial variables and an ICP record, and switches the
 * camera's own correction to suit that record. A read passes the master and firmware checks and
 * then runs a short-lived Patch, which asks for one item after another. Their order matters,
 * because the angle offset and the compensation type shape the axes that are read after them. An
 * item that is answered sets its bit in a mask, and the read counts as complete only when that
 * mask equals the requested items.
 */
#include "device/camera_lens.h"

#include "camera/variables.h"
#include "foundation/config.h"
#include "foundation/logger.h"
#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

constexpr SerialOptions kLongReply{.length = 512};

// The variables that exist once for each channel. Tilt and the side B items have a single
// variable, so they are named where they are asked for.
struct ChannelVariables
{
    StVariable angleOffset;
    VaVariable compensationType;
    VaVariable axisShift;
    VaVariable distortion;
};

// Indexed by channel, with the entries in the order of the struct's members. Patch picks the row
// from a request bit, but WriteToCamera indexes with the channel number itself, so that must be 0
// or 1.
constexpr std::array<ChannelVariables, kMaxChannels> kVariables{{
    {StVariable::AngleOffset, VaVariable::CompensationType, VaVariable::AxisShift, VaVariable::Distortion},
    {StVariable::SecondAngleOffset, VaVariable::SecondCompensationType, VaVariable::SecondAxisShift,
     VaVariable::SecondDistortion},
}};

/// Turns the camera's two shifts into one along an axis of the sensor.
struct AxisFactors
{
    double Apply(double b, double c) const { return FactorX * b + FactorY * c + Offset; }

    double FactorX;
    double FactorY;
    // Defaulted because LoadAxisFactors gives only the two factors in its braces.
    double Offset = 0;
};

// The caller sets the factors first, and the section's values go over them. The letter completes
// the key, so 'X' reads AxisX_FactorX, AxisX_FactorY and AxisX_Offset.
void ReadAxisFactors(const CSection& section, char letter, AxisFactors& factors)
{
    section.GetDouble(FormatText("Axis%c_FactorX", letter).c_str(), &factors.FactorX);
    section.GetDouble(FormatText("Axis%c_FactorY", letter).c_str(), &factors.FactorY);
    section.GetDouble(FormatText("Axis%c_Offset", letter).c_str(), &factors.Offset);
}

/// @return Those for x and for y.
std::pair<AxisFactors, AxisFactors> LoadAxisFactors(int32_t compensationType, int32_t side)
{
    // Without configured values the two shifts swap places and one changes its sign. Shifts of 2
    // and 3 give x = 3 and y = -2, or x = -3 and y = 2 when the compensation is mirrored.
    const double sign = compensationType == kMirroredCompensation ? -1 : 1;
    AxisFactors x{0, sign};
    AxisFactors y{-sign, 0};
    const CSection section = ReadConfigSection(FormatText("correction%d", side).c_str());
    ReadAxisFactors(section, 'X', x);
    ReadAxisFactors(section, 'Y', y);
    return {x, y};
}

/// One reading of a channel's items into a record.
class Patch
{
public:
    Patch(CSerialLink& serial, ICP& icp, uint32_t request)
        : serial(serial), icp(icp), request(request), secondChannel((request & kPatchSecondChannel) != 0),
          variables(kVariables[secondChannel ? 1 : 0])
    {
    }

    /// @return The items that were obtained.
    uint32_t Run()
    {
        // Must come before the compensation type, which adjusts the offset that this step assigns.
        // Both must come before the axes, which use the offset and the type.
        ReadAngleOffset();
        ReadCompensationType();
        ReadAxes();
        ReadDistortions();
        ReadTilt();
        return obtained;
    }

private:
    using Triple = std::array<double, 3>;

    template <class... Arguments>
    static void Log(const char* format, const Arguments&... arguments)
    {
        Logger().Log(LogLevel::Detail, format, arguments...);
    }

    /// Asks for an item when it is wanted. A failed exchange is already in the traffic log.
    template <class Variable, class... Values>
    bool Query(uint32_t item, const char* itemName, Variable variable, Values&... values)
    {
        // These two items have no variable of their own for the second channel, so there they are
        // turned down before anything is sent.
        const bool onlyOnFirstChannel = IsOneOf(item, kPatchAxisB, kPatchDistortionB);
        if ((request & item) == 0 || (onlyOnFirstChannel && secondChannel))
            return false;

        // The enum type of the variable selects the command word. A VaVariable of value 66 would
        // send "VA ? 66" and expect a reply that begins with "VA 66".
        const char* const word = std::is_same_v<Variable, StVariable> ? "ST" : "VA";
        const SerialReply reply = serial.Exchange(FormatText("%s ? %d\r\n", word, variable), kLongReply);
        int32_t answered = 0;
        // The reply must repeat the number that was asked for, so an answer to another query is
        // not taken for this one. The item's bit is set only here, and callers use the values only
        // when it is.
        if (reply.Scan(FormatText("%s %%d %%lg %%lg %%lg", word), answered, values...) &&
            Variable(answered) == variable)
            obtained |= item;
        else if (!reply.Failed())
            Logger().LogStr(LogLevel::Failure, "Geometric Correction Patch From Korvex: failed to get %s", itemName);
        return (obtained & item) != 0;
    }

    void ReadAngleOffset()
    {
        if (double degrees = 0;
            Query(kPatchAngleOffset, "image compensation angle offset", variables.angleOffset, degrees))
        {
            angleOffset = ToRadians(degrees);
            Log("Geometric Correction Patch From Korvex: angle offset = %lg", angleOffset);
        }
    }

    void ReadCompensationType()
    {
        if (int32_t type = 0;
            Query(kPatchCompensationType, "image compensation type", variables.compensationType, type))
        {
            // Stored at once, since SetAxis takes the type from the record. When the item is not
            // requested or fails, the axes are worked out with the type that the record already
            // had.
            icp.compensationType = type;
            // A half turn is taken off the offset itself, so it reaches both sides. An offset of
            // 10 degrees, 0.1745 rad, becomes 0.1745 - 3.1416 = -2.9671 rad.
            angleOffset -= type == kHalfTurnCompensation ? kPi : 0;
            Log("Geometric Correction Patch From Korvex: compType = %d", type);
        }
    }

    void ReadAxes()
    {
        Triple shift{};
        if (Query(kPatchAxisA, "side A axis shift", variables.axisShift, shift[0], shift[1], shift[2]))
        {
            SetAxis(0, shift, "Geometric Correction Patch From Korvex: side A : axis(rad)=%g, x=%g, y=%g");
            // Side B takes side A's reading only when it was not requested itself. If it was
            // requested and the query failed, it keeps what the record held, not side A's values.
            if ((request & kPatchAxisB) == 0)
                SetAxis(1, shift, "Geometric Correction Patch From Korvex: side B==side A : axis(rad)=%g, x=%g, y=%g");
        }
        if (Query(kPatchAxisB, "side B axis shift", VaVariable::SideBAxisShift, shift[0], shift[1], shift[2]))
            SetAxis(1, shift, "Geometric Correction Patch From Korvex: side B : axis(rad)=%g, x=%g, y=%g");
    }

    void ReadDistortions()
    {
        Triple values{};
        if (Query(kPatchDistortionA, "side A coef", variables.distortion, values[0], values[1], values[2]))
        {
            SetDistortion(0, values, "Geometric Correction Patch From Korvex: side A : r=%g, s=%g, t=%g");
            if ((request & kPatchDistortionB) == 0)
                SetDistortion(1, values, "Geometric Correction Patch From Korvex: side B==side A : r=%g, s=%g, t=%g");
        }
        if (Query(kPatchDistortionB, "side B coef", VaVariable::SideBDistortion, values[0], values[1], values[2]))
            SetDistortion(1, values, "Geometric Correction Patch From Korvex: side B : r=%g, s=%g, t=%g");
    }

    void ReadTilt()
    {
        if (int32_t counts = 0; Query(kPatchTilt, "Korvex Tilt", StVariable::TiltTarget, counts))
        {
            // The camera counts in fractions of a degree and the record holds radians.
            // WriteToCamera uses the same factor the other way.
            icp.tilt = ToRadians(counts / kFineCountsPerDegree);
            Log("Geometric Correction Patch From Korvex: Phi0(rad)=%g ; Phi0(deg)=%g", icp.tilt, ToDegrees(icp.tilt));
        }
    }

    void SetAxis(int32_t side, const Triple& shift, const char* logFormat)
    {
        // The factors belong to the side, so one reading used for both sides can still give them
        // different x and y.
        const auto [xFactors, yFactors] = LoadAxisFactors(icp.compensationType, side);
        ICPSide& lens = icp.side[side];
        // The camera's axis is already in radians and only needs the offset, which is 0 when none
        // was read: 1.0 with an offset of -2.9671 gives -1.9671.
        lens.axis = shift[0] + angleOffset;
        lens.x = xFactors.Apply(shift[1], shift[2]);
        lens.y = yFactors.Apply(shift[1], shift[2]);
        Logger().LogDouble3(logFormat, lens.axis, lens.x, lens.y);
    }

    void SetDistortion(int32_t side, const Triple& values, const char* logFormat)
    {
        ICPSide& lens = icp.side[side];
        // The right-hand side is built from the old axis, x and y before the assignment, so the
        // values that SetAxis stored survive. The list relies on the member order r, s, t, axis,
        // x, y.
        lens = {values[0], values[1], values[2], lens.axis, lens.x, lens.y};
        Logger().LogDouble3(logFormat, lens.r, lens.s, lens.t);
    }

    CSerialLink& serial;
    ICP& icp;
    const uint32_t request;
    // Must stay declared before variables, whose initializer reads it: members are initialized in
    // the order of declaration.
    const bool secondChannel;
    const ChannelVariables variables;
    double angleOffset = 0;
    uint32_t obtained = 0;
};

} // namespace

// Types other than the SX ones get 0x01 | 0x04 | 0x10 | 0x40 = 0x55, and 0xD5 on the second
// channel. That leaves out the compensation type and side B, so side B is filled from side A.
uint32_t CCameraLens::GetFullRequest(CameraType type, int32_t channel)
{
    return (IsKorvexSX(type) ? kPatchEverything : kPatchFirstSide) | (channel != 0 ? kPatchSecondChannel : 0U);
}

bool CCameraLens::CheckFirmware()
{
    const auto log = [](const char* format, const auto&... texts) { Logger().Log(LogLevel::Detail, format, texts...); };
    const CameraType type = owner.cameraType;
    if (IsKorvexSX(type))
    {
        log("Checking Firmware for KorvexSX : always true\r\n");
        return true;
    }

    if (IsModernKorvex(type))
    {
        const bool korvexM = type == CameraType::KorvexM;
        const char* const name = korvexM ? "KorvexM" : "KorvexU-PMQR";
        const int32_t oldestFirmware = korvexM ? 2100 : 1200;
        log("Checking Firmware for %s : \r\n", name);
        if (const SerialReply reply = serial.Exchange("VA ? 66\r\n"); !reply.Failed())
        {
            log("Checking Firmware for %s : VA ? 66 returns \"%s\"\r\n", name, EscapeControls(reply.text));
            int32_t version = 0;
            // A reply that does not parse fails just like a version that is too old. For a
            // KorvexM, 2100 passes and 2099 does not.
            const bool passed = reply.Scan("VA 66 %d", version) && version >= oldestFirmware;
            log("Checking Firmware for %s : %s\r\n", name, passed ? "OK" : "Not OK");
            if (passed || !korvexM)
                return passed;
        }
    }
    log("Checking Firmware : Not OK\r\n");
    return false;
}

ResultCode CCameraLens::PatchFromCamera(ICP& icp, uint32_t request)
{
    if (!owner.master)
        return QC_ERR_NOT_MASTER;
    // Comes after the master check because it may itself use the serial channel. Both refusals
    // leave the record untouched.
    if (!CheckFirmware())
        return QC_ERR_UNSUPPORTED;
    const uint32_t obtained = Patch(serial, icp, request).Run();
    Logger().Log(LogLevel::Result, "Geometric Correction Patch From Korvex: Result = 0x%X", obtained);
    // The channel bit is masked out because it is no item. With a request of 0x55 and no answer
    // for the tilt, 0x45 is obtained and the result is QC_ERR_SERIAL.
    return obtained == (request & kPatchEverything) ? QC_OK : QC_ERR_SERIAL;
}

void CCameraLens::AgreeWithCamera(ICP& icp, const DeviceConnection& hardware, int32_t channel)
{
    const auto type = static_cast<CameraType>(CameraTypeFromHardware(&hardware));
    const bool cameraCanCorrect = IsKorvexSX(type);
    // An enabled record means that the library corrects, so the camera has to stop. With a
    // disabled one the camera is switched back on only if it reports that its correction is off.
    if (icp.enabled != 0)
    {
        // A record that brings its own lens counts as having one, and the camera is then not read
        // at all.
        const bool hasLens = !TakesLensFromCamera(icp) || PatchFromCamera(icp, GetFullRequest(type, channel)) == QC_OK;
        // After an incomplete read the camera's correction is left as it was, since the library
        // has no full lens to take over with.
        if (!cameraCanCorrect || !hasLens)
            return;
        serial.Exchange("VA 159 1\r\n", {.length = 128});
        Logger().LogInt(LogLevel::Result, "Integrated Correction deactivated, using method = %d", icp.method);
    }
    else if (int32_t state = 0; cameraCanCorrect && serial.Exchange("VA ? 159\r\n").Scan("VA 159 %d", state) &&
                                state == kIntegratedCorrectionOff && !serial.Exchange("VA 159 3\r\n").Failed())
        Logger().Log(LogLevel::Result, "Internal correction reactivated");
}

void CCameraLens::WriteToCamera(const ICP& icp, int32_t channel)
{
    if (!TakesLensFromCamera(icp) || !CheckFirmware())
        return;
    const ICPSide& lens = icp.side[0];
    const ChannelVariables& variables = kVariables[channel];
    serial.Exchange(FormatText("ST 162 %lg\r\n", ToDegrees(icp.tilt) * kFineCountsPerDegree), kLongReply);
    serial.Exchange(FormatText("VA %d %lg %lg %lg\r\n", variables.distortion, lens.r, lens.s, lens.t), kLongReply);
    serial.Exchange(FormatText("VA %d %lg %lg %lg\r\n", variables.axisShift, lens.axis, lens.y, -lens.x), kLongReply);
}

} // namespace ZRV::SDK
