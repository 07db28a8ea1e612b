// The element's drawing pipeline: clipping, the body (back and border
// rectangles, the image by its background mode), the text, the title bar and
// the children, all queued in the window's drawing cache; the natural size
// of an element and whether the plane may draw it.
//
// Nothing here talks to OpenGL: the drawing cache batches and draws. The
// body puts ordering points (flushes) around its back and border rectangles
// so that they stay between what was queued before and what follows; they
// cost no draw call.
//
// A texture whose size the texture manager does not know draws nothing in
// the "scale" mode: there is no size to divide the box by. Accelerated
// images and thumbnails are not drawn by the base element yet.
//
// Sections: pipeline; body; clipping; sizes and permission.

#include "UI/UIElement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "App/ActivityManager.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/AccelImage.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/IBaseImage.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "UI/UIPlane.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
constexpr float g_fRenderMinScale = 1e-6f;
// Handed through to the host's tile fill with every picture of an element.
constexpr int g_iAccelImagePassThrough = 7;

bool renderIsNoName(const std::string& strName)
{
    return strName.empty() || strName == "__none__";
}

// Whether the window has a texture for the image name (a frame suffix
// ":n" names a frame of the texture without it).
bool renderHasTexture(TextureManager* pTextures, const std::string& strName)
{
    int iFrame = -1;
    int iColon = VeltoCore::StringUtils::findFrameNum(strName, iFrame);
    if(iColon < 0)
        return pTextures->getTexture(strName.c_str()) != nullptr;
    return pTextures->getTexture(strName.substr(0, static_cast<size_t>(iColon)).c_str()) != nullptr;
}

// The rectangle of an element's box around its global position, scaled.
VeltoCore::TRect2D<float> renderGlobalBox(UIElement* pElement)
{
    VeltoCore::SVector2D svPos;
    float fScale = 1.0f;
    pElement->getGlobalPosition(svPos, nullptr, &fScale);
    float fWidth = pElement->getNumProp(PropertyWidth) * fScale;
    float fHeight = pElement->getNumProp(PropertyHeight) * fScale;
    return VeltoCore::TRect2D<float>(svPos.x - fWidth * 0.5f, svPos.y - fHeight * 0.5f, fWidth, fHeight);
}
} // namespace

// --- Pipeline ------------------------------------------------------------------------------

void UIElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    if(!getParent() && getStateAnimProgress() <= MinShowProgress)
        return;
    const char* pcsLayer = getStringProp(PropertyLayer);
    if(!pcsLayer[0] || std::strcmp(pcsLayer, "__none__") == 0)
        return;
    UIPlane* pPlane = getUIPlane();
    if(myDoPostponeRendering && pPlane && !pPlane->getIsRenderingPostponed())
    {
        pPlane->addPostponedElement(this, svOrigin, fOpacity, fScale);
        return;
    }
    preRender(svOrigin, fOpacity, fScale);
    // Without an image the name is empty: no string is kept for it.
    static const std::string theNoImage;
    if(getTopSequence() && !myFullTopAnimName)
        myFullTopAnimName = std::make_unique<std::string>();
    if(myFullTopAnimName)
        getFullTopAnimName(*myFullTopAnimName);
    const VeltoCore::SVector2D& svAnimOffset = getAnimOffset();
    renderInternal(myFullTopAnimName ? *myFullTopAnimName : theNoImage, VeltoCore::SVector2D(svOrigin.x + svAnimOffset.x, svOrigin.y + svAnimOffset.y), fOpacity, fScale);
    renderTextInternal(svOrigin, fOpacity, fScale, getIsTextSelected());
    renderTitleBar(svOrigin, fOpacity, fScale);
    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, nullptr);
    renderChildren(svOrigin, fOpacity, fScale);
    postRender(svOrigin, fOpacity * fLocalOpacity, fScale);
}

// The arguments are the ones render was given: the parent's centre,
// opacity and cumulative scale. The children are placed around this element's
// centre and drawn at its cumulative scale, the same rule getGlobalPosition
// and the hit tests use.
void UIElement::renderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    onPreRenderChildren(svOrigin, fOpacity, fScale);
    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    float fChildOpacity = fLocalOpacity * fOpacity;
    float fChildScale = fLocalScale * fScale;
    VeltoCore::SVector2D svChildOrigin = svOrigin;
    if(getParent())
    {
        svChildOrigin.x += svLocal.x * fScale;
        svChildOrigin.y += svLocal.y * fScale;
    }
    else
    {
        svChildOrigin.x += svLocal.x;
        svChildOrigin.y += svLocal.y;
    }
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pChild->render(svChildOrigin, fChildOpacity, fChildScale);
    }
    onPostRenderChildren(svOrigin, fOpacity, fScale);
}

