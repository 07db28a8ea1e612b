/*
 * Keeps a map from element type names to constructor functions and builds elements through it.
 * Registering a name a second time replaces the entry already under that name. The three public
 * allocation calls differ in two ways: where the type name and plane come from, and whether an
 * unknown type is logged. A definition's element-type property is not logged, while an explicit
 * name is. All three funnel into allocate, which also sets the node name.
 */
#include "UI/UIAllocator.h"

#include "App/PropertyRegistry.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

#include <algorithm>

namespace VeltoUI
{

void UIAllocator::registerConstructor(const char* pcsTypeName, UIElementConstructorFunc pConstructor)
{
    if(!pcsTypeName || !pcsTypeName[0] || !pConstructor)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "UIAllocator::registerConstructor: a type needs a name and a constructor (got \"%s\"); not registered.",
                               pcsTypeName ? pcsTypeName : "");
        return;
    }
    // operator[] creates the entry the first time and reuses it afterwards, so the last
    // constructor registered under a name wins.
    AllocatorEntry& rEntry = myEntries[pcsTypeName];
    rEntry.myConstructor = pConstructor;
    rEntry.myTypeName = pcsTypeName;
}

bool UIAllocator::getDoHaveConstructorFor(const char* pcsTypeName) const
{
    // A null name is never registered, so it is reported as absent.
    return pcsTypeName && myEntries.find(pcsTypeName) != myEntries.end();
}

void UIAllocator::getAllRegisteredTypes(std::vector<std::string>& rOut) const
{
    rOut.clear();
    for(const auto& rEntry : myEntries)
        rOut.push_back(rEntry.first);
}

std::string UIAllocator::findNearestTypeName(std::string_view svTypeName) const
{
    // An empty name returns an empty string without any search.
    if(svTypeName.empty())
        return std::string();
    return VeltoCore::StringUtils::findNearestName(svTypeName, myEntries, [](const auto& rEntry) -> std::string_view { return rEntry.first; });
}

const char* UIAllocator::getTypeNameFor(const VeltoCore::TResourceItem<int, int>* pDefinition) const
{
    // Without a definition the type name is empty, and that matches no entry, since registration
    // refuses empty names.
    return pDefinition ? pDefinition->getStringProp(PropertyElemType) : "";
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateNewItem(const VeltoCore::TResourceItem<int, int>* pDefinition, VeltoCore::IBaseObject* pOwner,
                                                                 const char* pcsNodeName)
{
    return allocate(getTypeNameFor(pDefinition), extractParentPlane(pOwner), pcsNodeName, false);
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateItemFromType(const char* pcsTypeName, VeltoCore::IBaseObject* pOwner, const char* pcsNodeName)
{
    return allocate(pcsTypeName, extractParentPlane(pOwner), pcsNodeName, true);
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateItemOnPlane(const char* pcsTypeName, UIPlane* pPlane, const char* pcsNodeName)
{
    return allocate(pcsTypeName, pPlane, pcsNodeName, true);
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocate(const char* pcsTypeName, UIPlane* pPlane, const char* pcsNodeName, bool bLogUnknown)
{
    auto it = pcsTypeName ? myEntries.find(pcsTypeName) : myEntries.end();
    if(it == myEntries.end())
    {
        if(bLogUnknown)
        {
            const char* pcsShown = pcsTypeName ? pcsTypeName : "";
            VeltoCore::gLog("\nERROR: No constructor defined for element of type %s; please use REGISTER_CUSTOM_UI_ELEMENT(%s); to do so.\n", pcsShown,
                            pcsShown);
        }
        return nullptr;
    }
    UIElement* pElement = it->second.myConstructor(pPlane);
    // The constructor may return null, and the node name is set only on an element that was
    // actually built.
    if(pElement && pcsNodeName)
        pElement->setNodeName(pcsNodeName);
    return pElement;
}

UIPlane* UIAllocator::extractParentPlane(VeltoCore::IBaseObject* pOwner)
{
    // An owner that is a plane is used directly, and an element on a plane gives its plane. Either
    // way the result is null if that plane is not a UIPlane.
    if(IPlane* pPlane = dynamic_cast<IPlane*>(pOwner))
        return dynamic_cast<UIPlane*>(pPlane);
    if(IPlaneObject* pObject = dynamic_cast<IPlaneObject*>(pOwner))
        return dynamic_cast<UIPlane*>(pObject->getPlane());
    return nullptr;
}

} // namespace VeltoUI
