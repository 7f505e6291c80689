// Which cameras are being given new firmware, over every instance of the process.
#pragma once

#include <string>

namespace ZRV::SDK
{

/// Claims a camera for one upload, if no other upload in the process has it. Any thread may make one.
class CUploadClaim
{
public:
    /// @param camera What tells the camera from others: the same text is the same camera.
    explicit CUploadClaim(std::string camera);
    CUploadClaim(const CUploadClaim&) = delete;
    CUploadClaim& operator=(const CUploadClaim&) = delete;
    ~CUploadClaim();

    bool IsHeld() const { return held; }

private:
    const std::string camera;
    bool held;
};

} // namespace ZRV::SDK