// --- Body -------------------------------------------------------------------------------------

void UIElement::recomputeAnimOffset()
{
    if(!myIsImageOffsetDirty)
        return;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    myImageOffset.x = getNumProp(PropertyImagePercOffsetX) * svBox.x + getNumProp(PropertyImageOffsetX);
    myImageOffset.y = getNumProp(PropertyImagePercOffsetY) * svBox.y + getNumProp(PropertyImageOffsetY);
    myIsImageOffsetDirty = false;
}

void UIElement::renderInternal(const std::string& strImageName, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    bool bNoImage = renderIsNoName(strImageName);
    bool bHasBack = myBackColor.r >= 0.0f;
    bool bHasBorder = myBorderColor.r >= 0.0f && myBorderThickness > 0.0f;
    if(bNoImage && !bHasBack && !bHasBorder && !getHasAccelImage() && !getHasPendingThumbnail())
        return;
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    float fDrawOpacity = fOpacity * getImageOpacity() * fLocalOpacity;
    recomputeAnimOffset();
    VeltoCore::SVector2D svOffset(svLocal.x + myImageOffset.x, svLocal.y + myImageOffset.y);
    if(getParent())
    {
        svOffset.x *= fScale;
        svOffset.y *= fScale;
    }
    VeltoCore::SVector2D svCenter(svOrigin.x + svOffset.x, svOrigin.y + svOffset.y);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fWidth = svBox.x * fScale * fLocalScale;
    float fHeight = svBox.y * fScale * fLocalScale;
    // What fills the box (back, border, a scaled or filled image) lies where
    // the hit tests find the box: moved by the box offset at the element's
    // cumulative scale. An open dropdown stretches its box down over its
    // list this way.
    VeltoCore::SVector2D svBoxOffset;
    getBoxOffset(svBoxOffset);
    const VeltoCore::SVector2D svBoxCenter(svCenter.x + svBoxOffset.x * fScale * fLocalScale, svCenter.y + svBoxOffset.y * fScale * fLocalScale);

    if(bHasBack || bHasBorder)
    {
        double dLeft = static_cast<double>(svBoxCenter.x) - static_cast<double>(fWidth) * 0.5;
        double dTop = static_cast<double>(svBoxCenter.y) - static_cast<double>(fHeight) * 0.5;
        if(bHasBack)
        {
            Color colBack = myBackColor;
            colBack.a *= fDrawOpacity;
            pCache->addRectangle(static_cast<float>(dLeft), static_cast<float>(dTop), fWidth, fHeight, colBack, -1.0f);
        }
        if(bHasBorder)
        {
            Color colBorder = myBorderColor;
            colBorder.a *= fDrawOpacity;
            pCache->addRectangle(static_cast<float>(dLeft), static_cast<float>(dTop), fWidth, fHeight, colBorder, myBorderThickness);
        }
    }
    bool bPictureMode = bNoImage || (myBackgroundMode != BackgroundModeScale && myBackgroundMode != BackgroundModeFill);
    if(bPictureMode && renderPicture(pCache, svCenter, fDrawOpacity, fLocalScale * fScale * getImageScale()))
        return;
    if(bNoImage)
        return;

    TextureManager* pTextures = getTextureManager();
    // A sprite without a texture would draw a white box: an image the window
    // has no texture for draws nothing, and is reported.
    if(pTextures && !renderHasTexture(pTextures, strImageName))
    {
        reportMissingImage(pTextures, strImageName);
        return;
    }
    const Color& rOverlay = getOverlayColor();
    const Color* pOverlay = rOverlay.r != Color(FLT_MAX, 0.0f, 0.0f).r ? &rOverlay : nullptr;
    if(myBackgroundMode == BackgroundModeScale)
    {
        // An unregistered name leaves the sizes untouched; a texture without
        // a real size given is as large as it is.
        int iRealWidth = -1;
        int iRealHeight = -1;
        if(pTextures)
            pTextures->getTextureRealDims(strImageName.c_str(), iRealWidth, iRealHeight);
        if(iRealWidth == 0 || iRealHeight == 0)
        {
            iRealWidth = pTextures->getWidth(strImageName.c_str());
            iRealHeight = pTextures->getHeight(strImageName.c_str());
        }
        // Nothing to divide the box by: an unknown texture draws nothing.
        if(iRealWidth <= 0 || iRealHeight <= 0)
            return;
        float fScaleX = fWidth / static_cast<float>(iRealWidth) * fScale * fLocalScale;
        float fScaleY = fHeight / static_cast<float>(iRealHeight) * fScale * fLocalScale;
        if(std::fabs(fScaleX) < g_fRenderMinScale)
            fScaleX = 1.0f;
        if(std::fabs(fScaleY) < g_fRenderMinScale)
            fScaleY = 1.0f;
        pCache->addSprite(strImageName.c_str(), svBoxCenter.x, svBoxCenter.y, fDrawOpacity, 0.0f, fScaleX, fScaleY, 0.0f, true, nullptr, false,
                          nullptr);
        return;
    }
    if(myBackgroundMode == BackgroundModeFill)
    {
        int iCornerWidth = 0;
        int iCornerHeight = 0;
        if(pTextures)
            pTextures->getCornerSize(strImageName.c_str(), iCornerWidth, iCornerHeight);
        if(iCornerWidth >= 1 && iCornerHeight >= 1)
            pCache->addScalableButton(strImageName.c_str(), svBoxCenter.x, svBoxCenter.y, fWidth, fHeight, fDrawOpacity, static_cast<float>(iCornerWidth),
                                      static_cast<float>(iCornerHeight), pOverlay);
        else
        {
            using VeltoCore::CheckedNumber;
            using VeltoCore::g_limScreenPixels;
            int iX = CheckedNumber::checkInt(static_cast<double>(svBoxCenter.x) - static_cast<double>(fWidth) * 0.5, g_limScreenPixels, this, "drawn left");
            int iY = CheckedNumber::checkInt(static_cast<double>(svBoxCenter.y) - static_cast<double>(fHeight) * 0.5, g_limScreenPixels, this, "drawn top");
            pCache->fillArea(strImageName.c_str(), iX, iY, CheckedNumber::checkInt(fWidth, g_limScreenPixels, this, "drawn width"),
                             CheckedNumber::checkInt(fHeight, g_limScreenPixels, this, "drawn height"), fDrawOpacity, fScale * fLocalScale,
                             fScale * fLocalScale);
        }
        return;
    }
    // Plain images sit on whole pixels.
    pCache->addSprite(strImageName.c_str(), std::trunc(svCenter.x), std::trunc(svCenter.y), fDrawOpacity, getRotation(), fLocalScale * fScale * getImageScale(),
                      0.0f, true, pOverlay);
}

