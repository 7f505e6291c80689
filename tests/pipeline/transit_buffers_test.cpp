#include "pipeline/transit_buffers.h"

#include "support/files.h"
#include "support/sandbox.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace ZRV::SDK::Processing
{
namespace
{

using testing::ElementsAre;
using Testing::WaitUntil;

/// A frame's bytes, its size, its time and its footer position all carry its number.
class Transit
{
public:
    explicit Transit(const std::string& slotCount)
    {
        Testing::WriteFile(Testing::SdkFolder() / "transit_buffers.xml",
                           "<a><MaxBuffersCount>" + slotCount + "</MaxBuffersCount></a>");
        buffers.emplace();
        buffers->SetCallback(std::make_unique<CCallbackMethod<Transit, const Frame&, int32_t*>>(this, &Transit::Take));
    }

    ~Transit() { held = false; }

    /// A replacing frame takes the place of those that wait.
    bool Store(uint8_t number, bool replacing = false)
    {
        return buffers->StoreNewBuffer(std::vector<uint8_t>(number, number), {{number}, FooterPosition{number}},
                                       replacing ? &onReplaced : nullptr);
    }

    std::vector<size_t> Await(size_t count) const
    {
        EXPECT_TRUE(WaitUntil([&] { return delivered.Get().size() >= count; }));
        return delivered.Get();
    }

    std::atomic<bool> held = true; ///< A delivery does not return while this is set.
    Guarded<std::vector<size_t>> delivered;
    std::vector<size_t> replaced; ///< On the storing thread.
    std::optional<CTransitBuffers> buffers;

private:
    static void ExpectWhole(const Frame& frame)
    {
        const size_t number = frame.bytes.size();
        EXPECT_EQ(std::ranges::count(frame.bytes, number), std::ssize(frame.bytes));
        EXPECT_EQ(frame.details.time.seconds, number);
        EXPECT_EQ(frame.details.footer->footerOffset, std::ssize(frame.bytes));
    }

    void Take(const Frame& frame, int32_t* result)
    {
        delivered.Update([&](auto& numbers) { numbers.push_back(frame.bytes.size()); });
        EXPECT_TRUE(WaitUntil([&] { return !held; }));
        ExpectWhole(frame);
        *result = 1;
    }

    void Replace(const Frame& frame)
    {
        replaced.push_back(frame.bytes.size());
        ExpectWhole(frame);
    }

    CCallbackMethod<Transit, const Frame&> onReplaced{this, &Transit::Replace};
};

TEST(TransitBuffers, AFrameThatWaitsIsNeverOverwritten)
{
    Transit transit("3");
    EXPECT_TRUE(transit.Store(1) && transit.Store(2) && transit.Store(3));
    EXPECT_FALSE(transit.Store(4) || transit.Store(5));
    transit.held = false;
    transit.Await(3);
    EXPECT_TRUE(transit.Store(6));
    EXPECT_THAT(transit.Await(4), ElementsAre(1, 2, 3, 6));
}

TEST(TransitBuffers, AReplacingFrameHandsThoseThatWaitOverOnceAndFreesTheirSlots)
{
    Transit transit("4");
    EXPECT_TRUE(transit.Store(1));
    transit.Await(1);
    EXPECT_TRUE(transit.Store(2) && transit.Store(3) && transit.Store(4, true));
    EXPECT_THAT(transit.replaced, ElementsAre(2, 3));
    EXPECT_TRUE(transit.Store(5, true) && transit.Store(6, true));
    EXPECT_THAT(transit.replaced, ElementsAre(2, 3, 4, 5));

    transit.held = false;
    EXPECT_THAT(transit.Await(2), ElementsAre(1, 6));
    EXPECT_TRUE(transit.Store(7) && transit.Store(8) && transit.Store(9) && transit.Store(10));
    EXPECT_THAT(transit.Await(6), ElementsAre(1, 6, 7, 8, 9, 10));
    EXPECT_THAT(transit.replaced, ElementsAre(2, 3, 4, 5));
}

TEST(TransitBuffers, TheCountIsReadAsAStreamReadsANumberAndOneThatCannotWorkLeaves128)
{
    const std::pair<const char*, int> cases[] = {{"+5", 5},   {"5 slots", 5}, {" 5", 5}, {"5x", 5},          {"0", 128},
                                                 {"-4", 128}, {"many", 128},  {"", 128}, {"4294967298", 128}};
    for (const auto& [count, slots] : cases)
    {
        Transit transit(count);
        int stored = 0;
        while (stored < 200 && transit.Store(1))
            ++stored;
        EXPECT_EQ(stored, slots) << count;
    }
}

TEST(TransitBuffers, AStopDropsTheFramesThatWaitAndFreesTheirSlots)
{
    Transit transit("2");
    EXPECT_TRUE(transit.Store(1) && transit.Store(2));
    transit.Await(1);
    transit.buffers->RequestStop();
    transit.held = false;
    transit.buffers->Stop();
    EXPECT_FALSE(transit.Store(3));

    transit.held = true;
    ASSERT_TRUE(transit.buffers->Start());
    EXPECT_TRUE(transit.Store(4) && transit.Store(5));
    transit.held = false;
    EXPECT_THAT(transit.Await(3), ElementsAre(1, 4, 5));
}

TEST(TransitBuffers, EachFrameOfSeveralThreadsArrivesWholeAndOnce)
{
    Transit transit("4");
    transit.held = false;
    std::vector<std::jthread> senders;
    for (int first = 1; first <= 4; ++first)
        senders.emplace_back([&, first] {
            for (int number = first; number <= 200; number += 4)
                EXPECT_TRUE(WaitUntil([&] { return transit.Store(static_cast<uint8_t>(number)); }));
        });
    senders.clear();
    std::vector<size_t> expected(200);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_TRUE(std::ranges::is_permutation(transit.Await(200), expected));
}

} // namespace
} // namespace ZRV::SDK::Processing
