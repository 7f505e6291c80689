/*
 * Sends serial commands through a CSerialLink to a simulated camera and checks the exact bytes
 * sent, the replies accepted and the moments at which the channel is opened. The fixture inherits
 * the connected camera, so each test has its own device state and link. The camera can be told to
 * garble or fail an exchange before the command that meets it, and the recorded library calls then
 * show what went out. The tests also pin which failures come before the channel is opened and how
 * the master role matters.
 */
#include "link/serial_commands.h"

#include "link/connected_camera.h"
#include "support/logs.h"

namespace ZRV::SDK
{
namespace
{

using namespace std::string_literals;
using Simulator::Link;
using testing::ElementsAre;

class Serial : public testing::Test, protected Testing::ConnectedCamera
{
};

TEST_F(Serial, CommandsHaveTheirExactTexts)
{
    int32_t value = 0;
    // A query pads the number to two digits with a zero, as in "05", while a setting pads it to
    // two places with a blank, as in "ST  5 1". Variable 162 needs no padding.
    SerialGetST(serial, StVariable{5}, value);
    SerialSetST(serial, StVariable{5}, 1);
    SerialSetST(serial, StVariable{162}, -9999999);
    SerialSetST239(serial, 9999999, -20);
    SerialGetVA(serial, VaVariable{7}, value);
    SerialSetVA(serial, VaVariable{7}, 0);
    SerialGetAlarm(serial, 3, value);
    SerialResetAlarm(serial, 3);
    SerialShutterClose(serial);
    SerialShutterOpen(serial);
    EXPECT_THAT(camera.TakeCommands(),
                ElementsAre("ST ? 05\r", "ST  5 1\r", "ST 162 -9999999\r", "ST 239 9999999 -20\r", "VA ? 07\r",
                            "VA  7 0\r", "RDAL ? 03\r", "RDAL  3 0\r", "SHUT 1\r", "SHUT 0\r"));
    // The length 7 counts the carriage return: four letters, a blank, a digit and the return.
    EXPECT_EQ(Link().Calls("SendSerialCom").back().ToString(),
              "SendSerialComVariableSize(*, SHUT 0\r, 7, 512, \r\n, 40, 50)");
}

TEST_F(Serial, AQueryNeedsItsWordANumberAndAValue)
{
    // An expected value of 1 marks a reply that must be refused. The word looked for is AL, so an
    // answer that repeats the RDAL of the query fails, while extra blanks and a missing line end
    // are accepted.
    const std::pair<const char*, int32_t> replies[] = {{"AL 3 -42\r\n", -42}, {"AL  3   7", 7},  {"AL 3\r\n", 1},
                                                       {"RDAL 3 5\r\n", 1},   {"AL 3 x\r\n", 1}, {"", 1}};
    for (const auto& [reply, expected] : replies)
    {
        camera.Garble("RDAL", reply);
        // Starts at the marker 1, so a refused reply must leave the caller's value as it was.
        int32_t value = 1;
        EXPECT_EQ(SerialGetAlarm(serial, 3, value), expected != 1 ? QC_OK : QC_ERR_REPLY) << reply;
        EXPECT_EQ(value, expected) << reply;
    }
}

TEST_F(Serial, AValueOfEightDigitsIsNotSent)
{
    // The limit is seven digits with either sign: 9999999 is sent in the first test, 10000000 is
    // not. The count of zero below shows that the refusal comes before the channel is opened.
    EXPECT_EQ(SerialSetST(serial, StVariable{5}, 10000000), QC_ERR_ARGUMENT);
    EXPECT_EQ(SerialSetVA(serial, VaVariable{5}, -10000000), QC_ERR_ARGUMENT);
    EXPECT_EQ(SerialSetST239(serial, 0, 10000000), QC_ERR_ARGUMENT);
    EXPECT_EQ(Link().Count("InitSerialCom"), 0);
}

TEST_F(Serial, ASettingHandsBackWhatTheCameraRepeated)
{
    const auto set = [&](int32_t value) {
        // The start values tell the outcomes apart: an echo of -1 means that no value was handed
        // back, and "stale" must not survive in the reply.
        int32_t echo = -1;
        std::string reply = "stale";
        const ResultCode result = SerialSetST(serial, StVariable{5}, value, &echo, &reply);
        return std::tuple(result, echo, reply);
    };
    // The camera repeats 8 although 9 was set. That is still a success, and the caller learns the
    // 8 from the echo.
    camera.Garble("ST", "ST 5 8\r\n");
    EXPECT_EQ(set(9), std::tuple(QC_OK, 8, "ST 5 8\r\n"));
    // A reply about variable 6 is no echo for variable 5, so the value stays at -1 while the text
    // is still handed over.
    camera.Garble("ST", "ST 6 9\r\n");
    EXPECT_EQ(set(9), std::tuple(QC_OK, -1, "ST 6 9\r\n"));
    camera.FailExchange("ST");
    // After a failed exchange the echo is the value asked for and the reply holds the command's
    // own text.
    EXPECT_EQ(set(9), std::tuple(QC_ERR_SERIAL, 9, "ST  5 9\r"));
    EXPECT_EQ(set(10000000), std::tuple(QC_ERR_ARGUMENT, -1, ""));
    state.master = false;
    EXPECT_EQ(set(9), std::tuple(QC_ERR_NOT_MASTER, -1, ""));
}

TEST_F(Serial, AnOpenChannelKeepsItsSettingsAndOutlastsTheMasterRole)
{
    serial.SetSettings({115200, 2, 7, 2});
    EXPECT_EQ(SerialSetGain(serial, 1), QC_OK);
    // Given while the channel is open, these settings are not taken up, not even when the channel
    // is opened again below: both openings show 7Y2-115200.
    serial.SetSettings({});
    state.master = false;
    EXPECT_EQ(SerialSetGain(serial, 1), QC_OK);

    // The role matters when a channel has to be opened. Until here the open one served a link that
    // was no longer master; now the same command is refused until the role returns.
    serial.MarkClosed();
    EXPECT_EQ(SerialSetGain(serial, 1), QC_ERR_NOT_MASTER);
    state.master = true;
    EXPECT_EQ(SerialSetGain(serial, 1), QC_OK);
    EXPECT_THAT(ToStrings(Link().Calls("InitSerialCom")),
                ElementsAre("InitSerialCom(*, 0, 7Y2-115200)", "InitSerialCom(*, 0, 7Y2-115200)"));

    // Without a link context even the channel that is open cannot be used.
    state.linkContext.Set(nullptr);
    EXPECT_EQ(SerialSetGain(serial, 1), QC_ERR_NOT_READY);
}

TEST_F(Serial, AFramedReplyIsCheckedByteForByte)
{
    const EscFrame frame{0x1B, 'P', 1, 'A', 0, 0, 0, 0, 0, '\r'};
    // Bytes 4 to 7 hold the value with the lowest byte first, so 04 03 02 01 reads as 0x01020304,
    // and byte 8 holds the small value.
    const std::string good = "\x1BPA\x06\x04\x03\x02\x01\x09\r";
    EscReplyPayload payload{};
    camera.Garble("\x1B", good);
    EXPECT_EQ(serial.SerialExchangeEscFrame(frame, &payload), EscResult::Accepted);
    EXPECT_EQ(payload.value, 0x01020304U);
    EXPECT_EQ(payload.smallValue, 9);

    // These are the positions with fixed contents. Bytes 4 to 8 are payload, where a changed byte
    // would only give another value.
    for (const size_t index : {0, 1, 2, 3, 9})
    {
        std::string bad = good;
        ++bad[index];
        camera.Garble("\x1B", bad);
        EXPECT_EQ(serial.SerialExchangeEscFrame(frame, nullptr), EscResult::Malformed) << index;
    }
}

TEST_F(Serial, AFailedFrameNeitherEndsTheSequenceNorClosesTheChannel)
{
    // The failure meets one frame. The sequence reports it but still sends its remaining frames,
    // and the correction afterwards succeeds on the same channel.
    camera.FailExchange("\x1B");
    EXPECT_EQ(SerialSendEscInitSequence(serial), QC_ERR_FAILED);
    EXPECT_EQ(SerialSendEscCorrection(serial), QC_OK);
    EXPECT_EQ(Link().Count("SendSerialComFixedSize"), 4);
    // The s suffix keeps the text whole past its zero bytes. The A is written as \x41 because a
    // plain A after \x01 would be read as one more hexadecimal digit.
    EXPECT_EQ(Link().Calls("SendSerialCom").back().ToString(),
              "SendSerialComFixedSize(*, \x1BP\x01\x41\0\0\0\0\0\r, 10, 10, 10, 40)"s);
    EXPECT_EQ(Link().Count("InitSerialCom"), 1);
    EXPECT_THAT(Testing::ReadPlainLog("RS232.log"), testing::IsEmpty());
}

} // namespace
} // namespace ZRV::SDK
