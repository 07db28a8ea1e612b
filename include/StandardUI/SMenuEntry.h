#pragma once
// One entry of a menu (UIMenuElement): what the provider gave for it, where
// the layout put it and its highlight. Menus keep entries by value, in
// display order.

#include <string>

#include "Animation/AnimatedValue.h"

namespace VeltoUI
{

struct SMenuEntry
{
    // The separator id.
    static constexpr const char* SeparatorId = "__sep__";
    // Highlights fade in and out over this many seconds on clock 2.
    static constexpr float HighlightDuration = 0.15f;

    bool getIsSeparator() const { return myId == SeparatorId; }
    // Fades the highlight out; with bInstant it drops to 0 at once.
    void deselect(bool bInstant);

    std::string myId;
    std::string myLabel;
    // Kept as the provider gave it, "__none__" included.
    std::string myAction;
    std::string myActionValue;
    std::string myActionValue2;
    std::string myActionValue3;
    std::string mySubmenu;
    std::string myIcon;
    std::string myShortcutText;
    // Left edge and vertical centre, relative to the menu's top-left corner.
    float myX = 0.0f;
    float myY = 0.0f;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    float myIconHalfWidth = 0.0f;
    float myTextOffset = 0.0f;
    bool myIsEnabled = true;
    bool myIsCheckmarkItem = false;
    bool myIsChecked = false;
    // Free for the main menu mirror; -1 when built.
    int myTag = -1;
    // 0 not highlighted, 1 fully highlighted.
    AnimatedValue myHighlight;
    // The provider index the entry was built from (separators collapse and
    // debug-only ids are skipped, so entries and provider items need not
    // line up).
    int myProviderIndex = -1;
};

} // namespace VeltoUI
