// The 3D objects of a clips collection by name.

#include "3D/Object3DManager.h"

namespace VeltoUI
{

Object3DManager::~Object3DManager()
{
    clear();
}

// Makes one object per collection item and stores it under the item's id.
void Object3DManager::initFromCollection(VeltoCore::TResourceCollection<int, int>* pCollection, Window* pWindow)
{
    if(!pCollection)
        return;
    for(int i = 0; i < pCollection->getNumItems(); i++)
    {
        VeltoCore::TResourceItem<int, int>* pItem = pCollection->getItem(i);
        if(!pItem)
            continue;
        CachedObject3D* pObject = new CachedObject3D();
        pObject->loadFromItem(pItem, pWindow);
        // A repeated id replaces the object stored under it and deletes the old one; a new entry
        // starts as null, so the delete does nothing.
        CachedObject3D*& rSlot = myObjects[pItem->getId()];
        delete rSlot;
        rSlot = pObject;
    }
}

CachedObject3D* Object3DManager::findObject(const char* pcsName) const
{
    // A null name is looked up as the empty string.
    auto it = myObjects.find(std::string_view(pcsName ? pcsName : ""));
    return it == myObjects.end() ? nullptr : it->second;
}

void Object3DManager::onTimerTick()
{
    // Every stored pointer is a live object, since the loader always stores a newly made one.
    for(auto& rEntry : myObjects)
        rEntry.second->onTimerTick();
}

void Object3DManager::clear()
{
    // The manager owns the objects and deletes each one.
    for(auto& rEntry : myObjects)
        delete rEntry.second;
    myObjects.clear();
}

} // namespace VeltoUI
