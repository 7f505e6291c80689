/*
 * Creates, finds and deletes the records and lists that a client holds as plain pointers. Two
 * registries own the objects, and each pointer is looked up there before it is used. The functions
 * in the method tables first call Enter, and an answer from it replaces their normal work. A list
 * refers to its records but the record registry owns them, so lists delete their entries through
 * it.
 */
#include "link/records.h"

#include "link/library.h"

#include <utility>

namespace Simulator
{
namespace
{

/// Owns the objects that a client knows by their public part. Thread-safe, though the objects are not.
template <class Public, class Whole>
class Registry
{
public:
    // The key is the address of the public base, the same pointer that the client later passes
    // back.
    Whole* Add(std::unique_ptr<Whole> object)
    {
        const std::scoped_lock lock(mutex);
        const Public* const key = object.get();
        return (objects[key] = std::move(object)).get();
    }

    // Compares addresses without reading through the pointer, so an unknown or deleted object ends
    // in a reported misuse and null.
    Whole* Find(std::string_view function, const Public* object)
    {
        const std::scoped_lock lock(mutex);
        if (const auto found = objects.find(object); found != objects.end())
            return found->second.get();
        Library().ReportMisuse(function, "no such object");
        return nullptr;
    }

    void Delete(std::string_view function, const Public* object)
    {
        // Find takes the mutex itself, and the mutex is not recursive, so this check has to finish
        // before the lock below.
        if (Find(function, object) == nullptr)
            return;
        const std::scoped_lock lock(mutex);
        objects.erase(object);
    }

    size_t Size()
    {
        const std::scoped_lock lock(mutex);
        return objects.size();
    }

private:
    std::mutex mutex;
    std::map<const Public*, std::unique_ptr<Whole>> objects;
};

// The text pointers in the public part point into `texts`. Copies share that block, so the strings
// live until the last record that uses them is gone.
struct Record : DeviceConnection
{
    SimulatedCamera* camera;
    std::shared_ptr<const CameraSettings> texts;
};

struct List : DeviceList
{
    std::vector<DeviceConnection*> entries;
};

auto& Records()
{
    return Immortal<Registry<DeviceConnection, Record>>();
}

auto& Lists()
{
    return Immortal<Registry<DeviceList, List>>();
}

DeviceConnection* Clone(const DeviceConnection* self)
{
    constexpr std::string_view kName = "DeviceConnection::Clone";
    const Record* const record = Library().Enter(kName, self) ? nullptr : Records().Find(kName, self);
    // The copy belongs to no list. Emptying the list of the original leaves it alive, and it needs
    // a Destroy of its own.
    return record != nullptr ? Records().Add(std::make_unique<Record>(*record)) : nullptr;
}

void Destroy(DeviceConnection* self)
{
    constexpr std::string_view kName = "DeviceConnection::Destroy";
    if (!Library().Enter(kName, self))
        Records().Delete(kName, self);
}

int32_t GetCount(const DeviceList* self)
{
    constexpr std::string_view kName = "DeviceList::GetCount";
    if (const auto answer = Library().Enter(kName, self))
        return *answer;
    const List* const list = Lists().Find(kName, self);
    return list != nullptr ? static_cast<int32_t>(list->entries.size()) : 0;
}

DeviceConnection* GetAt(DeviceList* self, size_t index)
{
    constexpr std::string_view kName = "DeviceList::GetAt";
    const List* const list = Library().Enter(kName, self, index) ? nullptr : Lists().Find(kName, self);
    return list != nullptr && index < list->entries.size() ? list->entries[index] : nullptr;
}

uint8_t RemoveAt(DeviceList* self, size_t index)
{
    constexpr std::string_view kName = "DeviceList::RemoveAt";
    if (const auto answer = Library().Enter(kName, self, index))
        return static_cast<uint8_t>(*answer);
    List* const list = Lists().Find(kName, self);
    if (list == nullptr || index >= list->entries.size())
        return 0;
    // The record goes first, while the entry still tells its address. Later entries then move
    // down: after removing index 1 of 3, the old index 2 is found at 1.
    Records().Delete(kName, list->entries[index]);
    list->entries.erase(list->entries.begin() + index);
    return 1;
}

constexpr DeviceConnectionMethods kRecordMethods{{}, Clone, Destroy};
constexpr DeviceListMethods kListMethods{nullptr, GetCount, nullptr, GetAt, RemoveAt};

// Null keeps a missing text apart from an empty one.
const char* TextOf(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

} // namespace

DeviceConnection* NewRecord(SimulatedCamera& camera)
{
    auto record = std::make_unique<Record>();
    record->methods = &kRecordMethods;
    record->camera = &camera;
    // A snapshot: later changes to the camera's settings do not reach this record. The texts below
    // must be taken from this copy, which the record keeps alive.
    record->texts = std::make_shared<CameraSettings>(camera.Settings());

    const CameraSettings& settings = *record->texts;
    record->hardwareType = settings.hardwareType;
    record->revision = settings.revision;
    record->serialNumber = settings.serialNumber;
    record->verticalField = settings.verticalField;
    record->flag = settings.flag;
    record->name = TextOf(settings.name);
    record->address = TextOf(settings.address);
    record->identification = TextOf(settings.identification);
    record->multicastMode = settings.multicastMode;
    record->multicastRole = settings.multicastRole;
    record->multicastGroup = TextOf(settings.multicastGroup);
    record->multicastPort = settings.multicastPort;
    // The settings must have at least one channel, as front() on an empty vector is undefined.
    record->mode = settings.channels.front().mode;
    record->imageMode = settings.channels.front().imageMode;
    record->variant = settings.channels.front().variant;
    // With a single channel, channel1 keeps the zeros of its value-initialisation.
    if (settings.channels.size() > 1)
        record->channel1 = {settings.channels[1].mode, settings.channels[1].imageMode, settings.channels[1].variant, 0};
    return Records().Add(std::move(record));
}

SimulatedCamera* CameraOfRecord(std::string_view function, const DeviceConnection* record)
{
    const Record* const whole = Records().Find(function, record);
    return whole != nullptr ? whole->camera : nullptr;
}

size_t LiveRecords()
{
    return Records().Size();
}

DeviceList* NewList()
{
    return Lists().Add(std::make_unique<List>(List{{&kListMethods}, {}}));
}

bool FillList(std::string_view function, DeviceList* list, const std::vector<SimulatedCamera*>& cameras)
{
    List* const whole = Lists().Find(function, list);
    if (whole == nullptr)
        return false;
    // Fresh records replace the old ones even for the same cameras, so pointers that GetAt gave
    // out earlier end here.
    for (const DeviceConnection* const entry : std::exchange(whole->entries, {}))
        Records().Delete(function, entry);
    for (SimulatedCamera* const camera : cameras)
        whole->entries.push_back(NewRecord(*camera));
    return true;
}

void DeleteList(std::string_view function, DeviceList* list)
{
    // Filling with nothing deletes the records of the list. For an unknown list it fails, and the
    // misuse is reported once, not again by Delete.
    if (FillList(function, list, {}))
        Lists().Delete(function, list);
}

size_t LiveLists()
{
    return Lists().Size();
}

} // namespace Simulator
