/*
 * Registers callbacks on a CCallbackList and checks who is called, with which arguments, in which
 * order and for how long the raiser waits. Dispatched events and CDelivery objects wait for their
 * receivers, while posted events are queued and delivered without holding up the poster. The
 * callbacks are plain function pointers, so they report through counters and lists shared by the
 * whole file, which the fixture resets before each test. Setting the held flag keeps a callback
 * inside its call while a test arranges the next step.
 */
#include "pipeline/callback_list.h"

#include "support/wait.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;
using testing::ElementsAreArray;
using Testing::WaitUntil;

constexpr uint32_t kInfo = EVTF_INFO_CALL, kExtra = EVTF_EXTRA_CALL, kSecond = EVTF_CHANNEL1, kAll = EVTF_ALL_CHANNELS;

std::atomic<int> calls;
std::atomic<bool> held; ///< Note() does not return while this is set.
Guarded<std::vector<uint64_t>> sizes;

/// The three forms begin alike, so this serves for each.
void Note(void* /*data*/, uint64_t size)
{
    // The size is stored before the count rises, so a test that sees the new count finds the size
    // in the list and knows that the callback has begun. The wait has a time limit, so a forgotten
    // flag fails the test instead of hanging it.
    sizes.Update([&](auto& seen) { seen.push_back(size); });
    ++calls;
    EXPECT_TRUE(WaitUntil([] { return !held; }));
}

struct CallbackList : testing::Test
{
    CallbackList()
    {
        // These outlive a test, so what the previous one left has to be cleared.
        calls = 0;
        held = false;
        sizes.Set({});
    }

    template <class Function>
    int32_t Register(uint32_t mask, Function* function, void* user = nullptr)
    {
        // The list takes one pointer type for the three forms. The mask decides with which
        // arguments the function is called, so it has to suit the function's real form.
        return list.Register(mask, reinterpret_cast<QC_Callback>(function), user);
    }

    CCallbackList list;
};

TEST_F(CallbackList, AMaskReceivesOnlyItsOwnCodeAndChannel)
{
    using enum CDelivery::Audience;
    struct Case
    {
        CDelivery::Audience audience;
        uint32_t raised;
        std::vector<uint32_t> receiving, deaf;
    };
    // An image with code 0x1 also goes to 0x40, and one with 0x2 to 0x80, but a mask with both
    // codes gets nothing. The flag for all channels widens an event mask to the second channel,
    // yet an image of the second channel needs that channel's own flag. Asking for two argument
    // forms at once matches no event.
    const Case cases[] = {
        {Image, 0x1, {0x1, 0x40, 0x1 | kAll, 0x1 | kInfo, 0x40 | kExtra}, {0x2, 0x80, 0x41, 0x1 | kSecond}},
        {Image, 0x2 | kSecond, {0x2 | kSecond, 0x80 | kSecond}, {0x2, 0x2 | kAll, 0x1 | kSecond}},
        {Event, 0x10, {0x10, 0x10 | kSecond | kAll}, {0x10 | kSecond, 0x18, 0x10 | kInfo | kExtra, 0x10000010}},
        {Event, 0x10 | kSecond, {0x10 | kSecond, 0x10 | kAll}, {0x10}},
        {Event, 0x100, {}, {0x100}}, // A staring image whose extent is not known.
    };
    for (const Case& test : cases)
        for (const bool receives : {true, false})
            for (const uint32_t mask : receives ? test.receiving : test.deaf)
            {
                const int32_t id = Register(mask, Note);
                {
                    // Ends with this block, and its end waits for the callbacks, so the count
                    // below is final.
                    const CDelivery delivery(list, test.audience, test.raised, {&id});
                }
                // Compares a count with a flag, so a receiver called twice fails as well as one
                // not called.
                EXPECT_EQ(calls.exchange(0), receives) << std::hex << mask << " for " << test.raised;
                list.Unregister(id);
            }
}

TEST_F(CallbackList, EachFormHasItsOwnArguments)
{
    // Static because functions without captures can still reach them.
    static int user;
    static int32_t first;
    const QC_PlainCallback plain = [](void* data, uint64_t size, int32_t number, uint32_t id) {
        calls += data == &first && size == 5 && number == 6 && std::cmp_equal(id, first);
    };
    const QC_ExtraCallback extra = [](void*, uint64_t, int32_t number, uint32_t id, uint64_t value) {
        // Identifiers are handed out in sequence, so the second registration has the next one.
        calls += number == 6 && std::cmp_equal(id, first + 1) && value == UINT64_MAX;
    };
    const QC_InfoCallback info = [](void*, uint64_t, const ImageInfo* image, uint32_t, void* given) {
        calls += image->imageNumber == 6 && image->azimuthEnd == 8 && given == &user;
    };
    first = Register(EVT_ALARMS, plain);
    Register(EVT_ALARMS | kExtra, extra);
    // The last three masks have code 0x100, which gets the image information even without the flag
    // that asks for it. The second event therefore adds three calls to the first three.
    for (const uint32_t mask : {EVT_ALARMS | kInfo, 0x100U, 0x100 | kAll, 0x100 | kInfo})
        Register(mask, info, &user);

    const EventData event{&first, 5, {.imageNumber = 6, .azimuthEnd = 8}, UINT64_MAX};
    list.DispatchEvent(EVT_ALARMS, event);
    EXPECT_EQ(calls, 3);
    list.DispatchEvent(EVT_STARING16_INFO, event);
    EXPECT_EQ(calls, 6);
}

