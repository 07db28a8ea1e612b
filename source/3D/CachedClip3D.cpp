// 3D clips: loading frames on demand from numbered OBJ files or a binary
// clip file, frames by progress, duration and name.
//
// Paths are relative to the application's data folder unless they start
// with '/'.

#include "3D/CachedClip3D.h"

#include "ClipBytes.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

#include <algorithm>
#include <cstdio>

namespace VeltoUI
{

namespace
{

// Paths that begin with '/' are used as they are; any other path, the empty one included, is
// resolved against the application data folder.
std::string resolveClipPath(const std::string& strPath)
{
    if(!strPath.empty() && strPath[0] == '/')
        return strPath;
    return VeltoCore::AppPaths::resolvePath(strPath, VeltoCore::FileSourceAppData);
}

} // namespace

CachedClip3D::~CachedClip3D()
{
    unloadData();
}

// Only records how to load, and nothing is read until ensureIsLoaded runs. It returns the base
// clip it was given, because clip-file clips use that clip's first frame as the template for their
// frames.
CachedClip3D* CachedClip3D::setLoadInfo(bool bIsClipFile, const char* pcsPath, Window* pWindow, bool bAutoCenter, bool bFlipU, bool bFlipV,
                                        Item* pItem, VeltoCore::SVector3D& svScale, CachedClip3D* pBaseClip, bool bFlipAllTris)
{
    myIsClipFile = bIsClipFile;
    myPath = pcsPath ? pcsPath : "";
    myWindow = pWindow;
    myAutoCenter = bAutoCenter;
    myFlipU = bFlipU;
    myFlipV = bFlipV;
    myItem = pItem;
    myScale = svScale;
    myBaseClip = pBaseClip;
    myFlipAllTris = bFlipAllTris;
    return myBaseClip;
}

int64_t CachedClip3D::readClock0()
{
    return Application::getInstance()->getClockValue(ClockUniversal);
}

// Every frame accessor calls this first. It loads at most once, and never after the file was
// marked bad, until clear resets that mark. The last-used stamp is refreshed on every call, and
// CachedObject3D::onTimerTick unloads clips whose stamp has grown old, so the next call may load
// the clip again.
void CachedClip3D::ensureIsLoaded()
{
    if(!myIsLoaded && !myIsBadFile)
    {
        if(myIsClipFile)
            loadFromClipFile(myPath.c_str(), nullptr, false, false, false, myItem, myBaseClip);
        else
            loadFromObjFile(myPath.c_str(), myWindow, myAutoCenter, myFlipU, myFlipV, myItem, myScale, myFlipAllTris);
    }
    myLastUsed = readClock0();
}

CachedFrame3D* CachedClip3D::getFrame(int iIndex)
{
    ensureIsLoaded();
    if(iIndex < 0 || iIndex >= static_cast<int>(myFrames.size()))
        return nullptr;
    return myFrames[static_cast<size_t>(iIndex)];
}

CachedFrame3D* CachedClip3D::getFrameForProgress(float fProgress)
{
    ensureIsLoaded();
    if(myFrames.empty())
        return nullptr;
    // A NaN progress fails the >= test and maps to 0, as negative values do; values above 1 map to
    // 1.
    float fClamped = fProgress >= 0.0f ? std::min(fProgress, 1.0f) : 0.0f;
    // Truncation spreads progress over the frames. With 5 frames, progress 0.5 gives 4 * 0.5 = 2
    // and 0.99 gives 3, so only 1.0 reaches the last frame, 4.
    int iIndex = static_cast<int>(static_cast<float>(myFrames.size() - 1) * fClamped);
    return myFrames[static_cast<size_t>(std::clamp(iIndex, 0, static_cast<int>(myFrames.size()) - 1))];
}

int CachedClip3D::getNumFrames()
{
    ensureIsLoaded();
    return static_cast<int>(myFrames.size());
}

bool CachedClip3D::loadFromObjFile(const char* pcsPath, Window* pWindow, bool bAutoCenter, bool bFlipU, bool bFlipV, Item* pItem,
                                   VeltoCore::SVector3D& svScale, bool bFlipAllTris)
{
    if(!pcsPath)
        return false;
    unloadData();
    myDuration = pItem ? pItem->getNumProp(PropertyObj3dClipDuration) : 0.0f;
    myName = pItem ? pItem->getId() : "";
    std::string strBase = resolveClipPath(pcsPath);
    // Frames are numbered from 1 with at least four digits: base "walk" reads walk0001.obj,
    // walk0002.obj and so on. The first missing number ends the clip, so a gap drops every later
    // frame.
    for(int iFrame = 1;; iFrame++)
    {
        char acNumber[16];
        std::snprintf(acNumber, sizeof(acNumber), "%.4d", iFrame);
        std::string strFile = strBase + acNumber + ".obj";
        if(!VeltoCore::FileUtils::doesFileExist(strFile.c_str(), VeltoCore::FileSourceFullPath))
            break;
        CachedFrame3D* pFrame = new CachedFrame3D();
        pFrame->loadFromObjFile(strFile.c_str(), pWindow, bFlipU, bFlipV, svScale, bFlipAllTris);
        myFrames.push_back(pFrame);
    }
    // Set even when no frame file was found, so an empty clip is not searched for again until it
    // is unloaded.
    myIsLoaded = true;
    // Every frame is moved by the first frame's center; see centerOnOrigin.
    if(bAutoCenter)
        centerOnOrigin();
    return true;
}

bool CachedClip3D::loadFromClipFile(const char* pcsPath, Window* /*pWindow*/, bool /*bAutoCenter*/, bool /*bFlipU*/, bool /*bFlipV*/,
                                    Item* pItem, CachedClip3D* pBaseClip)
{
    if(!pcsPath)
        return false;
    // Duration and name are set before the file is read, so they hold even when reading fails.
    myDuration = pItem ? pItem->getNumProp(PropertyObj3dClipDuration) : 0.0f;
    myName = pItem ? pItem->getId() : "";
    // The stored path has no extension, so ".clp" is added before the path is resolved.
    std::string strFile = resolveClipPath(std::string(pcsPath) + ".clp");
    std::vector<unsigned char> vecData;
    // A missing or empty file returns false without setting myIsBadFile, so ensureIsLoaded tries
    // again on its next call.
    if(!VeltoCore::FileUtils::loadFromFileBinary(strFile.c_str(), vecData, VeltoCore::FileSourceFullPath) || vecData.empty())
        return false;
    // The frame and part readers use int offsets, so larger data is refused and the clip is marked
    // bad.
    if(vecData.size() > static_cast<size_t>(INT32_MAX))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: expected a clip file below 2 GB, it holds %zu bytes; the clip is not loaded",
                               strFile.c_str(), vecData.size());
        myIsBadFile = true;
        return false;
    }
    return loadFromClipData(reinterpret_cast<const char*>(vecData.data()), static_cast<int>(vecData.size()), strFile.c_str(), pBaseClip);
}

