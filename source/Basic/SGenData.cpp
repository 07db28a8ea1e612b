/*
 * Owns a zero-filled `calloc` buffer of trail vertices that grows only, discarding its old
 * contents on growth, and is freed on destruction.
 */
#include "Basic/SGenData.h"

#include <cstdlib>
#include <new>

namespace VeltoUI
{

SGenData::~SGenData()
{
    std::free(vertices);
}

void SGenData::ensureCapacity(int iCount, int)
{
    if(capacity >= iCount)
        return;
    // Growing does not copy: callers rewrite every vertex after this call.
    std::free(vertices);
    vertices = nullptr;
    // Resetting first means that if `calloc` fails and throws, the object holds a null buffer with
    // capacity 0, which the destructor can free.
    capacity = 0;
    void* pNew = std::calloc(static_cast<size_t>(iCount), sizeof(STrailVertex));
    if(!pNew)
        throw std::bad_alloc();
    vertices = static_cast<STrailVertex*>(pNew);
    capacity = iCount;
}

} // namespace VeltoUI
