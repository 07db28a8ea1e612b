#pragma once
// Makes the objects that resource items are copied into: a collection creates
// elements from definition items through it (TResourceCollection::
// createItemOfType), and an item copying a definition's children makes each
// child through it, so that every child becomes an object of the class its
// definition asks for.

#include "VeltoCore/IBaseObject.h"

#include <string>
#include <string_view>

namespace VeltoCore
{

template<class K, class KS>
class TResourceItem;

template<class K, class KS>
class TResourceItemClassAllocator
{
public:
    virtual ~TResourceItemClassAllocator() = default;

    // A new, empty object for the definition (which the caller then copies
    // into it), or null when no class is known for it. pOwner is what the
    // object is made for (a plane, or the item that becomes its parent);
    // pcsNodeName, when not null, becomes the object's node name. The caller
    // owns the result.
    virtual TResourceItem<K, KS>* allocateNewItem(const TResourceItem<K, KS>* pDefinition, IBaseObject* pOwner,
                                                  const char* pcsNodeName) = 0;

    // The type name the definition asks for, for the log line written when
    // allocateNewItem makes nothing. "" when unknown; never null.
    virtual const char* getTypeNameFor(const TResourceItem<K, KS>* pDefinition) const
    {
        (void)pDefinition;
        return "";
    }

    // The known type name closest to a misspelt one, for the same log line;
    // "" when nothing is close.
    virtual std::string findNearestTypeName(std::string_view svTypeName) const
    {
        (void)svTypeName;
        return std::string();
    }
};

} // namespace VeltoCore
