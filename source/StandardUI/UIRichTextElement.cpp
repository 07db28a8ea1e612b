// The rich text: parsing and layout of the mark-up, the embedded elements,
// drawing, hit tests and scrolling.
//
// Sections: construction; parsing and layout; embedded elements; drawing
// and hit tests; scrolling.

#include "StandardUI/UIRichTextElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UISliderElement.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TokenizeUtils.h"

namespace VeltoUI
{

namespace
{
// Line step, in units converted by upToScreen, used when no font info is available.
constexpr float g_fRichTextFallbackLineStep = 5.0f;
// A value group sits between these two markers and is kept verbatim, so it may hold spaces, '=' or
// '}'.
constexpr const char* g_pcsRichGroupOpen = "___(((";
constexpr const char* g_pcsRichGroupClose = ")))___";

bool richIsSeparator(char c)
{
    // Both '\n' and '^' end a line; the parser later splits the text on both.
    return c == '\n' || c == '^';
}

// The mark-up with every further separator of a run replaced by "{br}\n".
std::string richExpandBreaks(const char* pcsText)
{
    std::string strOut;
    bool bInRun = false;
    // Example: "a\n\n\nb" becomes "a\n{br}\n{br}\nb", so each separator after the first in a run
    // yields its own "{br}" line.
    for(const char* p = pcsText; *p; p++)
    {
        if(!richIsSeparator(*p))
        {
            strOut += *p;
            bInRun = false;
            continue;
        }
        if(bInRun)
            strOut += "{br}\n";
        else
            strOut += *p;
        bInRun = true;
    }
    return strOut;
}

// One element line taken apart: the id and the name and value words, in
// order. Groups between the markers are one word each, kept verbatim.
struct SRichElementLine
{
    // The text after '{' up to the first space or '}'.
    std::string myId;
    // Alternating property names and values, taken in pairs by parseRichText.
    std::vector<std::string> myWords;
};

// Whether the line embeds an element ('{' and a '}' after it, outside any
// group), and its parts when it does.
bool richParseElementLine(const std::string& strLine, SRichElementLine& rOut, bool& rUnclosedGroup)
{
    rUnclosedGroup = false;
    // Returns false when there is no '{' or no '}' after it. Any text before the '{' is ignored.
    size_t iOpen = strLine.find('{');
    if(iOpen == std::string::npos || strLine.find('}', iOpen) == std::string::npos)
        return false;
    size_t i = iOpen + 1;
    while(i < strLine.size() && strLine[i] != ' ' && strLine[i] != '}')
        rOut.myId += strLine[i++];
    std::string strWord;
    // An empty group is still a word (an empty value).
    bool bWordHasGroup = false;
    // Empty words are dropped, except a word that came from a group, which is kept even when
    // empty.
    auto endWord = [&]() {
        if(!strWord.empty() || bWordHasGroup)
            rOut.myWords.push_back(strWord);
        strWord.clear();
        bWordHasGroup = false;
    };
    size_t iOpenLength = std::strlen(g_pcsRichGroupOpen);
    size_t iCloseLength = std::strlen(g_pcsRichGroupClose);
    while(i < strLine.size())
    {
        // Example: "{btn text=___(((Hi there)))___ w=40}" gives the id "btn" and the words "text",
        // "Hi there", "w", "40".
        if(strLine.compare(i, iOpenLength, g_pcsRichGroupOpen) == 0)
        {
            size_t iStart = i + iOpenLength;
            size_t iClose = strLine.find(g_pcsRichGroupClose, iStart);
            if(iClose == std::string::npos)
            {
                // No end marker: the rest of the line is the value.
                rUnclosedGroup = true;
                strWord += strLine.substr(iStart);
                // With an unclosed group, a trailing '}' is the element's closing brace and is
                // removed from the value.
                if(!strWord.empty() && strWord.back() == '}')
                    strWord.pop_back();
                i = strLine.size();
                break;
            }
            strWord += strLine.substr(iStart, iClose - iStart);
            bWordHasGroup = true;
            i = iClose + iCloseLength;
            continue;
        }
        char c = strLine[i++];
        // The first '}' outside a group ends the element; anything after it on the line is
        // ignored.
        if(c == '}')
            break;
        // Space and '=' both end a word, so "a=b" and "a b" parse the same.
        if(c == ' ' || c == '=')
            endWord();
        else
            strWord += c;
    }
    endWord();
    return true;
}
} // namespace

// ==========================================================================
// Construction
// ==========================================================================

UIRichTextElement::UIRichTextElement(UIPlane* pPlane) : UIZoomWindowElement(pPlane)
{
    UIRichTextElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

// Unlike releaseObjects, the destructor deletes the embedded elements at once rather than queuing
// them on the plane.
UIRichTextElement::~UIRichTextElement()
{
    // The plane may be going too: the elements go with this one.
    for(SRichObject* pObject : myObjects)
    {
        if(pObject->element)
        {
            // The parent link is cleared before deletion.
            pObject->element->setParent(nullptr);
            delete pObject->element;
        }
        delete pObject;
    }
    myObjects.clear();
}

UIElement* UIRichTextElement::allocateSelf(UIPlane* pPlane)
{
    return new UIRichTextElement(pPlane);
}

void UIRichTextElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIZoomWindowElement::onAllocated(pOwner);
    myContentHeight = 0.0f;
    // The text is parsed lazily, on the first update, render or content-size request.
    myNeedsParse = true;
}

void UIRichTextElement::postInit()
{
    UIZoomWindowElement::postInit();
    // The flag is set again after init, so the text as finally set up is parsed.
    myNeedsParse = true;
}

void UIRichTextElement::onDeallocated()
{
    // The embedded elements are released while the plane is still reachable, so they can be queued
    // for deletion.
    releaseObjects();
    UIZoomWindowElement::onDeallocated();
}

int UIRichTextElement::getElemType() const
{
    return UiElemRichText;
}

float UIRichTextElement::getMinZoom()
{
    // Min and max zoom are both 1, so the text never zooms; the zoom window is used only for
    // panning.
    return 1.0f;
}

float UIRichTextElement::getMaxZoom()
{
    return 1.0f;
}

bool UIRichTextElement::getAllowWheelScroll() const
{
    return true;
}

// ==========================================================================
// Parsing and layout
// ==========================================================================

void UIRichTextElement::releaseObjects()
{
    // Each record is deleted at once; only its element may be deferred. myObjects is empty
    // afterwards.
    UIPlane* pPlane = getUIPlane();
    for(SRichObject* pObject : myObjects)
    {
        if(UIElement* pElement = pObject->element)
        {
            // An embedded button may be in its own release (its action set
            // this text): it goes at the end of the tick.
            pElement->setParent(nullptr);
            if(pPlane)
                pPlane->queueDetachedForDeletion(pElement);
            else
                delete pElement;
        }
        delete pObject;
    }
    myObjects.clear();
}

void UIRichTextElement::getLayoutFont(std::string& rName, int& rSize) const
{
    // myFontName wins over the font property; the size is truncated to an int.
    rName = myFontName;
    if(rName.empty() && doesPropertyExist(PropertyFont))
        rName = getStringProp(PropertyFont);
    rSize = static_cast<int>(myFontSize);
}

int UIRichTextElement::getNestingDepth() const
{
    int iDepth = 0;
    // Counts rich text ancestors, which parseRichText compares with MaxNesting.
    for(VeltoCore::TResourceItem<int, int>* pUp = getParent(); pUp; pUp = pUp->getParent())
        if(dynamic_cast<UIRichTextElement*>(pUp))
            iDepth++;
    return iDepth;
}

void UIRichTextElement::parseIfNeeded()
{
    // Nothing is parsed while the flag is clear. Without a text property the flag stays set.
    if(!myNeedsParse || !doesPropertyExist(PropertyText))
        return;
    std::string strText;
    getTextAsString(strText, nullptr);
    parseRichText(strText.c_str());
}

void UIRichTextElement::parseRichText(const char* pcsText)
{
    // Each parse replaces all earlier objects. The flag is cleared before the null check, so null
    // text leaves empty content of height 0.
    releaseObjects();
    myContentHeight = 0.0f;
    myNeedsParse = false;
    if(!pcsText)
        return;

    // Per call: a rich text embedded here parses while this parse runs.
    std::string strWork = richExpandBreaks(pcsText);
    std::vector<char*> vecLines;
    // vecLines points into strWork, which must stay alive and unchanged through the loop below.
    VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(strWork.data(), "\n^", vecLines);

    Window* pWindow = getParentWindow();
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    std::string strFont;
    int iFontSize = 0;
    getLayoutFont(strFont, iFontSize);
    if(myTextWidth < 0.0f)
        ensureFlexibleWidthValid();
    // A negative text width, left after the ensure step, wraps at 0 instead.
    float fWrapWidth = std::max(0.0f, myTextWidth);
    CachedFontInfo* pFontInfo = pWindow && pWindow->getFontManager() ? pWindow->getFontManager()->getFontInfo(strFont.c_str()) : nullptr;
    // The line step is the font's line height plus its extra spacing at this size.
    float fLineStep = pFontInfo ? pFontInfo->getLineHeight(iFontSize) + pFontInfo->getExtraLineSpacing(iFontSize)
                                : VeltoCore::upToScreen(g_fRichTextFallbackLineStep);
    // The left padding indents text lines only; embedded elements are placed from fX alone.
    float fIndent = getNumProp(PropertyRtPaddingLeft);

    UIPlane* pPlane = getUIPlane();
    int iCollection = getPlaneCollectionId();
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    VeltoCore::TResourceCollection<int, int>* pCollection = nullptr;
    // Elements can be created only when the plane's collection id is non-negative and its
    // collection loads. Otherwise element lines fall through to text.
    if(iCollection >= 0 && pResources->ensureCollectionLoaded(iCollection))
        pCollection = pResources->getCollection(iCollection);

    // Layout cursor: fX moves right across the elements of a row, fY moves down, and fRowHeight is
    // the tallest element in the current row.
    float fX = 0.0f;
    float fY = 0.0f;
    float fRowHeight = 0.0f;
    for(char* pcsLine : vecLines)
    {
        std::string strLine(pcsLine);
        if(strLine == "{br}")
        {
            // A "{br}" line closes the row: it moves down by the row's height plus one line step
            // and restarts at the left.
            fY += fRowHeight + fLineStep;
            fX = 0.0f;
            fRowHeight = 0.0f;
            continue;
        }
        SRichElementLine parts;
        bool bUnclosed = false;
        UIElement* pEmbedded = nullptr;
        // Collects the line's property values, to be laid over the created element.
        VeltoCore::TResourceItem<int, int> scratch("values");
        if(richParseElementLine(strLine, parts, bUnclosed))
        {
            VeltoCore::TResourceItem<int, int>* pDefinition = pCollection && !parts.myId.empty() ? pCollection->getItemById(parts.myId.c_str()) : nullptr;
            bool bIsRichText = pDefinition && std::strcmp(pDefinition->getStringProp(PropertyElemType), "richText") == 0;
            // An element that would embed its own definition, or go past MaxNesting levels of rich
            // text, is refused and its line is shown as plain text.
            if(bIsRichText && (pDefinition == getOwnDefinition() || getNestingDepth() + 1 > MaxNesting))
            {
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "UIRichTextElement::parseRichText: '%s' would embed rich text '%s' %s; the line is shown as text.", getId(),
                                       parts.myId.c_str(), pDefinition == getOwnDefinition() ? "inside itself" : "nested too deeply");
                pDefinition = nullptr;
            }
            if(pDefinition && pPlane)
            {
                if(bUnclosed)
                    VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                           "UIRichTextElement::parseRichText: '%s', element '%s': a value group has no end marker; it runs to the end of "
                                           "the line.",
                                           getId(), parts.myId.c_str());
                const VeltoCore::PropertyMapper& rMapper = VeltoCore::PropertyMapper::getInstance();
                // Words are read as name and value pairs. A trailing name without a value is
                // logged and stops the loop, and names that map to PropertyNone are skipped
                // silently.
                for(size_t i = 0; i < parts.myWords.size(); i += 2)
                {
                    if(i + 1 >= parts.myWords.size())
                    {
                        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                               "UIRichTextElement::parseRichText: '%s', element '%s': '%s' has no value; it is skipped.", getId(),
                                               parts.myId.c_str(), parts.myWords[i].c_str());
                        break;
                    }
                    int iProperty = rMapper.mapProperty(parts.myWords[i].c_str());
                    if(iProperty == VeltoCore::PropertyNone)
                        continue;
                    scratch.setFromString(iProperty, parts.myWords[i + 1].c_str());
                }
                // If creation yields no element, the line is shown as plain text below.
                pEmbedded = pCollection->createItemOfTypeFrom<UIElement, UIPlane>(pDefinition, pPlane, nullptr, pPlane->getAllocator());
            }
        }
        if(pEmbedded)
        {
            // The line's values are merged over the definition's, and the eval cache is reset so
            // the merged values take effect.
            pEmbedded->mergeResourcesFrom(&scratch, pPlane->getAllocator());
            pEmbedded->resetEvalCache(true);
            // Not a child (see the head note); setParent still tells this
            // element of it as of a child that joins (onChildAttached).
            pEmbedded->setParent(this);
            // The element is put on the embedded layer and then shown, before its size is read.
            pEmbedded->setStringProp(PropertyLayer, EmbeddedLayer);
            pEmbedded->show(true, nullptr, 0, true);
            VeltoCore::SVector2D svSize;
            pEmbedded->getBoxSize(svSize);
            // An element with a zero box but with text is sized by measuring that text: width 0
            // and the text's height.
            if(static_cast<int>(svSize.x) == 0 && static_cast<int>(svSize.y) == 0 && pEmbedded->doesPropertyExist(PropertyText))
            {
                std::string strOwnFont(pEmbedded->getFontName());
                VeltoCore::SVector2D svText;
                RenderUtils::measureText(pCache, pEmbedded->getText(), strOwnFont.c_str(), static_cast<int>(pEmbedded->getFontSize()),
                                         pEmbedded->getTextWidth(), svText);
                svSize = VeltoCore::SVector2D(0.0f, svText.y);
            }
            float fGap = 0.0f;
            // An RtPaddingLeft value on the line gives a gap before the element. With data type 1
            // it is parsed from its string and converted by upToScreen; otherwise its number is
            // used as is.
            if(scratch.doesPropertyExist(PropertyRtPaddingLeft))
            {
                if(scratch.getPropertyDataType(PropertyRtPaddingLeft) == 1)
                    fGap = VeltoCore::upToScreen(VeltoCore::StringUtils::convertStringToNumber(scratch.getStringProp(PropertyRtPaddingLeft)));
                else
                    fGap = scratch.getNumProp(PropertyRtPaddingLeft);
            }
            auto* pObject = new SRichObject();
            pObject->type = SRichObject::TypeElement;
            pObject->element = pEmbedded;
            // Objects store the element's centre. Example: fX 0, gap 4, width 40 give x = 24, and
            // fX becomes 44.
            pObject->x = fX + fGap + svSize.x * 0.5f;
            pObject->y = fY + svSize.y * 0.5f;
            myObjects.push_back(pObject);
            fX += fGap + svSize.x;
            fRowHeight = std::max(fRowHeight, svSize.y);
            continue;
        }
        VeltoCore::SVector2D svText;
        // A text line is measured at the wrap width and placed at the current row top, offset by
        // the indent and by fX. It moves fY down by its height but leaves fX and fRowHeight as
        // they are.
        RenderUtils::measureText(pCache, strLine.c_str(), strFont.c_str(), iFontSize, fWrapWidth, svText);
        auto* pObject = new SRichObject();
        pObject->type = SRichObject::TypeText;
        pObject->text = strLine;
        pObject->x = fIndent + fX;
        pObject->y = fY;
        myObjects.push_back(pObject);
        fY += svText.y;
    }
    // Any row still open adds its height to the content height.
    myContentHeight = fY + fRowHeight;
    // The slider's range is refreshed after every parse.
    updateRelatedSlider();
}

