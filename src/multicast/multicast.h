// Sharing one camera: the master commands it and tells the slaves, which only receive its frames.
#pragma once

#include "multicast/message.h"
#include "multicast/settings.h"
#include "pipeline/processing_part.h"

namespace ZRV::SDK
{

/// Configure(), Start() and Stop() are for one thread at a time, and not for a callback: Stop() waits for the
/// receive thread, which may be waiting for one. The rest is for any thread.
class CMulticast
{
public:
    /// Reads the camera's tilt and range, and its movement when asked for that.
    using TiltReader = std::function<MasterTiltState(bool withMovement)>;

    CMulticast(DeviceState& owner, CPRO& processing, TiltReader readTilt)
        : owner(owner), processing(processing), readTilt(std::move(readTilt))
    {
    }
    ~CMulticast() { Stop(); }

    /// Sets the instance's role. @return The status of the settings.
    int32_t Configure(const MulticastRequest& request);

    /// Opens the sockets anew when multicast is on, and sends the role's first message.
    ResultCode Start();
    void Stop();

    bool HasGroup() const { return settings.Get().IsOn(); }
    /// 0 while multicast is off.
    uint16_t GetPort() const { return settings.Get().port; }

    /// What the master last announced.
    MasterTiltState GetMasterTilt() const { return masterTilt.Get(); }

    /// These send nothing and answer QC_OK without a group, and in the other role.
    ResultCode SendNucStart(uint32_t channel) { return SendChannel(MessageType::NucStart, channel); }
    ResultCode SendNucEnd(uint32_t channel) { return SendChannel(MessageType::NucEnd, channel); }
    ResultCode RequestNucTable(uint32_t channel) { return SendChannel(MessageType::NucTableRequest, channel); }
    ResultCode SendNucTable(std::span<const NucCoefficients> records, uint32_t channel);
    ResultCode SendTiltState(const MasterTiltState& state) { return SendTilt(MessageType::TiltState, state); }
    ResultCode SendTiltCommand(const MasterTiltState& state) { return SendTilt(MessageType::TiltCommand, state); }

    /// What the receive thread does with a datagram.
    void Receive(Bytes datagram);

private:
    ResultCode OpenSockets(const MulticastSettings& current);
    ResultCode Send(const MulticastMessage& message);
    ResultCode SendChannel(MessageType type, uint32_t channel);
    ResultCode SendTilt(MessageType type, const MasterTiltState& state);

    void ReceiveLoop();
    void AnswerSlave(const MulticastMessage& message);
    void FollowMaster(const MulticastMessage& message);
    void TakeTablePart(int32_t channel, Bytes payload);
    void TakeTiltState(const MulticastMessage& message);

    DeviceState& owner;
    CPRO& processing;
    const TiltReader readTilt;
    Guarded<MulticastSettings> settings;
    Guarded<MasterTiltState> masterTilt;
    std::atomic<size_t> maxMessageSize = 0;

    Platform::CriticalSection sendLock; ///< Guards the send socket.
    Platform::DatagramSocket sendSocket;

    // The receive thread's, while it runs.
    Platform::DatagramSocket receiveSocket;
    std::array<CTableReassembly, kMaxChannels> reassembly;
    std::atomic<bool> stopRequested = false;
    Threading::CMethodThread<CMulticast> receiveThread{*this, &CMulticast::ReceiveLoop};
};

} // namespace ZRV::SDK
