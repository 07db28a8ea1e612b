#pragma once
// Reads an enum from its name: the name's position in a table of names.

#include <cstring>

namespace VeltoCore
{

// The 0-based position of the first entry of the table equal to the text
// (compared byte by byte), as a T. The table ends with a null entry. The
// default when the text or the table is null, when the table is empty, or
// when no entry matches.
template <typename T>
T mapStringToType(const char* pcsText, const char* const* ppcsTable, T eDefault)
{
    if(!pcsText || !ppcsTable)
        return eDefault;
    for(int i = 0; ppcsTable[i]; i++)
        if(std::strcmp(pcsText, ppcsTable[i]) == 0)
            return static_cast<T>(i);
    return eDefault;
}

} // namespace VeltoCore
