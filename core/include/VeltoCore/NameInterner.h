#pragma once
// One copy of each name in use (see InternedName): the copy is made by the
// first intern of a text and let go when its last holder goes.
//
// Threads: safe from any thread (one lock around the lookup and around the
// last release of a name; readers of a held pointer need none).

#include "VeltoCore/InternedName.h"

#include <cstddef>
#include <string_view>

namespace VeltoCore
{

class NameInterner
{
public:
    // A hold on the copy of the text; the empty name (no copy, nothing
    // held) for null or an empty text.
    static InternedName intern(const char* pcsName);
    static InternedName intern(std::string_view svName);
    // How many distinct names are kept (held by someone).
    static size_t getNumNames();

private:
    friend class InternedName;
    // One more hold on a kept copy (a hold exists already).
    static void hold(const char* pcsText);
    // One hold less; the copy goes with the last.
    static void release(const char* pcsText);
};

} // namespace VeltoCore