void UIElement::reportMissingImage(TextureManager* pTextures, const std::string& strImageName)
{
    // Frames of one texture ("walk:3") are one report: an animation would
    // otherwise give a line per frame.
    int iFrame = -1;
    const int iColon = VeltoCore::StringUtils::findFrameNum(strImageName, iFrame);
    const size_t iBaseLength = iColon < 0 ? strImageName.size() : static_cast<size_t>(iColon);
    const std::string_view svTexture(strImageName.data(), iBaseLength);
    std::vector<std::string>& rReported = ensureRare().myReportedMissingImages;
    if(std::find(rReported.begin(), rReported.end(), svTexture) != rReported.end())
        return;
    rReported.emplace_back(svTexture);

    // The hint keeps the frame suffix, as the name would be written.
    const std::string strNearest = pTextures->findNearestId(svTexture);
    const std::string strHint =
        strNearest.empty() ? std::string() : " (did you mean '" + strNearest + strImageName.substr(iBaseLength) + "'?)";
    // A button's pushed and hover images are drawn through here too; the
    // item to name is the one that holds the property naming the image.
    int iProperty = PropertyImage;
    for(int iOther : { PropertySecondaryImage, PropertyHoverImage })
        if(doesPropertyExist(iOther) && strImageName == getStringProp(iOther))
            iProperty = iOther;
    const std::string strWhere = getSourceLocationOf(iProperty);
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s%sElement '%s': no texture for its image '%s'%s; the image is not drawn", strWhere.c_str(),
                           strWhere.empty() ? "" : ": ", getId(), strImageName.c_str(), strHint.c_str());
}

// --- Pictures ---------------------------------------------------------------------------------------

