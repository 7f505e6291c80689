#include "multicast/multicast.h"

#include <cmath>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kFallbackMessageSize = 8192;
constexpr Duration kStopPoll = 100ms;

bool IsSentByMaster(MessageType type)
{
    return !IsOneOf(type, MessageType::NucTableRequest, MessageType::TiltRequest);
}

/// The others correct themselves, so their master has no table to give.
bool ServesTables(CameraType type)
{
    using enum CameraType;
    return !IsOneOf(type, QuorvanHD, KorvexUInfrared, KorvexS, KorvexX, KorvexU);
}

/// The slave's tilt functions answer what it says, so it must be made of numbers. The tilt may lie outside the range,
/// which bounds only the targets of a tilt command: a movement takes the head on to its end stop.
bool IsPlausible(const MasterTiltState& state)
{
    const double tilt = state.tilt;
    const double lowest = state.lowest;
    const double highest = state.highest;
    return std::isfinite(tilt) && std::isfinite(lowest) && std::isfinite(highest);
}

} // namespace

int32_t CMulticast::Configure(const MulticastRequest& request)
{
    const MulticastSettings resolved = MulticastSettings::Resolve(request);
    settings.Set(resolved);
    owner.master = resolved.master;
    if (resolved.master)
        processing.skipFrames = false;
    return resolved.status;
}

ResultCode CMulticast::Start()
{
    Stop();
    const MulticastSettings current = settings.Get();
    if (!current.IsOn())
        return QC_OK;

    stopRequested = false;
    ResultCode result = OpenSockets(current);
    if (result == QC_OK && !receiveThread.Start())
        result = QC_ERR_FAILED;

    if (result != QC_OK)
        Stop();
    else if (owner.master)
        SendTiltState(readTilt(false));
    else
        Send({MessageType::TiltRequest});
    return result;
}

ResultCode CMulticast::OpenSockets(const MulticastSettings& current)
{
    const std::scoped_lock guard(sendLock);
    if (!receiveSocket.Open() || !receiveSocket.Join(current.group, current.localInterface, current.port) ||
        !sendSocket.Open())
        return QC_ERR_SOCKET;
    const int32_t size = sendSocket.GetMaxMessageSize();
    maxMessageSize = size > 0 ? size : kFallbackMessageSize;
    return QC_OK;
}

void CMulticast::Stop()
{
    stopRequested = true;
    receiveThread.Wait();
    receiveSocket.Close();
    reassembly = {};

    const std::scoped_lock guard(sendLock);
    sendSocket.Close();
}

ResultCode CMulticast::Send(const MulticastMessage& message)
try
{
    const MulticastSettings current = settings.Get();
    if (!current.IsOn() || IsSentByMaster(message.type) != owner.master)
        return QC_OK;

    const std::scoped_lock guard(sendLock);
    if (!sendSocket.IsOpen())
        return QC_ERR_NOT_READY;
    return sendSocket.Send(message.ToDatagram(), current.group, current.port) ? QC_OK : QC_ERR_SOCKET;
}
catch (const std::bad_alloc&)
{
    return QC_ERR_NO_MEMORY;
}

ResultCode CMulticast::SendChannel(MessageType type, uint32_t channel)
{
    // Channel 0 goes without saying, which peers from before the second channel rely on.
    return Send({type, AsBytes(std::span(&channel, channel != 0 ? 1 : 0))});
}

ResultCode CMulticast::SendTilt(MessageType type, const MasterTiltState& state)
{
    return Send({type, AsBytes(std::span(&state, 1))});
}

ResultCode CMulticast::SendNucTable(std::span<const NucCoefficients> records, uint32_t channel)
{
    const MessageType type = channel == 0 ? MessageType::NucTable0 : MessageType::NucTable1;
    for (const auto& part : SplitNucTable(records, maxMessageSize))
        if (const ResultCode result = Send({type, part}); result != QC_OK)
            return result;
    return QC_OK;
}

void CMulticast::ReceiveLoop()
{
    using Outcome = Platform::DatagramSocket::Outcome;
    std::vector<uint8_t> buffer(maxMessageSize);
    const Platform::Ipv4Address group = settings.Get().group;
    while (!stopRequested)
    {
        const auto [outcome, size, destination] = receiveSocket.Receive(buffer, kStopPoll);
        if (outcome == Outcome::Failed)
            return;
        // The port is all that the socket was bound to: it also takes what is sent to it alone, or to another group.
        if (outcome == Outcome::Received && destination == group)
            Receive(Bytes(buffer).first(size));
    }
}

void CMulticast::Receive(Bytes datagram)
try
{
    const auto message = MulticastMessage::Parse(datagram);
    if (!message || IsSentByMaster(message->type) == owner.master)
        return;
    if (IsSentByMaster(message->type))
        FollowMaster(*message);
    else if (HasGroup())
        AnswerSlave(*message);
}
catch (...)
{
    // That costs this datagram, and must not end the reception.
}

void CMulticast::AnswerSlave(const MulticastMessage& message)
{
    if (message.type == MessageType::TiltRequest)
    {
        SendTiltState(readTilt(true));
        return;
    }

    const uint32_t channel = message.payload.size() >= sizeof(uint32_t) ? ReadAt<uint32_t>(message.payload, 0) : 0;
    if (!IsChannel(channel) || !ServesTables(owner.cameraType))
        return;
    if (const ChannelImage image = owner.channelImage.Get(channel); image.GetPixelCount() != 0)
        SendNucTable(processing.channels[channel].chain.rowTables.GetNucTable(image.imageHeight), channel);
}

void CMulticast::FollowMaster(const MulticastMessage& message)
{
    using enum MessageType;
    if (message.type == NucStart)
        processing.BeginMasterCorrection();
    else if (message.type == NucEnd)
        processing.skipFrames = false;
    else if (IsOneOf(message.type, NucTable0, NucTable1))
        TakeTablePart(message.type == NucTable0 ? 0 : 1, message.payload);
    else
        TakeTiltState(message);
}

void CMulticast::TakeTablePart(int32_t channel, Bytes payload)
{
    const ChannelImage image = owner.channelImage.Get(channel);
    if (image.GetPixelCount() == 0)
        return;
    if (const auto table = reassembly[channel].AddPart(payload, image.imageHeight); !table.empty())
        processing.channels[channel].chain.rowTables.SetNucTable(table, image.bitsPerPixel, image.imageHeight);
}

void CMulticast::TakeTiltState(const MulticastMessage& message)
{
    if (message.payload.size() != sizeof(MasterTiltState))
        return;
    const auto state = ReadAt<MasterTiltState>(message.payload, 0);
    if (!IsPlausible(state))
        return;
    masterTilt.Set(state);
    if (message.type == MessageType::TiltCommand)
        processing.callbacks.DispatchEvent(EVT_MASTER_TILT, {&state, static_cast<uint32_t>(state.movement)});
}

} // namespace ZRV::SDK
