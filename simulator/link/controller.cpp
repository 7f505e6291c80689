#include "link/controller.h"

#include <charconv>
#include <utility>

namespace Simulator
{
namespace
{

constexpr std::string_view kMode = "ST 196";
constexpr std::string_view kBearing = "ST 192", kBearingMovement = "ST 125";
constexpr std::string_view kStareAt = "ST 176", kMoveStare = "ST 126", kResumeTurning = "ST 167";
constexpr std::string_view kRotationCommand = "ST 24", kRotating = "ST 25";
constexpr std::string_view kScanMask = "ST 2000", kScanCommand = "ST 2001";
constexpr std::string_view kCorrection = "ST 85", kOldCorrection = "ST 17";
constexpr std::string_view kCalibration = "ST 169";
constexpr std::string_view kWeather = "ST 12", kWeatherTint = "ST 13";
constexpr std::string_view kBootLoader = "ST 950";
constexpr std::string_view kShutter = "SHUT";
constexpr std::string_view kOwnCorrection = "VA 159";
constexpr std::string_view kBearingTop = "VA 124", kBearingBottom = "VA 125", kTiltTop = "VA 144",
                           kTiltBottom = "VA 145";
constexpr double kOwnCorrectionOn = 3;
constexpr double kBearingPerDegree = 10000, kBearingPerTenth = 1000;
constexpr char kEscape = '\x1B';
constexpr size_t kFramedSize = 10;

constexpr std::array<std::pair<std::string_view, double>, 15> kFactoryValues{{
    {kBearingMovement, 1},
    {kRotationCommand, 1},
    {kRotating, 1},
    {kOwnCorrection, kOwnCorrectionOn},
    {kTiltTop, 180000},
    {kTiltBottom, -180000},
    {"ST 166", 100}, // Cooling progress.
    {"VA 7", 1},     // Cooler.
    {"VA 80", 1},
    {"VA 12", 2}, // Gains and integration times.
    {"VA 13", 1500},
    {"VA 35", 2500},
    {"VA 36", 3},
    {"VA 66", 2100}, // Firmware version.
    {"VA 167", 1},   // The peripherals can be calibrated.
}};

/// Takes the first word off a text.
std::string_view TakeWord(std::string_view& text)
{
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(std::min(text.find_first_not_of(' ', word.size()), text.size()));
    return word;
}

int32_t ToInteger(double value)
{
    return static_cast<int32_t>(std::clamp<double>(std::round(value), INT32_MIN, INT32_MAX));
}

} // namespace

Controller::Controller(CameraSettings initial) : settings(std::move(initial))
{
    for (const auto& [name, value] : kFactoryValues)
        variables.Set(name, value);
    // Where a host can ask for the encoder's range, it is not the one that a host might assume.
    variables.Set(kBearingTop, settings.layout == FrameLayout::LongFooter ? 720000 : 360000);
    Head().Place(settings.tilt);
    PublishLenses();
}

void Controller::Configure(const CameraSettings& wanted)
{
    const CameraSettings before = std::exchange(settings, wanted);
    if (settings.tilt != before.tilt)
        Head().Place(settings.tilt);
    if (settings.channels != before.channels)
        PublishLenses();
    if (settings.channels != before.channels || settings.sectorCount != before.sectorCount)
        StartNewTurn();
}

void Controller::PublishLenses()
{
    const auto publish = [&](const Lens& lens, std::string_view shift, std::string_view distortion) {
        // The mirror of the S and X turns the picture round, and their axis is measured behind it.
        const double turned = IsKorvexSX(settings) && lens.compensationType == 2 ? 180 : 0;
        const double sign = lens.compensationType == 1 ? 1 : -1;
        variables.Set(shift, {(lens.axis + turned) * kDegree, sign * lens.y, -sign * lens.x});
        variables.Set(distortion, {lens.r, lens.s, lens.t});
    };
    publish(settings.channels.front().lens, "VA 176", "VA 177");
    publish(settings.channels.front().lens, "VA 178", "VA 179");
    publish(settings.channels.back().lens, "VA 180", "VA 181");
    variables.Set("VA 185", settings.channels.front().lens.compensationType);
    variables.Set("VA 187", settings.channels.back().lens.compensationType);
}

std::optional<std::string> Controller::Answer(std::string_view command)
{
    if (bool running = variables.Get(kBootLoader) == 1; running)
    {
        auto reply = bootLoader.Answer(command, running);
        variables.Set(kBootLoader, running);
        return reply;
    }
    if (command.size() == kFramedSize && command.front() == kEscape)
        return AnswerFramed(command);
    // The firmware waits in vain for the end of a line that has none.
    const size_t end = command.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return std::nullopt;
    return AnswerText(command.substr(0, end)) + "\r\n";
}

std::string Controller::AnswerFramed(std::string_view command)
{
    constexpr char kAcknowledge = '\x06';
    const char letter = command[3];
    if (letter == 'A')
        Correct(settings.correctionLength);
    return {kEscape, command[1], letter, kAcknowledge, 0, 0, 0, 0, 0, '\r'};
}

std::string Controller::AnswerText(std::string_view line)
{
    const std::string_view word = TakeWord(line);
    std::string variable(word == "RDAL" ? "AL" : word);
    const bool isQuery = line.starts_with('?');
    if (isQuery)
        TakeWord(line);
    if (variable == "ST" || variable == "VA" || variable == "AL")
    {
        const std::string_view digits = TakeWord(line);
        uint32_t number = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc())
            return variable + " !";
        variable.append(" ").append(std::to_string(number));
    }
    if (isQuery)
        return (variable + ' ').append(Read(variable));