bool UIElement::getHasAccelImage()
{
    SPictures* pPictures = getPictures();
    if(!pPictures)
        return false;
    VeltoCore::Mutex::Guard guard(pPictures->myAccelImageMutex);
    return pPictures->myAccelImage != nullptr;
}

bool UIElement::getHasPendingThumbnail()
{
    SPictures* pPictures = getPictures();
    if(!pPictures)
        return false;
    VeltoCore::Mutex::Guard guard(pPictures->myThumbnailMutex);
    return pPictures->myThumbnailImage != nullptr;
}

void UIElement::setAccelImage(AccelImage* pImage)
{
    SPictures* pPictures = pImage ? &ensurePictures() : getPictures();
    if(!pPictures)
        return;
    VeltoCore::Mutex::Guard guard(pPictures->myAccelImageMutex);
    if(pPictures->myAccelImage != pImage)
        delete pPictures->myAccelImage;
    pPictures->myAccelImage = pImage;
}

void UIElement::setOrUpdateAccelImage(const IBaseImage* pImage, bool bIsUpdate)
{
    SPictures& rPictures = ensurePictures();
    VeltoCore::Mutex::Guard guard(rPictures.myAccelImageMutex);
    if(!rPictures.myAccelImage)
    {
        Window* pWindow = getParentWindow();
        rPictures.myAccelImage = pWindow ? pWindow->allocateAccelImage() : nullptr;
    }
    if(rPictures.myAccelImage)
        rPictures.myAccelImage->updateFrom(pImage, nullptr, bIsUpdate, g_iAccelImagePassThrough);
}

void UIElement::onThreadedThumbnailRenderFinished(const IBaseImage* pImage, IThumbnailProvider* /*pProvider*/, int /*iTargetId*/,
                                                  const char* /*pcsName*/)
{
    if(!pImage)
        return;
    {
        SPictures& rPictures = ensurePictures();
        VeltoCore::Mutex::Guard guard(rPictures.myThumbnailMutex);
        if(rPictures.myThumbnailImage)
            rPictures.myThumbnailImage->clear();
        else if(Window* pWindow = getParentWindow())
            rPictures.myThumbnailImage = pWindow->allocateImage();
        if(!rPictures.myThumbnailImage)
            return;
        rPictures.myThumbnailImage->copyFrom(pImage);
    }
    ActivityManager::getInstance()->markActivity();
}

// A delivered thumbnail becomes the accelerated image, which is drawn at
// once (after what is queued) when it meets the scissor rectangle. True
// when the element holds a picture: the image name is then not drawn.
bool UIElement::renderPicture(DrawingCache* pCache, const VeltoCore::SVector2D& svCenter, float fOpacity, float fScale)
{
    SPictures* pPictures = getPictures();
    if(!pPictures)
        return false;
    {
        VeltoCore::Mutex::Guard thumbnailGuard(pPictures->myThumbnailMutex);
        if(pPictures->myThumbnailImage)
        {
            VeltoCore::Mutex::Guard accelGuard(pPictures->myAccelImageMutex);
            delete pPictures->myAccelImage;
            Window* pWindow = getParentWindow();
            pPictures->myAccelImage = pWindow ? pWindow->allocateAccelImage() : nullptr;
            if(pPictures->myAccelImage)
                pPictures->myAccelImage->updateFrom(pPictures->myThumbnailImage, nullptr, false, g_iAccelImagePassThrough);
            delete pPictures->myThumbnailImage;
            pPictures->myThumbnailImage = nullptr;
        }
    }
    VeltoCore::Mutex::Guard guard(pPictures->myAccelImageMutex);
    AccelImage* pImage = pPictures->myAccelImage;
    if(!pImage)
        return false;
    pImage->setSamplingMode(TextureSamplingNearest);
    VeltoCore::TRect2D<float> rectBox;
    pImage->getBBox(svCenter.x, svCenter.y, fScale, fScale, rectBox);
    if(RenderUtils::doesIntersectScissorRect(rectBox))
        pImage->render(pCache, svCenter.x, svCenter.y, fScale, fScale, fOpacity);
    return true;
}

// --- Clipping ---------------------------------------------------------------------------------------

