#include "UI/IParmBasedIdentifier.h"

#include "StandardUI/UIButtonElement.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

// Text fields, expression fields, dropdowns, colour swatches, gradient
// editors, colour lists and curve editors join these two tables with their
// controls.

void parmTransferFromUI(UIElement* pControl, VeltoCore::ResourceValue& rProperty, std::string& /*strScratch*/)
{
    if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        rProperty.setBool(pButton->getIsPushed());
}

void parmTransferToUI(UIElement* pControl, const VeltoCore::ResourceValue& rProperty)
{
    bool bSavedSuppress = pControl->getSuppressTargetUpdates();
    pControl->setSuppressTargetUpdates(true);
    if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        pButton->setIsPushed(rProperty.getAsBool(), true);
    pControl->setSuppressTargetUpdates(bSavedSuppress);
}

} // namespace VeltoUI
