/*
 * Gives the example's colour page its behaviour: a registered element type, "exampleColorMixer",
 * passes each colour that arrives as "uiaColorChanged" to the page's swatch, and setUp finds the
 * page's elements by id, binds them to their targets and gives them their first values.
 * registerTypes hands the allocator a constructor under that name, so it has to run before any
 * element of that type is built. setUp binds the swatch to the label, and the gradient editor and
 * the colour list to two static items that each get their property before the binding is made.
 */
#include "ExampleColorsPage.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Basic/SColorList.h"
#include "StandardUI/UIColorList.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UIGradientEdit.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/SGradient.h"

namespace VeltoExample
{

// Both items are static, so their values outlive any one plane and are shared by every setUp call.
VeltoCore::TResourceItem<const char*, VeltoCore::SString> ExampleColorsPage::theGradientStore("colorsGradient");
VeltoCore::TResourceItem<const char*, VeltoCore::SString> ExampleColorsPage::theColorListStore("colorsList");

VeltoUI::UIElement* ExampleColorMixer::allocateSelf(VeltoUI::UIPlane* pPlane)
{
    return new ExampleColorMixer(pPlane);
}

// Only "uiaColorChanged" with a non-null source is taken. It still returns true when the swatch or
// the colour is missing, so the action counts as handled.
bool ExampleColorMixer::handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    if(strAction != "uiaColorChanged" || !pSource)
        return false;
    auto* pSwatch = getChildById<VeltoUI::UIColorSwatch>(ExampleColorsPage::SwatchId, true, true);
    // Opaque black as a start; the swatch only gets a colour when getAsColor succeeds.
    Color colPicked(0.0f, 0.0f, 0.0f, 1.0f);
    // The picked colour travels in the source's PropertyActionValue3.
    if(pSwatch && pSource->getAsColor(VeltoUI::PropertyActionValue3, colPicked))
        pSwatch->changeColorFromUI(colPicked, true);
    return true;
}

void ExampleColorsPage::registerTypes()
{
    VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor("exampleColorMixer", &ExampleColorMixer::allocateSelf);
}

void ExampleColorsPage::setUp(VeltoUI::UIPlane& rPlane)
{
    // dynamic_cast gives null when the element with that id is not a swatch, and a missing swatch
    // or label only skips the binding.
    auto* pSwatch = dynamic_cast<VeltoUI::UIColorSwatch*>(rPlane.getElementByIdInternal(SwatchId, true, false));
    VeltoUI::UIElement* pLabel = rPlane.getElementByIdInternal(LabelId, true, false);
    if(pSwatch && pLabel)
    {
        pSwatch->setTargetResourceItemParm(pLabel, "PropertyTextColor");
        pSwatch->setColor(VeltoUI::UIElement::Color(0.85f, 0.2f, 0.25f, 1.0f));
    }
    if(auto* pGradient = dynamic_cast<VeltoUI::UIGradientEdit*>(rPlane.getElementByIdInternal(GradientId, true, false)))
    {
        VeltoCore::SGradient gradFirst;
        // The gradient has stops at both ends and at the midpoint, and full opacity from end to
        // end.
        gradFirst.setColorStop(0.0f, 0.1f, 0.3f, 0.9f);
        gradFirst.setColorStop(0.5f, 0.95f, 0.85f, 0.2f);
        gradFirst.setColorStop(1.0f, 0.85f, 0.15f, 0.2f);
        gradFirst.setOpacityStop(0.0f, 1.0f);
        gradFirst.setOpacityStop(1.0f, 1.0f);
        pGradient->setGradient(gradFirst);
        // The property must exist: a bound value is only ever written in
        // place.
        theGradientStore.setStringProp("gradient", "");
        pGradient->setTargetResourceItemParm(&theGradientStore, "gradient");
        pGradient->handleTargetElementUpdate(false, false);
    }
    if(auto* pList = dynamic_cast<VeltoUI::UIColorList*>(rPlane.getElementByIdInternal(ColorListId, true, false)))
    {
        VeltoUI::SColorList listFirst;
        // All three entries are opaque, and only their colours are set, so the entries' other
        // fields keep their defaults.
        const VeltoUI::UIElement::Color acFirst[3] = {{0.2f, 0.55f, 0.95f, 1.0f}, {0.95f, 0.75f, 0.15f, 1.0f}, {0.3f, 0.8f, 0.4f, 1.0f}};
        for(const VeltoUI::UIElement::Color& rColor : acFirst)
        {
            VeltoUI::SColorListEntry entry;
            entry.myColor = rColor;
            listFirst.myEntries.push_back(entry);
        }
        pList->setColorList(listFirst);
        // As with the gradient, the "colours" property is created empty before the list is bound
        // to it.
        theColorListStore.setStringProp("colours", "");
        pList->setTargetResourceItemParm(&theColorListStore, "colours");
        pList->handleTargetElementUpdate(false, false);
    }
}

} // namespace VeltoExample
