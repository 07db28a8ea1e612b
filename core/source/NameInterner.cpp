#include "VeltoCore/NameInterner.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace VeltoCore
{

namespace
{
// Looks names up as views, so a name already kept costs no string.
struct SNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view svName) const noexcept { return std::hash<std::string_view>{}(svName); }
};

struct SInternedNames
{
    std::mutex myMutex;
    // Nodes do not move: the c_str() of an entry stays put while others come.
    std::unordered_set<std::string, SNameHash, std::equal_to<>> myNames;
};

SInternedNames& internedNames()
{
    // Never destroyed: objects destroyed at exit may still hold names.
    static SInternedNames* theNames = new SInternedNames();
    return *theNames;
}
} // namespace

const char* NameInterner::intern(const char* pcsName)
{
    return pcsName ? intern(std::string_view(pcsName)) : "";
}

const char* NameInterner::intern(std::string_view svName)
{
    if(svName.empty())
        return "";
    SInternedNames& rNames = internedNames();
    std::lock_guard<std::mutex> lock(rNames.myMutex);
    auto it = rNames.myNames.find(svName);
    if(it == rNames.myNames.end())
        it = rNames.myNames.emplace(svName).first;
    return it->c_str();
}

size_t NameInterner::getNumNames()
{
    SInternedNames& rNames = internedNames();
    std::lock_guard<std::mutex> lock(rNames.myMutex);
    return rNames.myNames.size();
}

} // namespace VeltoCore
