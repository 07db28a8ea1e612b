#include "UI/IParmBasedIdentifier.h"

#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIDropdown.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

// Text fields, expression fields, colour swatches, gradient editors, colour
// lists and curve editors join these two tables with their controls (in the
// order: text fields, dropdowns, swatches, buttons, the rest).

void parmTransferFromUI(UIElement* pControl, VeltoCore::ResourceValue& rProperty, std::string& /*strScratch*/)
{
    if(auto* pDropdown = dynamic_cast<UIDropdown*>(pControl))
        rProperty.setString(pDropdown->getSelectedId());
    else if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        rProperty.setBool(pButton->getIsPushed());
}

void parmTransferToUI(UIElement* pControl, const VeltoCore::ResourceValue& rProperty)
{
    bool bSavedSuppress = pControl->getSuppressTargetUpdates();
    pControl->setSuppressTargetUpdates(true);
    if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        pButton->setIsPushed(rProperty.getAsBool(), true);
    else if(auto* pDropdown = dynamic_cast<UIDropdown*>(pControl))
    {
        std::string strId;
        rProperty.getAsString(strId);
        pDropdown->selectItem(strId.c_str(), false);
    }
    pControl->setSuppressTargetUpdates(bSavedSuppress);
}

} // namespace VeltoUI
