// A window's textures by name: registration from the texture definitions,
// lookups through the front cache, loading, reloading and unloading.
//
// Sections: lifetime, lookups, queries, registration, loading.

#include "Rendering/TextureManager.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "Rendering/IDrawingCache.h"

#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/StringUtils.h"

#include <cstring>
#include <vector>

namespace VeltoUI
{

namespace
{
// Whether every byte of a name is one the drawing cache's trie indexes
// ('-' to 'z'); the empty name is refused too.
bool textureNameIsTrieSafe(const char* pcsName)
{
    // A name passes only when it is non-empty and every byte lies from '-' to 'z'; for example
    // "Button_Big-2" passes, while "my button" fails on the space, which sorts below '-'.
    if(!pcsName || !pcsName[0])
        return false;
    for(const char* pcsChar = pcsName; *pcsChar; pcsChar++)
        if(*pcsChar < '-' || *pcsChar > 'z')
            return false;
    return true;
}

// Where an item came from, for log lines.
const char* textureItemSource(const TextureManager::Item* pItem)
{
    // The collection's name is used only when there is an item, a collection and a non-empty name;
    // otherwise a fixed placeholder is returned, so the log lines never format a null pointer.
    if(pItem && pItem->getCollection() && !pItem->getCollection()->getName().empty())
        return pItem->getCollection()->getName().c_str();
    return "(no collection)";
}

} // namespace

// =============================================================================
// Lifetime
// =============================================================================

TextureManager::TextureManager(IWindowBase* pWindow) : myWindow(pWindow) {}

// Each id entry owns one reference, taken in initAnimation, and this releases exactly that one per
// entry. The file map owns none, so it is only emptied. The front cache and file map are cleared
// first, and the id map is swapped into a local, so the member maps are already empty while
// sequences are released.
TextureManager::~TextureManager()
{
    myFrontCache.clear();
    mySequencesByFile.clear();
    SequenceMap mapById;
    mapById.swap(mySequencesById);
    for(auto& rEntry : mapById)
        rEntry.second->release();
}

// Drops the reference an id entry held. A count of 1 or less means this release is the last, so
// file-map entries naming the sequence are erased first; otherwise a later suffixed registration
// could pick the pointer up again. The front cache may also hold it, so it is emptied whatever the
// count, and the generation is bumped.
void TextureManager::releaseEntry(TextureAnimSequence* pSequence)
{
    if(pSequence->getRefCount() <= 1)
    {
        // Its last reference: nothing may point at it afterwards.
        for(auto it = mySequencesByFile.begin(); it != mySequencesByFile.end();)
        {
            if(it->second == pSequence)
                it = mySequencesByFile.erase(it);
            else
                ++it;
        }
    }
    myFrontCache.clear();
    myGeneration++;
    pSequence->release();
}

// =============================================================================
// Lookups
// =============================================================================

TextureAnimSequence* TextureManager::findCached(const char* pcsName)
{
    // A null name finds nothing. A front-cache hit returns at once; on a miss the id map is
    // searched and only a hit is cached, so an unknown name goes to the map on every call.
    if(!pcsName)
        return nullptr;
    if(TextureAnimSequence* pCached = myFrontCache.getCached(pcsName))
        return pCached;
    auto it = mySequencesById.find(std::string_view(pcsName));
    if(it == mySequencesById.end())
        return nullptr;
    myFrontCache.addToCache(pcsName, it->second);
    return it->second;
}

// The const lookup reads only the id map and never fills the front cache, so it costs a map search
// on every call.
TextureAnimSequence* TextureManager::findById(const char* pcsName) const
{
    if(!pcsName)
        return nullptr;
    auto it = mySequencesById.find(std::string_view(pcsName));
    return it == mySequencesById.end() ? nullptr : it->second;
}

TextureAnimSequence* TextureManager::getTexture(const char* pcsName)
{
    return findById(pcsName);
}

const TextureAnimSequence* TextureManager::getTexture(const char* pcsName) const
{
    return findById(pcsName);
}

// The candidates are the keys of the id map, taken straight from each entry.
std::string TextureManager::findNearestId(std::string_view svName) const
{
    return VeltoCore::StringUtils::findNearestName(svName, mySequencesById,
                                                   [](const SequenceMap::value_type& rEntry) -> std::string_view { return rEntry.first; });
}

// =============================================================================
// Queries
// =============================================================================

TextureAnimSequence* TextureManager::findLoaded(const char* pcsName, TextureAnimSequence* pSequence)
{
    // A sequence passed in is used as it is, skipping the name lookup; whichever is found is
    // loaded on demand before it is returned.
    TextureAnimSequence* pFound = pSequence ? pSequence : findCached(pcsName);
    if(pFound)
        pFound->ensureLoaded();
    return pFound;
}

// For a name that is neither given nor registered, the outputs get a 16 by 16 size and normal
// blending, and null is returned, so the two getTextureIndex forms yield 0 and leave rCoords as
// they were.
TextureAnimSequence* TextureManager::findForFrame(const char* pcsName, TextureAnimSequence* pSequence, int& rWidth,
                                                  int& rHeight, BlendModeType& rBlendMode)
{
    TextureAnimSequence* pFound = findLoaded(pcsName, pSequence);
    if(!pFound)
    {
        rBlendMode = BlendModeNormal;
        rWidth = 16;
        rHeight = 16;
        return nullptr;
    }
    rBlendMode = pFound->getBlendMode();
    rWidth = static_cast<int>(pFound->getWidth());
    rHeight = static_cast<int>(pFound->getHeight());
    return pFound;
}

unsigned int TextureManager::getTextureIndexFromProgress(const char* pcsName, float fProgress, int& rWidth,
                                                         int& rHeight, VeltoCore::SUVSet& rCoords,
                                                         BlendModeType& rBlendMode, TextureAnimSequence* pSequence)
{
    TextureAnimSequence* pFound = findForFrame(pcsName, pSequence, rWidth, rHeight, rBlendMode);
    return pFound ? pFound->getFrameFromProgress(fProgress, rCoords) : 0;
}

unsigned int TextureManager::getTextureIndex(const char* pcsName, int iFrame, int& rWidth, int& rHeight,
                                             VeltoCore::SUVSet& rCoords, BlendModeType& rBlendMode,
                                             TextureAnimSequence* pSequence)
{
    TextureAnimSequence* pFound = findForFrame(pcsName, pSequence, rWidth, rHeight, rBlendMode);
    return pFound ? pFound->getFrame(iFrame, rCoords) : 0;
}

// Frame 0 is taken and its coordinates are thrown away.
unsigned int TextureManager::getTextureIndex(const char* pcsName)
{
    TextureAnimSequence* pFound = findLoaded(pcsName);
    VeltoCore::SUVSet uvIgnored;
    return pFound ? pFound->getFrame(0, uvIgnored) : 0;
}

// Sizes of an unregistered name are 32.
int TextureManager::getWidth(const char* pcsName)
{
    TextureAnimSequence* pFound = findLoaded(pcsName);
    return pFound ? static_cast<int>(pFound->getWidth()) : 32;
}

int TextureManager::getHeight(const char* pcsName)
{
    TextureAnimSequence* pFound = findLoaded(pcsName);
    return pFound ? static_cast<int>(pFound->getHeight()) : 32;
}

int TextureManager::getFileWidth(const char* pcsName)
{
    TextureAnimSequence* pFound = findLoaded(pcsName);
    return pFound ? pFound->getFileWidth() : 32;
}

int TextureManager::getFileHeight(const char* pcsName)
{
    TextureAnimSequence* pFound = findLoaded(pcsName);
    return pFound ? pFound->getFileHeight() : 32;
}

// Nothing is loaded here, and for an unknown name the outputs keep whatever the caller put in
// them.
void TextureManager::getCornerSize(const char* pcsName, int& rWidth, int& rHeight)
{
    if(TextureAnimSequence* pFound = findCached(pcsName))
        pFound->getCornerSize(rWidth, rHeight);
}

// A null name is looked up in the front cache as "" and then handed to findById, which refuses
// null. When nothing is found, the outputs stay untouched.
void TextureManager::getTextureRealDims(const char* pcsName, int& rWidth, int& rHeight) const
{
    // The const form cannot fill the front cache; the id map answers.
    if(const TextureAnimSequence* pFound = myFrontCache.getCached(pcsName ? pcsName : ""))
        pFound->getRealImageDims(rWidth, rHeight);
    else if(const TextureAnimSequence* pMapped = findById(pcsName))
        pMapped->getRealImageDims(rWidth, rHeight);
}

// The caller's width and height are written only when a map is returned, so they keep their values
// on both null paths.
const int* TextureManager::getSubtileMap(const char* pcsName, int& rWidth, int& rHeight) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    if(!pFound)
        return nullptr;
    int iWidth = 0;
    int iHeight = 0;
    const int* pMap = pFound->getSubtileMap(iWidth, iHeight);
    if(!pMap)
        return nullptr;
    rWidth = iWidth;
    rHeight = iHeight;
    return pMap;
}

