// Writing a firmware image through the boot loader of a Korvex M.
#pragma once

#include "firmware/firmware_image.h"
#include "foundation/thread.h"
#include "link/serial_link.h"

#include <functional>

namespace ZRV::SDK
{

/// Any thread may ask for an upload. One runs at a time.
class CFWUploader
{
public:
    static constexpr int32_t kComplete = 100;

    explicit CFWUploader(CSerialLink& serial) : serial(serial) {}

    /// Ends a running upload after the block in hand.
    ~CFWUploader();

    /// Uploads on a thread of its own, and reports the status on the caller's until that is over.
    /// @return QC_OK once the camera's checksum matches; a negative status; otherwise QC_ERR_FAILED.
    ResultCode Upload(const CHeapStringW& file, bool cameraIsInBootLoader, const std::function<void(int32_t)>& report);

private:
    static uint32_t ThreadFunction(CFWUploader*& self);
    void UploadThread();
    bool EnterBootLoader();
    bool WriteImage(const CFWBuffer& buffer);

    /// Each answers whether the exchange succeeded. The reply replaces the bytes.
    bool SendBytes(std::span<uint8_t> bytes, int32_t linkArg2, const char* replyTerminator = nullptr);
    bool EraseAndResetAddress();
    bool SendBlock(const CFWBuffer::Block& block);
    bool SendExit();

    CSerialLink& serial;
    std::atomic<bool> inUse = false; ///< Whoever sets it may write the next two before starting the thread.
    CHeapStringW path;
    bool skipBootEntry = false;

    std::atomic<int32_t> status = 0;
    std::atomic<bool> verified = false;
    std::atomic<bool> abort = false;
    Platform::Event finished;
    Threading::CThreadBaseT<CFWUploader*> m_oThread{this, ThreadFunction};
};

} // namespace ZRV::SDK
