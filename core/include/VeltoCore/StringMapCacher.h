#pragma once
// A front cache for lookups of short names: for every name length below 40 it
// remembers up to two objects. A hit costs at most two slot checks chosen by
// the length, comparing the last character before the whole text; a miss
// sends the caller to its slow lookup, after which it adds the object found.
//
// Nothing is copied: a slot keeps a pointer to the cached object's own name
// text, read through TKeyOf (by default the object's getCacheKey()). So the
// owner must clear the cache whenever a cached object goes away or its name
// changes. A slot, once taken, keeps its object until then: a third name of
// one length, and any name of 40 characters or more, is never cached (it
// only costs the slower lookup).

#include <cstddef>
#include <cstring>

namespace VeltoCore
{

// Reads the name an object is cached under; it must stay valid (and
// unchanged) while the object is cached.
template<class T>
struct TDefaultCacheKey
{
    static const char* get(const T& rObject) noexcept { return rObject.getCacheKey(); }
};

template<class T, class TKeyOf = TDefaultCacheKey<T>>
class StringMapCacher
{
public:
    static constexpr size_t MaxLengths = 40;

    StringMapCacher() noexcept { clear(); }

    // Remembers the object under its own name, which must equal the name
    // given. Refused (silently): null arguments, a name that differs from the
    // object's own, a name of 40 characters or more, and a length whose two
    // slots are taken.
    void addToCache(const char* pcsName, T* pObject) noexcept
    {
        if(!pcsName || !pObject)
            return;
        size_t iLength = ::strnlen(pcsName, MaxLengths);
        if(iLength >= MaxLengths)
            return;
        // The object's own name may be shorter than the one given: its length
        // is checked before any character is compared, so that the
        // comparison never reads past its end.
        const char* pcsOwnName = TKeyOf::get(*pObject);
        if(!pcsOwnName || ::strnlen(pcsOwnName, iLength + 1) != iLength || !matches(pcsOwnName, pcsName, iLength))
            return;
        if(!myKey0[iLength])
        {
            myKey0[iLength] = pcsOwnName;
            myValue0[iLength] = pObject;
        }
        else if(!myKey1[iLength])
        {
            myKey1[iLength] = pcsOwnName;
            myValue1[iLength] = pObject;
        }
    }

    // The object cached under the name, or null (also for a null name and a
    // name of 40 characters or more).
    T* getCached(const char* pcsName) const noexcept
    {
        if(!pcsName)
            return nullptr;
        size_t iLength = ::strnlen(pcsName, MaxLengths);
        if(iLength >= MaxLengths)
            return nullptr;
        if(myKey0[iLength] && matches(myKey0[iLength], pcsName, iLength))
            return myValue0[iLength];
        if(myKey1[iLength] && matches(myKey1[iLength], pcsName, iLength))
            return myValue1[iLength];
        return nullptr;
    }

    // Every slot null.
    void clear() noexcept
    {
        for(size_t i = 0; i < MaxLengths; i++)
        {
            myKey0[i] = nullptr;
            myKey1[i] = nullptr;
            myValue0[i] = nullptr;
            myValue1[i] = nullptr;
        }
    }

    bool isEmpty() const noexcept
    {
        for(size_t i = 0; i < MaxLengths; i++)
            if(myKey0[i] || myKey1[i])
                return false;
        return true;
    }

private:
    // The key is compared as a text of exactly iLength bytes; the last
    // character first, as it differs most often between ids that share a
    // prefix. The key must be at least iLength characters long (cached keys
    // are, by their slot).
    static bool matches(const char* pcsKey, const char* pcsName, size_t iLength) noexcept
    {
        if(iLength > 0 && pcsKey[iLength - 1] != pcsName[iLength - 1])
            return false;
        return std::strncmp(pcsKey, pcsName, iLength) == 0 && pcsKey[iLength] == '\0';
    }

    const char* myKey0[MaxLengths];
    const char* myKey1[MaxLengths];
    T* myValue0[MaxLengths];
    T* myValue1[MaxLengths];
};

} // namespace VeltoCore
