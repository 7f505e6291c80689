// A camera's firmware: it answers commands and decides what each frame looks at.
#pragma once

#include "link/boot_loader.h"
#include "link/exposure.h"
#include "link/tilt_head.h"

namespace Simulator
{

/// Not thread-safe.
class Controller
{
public:
    explicit Controller(CameraSettings initial);

    const CameraSettings& Settings() const { return settings; }
    void Configure(const CameraSettings& wanted);

    /// @return Nothing when the camera stays silent.
    std::optional<std::string> Answer(std::string_view command);
    Exposure Expose();
    void StartNewTurn();
    /// Sets for how many more frames or polls a correction runs.
    void Correct(int64_t length);
    double Tilt() { return Head().Degrees(); }

    Variables variables;
    BootLoader bootLoader;

private:
    TiltHead Head() { return {settings, variables}; }
    void PublishLenses();
    std::string AnswerFramed(std::string_view command);
    std::string AnswerText(std::string_view line);
    std::string_view Read(std::string_view variable);
    void OnWritten(std::string_view variable);
    void SetMode(CameraMode mode);
    void TakeNextSector(Exposure& exposure);

    CameraSettings settings;
    int32_t nextSector = 0;
    int64_t turn = 0;
    int64_t correctionLeft = 0;
    int32_t calibrationPollsLeft = 0;
};

} // namespace Simulator
