// An instance with a simulated camera of its own. Including this gives a test all that it usually needs.
#pragma once

#include "api/support/recorder.h"
#include "simulator/camera_link.h"
#include "simulator/processing.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/logs.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace Testing
{

using Simulator::CameraSettings;
using Simulator::Model;

/// 8 sectors of 64 x 32, or for a camera without sectors a whole image of 64 x 32.
CameraSettings SmallCamera(Model model);

/// A line for a correction file that has the processor place the sectors, with the file's own lens.
inline const std::string kSerialPlacement = "correction;method;2;\n";

/// A line for a correction file that lays the sectors side by side as they come.
inline const std::string kNoCorrection = "correction;enabled;0;\n";

class Rig
{
public:
    enum class Start
    {
        Unconfigured, ///< The instance is fresh, and no file has been written.
        Configured,
        Capturing
    };

    /// Offers the camera. A configured rig has correction files that describe it, followed by `moreLines`, and has
    /// forgotten the serial traffic of its set-up.
    explicit Rig(const CameraSettings& settings, Start start = Start::Capturing, const std::string& moreLines = "");
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    /// Cleans up, frees the instance, and fails the test when a stand-in was misused.
    ~Rig();

    operator QC_Handle() const { return device; }

    /// Writes each sector channel's correction file into the SDK folder.
    void WriteCorrectionFiles(const std::string& moreLines = "") const;

    /// Looks the camera up by its address and sets the instance up for it. @return The first failure.
    /// The Wardline is found only once config.csv has a hardware mask that offers it.
    int32_t Configure() const { return Configure(device); }
    int32_t Configure(QC_Handle instance) const;

    /// Where the library looks for a channel's correction file, below the SDK folder or the camera's own.
    Path CorrectionFileName(int32_t channel = 0) const;

    const CameraSettings settings;
    Simulator::Camera& camera;
    QC_Handle device; ///< Set it to null after freeing the instance by hand.
};

/// Fails the test for each misuse that the link, the image processing or the graphics stand-in has seen.
void ExpectNoMisuse();

} // namespace Testing
