#pragma once
// The element factory: element type names (the values of PropertyElemType,
// such as "button") mapped to the functions that construct an element of
// that class on a plane. The application owns one and registers the built-in
// types in it; hosts and the Python module register more. The core framework
// calls allocateNewItem for every item it creates through this allocator.
//
// Elements are resource items keyed by property id; the allocator answers
// the new element as that item type.

#include <map>
#include <string>
#include <vector>

#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TResourceItemClassAllocator.h"

namespace VeltoUI
{

class UIElement;
class UIPlane;

// Allocates an element of one class and runs its constructor with the plane.
using UIElementConstructorFunc = UIElement* (*)(UIPlane* pPlane);

struct AllocatorEntry
{
    UIElementConstructorFunc myConstructor = nullptr;
    std::string myTypeName;
};

class UIAllocator : public VeltoCore::TResourceItemClassAllocator<int, int>
{
public:
    UIAllocator() = default;
    ~UIAllocator() override = default;

    // Adds the type, or replaces the constructor of a type registered
    // before. A null or empty name or a null constructor is refused with a
    // log line.
    void registerConstructor(const char* pcsTypeName, UIElementConstructorFunc pConstructor);
    bool getDoHaveConstructorFor(const char* pcsTypeName) const;
    // Every registered name, in ascending string order; the output is
    // emptied first.
    void getAllRegisteredTypes(std::vector<std::string>& rOut) const;

    // An element of the definition's type (PropertyElemType), on the owner's
    // plane. For a type without a constructor the answer is null and nothing
    // is logged here: the caller (a collection creating an element, or an item
    // copying its definition's children) logs it with the collection and the
    // item.
    VeltoCore::TResourceItem<int, int>* allocateNewItem(const VeltoCore::TResourceItem<int, int>* pDefinition, VeltoCore::IBaseObject* pOwner,
                                                        const char* pcsNodeName) override;
    const char* getTypeNameFor(const VeltoCore::TResourceItem<int, int>* pDefinition) const override;
    // The registered type closest to a misspelt one ("buton" gives
    // "button"); "" when none is within a typo or two.
    std::string findNearestTypeName(std::string_view svTypeName) const override;

    // A new element of the type on the owner's plane (see extractParentPlane),
    // given the node name when it is not null. For a type without a
    // constructor a line is logged and the answer is null.
    VeltoCore::TResourceItem<int, int>* allocateItemFromType(const char* pcsTypeName, VeltoCore::IBaseObject* pOwner, const char* pcsNodeName);
    // The same on a known plane.
    VeltoCore::TResourceItem<int, int>* allocateItemOnPlane(const char* pcsTypeName, UIPlane* pPlane, const char* pcsNodeName);

    // The plane an element made for the owner lives on: the owner itself when
    // it is a plane, the owner's plane when it is an element; else null.
    static UIPlane* extractParentPlane(VeltoCore::IBaseObject* pOwner);

private:
    VeltoCore::TResourceItem<int, int>* allocate(const char* pcsTypeName, UIPlane* pPlane, const char* pcsNodeName, bool bLogUnknown);

    std::map<std::string, AllocatorEntry> myEntries;
};

} // namespace VeltoUI
