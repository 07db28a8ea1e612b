// The window's fonts and the process-wide FreeType library they share.

#include "Text/FontManager.h"

#include "App/PropertyRegistry.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

namespace VeltoUI
{

// Managers are made and destroyed under the global lock, but test programs
// also make them on their own: the library's reference count is guarded.
std::mutex FontManager::theFreelibMutex;
FT_LibraryRec_* FontManager::theFreetypLib = nullptr;
bool FontManager::theIsFreelibInited = false;
int FontManager::theFreelibUsers = 0;

FontManager::FontManager()
{
    std::lock_guard<std::mutex> lock(theFreelibMutex);
    if(theFreelibUsers == 0 && !theIsFreelibInited)
    {
        // Tried once per life of the library: a failure is not retried (nor
        // logged again) until every manager is gone.
        theIsFreelibInited = true;
        if(FT_Init_FreeType(&theFreetypLib) != 0)
        {
            theFreetypLib = nullptr;
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Could not initialize FreeType library\n");
        }
    }
    theFreelibUsers++;
}

FontManager::~FontManager()
{
    clear();
    std::lock_guard<std::mutex> lock(theFreelibMutex);
    theFreelibUsers--;
    if(theFreelibUsers == 0)
    {
        // Every face of every manager is closed: the library can go, and
        // the next manager creates (or tries to create) it again.
        if(theFreetypLib)
            FT_Done_FreeType(theFreetypLib);
        theFreetypLib = nullptr;
        theIsFreelibInited = false;
    }
}

void FontManager::clear()
{
    myFonts.clear();
}

void FontManager::initFromCollection(VeltoCore::TResourceCollection<int, int>* pCollection)
{
    clear();
    if(!pCollection)
        return;
    FT_Library pLibrary = getFreetypeLibrary();
    const std::string strFolder = VeltoCore::getFullAppPath() + VeltoCore::getStandardDataPathPrefix() + "fonts" + "/";
    for(int i = 0; i < pCollection->getNumItems(); i++)
    {
        VeltoCore::TResourceItem<int, int>* pItem = pCollection->getItem(i);
        if(!pItem)
            continue;
        const float fExtraLineSpacing = pItem->getNumProp(PropertyExtraLineSpacing);
        const float fKerning = pItem->getNumProp(PropertyKerning);
        const float fDefaultSize = pItem->getNumProp(PropertyDefaultSize);
        const char* pcsFile = pItem->getStringProp(PropertyFile);
        const char* pcsId = pItem->getId();
        std::string strPath = (pcsFile[0] == '/') ? std::string(pcsFile) : strFolder + pcsFile;

        auto pFont = std::make_unique<CachedFontInfo>(fDefaultSize, fKerning, fExtraLineSpacing);
        pFont->setAtlas(myGlyphAtlas.get());
        if(!pLibrary || !pFont->openFace(pLibrary, strPath.c_str()))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Could not open font\n");
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Font \"%s\": \"%s\" is not a font file FreeType can open with scalable outlines; "
                                   "lookups of this id use another font",
                                   pcsId, strPath.c_str());
            continue;
        }
        myFonts.insert(pcsId, std::move(pFont));
    }
}

CachedFontInfo* FontManager::getFontInfo(const char* pcsId) const
{
    if(pcsId)
    {
        const FontMap::SEntry* pEntry = myFonts.find(pcsId);
        if(pEntry)
            return pEntry->getValue().get();
    }
    FontMap::const_iterator it = myFonts.begin();
    if(it == myFonts.end())
        return nullptr;
    return it->getValue().get();
}

int FontManager::getGlyphTextureCount() const
{
    int iCount = 0;
    for(const FontMap::SEntry& rEntry : myFonts)
        iCount += rEntry.getValue()->getGlyphTextureCount();
    return iCount;
}

int64_t FontManager::getGlyphTextureBytes() const
{
    int64_t iBytes = 0;
    for(const FontMap::SEntry& rEntry : myFonts)
        iBytes += rEntry.getValue()->getGlyphTextureBytes();
    return iBytes;
}

void FontManager::destroyFreelib()
{
    std::lock_guard<std::mutex> lock(theFreelibMutex);
    if(theFreelibUsers == 0 && theFreetypLib)
    {
        FT_Done_FreeType(theFreetypLib);
        theFreetypLib = nullptr;
        theIsFreelibInited = false;
    }
}

FT_LibraryRec_* FontManager::getFreetypeLibrary()
{
    std::lock_guard<std::mutex> lock(theFreelibMutex);
    return theFreelibUsers > 0 ? theFreetypLib : nullptr;
}

bool FontManager::isFreelibInited()
{
    std::lock_guard<std::mutex> lock(theFreelibMutex);
    return theIsFreelibInited;
}

} // namespace VeltoUI
