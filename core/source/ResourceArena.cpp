#include "VeltoCore/ResourceArena.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VELTO_ARENA_POISON(pAddress, iBytes) ASAN_POISON_MEMORY_REGION(pAddress, iBytes)
#define VELTO_ARENA_UNPOISON(pAddress, iBytes) ASAN_UNPOISON_MEMORY_REGION(pAddress, iBytes)
#else
#define VELTO_ARENA_POISON(pAddress, iBytes) ((void)(pAddress), (void)(iBytes))
#define VELTO_ARENA_UNPOISON(pAddress, iBytes) ((void)(pAddress), (void)(iBytes))
#endif

namespace VeltoCore
{

namespace
{
std::atomic<int64_t> g_iArenaLiveChunks{ 0 };

// Chunks whose pieces are all gone wait here for the next load rather than
// going back to the C library, which would hand the memory back to the
// system and take it again, a page fault per page, at each small load. At
// most g_iArenaKeptChunks (4 MiB) wait; the list is never destroyed, so that
// the chunks in it stay reachable at exit.
constexpr size_t g_iArenaKeptChunks = 64;

struct SArenaFreeChunks
{
    std::mutex myMutex;
    std::vector<void*> myChunks;
};

SArenaFreeChunks& arenaFreeChunks()
{
    static SArenaFreeChunks* thePool = new SArenaFreeChunks();
    return *thePool;
}

constexpr size_t arenaRoundUp(size_t iBytes)
{
    return (iBytes + 7) & ~static_cast<size_t>(7);
}
} // namespace

// A chunk is aligned to its size, so a piece finds its chunk by masking its
// address.
struct ResourceArena::SChunk
{
    std::atomic<uint32_t> myCount;
};

namespace
{
// Pieces start after the chunk's header, on 8 bytes.
constexpr size_t g_iArenaFirstPiece = 8;
// While the arena carves from a chunk, the chunk's count holds this much
// more than its released pieces took off, so that no release can bring it
// to zero; the arena settles the account (adds the pieces it carved, takes
// off the bias) once, when it leaves the chunk, rather than counting each
// piece with an atomic operation.
constexpr uint32_t g_uiArenaBias = 1u << 30;
} // namespace

ResourceArena::~ResourceArena()
{
    leaveChunk();
}

void ResourceArena::dropChunk(SChunk* pChunk) noexcept
{
    if(pChunk->myCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    g_iArenaLiveChunks.fetch_sub(1, std::memory_order_relaxed);
    pChunk->~SChunk();
    SArenaFreeChunks& rFree = arenaFreeChunks();
    {
        std::lock_guard<std::mutex> lock(rFree.myMutex);
        if(rFree.myChunks.size() < g_iArenaKeptChunks)
        {
            // Unreadable while it waits (in the sanitizer build).
            VELTO_ARENA_POISON(pChunk, ChunkBytes);
            rFree.myChunks.push_back(pChunk);
            return;
        }
    }
    VELTO_ARENA_UNPOISON(pChunk, ChunkBytes);
    ::operator delete(static_cast<void*>(pChunk), std::align_val_t(ChunkBytes));
}

void* ResourceArena::takeChunkMemory() noexcept
{
    SArenaFreeChunks& rFree = arenaFreeChunks();
    {
        std::lock_guard<std::mutex> lock(rFree.myMutex);
        if(!rFree.myChunks.empty())
        {
            void* pMemory = rFree.myChunks.back();
            rFree.myChunks.pop_back();
            VELTO_ARENA_UNPOISON(pMemory, ChunkBytes);
            return pMemory;
        }
    }
    return ::operator new(ChunkBytes, std::align_val_t(ChunkBytes), std::nothrow);
}

void ResourceArena::leaveChunk() noexcept
{
    if(!myChunk)
        return;
    SChunk* pChunk = myChunk;
    myChunk = nullptr;
    // The room never carved stays unreadable in the sanitizer build.
    VELTO_ARENA_POISON(reinterpret_cast<char*>(pChunk) + myUsed, ChunkBytes - myUsed);
    // The carved pieces count now; the bias goes, but for the one that
    // dropChunk takes off.
    pChunk->myCount.fetch_sub(g_uiArenaBias - 1 - myPieces, std::memory_order_relaxed);
    myPieces = 0;
    dropChunk(pChunk);
}

void* ResourceArena::allocateSlow(size_t iBytes) noexcept
{
    if(iBytes == 0 || iBytes > MaxPieceBytes)
        return nullptr;
    size_t iNeeded = PieceHeader + arenaRoundUp(iBytes);
    if(!myChunk || myUsed + iNeeded > ChunkBytes)
    {
        leaveChunk();
        void* pMemory = takeChunkMemory();
        if(!pMemory)
            return nullptr;
        myChunk = new(pMemory) SChunk{ { g_uiArenaBias } };
        myPieces = 0;
        myUsed = g_iArenaFirstPiece;
        g_iArenaLiveChunks.fetch_add(1, std::memory_order_relaxed);
    }
    char* pcPiece = reinterpret_cast<char*>(myChunk) + myUsed + PieceHeader;
#if defined(__SANITIZE_ADDRESS__)
    *reinterpret_cast<size_t*>(pcPiece - PieceHeader) = iBytes;
#endif
    myUsed += iNeeded;
    myPieces++;
    return pcPiece;
}

void ResourceArena::release(void* pPiece) noexcept
{
    if(!pPiece)
        return;
    auto uiAddress = reinterpret_cast<uintptr_t>(pPiece);
    auto* pChunk = reinterpret_cast<SChunk*>(uiAddress & ~static_cast<uintptr_t>(ChunkBytes - 1));
#if defined(__SANITIZE_ADDRESS__)
    // A piece read after its release is then reported as such.
    VELTO_ARENA_POISON(pPiece, arenaRoundUp(*reinterpret_cast<size_t*>(static_cast<char*>(pPiece) - PieceHeader)));
#endif
    dropChunk(pChunk);
}

int64_t ResourceArena::getLiveChunkCount() noexcept
{
    return g_iArenaLiveChunks.load(std::memory_order_relaxed);
}

} // namespace VeltoCore