void UIElement::preRender(const VeltoCore::SVector2D& /*svOrigin*/, float /*fOpacity*/, float /*fScale*/)
{
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    if(mySupportsAutoScrolling)
    {
        VeltoCore::TRect2D<float> rectGlobal;
        getGlobalRectangle(rectGlobal);
        RenderUtils::beginScissorRectangle(rectGlobal.x, rectGlobal.y, rectGlobal.width, rectGlobal.height, pCache);
        myHasOpenScissor = true;
    }
    UIElement* pParent = getParentElement();
    if(!pParent || !(pParent->isChildLeaving(this) || pParent->isChildEntering(this)))
        return;
    VeltoCore::TRect2D<float> rectParent = renderGlobalBox(pParent);
    VeltoCore::TRect2D<float> rectOwn = renderGlobalBox(this);
    float fLeft = std::max(rectParent.x, rectOwn.x);
    float fTop = std::max(rectParent.y, rectOwn.y);
    float fWidth = std::max(0.0f, std::min(rectParent.getRight(), rectOwn.getRight()) - fLeft);
    float fHeight = std::max(0.0f, std::min(rectParent.getBottom(), rectOwn.getBottom()) - fTop);
    if(fWidth > 0.0f && fHeight > 0.0f)
    {
        RenderUtils::beginStencilRectangle(pCache, fLeft, fTop, fWidth, fHeight, false);
        myHasOpenStencil = true;
    }
}

void UIElement::postRender(const VeltoCore::SVector2D& /*svOrigin*/, float /*fOpacity*/, float /*fScale*/)
{
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    // Only what preRender opened is closed: a slide that ended during the
    // drawing, or a stencil that was never opened, leaves others' alone.
    if(myHasOpenStencil)
    {
        if(RenderUtils::isInsideStencil())
            RenderUtils::endStencil(pCache);
        myHasOpenStencil = false;
    }
    if(myHasOpenScissor)
    {
        RenderUtils::endScissorRectangle(pCache);
        myHasOpenScissor = false;
    }
}

// --- Sizes and permission -------------------------------------------------------------------------------

void UIElement::getAnimBoxSize(VeltoCore::SVector2D& rOut)
{
    rOut = VeltoCore::SVector2D(0.0f, 0.0f);
    std::string strName;
    getFullTopAnimName(strName);
    TextureManager* pTextures = getTextureManager();
    if(!renderIsNoName(strName) && pTextures)
        rOut = VeltoCore::SVector2D(static_cast<float>(pTextures->getWidth(strName.c_str())), static_cast<float>(pTextures->getHeight(strName.c_str())));
    if(doesPropertyExist(PropertyText) && rOut.x == 0.0f && rOut.y == 0.0f)
    {
        std::string strText;
        getTextAsString(strText, nullptr);
        const char* pcsFont = *myFontName ? myFontName : getStringProp(PropertyFont);
        VeltoCore::SVector2D svMeasured;
        RenderUtils::measureText(getDrawingCache(), strText.c_str(), pcsFont, static_cast<int>(myFontSize), getNumProp(PropertyTextWidth), svMeasured);
        if(svMeasured.x > 0.0f || svMeasured.y > 0.0f)
        {
            float fGrow = VeltoCore::upToScreen(10.0f);
            rOut = VeltoCore::SVector2D(svMeasured.x + fGrow, svMeasured.y + fGrow);
        }
    }
    if(rOut.x == 0.0f && rOut.y == 0.0f)
        rOut = VeltoCore::SVector2D(VeltoCore::upToScreen(16.0f), VeltoCore::upToScreen(16.0f));
}

bool UIElement::allowRendering()
{
    if(!myIsRenderable || !myIsVisible)
        return false;
    if(getParent())
        return true;
    if(std::fabs(getStateAnimProgress()) > MinShowProgress)
        return true;
    // The last frame of a hide is drawn.
    return myStateAnim.getEndTick() == Application::getInstance()->getClockValue(ClockUi);
}

void UIElement::renderBBoxOfSize(VeltoCore::SVector2D& svSize, const Color& rColor, bool bWithBoxOffset)
{
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    VeltoCore::SVector2D svPos;
    getGlobalPosition(svPos, nullptr, nullptr);
    if(bWithBoxOffset)
    {
        svPos.x += getNumProp(PropertyBoxOffsetX);
        svPos.y += getNumProp(PropertyBoxOffsetY);
    }
    pCache->addRectangle(svPos.x - svSize.x * 0.5f, svPos.y - svSize.y * 0.5f, svSize.x, svSize.y, rColor, 1.0f);
}

} // namespace VeltoUI
