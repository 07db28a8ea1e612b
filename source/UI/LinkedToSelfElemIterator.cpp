/*
 * A depth-first walk under a root that stops only on elements linked to the given target, and
 * never on the root itself.
 */
#include "UI/LinkedToSelfElemIterator.h"

#include "UI/UIElement.h"

namespace VeltoUI
{

LinkedToSelfElemIterator::LinkedToSelfElemIterator(UIElement* pRoot, UIElement* pTarget)
    : VeltoCore::TDepthfirstResourceItemIterator<UIElement>(pRoot), myTarget(pTarget)
{
    // The base constructor cannot reach this class's condition yet.
    ensureSatisfiesConditions();
}

bool LinkedToSelfElemIterator::getDoesSatisfyConditions(UIElement* pItem)
{
    // A null target matches no element.
    return pItem != getRoot() && myTarget && pItem->getLinkedToElement() == myTarget;
}

void LinkedToSelfElemIterator::next()
{
    advanceOne();
    ensureSatisfiesConditions();
}

} // namespace VeltoUI