// Clip data is a 32-bit frame count followed by that many frame records. Each record is read by
// CachedFrame3D::loadFromClipFile, which advances the shared offset. Every frame starts as a copy
// of the base clip's first frame.
bool CachedClip3D::loadFromClipData(const char* pData, int iSize, const char* pcsSource, CachedClip3D* pBaseClip)
{
    unloadData();
    const char* pcsName = pcsSource ? pcsSource : "clip data";
    // Each failure logs the source name with an offset and the offending value. It also marks the
    // clip bad, so ensureIsLoaded stops retrying.
    auto fail = [&](const char* pcsFormat, int iOffset, long long iValue) {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, pcsFormat, pcsName, iOffset, iValue);
        myIsBadFile = true;
        return false;
    };
    // getFrame loads the base clip on demand, so reading a clip file may first read the base
    // clip's OBJ frames.
    CachedFrame3D* pTemplate = pBaseClip ? pBaseClip->getFrame(0) : nullptr;
    if(!pTemplate)
        return fail("%s: offset %d: expected a base clip with a first frame as template, it has %lld frames", 0,
                    pBaseClip ? pBaseClip->getNumFrames() : 0);
    if(!pData || iSize < 4)
        return fail("%s: offset %d: expected a frame count (4 bytes), the data holds %lld bytes", 0, iSize);
    // The count is checked against the bytes left, at 4 bytes at least per frame. For example, 100
    // bytes leave 96 after the count, so at most 24 frames pass; 64-bit math keeps a huge count
    // from overflowing.
    int32_t iFrames = ClipBytes::readInt32(pData);
    // Every frame record holds at least its part count.
    if(iFrames < 0 || static_cast<int64_t>(iFrames) * 4 > static_cast<int64_t>(iSize) - 4)
        return fail("%s: offset %d: expected a frame count that fits in the data (4 bytes at least each), read %lld", 0, iFrames);
    int iOffset = 4;
    for(int i = 0; i < iFrames; i++)
    {
        CachedFrame3D* pFrame = new CachedFrame3D();
        // The frame is stored before it is read, so unloadData also frees it when reading fails.
        myFrames.push_back(pFrame);
        if(!pFrame->loadFromClipFile(pData, iSize, iOffset, pTemplate, pcsSource))
        {
            myIsBadFile = true;
            // One bad frame discards every frame read so far, so a clip is either loaded whole or
            // not at all.
            unloadData();
            return false;
        }
    }
    myIsLoaded = true;
    return true;
}

