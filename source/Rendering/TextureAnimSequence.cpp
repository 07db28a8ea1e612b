// One named image: its textures, frames, image search and unloading.

#include "Rendering/TextureAnimSequence.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Rendering/GraphicsUtils.h"

#include "Platform/ImageDecoder.h"
#include "Platform/SImageRGBA.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace VeltoUI
{

namespace
{
// Where the image file of a name (without extension) may be: in the folder
// (or the application's graphics folder without one) with the screen
// density's suffix, and without it.
void textureImageCandidates(const char* pcsName, const char* pcsFolder, std::string& rDensityPath, std::string& rPlainPath)
{
    // A null name or folder becomes empty, so the paths still build. When a folder is given,
    // strBase stays empty and the folder is used as written. Example with name "icon", no folder
    // and density suffix S: "<data>graphicsS/icon.png" and "<data>graphics/icon.png".
    const std::string strName = pcsName ? pcsName : "";
    std::string strBase;
    std::string strFolder;
    // An empty folder and "__none__" both fall back to the graphics folder under the data path.
    // The constructor treats myFolder the same way.
    if(pcsFolder && pcsFolder[0] && std::string_view(pcsFolder) != "__none__")
        strFolder = pcsFolder;
    else
    {
        // The data folder, or the current folder when the application has
        // none (a script that gave none), as for its collections.
        strBase = VeltoCore::AppPaths::resolvePath("", VeltoCore::FileSourceAppData);
        strFolder = "graphics";
    }
    std::string strSuffix;
    VeltoCore::ResourceManager::getInstance()->getDensityFileSuffix(strSuffix);
    // With an empty suffix the two candidates are equal. loadImageInto compares them so its error
    // does not name one path twice.
    rDensityPath = strBase + strFolder + strSuffix + "/" + strName + ".png";
    rPlainPath = strBase + strFolder + "/" + strName + ".png";
}
} // namespace

TextureAnimSequence::TextureAnimSequence(const char* pcsAnimId, const char* pcsFileName, int iFirstFrame,
                                         int iLastFrame, int iFrameStep, float fFrameWidth, float fFrameHeight,
                                         bool bNonPng, BlendModeType eBlendMode, bool bResampleNearest,
                                         int iRenderStage, bool bUnloadable,
                                         const VeltoCore::TResourceItem<int, int>* pDefinition, const char* pcsFolder)
    : myFileName(pcsFileName ? pcsFileName : "")
    , myAnimId(pcsAnimId ? pcsAnimId : "")
    , myRenderStage(iRenderStage)
    , myIsUnloadable(bUnloadable)
    , myIsNonPng(bNonPng)
    , myResampleNearest(bResampleNearest)
    , myBlendMode(eBlendMode)
    , myFrameWidth(fFrameWidth)
    , myFrameHeight(fFrameHeight)
    , myFrameStep(std::max(1, iFrameStep))
    , myFirstFrame(std::max(1, iFirstFrame))
{
    // myFolder stays empty for "__none__", so every later lookup also falls back to the graphics
    // folder.
    if(pcsFolder && pcsFolder[0] && std::string_view(pcsFolder) != "__none__")
        myFolder = pcsFolder;
    // A last frame before the first gives no frames at all (a negative count
    // would size the texture array below zero).
    myFrameCount = iLastFrame < myFirstFrame ? 0 : (iLastFrame - myFirstFrame) / myFrameStep + 1;
    // An atlas keeps every frame as a cell of one texture and needs one name. Otherwise each frame
    // has its own texture. Example: first 1, last 10, step 3 gives (10 - 1) / 3 + 1 = 4 frames,
    // numbered 1, 4, 7 and 10.
    if(isTextureAnAtlas())
        myTextureCount = 1;
    else
        myTextureCount = myFrameCount;
    // Every name starts as 0, the "no texture" value that getFrame returns, loadFrameFiles leaves
    // for missing frames and unloadTexture skips.
    myTextureNames.assign(static_cast<size_t>(myTextureCount), 0u);

    // Without a definition, the alpha-test flags and the subtile map keep their member defaults.
    if(pDefinition)
    {
        mySourceLocation = pDefinition->getSourceLocation();
        myDisableAlphaTest = pDefinition->getBoolProp(PropertyDisableAlphaTest);
        myForceAlphaTest = pDefinition->getBoolProp(PropertyForceAlphaTest);
        // When the read fails, the map and both sizes are cleared together, so getSubtileMap
        // returns null with sizes 0.
        if(!pDefinition->getArray2DProp(PropertySubtileMap, mySubtileMap, mySubtileMapWidth, mySubtileMapHeight))
        {
            mySubtileMap.clear();
            mySubtileMapWidth = 0;
            mySubtileMapHeight = 0;
        }
    }
}

TextureAnimSequence::~TextureAnimSequence()
{
    // unloadTexture does nothing unless the textures are loaded.
    unloadTexture();
}

void TextureAnimSequence::release()
{
    // Post-decrement means iBefore is the count before this call. The last holder (count 1)
    // deletes the object, and so does a count already at 0 or below. Nothing may touch the object
    // after that call.
    int iBefore = myRefCount--;
    if(iBefore <= 1)
        delete this;
}

void TextureAnimSequence::setRealImageDims(int iWidth, int iHeight)
{
    myRealWidth = iWidth;
    myRealHeight = iHeight;
}

void TextureAnimSequence::getRealImageDims(int& rWidth, int& rHeight) const
{
    rWidth = myRealWidth;
    rHeight = myRealHeight;
}

void TextureAnimSequence::setCornerSize(int iWidth, int iHeight)
{
    myCornerWidth = iWidth;
    myCornerHeight = iHeight;
}

void TextureAnimSequence::getCornerSize(int& rWidth, int& rHeight) const
{
    rWidth = myCornerWidth;
    rHeight = myCornerHeight;
}

float TextureAnimSequence::getWidth() const
{
    // An atlas reports one cell's size. Otherwise the decoded file's size is used, which is 0
    // before loading or after a failed decode.
    return isTextureAnAtlas() ? myFrameWidth : static_cast<float>(myFileWidth);
}

float TextureAnimSequence::getHeight() const
{
    return isTextureAnAtlas() ? myFrameHeight : static_cast<float>(myFileHeight);
}

const int* TextureAnimSequence::getSubtileMap(int& rWidth, int& rHeight) const
{
    rWidth = mySubtileMapWidth;
    rHeight = mySubtileMapHeight;
    return mySubtileMap.empty() ? nullptr : mySubtileMap.data();
}

void TextureAnimSequence::getName(int iFrameOffset, std::string& rOut) const
{
    char acNumber[24];
    // "%.4d" pads with zeros to at least four digits: file "walk", first frame 1 and offset 6 give
    // "walk0007.png". A number such as 12345 keeps all its digits.
    std::snprintf(acNumber, sizeof(acNumber), "%.4d", myFirstFrame + iFrameOffset);
    rOut = myFileName;
    rOut += acNumber;
    rOut += ".png";
}

void TextureAnimSequence::getNameFromProgress(float fProgress, std::string& rOut) const
{
    // The index is scaled by the step because file numbers advance by the step. With step 3, frame
    // index 2 becomes offset 6.
    getName(frameIndexOf(fProgress) * myFrameStep, rOut);
}

// The index is not bounded by the frame count here. getFrame clamps it for separate textures,
// while an atlas turns a larger index into a further row.
int TextureAnimSequence::frameIndexOf(float fProgress) const
{
    // Progress comes from animations, which data can make NaN or huge.
    return VeltoCore::CheckedNumber::toInt(static_cast<double>(myFrameCount) * fProgress, VeltoCore::g_limFrameNumber);
}

unsigned int TextureAnimSequence::getFrame(int iFrameIndex, VeltoCore::SUVSet& rCoordsOut) const
{
    if(isTextureAnAtlas())
    {
        unsigned int iTexture = myTextureNames.empty() ? 0u : myTextureNames[0];
        // A failed or missing image leaves the file size 0. The frame then gets empty coordinates
        // but still returns the atlas's texture name, which can be an empty texture.
        if(myFileWidth <= 0 || myFileHeight <= 0)
        {
            // No image: there is no cell to address.
            rCoordsOut.set(0.0f, 0.0f, 0.0f, 0.0f);
            return iTexture;
        }
        float fFileWidth = static_cast<float>(myFileWidth);
        float fFileHeight = static_cast<float>(myFileHeight);
        // Columns is the number of whole frames across the file, at least 1, so the modulo and the
        // division never divide by zero. Example: file 256 x 128 with 64 x 64 frames gives 4
        // columns. Index 5 is then column 1, row 1, with coordinates (0.25, 0.5) to (0.5, 1.0).
        int iColumns = std::max(1, static_cast<int>(fFileWidth / myFrameWidth));
        int iColumn = iFrameIndex % iColumns;
        int iRow = iFrameIndex / iColumns;
        float fLeft = static_cast<float>(iColumn) * myFrameWidth / fFileWidth;
        float fTop = static_cast<float>(iRow) * myFrameHeight / fFileHeight;
        rCoordsOut.set(fLeft, fTop, myFrameWidth / fFileWidth + fLeft, myFrameHeight / fFileHeight + fTop);
        return iTexture;
    }
    // A separate texture spans its whole image. The flags are zeroed here, but the atlas path
    // leaves rCoordsOut's flags as they were.
    rCoordsOut.set(0.0f, 0.0f, 1.0f, 1.0f);
    rCoordsOut.flags = 0;
    if(myTextureNames.empty())
        return 0;
    // Out-of-range indexes show the first or last frame. A frame whose file was missing returns 0.
    int iIndex = std::clamp(iFrameIndex, 0, myTextureCount - 1);
    return myTextureNames[static_cast<size_t>(iIndex)];
}

unsigned int TextureAnimSequence::getFrameFromProgress(float fProgress, VeltoCore::SUVSet& rCoordsOut) const
{
    return getFrame(frameIndexOf(fProgress), rCoordsOut);
}

void TextureAnimSequence::makeImagePath(const char* pcsName, int /*iFrameNumber*/, bool /*bFlag*/,
                                        const char* pcsFolder, std::string& rOut)
{
    std::string strDensityPath;
    std::string strPlainPath;
    textureImageCandidates(pcsName, pcsFolder, strDensityPath, strPlainPath);
    // The density path is tried before the plain one. If neither exists, the bare name comes back,
    // and loadImageInto then tests it as a full path. The frame number and flag are ignored.
    for(const std::string* pPath : {&strDensityPath, &strPlainPath})
        if(VeltoCore::FileUtils::doesFileExist(*pPath, VeltoCore::FileSourceFullPath))
        {
            rOut = *pPath;
            return;
        }
    rOut = pcsName ? pcsName : "";
}

void TextureAnimSequence::loadImageInto(const std::string& strName, unsigned int iTexture)
{
    std::string strPath;
    makeImagePath(strName.c_str(), 0, false, myFolder.c_str(), strPath);
    // The name itself may be a file (a skin names its images by full path).
    if(strPath == strName && !VeltoCore::FileUtils::doesFileExist(strName, VeltoCore::FileSourceFullPath))
    {
        // No file: say where it was looked for (the texture stays empty).
        std::string strDensityPath;
        std::string strPlainPath;
        // The candidates are rebuilt only so the log can name them.
        textureImageCandidates(strName.c_str(), myFolder.c_str(), strDensityPath, strPlainPath);
        // Named by its id and the item that declares it: the file name may
        // be the misspelt part.
        std::string strNor = strDensityPath == strPlainPath ? std::string() : " (nor " + strDensityPath + ")";
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s%stexture '%s': no image file %s%s", mySourceLocation.c_str(),
                               mySourceLocation.empty() ? "" : ": ", myAnimId.c_str(), strPlainPath.c_str(), strNor.c_str());
        // The zero size makes getWidth and getFrame treat the image as absent. The generated
        // texture name stays, with no image.
        myFileWidth = 0;
        myFileHeight = 0;
        return;
    }
    initGLTexture(strPath.c_str(), iTexture, myResampleNearest);
}

