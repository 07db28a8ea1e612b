#pragma once
// Storage for the many small pieces a collection load makes (the texts and
// colours of its values): pieces are carved in order from chunks of 64 KiB
// instead of taking one heap allocation each.
//
// Ownership. Each chunk counts the pieces alive in it, and more while the
// arena still carves from it. A piece is given back with release (from any
// thread, in any order, whether the arena is still there or not); a chunk is
// freed when its count reaches zero. So a piece stays valid for as long as
// its holder keeps it, whatever happens to the arena or the collection that
// loaded it: an item that outlives its collection keeps the chunks of its
// values alive, and a value replaced after the load gives its piece back.
// The cost: a chunk stays while any piece of it lives. Freed chunks (up to
// 4 MiB of them) are kept for the next load instead of going back to the C
// library.
//
// The arena itself is used by one thread at a time (the loader).

#include <cstddef>
#include <cstdint>

namespace VeltoCore
{

class ResourceArena
{
public:
    static constexpr size_t ChunkBytes = 64 * 1024;
    // Larger pieces are the caller's to take from the heap.
    static constexpr size_t MaxPieceBytes = 1024;

    ResourceArena() = default;
    // Lets the current chunk go (freed now when no piece of it lives).
    ~ResourceArena();
    ResourceArena(const ResourceArena&) = delete;
    ResourceArena& operator=(const ResourceArena&) = delete;

    // Room for iBytes, aligned to 8 bytes; null when iBytes is 0 or more
    // than MaxPieceBytes (or no memory is left).
    void* allocate(size_t iBytes) noexcept
    {
        // Inline for the common case: the piece fits in the current chunk.
        size_t iNeeded = PieceHeader + ((iBytes + 7) & ~static_cast<size_t>(7));
        if(!myChunk || iBytes == 0 || iBytes > MaxPieceBytes || myUsed + iNeeded > ChunkBytes || PieceHeader)
            return allocateSlow(iBytes);
        void* pPiece = reinterpret_cast<char*>(myChunk) + myUsed;
        myUsed += iNeeded;
        myPieces++;
        return pPiece;
    }
    // Gives back a piece that allocate answered.
    static void release(void* pPiece) noexcept;

    // Chunks alive in all arenas together (for tests and statistics).
    static int64_t getLiveChunkCount() noexcept;

private:
    struct SChunk;

    // The sanitizer build keeps the size of each piece in the 8 bytes before
    // it, so that a released piece can be marked unreadable.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr size_t PieceHeader = 8;
#else
    static constexpr size_t PieceHeader = 0;
#endif

    void* allocateSlow(size_t iBytes) noexcept;

    // One count less; the chunk is freed at zero.
    static void dropChunk(SChunk* pChunk) noexcept;
    // The memory of a new chunk: one freed before, or new.
    static void* takeChunkMemory() noexcept;
    void leaveChunk() noexcept;

    SChunk* myChunk = nullptr;
    size_t myUsed = 0;
    // Pieces carved from the current chunk.
    uint32_t myPieces = 0;
};

} // namespace VeltoCore
