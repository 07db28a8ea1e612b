#include "VeltoCore/NameInterner.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace VeltoCore
{

namespace
{
// Each kept name is one block: this record, then the text and its zero. A
// hold is the text's address, so reading a held name costs no indirection.
struct SNameRecord
{
    std::atomic<size_t> myHolds;
    size_t mySize;
};

SNameRecord* recordOf(const char* pcsText)
{
    return std::launder(reinterpret_cast<SNameRecord*>(const_cast<char*>(pcsText) - sizeof(SNameRecord)));
}

std::string_view viewOf(const char* pcsText)
{
    return std::string_view(pcsText, recordOf(pcsText)->mySize);
}

// With one hold counted.
const char* makeName(std::string_view svName)
{
    void* pBlock = ::operator new(sizeof(SNameRecord) + svName.size() + 1);
    SNameRecord* pRecord = new(pBlock) SNameRecord{ { 1 }, svName.size() };
    char* pcText = reinterpret_cast<char*>(pRecord + 1);
    std::memcpy(pcText, svName.data(), svName.size());
    pcText[svName.size()] = '\0';
    return pcText;
}

void freeName(const char* pcsText)
{
    SNameRecord* pRecord = recordOf(pcsText);
    pRecord->~SNameRecord();
    ::operator delete(static_cast<void*>(pRecord));
}

// Looks names up as views, so a name already kept costs no string.
struct SNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view svName) const noexcept { return std::hash<std::string_view>{}(svName); }
    size_t operator()(const char* pcsText) const noexcept { return (*this)(viewOf(pcsText)); }
};

struct SNameEqual
{
    using is_transparent = void;
    bool operator()(const char* pcsA, const char* pcsB) const noexcept { return pcsA == pcsB; }
    bool operator()(std::string_view svA, const char* pcsB) const noexcept { return svA == viewOf(pcsB); }
    bool operator()(const char* pcsA, std::string_view svB) const noexcept { return viewOf(pcsA) == svB; }
};

struct SInternedNames
{
    std::mutex myMutex;
    std::unordered_set<const char*, SNameHash, SNameEqual> myNames;
};

SInternedNames& internedNames()
{
    // Never destroyed: objects destroyed at exit may still hold names.
    static SInternedNames* theNames = new SInternedNames();
    return *theNames;
}
} // namespace

InternedName NameInterner::intern(const char* pcsName)
{
    return pcsName ? intern(std::string_view(pcsName)) : InternedName();
}

InternedName NameInterner::intern(std::string_view svName)
{
    if(svName.empty())
        return InternedName();
    SInternedNames& rNames = internedNames();
    std::lock_guard<std::mutex> lock(rNames.myMutex);
    auto it = rNames.myNames.find(svName);
    if(it != rNames.myNames.end())
    {
        // Under the lock: a name whose last hold is going is still here,
        // and release decides under the same lock whether it was the last.
        recordOf(*it)->myHolds.fetch_add(1, std::memory_order_relaxed);
        return InternedName(*it);
    }
    const char* pcsText = makeName(svName);
    rNames.myNames.insert(pcsText);
    return InternedName(pcsText);
}

size_t NameInterner::getNumNames()
{
    SInternedNames& rNames = internedNames();
    std::lock_guard<std::mutex> lock(rNames.myMutex);
    return rNames.myNames.size();
}

void NameInterner::hold(const char* pcsText)
{
    recordOf(pcsText)->myHolds.fetch_add(1, std::memory_order_relaxed);
}

void NameInterner::release(const char* pcsText)
{
    SNameRecord* pRecord = recordOf(pcsText);
    // Not the last hold: no lock. Only the last is taken under the lock, so
    // that an intern of the same text either finds the name alive or finds
    // it gone.
    size_t iHolds = pRecord->myHolds.load(std::memory_order_relaxed);
    while(iHolds > 1)
        if(pRecord->myHolds.compare_exchange_weak(iHolds, iHolds - 1, std::memory_order_acq_rel, std::memory_order_relaxed))
            return;
    SInternedNames& rNames = internedNames();
    std::lock_guard<std::mutex> lock(rNames.myMutex);
    if(pRecord->myHolds.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    rNames.myNames.erase(pcsText);
    freeName(pcsText);
}

} // namespace VeltoCore
