/*
 * Turns a wish to share the camera, read from XML or handed in by a caller, into checked settings.
 * Resolve() tests the mode first, then lets the configuration's Multicast section replace the
 * group and set the interface and port, and parses the addresses last. What goes wrong on the way
 * is returned as the status.
 */
#include "multicast/settings.h"

#include "foundation/config.h"
#include "foundation/xml_document.h"

#include <cstdlib>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kDefaultPort = 12345;
constexpr uint8_t kFirstMulticastOctet = 224;

std::optional<Platform::Ipv4Address> ParseGroup(std::string text)
{
    // For text of brackets alone, npos + 1 wraps to 0, so all of it goes and the parser gets an
    // empty string.
    text.erase(text.find_last_not_of("[]") + 1);
    text.erase(0, text.find_first_not_of("[]"));
    const auto address = Platform::ParseIpv4Address(text.c_str());
    return address && address->front() >= kFirstMulticastOctet ? address : std::nullopt;
}

} // namespace

MulticastRequest MulticastRequest::LoadFromXml(const char* path)
{
    CXmlDocument document;
    document.LoadFile(path);
    const auto select = [&](const char* name) { return SelectSingleElement(document.SelectConnectivity(), name); };
    const XmlElement* const mode = select("data_sending_mode");
    const XmlElement* const master = select("data_sending_mode_master");
    const XmlElement* const address = select("data_sending_mode_address");
    if (mode == nullptr || address == nullptr)
        return {QC_ERR_FAILED, true, {}};

    // Clamping the 64-bit value keeps a huge number from wrapping into a valid mode: 4294967297
    // cut to 32 bits would be 1, which is on, but here becomes INT32_MAX.
    const int64_t number = std::strtoll(GetElementText(*mode).c_str(), nullptr, 0);
    return {static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX)),
            master != nullptr && EqualsIgnoringCase(GetElementText(*master), "true"), GetElementText(*address)};
}

MulticastSettings MulticastSettings::Resolve(const MulticastRequest& request)
{
    if (request.mode == MulticastRequest::kOff)
        return {};
    if (request.mode != MulticastRequest::kOn)
        return {QC_ERR_UNSUPPORTED};

    std::string interfaceText = "0.0.0.0";
    std::string groupText = request.group;
    int32_t port = kDefaultPort;
    try
    {
        const CSection section = ReadConfigSection("Multicast");
        section.GetValue("interface_addr", interfaceText);
        section.GetValue("group_addr", groupText);
        section.GetInt("group_port", &port);
    }
    catch (...)
    {
        return {QC_ERR_FAILED};
    }

    const auto localInterface = Platform::ParseIpv4Address(interfaceText.c_str());
    if (!localInterface)
        return {QC_ERR_FAILED};
    const auto group = ParseGroup(groupText);
    // The group may be the caller's own, hence an argument error; the interface comes from the
    // configuration or the default alone.
    if (!group)
        return {QC_ERR_ARGUMENT};
    return {MulticastRequest::kOn, request.master, *group, *localInterface, static_cast<uint16_t>(port)};
}

} // namespace ZRV::SDK
