#include "firmware/uploader.h"

#include "foundation/clock.h"
#include "foundation/scope_exit.h"

namespace ZRV::SDK
{
namespace
{

constexpr Duration kReportInterval = 200ms;
constexpr int32_t kOldestFirmware = 1105;

/// The status on its way to CFWUploader::kComplete, and after a write that failed.
constexpr int32_t kLoaded = 15;
constexpr int32_t kErasing = 40;
constexpr int32_t kWriting = 50;
constexpr int32_t kWriteFailed = -4;

constexpr SerialOptions kBootText{.length = 32, .linkArg1 = 3, .linkArg2 = 100};
constexpr int32_t kBlockLinkArg2 = 500;

} // namespace

CFWUploader::~CFWUploader()
{
    abort = true;
    m_oThread.Wait();
}

ResultCode CFWUploader::Upload(const CHeapStringW& file, bool cameraIsInBootLoader,
                               const std::function<void(int32_t)>& report)
{
    if (inUse.exchange(true))
        return QC_ERR_FAILED;
    // Even when the report throws, the upload runs to its end: half of one leaves the camera without firmware.
    const ScopeExit release([this] {
        m_oThread.Wait();
        inUse = false;
    });

    path = file;
    skipBootEntry = cameraIsInBootLoader;
    status = 0;
    verified = false;
    finished.Reset();
    m_oThread.SetName(u"CFWUploader::Start:m_oThread");
    if (!m_oThread.Start())
        return QC_ERR_FAILED;

    do
        report(std::max(status.load(), 0));
    while (!finished.Wait(kReportInterval));

    if (!verified)
        return status < 0 ? status.load() : QC_ERR_FAILED;
    report(kComplete);
    return QC_OK;
}

uint32_t CFWUploader::ThreadFunction(CFWUploader*& self)
{
    const ScopeExit tell([&] { self->finished.Set(); });
    self->UploadThread();
    return 0;
}

void CFWUploader::UploadThread()
{
    // The camera is not touched until the whole image has proved sound.
    CFWBuffer buffer;
    if (!buffer.Load(path))
    {
        status = QC_ERR_UNAVAILABLE;
        return;
    }
    status = kLoaded;

    // The boot loader takes whatever comes between its steps for a step of its own.
    const CSerialLink::Reservation reservation(serial);
    verified = (skipBootEntry || EnterBootLoader()) && WriteImage(buffer);
    if (verified || abort || status < kErasing)
    {
        SendExit();
        return;
    }
    // Better no firmware, and a camera that stays in its boot loader, than part of one.
    EraseAndResetAddress();
    status = kWriteFailed;
}

bool CFWUploader::EnterBootLoader()
{
    const SerialReply reply = serial.Exchange("VA ? 66\r", kBootText);
    if (int32_t version = 0; !reply.Scan("VA 66 %d", version) || version < kOldestFirmware)
    {
        status = reply.Failed() ? QC_ERR_UNAVAILABLE : QC_ERR_UNSUPPORTED;
        return false;
    }

    SerialOptions entry = kBootText;
    entry.linkArg1 = 1;
    serial.Exchange("ST 950 1\r", entry);

    SerialOptions wake = kBootText;
    wake.replyTerminator = nullptr;
    return !serial.Exchange("V", wake).Failed() && EraseAndResetAddress() && SendExit();
}

bool CFWUploader::WriteImage(const CFWBuffer& buffer)
{
    status = kErasing;
    if (!EraseAndResetAddress())
        return false;

    status = kWriting;
    const size_t blocks = buffer.CountBlocks();
    bool sent = true;
    for (size_t nextBlock = 0; sent && !abort && nextBlock < blocks;)
    {
        sent = SendBlock(buffer.GetBlock(nextBlock++));
        status = kWriting + static_cast<int32_t>(nextBlock * (kComplete - kWriting) / blocks);
    }

    std::array<uint8_t, 4> checksumQuery{'h', 'A', 0, 0};
    return SendBytes(checksumQuery, kBootText.linkArg2, "?") &&
           (checksumQuery[0] << 8 | checksumQuery[1]) == buffer.GetCRC16();
}

bool CFWUploader::SendBytes(std::span<uint8_t> bytes, int32_t linkArg2, const char* replyTerminator)
{
    const SerialOptions options{static_cast<int32_t>(bytes.size()), kBootText.linkArg1, linkArg2, replyTerminator,
                                false};
    return serial.Order(reinterpret_cast<char*>(bytes.data()), options) == QC_OK;
}

bool CFWUploader::EraseAndResetAddress()
{
    std::array<uint8_t, 1> erase{'e'};
    std::array<uint8_t, 3> resetAddress{'A', 0, 0};
    return SendBytes(erase, kBootText.linkArg2) && SendBytes(resetAddress, kBootText.linkArg2);
}

bool CFWUploader::SendBlock(const CFWBuffer::Block& block)
{
    constexpr size_t kHeadSize = 4;
    std::array<uint8_t, kHeadSize + CFWBuffer::kBlockSize> command{'B', CFWBuffer::kBlockSize >> 8, 0, 'F'};
    std::ranges::copy(block, command.begin() + kHeadSize);
    return SendBytes(command, kBlockLinkArg2);
}

bool CFWUploader::SendExit()
{
    std::array<uint8_t, 1> leave{'i'};
    return SendBytes(leave, kBootText.linkArg2);
}

} // namespace ZRV::SDK