bool TextureManager::getIsTextureUnloadable(const char* pcsName) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    return pFound ? pFound->getIsTextureUnloadable() : false;
}

// For an unknown name both alpha-test queries answer true.
bool TextureManager::getForceAlphaTest(const char* pcsName) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    return pFound ? pFound->getForceAlphaTest() : true;
}

bool TextureManager::getDisableAlphaTest(const char* pcsName) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    return pFound ? pFound->getDisableAlphaTest() : true;
}

// An unknown name reports stage 1, while a registered texture defaults to stage 2, so until
// registration its sprites sort on their own.
int TextureManager::getTextureRenderStage(const char* pcsName) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    return pFound ? pFound->getRenderStage() : 1;
}

bool TextureManager::isTextureAnAtlas(const char* pcsName) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    return pFound ? pFound->isTextureAnAtlas() : false;
}

// The output is cleared for an unknown name, so it never keeps text from an earlier call.
void TextureManager::getTextureName(const char* pcsName, int iFrameOffset, std::string& rOut) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    if(pFound)
        pFound->getName(iFrameOffset, rOut);
    else
        rOut.clear();
}

void TextureManager::getTextureNameFromProgress(const char* pcsName, float fProgress, std::string& rOut) const
{
    const TextureAnimSequence* pFound = findById(pcsName);
    if(pFound)
        pFound->getNameFromProgress(fProgress, rOut);
    else
        rOut.clear();
}

