// Steering of the stand-in for ZRV_Pleora.dll and of its cameras.
#pragma once

#include "simulator/camera_models.h"
#include "simulator/frame.h"
#include "simulator/stand_in.h"

#include <quorvan/peripherals.h>

#include <span>

namespace Simulator
{

struct Exchange
{
    std::string command;
    std::optional<std::string> reply; ///< Nothing when the exchange failed.
};

struct FrameCounts
{
    int64_t stored = 0;  ///< The frame callback answered 1.
    int64_t dropped = 0; ///< It answered 0.
    int64_t signalledBack = 0;
};

enum class BootStep
{
    Wake,
    Erase,
    ResetAddress,
    Block,
    Checksum,
    Leave
};

/// A camera lives until the process ends. Every context that is connected to it and grabs receives its frames.
/// Where an operation takes `times` and `skip`, it strikes `times` times after letting `skip` occasions pass.
class Camera
{
public:
    virtual CameraSettings Settings() = 0;
    /// Takes effect with the next frame. A new geometry starts a new turn, and so does the start of grabbing.
    virtual void Configure(const CameraSettings& settings) = 0;

    /// `camera.Change([](CameraSettings& settings) { settings.callForm = 0; })`
    void Change(const std::function<void(CameraSettings&)>& change)
    {
        CameraSettings settings = Settings();
        change(settings);
        Configure(settings);
    }

    void SetPace(Pace pace)
    {
        Change([&](CameraSettings& settings) { settings.pace = pace; });
    }

    /// @name Frames
    /// Those sent from here are delivered on the caller's thread.
    /// @{

    /// Sends frames, waiting after each until it is signalled back. A lost frame counts as sent.
    /// @return False when nobody grabs, a frame is dropped, or one is not back within a minute.
    virtual bool SendFrames(int32_t count = 1) = 0;
    /// The same up to the end of the `count`th turn. A whole image or a staring frame is a turn by itself.
    virtual bool SendTurns(int32_t count = 1) = 0;
    /// Takes the next frame out of the stream, to be dropped, looked at, or changed and pushed.
    virtual Frame TakeFrame() = 0;
    /// Delivers any frame and does not wait. Several threads may be in here at once. @return Whether it was stored.
    virtual bool Push(const Frame& frame) = 0;
    /// Waits until every stored frame is signalled back or grabbing stops. @return False after a minute.
    virtual bool WaitUntilHandled() = 0;
    virtual FrameCounts Counts() = 0;

    virtual void Spoil(FrameFault fault, int64_t times = 1, int64_t skip = 0) = 0;
    /// Lets a function change each frame before it is sent. It must not send frames itself. May be empty.
    virtual void Tamper(std::function<void(Frame&)> tamper) = 0;
    /// Reports a correction in progress in so many frames from now; 0 ends it.
    virtual void Correct(int64_t frames) = 0;

    /// The scene as a perfect remap would show it at the present tilt, row by row.
    virtual std::vector<uint16_t> IdealPanorama(int32_t width, int32_t height, size_t channel = 0) = 0;

    /// @}
    /// @name The footer
    /// What is set here stays in every footer from now on, over whatever the camera writes itself.
    /// @{

    virtual void SetFooterBytes(size_t offset, std::span<const uint8_t> bytes) = 0;
    /// Sets a field of the status block by its name in a rule file. @return False for an unknown name.
    virtual bool SetStatus(std::string_view name, double value) = 0;
    virtual void SetCompass(const CompassRecord& compass) = 0;
    virtual void SetClinometer(const ClinometerRecord& clinometer) = 0;
    virtual void SetGpsTime(const GpsTimeRecord& gpsTime) = 0;

    template <class T>
    void SetFooter(size_t offset, std::type_identity_t<T> value)
    {
        SetFooterBytes(offset, {reinterpret_cast<const uint8_t*>(&value), sizeof value});
    }

    /// @}
    /// @name The other two callbacks
    /// Each answers whether a callback was registered.
    /// @{

