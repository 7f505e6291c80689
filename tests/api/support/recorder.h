// A registered callback that keeps what it receives.
#pragma once

#include <quorvan/quorvan_sdk.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Testing
{

struct Received
{
    template <class T>
    std::vector<T> As() const
    {
        std::vector<T> values(bytes.size() / sizeof(T));
        std::copy_n(bytes.data(), values.size() * sizeof(T), reinterpret_cast<uint8_t*>(values.data()));
        return values;
    }

    std::vector<uint16_t> Pixels() const { return As<uint16_t>(); }

    /// The number that a posted event carries as its data.
    int64_t Value() const { return reinterpret_cast<int64_t>(data); }

    void* data = nullptr; ///< Good only while the hook runs.
    uint64_t size = 0;
    int32_t imageNumber = 0;
    ImageInfo info{};           ///< The info form only.
    uint64_t extra = 0;         ///< The extra form only.
    std::vector<uint8_t> bytes; ///< A copy of the data, for the events whose data is plain bytes.
};

/// Registers in the form that the mask asks for, and unregisters when it goes. Declare it after its Rig.
class Recorder
{
public:
    /// The hook runs in the callback, before the event is recorded. What it refers to must outlive the recorder.
    using Hook = std::function<void(const Received&)>;

    Recorder(QC_Handle device, uint32_t mask, Hook hook = {}, int32_t mode = 0);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// Waits for a call that is under way.
    ~Recorder();

    int32_t Id() const { return id; }
    size_t Count() const;
    std::vector<Received> Events() const;

    /// Waits for an event, counted from 0. Throws when it does not come, which fails the test.
    Received Await(size_t index = 0) const;

    struct State;

private:
    QC_Handle device;
    std::shared_ptr<State> state;
    int32_t id;
};

} // namespace Testing
