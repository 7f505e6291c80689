// The coordinator against a peer that is nothing but a socket.
#include "foundation/logger.h"
#include "multicast/multicast.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/logs.h"
#include "support/sandbox.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using Datagram = std::vector<uint8_t>;

constexpr Platform::Ipv4Address kGroup{239, 1, 2, 3};
// Tilt 1.5 between the limits -20 and 45, with a movement of -1.
constexpr MasterTiltState kTilt{1.5, -20, 45, -1};

template <class T>
Datagram BytesOf(const T& value)
{
    // Takes the bytes of the value as they lie in memory. The tests also use this to compare whole
    // states.
    Datagram bytes(sizeof value);
    WriteAt(bytes, 0, value);
    return bytes;
}

Datagram Message(uint32_t type, const Datagram& payload = {})
{
    // Types are given as numbers, so the tests pin the values that travel on the network rather
    // than the names of the enumerators.
    return MulticastMessage{MessageType{type}, payload}.ToDatagram();
}

/// A whole table of one row, which is what both channels have.
Datagram Table(int32_t offset)
{
    // One row in total, first row 0, last row 0; then the row itself with reference level 0, the
    // offset, a factor of 1 and a square term of 0.
    return BytesOf(std::array<int32_t, 7>{1, 0, 0, 0, offset, std::bit_cast<int32_t>(1.0F), 0});
}

class Coordinator : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Testing::StartNetwork());
        // The peer joins before a test starts the coordinator, so it can hear the message that the
        // start itself sends.
        ASSERT_TRUE(peer.Open() && peer.Join(kGroup, {}, Testing::TestPort()));
        // Both channels get images of one row, the height that the tables of Table() are made for.
        for (const int32_t channel : {0, 1})
            state.channelImage.Change(channel, [](ChannelImage& image) {
                image.SetSize(64, 1);
                image.bitsPerPixel = 8;
            });
    }

    ResultCode Start(bool master, const std::string& moreConfig = "")
    {
        // The file is written anew for each start, so lines added for an earlier start are gone.
        Testing::WriteFile(Testing::SdkFolder() / "config.csv",
                           "Multicast;group_port;" + std::to_string(Testing::TestPort()) + ";\n" + moreConfig);
        EXPECT_EQ(multicast.Configure({1, master, "239.1.2.3"}), 1);
        return multicast.Start();
    }

    /// The next datagram on the group.
    Datagram Hear() const
    {
        // Datagrams are heard in the order of their arrival. A test can therefore prove silence
        // without waiting: a message that should not have been sent would turn up here in place of
        // the next expected one.
        Datagram datagram(256);
        datagram.resize(peer.Receive(datagram, Testing::kPatience).size);
        return datagram;
    }

    int32_t GetOffset(int32_t channel) const
    {
        return processing.channels[channel].chain.rowTables.GetNucTable(1)[0].offset;
    }

    // The order matters: processing refers to the state, the serial link and the imaging, and the
    // coordinator to the processing, so each must be built after what it uses and destroyed before
    // it.
    Platform::DatagramSocket peer;
    DeviceState state;
    CSerialLink serial{state};
    std::array<ChannelImaging, kMaxChannels> imaging{{{state, 0}, {state, 1}}};
    CPRO processing{state, serial, imaging};
    // Reports the movement only when asked for it, which lets the tests tell the tilt sent at the
    // start, with 0, from the answer to a request, with -1.
    CMulticast multicast{state, processing, [](bool withMovement) {
                             return MasterTiltState{1.5, -20, 45, withMovement ? -1 : 0};
                         }};
};

TEST_F(Coordinator, AMasterSendsOnlyAMastersMessages)
{
    ASSERT_EQ(Start(true), QC_OK);
    EXPECT_EQ(Hear(), Message(6, BytesOf(MasterTiltState{1.5, -20, 45, 0})));
    // Accepted, but a master does not send it: the next message heard is the start of the
    // correction.
    EXPECT_EQ(multicast.RequestNucTable(0), QC_OK);
    EXPECT_EQ(multicast.SendNucStart(0), QC_OK);
    EXPECT_EQ(Hear(), Message(1));
    EXPECT_EQ(multicast.SendNucEnd(1), QC_OK);
    // Channel 1 is named by four bytes with the lowest first. The start for channel 0 above has no
    // payload at all.
    EXPECT_EQ(Hear(), Message(2, {1, 0, 0, 0}));
    EXPECT_EQ(multicast.SendTiltCommand(kTilt), QC_OK);
    EXPECT_EQ(Hear(), Message(7, BytesOf(kTilt)));
}

