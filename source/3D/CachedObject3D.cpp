// 3D objects: set-up from their clips item, clips by name, material
// multipliers and the unloading of idle clips.

#include "3D/CachedObject3D.h"

#include "3D/CachedPart3D.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

#include <cstring>

namespace VeltoUI
{

namespace
{

// A loaded clip left unused for more than this many clock units is unloaded by onTimerTick.
constexpr int g_iClipIdleTicks = 30;
// The idle check runs only when the clock value is a multiple of this step.
constexpr int g_iClipCheckTickStep = 8;

// An r of -1 marks the color as unset, and the material getters then use the part's own material.
void readMults(const VeltoCore::TResourceItem<int, int>* pItem, int iProperty, CachedObject3D::Color& rOut)
{
    rOut = CachedObject3D::Color(-1.0f, 1.0f, 1.0f, 1.0f);
    if(pItem->doesPropertyExist(iProperty))
        pItem->getAsColor(iProperty, rOut);
}

// Returns 0 when the property, the window or its texture manager is missing.
int textureIndexOf(const VeltoCore::TResourceItem<int, int>* pItem, int iProperty, Window* pWindow)
{
    if(!pItem->doesPropertyExist(iProperty) || !pWindow || !pWindow->getTextureManager())
        return 0;
    return static_cast<int>(pWindow->getTextureManager()->getTextureIndex(pItem->getStringProp(iProperty)));
}

} // namespace

CachedObject3D::~CachedObject3D()
{
    clear();
}

void CachedObject3D::clear()
{
    for(CachedClip3D* pClip : myClips)
        delete pClip;
    myClips.clear();
}

CachedClip3D* CachedObject3D::getClip(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumClips())
        return nullptr;
    return myClips[static_cast<size_t>(iIndex)];
}

// Clip 0 is the base clip, read from numbered OBJ files named by the item's File property. Each
// entry of the clip list adds a clip-file clip that uses the base clip's first frame as its
// template. No frames are read here; clips load on first use.
bool CachedObject3D::loadFromItem(Item* pItem, Window* pWindow)
{
    if(!pItem)
        return false;
    myName = pItem->getId();
    readMults(pItem, PropertyObj3dDiffuseMults, myDiffuseMults);
    readMults(pItem, PropertyObj3dAmbientMults, myAmbientMults);
    readMults(pItem, PropertyObj3dSpecularMults, mySpecularMults);
    mySpecularPower = pItem->doesPropertyExist(PropertyObj3dSpecularPower) ? pItem->getNumProp(PropertyObj3dSpecularPower) : -1.0f;
    std::string strPath = pItem->getStringProp(PropertyFile);
    bool bFlipU = pItem->getBoolProp(PropertyObj3dFlipU);
    bool bFlipV = pItem->getBoolProp(PropertyObj3dFlipV);
    bool bFlipAllTris = pItem->getBoolProp(PropertyObj3dFlipAllTris);
    myScale.set(1.0f, 1.0f, 1.0f);
    // Up to three values are read and missing ones stay 1, so a single value of 2 gives (2, 1, 1).
    if(pItem->doesPropertyExist(PropertyObj3dDefaultScale))
    {
        int iCount = pItem->getNumericEnumPropCount(PropertyObj3dDefaultScale);
        float afScale[3] = { 1.0f, 1.0f, 1.0f };
        for(int i = 0; i < 3 && i < iCount; i++)
            afScale[i] = pItem->getNumericEnumPropValue(PropertyObj3dDefaultScale, i);
        myScale.set(afScale[0], afScale[1], afScale[2]);
    }
    // The old clips are deleted only now, after the item's properties have been read.
    clear();
    bool bAutoCenter = pItem->getBoolProp(PropertyObj3dAutoCenter);
    CachedClip3D* pBase = new CachedClip3D();
    // The base clip gets no item, so its name stays empty and its duration is 0.
    pBase->setLoadInfo(false, strPath.c_str(), pWindow, bAutoCenter, bFlipU, bFlipV, nullptr, myScale, nullptr, bFlipAllTris);
    myClips.push_back(pBase);
    myNormalMapTextureIndex = textureIndexOf(pItem, PropertyObj3dNormalMap, pWindow);
    mySpecularMapTextureIndex = textureIndexOf(pItem, PropertyObj3dSpecularMap, pWindow);

    if(!pItem->doesPropertyExist(PropertyObj3dClipList))
        return true;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(ResourceClips3D);
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(ResourceClips3D);
    int iCount = pItem->getEnumPropCount(PropertyObj3dClipList);
    for(int i = 0; i < iCount; i++)
    {
        const char* pcsClipId = pItem->getEnumPropValue(PropertyObj3dClipList, i);
        Item* pClipItem = pCollection ? pCollection->getItemById(pcsClipId) : nullptr;
        // A missing clip is skipped, so later clips move down one index. Clip indexes then no
        // longer match list positions plus one.
        if(!pClipItem)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "3D object '%s': expected clip '%s' in the clips collection; no clip added",
                                   myName.c_str(), pcsClipId ? pcsClipId : "");
            continue;
        }
        CachedClip3D* pClip = new CachedClip3D();
        pClip->setLoadInfo(true, pClipItem->getStringProp(PropertyFile), pWindow, bAutoCenter, bFlipU, bFlipV, pClipItem, myScale, pBase,
                           bFlipAllTris);
        myClips.push_back(pClip);
    }
    return true;
}

