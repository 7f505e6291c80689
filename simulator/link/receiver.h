// The callbacks of one context, and the frames that it has yet to signal back.
#pragma once

#include "link/entry_points.h"
#include "simulator/frame.h"

#include <condition_variable>
#include <mutex>

namespace Simulator
{

/// Thread-safe. Callbacks run with no lock held.
class Receiver
{
public:
    template <class Function>
    struct Callback
    {
        Function* function = nullptr;
        void* user = nullptr;
        int32_t running = 0;
    };

    /// A null function unregisters. Returns once no call of the old one is running.
    void SetFrameCallback(ZRV::SDK::LinkFrameCallback* function, void* user) { Set(onFrame, function, user); }
    void SetErrorCallback(ZRV::SDK::LinkErrorCallback* function, void* user) { Set(onError, function, user); }
    void SetInfoCallback(ZRV::SDK::LinkInfoCallback* function, void* user) { Set(onInfo, function, user); }

    void SetGrabbing(bool on);
    bool IsGrabbing();

    /// @return Whether the frame was stored; nothing when it does not grab or has no callback.
    std::optional<bool> Deliver(const Frame& frame);
    bool RaiseError(int32_t code, int32_t parameter);
    bool Inform(int32_t kind, int32_t value);

    void SignalBack();
    /// Waits until fewer than `limit` frames are unanswered, or grabbing stops. @return False when time ran out.
    bool WaitForRoom(int32_t limit, std::chrono::milliseconds timeout);

private:
    template <class Function>
    void Set(Callback<Function>& callback, Function* function, void* user)
    {
        std::unique_lock lock(mutex);
        callback.function = function;
        callback.user = user;
        changed.wait(lock, [&] { return function != nullptr || callback.running == 0; });
    }

    template <class Function, class Call>
    bool Invoke(Callback<Function>& callback, std::unique_lock<std::mutex>& lock, Call call);

    std::mutex mutex;
    std::condition_variable changed;
    Callback<ZRV::SDK::LinkFrameCallback> onFrame;
    Callback<ZRV::SDK::LinkErrorCallback> onError;
    Callback<ZRV::SDK::LinkInfoCallback> onInfo;
    bool grabbing = false;
    int32_t unanswered = 0;
};

} // namespace Simulator
