// The state of the stand-in for ZRV_Pleora.dll.
#pragma once

#include "common/instances.h"
#include "link/context.h"

namespace Simulator
{

class LinkLibrary final : public Journalled<LinkStandIn>
{
public:
    LinkLibrary();

    SimulatedCamera& Offer(const CameraSettings& settings) override;
    void WithdrawAll() override;
    SimulatedCamera* Find(std::string_view connectionString) override;
    void Choose(Camera& camera) override;
    LiveObjects Live() override;

    std::vector<SimulatedCamera*> Offered();
    /// @return Null when none is offered.
    SimulatedCamera* Chosen();

    Instances<Context> contexts{*this, Instances<Context>::Access::GuardsItself, 0};

private:
    std::mutex camerasMutex;
    std::deque<SimulatedCamera> cameras;
    std::vector<SimulatedCamera*> offered;
    SimulatedCamera* chosen = nullptr;
};

inline LinkLibrary& Library()
{
    return Immortal<LinkLibrary>();
}

/// The body of an entry point that takes a context and answers 1 for success. `work` may return a result.
template <class Work, class... Arguments>
int32_t WithContext(std::string_view function, void* handle, Work work, Arguments... logged)
{
    const auto answer = [&](Context& context) -> int32_t {
        if constexpr (std::is_void_v<decltype(work(context))>)
            return work(context), 1;
        else
            return work(context);
    };
    return Library().contexts.Run(function, handle, answer, logged...);
}

/// The same for one that answers a byte.
template <class... Arguments>
uint8_t ByteWithContext(Arguments... arguments)
{
    return static_cast<uint8_t>(WithContext(arguments...));
}

} // namespace Simulator
