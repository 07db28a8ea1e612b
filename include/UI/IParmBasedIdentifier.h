#pragma once
// A value target that is one property of a resource item: the value moves
// between the control and the property by the kind of control. The two
// transfers are the same for both kinds of item (their properties are both
// resource values), so they live in one place (parmTransfer*) and the
// template only gives them the identifier's property type.

#include <string>

#include "UI/IGenericIdentifier.h"
#include "VeltoCore/ResourceValue.h"

namespace VeltoUI
{

// Control to property, by control kind (the first kind that matches):
// buttons and checkboxes store their pushed state as a bool; gradient
// editors, colour lists and curve editors their value's text. Controls of
// other kinds store nothing.
void parmTransferFromUI(UIElement* pControl, VeltoCore::ResourceValue& rProperty, std::string& strScratch);
// Property to control, by control kind, with the control's target updates
// suppressed meanwhile (so it does not write the value straight back).
void parmTransferToUI(UIElement* pControl, const VeltoCore::ResourceValue& rProperty);

template<class TProperty>
class IParmBasedIdentifier : public IGenericIdentifier
{
public:
    // Nothing without a property.
    void refreshParmFromUI(UIElement* pControl, TProperty* pProperty, bool /*bFlag*/)
    {
        if(pControl && pProperty)
            parmTransferFromUI(pControl, *pProperty, myTextBuffer);
    }
    void refreshUIFromParm(UIElement* pControl, const TProperty* pProperty)
    {
        if(pControl && pProperty)
            parmTransferToUI(pControl, *pProperty);
    }
};

} // namespace VeltoUI