TEST_F(Coordinator, AMasterAnswersOnlyWhatItCanServe)
{
    ASSERT_EQ(Start(true), QC_OK);
    // Takes the tilt sent at the start out of the way.
    Hear();
    // A request without a payload means channel 0, whose table travels as type 4. Channel 1 is
    // asked for by number and answered with type 8.
    multicast.Receive(Message(3));
    EXPECT_EQ(Hear(), Message(4, Table(0)));
    multicast.Receive(Message(3, {1, 0, 0, 0}));
    EXPECT_EQ(Hear(), Message(8, Table(0)));

    multicast.Receive(Message(1));
    EXPECT_FALSE(processing.skipFrames);
    // There is no channel 2, so this request gets no answer, and neither do those made under the
    // camera types below. The tilt heard at the end proves it, since an answer would have come
    // first.
    multicast.Receive(Message(3, {2, 0, 0, 0}));
    for (const int32_t correctsItself : {2, 3, 5, 6, 9})
    {
        state.cameraType = CameraType{correctsItself};
        multicast.Receive(Message(3));
    }
    multicast.Receive(Message(5));
    EXPECT_EQ(Hear(), Message(6, BytesOf(kTilt)));
}

TEST_F(Coordinator, ASlaveAsksButNeverAnswers)
{
    ASSERT_EQ(Start(false), QC_OK);
    EXPECT_EQ(Hear(), Message(5));
    // Neither request is answered, and the start of a correction is accepted without being sent.
    // The next message heard is the slave's own request for channel 1.
    multicast.Receive(Message(3));
    multicast.Receive(Message(5));
    EXPECT_EQ(multicast.SendNucStart(0), QC_OK);
    EXPECT_EQ(multicast.RequestNucTable(1), QC_OK);
    EXPECT_EQ(Hear(), Message(3, {1, 0, 0, 0}));
}

TEST_F(Coordinator, ASlaveOutlivesRubbishAndKeepsTheChannelsApart)
{
    ASSERT_EQ(Start(false), QC_OK);
    // These go through the socket so that the receiving thread has to survive them. 65507 bytes is
    // the most that a UDP datagram can carry over IPv4. The 27 bytes of 0x40 would read as finite
    // numbers, so only their length betrays that they are no whole state.
    for (const Datagram& datagram : {Datagram(), Datagram(65507, 'Z'), Message(6), Message(7, Datagram(27, 0x40)),
                                     Message(4), Message(8, Table(-8)), Message(4, Table(4)), Message(1)})
        ASSERT_TRUE(peer.Send(datagram, kGroup, Testing::TestPort()));

    // The start of a correction was sent last, so once it has taken effect the datagrams before it
    // have been dealt with.
    ASSERT_TRUE(Testing::WaitUntil([&] { return processing.skipFrames.load(); }));
    EXPECT_EQ(BytesOf(multicast.GetMasterTilt()), BytesOf(MasterTiltState{}));
    EXPECT_EQ(GetOffset(0), 4);
    EXPECT_EQ(GetOffset(1), -8);
}

