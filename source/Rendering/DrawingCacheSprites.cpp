// The drawing cache's sprites: single sprites, deep sprites, nine-slice
// images and tiled areas, all queued through their batches.
//
// Sections: sprites, nine-slices and tiles.

#include "Rendering/DrawingCache.h"

#include "Rendering/TextureManager.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/SUVSet.h"

#include <cmath>
#include <string>
#include <vector>

namespace VeltoUI
{

namespace
{
// Sets a flag for as long as it lives.
class SFlagGuard
{
public:
    // The constructor raises the flag and the destructor lowers it, so the flag drops on every
    // return path. The flag is set to false, not back to its earlier value, so when two guards
    // share one flag, the inner one clears it on leaving.
    explicit SFlagGuard(bool& rFlag) : myFlag(rFlag) { myFlag = true; }
    ~SFlagGuard() { myFlag = false; }
    SFlagGuard(const SFlagGuard&) = delete;
    SFlagGuard& operator=(const SFlagGuard&) = delete;

private:
    // A reference to the caller's flag, which must outlive the guard.
    bool& myFlag;
};
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Sprites, nine-slices and tiles
// ---------------------------------------------------------------------------

void DrawingCache::addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX,
                             float fScaleY, float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords,
                             bool bProgressIsFrame, const Color* pColor)
{
    // Near-invisible sprites return before any sequence lookup.
    if(fOpacity < 0.000001f)
        return;
    int iFrame = -1;
    CachedSequence* pSequence = getCachedSequence(pcsName, &iFrame);
    if(!pSequence)
        return;
    // A frame carried in the name (iFrame >= 0) replaces fProgress and switches to frame mode. For
    // example, a name that yields frame 3 draws frame 3 whatever progress was passed.
    if(iFrame >= 0)
    {
        fProgress = static_cast<float>(iFrame);
        bProgressIsFrame = true;
    }
    // The extra info is passed only when a colour is given; otherwise a null pointer goes to the
    // sequence.
    SExtraSeqDrawInfo extra;
    if(pColor)
        extra.myColor = *pColor;
    pSequence->addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY, fProgress, bPremultiply, true, pCoords,
                         bProgressIsFrame, pColor ? &extra : nullptr);
}

void DrawingCache::addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale,
                             float fProgress, bool bPremultiply, const Color* pColor)
{
    // The uniform-scale form: the one scale is used for both axes, with no texture rectangle and
    // progress not treated as a frame.
    addSprite(pcsName, fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, nullptr, false, pColor);
}

void DrawingCache::addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX,
                                 float fScaleY, float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords,
                                 bool bProgressIsFrame, float fZ, bool bPerspective)
{
    if(fOpacity < 0.000001f)
        return;
    int iFrame = -1;
    // Looked up per perspective setting; the frame in the name overrides progress exactly as in
    // addSprite.
    CachedDeepSequence* pSequence = getCachedDeepSequence(pcsName, &iFrame, bPerspective);
    if(!pSequence)
        return;
    if(iFrame >= 0)
    {
        fProgress = static_cast<float>(iFrame);
        bProgressIsFrame = true;
    }
    // Depth goes in as fZ; the two trailing values are always zero here.
    pSequence->addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY, fProgress, bPremultiply, true, pCoords,
                         bProgressIsFrame, nullptr, fZ, 0.0f, 0.0f);
}

void DrawingCache::addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale,
                                 float fProgress, bool bPremultiply, float fZ, bool bPerspective)
{
    // The uniform-scale form of the deep sprite, with no texture rectangle.
    addDeepSprite(pcsName, fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, nullptr, false, fZ,
                  bPerspective);
}

// Succeeds only if the sequence exists and the texture manager knows the bare name, which
// splitFrame strips of its frame part. rName is filled whenever the first check passes, even if
// null is returned afterwards.
CachedSequence* DrawingCache::getRegisteredSequence(const char* pcsName, std::string& rName)
{
    if(!myTextureManager || !pcsName)
        return nullptr;
    int iFrame = -1;
    CachedSequence* pSequence = getCachedSequence(pcsName, &iFrame);
    rName = splitFrame(pcsName, &iFrame);
    if(!pSequence || !myTextureManager->getTexture(rName.c_str()))
        return nullptr;
    return pSequence;
}