// Searches linearly for the first clip whose type name matches. A null or empty name finds the
// base clip at index 0, whose name is empty. Without a match, index 0 is reported and null
// returned.
CachedClip3D* CachedObject3D::findClip(const char* pcsName, int* pIndexOut)
{
    const char* pcsWanted = pcsName ? pcsName : "";
    for(int i = 0; i < getNumClips(); i++)
    {
        if(myClips[static_cast<size_t>(i)]->getTypeName() == pcsWanted)
        {
            if(pIndexOut)
                *pIndexOut = i;
            return myClips[static_cast<size_t>(i)];
        }
    }
    if(pIndexOut)
        *pIndexOut = 0;
    return nullptr;
}

CachedFrame3D* CachedObject3D::getFrameForProgress(float fProgress, int iClipIndex)
{
    CachedClip3D* pClip = getClip(iClipIndex);
    return pClip ? pClip->getFrameForProgress(fProgress) : nullptr;
}

void CachedObject3D::getDiffuseMults(const CachedPart3D* pPart, Color& rOut) const
{
    // The item's multipliers win when set (r >= 0); otherwise the part's material is used, or
    // white when there is no part.
    if(myDiffuseMults.r >= 0.0f)
        rOut = myDiffuseMults;
    else
        rOut = pPart ? pPart->getMaterial().myDiffuseColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void CachedObject3D::getAmbientMults(const CachedPart3D* pPart, Color& rOut) const
{
    if(myAmbientMults.r >= 0.0f)
        rOut = myAmbientMults;
    else
        rOut = pPart ? pPart->getMaterial().myAmbientColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void CachedObject3D::getSpecularParms(const CachedPart3D* pPart, Color& rOut, float& rPower) const
{
    if(mySpecularMults.r >= 0.0f)
        rOut = mySpecularMults;
    else
        rOut = pPart ? pPart->getMaterial().mySpecularColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The item's power counts only from 1 up. Below that, including the -1 for unset, the part's
    // material decides, or 0 when there is no part.
    if(mySpecularPower >= 1.0f)
        rPower = mySpecularPower;
    else
        rPower = pPart ? pPart->getMaterial().mySpecularPower : 0.0f;
}

// For example, with last use at 100, the check at clock 136 unloads the clip because 130 < 136,
// while the check at 128 keeps it. Clips that are not loaded are skipped.
void CachedObject3D::onTimerTick()
{
    int64_t iNow = Application::getInstance()->getClockValue(ClockUniversal);
    if(iNow % g_iClipCheckTickStep != 0)
        return;
    for(CachedClip3D* pClip : myClips)
        if(pClip->getIsLoaded() && pClip->getLastUsed() + g_iClipIdleTicks < iNow)
            pClip->unloadData();
}

} // namespace VeltoUI