void UIRichTextElement::getContentSize(VeltoCore::SVector2D& rOut)
{
    // Parses first, so the height matches the current text; the width is always the box width.
    parseIfNeeded();
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    rOut = VeltoCore::SVector2D(svBox.x, myContentHeight);
}

void UIRichTextElement::setText(const char* pcsText)
{
    UIZoomWindowElement::setText(pcsText);
    // Unlike the lazy path, setText parses at once, replacing the embedded elements immediately.
    parseRichText(pcsText);
}

void UIRichTextElement::updateOwnData(SUpdateInfo& rInfo)
{
    UIZoomWindowElement::updateOwnData(rInfo);
    parseIfNeeded();
}

void UIRichTextElement::onTimerTick(int64_t iTick)
{
    UIZoomWindowElement::onTimerTick(iTick);
    // The embedded elements are not children: they tick here.
    for(size_t i = 0; i < myObjects.size(); i++)
        if(UIElement* pElement = myObjects[i]->element)
            pElement->onTimerTick(iTick);
}

// ==========================================================================
// Embedded elements
// ==========================================================================

UIElement* UIRichTextElement::getObjectById(const char* pcsId) const
{
    // A null id finds nothing; otherwise the first embedded element with a matching id is
    // returned.
    if(!pcsId)
        return nullptr;
    for(SRichObject* pObject : myObjects)
        if(pObject->element && std::strcmp(pObject->element->getId(), pcsId) == 0)
            return pObject->element;
    return nullptr;
}

