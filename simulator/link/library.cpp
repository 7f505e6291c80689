/*
 * Keeps the simulated cameras and answers which of them are offered and which one is chosen. The
 * constructor offers one per model, and callers can add more or withdraw them all. One mutex
 * guards these members, and a camera pointer stays good after it is released, because the deque
 * grows only at its end and nothing erases from it.
 */
#include "link/library.h"

#include "link/records.h"

namespace Simulator
{

LinkLibrary::LinkLibrary()
{
    for (int32_t number = 0; number < static_cast<int32_t>(Model::Count); ++number)
    {
        const auto model = static_cast<Model>(number);
        CameraSettings settings = SettingsOf(model);
        settings.pace = Pace::RealTime;
        settings.showScene = model == Model::KorvexM;
        Offer(settings);
    }
}

SimulatedCamera& LinkLibrary::Offer(const CameraSettings& settings)
{
    const std::scoped_lock lock(camerasMutex);
    return *offered.emplace_back(&cameras.emplace_back(settings));
}

void LinkLibrary::WithdrawAll()
{
    const std::scoped_lock lock(camerasMutex);
    // Only the offer ends here: the cameras stay in the deque, so a record's pointer to one
    // remains valid.
    offered.clear();
    chosen = nullptr;
}

SimulatedCamera* LinkLibrary::Find(std::string_view connectionString)
{
    for (SimulatedCamera* const camera : Offered())
    {
        const CameraSettings settings = camera->Settings();
        if (settings.name == connectionString || settings.address == connectionString ||
            settings.identification == connectionString)
            return camera;
    }
    return nullptr;
}

void LinkLibrary::Choose(Camera& camera)
{
    const std::scoped_lock lock(camerasMutex);
    chosen = &static_cast<SimulatedCamera&>(camera);
}

LiveObjects LinkLibrary::Live()
{
    return {contexts.Size(), LiveRecords(), LiveLists()};
}

std::vector<SimulatedCamera*> LinkLibrary::Offered()
{
    const std::scoped_lock lock(camerasMutex);
    return offered;
}

SimulatedCamera* LinkLibrary::Chosen()
{
    const std::scoped_lock lock(camerasMutex);
    // Without a choice, the first camera offered serves.
    return chosen != nullptr || offered.empty() ? chosen : offered.front();
}

extern "C" LinkStandIn* SIM_Link()
{
    SimulatedCamera::KeepExchanges();
    return &Library();
}

} // namespace Simulator
