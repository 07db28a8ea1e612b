#pragma once
// One copy of each name, kept for the life of the process. Many objects hold
// the same few names (the node names of resource items, the font names of
// labels); each holds a pointer to the one copy instead of a string of its
// own. A name is never changed or freed once made, so a pointer stays valid
// and comparing two interned names for equality may compare the pointers.
//
// Only for names from a small vocabulary (tags, fonts): every distinct text
// ever given stays in memory. Threads: safe from any thread (one lock around
// the lookup; readers of a returned pointer need none).

#include <cstddef>
#include <string_view>

namespace VeltoCore
{

class NameInterner
{
public:
    // The copy of the text; "" (a static empty text, not stored) for null
    // or an empty text. Never null.
    static const char* intern(const char* pcsName);
    static const char* intern(std::string_view svName);
    // How many distinct names are kept.
    static size_t getNumNames();
};

} // namespace VeltoCore