TEST_F(Coordinator, ASlaveTakesOnlyWhatIsSentToItsGroup)
{
    constexpr Platform::Ipv4Address kOtherGroup{239, 9, 9, 9};
    constexpr Platform::Ipv4Address kThisMachine{127, 0, 0, 1};
    Platform::DatagramSocket otherMember;
    // With this member the machine itself belongs to the other group, so its datagrams arrive here
    // and a socket on the same port may be handed them.
    ASSERT_TRUE(otherMember.Open() && otherMember.Join(kOtherGroup, {}, Testing::TestPort()));
    ASSERT_EQ(Start(false), QC_OK);
    ASSERT_TRUE(peer.Send(Message(6, BytesOf(kTilt)), kGroup, Testing::TestPort()));
    // Shows first that the slave does hear its group; otherwise the silence checked below would
    // prove nothing.
    ASSERT_TRUE(Testing::WaitUntil([&] { return multicast.GetMasterTilt().tilt == kTilt.tilt; }));

    // Either message would leave a trace: the first a tilt of 33, the second skipped frames.
    for (const Platform::Ipv4Address to : {kThisMachine, kOtherGroup})
        for (const Datagram& datagram : {Message(6, BytesOf(MasterTiltState{33, -20, 45, 0})), Message(1)})
            ASSERT_TRUE(peer.Send(datagram, to, Testing::TestPort()));
    // What the group says next comes after them.
    ASSERT_TRUE(peer.Send(Message(4, Table(4)), kGroup, Testing::TestPort()));
    ASSERT_TRUE(Testing::WaitUntil([&] { return GetOffset(0) == 4; }));
    EXPECT_EQ(BytesOf(multicast.GetMasterTilt()), BytesOf(kTilt));
    EXPECT_FALSE(processing.skipFrames);
}

TEST_F(Coordinator, ASlaveTakesOnlyFiniteTilts)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    ASSERT_EQ(Start(false), QC_OK);
    multicast.Receive(Message(6, BytesOf(kTilt)));
    // Each of the three numbers is tried with NaN and with an infinity. NaN makes ordered
    // comparisons false, and an infinite tilt is not above an infinite upper limit, so comparing
    // the tilt with its limits would not catch these.
    for (const MasterTiltState& state : {MasterTiltState{kNaN, -20, 45, 0},
                                         {kInfinity, -20, kInfinity, 0},
                                         {0, kNaN, 45, 0},
                                         {0, -kInfinity, 45, 0},
                                         {0, -20, kNaN, 1},
                                         {0, -20, kInfinity, 1}})
        for (const uint32_t type : {6, 7})
            multicast.Receive(Message(type, BytesOf(state)));
    EXPECT_EQ(BytesOf(multicast.GetMasterTilt()), BytesOf(kTilt));

    // A head that a movement took beyond the range of the tilt commands' targets is where it is.
    for (const MasterTiltState& state : {MasterTiltState{45, -20, 45, 1}, {48, -20, 45, 0}, {-20.5, -20, 45, -1}})
    {
        multicast.Receive(Message(7, BytesOf(state)));
        EXPECT_EQ(BytesOf(multicast.GetMasterTilt()), BytesOf(state));
    }
}

TEST_F(Coordinator, ASlaveTakesFramesAgainWhenTheEndOfACorrectionNeverComes)
{
    // The body runs in a child process with its own logging environment. The parent has nothing
    // more to do once that run is over.
    if (Testing::RerunInChild({.environment = Testing::LoggingAt(2)}))
        return;
    Logger().Configure("SDK");
    ASSERT_EQ(Start(false), QC_OK);
    multicast.Receive(Message(1));
    EXPECT_TRUE(processing.IsSkippingForMaster());
    multicast.Receive(Message(2));
    EXPECT_FALSE(processing.IsSkippingForMaster());
    // A correction that ends in the ordinary way is not logged.
    EXPECT_THAT(Testing::ReadLoggerLines(), testing::IsEmpty());

    // With a limit of 0 s the correction is overdue as soon as it has begun, so the test need not
    // wait.
    processing.longestMasterCorrection = 0s;
    multicast.Receive(Message(1));
    EXPECT_FALSE(processing.IsSkippingForMaster());
    EXPECT_FALSE(processing.skipFrames);
    EXPECT_THAT(Testing::ReadLoggerLines(),
                testing::ElementsAre("Multicast : no end of the master's correction after 0 s, frames taken again"));
}

TEST_F(Coordinator, AnInterfaceThatIsNotThereLeavesNothingOpen)
{
    // The address belongs to a block reserved for documentation, so no interface is expected to
    // have it.
    EXPECT_EQ(Start(true, "Multicast;interface_addr;192.0.2.1;\n"), QC_ERR_SOCKET);
    EXPECT_EQ(multicast.SendNucStart(0), QC_ERR_NOT_READY);
    // The same coordinator can be started again after the failure. The file written for this start
    // no longer names an interface.
    EXPECT_EQ(Start(true), QC_OK);
    EXPECT_EQ(multicast.SendNucStart(0), QC_OK);
}

} // namespace
} // namespace ZRV::SDK
