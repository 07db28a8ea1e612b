#pragma once
// What resource items need to know about their key type: the keys of the id,
// tags and old id, the text a key is written as, and the order keys are saved
// in.
//
// Items keyed by property id use the registered ids PropertyId (3072),
// PropertyTags (3073) and PropertyOldId (3074) and save properties by
// ascending id. Items keyed by name use the names "id", "tags" and "oldId"
// and save properties in byte order of their names.

#include "VeltoCore/PropertyMapper.h"

#include <cstring>
#include <string>

namespace VeltoCore
{

template<class K>
struct TResourceKeyTraits;

template<>
struct TResourceKeyTraits<int>
{
    static int getIdKey() noexcept { return PropertyId; }
    static int getTagsKey() noexcept { return PropertyTags; }
    static int getOldIdKey() noexcept { return PropertyOldId; }
    static bool isValid(int) noexcept { return true; }
    static bool equals(int iA, int iB) noexcept { return iA == iB; }
    static bool less(int iA, int iB) noexcept { return iA < iB; }
    // The registered name, or "#<id>" for an id without one (log lines).
    static std::string describe(int iKey)
    {
        const char* pcsName = PropertyMapper::getInstance().getPropertyString(iKey);
        if(pcsName)
            return std::string(pcsName);
        // Appended rather than "#" + text: GCC 12 warns falsely (-Wrestrict)
        // about that concatenation once it is inlined in optimised builds.
        std::string strText = "#";
        strText += std::to_string(iKey);
        return strText;
    }
};

template<>
struct TResourceKeyTraits<const char*>
{
    static const char* getIdKey() noexcept { return "id"; }
    static const char* getTagsKey() noexcept { return "tags"; }
    static const char* getOldIdKey() noexcept { return "oldId"; }
    static bool isValid(const char* pcsKey) noexcept { return pcsKey != nullptr; }
    static bool equals(const char* pcsA, const char* pcsB) noexcept
    {
        return pcsA && pcsB && std::strcmp(pcsA, pcsB) == 0;
    }
    static bool less(const char* pcsA, const char* pcsB) noexcept { return std::strcmp(pcsA, pcsB) < 0; }
    static std::string describe(const char* pcsKey) { return pcsKey ? std::string(pcsKey) : std::string("(null)"); }
};

} // namespace VeltoCore