    const std::string before(variables.GetText(variable));
    variables.SetText(variable, line);
    if (variable == kScanMask && variables.Get(kScanMask) >= std::ldexp(1, settings.sectorCount))
    {
        variables.SetText(variable, before);
        return "ST !";
    }
    OnWritten(variable);
    return variable.append(line.empty() ? "" : " ").append(line);
}

std::string_view Controller::Read(std::string_view variable)
{
    Head().OnRead(variable);
    if (variable == kCorrection && correctionLeft > 0)
        Correct(correctionLeft - 1);
    if (variable == kCalibration && calibrationPollsLeft > 0)
        variables.Set(kCalibration, --calibrationPollsLeft > 0);
    return Head().IsAtStop(variable) ? "1" : variables.GetText(variable);
}

void Controller::OnWritten(std::string_view variable)
{
    constexpr double kTintPerWeather = 1000;
    constexpr int32_t kCalibrationPolls = 2;

    const double value = variables.Get(variable);
    Head().OnWritten(variable);
    if (variable == kStareAt || variable == kMoveStare)
        variables.Set(kBearing, value * kBearingPerTenth);
    if (variable == kStareAt)
        SetMode(CameraMode::Staring);
    else if (variable == kResumeTurning)
        SetMode(CameraMode::Turning);
    else if (variable == kScanCommand)
        SetMode(value == 1 ? CameraMode::SectorScan : CameraMode::Turning);
    else if (variable == kRotationCommand)
        variables.Set(kRotating, value);
    else if (variable == kWeather)
        variables.Set(kWeatherTint, value * kTintPerWeather);
    else if (variable == kCalibration && value == 1)
        calibrationPollsLeft = kCalibrationPolls;
    else if ((variable == kCorrection || variable == kOldCorrection) && value == 1)
        Correct(settings.correctionLength);
}

void Controller::Correct(int64_t length)
{
    correctionLeft = length;
    variables.Set(kCorrection, length > 0);
}

void Controller::SetMode(CameraMode mode)
{
    variables.Set(kMode, static_cast<double>(mode));
    variables.Set(kBearingMovement, mode == CameraMode::Staring ? 2 : 1);
    StartNewTurn();
}

void Controller::StartNewTurn()
{
    if (std::exchange(nextSector, 0) != 0)
        ++turn;
}

void Controller::TakeNextSector(Exposure& exposure)
{
    constexpr int32_t kMaskBits = 32;
    const auto mask = static_cast<uint32_t>(ToInteger(variables.Get(kScanMask)));
    const bool scanning = exposure.mode == CameraMode::SectorScan && mask != 0;
    const auto firstFrom = [&](int32_t sector) {
        while (scanning && sector < settings.sectorCount && (mask >> sector % kMaskBits & 1) == 0)
            ++sector;
        return sector;
    };
    // The mask may have changed in the middle of a turn.
    if (firstFrom(nextSector) >= settings.sectorCount)
        StartNewTurn();
    exposure.sector = firstFrom(nextSector);
    exposure.bearing = (exposure.sector + 0.5) * kFullTurn / settings.sectorCount;
    nextSector = exposure.sector + 1;
    exposure.endsTurn = firstFrom(nextSector) >= settings.sectorCount;
}

Exposure Controller::Expose()
{
    Exposure exposure;
    exposure.mode = static_cast<CameraMode>(ToInteger(variables.Get(kMode)));
    if (exposure.mode == CameraMode::Staring)
    {
        Head().Arrive();
        exposure.bearing = variables.Get(kBearing) / kBearingPerDegree;
        exposure.endsTurn = true;
    }
    else
        TakeNextSector(exposure);

    exposure.turn = turn;
    if (exposure.endsTurn)
    {
        nextSector = 0;
        ++turn;
    }
    const auto toCounts = [&](double degrees, std::string_view top, std::string_view bottom) {
        return ToInteger(degrees / kFullTurn * (variables.Get(top) - variables.Get(bottom)));
    };
    exposure.tilt = Tilt();
    exposure.bearingCounts = toCounts(exposure.bearing, kBearingTop, kBearingBottom);
    exposure.tiltCounts = toCounts(exposure.tilt, kTiltTop, kTiltBottom);
    exposure.shutterClosed = variables.Get(kShutter) != 0;
    exposure.rectified = IsKorvexSX(settings) && variables.Get(kOwnCorrection) == kOwnCorrectionOn;
    exposure.correcting = correctionLeft > 0;
    if (exposure.correcting)
        Correct(correctionLeft - 1);
    return exposure;
}

} // namespace Simulator
