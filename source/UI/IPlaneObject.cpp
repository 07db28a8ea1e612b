#include "UI/IPlaneObject.h"

#include <cfloat>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "App/Window.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "UI/IPlane.h"
#include "UI/UIHitIndex.h"

namespace VeltoUI
{

namespace
{
constexpr VeltoCore::SVector2D g_svPlaneObjectOffsetNotRead(FLT_MAX, FLT_MAX);
constexpr VeltoCore::SVector2D g_svPlaneObjectSizeNotRead(-1.0f, -1.0f);
} // namespace

IPlaneObject::IPlaneObject() : myBoxOffset(g_svPlaneObjectOffsetNotRead), myBoxSize(g_svPlaneObjectSizeNotRead)
{
}

IPlaneObject::IPlaneObject(IPlane* pPlane) : myPlane(pPlane), myBoxOffset(g_svPlaneObjectOffsetNotRead), myBoxSize(g_svPlaneObjectSizeNotRead)
{
}

IPlaneObject::~IPlaneObject() = default;

void IPlaneObject::onAllocated(IPlane* pPlane)
{
    myPlane = pPlane;
    myTopSequence = nullptr;
    myAnimOffset = VeltoCore::SVector2D();
}

void IPlaneObject::onDeallocated()
{
}

void IPlaneObject::animationOver(AnimatedValue* /*pValue*/, std::string* /*pCallbackData*/)
{
}

void IPlaneObject::resetEvalCache(bool bRecursive)
{
    myBoxOffset = g_svPlaneObjectOffsetNotRead;
    myBoxSize = g_svPlaneObjectSizeNotRead;
    // Hit indexes hold boxes read from these.
    UIHitIndex::noteGeometryChanged();
    myTopSequence = loadAnim(PropertyImage, myTopFrame);
    // The image of a definition is skinned like one set by code, so that the
    // selected theme reaches every element.
    onTopAnimChanged();
    myAnimOffset.x = getNumProp(PropertyObjAnimOffsetX);
    myAnimOffset.y = getNumProp(PropertyObjAnimOffsetY);
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(IPlaneObject* pChild = dynamic_cast<IPlaneObject*>(getChild(i)))
            pChild->resetEvalCache(true);
}

Window* IPlaneObject::getParentWindow() const
{
    return myPlane ? myPlane->getParentWindow() : nullptr;
}

TextureManager* IPlaneObject::getTextureManager() const
{
    Window* pWindow = getParentWindow();
    return pWindow ? pWindow->getTextureManager() : nullptr;
}

DrawingCache* IPlaneObject::getDrawingCache() const
{
    Window* pWindow = getParentWindow();
    return pWindow ? pWindow->getDrawingCache() : nullptr;
}

void IPlaneObject::getBoxSize(VeltoCore::SVector2D& rOut)
{
    if(myBoxSize.x < 0.0f)
    {
        myBoxSize.x = getNumProp(PropertyWidth);
        myBoxSize.y = getNumProp(PropertyHeight);
        rOut = myBoxSize;
        // A negative width would read as "not read yet": keep nothing.
        if(myBoxSize.x < 0.0f)
            myBoxSize = g_svPlaneObjectSizeNotRead;
        return;
    }
    rOut = myBoxSize;
}

void IPlaneObject::getBoxOffset(VeltoCore::SVector2D& rOut)
{
    if(myBoxOffset.x == FLT_MAX)
    {
        myBoxOffset.x = getNumProp(PropertyBoxOffsetX);
        myBoxOffset.y = getNumProp(PropertyBoxOffsetY);
    }
    rOut = myBoxOffset;
}

// --- Main image -------------------------------------------------------------------

CachedSequence* IPlaneObject::loadAnim(int iPropertyId, int& rFrame) const
{
    rFrame = -1;
    const char* pcsName = getStringProp(iPropertyId);
    if(!pcsName || !pcsName[0] || std::strcmp(pcsName, "__none__") == 0)
        return nullptr;
    DrawingCache* pCache = getDrawingCache();
    return pCache ? pCache->getCachedSequence(pcsName, &rFrame) : nullptr;
}

void IPlaneObject::setTopAnim(const char* pcsName)
{
    if(!pcsName)
        pcsName = "";
    setStringProp(PropertyImage, pcsName);
    // The property was just written: the name is read back from there, so a
    // caller's buffer that the write reused cannot matter.
    myTopSequence = loadAnim(PropertyImage, myTopFrame);
    onTopAnimChanged();
}

void IPlaneObject::onTopAnimChanged()
{
    if(!myTopSequence)
        return;
    // A copy: the batch's name is read while the cache may add batches.
    const std::string strName = myTopSequence->getName();
    const char* pcsSkinned = SkinManager::getInstance()->mapOrigNameToSkinned(strName.c_str());
    if(!pcsSkinned || !pcsSkinned[0] || strName == pcsSkinned)
        return;
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    // A frame suffix of the replacement is split off and not applied: the
    // element keeps the frame its own image name fixed.
    int iIgnoredFrame = -1;
    if(CachedSequence* pSkinned = pCache->getCachedSequence(pcsSkinned, &iIgnoredFrame))
        myTopSequence = pSkinned;
}

void IPlaneObject::makeFullAnimName(const CachedSequence* pSequence, int iFrame, std::string& rOut)
{
    rOut.clear();
    if(!pSequence)
        return;
    rOut = pSequence->getName();
    if(iFrame >= 0)
    {
        rOut += ':';
        rOut += std::to_string(iFrame + 1);
    }
}

void IPlaneObject::getFullTopAnimName(std::string& rOut) const
{
    makeFullAnimName(myTopSequence, myTopFrame, rOut);
}

void IPlaneObject::getTopAnimNameNoFrameNum(std::string& rOut) const
{
    rOut.clear();
    if(myTopSequence)
        rOut = myTopSequence->getName();
}

} // namespace VeltoUI
