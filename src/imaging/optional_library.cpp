/*
 * Finds two optional libraries beside the executable, binds their functions by name and wraps them
 * in per-channel objects. Bind yields either a complete table or an empty one, which a
 * function-level static keeps from then on. COptionalInstance holds a reference to that table, and
 * a handle if the library gives it one; its Call picks the form of a function from these and
 * answers QC_ERR_ABSENT where nothing is bound.
 */
#include "imaging/optional_library.h"

#include "foundation/path.h"
#include "platform/process.h"

namespace ZRV::SDK
{
namespace
{

/// All null for a library that is absent. `newInstance` and `work` are null where its version is too old for them.
template <class Work>
struct OptionalLibrary : OptionalEntryPoints
{
    Work work;
};

struct Description
{
    const char16_t* fileName;
    const char* prefix;
    const char* workName;
    int32_t versionWithWork;
};

template <class Work>
OptionalLibrary<Work> Bind(const Description& description)
{
    const CHeapStringW folder = GetExecutableFolderW();
    const CHeapStringW path = CHeapStringW::CombinePath(folder, description.fileName);
    void* const module = !folder.IsNull() ? Platform::OpenLibrary(path.Get()) : nullptr;
    const auto bind = [&](const char* format, const char* name, auto*& function) {
        return Platform::BindSymbol(module, FormatText(format, description.prefix, name).c_str(), function);
    };

    OptionalLibrary<Work> library;
    if (module == nullptr || !bind("%s_%s", "getVersion", library.getVersion))
        return {};
    const int32_t version = library.getVersion();
    const bool hasInstances = version >= kVersionWithInstances;
    // Below kVersionWithInstances `ofInstance` stays null, which does no harm: `newInstance` stays
    // null too, so there is no handle that would select that form.
    const auto bindForms = [&](const char* name, auto& function) {
        return bind("%s_%s", name, function.libraryWide) &&
               (!hasInstances || bind("%sX_%s", name, function.ofInstance));
    };

    // SFA.dll at 0x10000 has instances but is below 0x10001, so its `work` is not looked up and
    // stays null, while the rest of the table is still bound.
    const bool complete =
        bindForms("getState", library.getState) && bindForms("setState", library.setState) &&
        bindForms("getSettings", library.getSettings) && bindForms("setSettings", library.setSettings) &&
        (version < description.versionWithWork || bindForms(description.workName, library.work)) &&
        (!hasInstances ||
         (bind("%sX_%s", "newInstance", library.newInstance) && bind("%sX_%s", "freeInstance", library.freeInstance)));
    // One missing function discards the whole table, `getVersion` included, so the library then
    // counts as absent.
    return complete ? library : OptionalLibrary<Work>();
}

const OptionalLibrary<AttenuateFunction>& SfaLibrary()
{
    static const auto library =
        Bind<AttenuateFunction>({u"SFA.dll", "SFA", "attenuateSector", kSfaVersionWithAttenuation});
    return library;
}

const OptionalLibrary<StabiliseFunction>& StabLibrary()
{
    // No version is below INT32_MIN, so `stabilizeEx` is required whatever the library's version.
    static const auto library = Bind<StabiliseFunction>({u"QsStab.dll", "ST", "stabilizeEx", INT32_MIN});
    return library;
}

int32_t GetVersion(const OptionalEntryPoints& library)
{
    return library.getVersion != nullptr ? library.getVersion() : QC_ERR_ABSENT;
}

/// @return Whether the settings held another shape.
bool WriteShape(SfaSettingsHead& settings, PanoramaShape shape)
{
    const PanoramaShape before{std::exchange(settings.sectorCount, shape.sectorCount),
                               std::exchange(settings.width, shape.width),
                               std::exchange(settings.height, shape.height)};
    return before != shape;
}

} // namespace

int32_t ProbeSFA()
{
    return GetVersion(SfaLibrary());
}

int32_t ProbeQsStab()
{
    return GetVersion(StabLibrary());
}

// A null handle, whether the version has no instances or `newInstance` returned null, sends the
// calls to the library-wide state.
COptionalInstance::COptionalInstance(const OptionalEntryPoints& library)
    : library(library), handle(library.newInstance != nullptr ? library.newInstance() : nullptr)
{
}

COptionalInstance::~COptionalInstance()
{
    // A handle implies `freeInstance`, since Bind accepts a library with instances only when both
    // functions are found.
    if (handle != nullptr)
        library.freeInstance(handle);
}

CSFAInstance::CSFAInstance() : COptionalInstance(SfaLibrary()) {}

void CSFAInstance::SetShape(PanoramaShape shape) const
{
    // The library fills the record first, so that the settings around the shape go back as they
    // came.
    SettingsBuffer<SfaSettingsHead> settings;
    if (GetSettings(&settings) != 0)
        return;
    WriteShape(settings.head, shape);
    SetSettings(&settings);
}

void CSFAInstance::Attenuate(std::span<uint16_t> sector, int32_t sectorIndex, PanoramaShape shape) const
{
    SettingsBuffer<SfaSettingsHead> settings;
    if (GetSettings(&settings) != 0 || GetState() != kLibraryStateOn)
        return;
    if (WriteShape(settings.head, shape))
        SetSettings(&settings);
    Call(SfaLibrary().work, sector.data(), std::ssize(sector), sectorIndex);
}

CStabInstance::CStabInstance() : COptionalInstance(StabLibrary()) {}

int32_t CStabInstance::Stabilise(std::span<uint16_t> source, std::span<uint16_t> destination,
                                 std::span<int32_t> results) const
{
    // Only the source's length is passed on, so the destination must have room for as many pixels.
    return Call(StabLibrary().work, source.data(), destination.data(), std::ssize(source), results.data(),
                std::ssize(results));
}

} // namespace ZRV::SDK
