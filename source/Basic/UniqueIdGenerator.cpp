/*
 * Saves and restores the last issued id as a long, under either a string key or a numeric
 * property, for the two kinds of resource item.
 */
#include "Basic/UniqueIdGenerator.h"

#include "App/PropertyRegistry.h"

namespace VeltoUI
{

void UniqueIdGenerator::saveToResourceItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const
{
    rItem.setAsLong("svUIGLastId", myLastId);
}

void UniqueIdGenerator::saveToResourceItem(VeltoCore::TResourceItem<int, int>& rItem) const
{
    rItem.setAsLong(PropertySvLastId, myLastId);
}

void UniqueIdGenerator::loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem)
{
    // Loading replaces the counter outright with the stored value.
    myLastId = rItem.getAsLong("svUIGLastId");
}

void UniqueIdGenerator::loadFromItem(const VeltoCore::TResourceItem<int, int>& rItem)
{
    myLastId = rItem.getAsLong(PropertySvLastId);
}

} // namespace VeltoUI
