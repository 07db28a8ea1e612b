/*
 * Answers string-measuring queries with the raster text of RenderUtils and CachedFontInfo. Float
 * sizes become whole pixel sizes, sizes come from RenderUtils::measureText, and line heights come
 * from the drawing cache's fonts.
 */
#include "Text/OpenGLStringMeasurer.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{

// NaN and sizes at or below -2147483520 give 0, which the font resolves to its default size. Large
// sizes clamp and the rest truncate, so 13.9 gives 13.
int measurerTruncateSize(float fSize)
{
    if(!(fSize == fSize) || fSize <= -2147483520.0f)
        return 0;
    if(fSize >= 2147483520.0f)
        return 2147483520;
    return static_cast<int>(fSize);
}

} // namespace

void OpenGLStringMeasurer::measureString(DrawingCache* pCache, const char* pcsText, const char* pcsFont, float fSize, Material*,
                                         float, float, VeltoCore::SVector2D& rOut)
{
    // A wrap width of 0 measures without wrapping.
    RenderUtils::measureText(pCache, pcsText, pcsFont, measurerTruncateSize(fSize), 0.0f, rOut);
}

float OpenGLStringMeasurer::getLineHeight(DrawingCache* pCache, const char* pcsFont, float fSize, Material*, float,
                                          float fSecondParam)
{
    const int iSize = measurerTruncateSize(fSize);
    // A null font id is looked up as the empty id; getFontInfo gives the first font for an unknown
    // id.
    CachedFontInfo* pFont = pCache && pCache->getFontManager() ? pCache->getFontManager()->getFontInfo(pcsFont ? pcsFont : "")
                                                               : nullptr;
    if(pFont)
        return pFont->getLineHeight(iSize) + fSecondParam + pFont->getExtraLineSpacing(iSize);
    // With no cache, manager or font, the line height is upToScreen(20) plus fSecondParam.
    return VeltoCore::upToScreen(20.0f) + fSecondParam;
}

} // namespace VeltoUI