// =============================================================================
// Registration
// =============================================================================

void TextureManager::setTextureBlendMode(const char* pcsName, BlendModeType eMode)
{
    // Only a registered id is changed; an unknown name is ignored without a log line.
    if(TextureAnimSequence* pFound = findById(pcsName))
        pFound->setBlendMode(eMode);
}

void TextureManager::initFromCollection(Collection* pCollection, const char* pcsFolder,
                                        VeltoCore::IResourceLoadProgress* pProgress)
{
    if(!pCollection)
        return;
    // The count is read once before the loop.
    int iCount = pCollection->getNumItems();
    // Registration may rewrite an item's blend mode; the items stay where
    // they are, so walking by index is safe.
    for(int i = 0; i < iCount; i++)
    {
        // One item at a time under the global lock, so that a window's frames
        // can run between the items of a large collection.
        Application::lockGlobal();
        Item* pItem = pCollection->getItem(i);
        // Items without a file property register nothing, but they still report progress and
        // unlock.
        if(pItem && pItem->doesPropertyExist(PropertyFile))
        {
            // An empty or "__none__" format counts as png. Any other format writes "bmText" into
            // the item's own blend property before that property is read, so every non-png texture
            // gets that mode. A blend string not in the table gives BlendModeNotSet.
            std::string strFormat = pItem->getStringProp(PropertyFormat);
            if(strFormat.empty() || strFormat == "__none__")
                strFormat = "png";
            bool bNonPng = strFormat != "png";
            if(bNonPng)
                pItem->setStringProp(PropertyBlendingMode, "bmText");
            BlendModeType eBlendMode = VeltoCore::mapStringToType<BlendModeType>(
                pItem->getStringProp(PropertyBlendingMode), g_pcsBlendModes, BlendModeNotSet);
            std::string strId = pItem->getStringProp(PropertyId);
            bool bUnloadable = pItem->getBoolProp(PropertyIsUnloadable);
            std::string strFile = pItem->getStringProp(PropertyFile);
            initAnimation(strId.c_str(), strFile.c_str(), bNonPng, eBlendMode, bUnloadable, pItem, pcsFolder);
            SkinManager::getInstance()->onTextureInit(this, strId.c_str(), pItem, bNonPng, eBlendMode);
        }
        // Progress is 1-based, so three items report 1 of 3, 2 of 3 and 3 of 3.
        if(pProgress)
            pProgress->onItemLoaded(i + 1, iCount);
        Application::unlockGlobal();
    }
}

