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

namespace
{
// The font text falls back on when the application's fonts give none: the
// one font a Debian system with the toolkit's dependencies always has
// (fonts-dejavu-core).
const char* const g_pcsFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const g_pcsFallbackFontId = "__fallbackFont__";
} // namespace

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
            // One line: what failed, then where it is declared.
            std::string strWhere = pItem->getSourceLocation();
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Could not open font: %s%sfont \"%s\": PropertyFile \"%s\" (%s) is missing or not a font file FreeType can "
                                   "open with scalable outlines; lookups of this id use another font",
                                   strWhere.c_str(), strWhere.empty() ? "" : ": ", pcsId, pcsFile, strPath.c_str());
            continue;
        }
        myFonts.insert(pcsId, std::move(pFont));
    }
    if(myFonts.size() == 0)
        openFallbackFont(pLibrary, strFolder, pCollection->getNumItems() > 0);
}

void FontManager::openFallbackFont(FT_LibraryRec_* pLibrary, const std::string& strFolder, bool bHadFonts)
{
    auto pFont = std::make_unique<CachedFontInfo>(0.0f, 0.0f, 0.0f);
    pFont->setAtlas(myGlyphAtlas.get());
    const char* pcsWhy = bHadFonts ? "no font of collection 'ResourceFonts' could be opened (see above)"
                                   : "collection 'ResourceFonts' declares no font (no ResourceFonts.xml, or no font items in it)";
    if(!pLibrary || !pFont->openFace(pLibrary, g_pcsFallbackFontPath))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "%s and the fallback font %s cannot be opened (Debian: fonts-dejavu-core); no text is drawn. "
                               "Fonts are looked for in %s",
                               pcsWhy, g_pcsFallbackFontPath, strFolder.c_str());
        return;
    }
    // A script started without a data folder (Python's initialize(None)) has
    // no fonts to declare: DejaVu Sans is what it asked for, not a mistake.
    if(!bHadFonts && !VeltoCore::AppPaths::getHasDataFolder())
        VeltoCore::Logger::log(VeltoCore::LogLevelInfo, "no data folder: text is drawn in DejaVu Sans (%s)", g_pcsFallbackFontPath);
    else
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s: text is drawn in DejaVu Sans (%s) instead. Fonts are looked for in %s",
                               pcsWhy, g_pcsFallbackFontPath, strFolder.c_str());
    myFonts.insert(g_pcsFallbackFontId, std::move(pFont));
}

const char* FontManager::getFallbackFontPath()
{
    return g_pcsFallbackFontPath;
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
