#pragma once
// A window's fonts: one CachedFontInfo per item of the "ResourceFonts"
// collection, stored under the item's id.
//
// The FreeType library is shared by every font manager of the process. It is
// created when the first manager is constructed and freed when the last one
// is destroyed (after its faces are closed), so a program may create and
// destroy windows, managers and applications in any order without a manager
// ever using a freed library; a later manager creates it again.
//
// A font whose file cannot be opened is logged (level 4, with the file and
// the font id) and not stored: lookups of its id fall back like any unknown
// id, so no font is ever used without a face.
//
// The glyphs of every font live in the manager's glyph atlas (linear pages
// of 1024 pixels), which the window's text cacher shares for the texts it
// caches with linear filtering: the letters and labels of a window draw from
// a few shared textures. The atlas outlives the manager while the text cacher
// still holds it.

#include "Text/CachedFontInfo.h"
#include "Text/TextAtlas.h"
#include "VeltoCore/HashMap.h"
#include "VeltoCore/SString.h"

#include <memory>
#include <mutex>
#include <string>

struct FT_LibraryRec_;

namespace VeltoCore
{
template<class K, class KS>
class TResourceCollection;
}

namespace VeltoUI
{

class FontManager
{
public:
    using FontMap = VeltoCore::HashMap<const char*, VeltoCore::SString, std::unique_ptr<CachedFontInfo>, 64>;

    // An empty font map; takes a reference on the FreeType library, creating
    // it when no other manager holds it ("Could not initialize FreeType
    // library" at level 4 when that fails; fonts then cannot open).
    FontManager();
    // Closes every font, then releases the library reference.
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Closes every font (faces and glyph textures) and empties the map.
    void clear();

    // clear(), then one font per item of the collection, in its order: kerning
    // "PropertyKerning", extra line spacing "PropertyExtraLineSpacing" and
    // default size "PropertyDefaultSize" (numbers, 0 when absent), the face
    // from the file "PropertyFile" in the application's "fonts/" folder (a
    // path starting with '/' is used as it is). The font is stored under the
    // item's "PropertyId"; a repeated id replaces the earlier font. A null
    // collection leaves the manager empty. When a collection gives no font
    // that opens (none declared, or every file missing), DejaVu Sans
    // (getFallbackFontPath) is opened under the id "__fallbackFont__", so
    // that text still shows; this is logged with the reason and the fonts
    // folder.
    void initFromCollection(VeltoCore::TResourceCollection<int, int>* pCollection);
    // The font file opened when the application's fonts give none.
    static const char* getFallbackFontPath();

    // The font stored under the id; for an id not stored (or null), the font
    // at the head of the lowest-numbered occupied bucket (the first font in
    // the map's order); null when the manager holds no font.
    CachedFontInfo* getFontInfo(const char* pcsId) const;

    int getFontCount() const { return myFonts.size(); }
    // The atlas the glyphs of every font are rendered into.
    const std::shared_ptr<TextAtlas>& getGlyphAtlas() const { return myGlyphAtlas; }
    // Glyph textures of every font, and their bytes, for statistics.
    int getGlyphTextureCount() const;
    int64_t getGlyphTextureBytes() const;

    // Frees the library when no manager holds a reference (the application
    // calls it at teardown); otherwise the last manager frees it.
    static void destroyFreelib();
    // The library handle while some manager holds it, else null.
    static FT_LibraryRec_* getFreetypeLibrary();
    // True from the first manager's attempt to create the library (whether
    // or not it succeeded) until the library is freed.
    static bool isFreelibInited();

private:
    static std::mutex theFreelibMutex;
    static FT_LibraryRec_* theFreetypLib;
    static bool theIsFreelibInited;
    static int theFreelibUsers;

    void openFallbackFont(FT_LibraryRec_* pLibrary, const std::string& strFolder, bool bHadFonts);

    // Before the fonts, so that it goes after them.
    std::shared_ptr<TextAtlas> myGlyphAtlas = std::make_shared<TextAtlas>(false);
    FontMap myFonts;
};

} // namespace VeltoUI