    virtual bool RaiseError(int32_t code, int32_t parameter) = 0;
    virtual bool Inform(int32_t kind, int32_t value) = 0;
    bool ReportMaster(int32_t value) { return Inform(1, value); }

    /// @}
    /// @name The serial line
    /// Variables are named "ST 162", "VA 66", "AL 32", "GAIN", "TINT", "SHUT" and so on; one never set reads 0.
    /// Setting one from here only stores it, without the effects that a command has. README.md lists those.
    /// @{

    virtual double Get(std::string_view variable) = 0;
    virtual void Set(std::string_view variable, double value) = 0;
    virtual std::string GetText(std::string_view variable) = 0;
    virtual void SetText(std::string_view variable, std::string_view value) = 0;
    /// Carries a command out as if it had come over the line, unlogged: `Execute("ST 176 900")` stares at 90 degrees.
    virtual void Execute(std::string_view command) = 0;

    /// The last StandIn::kCallsKept exchanges since the stand-in was first steered, which are then forgotten. Framed
    /// and boot-loader bytes are among them.
    virtual std::vector<Exchange> TakeExchanges() = 0;
    /// The same, but only what was sent.
    std::vector<std::string> TakeCommands()
    {
        std::vector<std::string> commands;
        for (Exchange& exchange : TakeExchanges())
            commands.push_back(std::move(exchange.command));
        return commands;
    }

    /// Gives this reply, byte for byte, to commands that begin with `prefix`, and does not carry them out.
    virtual void Garble(std::string_view prefix, std::optional<std::string> reply, int64_t times = 1,
                        int64_t skip = 0) = 0;
    /// The same with no reply at all: the exchange fails.
    void FailExchange(std::string_view prefix, int64_t times = 1, int64_t skip = 0)
    {
        Garble(prefix, std::nullopt, times, skip);
    }

    /// @}
    /// @name The boot loader
    /// It runs while "ST 950" is 1, and is left only with something in the flash.
    /// @{

    /// 128 KiB, at first all 0x5A.
    virtual std::vector<uint8_t> Flash() = 0;
    virtual void FailBootStep(BootStep step, int64_t times = 1, int64_t skip = 0) = 0;
    /// Makes a byte take the opposite of what is written to it, which the checksum then shows.
    virtual void BreakFlashCell(size_t address) = 0;

    /// @}

    /// Cancels whatever Spoil(), Tamper(), Garble(), FailBootStep() and BreakFlashCell() ordered.
    virtual void ClearFaults() = 0;

protected:
    ~Camera() = default;
};

struct LiveObjects
{
    size_t contexts = 0;
    size_t records = 0;
    size_t lists = 0;

    bool operator==(const LiveObjects&) const = default;
};

/// Besides the entry points, Force() and the log know "DeviceConnection::Clone", "DeviceConnection::Destroy",
/// "DeviceList::GetCount", "DeviceList::GetAt" and "DeviceList::RemoveAt".
class LinkStandIn : public StandIn
{
public:
    /// Adds a camera to those that discovery lists. A connection string is its name, address or identification.
    /// At first there is one of each Model, in real time, and the Korvex M shows the scene.
    virtual Camera& Offer(const CameraSettings& settings) = 0;
    /// Hides every camera from now on. Connections and records that exist stay good.
    virtual void WithdrawAll() = 0;
    Camera& OfferOnly(const CameraSettings& settings)
    {
        WithdrawAll();
        return Offer(settings);
    }

    /// @return The offered camera for a connection string, or null.
    virtual Camera* Find(std::string_view connectionString) = 0;
    /// The camera that any XML file and the dialog connect to. Until then, and after WithdrawAll(), the first offered.
    virtual void Choose(Camera& camera) = 0;
    virtual LiveObjects Live() = 0;

protected:
    ~LinkStandIn() = default;
};

inline LinkStandIn& Link()
{
    return LoadStandIn<LinkStandIn>(u"ZRV_Pleora.dll", "SIM_Link");
}

} // namespace Simulator
