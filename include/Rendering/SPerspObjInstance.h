#pragma once
// One entry of the drawing cache's depth-sorted pass: a deep sprite (six
// vertices of a deep batch from its first vertex), optionally followed by a
// two-dimensional batch drawn right after it. Entries are drawn by ascending
// sort key; equal keys keep the order they were added in.

#include <cstdint>

namespace VeltoUI
{

class CachedDeepSequence;
class CachedSequence;

struct SPerspObjInstance
{
    // Drawn right after this entry when it holds triangles, or null.
    CachedSequence* myAfterSequence = nullptr;
    CachedDeepSequence* myDeepSequence = nullptr;
    float mySortKey = 0.0f;
    int32_t myFirstVertex = 0;
    // 0: a deep sprite (the only kind the pass holds so far).
    int32_t myKind = 0;
};

} // namespace VeltoUI