void DrawingCache::addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                                     float fCornerWidth, float fCornerHeight, const Color* pColor)
{
    // The flag stays raised for the whole nine-slice and is cleared on every return.
    const SFlagGuard guardPieces(myIsQueuingPieces);
    std::string strName;
    CachedSequence* pSequence = getRegisteredSequence(pcsName, strName);
    if(!pSequence)
        return;
    SExtraSeqDrawInfo extra;
    const SExtraSeqDrawInfo* pExtra = nullptr;
    if(pColor)
    {
        extra.myColor = *pColor;
        pExtra = &extra;
    }
    int iRealWidth = 0;
    int iRealHeight = 0;
    myTextureManager->getTextureRealDims(strName.c_str(), iRealWidth, iRealHeight);
    const int iFileWidth = myTextureManager->getFileWidth(strName.c_str());
    const int iFileHeight = myTextureManager->getFileHeight(strName.c_str());
    if(iFileWidth < 1 || iFileHeight < 1)
        return;
    const double dW = iFileWidth;
    const double dH = iFileHeight;
    const float fW = static_cast<float>(dW);
    const float fH = static_cast<float>(dH);
    // Margins and spans are fractions of the file size. For example, a file 64 wide with a real
    // width of 60 gives su = 4 × 0.5 / 64 = 0.03125 and ur = 0.9375, and 8-pixel corners give cu =
    // 0.125.
    const float su = static_cast<float>((dW - iRealWidth) * 0.5 / dW);
    const float sv = static_cast<float>((dH - iRealHeight) * 0.5 / dH);
    const float ur = static_cast<float>(iRealWidth / dW);
    const float vr = static_cast<float>(iRealHeight / dH);
    const float cu = fCornerWidth / fW;
    const float cv = fCornerHeight / fH;

    // Every piece uses the shared colour, rotation 0 and progress 0, and its scale is the fraction
    // of the file that its UV span covers.
    auto piece = [&](float fPieceX, float fPieceY, float fLeft, float fTop, float fRight, float fBottom, float fScaleX,
                     float fScaleY) {
        VeltoCore::SUVSet uv(fLeft, fTop, fRight, fBottom, 0);
        pSequence->addSprite(fPieceX, fPieceY, fOpacity, 0.0f, fScaleX, fScaleY, 0.0f, true, true, &uv, false, pExtra);
    };

    // Corners.
    const float fLeftX = fX - fWidth / 2.0f + fCornerWidth / 2.0f;
    const float fRightX = fX + fWidth / 2.0f - fCornerWidth / 2.0f;
    const float fTopY = fY - fHeight / 2.0f + fCornerHeight / 2.0f;
    const float fBottomY = fY + fHeight / 2.0f - fCornerHeight / 2.0f;
    piece(fLeftX, fTopY, su, sv, su + cu, sv + cv, cu, cv);
    piece(fRightX, fTopY, su + ur - cu, sv, su + ur, sv + cv, cu, cv);
    piece(fLeftX, fBottomY, su, sv + vr - cv, su + cu, sv + vr, cu, cv);
    piece(fRightX, fBottomY, su + ur - cu, sv + vr - cv, su + ur, sv + vr, cu, cv);
    // Edges, stretched.
    const float fEdgeScaleX = (fWidth - 2.0f * fCornerWidth) / fW;
    const float fEdgeScaleY = (fHeight - 2.0f * fCornerHeight) / fH;
    piece(fX, fTopY, su + cu, sv, su + ur - cu, sv + cv, fEdgeScaleX, cv);
    piece(fX, fBottomY, su + cu, sv + vr - cv, su + ur - cu, sv + vr, fEdgeScaleX, cv);
    piece(fLeftX, fY, su, sv + cv, su + cu, sv + vr - cv, cu, fEdgeScaleY);
    piece(fRightX, fY, su + ur - cu, sv + cv, su + ur, sv + vr - cv, cu, fEdgeScaleY);

    // Centre, tiled at its natural size. Tiles of less than a pixel would
    // never advance: then there are no whole tiles, only the cut strips.
    const float mw = fW * (ur - 2.0f * cu);
    const float mh = fH * (vr - 2.0f * cv);
    const float fCentreU0 = su + cu;
    const float fCentreV0 = sv + cv;
    const float fCentreU1 = su + ur - cu;
    const float fCentreV1 = sv + vr - cv;
    // The inner left and top edges are truncated toward zero to whole pixels; the right and bottom
    // edges keep their fractions.
    const float fInnerLeft = static_cast<float>(static_cast<long long>(fX + fCornerWidth - fWidth / 2.0f));
    const float fInnerTop = static_cast<float>(static_cast<long long>(fY + fCornerHeight - fHeight / 2.0f));
    const float fInnerRight = fX + fWidth / 2.0f - fCornerWidth;
    const float fInnerBottom = fY + fHeight / 2.0f - fCornerHeight;

    std::vector<float> vecColumns;
    float fEndX = fInnerLeft;
    // Columns step by mw from truncated starts, and fEndX marks where the whole tiles stop. For
    // example, an inner span from 72 to 128 with mw 44 gives one column at 72, then 116 + 44 > 128
    // stops the loop, leaving fEndX 116 and 12 pixels over.
    if(mw >= 1.0f)
        for(float fColumn = fInnerLeft; std::trunc(fColumn) + mw <= fInnerRight; fColumn = std::trunc(fColumn + mw))
        {
            vecColumns.push_back(std::trunc(fColumn));
            fEndX = std::trunc(fColumn + mw);
        }
    std::vector<float> vecRows;
    float fEndY = fInnerTop;
    if(mh >= 1.0f)
        for(float fRow = fInnerTop; fRow + mh <= fInnerBottom; fRow = std::trunc(fRow + mh))
        {
            vecRows.push_back(fRow);
            fEndY = std::trunc(fRow + mh);
        }
    for(float fRow : vecRows)
        for(float fColumn : vecColumns)
            piece(fColumn + mw / 2.0f, fRow + mh / 2.0f, fCentreU0, fCentreV0, fCentreU1, fCentreV1, ur - 2.0f * cu,
                  vr - 2.0f * cv);
    // The leftover strips show only the start of the centre's texture. A 12-pixel rest uses U from
    // U0 to U0 + 12/64, at scale 12/64.
    const float fRestWidth = fInnerRight - fEndX;
    const float fRestHeight = fInnerBottom - fEndY;
    if(fRestWidth > 0.000001f && mh > 0.0f)
        for(float fRow : vecRows)
            piece(fEndX + fRestWidth / 2.0f, fRow + mh / 2.0f, fCentreU0, fCentreV0, fCentreU0 + fRestWidth / fW, fCentreV1,
                  fRestWidth / fW, vr - 2.0f * cv);
    if(fRestHeight > 0.000001f && mw > 0.0f)
        for(float fColumn : vecColumns)
            piece(fColumn + mw / 2.0f, fEndY + fRestHeight / 2.0f, fCentreU0, fCentreV0, fCentreU1,
                  fCentreV0 + fRestHeight / fH, ur - 2.0f * cu, fRestHeight / fH);
    // The corner piece where the right strip and the bottom strip meet, cut on both axes.
    if(fRestWidth > 0.000001f && fRestHeight > 0.000001f)
        piece(fEndX + fRestWidth / 2.0f, fEndY + fRestHeight / 2.0f, fCentreU0, fCentreV0, fCentreU0 + fRestWidth / fW,
              fCentreV0 + fRestHeight / fH, fRestWidth / fW, fRestHeight / fH);
}

