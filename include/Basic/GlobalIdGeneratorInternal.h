#pragma once
// Process-unique ids per class: every object of a class T that derives from
// GlobalIdGeneratorInternal<T> takes the next value of one counter shared by
// all objects of T (the first object gets 1). Ids are never reused, so code
// that must find an object later, or from another thread, keeps the id.

#include <atomic>

#include "VeltoCore/IBaseObject.h"

namespace VeltoUI
{

template <class T>
class GlobalIdGeneratorInternal : public VeltoCore::IBaseObject
{
public:
    GlobalIdGeneratorInternal() : myId(generateNewId()) { }
    virtual ~GlobalIdGeneratorInternal() = default;

    // A copy is a new object and takes a new id.
    GlobalIdGeneratorInternal(const GlobalIdGeneratorInternal&) : myId(generateNewId()) { }
    GlobalIdGeneratorInternal& operator=(const GlobalIdGeneratorInternal&) { return *this; }

    long long getId() const { return myId; }

    // Draws the next id of T without making an object: the counter is shared
    // by objects and by other users of T's id space.
    static long long generateNewId() { return ++myGeneratorLastId; }
    // The last id handed out (0 before the first).
    static long long getLastGeneratedId() { return myGeneratorLastId.load(); }

private:
    long long myId;

    static inline std::atomic<long long> myGeneratorLastId{0};
};

} // namespace VeltoUI
