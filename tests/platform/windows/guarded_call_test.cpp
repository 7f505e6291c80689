/*
 * Checks that CallGuarded returns the code of a system exception raised in the function it calls,
 * time after time and on a second thread too, and nullopt when that function returns normally.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <thread>

#include <windows.h>

namespace ZRV::Platform
{
namespace
{

void WriteThrough(void* address)
{
    *static_cast<volatile int*>(address) = 1;
}

TEST(CallGuarded, StopsSystemExceptionsAgainAndAgain)
{
    constexpr DWORD kApplicationsOwn = 0xE0001234;
    const auto raise = [](void*) { RaiseException(kApplicationsOwn, 0, 0, nullptr); };
    const auto faultRepeatedly = [&] {
        for (int i = 0; i < 20; ++i)
        {
            EXPECT_EQ(CallGuarded(WriteThrough, nullptr), EXCEPTION_ACCESS_VIOLATION);
            EXPECT_EQ(CallGuarded(raise, nullptr), kApplicationsOwn);
            // An ordinary C++ exception between guarded calls must still reach its own handler.
            EXPECT_THROW(throw i, int);
        }
    };
    faultRepeatedly();
    std::thread(faultRepeatedly).join();
}

TEST(CallGuarded, TheInnermostGuardCatches)
{
    std::optional<uint32_t> inner;
    const auto nested = [](void* result) {
        *static_cast<std::optional<uint32_t>*>(result) = CallGuarded(WriteThrough, nullptr);
    };
    // The outer call sees a normal return, since the inner one has already turned the fault into a
    // result.
    EXPECT_EQ(CallGuarded(nested, &inner), std::nullopt);
    EXPECT_EQ(inner, EXCEPTION_ACCESS_VIOLATION);
}

} // namespace
} // namespace ZRV::Platform
