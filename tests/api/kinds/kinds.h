// Every kind of simulated camera on the paths that an application takes, as one table.
#pragma once

#include "api/support/pattern.h"
#include "api/support/recorder.h"

#include <algorithm>
#include <list>

namespace Testing
{

/// Where a path applies to a kind, its column holds this; elsewhere it holds the reason why not.
inline constexpr const char* kTaken = nullptr;

/// A kind of camera, and the paths that it takes besides those of every kind: a set-up after any other
/// (EveryKindAfterAnother), a slow callback, a clean-up and a free.
struct Kind
{
    Model model;
    const char* sectors;    ///< Raw sectors and footers.
    const char* correction; ///< A correction that the camera makes by itself, and that its footers announce.
    const char* staring;
    bool tilts; ///< When it stares, the head moves up and down; else the camera stays level.
    bool scans; ///< The sector scan; the other kinds only keep its settings.
};

extern const std::vector<Kind> kKinds;

inline void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << *SettingsOf(kind.model).name;
}

class EveryKind : public testing::TestWithParam<Kind>
{
protected:
    /// The Wardline is offered only with this.
    void SetUp() override { OfferEveryHardwareType(); }

    Model GetModel() const { return GetParam().model; }
};

/// A kind, and the one that the instance was set up for before, which may be the same.
class EveryKindAfterAnother : public testing::TestWithParam<std::tuple<Kind, Kind>>
{
protected:
    void SetUp() override { OfferEveryHardwareType(); }
};

/// The frames' pixels all tell the turn that they belong to, and nothing else.
inline constexpr uint16_t kCountingBase = 64;

inline CameraSettings Counting(Model model)
{
    CameraSettings settings = SmallCamera(model);
    settings.pattern = {
        .base = kCountingBase, .perColumn = 0, .perRow = 0, .perSector = 0, .perChannel = 0, .perTurn = 1};
    return settings;
}

/// The turn that an image of a Counting() camera shows.
inline int64_t TurnOf(const Received& image)
{
    return image.Pixels().at(0) - int64_t{kCountingBase};
}

inline int32_t ChannelCount(const CameraSettings& settings)
{
    return static_cast<int32_t>(settings.channels.size());
}

/// How many images a recorder of EVT_ERROR has been told were dropped: the last count that came, which also counts
/// what a callback that fell behind missed.
inline int64_t CountDropped(const Recorder& errors)
{
    int64_t dropped = 0;
    for (const Received& error : errors.Events())
        if (error.size == EVT_ERROR_NO_BUFFER)
            dropped = std::max(dropped, error.Value());
    return dropped;
}

/// The event code of a channel's errors.
inline uint32_t ErrorsOf(int32_t channel)
{
    return channel == 0 ? uint32_t{EVT_ERROR} : EVT_ERROR | uint32_t{EVTF_CHANNEL1};
}

} // namespace Testing