// A null file or "__none__" registers nothing, and nor does an id that fails the byte check; only
// the id failure is logged.
void TextureManager::initAnimation(const char* pcsAnimId, const char* pcsFile, bool bNonPng, BlendModeType eBlendMode,
                                   bool bUnloadable, const Item* pDefinition, const char* pcsFolder)
{
    if(!pcsFile || std::strcmp(pcsFile, "__none__") == 0)
        return;
    if(!textureNameIsTrieSafe(pcsAnimId))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "TextureManager: texture id '%s' (file '%s', in %s) is not registered: ids must be "
                               "non-empty and use only the characters '-' to 'z'\n",
                               pcsAnimId ? pcsAnimId : "", pcsFile, textureItemSource(pDefinition));
        return;
    }

    // Without a definition a texture has frame 1 to 1, step 1, frame sizes of -1 and stage 2.
    int iFirstFrame = 1;
    int iLastFrame = 1;
    int iFrameStep = 1;
    float fFrameWidth = -1.0f;
    float fFrameHeight = -1.0f;
    bool bNearest = false;
    int iRenderStage = 2;
    if(pDefinition)
    {
        // Frame numbers bound the frame array and the search for frame files;
        // the z-index picks a drawing stage.
        using VeltoCore::CheckedNumber;
        iFirstFrame = CheckedNumber::readInt(pDefinition, PropertyFirstFrame, VeltoCore::g_limFrameNumber);
        iLastFrame = CheckedNumber::readInt(pDefinition, PropertyLastFrame, VeltoCore::g_limFrameNumber);
        iFrameStep = pDefinition->doesPropertyExist(PropertyFrameStep)
                         ? CheckedNumber::readInt(pDefinition, PropertyFrameStep, VeltoCore::g_limFrameStep)
                         : 1;
        int iFrameWidth = CheckedNumber::readInt(pDefinition, PropertyFrameWidth, VeltoCore::g_limTexturePixels);
        int iFrameHeight = CheckedNumber::readInt(pDefinition, PropertyFrameHeight, VeltoCore::g_limTexturePixels);
        bNearest = pDefinition->getBoolProp(PropertyResampleNearest);
        // A render stage is a z-index in use (0..1000), never a size.
        iRenderStage = CheckedNumber::readInt(pDefinition, PropertyZIndex, VeltoCore::g_limZIndex);
        // Values below 1 are raised to 1, frame sizes below 1 become -1, and a stage below 1
        // becomes 2; a z-index of 0 thus draws at stage 2, as if no definition were given.
        iFirstFrame = iFirstFrame < 1 ? 1 : iFirstFrame;
        iLastFrame = iLastFrame < 1 ? 1 : iLastFrame;
        iFrameStep = iFrameStep < 1 ? 1 : iFrameStep;
        fFrameWidth = iFrameWidth < 1 ? -1.0f : static_cast<float>(iFrameWidth);
        fFrameHeight = iFrameHeight < 1 ? -1.0f : static_cast<float>(iFrameHeight);
        iRenderStage = iRenderStage < 1 ? 2 : iRenderStage;
    }

    std::string strFileName = pcsFile;
    int iFrame = -1;
    // When findFrameNum returns an index, the file name is cut there, so ids naming frames of one
    // file share a single file-map key.
    int iColon = VeltoCore::StringUtils::findFrameNum(pcsFile, iFrame);
    bool bHasSuffix = iColon >= 0;
    if(bHasSuffix)
        strFileName.resize(static_cast<size_t>(iColon));

    TextureAnimSequence* pSequence = nullptr;
    // Only a suffixed file reuses a sequence from the file map. An unsuffixed one always gets a
    // new sequence, which then replaces the file-map entry under that name.
    if(bHasSuffix)
    {
        auto itFile = mySequencesByFile.find(strFileName);
        if(itFile != mySequencesByFile.end())
            pSequence = itFile->second;
    }
    if(!pSequence)
    {
        // A reversed frame range is only warned about; the sequence is still made with those
        // numbers.
        if(iLastFrame < iFirstFrame)
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "TextureManager: texture '%s' (in %s) has its last frame %d before its first frame "
                                   "%d; it has no frames\n",
                                   pcsAnimId, textureItemSource(pDefinition), iLastFrame, iFirstFrame);
        pSequence = new TextureAnimSequence(pcsAnimId, strFileName.c_str(), iFirstFrame, iLastFrame, iFrameStep,
                                            fFrameWidth, fFrameHeight, bNonPng, eBlendMode, bNearest, iRenderStage,
                                            bUnloadable, pDefinition, pcsFolder);
        mySequencesByFile[strFileName] = pSequence;
        if(pDefinition)
        {
            using VeltoCore::CheckedNumber;
            using VeltoCore::g_limTexturePixels;
            // Real content size and corner size come only from a definition; without one they are
            // left as the constructor set them.
            pSequence->setRealImageDims(CheckedNumber::readInt(pDefinition, PropertyRealContentWidth, g_limTexturePixels),
                                        CheckedNumber::readInt(pDefinition, PropertyRealContentHeight, g_limTexturePixels));
            pSequence->setCornerSize(CheckedNumber::readInt(pDefinition, PropertyCornerWidth, g_limTexturePixels),
                                     CheckedNumber::readInt(pDefinition, PropertyCornerHeight, g_limTexturePixels));
        }
    }

    // The reference is taken before any release. When an id is registered again and the suffix
    // lookup returns the same sequence, the count is at least 2 when releaseEntry runs, so the
    // file-map entry survives and the count returns to its old value.
    pSequence->addRef();
    auto itId = mySequencesById.find(std::string_view(pcsAnimId));
    if(itId == mySequencesById.end())
    {
        mySequencesById.emplace(pcsAnimId, pSequence);
        // A batch made for this name before it was registered holds the
        // answers for an unknown name (render stage 1, no texture): it must
        // look again, or its sprites sort under those of stage 2.
        myGeneration++;
        return;
    }
    // The new sequence is stored before the old one is released, so the id never maps to a pointer
    // that is already gone.
    TextureAnimSequence* pPrevious = itId->second;
    itId->second = pSequence;
    releaseEntry(pPrevious);
}

