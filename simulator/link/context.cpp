#include "link/context.h"

namespace Simulator
{

void Context::Connect(SimulatedCamera* wanted)
{
    const std::scoped_lock lock(mutex);
    SimulatedCamera* const before = camera.exchange(wanted);
    if (before == wanted)
        return;
    const bool wasGrabbing = receiver->IsGrabbing();
    if (before != nullptr)
        before->Detach(receiver);
    if (wanted == nullptr)
    {
        serialOpen = false;
        return;
    }
    wanted->Attach(receiver);
    wanted->SetGrabbing(*receiver, wasGrabbing);
}

bool Context::SetGrabbing(bool on)
{
    const std::scoped_lock lock(mutex);
    if (camera != nullptr)
        camera.load()->SetGrabbing(*receiver, on);
    return camera != nullptr;
}

} // namespace Simulator
