#pragma once
// Numbers read from data (collections, settings, scripts) before they size
// memory, index a table, bound a loop or become an integer.
//
// The resource format accepts any float, `nan` and `inf` included, and a
// value that looks harmless in a file (a z-index of 300000000, a last frame of
// 4e8, a font size of nan) must not turn into a huge allocation, an endless
// loop or an undefined float-to-int conversion. Every such use goes through
// these helpers with the range of that use:
//
// - a finite value inside the range comes back unchanged (truncated toward
//   zero for the integer forms);
// - a value outside the range, infinities included, is clamped to the range;
// - NaN gives the range's fallback (a clamped NaN would be arbitrary).
//
// The check forms log each refused value once, as one line naming the item,
// the property, the value and the range:
//   item 'panel' (static): PropertyZIndex = 300000000 is outside 0..1000; 1000 used
// A refusal seen again (the same line) is not logged again, so a value read at
// every frame logs once; after 4096 distinct refusals the rest go unlogged,
// which is said once. The plain forms (limit, toInt) never log: they are for
// values derived from already checked ones.
//
// Thread safe.

#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"

#include <string>

namespace VeltoCore
{

struct SNumberLimits
{
    double myMin;
    double myMax;
    // Stands in for NaN.
    double myFallback;
};

// The documented range of each use (docs/reliability.md lists them).
// Stacking order of elements and textures: stages exist only for the values in use.
inline constexpr SNumberLimits g_limZIndex{ 0.0, 1000.0, 0.0 };
// First and last frame numbers of an animated texture, and its frame count.
inline constexpr SNumberLimits g_limFrameNumber{ 0.0, 100000.0, 0.0 };
inline constexpr SNumberLimits g_limFrameStep{ 1.0, 100000.0, 1.0 };
// Texture sizes in pixels: frame sizes, corners, real content sizes.
inline constexpr SNumberLimits g_limTexturePixels{ 0.0, 65536.0, 0.0 };
// Positions and sizes on screen, in pixels, when they become integers.
inline constexpr SNumberLimits g_limScreenPixels{ -1.0e7, 1.0e7, 0.0 };
// Tiles of one filled (tiled) area: a few screens' worth of 1-pixel tiles.
inline constexpr SNumberLimits g_limFillTiles{ 0.0, 1048576.0, 0.0 };
// Font sizes in pixels; NaN draws no text.
inline constexpr SNumberLimits g_limFontSize{ 0.0, 1000.0, 0.0 };
// Key codes stored in shortcut tables (a character below 0x10000 or a
// special key from 0x80000, plus the command, alt and shift bits 0x10000,
// 0x20000, 0x40000), and their meanings.
inline constexpr SNumberLimits g_limKeyCode{ 0.0, 1048575.0, 0.0 };
inline constexpr SNumberLimits g_limKeyMeaning{ 0.0, 65535.0, 0.0 };
// Small counts and levels read from data (tab indexes, ancestor levels,
// collection ids); -1 is "none" where a use has it.
inline constexpr SNumberLimits g_limSmallIndex{ -1.0, 1000000.0, -1.0 };
// Cell counts of a grid, per row and per column (a table builds at most
// 1,000,000 cells in all).
inline constexpr SNumberLimits g_limCellCount{ 0.0, 1000000.0, 0.0 };

class CheckedNumber
{
public:
    // True for a finite value inside the range.
    static bool isInside(double dValue, const SNumberLimits& rLimits);
    // The value brought into the range (see the rules above). Never logs.
    static double limit(double dValue, const SNumberLimits& rLimits);
    static int toInt(double dValue, const SNumberLimits& rLimits);
    static float toFloat(double dValue, const SNumberLimits& rLimits);

    // Same, and a value not inside the range is logged (level warning) as
    // "<pcsWhere>: <pcsWhat> = <value> is outside <min>..<max>; <used> used".
    static double check(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat);
    static int checkInt(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat);
    static float checkFloat(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat);