void UIRichTextElement::hideObjectGroup(const char* pcsGroup)
{
    if(!pcsGroup)
        return;
    // Hides only embedded elements whose group id matches; text lines are unaffected.
    for(SRichObject* pObject : myObjects)
        if(pObject->element && std::strcmp(pObject->element->getStringProp(PropertyRtGroupId), pcsGroup) == 0)
            pObject->element->setIsVisible(false);
}

void UIRichTextElement::getEntireText(std::string& strOut) const
{
    // Only text lines are joined, each followed by a blank line; embedded elements contribute
    // nothing.
    strOut.clear();
    for(SRichObject* pObject : myObjects)
        if(pObject->type == SRichObject::TypeText)
        {
            strOut += pObject->text;
            strOut += "\n\n";
        }
}

void UIRichTextElement::setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor)
{
    // Ids not found among the embedded elements go to the base class.
    UIElement* pEmbedded = getObjectById(pcsChildId);
    if(!pEmbedded)
    {
        UIZoomWindowElement::setTextForChild(pcsChildId, strText, pColor);
        return;
    }
    // "__none__" clears the text; this also changes the caller's string.
    if(strText == "__none__")
        strText.clear();
    pEmbedded->setText(strText.c_str());
    if(pColor)
        pEmbedded->setAsColor(PropertyTextColor, *pColor);
}

