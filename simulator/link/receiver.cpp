/*
 * Calls the client's frame, error and information callbacks and counts the frames not yet
 * signalled back. Deliver raises the count, SignalBack lowers it, and WaitForRoom holds its caller
 * until it falls below a limit. One mutex guards the fields, and one condition variable wakes both
 * that wait and the one in Set for running calls to end.
 */
#include "link/receiver.h"

#include <algorithm>

namespace Simulator
{
namespace
{

bool CallInItsForm(ZRV::SDK::LinkFrameCallback* function, void* user, const Frame& frame)
{
    constexpr int32_t kFormWithTime = 2, kFormWithSize = 4;
    char* const data = const_cast<char*>(reinterpret_cast<const char*>(frame.bytes.data()));
    const auto call = [&](auto... rest) {
        return function(data, frame.bytes.size(), 0, user, frame.callForm, rest...) != 0;
    };
    // A form of 4 or more passes time and size, 2 or 3 the time alone, anything less neither.
    if (frame.callForm >= kFormWithSize)
        return call(frame.time.seconds, frame.time.milliseconds, frame.width, frame.height);
    return frame.callForm >= kFormWithTime ? call(frame.time.seconds, frame.time.milliseconds) : call();
}

} // namespace

// Calls a copy, since the callback may be replaced while the lock is open. The running count rises
// before the unlock, so that Set with a null function waits for this call.
template <class Function, class Call>
bool Receiver::Invoke(Callback<Function>& callback, std::unique_lock<std::mutex>& lock, Call call)
{
    if (callback.function == nullptr)
        return false;
    const Callback<Function> registered = callback;
    ++callback.running;
    lock.unlock();
    call(registered.function, registered.user);
    lock.lock();
    --callback.running;
    changed.notify_all();
    return true;
}

void Receiver::SetGrabbing(bool on)
{
    const std::scoped_lock lock(mutex);
    // A client that stops drops the frames that wait, and never signals them back.
    if (grabbing != on)
        unanswered = 0;
    grabbing = on;
    changed.notify_all();
}

bool Receiver::IsGrabbing()
{
    const std::scoped_lock lock(mutex);
    return grabbing;
}

std::optional<bool> Receiver::Deliver(const Frame& frame)
{
    std::unique_lock lock(mutex);
    if (!grabbing || onFrame.function == nullptr)
        return std::nullopt;
    // Counted first, because it may be signalled back before the callback returns.
    ++unanswered;
    bool stored = false;
    Invoke(onFrame, lock, [&](auto* function, void* user) { stored = CallInItsForm(function, user, frame); });
    // A frame that was not stored no longer counts. SetGrabbing may have zeroed the count during
    // the call, hence the floor of 0.
    if (!stored)
        unanswered = std::max(unanswered - 1, 0);
    return stored;
}

bool Receiver::RaiseError(int32_t code, int32_t parameter)
{
    std::unique_lock lock(mutex);
    return Invoke(onError, lock, [&](auto* function, void* user) { function(code, 0, parameter, user); });
}

bool Receiver::Inform(int32_t kind, int32_t value)
{
    std::unique_lock lock(mutex);
    return Invoke(onInfo, lock, [&](auto* function, void* user) { function(user, kind, value); });
}

void Receiver::SignalBack()
{
    const std::scoped_lock lock(mutex);
    unanswered = std::max(unanswered - 1, 0);
    changed.notify_all();
}

bool Receiver::WaitForRoom(int32_t limit, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return !grabbing || unanswered < limit; });
}

} // namespace Simulator
