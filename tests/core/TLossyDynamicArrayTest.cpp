/*
 * Tests an array that only grows: ensureSize may drop the old items when it has to grow, while
 * ensureSizeKeep keeps them. Copies are deep, a move leaves the source empty, and deallocate
 * resets the array. A negative size gives a null array.
 */
#include "VeltoCore/TLossyDynamicArray.h"

#include <gtest/gtest.h>

using namespace VeltoCore;

TEST(TLossyDynamicArray, GrowsWithoutKeepingAndNeverShrinks)
{
    TLossyDynamicArray<int> array;
    EXPECT_EQ(array.getArray(), nullptr);
    EXPECT_EQ(array.getSize(), 0);

    int* pFirst = array.ensureSize(4);
    ASSERT_NE(pFirst, nullptr);
    for(int i = 0; i < 4; i++)
        array[i] = i + 1;
    // A smaller request returns the same buffer and leaves both the size and the contents as they
    // were.
    EXPECT_EQ(array.ensureSize(2), pFirst);
    EXPECT_EQ(array.getSize(), 4);
    EXPECT_EQ(array[3], 4);

    array.ensureSize(8);
    EXPECT_EQ(array.getSize(), 8);
    // After growing without keeping, the new items read as zero.
    EXPECT_EQ(array[0], 0) << "growing drops the old items";

    array[0] = 5;
    array.ensureSizeKeep(16);
    EXPECT_EQ(array[0], 5);
    EXPECT_EQ(array[15], 0);

    TLossyDynamicArray<int> arrayCopy(array);
    array[0] = 6;
    EXPECT_EQ(arrayCopy[0], 5);
    TLossyDynamicArray<int> arrayMoved(std::move(arrayCopy));
    EXPECT_EQ(arrayMoved.getSize(), 16);
    EXPECT_EQ(arrayCopy.getSize(), 0);
    EXPECT_EQ(arrayCopy.getArray(), nullptr);
    arrayCopy = arrayMoved;
    EXPECT_EQ(arrayCopy[0], 5);

    array.deallocate();
    EXPECT_EQ(array.getArray(), nullptr);
    EXPECT_EQ(array.getSize(), 0);
    EXPECT_EQ(array.ensureSize(-3), nullptr);
}