void UIRichTextElement::setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor, float fMaxWidth)
{
    UIElement* pEmbedded = getObjectById(pcsChildId);
    if(!pEmbedded)
    {
        UIZoomWindowElement::setTextForChild(pcsChildId, strText, pColor, fMaxWidth);
        return;
    }
    if(strText == "__none__")
        strText.clear();
    // A positive width shortens the text from the end with "..." using the element's font. The
    // result is then passed to the three-argument overload.
    if(fMaxWidth > 0.0f)
    {
        Window* pWindow = getParentWindow();
        std::string strFont(pEmbedded->getFontName());
        RenderUtils::shortenStringFromTheEnd(pWindow ? pWindow->getDrawingCache() : nullptr, strText, strFont.c_str(),
                                             static_cast<int>(pEmbedded->getFontSize()), fMaxWidth, "...", false, 1.0f);
    }
    setTextForChild(pcsChildId, strText, pColor);
}

void UIRichTextElement::setTextForChild(const char* pcsChildId, const char* pcsSubchildId, std::string& strText, Color* pColor)
{
    UIElement* pEmbedded = getObjectById(pcsChildId);
    // Looks for the sub-child inside the embedded element and falls back to the base class if
    // either is missing.
    UIElement* pTarget = pEmbedded && pcsSubchildId ? pEmbedded->getChildById(pcsSubchildId, true, true) : nullptr;
    if(!pTarget)
    {
        UIZoomWindowElement::setTextForChild(pcsChildId, pcsSubchildId, strText, pColor);
        return;
    }
    pTarget->setText(strText.c_str());
    if(pColor)
        pTarget->setAsColor(PropertyTextColor, *pColor);
}