    // Reads a property (0 when absent) through the item's fallback chain and
    // checks it; the log line names the item (id, node name, collection when
    // it has one) and the property's registered name.
    template<class K, class KS>
    static int readInt(const TResourceItem<K, KS>* pItem, K key, const SNumberLimits& rLimits);
    template<class K, class KS>
    static float readFloat(const TResourceItem<K, KS>* pItem, K key, const SNumberLimits& rLimits);

    // A value computed from an item's data (a drawn position, a size): the
    // log line names the item; the description is built only on a refusal.
    template<class K, class KS>
    static int checkInt(double dValue, const SNumberLimits& rLimits, const TResourceItem<K, KS>* pItem, const char* pcsWhat);
    template<class K, class KS>
    static float checkFloat(double dValue, const SNumberLimits& rLimits, const TResourceItem<K, KS>* pItem, const char* pcsWhat);

    // How log lines name an item: "item 'id' (node)" with " in <collection>"
    // for the named collection that holds the item or, for an element made
    // from a definition, the definition.
    template<class K, class KS>
    static std::string describeItem(const TResourceItem<K, KS>* pItem);

    // A number as log lines write it: whole numbers below 1e15 in full
    // ("300000000"), others in the shortest text that reads back to them
    // ("0.1", "1e+30", "nan", "-inf").
    static std::string formatNumber(double dValue);

    // Forgets which refusals were logged, so that the next one logs again
    // (for tests that expect a line a previous test already produced).
    static void forgetReported();

private:
    static std::string describeItemParts(const char* pcsId, const char* pcsNode, const char* pcsCollection);
};

template<class K, class KS>
std::string CheckedNumber::describeItem(const TResourceItem<K, KS>* pItem)
{
    if(!pItem)
        return "(no item)";
    const char* pcsCollection = nullptr;
    // A few links are enough: an element, its definition, that one's defaults.
    const TResourceItem<K, KS>* pHolder = pItem;
    for(int i = 0; i < 4 && pHolder && !pcsCollection; i++, pHolder = pHolder->getFallbackItem())
        if(pHolder->getCollection())
            pcsCollection = pHolder->getCollection()->getName().c_str();
    return describeItemParts(pItem->getId(), pItem->getNodeName(), pcsCollection);
}

template<class K, class KS>
int CheckedNumber::readInt(const TResourceItem<K, KS>* pItem, K key, const SNumberLimits& rLimits)
{
    double dValue = pItem ? static_cast<double>(pItem->getNumProp(key)) : 0.0;
    if(isInside(dValue, rLimits))
        return toInt(dValue, rLimits);
    return checkInt(dValue, rLimits, describeItem(pItem).c_str(), TResourceKeyTraits<K>::describe(key).c_str());
}

template<class K, class KS>
float CheckedNumber::readFloat(const TResourceItem<K, KS>* pItem, K key, const SNumberLimits& rLimits)
{
    double dValue = pItem ? static_cast<double>(pItem->getNumProp(key)) : 0.0;
    if(isInside(dValue, rLimits))
        return static_cast<float>(dValue);
    return checkFloat(dValue, rLimits, describeItem(pItem).c_str(), TResourceKeyTraits<K>::describe(key).c_str());
}

template<class K, class KS>
int CheckedNumber::checkInt(double dValue, const SNumberLimits& rLimits, const TResourceItem<K, KS>* pItem, const char* pcsWhat)
{
    if(isInside(dValue, rLimits))
        return toInt(dValue, rLimits);
    return checkInt(dValue, rLimits, describeItem(pItem).c_str(), pcsWhat);
}

template<class K, class KS>
float CheckedNumber::checkFloat(double dValue, const SNumberLimits& rLimits, const TResourceItem<K, KS>* pItem, const char* pcsWhat)
{
    if(isInside(dValue, rLimits))
        return static_cast<float>(dValue);
    return checkFloat(dValue, rLimits, describeItem(pItem).c_str(), pcsWhat);
}

} // namespace VeltoCore
