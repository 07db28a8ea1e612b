#include "VeltoCore/ResourceArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using namespace VeltoCore;

// Pieces live on after their arena and in any order of release; a chunk goes
// exactly when its last piece does, whether the arena left it before or
// after.
TEST(ResourceArena, ChunksLiveExactlyAsLongAsTheirPieces)
{
    const int64_t iBaseline = ResourceArena::getLiveChunkCount();
    std::vector<char*> vecPieces;
    {
        ResourceArena arena;
        EXPECT_EQ(arena.allocate(0), nullptr);
        EXPECT_EQ(arena.allocate(ResourceArena::MaxPieceBytes + 1), nullptr) << "large pieces are the caller's";
        // Enough pieces for several chunks, each filled with its own byte.
        for(int i = 0; i < 1000; i++)
        {
            size_t iBytes = 1 + static_cast<size_t>(i * 37 % 400);
            auto* pcPiece = static_cast<char*>(arena.allocate(iBytes));
            ASSERT_NE(pcPiece, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pcPiece) % 8, 0u);
            std::memset(pcPiece, i & 0x7F, iBytes);
            vecPieces.push_back(pcPiece);
        }
        EXPECT_GT(ResourceArena::getLiveChunkCount(), iBaseline + 1);
        // A piece released while the arena still carves from its chunk.
        ResourceArena::release(vecPieces.back());
        vecPieces.pop_back();
    }
    // The arena is gone; its pieces are intact.
    for(size_t i = 0; i < vecPieces.size(); i++)
        ASSERT_EQ(vecPieces[i][0], static_cast<char>(i & 0x7F)) << i;
    std::mt19937 rng(7);
    std::shuffle(vecPieces.begin(), vecPieces.end(), rng);
    for(size_t i = 0; i + 1 < vecPieces.size(); i++)
        ResourceArena::release(vecPieces[i]);
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iBaseline + 1) << "the chunk of the last piece stays";
    ResourceArena::release(vecPieces.back());
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iBaseline);

    // An arena whose pieces all went before it leaves its chunk at once.
    {
        ResourceArena arena;
        ResourceArena::release(arena.allocate(16));
        EXPECT_EQ(ResourceArena::getLiveChunkCount(), iBaseline + 1);
    }
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iBaseline);
}

// Values of one item may be released on two threads at once.
TEST(ResourceArena, PiecesReleasedOnTwoThreadsFreeTheirChunksOnce)
{
    const int64_t iBaseline = ResourceArena::getLiveChunkCount();
    std::vector<void*> vecPieces;
    {
        ResourceArena arena;
        for(int i = 0; i < 20000; i++)
            vecPieces.push_back(arena.allocate(24));
    }
    // Every chunk loses pieces on both threads: even ones here, odd ones
    // there.
    std::thread threadOther([&vecPieces] {
        for(size_t i = 1; i < vecPieces.size(); i += 2)
            ResourceArena::release(vecPieces[i]);
    });
    for(size_t i = 0; i < vecPieces.size(); i += 2)
        ResourceArena::release(vecPieces[i]);
    threadOther.join();
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iBaseline);
}