void UIRichTextElement::setIsVisibleForChild(const char* pcsChildId, bool bVisible)
{
    if(UIElement* pEmbedded = getObjectById(pcsChildId))
        pEmbedded->setIsVisible(bVisible);
    else
        UIZoomWindowElement::setIsVisibleForChild(pcsChildId, bVisible);
}

// ==========================================================================
// Drawing and hit tests
// ==========================================================================

void UIRichTextElement::renderZoomedContents(const VeltoCore::TRect2D<float>& /*rClip*/, float fOpacity, float fScale)
{
    // Parses before drawing, so a pending text change is laid out first.
    parseIfNeeded();
    Window* pWindow = getParentWindow();
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    if(!pCache)
        return;
    float fLeft = 0.0f;
    float fTop = 0.0f;
    getContentTopLeft(fLeft, fTop);

    Color colText(0.0f, 0.0f, 0.0f, 1.0f);
    // Text color defaults to opaque black, and the selected color defaults to the text color. Both
    // take the opacity into their alpha.
    getAsColor(PropertyTextColor, colText);
    Color colSelected = colText;
    getAsColor(PropertySelectedTextColor, colSelected);
    colText.a *= fOpacity;
    colSelected.a *= fOpacity;
    Color colShadow;
    // The shadow is drawn only when its color property exists and its red channel is not negative.
    bool bShadow = getAsColor(PropertyTextShadowColor, colShadow) && colShadow.r >= 0.0f;
    colShadow.a *= fOpacity;
    std::string strFont;
    int iFontSize = 0;
    getLayoutFont(strFont, iFontSize);
    float fWrapWidth = std::max(0.0f, myTextWidth);
    for(size_t i = 0; i < myObjects.size(); i++)
    {
        SRichObject* pObject = myObjects[i];
        if(pObject->type == SRichObject::TypeElement)
        {
            // Hidden embedded elements are skipped. Visible ones render at the content top-left
            // plus their stored centre.
            if(pObject->element && pObject->element->getIsVisible())
                pObject->element->render(VeltoCore::SVector2D(fLeft + pObject->x, fTop + pObject->y), fOpacity, fScale);
            continue;
        }
        // Text lines are drawn left and top aligned at their stored position, wrapped at the same
        // width used in layout.
        pCache->addOrMeasureText(pObject->text.c_str(), strFont.c_str(), iFontSize, fLeft + pObject->x, fTop + pObject->y, colText, HorAlignLeft,
                                 VertAlignTop, 0.0f, nullptr, bShadow ? &colShadow : nullptr, &getTextShadowOffset(), fWrapWidth, false,
                                 &colSelected, 1.0f, false);
    }
}

