/*
 * Tests RingBuffer<int>, a circular queue over a fixed array with head and tail slot indices,
 * where reading by logical index starts at the oldest item. The cases trace wrapping, dropping the
 * oldest items, growth when full, reads outside the stored range, copies and a zero capacity.
 */
#include "VeltoCore/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoCore;

namespace
{
// Reads logical positions 0 to size() - 1, so comparisons check oldest-to-newest order and not the
// storage layout.
std::vector<int> ringBufferItems(const RingBuffer<int>& rRing)
{
    std::vector<int> vecItems;
    for(int i = 0; i < rRing.size(); i++)
        vecItems.push_back(rRing[i]);
    return vecItems;
}
} // namespace

// With capacity 4, four pushes wrap the tail back to slot 0. Dropping 2 moves the head to slot 2,
// and the next two pushes fill slots 0 and 1. A drop count larger than the size empties the ring,
// and a negative count changes nothing.
TEST(RingBuffer, WrapsAndDropsOldest)
{
    RingBuffer<int> ring(4);
    for(int i = 1; i <= 4; i++)
        ring.push_back(i);
    EXPECT_EQ(ring.getTail(), 0);
    ring.dropOldest(2);
    ring.push_back(5);
    ring.push_back(6);
    EXPECT_EQ(ringBufferItems(ring), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(ring.getHead(), 2);
    EXPECT_EQ(ring.getTail(), 2);
    EXPECT_EQ(ring.getCapacity(), 4);

    ring.dropOldest(3); // head 2 + 3 wraps to 1
    EXPECT_EQ(ring.getHead(), 1);
    EXPECT_EQ(ringBufferItems(ring), (std::vector<int>{6}));
    ring.dropOldest(10);
    EXPECT_EQ(ring.size(), 0);
    ring.dropOldest(-1);
    EXPECT_EQ(ring.size(), 0);

    ring.push_back(7);
    ring.clear();
    EXPECT_EQ(ring.size(), 0);
    EXPECT_EQ(ring.getHead(), 0);
    EXPECT_EQ(ring.getCapacity(), 4);
}

// The default capacity is 32. One push followed by one drop leaves the head at slot 1, so the next
// 32 pushes wrap and put the newest item in slot 0. The 33rd push doubles the capacity to 64 and
// lays the items out from slot 0, giving a tail of 33.
TEST(RingBuffer, GrowsKeepingOrder)
{
    RingBuffer<int> ring;
    EXPECT_EQ(ring.getCapacity(), 32);
    ring.push_back(-1);
    ring.dropOldest(1);
    for(int i = 0; i < 32; i++)
        ring.push_back(i);
    ASSERT_EQ(ring.getHead(), 1);
    ASSERT_EQ(ring.size(), 32);

    // Past the end reads storage index 0, which holds the newest item here.
    EXPECT_EQ(ring[32], 31);
    EXPECT_EQ(ring[-1], 31);

    ring.push_back(32);
    EXPECT_EQ(ring.getCapacity(), 64);
    EXPECT_EQ(ring.getHead(), 0);
    EXPECT_EQ(ring.getTail(), 33);
    std::vector<int> vecExpected;
    for(int i = 0; i <= 32; i++)
        vecExpected.push_back(i);
    EXPECT_EQ(ringBufferItems(ring), vecExpected);

    // Pushing one of its own items while it grows.
    RingBuffer<int> ringSelf(2);
    ringSelf.push_back(10);
    ringSelf.push_back(20);
    // The ring is full here, so the pushed reference points into storage that growth replaces; the
    // value 10 must still arrive intact.
    ringSelf.push_back(ringSelf[0]);
    EXPECT_EQ(ringBufferItems(ringSelf), (std::vector<int>{10, 20, 10}));

    // The copy is independent: the later push and write on ringSelf do not reach it until it is
    // assigned.
    RingBuffer<int> ringCopy(ringSelf);
    ringSelf.push_back(5);
    ringSelf[0] = 99;
    EXPECT_EQ(ringBufferItems(ringCopy), (std::vector<int>{10, 20, 10}));
    ringCopy = ringSelf;
    EXPECT_EQ(ringBufferItems(ringCopy), (std::vector<int>{99, 20, 10, 5}));

    // A requested capacity of 0 is raised to 1, and an empty ring reads a default-constructed int.
    RingBuffer<int> ringTiny(0);
    EXPECT_EQ(ringTiny.getCapacity(), 1);
    EXPECT_EQ(ringTiny[0], 0) << "an empty ring reads a default item";
}