void DrawingCache::addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                                     const Color* pColor)
{
    // The corner size is looked up by the bare name and handed to the full nine-slice.
    if(!myTextureManager || !pcsName)
        return;
    int iFrame = -1;
    const std::string strName = splitFrame(pcsName, &iFrame);
    int iCornerWidth = 0;
    int iCornerHeight = 0;
    myTextureManager->getCornerSize(strName.c_str(), iCornerWidth, iCornerHeight);
    addScalableButton(pcsName, fX, fY, fWidth, fHeight, fOpacity, static_cast<float>(iCornerWidth),
                      static_cast<float>(iCornerHeight), pColor);
}

void DrawingCache::addScalableButton(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity,
                                     const Color* pColor)
{
    // The rectangle's top-left corner is turned into the centre point the nine-slice expects.
    addScalableButton(pcsName, rRect.x + rRect.width / 2.0f, rRect.y + rRect.height / 2.0f, rRect.width, rRect.height,
                      fOpacity, pColor);
}

void DrawingCache::fillArea(const char* pcsName, int iX, int iY, int iWidth, int iHeight, float fOpacity, float fAreaScale,
                            float fTileScale)
{
    const SFlagGuard guardPieces(myIsQueuingPieces);
    std::string strName;
    CachedSequence* pSequence = getRegisteredSequence(pcsName, strName);
    if(!pSequence)
        return;
    const int iFileWidth = myTextureManager->getFileWidth(strName.c_str());
    const int iFileHeight = myTextureManager->getFileHeight(strName.c_str());
    int iRealWidth = 0;
    int iRealHeight = 0;
    myTextureManager->getTextureRealDims(strName.c_str(), iRealWidth, iRealHeight);
    // With no real size known, the area's own size is used instead, and the margins below become
    // the file size minus that.
    if(iRealWidth < 1 || iRealHeight < 1)
    {
        iRealWidth = iWidth;
        iRealHeight = iHeight;
    }
    const int iMarginX = iFileWidth - iRealWidth;
    const int iMarginY = iFileHeight - iRealHeight;
    // Scales come from elements (data): checked before they become integers.
    using VeltoCore::CheckedNumber;
    using VeltoCore::g_limScreenPixels;
    // The area scale is applied in double and checked into the screen-pixel range before it
    // becomes an integer.
    const int iAreaWidth = CheckedNumber::toInt(static_cast<double>(iWidth) * fAreaScale, g_limScreenPixels);
    const int iAreaHeight = CheckedNumber::toInt(static_cast<double>(iHeight) * fAreaScale, g_limScreenPixels);
    const int iRight = iX + iAreaWidth;
    const int iBottom = iY + iAreaHeight;
    // Tiles step by the real size, while the scaled file size drives the cut strips below; both
    // are multiplied by fTileScale.
    const int iTileWidth = CheckedNumber::toInt(static_cast<double>(iRealWidth) * fTileScale, g_limScreenPixels);
    const int iTileHeight = CheckedNumber::toInt(static_cast<double>(iRealHeight) * fTileScale, g_limScreenPixels);
    const int iScaledWidth = CheckedNumber::toInt(static_cast<double>(iFileWidth) * fTileScale, g_limScreenPixels);
    const int iScaledHeight = CheckedNumber::toInt(static_cast<double>(iFileHeight) * fTileScale, g_limScreenPixels);
    // Tiles below a pixel would never advance.
    if(iFileWidth < 1 || iFileHeight < 1 || iTileWidth < 1 || iTileHeight < 1 || iScaledWidth < 1 || iScaledHeight < 1)
        return;
    // A size from data may be huge (up to 1e7 pixels a side once checked):
    // more tiles than a few screens hold would take for ever, so such an area
    // is not drawn (logged once).
    const double dTiles = (std::max(0.0, static_cast<double>(iAreaWidth)) / iTileWidth + 1.0) *
                          (std::max(0.0, static_cast<double>(iAreaHeight)) / iTileHeight + 1.0);
    // Estimates columns times rows, each with one spare. For example, a 1000×500 area with 100×50
    // tiles gives (10 + 1) × (10 + 1) = 121.
    if(!VeltoCore::CheckedNumber::isInside(dTiles, VeltoCore::g_limFillTiles))
    {
        VeltoCore::CheckedNumber::check(dTiles, VeltoCore::g_limFillTiles, pcsName, "tiles of a filled area (not drawn)");
        return;
    }

    std::vector<int> vecColumns;
    int iEndX = iX;
    // A column is added only while a whole tile fits. For example, x 0, an area 250 wide and tiles
    // 100 wide give columns at 0 and 100, iEndX 200, and 50 pixels over.
    for(int iColumn = iX; iColumn <= iRight - iTileWidth; iColumn += iTileWidth)
    {
        vecColumns.push_back(iColumn);
        iEndX = iColumn + iTileWidth;
    }
    std::vector<int> vecRows;
    int iEndY = iY;
    for(int iRow = iY; iRow <= iBottom - iTileHeight; iRow += iTileHeight)
    {
        vecRows.push_back(iRow);
        iEndY = iRow + iTileHeight;
    }
    const float fHalfTileW = static_cast<float>(iTileWidth) / 2.0f;
    const float fHalfTileH = static_cast<float>(iTileHeight) / 2.0f;
    for(int iRow : vecRows)
        for(int iColumn : vecColumns)
            pSequence->addSprite(static_cast<float>(iColumn) + fHalfTileW, static_cast<float>(iRow) + fHalfTileH, fOpacity,
                                 0.0f, fTileScale, 0.0f, true, true);

    // When no whole tile fits, the rest is the whole area. For example, an area 60 wide with tiles
    // 100 wide gives a rest of 60.
    const float fRestWidth = static_cast<float>(iEndX == iX ? iAreaWidth : iRight - iEndX);
    const float fRestHeight = static_cast<float>(iEndY == iY ? iAreaHeight : iBottom - iEndY);
    const float su = static_cast<float>(iMarginX * 0.5 / iFileWidth);
    const float sv = static_cast<float>(iMarginY * 0.5 / iFileHeight);
    const float ur = static_cast<float>(iRealWidth) / static_cast<float>(iFileWidth);
    const float vr = static_cast<float>(iRealHeight) / static_cast<float>(iFileHeight);
    const float fScaledW = static_cast<float>(iScaledWidth);
    const float fScaledH = static_cast<float>(iScaledHeight);
    float fFactorX = 1.0f;
    float fExtentU = ur;
    // When the whole tiles span less than one scaled file, the strips shrink to that span. For
    // example, area 250, rest 50 and scaled width 100 keep a factor of 1, while area 60 with rest
    // 60 gives a factor of 0 and a U extent of 0.
    if(static_cast<float>(iAreaWidth) - fRestWidth < fScaledW)
    {
        fFactorX = (static_cast<float>(iAreaWidth) - fRestWidth) / fScaledW;
        fExtentU = ((static_cast<float>(iAreaWidth) - fRestWidth) / static_cast<float>(iTileWidth)) * ur;
    }
    float fFactorY = 1.0f;
    float fExtentV = vr;
    if(static_cast<float>(iAreaHeight) - fRestHeight < fScaledH)
    {
        fFactorY = (static_cast<float>(iAreaHeight) - fRestHeight) / fScaledH;
        fExtentV = ((static_cast<float>(iAreaHeight) - fRestHeight) / static_cast<float>(iTileHeight)) * vr;
    }
    if(fRestWidth > 0.0f)
        for(int iRow : vecRows)
        {
            // The right strip takes the share ur × rest / scaled width of the texture. For
            // example, rest 50, scaled width 100 and ur 1 give U 0.5 and a scale of 0.5 ×
            // fTileScale.
            VeltoCore::SUVSet uv(su, sv, su + ur * fRestWidth / fScaledW, sv + fExtentV, 0);
            pSequence->addSprite(static_cast<float>(iEndX) + fRestWidth / 2.0f, static_cast<float>(iRow) + fHalfTileH,
                                 fOpacity, 0.0f, fRestWidth / fScaledW * fTileScale, fFactorY * fTileScale, 0.0f, true, true,
                                 &uv, false, nullptr);
        }
    if(fRestHeight > 0.0f)
    {
        for(int iColumn : vecColumns)
        {
            VeltoCore::SUVSet uv(su, sv, su + fExtentU, sv + vr * fRestHeight / fScaledH, 0);
            // Bottom strips, one per whole column, are cut vertically the same way the right
            // strips are cut horizontally.
            pSequence->addSprite(static_cast<float>(iColumn) + fHalfTileW, static_cast<float>(iEndY) + fRestHeight / 2.0f,
                                 fOpacity, 0.0f, fFactorX * fTileScale, fRestHeight / fScaledH * fTileScale, 0.0f, true,
                                 true, &uv, false, nullptr);
        }
        if(fRestWidth > 0.0f)
        {
            VeltoCore::SUVSet uv(su, sv, su + ur * fRestWidth / fScaledW, sv + vr * fRestHeight / fScaledH, 0);
            // The bottom-right piece is cut on both axes and drawn only when both rests are
            // non-zero.
            pSequence->addSprite(static_cast<float>(iEndX) + fRestWidth / 2.0f, static_cast<float>(iEndY) + fRestHeight / 2.0f,
                                 fOpacity, 0.0f, fRestWidth / fScaledW * fTileScale, fRestHeight / fScaledH * fTileScale,
                                 0.0f, true, true, &uv, false, nullptr);
        }
    }
}

void DrawingCache::fillArea(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity, float fAreaScale,
                            float fTileScale)
{
    using VeltoCore::CheckedNumber;
    using VeltoCore::g_limScreenPixels;
    // The float rectangle is checked into the screen-pixel range, then drawn by the integer form.
    fillArea(pcsName, CheckedNumber::toInt(rRect.x, g_limScreenPixels), CheckedNumber::toInt(rRect.y, g_limScreenPixels),
             CheckedNumber::toInt(rRect.width, g_limScreenPixels), CheckedNumber::toInt(rRect.height, g_limScreenPixels), fOpacity, fAreaScale,
             fTileScale);
}

} // namespace VeltoUI