void UIRichTextElement::getContentTopLeft(float& rLeft, float& rTop)
{
    // The horizontal pan is not applied: the content is as wide as the box.
    VeltoCore::SVector2D svContentOrigin;
    windowToScreen(VeltoCore::SVector2D(0.0f, 0.0f), svContentOrigin, 1.0f);
    VeltoCore::SVector2D svCentre;
    float fScale = 1.0f;
    getGlobalPosition(svCentre, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // The box is scaled around its global centre, and the top is moved by the content origin's y,
    // which carries the vertical pan.
    rLeft = svCentre.x - svBox.x * fScale * 0.5f;
    rTop = svCentre.y - svBox.y * fScale * 0.5f + svContentOrigin.y;
}

UIElement* UIRichTextElement::getObjectAt(float fX, float fY)
{
    float fLeft = 0.0f;
    float fTop = 0.0f;
    getContentTopLeft(fLeft, fTop);
    for(SRichObject* pObject : myObjects)
    {
        UIElement* pElement = pObject->element;
        if(!pElement || !pElement->getIsVisible())
            continue;
        VeltoCore::SVector2D svLocal;
        pElement->getLocalPosition(svLocal, nullptr, nullptr);
        VeltoCore::SVector2D svSize;
        pElement->getBoxSize(svSize);
        // The hit rectangle is centred on the stored position plus the element's own local offset,
        // with the element's box size.
        VeltoCore::TRect2D<float> rcObject(fLeft + pObject->x + svLocal.x - svSize.x * 0.5f, fTop + pObject->y + svLocal.y - svSize.y * 0.5f,
                                           svSize.x, svSize.y);
        // The first matching object in layout order wins.
        if(rcObject.contains(fX, fY))
            return pElement;
    }
    return nullptr;
}

UIElement* UIRichTextElement::getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells)
{
    // Embedded elements are tested before the base class's children.
    if(UIElement* pFound = getObjectAt(fX, fY))
        return pFound;
    return UIZoomWindowElement::getChildAtRecursive(fX, fY, bChildrenOnly, bIntoCells);
}

