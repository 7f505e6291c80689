// Opaque handles that are never reused, so that a stale one is noticed and does no harm.
#pragma once

#include "common/journal.h"

namespace Simulator
{

inline constexpr int32_t kFailed = -1;

template <class T>
class Instances
{
public:
    /// Whether the client must keep its threads from using one instance at the same time.
    enum class Access
    {
        OneThread,
        AnyThread,   ///< The calls take turns.
        GuardsItself ///< They run side by side.
    };

    /// `failure` is the answer for a handle that is not known.
    explicit Instances(Journal& journal, Access access = Access::OneThread, int32_t failure = kFailed)
        : journal(journal), access(access), failure(failure)
    {
    }

    /// The body of an entry point that makes an instance.
    template <class... Arguments>
    void* New(std::string_view function, Arguments... logged)
    {
        if (journal.Enter(function, logged...))
            return nullptr;
        const auto entry = std::make_shared<Entry>();
        const std::scoped_lock lock(mutex);
        void* const handle = reinterpret_cast<void*>(++lastHandle);
        entries[handle] = entry;
        return handle;
    }

    /// The body of an entry point that frees one.
    void Delete(std::string_view function, void* handle)
    {
        Run(function, handle, [&](T&) { Forget(handle); });
    }

    /// The instance goes when the last call on it has returned.
    void Forget(void* handle)
    {
        const std::scoped_lock lock(mutex);
        entries.erase(handle);
    }

    /// The body of any other entry point: logs the call, then runs `work` on the instance unless an answer is forced.
    /// @return What `work` returns, or 0 when that is nothing.
    template <class Work, class... Arguments>
    int32_t Run(std::string_view function, void* handle, Work work, Arguments... logged)
    {
        // The instance is taken first, so that a call which a test holds up counts as using it.
        const std::shared_ptr<Entry> entry = Find(handle);
        const std::unique_lock use = entry ? Take(function, *entry) : std::unique_lock<std::mutex>();
        if (const auto answer = journal.Enter(function, handle, logged...))
            return *answer;
        if (!entry)
        {
            journal.ReportMisuse(function, "no such instance");
            return failure;
        }
        if constexpr (std::is_void_v<decltype(work(entry->instance))>)
            return work(entry->instance), 0;
        else
            return work(entry->instance);
    }

    size_t Size()
    {
        const std::scoped_lock lock(mutex);
        return entries.size();
    }

private:
    struct Entry
    {
        std::mutex inUse;
        T instance;
    };

    std::shared_ptr<Entry> Find(void* handle)
    {
        const std::scoped_lock lock(mutex);
        const auto found = entries.find(handle);
        return found != entries.end() ? found->second : nullptr;
    }

    std::unique_lock<std::mutex> Take(std::string_view function, Entry& entry)
    {
        if (access == Access::GuardsItself)
            return {};
        if (std::unique_lock use(entry.inUse, std::try_to_lock); use)
            return use;
        if (access == Access::OneThread)
            journal.ReportMisuse(function, "another thread is using the instance");
        return std::unique_lock(entry.inUse);
    }

    Journal& journal;
    const Access access;
    const int32_t failure;
    std::mutex mutex;
    std::map<void*, std::shared_ptr<Entry>> entries;
    // Starting from this table's address keeps the handles of different tables apart.
    uintptr_t lastHandle = reinterpret_cast<uintptr_t>(this) << 24;
};

} // namespace Simulator
