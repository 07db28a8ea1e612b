#pragma once
// Hands out ids counting up from a stored last id, and keeps that last id in a
// resource item so that ids stay unique across saves.

#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class UniqueIdGenerator
{
public:
    UniqueIdGenerator() = default;
    virtual ~UniqueIdGenerator() = default;

    // The next id (the last one plus one).
    long long generateId() { return ++myLastId; }
    long long getLastId() const { return myLastId; }
    void setLastId(long long iId) { myLastId = iId; }

    // "svUIGLastId" in a name-keyed item, PropertySvLastId in an id-keyed one,
    // as 64-bit integers. Loading an item without it gives 0.
    void saveToResourceItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const;
    void saveToResourceItem(VeltoCore::TResourceItem<int, int>& rItem) const;
    void loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem);
    void loadFromItem(const VeltoCore::TResourceItem<int, int>& rItem);

private:
    long long myLastId = 0;
};

} // namespace VeltoUI
