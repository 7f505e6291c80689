#include "firmware/upload_claim.h"

#include "foundation/locks.h"
#include "foundation/process_wide.h"

#include <set>

namespace ZRV::SDK
{
namespace
{

Guarded<std::set<std::string>>& ClaimedCameras()
{
    static ProcessWide<Guarded<std::set<std::string>>> cameras;
    return *cameras;
}

} // namespace

CUploadClaim::CUploadClaim(std::string camera)
    : camera(std::move(camera)),
      held(ClaimedCameras().Update([&](std::set<std::string>& claimed) { return claimed.insert(this->camera).second; }))
{
}

CUploadClaim::~CUploadClaim()
{
    if (held)
        ClaimedCameras().Update([&](std::set<std::string>& claimed) { claimed.erase(camera); });
}

} // namespace ZRV::SDK
