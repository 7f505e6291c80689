// State that belongs to the whole process, and how long the library stays in it.
//
// Static destructors run under the loader lock, where no thread can be joined, and at process exit the threads may
// be running still or killed in mid-step. So the first thread pins the library, and from then on nothing is destroyed.
#pragma once

#include <memory>
#include <utility>

namespace ZRV
{

/// Call before starting a thread.
void PinModule();
bool IsModulePinned();

/// For a function-local static. It is destroyed with the library only when that never had a thread.
template <class T>
class ProcessWide
{
public:
    template <class... Arguments>
    explicit ProcessWide(Arguments&&... arguments) : value(std::forward<Arguments>(arguments)...)
    {
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    ~ProcessWide()
    {
        if (!IsModulePinned())
            std::destroy_at(&value);
    }

    T& operator*() { return value; }
    T* operator->() { return &value; }

private:
    union {
        T value;
    };
};

} // namespace ZRV