TEST_F(CallbackList, PostsNeedTheExactMaskAndWaitInOrderUntilTooManyWait)
{
    constexpr uint64_t kMost = CPostedEvents::kMostWaiting;
    // Only the registration without a flag may receive the posts. A call to one of the others
    // would spoil both the count and the list of sizes.
    for (const uint32_t flag : {0U, kInfo, kAll, kSecond})
        Register(EVT_ERROR | flag, Note);
    held = true;
    list.PostEvent(EVT_ERROR, 1, 0, 0);
    // The first post must have left the queue before the others are added, or it would take up one
    // of the waiting places.
    EXPECT_TRUE(WaitUntil([] { return calls > 0; }));
    // While the callback is held, as many as can wait do, and beyond them the newest takes the last one's place.
    const uint64_t last = 1 + kMost + 8;
    for (uint64_t size = 2; size <= last; ++size)
        list.PostEvent(EVT_ERROR, size, 0, 0);
    held = false;
    EXPECT_TRUE(WaitUntil([] { return std::cmp_equal(calls.load(), kMost + 1); }));
    list.Close();

    // Were the limit 4, sizes 2 to 13 would be posted while 1 is held. Four of them can wait, and
    // each newcomer beyond that replaces the last, so 1, 2, 3, 4 and 13 would be delivered.
    std::vector<uint64_t> expected{1};
    for (uint64_t size = 2; size <= kMost; ++size)
        expected.push_back(size);
    expected.push_back(last);
    EXPECT_THAT(sizes.Get(), ElementsAreArray(expected));
}

TEST_F(CallbackList, SeveralRaisersEachWaitForAllOfMoreThan64Receivers)
{
    constexpr int kReceivers = 70;
    // Adds one only if size and image number agree, so mixing up the data of events raised at the
    // same time would leave the sum short.
    const QC_InfoCallback count = [](void* data, uint64_t size, const ImageInfo* info, uint32_t, void*) {
        *static_cast<std::atomic<int>*>(data) += std::cmp_equal(size, +info->imageNumber);
    };
    for (int receiver = 0; receiver < kReceivers; ++receiver)
        Register(EVT_RAW_SECTOR | kInfo, count);

    std::vector<std::jthread> raisers;
    for (int raiser = 0; raiser < 3; ++raiser)
        raisers.emplace_back([&, raiser] {
            // The three threads share out the numbers 0 to 29, so no two events carry the same
            // one.
            for (int number = raiser; number < 30; number += 3)
            {
                // Lives on the raiser's stack. The dispatch must not return while a callback can
                // still write to it.
                std::atomic<int> received = 0;
                list.DispatchEvent(EVT_RAW_SECTOR, {&received, static_cast<uint64_t>(number), {.imageNumber = number}});
                EXPECT_EQ(received, kReceivers);
            }
        });
}

TEST_F(CallbackList, UnregisteringReleasesARaiserThatWaitsForItsTurn)
{
    const int32_t id = Register(EVT_ALARMS, Note);
    held = true;
    const CDelivery running(list, CDelivery::Audience::Event, EVT_ALARMS, {nullptr, 1});
    EXPECT_TRUE(WaitUntil([] { return calls > 0; }));
    {
        // Its receiver is still busy with the first event, so this one has not been delivered.
        // Unregistering must free it from waiting: the held flag is cleared only after this block,
        // whose end would otherwise be stuck.
        const CDelivery waiting(list, CDelivery::Audience::Event, EVT_ALARMS, {nullptr, 2});
        EXPECT_EQ(list.Unregister(id), QC_OK);
    }
    held = false;
    list.Close();
    EXPECT_THAT(sizes.Get(), ElementsAre(1));
}

TEST_F(CallbackList, ACallbackMayUnregisterItselfAndKeepsItsDataUntilItReturns)
{
    const QC_InfoCallback once = [](void*, uint64_t, const ImageInfo*, uint32_t id, void* owner) {
        static_cast<CCallbackList*>(owner)->Unregister(static_cast<int32_t>(id));
        // Gives a raiser that does not wait properly the chance to return before the count rises.
        std::this_thread::yield();
        ++calls;
    };
    for (int round = 1; round <= 50; ++round)
    {
        Register(EVT_ALARMS | kInfo, once, &list);
        list.DispatchEvent(EVT_ALARMS, {});
        ASSERT_EQ(calls, round);
        // Nobody is registered any more, so this must change nothing. A call here would upset the
        // count in the next round.
        list.DispatchEvent(EVT_ALARMS, {});
    }
}

} // namespace
} // namespace ZRV::SDK
