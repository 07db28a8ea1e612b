#pragma once
// The multi-line text field (element type "multilineTextField"): a text
// field that wraps its text at the element's text width, takes Return as a
// line break (the window leaves it the focus on Return and drops it on
// Enter), moves its caret by lines with up and down, scrolls vertically by
// the wheel and draws only the lines in view, clipped to its box.
//
// It never shortens its text behind "..." and never cuts it.

#include "StandardUI/UITextFieldElement.h"

namespace VeltoUI
{

class UIMultilineTextFieldElement : public UITextFieldElement
{
public:
    UIMultilineTextFieldElement() = default;
    explicit UIMultilineTextFieldElement(UIPlane* pPlane);
    ~UIMultilineTextFieldElement() override;

    // The constructor the allocator registers for "multilineTextField".
    static UIElement* allocateSelf(UIPlane* pPlane);

    int getElemType() const override;
    // The text field's rule, and Return.
    bool canAccept(int iKey) override;
    // The text field's keys first; then up and down move the caret by one
    // line (false when there is no line there).
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    // The measured string wraps at the element's text width.
    void onTextWidthUpdated() override;
    // The text field's, then a clip to the box inset by 2 units.
    bool onTextPreRender(std::string& strText, Color& rColor, int& rCaretIndex) override;
    void onTextPostRender() override;
    // Scrolls by the delta within 0 ... getMaxTextScroll; always true.
    bool applyMouseWheelDelta(float fDelta) override;
    // Keeps only the lines in view (one more above and below) and moves the
    // text position down to the first of them.
    void modifyTextBeforeRender(VeltoCore::SVector2D& rPos, std::string& strText) override;
    // The text arrives wrapped already.
    float getTextWidthForRendering() const override { return 0.0f; }
    bool getAllowWheelScroll() const override { return true; }
    bool getAllowTextShortening() const override { return false; }
    bool getAllowTextScrolling() const override { return true; }
    bool getAllowTextCutting() override { return false; }

private:
    // Set while onTextWidthUpdated makes a flexible width valid (which calls
    // it again).
    bool myIsUpdatingWidth = false;
    // Whether onTextPreRender opened the clip that onTextPostRender closes.
    bool myHasOpenClip = false;
};

} // namespace VeltoUI
