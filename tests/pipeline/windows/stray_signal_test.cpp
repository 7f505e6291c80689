// A process may hold a neighbour that signals a handle after closing it, whose number the system has given again
// to an event of ours. Such a signal must never set a delivery free while its callback still runs.
#include "pipeline/callback_list.h"

#include "support/system.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

using Testing::SignalEveryEvent;
using Testing::WaitUntil;

constexpr int kRounds = 5;

std::atomic<bool> entered, released, returned;

void Hold(void* /*data*/, uint64_t /*size*/, int32_t /*imageNumber*/, uint32_t /*id*/)
{
    entered = true;
    EXPECT_TRUE(WaitUntil([] { return released.load(); }));
    returned = true;
}

TEST(StraySignals, NeverEndADeliveryBeforeItsCallbackReturns)
{
    CCallbackList list;
    ASSERT_GE(list.Register(EVT_ALARMS, reinterpret_cast<QC_Callback>(Hold), nullptr), 2);

    std::atomic<bool> raised = false;
    bool callbackHadReturned = false;
    std::thread raiser([&] {
        list.DispatchEvent(EVT_ALARMS, {});
        callbackHadReturned = returned;
        raised = true;
    });
    ASSERT_TRUE(WaitUntil([] { return entered.load(); }));
    for (int round = 0; round < kRounds && !raised; ++round)
        ASSERT_TRUE(SignalEveryEvent());
    released = true;
    raiser.join();
    EXPECT_TRUE(callbackHadReturned);
}

} // namespace
} // namespace ZRV::SDK