UIElement* UIRichTextElement::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                          float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    if(UIElement* pFound = getObjectAt(svPoint.x, svPoint.y))
        return pFound;
    return UIZoomWindowElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells);
}

// ==========================================================================
// Scrolling
// ==========================================================================

void UIRichTextElement::updateRelatedSlider()
{
    // The slider counts pixels of the pan (its range the overflow), which
    // is what scrollOnSlider reads back; the zoom window's fraction would
    // not match that range.
    UISliderElement* pSlider = getRelatedSliderElement();
    if(!pSlider)
        return;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // The overflow is truncated to whole pixels. Example: content 530 in a 400 box gives a slider
    // range of 130.
    int iOverflow = static_cast<int>(myContentHeight - svBox.y);
    // When the content fits, the slider is disabled with max 1 and value 0.
    if(iOverflow < 1)
    {
        pSlider->setIsEnabled(false);
        pSlider->setMaxValue(1.0f);
        pSlider->setValue(0.0f);
        return;
    }
    pSlider->setIsEnabled(true);
    pSlider->setMaxValue(static_cast<float>(iOverflow));
    // The slider value is the current pan, capped at the overflow.
    pSlider->setValue(std::min(myPan.y, static_cast<float>(iOverflow)));
}

void UIRichTextElement::scrollOnSlider(UISliderElement* pSlider)
{
    if(!pSlider)
        return;
    // The slider value becomes the vertical pan in pixels; the horizontal pan is kept.
    VeltoCore::SVector2D svPan(myPan.x, pSlider->getValue());
    setPanSuppressingSlider(svPan, true);
}

bool UIRichTextElement::applyMouseWheelDelta(float fDelta)
{
    UISliderElement* pSlider = getRelatedSliderElement();
    // Returns false when there is no slider, leaving the wheel event unhandled here.
    if(!pSlider)
        return false;
    // A positive delta pans toward the top. The pan is floored at 0 here, and the slider value is
    // capped at the slider's max.
    VeltoCore::SVector2D svPan(myPan.x, std::max(0.0f, myPan.y - fDelta));
    setPanSuppressingSlider(svPan, true);
    if(pSlider->getIsEnabled())
        pSlider->setValue(std::min(myPan.y, pSlider->getMaxValue()));
    return true;
}

} // namespace VeltoUI
