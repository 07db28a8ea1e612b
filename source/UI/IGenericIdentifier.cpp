/*
 * Default answers for an identifier: a fixed undo label, linked controls left enabled, and no
 * target object.
 */
#include "UI/IGenericIdentifier.h"

namespace VeltoUI
{

IGenericIdentifier::~IGenericIdentifier() = default;

const char* IGenericIdentifier::getUndoStringForSelfChange()
{
    return "change UI value";
}

bool IGenericIdentifier::getDisableLinkedControls(UIElement* /*pControl*/)
{
    return false;
}

void* IGenericIdentifier::getIdentifierTarget()
{
    return nullptr;
}

} // namespace VeltoUI