// =============================================================================
// Loading
// =============================================================================

void TextureManager::ensureLoaded(const char* pcsName)
{
    // An unknown name is ignored; a found texture is loaded if needed and marked as used.
    if(TextureAnimSequence* pFound = findById(pcsName))
    {
        pFound->ensureLoaded();
        pFound->markUsed();
    }
}

// The file is used only when the id is not yet registered, which registers it as png, normal
// blending, unloadable, with no definition. A known id keeps its own file, and the id is reloaded
// in both cases.
void TextureManager::loadFromFile(const char* pcsAnimId, const char* pcsFile)
{
    if(!findById(pcsAnimId))
        initAnimation(pcsAnimId, pcsFile, false, BlendModeNormal, true, nullptr, nullptr);
    reload(pcsAnimId);
}

// A loaded texture is dropped from the drawing cache by id first, then unloaded and loaded again;
// one not yet loaded is simply loaded. Both cases mark it used.
void TextureManager::reload(const char* pcsAnimId)
{
    TextureAnimSequence* pFound = findById(pcsAnimId);
    if(!pFound)
        return;
    if(pFound->isLoaded())
    {
        if(myDrawingCache)
            myDrawingCache->unloadTexture(pcsAnimId);
        pFound->unloadTexture();
    }
    pFound->ensureLoaded();
    pFound->markUsed();
}

// Unlike reload, this skips textures that are not loaded, does not tell the drawing cache, and
// marks nothing used.
void TextureManager::reloadAll()
{
    for(auto& rEntry : mySequencesById)
    {
        if(!rEntry.second->isLoaded())
            continue;
        rEntry.second->unloadTexture();
        rEntry.second->ensureLoaded();
    }
}

// Only textures whose shouldDoEmergencyUnload answers true are unloaded; the others stay loaded.
void TextureManager::unloadAll()
{
    for(auto& rEntry : mySequencesById)
        if(rEntry.second->shouldDoEmergencyUnload())
            rEntry.second->unloadTexture();
}

} // namespace VeltoUI
