#include "api/support/rig.h"

namespace Testing
{
namespace
{

using namespace std::string_literals;
using Simulator::Link;
using testing::ElementsAre;

class RawOrder : public testing::Test
{
protected:
    /// The buffer is exactly as long as the text given, so that the sanitizer sees a byte too many.
    int32_t Send(const std::string& content, uint8_t textMode = 1)
    {
        std::vector<char> exact(content.begin(), content.end());
        const int32_t result =
            QCX_SendRSOrder(rig, exact.data(), static_cast<int32_t>(exact.size()), 7, 9, "\n", textMode);
        buffer.assign(exact.begin(), exact.end());
        return result;
    }

    int32_t SendText(std::string command, size_t length = 64)
    {
        command.resize(length);
        const int32_t result = Send(command);
        buffer.resize(buffer.find('\0'));
        return result;
    }

    /// Its set-up sends nothing, so the channel is still closed.
    const Rig rig{SmallCamera(Model::Demonstrator), Rig::Start::Configured};
    std::string buffer;
};

TEST_F(RawOrder, OpensTheChannelOnceAndHandsItsArgumentsOn)
{
    EXPECT_EQ(SendText("VA ? 66\r"), QC_OK);
    EXPECT_EQ(buffer, "VA 66 2100\r\n");
    EXPECT_EQ(SendText("VA ? 7\r", 600), QC_OK);
    EXPECT_THAT(ToStrings(Link().Calls("InitSerialCom")), ElementsAre("InitSerialCom(*, 0, 8N1-9600)"));
    EXPECT_THAT(ToStrings(Link().Calls("SendSerialCom")),
                ElementsAre("SendSerialComVariableSize(*, VA ? 66\r, 8, 512, \n, 7, 9)",
                            "SendSerialComVariableSize(*, VA ? 7\r, 7, 600, \n, 7, 9)"));
    EXPECT_THAT(ReadPlainLog("RS232.log"), ElementsAre("Order : VA ? 66\\r", "Answer : VA 66 2100\\r\\n",
                                                       "Order : VA ? 7\\r", "Answer : VA 7 1\\r\\n"));
}

TEST_F(RawOrder, AFailureKeepsTheCommandIsLoggedAndClosesTheChannel)
{
    if (RerunInChild({.environment = LoggingAt(4)}))
        return;
    rig.camera.FailExchange("ST");
    EXPECT_EQ(SendText("ST 1 %s\r"), QC_ERR_SERIAL);
    EXPECT_EQ(buffer, "ST 1 %s\r");
    EXPECT_THAT(ReadPlainLog("RS232.log"),
                ElementsAre("Order : ST 1 %s\\r", "Failed to send : ST 1 %s\\r", "Answer : ST 1 %s\\r"));
    EXPECT_THAT(ReadLoggerLines(), testing::IsSupersetOf({"SerialSend : sending \"ST 1 %s\\r\"",
                                                          "SerialSend : failed to send \"ST 1 %s\\r\"",
                                                          "SerialSend : received \"ST 1 %s\\r\""}));

    Link().Force("InitSerialCom", 0, 1);
    EXPECT_EQ(SendText("ST 1 2\r"), QC_ERR_SERIAL_OPEN);
    EXPECT_EQ(SendText("ST 1 3\r"), QC_OK);
    EXPECT_EQ(Link().Count("InitSerialCom"), 3);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 1 %s\r", "ST 1 3\r"));
}

TEST_F(RawOrder, AReplyThatFillsTheBufferIsCutAndTerminated)
{
    for (const size_t length : {64, 512, 600})
    {
        rig.camera.Garble("VA", std::string(1000, 'x'));
        EXPECT_EQ(SendText("VA ? 1\r", length), QC_OK);
        EXPECT_EQ(buffer, std::string(length - 1, 'x'));
        EXPECT_EQ(ReadPlainLog("RS232.log").back(), "Answer : " + buffer);
    }
}

TEST_F(RawOrder, ATextIsReadSentAndLoggedNoFurtherThanItsLength)
{
    // Without a terminator, exactly as long as its length: the sanitizer sees a byte too many.
    EXPECT_EQ(Send("VA ? 66\r"), QC_OK);
    EXPECT_EQ(buffer, "VA 66 2"s + '\0') << "a reply is cut to fit, and still succeeds";

    // What lies beyond the length goes neither to the camera nor into the logs.
    std::string memory = "VA ? 7\rSECRET";
    EXPECT_EQ(QCX_SendRSOrder(rig, memory.data(), 7, 40, 50, "\r\n", 1), QC_OK);
    EXPECT_EQ(memory, "VA 7 1"s + '\0' + "SECRET");

    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("VA ? 66\r", "VA ? 7\r"));
    EXPECT_THAT(ReadPlainLog("RS232.log"),
                ElementsAre("Order : VA ? 66\\r", "Answer : VA 66 2", "Order : VA ? 7\\r", "Answer : VA 7 1"));
}

TEST_F(RawOrder, BytesGoBothWaysUnchangedAndAreLoggedNoFurtherThanTheyReach)
{
    rig.camera.Garble("a", "wxyz and more");
    EXPECT_EQ(Send("a\0\0b"s, 0), QC_OK);
    EXPECT_EQ(buffer, "wxyz");
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("a\0\0b"s));
    EXPECT_THAT(ReadPlainLog("RS232.log"), ElementsAre("Order : a", "Answer : wxyz"));
}

TEST_F(RawOrder, NothingReachesTheLinkWithoutABufferAContextOrTheRightToCommand)
{
    char command[] = "ST 1 2\r";
    EXPECT_EQ(QCX_SendRSOrder(rig, nullptr, 8, 40, 50, "\r\n", 1), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_SendRSOrder(rig, command, -1, 40, 50, "\r\n", 0), QC_ERR_ARGUMENT);
    EXPECT_EQ(QC_SendRSOrder(command, sizeof command, 40, 50, "\r\n", 1), QC_ERR_NOT_READY);

    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    ASSERT_TRUE(rig.camera.ReportMaster(2));
    EXPECT_EQ(SendText(command), QC_ERR_NOT_MASTER);
    EXPECT_EQ(QCX_startRotation(rig), QC_ERR_NOT_MASTER);
    EXPECT_EQ(Link().Count("InitSerialCom") + Link().Count("SendSerialComVariableSize"), 0);
    EXPECT_THAT(ReadPlainLog("RS232.log"), testing::IsEmpty());
}

TEST_F(RawOrder, ThreadsGetTheirOwnRepliesAndNeverInterleaveInTheLog)
{
    constexpr int kThreads = 4, kRounds = 25;
    const auto converse = [&](int variable) {
        for (int round = 0; round < kRounds; ++round)
        {
            const std::string command = "VA " + std::to_string(variable) + ' ' + std::to_string(round) + '\r';
            char text[64] = {};
            command.copy(text, sizeof text - 1);
            EXPECT_EQ(QCX_SendRSOrder(rig, text, sizeof text, 40, 50, "\r\n", 1), QC_OK);
            EXPECT_EQ(text, command + '\n');
        }
    };
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(converse, 900 + thread);
    threads.clear();

    EXPECT_EQ(Link().Count("InitSerialCom"), 1);
    const Lines lines = ReadPlainLog("RS232.log");
    ASSERT_EQ(std::ssize(lines), 2 * kThreads * kRounds);
    for (size_t line = 0; line < lines.size(); line += 2)
        EXPECT_EQ(lines[line + 1], "Answer" + lines[line].substr("Order"s.size()) + "\\n");
}

} // namespace
} // namespace Testing
