// Sector attenuation (SFA.dll) and stabilisation (QsStab.dll), which are used only when they lie beside the host.
//
// Each is looked for once. Any thread may call: the libraries take care of that.
#pragma once

#include "imaging/optional_imports.h"

#include <quorvan/base.h>

#include <span>

namespace ZRV::SDK
{

/// @return The library's version, or QC_ERR_ABSENT.
int32_t ProbeSFA();
int32_t ProbeQsStab();

/// Room for a settings record whose length only its library knows.
template <class Head>
struct SettingsBuffer
{
    Head head{};
    uint8_t rest[4096]{};
};

/// One channel's instance of a library, or the library's shared state where it has no instances.
/// Every operation answers the library's own result, or QC_ERR_ABSENT.
class COptionalInstance
{
public:
    COptionalInstance(const COptionalInstance&) = delete;
    COptionalInstance& operator=(const COptionalInstance&) = delete;

    int32_t GetState() const { return Call(library.getState); }
    int32_t SetState(int32_t state) const { return Call(library.setState, state); }
    int32_t GetSettings(void* settings) const { return Call(library.getSettings, settings); }
    int32_t SetSettings(void* settings) const { return Call(library.setSettings, settings); }
    bool IsPresent() const { return library.getVersion != nullptr; }

protected:
    explicit COptionalInstance(const OptionalEntryPoints& library);
    ~COptionalInstance();

    template <class... Parameters, class... Arguments>
    int32_t Call(const OptionalFunction<Parameters...>& function, Arguments... arguments) const
    {
        if (function.libraryWide == nullptr)
            return QC_ERR_ABSENT;
        return handle != nullptr ? function.ofInstance(handle, arguments...) : function.libraryWide(arguments...);
    }

private:
    const OptionalEntryPoints& library;
    void* const handle;
};

struct PanoramaShape
{
    bool operator==(const PanoramaShape&) const = default;

    int32_t sectorCount;
    int32_t width;
    int32_t height;
};

class CSFAInstance : public COptionalInstance
{
public:
    CSFAInstance();

    void SetShape(PanoramaShape shape) const;

    /// Does nothing while attenuation is off. Tells the library the shape first, when it has another.
    void Attenuate(std::span<uint16_t> sector, int32_t sectorIndex, PanoramaShape shape) const;
};

class CStabInstance : public COptionalInstance
{
public:
    CStabInstance();

    int32_t Stabilise(std::span<uint16_t> source, std::span<uint16_t> destination, std::span<int32_t> results) const;
};

} // namespace ZRV::SDK
