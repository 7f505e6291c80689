#include "platform/socket.h"

#include "support/sandbox.h"
#include "support/wait.h"

namespace ZRV::Platform
{
namespace
{

using namespace Testing;
using Datagram = std::vector<uint8_t>;
using Outcome = DatagramSocket::Outcome;

constexpr Ipv4Address kGroup{239, 1, 2, 3};

TEST(Ipv4Address, IsFourDecimalOctetsAndNothingElse)
{
    EXPECT_EQ(ParseIpv4Address("239.1.2.3"), kGroup);
    for (const char* text : {"", "239.1.2", "239.1.2.3.4", "239.1.2.256", "239.1.2.3 ", "camera"})
        EXPECT_EQ(ParseIpv4Address(text), std::nullopt) << text;
}

class Multicast : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartNetwork());
        ASSERT_TRUE(sender.Open());
        ASSERT_TRUE(member.Open() && member.Join(kGroup, {}, TestPort()));
    }

    bool Send(const Datagram& datagram) const { return sender.Send(datagram, kGroup, TestPort()); }

    static std::optional<Datagram> Receive(const DatagramSocket& socket, size_t room)
    {
        Datagram buffer(room);
        const auto [outcome, size, destination] = socket.Receive(buffer, kPatience);
        EXPECT_NE(outcome, Outcome::Failed);
        if (outcome == Outcome::Received)
        {
            EXPECT_EQ(destination, kGroup);
        }
        buffer.resize(size);
        return outcome == Outcome::Received ? std::optional(buffer) : std::nullopt;
    }

    DatagramSocket sender;
    DatagramSocket member;
};

TEST_F(Multicast, ReachesEveryMemberOnAPortUpToTheLargestSize)
{
    DatagramSocket second;
    ASSERT_TRUE(second.Open() && second.Join(kGroup, {}, TestPort()));
    ASSERT_EQ(sender.GetMaxMessageSize(), 65535 - 20 - 8);

    Datagram largest(sender.GetMaxMessageSize(), 0xA5);
    ASSERT_TRUE(Send(largest));
    EXPECT_EQ(Receive(member, largest.size()), largest);
    EXPECT_EQ(Receive(second, largest.size()), largest);
    largest.push_back(0);
    EXPECT_FALSE(Send(largest));
}

TEST_F(Multicast, GoesOnAfterEmptyAndOversizedDatagrams)
{
    ASSERT_TRUE(Send({}) && Send({1, 2, 3, 4, 5}) && Send({6, 7}));
    EXPECT_EQ(Receive(member, 4), Datagram());
    EXPECT_EQ(Receive(member, 4), std::nullopt);
    EXPECT_EQ(Receive(member, 4), (Datagram{6, 7}));

    Datagram buffer(4);
    EXPECT_EQ(member.Receive(buffer, 10ms).outcome, Outcome::Nothing);
}

TEST_F(Multicast, TellsWhereEachDatagramWasSent)
{
    constexpr Ipv4Address kThisMachine{127, 0, 0, 1};
    ASSERT_TRUE(sender.Send(Datagram{1}, kThisMachine, TestPort()) && Send({2}));
    Datagram buffer(4);
    for (const Ipv4Address destination : {kThisMachine, kGroup})
    {
        const DatagramSocket::Reception reception = member.Receive(buffer, kPatience);
        ASSERT_EQ(reception.outcome, Outcome::Received);
        EXPECT_EQ(reception.destination, destination);
    }
}

TEST_F(Multicast, FailsOnceClosedOrForAnAddressThatIsNoGroup)
{
    EXPECT_FALSE(sender.Join({127, 0, 0, 1}, {}, TestPort() + 1));
    sender.Close();
    EXPECT_FALSE(sender.IsOpen());
    EXPECT_FALSE(Send({1}));
    EXPECT_EQ(sender.GetMaxMessageSize(), 0);
    Datagram buffer(4);
    EXPECT_EQ(sender.Receive(buffer, 10ms).outcome, Outcome::Failed);
}

} // namespace
} // namespace ZRV::Platform