void TextureAnimSequence::ensureLoaded()
{
    if(myIsLoaded)
        return;
    // A single texture, either an atlas or a lone frame, is loaded from the bare file name without
    // a frame number. Every other case, including a count of 0 (which loops zero times), goes
    // through loadFrameFiles.
    if(myTextureCount == 1 && (isTextureAnAtlas() || myFrameCount == 1))
    {
        GraphicsUtils::generateTextures(1, myTextureNames.data());
        loadImageInto(myFileName, myTextureNames[0]);
    }
    else
    {
        loadFrameFiles();
    }
    // Render thread only, like every load.
    static uint64_t theLoadSerial = 0;
    // The counter is shared by every sequence and grows with each load, including reloads after an
    // unload. Holders that store the serial, such as SpriteAtlas::isCurrent, can therefore tell a
    // reload from the load they saw. A missing file still marks the sequence loaded, so it is not
    // retried until it is unloaded.
    myLoadSerial = ++theLoadSerial;
    myIsLoaded = true;
    markUsed();
}

void TextureAnimSequence::loadFrameFiles()
{
    // Only the first search checks the disk and records missing frames. Later reloads skip those
    // frames and call initGLTexture for the rest without checking again.
    bool bFirstSearch = !myHasSearchedFrames;
    if(bFirstSearch)
        myMissingFrames.assign(static_cast<size_t>(myTextureCount), false);
    myHasSearchedFrames = true;
    std::string strFrameName;
    std::string strPath;
    std::string strFirstMissing;
    int iMissing = 0;
    for(int k = 0; k < myTextureCount; k++)
    {
        if(myMissingFrames[static_cast<size_t>(k)])
            continue;
        int iFrameNumber = myFirstFrame + k * myFrameStep;
        char acNumber[24];
        std::snprintf(acNumber, sizeof(acNumber), "%.4d", iFrameNumber);
        strFrameName = myFileName + acNumber;
        makeImagePath(strFrameName.c_str(), iFrameNumber, false, myFolder.c_str(), strPath);
        if(bFirstSearch && !VeltoCore::FileUtils::doesFileExist(strPath, VeltoCore::FileSourceFullPath))
        {
            myMissingFrames[static_cast<size_t>(k)] = true;
            // Every missing frame is counted for the log, but only the first one's name is kept.
            if(iMissing++ == 0)
                strFirstMissing = strFrameName;
            continue;
        }
        // Only frames with a file get a texture: OpenGL makes an object for
        // each name, and up to 100,000 missing frames would cost hundreds of
        // megabytes. A missing frame keeps the name 0.
        GraphicsUtils::generateTextures(1, &myTextureNames[static_cast<size_t>(k)]);
        // Each call overwrites myFileWidth and myFileHeight. After the loop they hold the size of
        // the last frame loaded, or 0 if that decode failed.
        initGLTexture(strPath.c_str(), myTextureNames[static_cast<size_t>(k)], myResampleNearest);
    }
    if(iMissing > 0)
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "%s: texture '%s': %d of %d frame files are missing (the first is '%s'); those frames draw nothing",
                               mySourceLocation.empty() ? "TextureAnimSequence" : mySourceLocation.c_str(), myAnimId.c_str(), iMissing,
                               myTextureCount, strFirstMissing.c_str());
}

