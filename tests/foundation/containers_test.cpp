/*
 * Checks the order, ownership and failure behaviour of the linked list and the growing array.
 * Values copies a container into a std::vector for matching, and CodeThrownBy turns a thrown
 * exception into its code, so that refusals can be compared as numbers.
 */
#include "foundation/heap_list.h"
#include "foundation/heap_vector.h"

#include <gmock/gmock.h>

namespace ZRV
{
namespace
{

using testing::ElementsAre;

template <class Container>
auto Values(const Container& container)
{
    return std::vector(container.begin(), container.end());
}

template <class Action>
int32_t CodeThrownBy(Action action)
try
{
    action();
    // Zero stands for nothing thrown; an exception of another type passes through and fails the
    // test.
    return 0;
}
catch (const exception& thrown)
{
    return thrown.code;
}

TEST(HeapList, KeepsOrderAndRefusesAForeignPosition)
{
    CHeapList<int> list;
    list.PushBack(2);
    list.PushFront(1);
    CHeapList<int> copy(list);
    // The range 1, 2 goes in before the second element, between the old 1 and 2.
    copy.InsertRange(++copy.begin(), list.begin(), list.end());
    EXPECT_THAT(Values(copy), ElementsAre(1, 1, 2, 2));

    // The position belongs to the other list, which is refused even though the range is empty.
    EXPECT_EQ(CodeThrownBy([&] { list.InsertRange(copy.end(), copy.begin(), copy.end()); }), 2);
    EXPECT_THAT(Values(list), ElementsAre(1, 2));
    EXPECT_EQ(copy.GetCount(), 4u);
}

TEST(HeapList, DestroysItsValues)
{
    const auto shared = std::make_shared<int>();
    {
        CHeapList<std::shared_ptr<int>> list;
        list.PushBack(shared);
        list.PushBack(shared);
        list.Clear();
        EXPECT_EQ(shared.use_count(), 1);
        EXPECT_EQ(list.begin(), list.end());
        // Left in the list on purpose, so that the destructor has a value to release.
        list.PushFront(shared);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(HeapVector, NewElementsAreZeroAlsoWhereOldOnesWere)
{
    for (const size_t granularity : {1, 4})
    {
        CHeapVector<unsigned> vector(granularity);
        vector.Resize(3);
        EXPECT_THAT(Values(vector), ElementsAre(0, 0, 0));
        // The nines stay behind in the storage when the vector shrinks to 1. Growing again must
        // clear them, both within the old capacity and after a move.
        std::ranges::fill(vector, 9);
        vector.Resize(1);
        vector.Resize(2);
        vector.Resize(6);
        EXPECT_THAT(Values(vector), ElementsAre(9, 0, 0, 0, 0, 0));
    }
}

TEST(HeapVector, IsEmptyAndUsableAfterAFailedAllocation)
{
    // With 4-byte elements, 2^62 + 1 of them take 2^64 + 4 bytes, which wraps to 4. SIZE_MAX wraps
    // to 0 when rounded up to the granularity of 4. The first count does not wrap but is far too
    // large to allocate.
    for (const size_t count : {size_t{1} << 56, (size_t{1} << 62) + 1, SIZE_MAX})
    {
        CHeapVector<unsigned> vector(4);
        vector.Resize(2);
        EXPECT_EQ(CodeThrownBy([&] { vector.Resize(count); }), 1);
        EXPECT_TRUE(vector.empty());
        vector.Resize(1);
        EXPECT_THAT(Values(vector), ElementsAre(0));
    }
}

} // namespace
} // namespace ZRV
