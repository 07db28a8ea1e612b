#pragma once
// The rich text (element type "richText"): a text in a small mark-up of
// plain lines, explicit empty lines and other UI elements embedded by the id
// of their definition, laid out top to bottom and scrolled vertically through
// the zoom window's pan and a related slider. It never zooms.
//
// Mark-up: lines are separated by '\n' or '^'; each further separator of a
// run is one empty line. A line "{id name=value name2=value2}" embeds a new
// element made from the definition "id" of the plane's collection, with
// those property values; a value with spaces or '=' is written between
// "___(((" and ")))___" (an unclosed group takes the rest of the line). A
// name without a value is skipped, logged. A line whose id names no
// definition is shown whole as text.
//
// The mark-up is trusted application data: it creates elements from any
// definition and sets any registered property on them. The toolkit never
// feeds user-typed text into it.
//
// Embedded elements are not children in the element tree: they are drawn
// and hit-tested through the laid-out objects and carry the layer
// "___richTextLayer___". A new text (even from an action fired by an
// embedded button) replaces them, and the old ones are deleted at the end of
// the tick. A rich text may embed another rich text; one that would embed
// itself, or nesting deeper than 4, lays that line out as text (logged).
//
// Threads: under the global lock, as every element.

#include <string>
#include <vector>

#include "StandardUI/SRichObject.h"
#include "StandardUI/UIZoomWindowElement.h"

namespace VeltoUI
{

class UIRichTextElement : public UIZoomWindowElement
{
public:
    // The layer every embedded element carries.
    static constexpr const char* EmbeddedLayer = "___richTextLayer___";
    // Rich texts nested inside one another up to this depth lay out.
    static constexpr int MaxNesting = 4;

    UIRichTextElement() = default;
    explicit UIRichTextElement(UIPlane* pPlane);
    ~UIRichTextElement() override;

    // The constructor the allocator registers for "richText".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Overridden element operations ----------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void postInit() override;
    void onDeallocated() override;
    int getElemType() const override;
    // An embedded element under the point first, then the element tree.
    UIElement* getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells) override;
    // Answers for points outside its own box.
    bool getIsHitInsideBox() const override { return false; }
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                           float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override;
    // Stores the text and lays it out at once.
    void setText(const char* pcsText) override;
    // Scrolls by the wheel through the related slider; false without one.
    bool applyMouseWheelDelta(float fDelta) override;
    bool getAllowWheelScroll() const override;
    void updateOwnData(SUpdateInfo& rInfo) override;
    // An embedded element with the id gets the text (and colour); else the
    // element tree's child.
    void setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor, float fMaxWidth) override;
    void setTextForChild(const char* pcsChildId, const char* pcsSubchildId, std::string& strText, Color* pColor) override;
    void setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor) override;
    void setIsVisibleForChild(const char* pcsChildId, bool bVisible) override;
    void onTimerTick(int64_t iTick) override;

    // ---- Zoom window slots ---------------------------------------------------
    float getMinZoom() override;
    float getMaxZoom() override;
    void renderZoomedContents(const VeltoCore::TRect2D<float>& rClip, float fOpacity, float fScale) override;
    // (box width, content height), parsing first when needed.
    void getContentSize(VeltoCore::SVector2D& rOut) override;
    // The slider's range is the content's overflow; disabled when nothing
    // overflows.
    void updateRelatedSlider() override;
    void scrollOnSlider(UISliderElement* pSlider) override;

    // ---- Rich text ---------------------------------------------------------------
    // Parses and lays out the mark-up (null: nothing).
    void parseRichText(const char* pcsText);
    // The first visible embedded element whose rectangle holds the window
    // point; null when none.
    UIElement* getObjectAt(float fX, float fY);
    // The first embedded element with that PropertyId; null when none.
    UIElement* getObjectById(const char* pcsId) const;
    // Every embedded element of the group (PropertyRtGroupId) is hidden.
    void hideObjectGroup(const char* pcsGroup);
    // Every text line, each followed by "\n\n".
    void getEntireText(std::string& strOut) const;

    const std::vector<SRichObject*>& getObjects() const { return myObjects; }
    float getContentHeight() const { return myContentHeight; }
    bool getNeedsParse() const { return myNeedsParse; }

private:
    // Hands the objects' elements to the plane for deletion at the end of
    // the tick and empties the list.
    void releaseObjects();
    void parseIfNeeded();
    // The window point where the content's origin is drawn (the element's
    // left edge, the vertical pan applied).
    void getContentTopLeft(float& rLeft, float& rTop);
    // How many rich texts hold this one (through embedded objects).
    int getNestingDepth() const;
    // The font of the layout: cached name, else PropertyFont.
    void getLayoutFont(std::string& rName, int& rSize) const;

    std::vector<SRichObject*> myObjects;
    float myContentHeight = 0.0f;
    bool myNeedsParse = true;
};

} // namespace VeltoUI
