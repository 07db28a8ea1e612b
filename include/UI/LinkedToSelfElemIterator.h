#pragma once
// Walks a subtree depth first (pre-order, the root itself excluded) and stops
// only at the elements whose PropertyLinkTo leads to a given element.
//
//   for(LinkedToSelfElemIterator it = pElement->linkedToSelfElemIteratorFirst(nullptr); it.getItem(); it.next())
//       ... it.getItem() links to pElement ...
//
// The tree must not change while it is walked.

#include "VeltoCore/TDepthfirstResourceItemIterator.h"

namespace VeltoUI
{

class UIElement;

class LinkedToSelfElemIterator : public VeltoCore::TDepthfirstResourceItemIterator<UIElement>
{
public:
    // Positioned on the first match (getItem() is null when there is none).
    LinkedToSelfElemIterator(UIElement* pRoot, UIElement* pTarget);

    bool getDoesSatisfyConditions(UIElement* pItem) override;
    // Moves to the next match.
    void next();

private:
    UIElement* myTarget;
};

} // namespace VeltoUI
