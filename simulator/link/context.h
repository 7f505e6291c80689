// What a client gets from Enter_ZRV_Pleora().
#pragma once

#include "link/camera.h"

namespace Simulator
{

/// Thread-safe.
class Context
{
public:
    /// Null disconnects. Grabbing goes on across a change from one camera to another.
    void Connect(SimulatedCamera* wanted);
    /// @return False without a camera.
    bool SetGrabbing(bool on);

    const std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::atomic<SimulatedCamera*> camera = nullptr; ///< Changed only by Connect().
    std::atomic<bool> serialOpen = false;
    std::atomic<uint8_t> requestTimeout = 5;

private:
    std::mutex mutex;
};

} // namespace Simulator