void TextureAnimSequence::unloadTexture()
{
    // When not loaded, the names were never generated or were already deleted.
    if(!myIsLoaded)
        return;
    // Names of frames without a file are 0, which glDeleteTextures skips.
    for(int i = 0; i < myTextureCount; i++)
        if(myTextureNames[static_cast<size_t>(i)] != 0)
            GraphicsUtils::noteTextureChanged(myTextureNames[static_cast<size_t>(i)]);
    if(myTextureCount > 0)
        glDeleteTextures(myTextureCount, myTextureNames.data());
    // Clearing the flag makes the next ensureLoaded load again and take a new serial.
    myIsLoaded = false;
}

unsigned int TextureAnimSequence::initGLTexture(const char* pcsPath, unsigned int iTexture, bool bNearest)
{
    Platform::SImageRGBA imgDecoded;
    // On a failed or empty decode the size is zeroed and the texture is left with no image. The
    // same name is still returned.
    if(!Platform::ImageDecoder::decodeFile(pcsPath, imgDecoded) || imgDecoded.isEmpty())
    {
        myFileWidth = 0;
        myFileHeight = 0;
        return iTexture;
    }
    // The texture is bound first, so the upload and the filter settings apply to this texture.
    GraphicsUtils::setDiffuseTexture(iTexture);
    GraphicsUtils::noteTextureChanged(iTexture);
    // RGBA rows are multiples of 4 bytes, so alignment 4 matches any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, imgDecoded.myWidth, imgDecoded.myHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 imgDecoded.myPixels.data());
    // Both filters are set explicitly. OpenGL's default minification filter expects mipmaps, and
    // none are made here.
    GLint iFilter = bNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iFilter);
    myFileWidth = imgDecoded.myWidth;
    myFileHeight = imgDecoded.myHeight;
    return iTexture;
}

int64_t TextureAnimSequence::readClock0()
{
    // markUsed and both unload tests read the same universal clock from the application.
    return Application::getInstance()->getClockValue(ClockUniversal);
}

void TextureAnimSequence::markUsed()
{
    myLastUse = readClock0();
}

bool TextureAnimSequence::shouldUnload() const
{
    // A texture is unloaded only when it is loaded, allowed to unload, has been used (a last use
    // of 0 or below never counts) and has gone unused for more than 900 clock units. Example: last
    // use 1000 unloads at clock 1901 but not at 1900. The emergency test below waits more than 2
    // units instead.
    return myIsLoaded && myIsUnloadable && myLastUse > 0 && myLastUse + 900 < readClock0();
}

bool TextureAnimSequence::shouldDoEmergencyUnload() const
{
    return myIsLoaded && myIsUnloadable && myLastUse > 0 && myLastUse + 2 < readClock0();
}

} // namespace VeltoUI
