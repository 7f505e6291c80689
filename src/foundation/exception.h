// The library's own exceptions. They are caught at the edges of components and never reach an application.
#pragma once

#include <cstdint>

namespace ZRV
{

struct exception
{
    int32_t code;
};

struct exception_bad_alloc : exception
{
    exception_bad_alloc() : exception{1} {}
};

struct exception_outofrange : exception
{
    exception_outofrange() : exception{2} {}
};

/// Thrown out of a thread's work, it ends the thread through CThreadBase::OnAbort().
struct exception_thread_aborted
{
};

} // namespace ZRV