// A negative duration means not yet known, and clear sets -1. In that case the item's value is
// read again, and a negative or NaN value becomes 0.
float CachedClip3D::getDuration()
{
    if(myDuration >= 0.0f)
        return myDuration;
    myDuration = myItem ? myItem->getNumProp(PropertyObj3dClipDuration) : 0.0f;
    if(!(myDuration >= 0.0f))
        myDuration = 0.0f;
    return myDuration;
}

// Falls back to the item id when no name was stored. A clip without an item keeps an empty name,
// as the base clip made by CachedObject3D does.
const std::string& CachedClip3D::getTypeName()
{
    if(myName.empty() && myItem)
        myName = myItem->getId();
    return myName;
}

// Only the first frame counts; an empty clip yields a reset box.
void CachedClip3D::getBBox(VeltoCore::SBBox3D& rBox) const
{
    rBox.reset();
    if(!myFrames.empty())
        myFrames.front()->getBBox(rBox);
}

// All frames move by the same offset, so the motion between frames is kept. For example, if the
// first frame's box has center (1, 2, 3), every frame moves by (-1, -2, -3).
void CachedClip3D::centerOnOrigin()
{
    VeltoCore::SBBox3D box;
    getBBox(box);
    VeltoCore::SVector3D svCenter = box.getCenter();
    for(CachedFrame3D* pFrame : myFrames)
        pFrame->translate(-svCenter.x, -svCenter.y, -svCenter.z);
}

int CachedClip3D::getDataMemUsage() const
{
    int iUsage = 0;
    for(const CachedFrame3D* pFrame : myFrames)
        iUsage += pFrame->getDataMemUsage() + 4;
    return iUsage;
}

// Frees the frames but keeps the name, the duration and myIsBadFile, so a bad clip stays unloaded.
// The zeroed stamp and flag let ensureIsLoaded load the clip again later.
void CachedClip3D::unloadData()
{
    for(CachedFrame3D* pFrame : myFrames)
        delete pFrame;
    myFrames.clear();
    myLastUsed = 0;
    myIsLoaded = false;
}

// Unlike unloadData, this also forgets the name, the duration and the bad-file mark, so the next
// ensureIsLoaded tries the file again.
void CachedClip3D::clear()
{
    unloadData();
    myName.clear();
    myDuration = -1.0f;
    myIsBadFile = false;
}

} // namespace VeltoUI
