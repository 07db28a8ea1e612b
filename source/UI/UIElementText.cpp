// An element's text (PropertyText): storing it, shortened to the element's
// shortening width when it has one, formatting it from code with setTextExt,
// and putting texts and numbers into the element's PropertyTextFormat, which
// comes from resource data and is therefore checked before printf sees it.

#include "UI/UIElement.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "App/PropertyRegistry.h"
#include "Rendering/RenderUtils.h"
#include "UI/TextFormatGuard.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
// Results up to this length are formatted on the stack.
constexpr int g_iElementTextStackLength = 2046;
constexpr float g_fElementTextMinWidth = 1e-6f;
} // namespace

void UIElement::setText(const char* pcsText)
{
    float fMaxWidth = getNumProp(PropertyTextShorteningWidth);
    bool bLessPadding = doesPropertyExist(PropertyTextShorteningWidthLessPadding);
    if(bLessPadding || doesPropertyExist(PropertyTextShorteningWidthSizeMult))
    {
        // The box width of this element, or of the nearest sized ancestor.
        float fWidth = 0.0f;
        for(UIElement* pUp = this; pUp; pUp = pUp->getParentElement())
        {
            VeltoCore::SVector2D svSize;
            pUp->getBoxSize(svSize);
            fWidth = svSize.x;
            if(fWidth > g_fElementTextMinWidth)
                break;
        }
        if(bLessPadding)
            fMaxWidth = fWidth - 2.0f * getNumProp(PropertyTextShorteningWidthLessPadding);
        else
            fMaxWidth = fWidth * getNumProp(PropertyTextShorteningWidthSizeMult);
    }
    if(pcsText && fMaxWidth > 0.0f)
    {
        std::string strShortened(pcsText);
        RenderUtils::shortenString(getDrawingCache(), strShortened, getFontName(), static_cast<int>(myFontSize), fMaxWidth, "...");
        setStringProp(PropertyText, strShortened.c_str());
    }
    else
        setStringProp(PropertyText, pcsText ? pcsText : "");
    myIsCachedTextValid = false;
}

void UIElement::setTextExt(const char* pcsFormat, ...)
{
    if(!pcsFormat)
    {
        setText("");
        return;
    }
    char acBuffer[g_iElementTextStackLength + 2];
    va_list vaArgs;
    va_start(vaArgs, pcsFormat);
    // The first pass consumes its list; the second pass, for a long result,
    // needs a list of its own.
    va_list vaArgsAgain;
    va_copy(vaArgsAgain, vaArgs);
    int iLength = std::vsnprintf(acBuffer, sizeof(acBuffer), pcsFormat, vaArgs);
    va_end(vaArgs);
    if(iLength < 0)
    {
        va_end(vaArgsAgain);
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Element '%s': the text format \"%s\" could not be formatted; the text is unchanged.", getId(),
                               pcsFormat);
        return;
    }
    if(iLength <= g_iElementTextStackLength)
    {
        va_end(vaArgsAgain);
        setText(acBuffer);
        return;
    }
    std::vector<char> vecBuffer(static_cast<size_t>(iLength) + 2);
    std::vsnprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, vaArgsAgain);
    va_end(vaArgsAgain);
    setText(vecBuffer.data());
}

const char* UIElement::getText() const
{
    return getStringProp(PropertyText);
}

float UIElement::getTextAsNumber() const
{
    return getNumProp(PropertyText);
}

void UIElement::formatText(std::string& strText)
{
    const char* pcsFormat = getStringProp(PropertyTextFormat);
    if(!pcsFormat[0])
        return;
    switch(TextFormatGuard::classify(pcsFormat))
    {
    case TextFormatGuard::ArgKindNone:
        // A format with nothing to fill leaves the text alone.
        return;
    case TextFormatGuard::ArgKindText:
        TextFormatGuard::formatText(pcsFormat, strText.c_str(), strText);
        return;
    default:
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "Element '%s': PropertyTextFormat \"%s\" must hold one %%s and no other conversion; it is shown as plain text.",
                               getId(), pcsFormat);
        strText = pcsFormat;
        return;
    }
}

void UIElement::formatNumber(const VeltoCore::SUnitNumber& rNumber, bool bShowUnits, std::string& strOut)
{
    const char* pcsFormat = getStringProp(PropertyTextFormat);
    if(pcsFormat[0])
    {
        TextFormatGuard::ArgKindType eKind = TextFormatGuard::classify(pcsFormat);
        if(eKind != TextFormatGuard::ArgKindNumber && eKind != TextFormatGuard::ArgKindNone)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "Element '%s': PropertyTextFormat \"%s\" must hold one numeric conversion; the number is written plainly.", getId(),
                                   pcsFormat);
            pcsFormat = "";
        }
    }
    rNumber.toStringUsingFormat(pcsFormat, bShowUnits, strOut);
}

} // namespace VeltoUI
