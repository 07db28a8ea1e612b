#pragma once
// The 3D objects of a clips collection by name. It owns them.

#include "3D/CachedObject3D.h"

#include "VeltoCore/TResourceCollection.h"

#include <map>
#include <string>

namespace VeltoUI
{

class Window;

class Object3DManager
{
public:
    Object3DManager() = default;
    ~Object3DManager();
    Object3DManager(const Object3DManager&) = delete;
    Object3DManager& operator=(const Object3DManager&) = delete;

    // A new object per item of the collection, in its order, under the
    // item's id (an existing name gets the new object). The map is not
    // cleared first; a null collection changes nothing.
    void initFromCollection(VeltoCore::TResourceCollection<int, int>* pCollection, Window* pWindow);
    // Null when unknown.
    CachedObject3D* findObject(const char* pcsName) const;
    // Every object's timer, in name order.
    void onTimerTick();
    void clear();
    int getNumObjects() const { return static_cast<int>(myObjects.size()); }

private:
    std::map<std::string, CachedObject3D*, std::less<>> myObjects;
};

} // namespace VeltoUI
