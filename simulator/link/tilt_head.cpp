/*
 * Simulates the tilt by changing variables when the host reads or writes them, without a clock.
 * There are two drives: a motor that is told to run or brake, and a servo that goes to a target or
 * jogs. OnWritten sets the state of a drive, and OnRead then moves it by one step before the value
 * is fetched, so the number of polls decides how far it gets. Degrees turns the stored steps of
 * the drive in use back into an angle.
 */
#include "link/tilt_head.h"

#include <algorithm>
#include <cmath>

namespace Simulator
{
namespace
{

// The plain motor, which the host steers in a closed loop.
constexpr std::string_view kMotorCommand = "ST 51", kMotorState = "ST 52", kMotorPosition = "ST 53";
// The simulation's own entry among the variables. It is 0 from a change of the motor's state until
// the next poll of its position.
constexpr std::string_view kMotorAtSpeed = "motor at speed";
constexpr std::string_view kUpperStopAlarm = "AL 32", kLowerStopAlarm = "AL 33";
// Commands and states count differently: command 2, run up, leads to state 1, rising.
constexpr double kBrake = 1, kRunUp = 2, kRunDown = 3;
constexpr double kIdle = 0, kRising = 1, kFalling = 2;
// Level is 9000 steps, so 1.5 degrees are 9150 steps and -5 degrees are 8500.
constexpr double kMotorLevel = 9000, kMotorStepsPerDegree = 100;
// Together less than the host's window around the target, so that a short run cannot jump across it.
constexpr double kStartDegrees = 0.1, kCoastDegrees = 0.3;

// The servo, which is given a target.
constexpr std::string_view kServoTarget = "ST 162", kServoPosition = "ST 163", kServoJog = "ST 164";
constexpr std::string_view kServoState = "ST 165";
// The servo shares kIdle with the motor as its third state.
constexpr double kMoving = 1, kBlocked = 2;
constexpr double kServoStepsPerDegree = 10000;

constexpr uint32_t kKorvexS = 4, kKorvexX = 5, kKorvexM = 8;

double ToMotorSteps(double degrees)
{
    return std::round(kMotorLevel + degrees * kMotorStepsPerDegree);
}

double ToServoSteps(double degrees)
{
    return std::round(degrees * kServoStepsPerDegree);
}

} // namespace

bool IsKorvexSX(const CameraSettings& settings)
{
    return settings.hardwareType == kKorvexS || settings.hardwareType == kKorvexX;
}

// Sets both drives, whichever the camera uses. The target goes along, so that the servo has no way
// left to go.
void TiltHead::Place(double degrees)
{
    variables.Set(kMotorPosition, ToMotorSteps(degrees));
    variables.Set(kServoTarget, ToServoSteps(degrees));
    variables.Set(kServoPosition, ToServoSteps(degrees));
}

double TiltHead::Degrees() const
{
    // This type has no moving head here: its tilt is the one in the settings.
    if (settings.hardwareType == kKorvexM)
        return settings.tilt;
    if (IsKorvexSX(settings))
        return variables.Get(kServoPosition) / kServoStepsPerDegree;
    return (variables.Get(kMotorPosition) - kMotorLevel) / kMotorStepsPerDegree;
}

void TiltHead::OnRead(std::string_view variable)
{
    // Reading the state moves the servo as well, so a host that polls both variables gets two
    // steps per round.
    if (variable == kServoPosition || variable == kServoState)
        MoveServo(settings.tiltStep);
    if (variable == kMotorPosition)
    {
        // The first poll after a start moves 0.1 degrees and the later ones a full step. The flag
        // may only be renewed after the move, which still needs the old one.
        MoveMotor(variables.Get(kMotorAtSpeed) != 0 ? settings.tiltStep : kStartDegrees);
        variables.Set(kMotorAtSpeed, variables.Get(kMotorState) != kIdle);
    }
}

void TiltHead::OnWritten(std::string_view variable)
{
    if (variable == kMotorCommand)
        OnMotorCommand();
    if (variable == kServoJog)
        variables.Set(kServoState, variables.Get(kServoJog) != 0 ? kMoving : kIdle);
    if (variable == kServoTarget && IsKorvexSX(settings))
    {
        // A jog left over would take precedence over the target in MoveServo.
        variables.Set(kServoJog, 0);
        variables.Set(kServoState, kMoving);
    }
}

bool TiltHead::IsAtStop(std::string_view alarm) const
{
    const double position = variables.Get(kMotorPosition);
    return (alarm == kUpperStopAlarm && position >= ToMotorSteps(settings.upperStop)) ||
           (alarm == kLowerStopAlarm && position <= ToMotorSteps(settings.lowerStop));
}

void TiltHead::Arrive()
{
    // A step as long as the whole travel reaches any target between the stops at once. A jog has
    // no target, so it gets one ordinary step.
    MoveServo(variables.Get(kServoJog) != 0 ? settings.tiltStep : settings.upperStop - settings.lowerStop);
}

void TiltHead::OnMotorCommand()
{
    const double command = variables.Get(kMotorCommand);
    // The motor coasts in the direction it had, so this must come before the state is replaced.
    // When it is idle, nothing moves.
    if (command == kBrake)
        MoveMotor(kCoastDegrees);
    const double state = command == kRunUp ? kRising : command == kRunDown ? kFalling : kIdle;
    // Repeating the command that is already running does not cost the motor its speed.
    if (state != variables.Get(kMotorState))
        variables.Set(kMotorAtSpeed, 0);
    variables.Set(kMotorState, state);
}

void TiltHead::MoveMotor(double degrees)
{
    const double state = variables.Get(kMotorState);
    if (state != kRising && state != kFalling)
        return;
    const double steps = std::round((state == kRising ? degrees : -degrees) * kMotorStepsPerDegree);
    // At a stop the position stays put but the state does not change, so the motor still counts as
    // running.
    variables.Set(kMotorPosition, std::clamp(variables.Get(kMotorPosition) + steps, ToMotorSteps(settings.lowerStop),
                                             ToMotorSteps(settings.upperStop)));
}

void TiltHead::MoveServo(double degrees)
{
    if (variables.Get(kServoState) != kMoving)
        return;
    const double jog = variables.Get(kServoJog);
    const double position = variables.Get(kServoPosition);
    const double target = std::round(variables.Get(kServoTarget));
    const double reach = ToServoSteps(degrees);
    // From 0 to a target of 25000 with steps of 1 degree, the servo passes 10000 and 20000 and
    // ends at 25000, where it turns idle.
    const double wanted = position + (jog != 0 ? jog * reach : std::clamp(target - position, -reach, reach));
    const double reached = std::clamp(wanted, ToServoSteps(settings.lowerStop), ToServoSteps(settings.upperStop));
    variables.Set(kServoPosition, reached);
    // Cut short by a stop, a move to a target ends as blocked, but a jog just ends.
    if (reached != wanted)
        variables.Set(kServoState, jog != 0 ? kIdle : kBlocked);
    else if (jog == 0 && reached == target)
        variables.Set(kServoState, kIdle);
}

} // namespace Simulator
