#include "UI/UIAllocator.h"

#include "App/PropertyRegistry.h"
#include "VeltoCore/Logger.h"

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
    AllocatorEntry& rEntry = myEntries[pcsTypeName];
    rEntry.myConstructor = pConstructor;
    rEntry.myTypeName = pcsTypeName;
}

bool UIAllocator::getDoHaveConstructorFor(const char* pcsTypeName) const
{
    return pcsTypeName && myEntries.find(pcsTypeName) != myEntries.end();
}

void UIAllocator::getAllRegisteredTypes(std::vector<std::string>& rOut) const
{
    rOut.clear();
    for(const auto& rEntry : myEntries)
        rOut.push_back(rEntry.first);
}

const char* UIAllocator::getTypeNameFor(const VeltoCore::TResourceItem<int, int>* pDefinition) const
{
    return pDefinition ? pDefinition->getStringProp(PropertyElemType) : "";
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateNewItem(const VeltoCore::TResourceItem<int, int>* pDefinition, VeltoCore::IBaseObject* pOwner,
                                                                 const char* pcsNodeName)
{
    return allocateItemFromType(getTypeNameFor(pDefinition), pOwner, pcsNodeName);
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateItemFromType(const char* pcsTypeName, VeltoCore::IBaseObject* pOwner, const char* pcsNodeName)
{
    return allocateItemOnPlane(pcsTypeName, extractParentPlane(pOwner), pcsNodeName);
}

VeltoCore::TResourceItem<int, int>* UIAllocator::allocateItemOnPlane(const char* pcsTypeName, UIPlane* pPlane, const char* pcsNodeName)
{
    auto it = pcsTypeName ? myEntries.find(pcsTypeName) : myEntries.end();
    if(it == myEntries.end())
    {
        const char* pcsShown = pcsTypeName ? pcsTypeName : "";
        VeltoCore::gLog("\nERROR: No constructor defined for element of type %s; please use REGISTER_CUSTOM_UI_ELEMENT(%s); to do so.\n", pcsShown, pcsShown);
        return nullptr;
    }
    VeltoCore::TResourceItem<int, int>* pElement = it->second.myConstructor(pPlane);
    if(pElement && pcsNodeName)
        pElement->setNodeName(pcsNodeName);
    return pElement;
}

UIPlane* UIAllocator::extractParentPlane(VeltoCore::IBaseObject* /*pOwner*/)
{
    // Planes and plane objects join the toolkit with the element tree; until
    // then no owner is a plane or has one.
    return nullptr;
}

} // namespace VeltoUI
