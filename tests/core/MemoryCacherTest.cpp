/*
 * Tests MemoryCacher, a pool that allocates objects in blocks of a fixed size and hands them out
 * from the end of each block. At every hand-out it calls onAllocated with the owner and records
 * each object's pool index. Released objects return on a last-in, first-out basis without being
 * reset. Refused releases are logged as errors and leave the pool unchanged, and destroying the
 * pool destroys every object it allocated.
 */
#include "VeltoCore/MemoryCacher.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoCore;

namespace
{
struct SPoolOwner : IBaseObject
{
};

struct SPooledThing
{
    // Counts constructions minus destructions, so a test can see how many objects exist.
    static inline int theLiveCount = 0;

    SPooledThing() { theLiveCount++; }
    ~SPooledThing() { theLiveCount--; }

    // Called by the pool at each hand-out; the count shows that reused objects are announced
    // again.
    void onAllocated(IBaseObject* pOwner)
    {
        myOwner = pOwner;
        myAllocations++;
    }
    // Receives the pool index; -1 until the pool sets one.
    void setPoolIndex(int64_t iIndex) { myIndex = iIndex; }
    int64_t getPoolIndex() const { return myIndex; }

    int64_t myIndex = -1;
    IBaseObject* myOwner = nullptr;
    int myAllocations = 0;
    int myPayload = 0;
};
} // namespace

TEST(MemoryCacher, HandsOutFromTheEndOfEachBlock)
{
    MemoryCacher<SPooledThing> pool(16);
    EXPECT_EQ(pool.getBlockCount(), 0);
    SPoolOwner owner;
    std::vector<SPooledThing*> vecThings;
    for(int i = 0; i < 17; i++)
        vecThings.push_back(pool.getNewObject(&owner));
    for(int i = 0; i < 16; i++)
        EXPECT_EQ(vecThings[static_cast<size_t>(i)]->getPoolIndex(), 15 - i);
    EXPECT_EQ(vecThings[16]->getPoolIndex(), 31) << "the second block holds 16..31";
    EXPECT_EQ(pool.getBlockCount(), 2);
    // The 17th object opened a second block and took its last index, 31, leaving 15 free there.
    EXPECT_EQ(pool.getFreeCount(), 15);
    EXPECT_EQ(vecThings[0]->myOwner, &owner);
    EXPECT_EQ(pool.getObjectByIndex(31), vecThings[16]);
    // Index 32 lies beyond both blocks, so lookup returns null.
    EXPECT_EQ(pool.getObjectByIndex(32), nullptr);
}

TEST(MemoryCacher, ReleasedObjectsComeBackMostRecentFirstAndUnchanged)
{
    MemoryCacher<SPooledThing> pool(4);
    SPooledThing* pA = pool.getNewObject();
    SPooledThing* pB = pool.getNewObject();
    pA->myPayload = 7;
    pool.releaseObject(pA);
    pool.releaseObject(pB);
    EXPECT_EQ(pool.getNewObject(), pB);
    SPooledThing* pAgain = pool.getNewObject();
    EXPECT_EQ(pAgain, pA);
    // pA was released first and pB last, so pB returns before pA.
    EXPECT_EQ(pAgain->myPayload, 7) << "the pool does not reset objects";
    EXPECT_EQ(pAgain->myAllocations, 2) << "onAllocated runs at every hand-out";
    // getNewObject without an owner passes null to onAllocated.
    EXPECT_EQ(pAgain->myOwner, nullptr);
}

TEST(MemoryCacher, RefusesForeignAndRepeatedReleases)
{
    MemoryCacher<SPooledThing> pool(4);
    MemoryCacher<SPooledThing> poolOther(4);
    SPooledThing* pThing = pool.getNewObject();
    SPooledThing* pForeign = poolOther.getNewObject();
    SPooledThing loose;

    Logger::Capture capture;
    pool.releaseObject(pThing);
    pool.releaseObject(pThing);
    pool.releaseObject(pForeign);
    pool.releaseObject(&loose);
    pool.releaseObject(nullptr);
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 3u);
    // The one handed-out object was returned, so the free count equals the block size of 4 and
    // none of the refused releases added an entry.
    EXPECT_EQ(pool.getFreeCount(), 4);

    // The object released twice is handed out once.
    SPooledThing* pFirst = pool.getNewObject();
    SPooledThing* pSecond = pool.getNewObject();
    EXPECT_NE(pFirst, pSecond);
}

TEST(MemoryCacher, DestroyingThePoolDestroysEveryObject)
{
    int iBefore = SPooledThing::theLiveCount;
    {
        MemoryCacher<SPooledThing> pool(8);
        for(int i = 0; i < 20; i++)
            pool.getNewObject();
        // Block size 8 needs three blocks for 20 objects, so 24 are constructed, including the
        // four not handed out.
        EXPECT_EQ(SPooledThing::theLiveCount, iBefore + 24);
    }
    EXPECT_EQ(SPooledThing::theLiveCount, iBefore);

    Logger::Capture capture;
    MemoryCacher<SPooledThing> poolBad(0);
    // A block size of 0 is logged and raised to 1.
    EXPECT_EQ(poolBad.getBlockSize(), 1);
    EXPECT_NE(poolBad.getNewObject(), nullptr);
    EXPECT_TRUE(capture.contains("block size"));
}
