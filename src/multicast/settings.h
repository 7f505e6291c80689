// Whether an instance shares its camera, in which role, and on which group.
#pragma once

#include "platform/socket.h"

#include <quorvan/base.h>

#include <string>

namespace ZRV::SDK
{

/// What a camera's record or the link's XML file asks for.
struct MulticastRequest
{
    static constexpr int32_t kOff = 0;
    static constexpr int32_t kOn = 1;

    /// A file that does not load, or says nothing usable, gives a mode that is neither on nor off.
    static MulticastRequest LoadFromXml(const char* path);

    int32_t mode = kOff;
    bool master = true;
    std::string group;
};

struct MulticastSettings
{
    /// Completes a request from config.csv. After a failure multicast is off and the instance is master.
    static MulticastSettings Resolve(const MulticastRequest& request);

    bool IsOn() const { return status == MulticastRequest::kOn; }

    int32_t status = MulticastRequest::kOff; ///< On, off, or a ResultCode that says why it is off.
    bool master = true;
    Platform::Ipv4Address group{};
    Platform::Ipv4Address localInterface{};
    uint16_t port = 0;
};

} // namespace ZRV::SDK
