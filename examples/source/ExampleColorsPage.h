#pragma once
// The program's side of the Colours page (layer "colors" of the example's UI
// collection): a swatch whose colour is the sample label's text colour (the
// swatch stores it in the label's PropertyTextColor), a colour palette whose
// picks go to that swatch, and a gradient editor with its stop panel whose
// gradient is kept in a named item, and a colour list whose colours are kept
// in another. The page keeps its own undo history, so Ctrl+Z takes back a
// palette drag, a stop drag or a change of the colour list as one step.
//
// The palette and the swatch sit in an element of the example's own type
// "exampleColorMixer", which hands each colour the palette sends up
// ("uiaColorChanged") to the swatch as a user's change.

#include "UI/UIElement.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{
class UIPlane;
}

namespace VeltoExample
{

class ExampleColorMixer : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateSelf(VeltoUI::UIPlane* pPlane);
    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* pData) override;
};

class ExampleColorsPage
{
public:
    static constexpr const char* Layer = "colors";
    static constexpr const char* SwatchId = "colorsSwatch";
    static constexpr const char* LabelId = "colorsSample";
    static constexpr const char* GradientId = "colorsGradient";
    static constexpr const char* ColorListId = "colorsList";

    // Registers "exampleColorMixer" with the application's allocator.
    static void registerTypes();
    // Binds the swatch to the label's text colour, the gradient editor and
    // the colour list to the page's items, and gives them their first
    // values.
    static void setUp(VeltoUI::UIPlane& rPlane);

private:
    // Where the gradient editor keeps its gradient ("gradient", as text).
    static VeltoCore::TResourceItem<const char*, VeltoCore::SString> theGradientStore;
    // Where the colour list keeps its colours ("colours", as text).
    static VeltoCore::TResourceItem<const char*, VeltoCore::SString> theColorListStore;
};

} // namespace VeltoExample
