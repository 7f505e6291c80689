// The tilting head. It moves when it is polled, so that a move takes the same course on any machine.
#pragma once

#include "link/variables.h"
#include "simulator/camera_settings.h"

namespace Simulator
{

/// Whether it is a Korvex S or X, which move to a target by themselves and fill a status block.
bool IsKorvexSX(const CameraSettings& settings);

/// A view on the variables, which hold all of its state.
class TiltHead
{
public:
    TiltHead(const CameraSettings& settings, Variables& variables) : settings(settings), variables(variables) {}

    void Place(double degrees);
    double Degrees() const;

    /// These two are told of every variable, before it is read and after it was written.
    void OnRead(std::string_view variable);
    void OnWritten(std::string_view variable);
    bool IsAtStop(std::string_view alarm) const;

    /// Ends a move of the servo at once.
    void Arrive();

private:
    void OnMotorCommand();
    void MoveMotor(double degrees);
    void MoveServo(double degrees);

    const CameraSettings& settings;
    Variables& variables;
};

} // namespace Simulator
