// The resource text format: XML in, XML out.
//
// Sections:
//   [names]   which texts can be element and attribute names, escaping
//   [keys]    how attribute names become property keys for each item kind
//   [encoding] texts in other encodings made UTF-8 before parsing
//   [load]    the loader: parse, check depth and entities, walk elements,
//             build items, report faults
//   [save]    the canonical writer
//   [words]   name/value word pairs into an item

#include "VeltoCore/ResourceTextFormat.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceArena.h"
#include "VeltoCore/ResourceValueText.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"

#include "ResourceTextTree.h"
#include "XmlTagMismatch.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

namespace VeltoCore
{

namespace
{

// ============================================================ [names]

constexpr const char* g_pcsFormatRootName = "resources";
constexpr const char* g_pcsFormatItemName = "_item";
constexpr const char* g_pcsFormatDefaultsName = "_defaults";
constexpr const char* g_pcsFormatPropName = "_prop";

bool formatIsReservedElementName(std::string_view svName)
{
    return svName == g_pcsFormatRootName || svName == g_pcsFormatItemName || svName == g_pcsFormatDefaultsName ||
           svName == g_pcsFormatPropName;
}

bool formatIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool formatIsBlankText(const char* pcsText)
{
    for(; *pcsText; pcsText++)
        if(!formatIsBlank(*pcsText))
            return false;
    return true;
}

} // namespace

// ============================================================ [keys]

// The keys of the names met so far in one load (every attribute asks, and
// a file uses few distinct names): open addressing on the first and last
// eight bytes of the name, which tell most names apart at once. The texts
// of the names are not copied: they must outlive the table (the load's
// parse buffer does).
class ResourceTextFormat::NameTable
{
public:
    // The value stored for the name; false when it has none yet.
    bool find(std::string_view svName, int& rValue) const
    {
        if(mySlots.empty())
            return false;
        SProbe probe = probeOf(svName);
        for(size_t i = probe.myHash & myMask;; i = (i + 1) & myMask)
        {
            const SSlot& rSlot = mySlots[i];
            if(!rSlot.myName)
                return false;
            if(rSlot.myHead == probe.myHead && rSlot.myTail == probe.myTail && rSlot.myLength == svName.size() &&
               (svName.size() <= 16 || std::memcmp(rSlot.myName + 8, svName.data() + 8, svName.size() - 16) == 0))
            {
                rValue = rSlot.myValue;
                return true;
            }
        }
    }
    void add(std::string_view svName, int iValue)
    {
        if((myCount + 1) * 2 > mySlots.size())
            grow();
        SProbe probe = probeOf(svName);
        size_t i = probe.myHash & myMask;
        while(mySlots[i].myName)
            i = (i + 1) & myMask;
        mySlots[i] = SSlot{ svName.data(), probe.myHead, probe.myTail, svName.size(), iValue };
        myCount++;
    }

private:
    struct SProbe
    {
        uint64_t myHead;
        uint64_t myTail;
        uint64_t myHash;
    };
    struct SSlot
    {
        const char* myName;
        uint64_t myHead;
        uint64_t myTail;
        size_t myLength;
        int myValue;
    };

    // Names of up to 16 bytes are told apart by these words alone.
    static SProbe probeOf(std::string_view svName)
    {
        uint64_t uiHead = 0, uiTail = 0;
        size_t iLength = svName.size();
        if(iLength >= 8)
        {
            std::memcpy(&uiHead, svName.data(), 8);
            std::memcpy(&uiTail, svName.data() + iLength - 8, 8);
        }
        else
            std::memcpy(&uiHead, svName.data(), iLength);
        uint64_t uiHash = (uiHead * 0x9E3779B97F4A7C15ull) ^ (uiTail * 0xC2B2AE3D27D4EB4Full) ^ iLength;
        uiHash ^= uiHash >> 29;
        return SProbe{ uiHead, uiTail, uiHash };
    }
    void grow()
    {
        std::vector<SSlot> vecOld;
        vecOld.swap(mySlots);
        mySlots.assign(vecOld.empty() ? 64 : vecOld.size() * 2, SSlot{ nullptr, 0, 0, 0, 0 });
        myMask = mySlots.size() - 1;
        myCount = 0;
        for(const SSlot& rSlot : vecOld)
            if(rSlot.myName)
                add(std::string_view(rSlot.myName, rSlot.myLength), rSlot.myValue);
    }

    std::vector<SSlot> mySlots;
    size_t myMask = 0;
    size_t myCount = 0;
};

namespace
{


// How attribute names map to keys, per key type.
template<class K>
struct TFormatKeys;

template<>
struct TFormatKeys<int>
{
    // The key of a registered name; false for a name that is not registered.
    // The cache is a ResourceTextFormat::NameTable.
    template<class NameCache>
    static bool keyFromName(std::string_view svName, NameCache& rCache, int& rKey)
    {
        int iKey = -1;
        if(!rCache.find(svName, iKey))
        {
            int iId = PropertyMapper::getInstance().mapProperty(svName);
            bool bKnown = iId != PropertyUnknown || svName == "PropertyUnknown";
            iKey = bKnown ? iId : -1;
            rCache.add(svName, iKey);
        }
        if(iKey < 0)
            return false;
        rKey = iKey;
        return true;
    }
    // The name a key is written as, or null when it has none.
    static const char* nameOf(int iKey, std::unordered_map<int, const char*>& rCache)
    {
        auto it = rCache.find(iKey);
        if(it == rCache.end())
            it = rCache.emplace(iKey, PropertyMapper::getInstance().getPropertyString(iKey)).first;
        return it->second;
    }
    static constexpr bool IsIdKeyed = true;
};

template<>
struct TFormatKeys<const char*>
{
    // Names are read from zero-terminated texts (attribute names, words).
    template<class NameCache>
    static bool keyFromName(std::string_view svName, NameCache&, const char*& rKey)
    {
        rKey = svName.data();
        return true;
    }
    static const char* nameOf(const char* pcsKey, std::unordered_map<int, const char*>&) { return pcsKey; }
    static constexpr bool IsIdKeyed = false;
};

// ============================================================ [load]

// A text shortened for a log line.
std::string formatQuoteForLog(std::string_view svText)
{
    constexpr size_t iMax = 80;
    std::string strOut;
    for(char c : svText.substr(0, iMax))
        strOut += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    if(svText.size() > iMax)
        strOut += "...";
    return strOut;
}

// Items loaded with a node name that has a defaults item fall back on it.
template<class K, class KS>
void formatLinkDefaults(TResourceItem<K, KS>* pItem, const std::map<std::string, TResourceItem<K, KS>*, std::less<>>& rNew,
                        const std::map<std::string, TResourceItem<K, KS>*, std::less<>>* pExisting)
{
    if(!pItem->getFallbackItem())
    {
        auto it = rNew.find(std::string_view(pItem->getNodeName()));
        if(it != rNew.end())
            pItem->setFallbackItem(it->second);
        else if(pExisting)
        {
            auto itOld = pExisting->find(std::string_view(pItem->getNodeName()));
            if(itOld != pExisting->end())
                pItem->setFallbackItem(itOld->second);
        }
    }
    for(int i = 0; i < pItem->getNumChildren(); i++)
        formatLinkDefaults(pItem->getChild(i), rNew, pExisting);
}

// ============================================================ [save]

} // namespace

// ============================================================ [encoding]

namespace
{
void formatAppendUtf8(std::string& rOut, uint32_t uiCode)
{
    if(uiCode < 0x80)
        rOut += static_cast<char>(uiCode);
    else if(uiCode < 0x800)
    {
        rOut += static_cast<char>(0xC0 | (uiCode >> 6));
        rOut += static_cast<char>(0x80 | (uiCode & 0x3F));
    }
    else if(uiCode < 0x10000)
    {
        rOut += static_cast<char>(0xE0 | (uiCode >> 12));
        rOut += static_cast<char>(0x80 | ((uiCode >> 6) & 0x3F));
        rOut += static_cast<char>(0x80 | (uiCode & 0x3F));
    }
    else
    {
        rOut += static_cast<char>(0xF0 | (uiCode >> 18));
        rOut += static_cast<char>(0x80 | ((uiCode >> 12) & 0x3F));
        rOut += static_cast<char>(0x80 | ((uiCode >> 6) & 0x3F));
        rOut += static_cast<char>(0x80 | (uiCode & 0x3F));
    }
}

// UTF-16 to UTF-8; false (with the reason) on an odd length or a lone
// surrogate.
bool formatUtf16ToUtf8(std::string_view svText, bool bBigEndian, std::string& rOut, std::string& rError)
{
    if(svText.size() % 2 != 0)
    {
        rError = "UTF-16 text of an odd number of bytes";
        return false;
    }
    rOut.reserve(svText.size());
    auto unitAt = [&](size_t i) {
        uint32_t uiA = static_cast<unsigned char>(svText[i]);
        uint32_t uiB = static_cast<unsigned char>(svText[i + 1]);
        return bBigEndian ? (uiA << 8) | uiB : (uiB << 8) | uiA;
    };
    for(size_t i = 0; i < svText.size(); i += 2)
    {
        uint32_t uiUnit = unitAt(i);
        if(uiUnit >= 0xDC00 && uiUnit <= 0xDFFF)
        {
            rError = "UTF-16 text with a lone low surrogate at byte " + std::to_string(i);
            return false;
        }
        if(uiUnit >= 0xD800 && uiUnit <= 0xDBFF)
        {
            uint32_t uiLow = i + 3 < svText.size() ? unitAt(i + 2) : 0;
            if(uiLow < 0xDC00 || uiLow > 0xDFFF)
            {
                rError = "UTF-16 text with a lone high surrogate at byte " + std::to_string(i);
                return false;
            }
            uiUnit = 0x10000 + ((uiUnit - 0xD800) << 10) + (uiLow - 0xDC00);
            i += 2;
        }
        formatAppendUtf8(rOut, uiUnit);
    }
    return true;
}

// The encoding named by an XML declaration at the start of an 8-bit text
// ("" when there is none), lower case.
std::string formatDeclaredEncoding(std::string_view svText)
{
    if(svText.substr(0, 5) != "<?xml")
        return std::string();
    size_t iEnd = svText.find("?>");
    std::string_view svDeclaration = svText.substr(0, iEnd);
    size_t iAt = svDeclaration.find("encoding");
    if(iAt == std::string_view::npos)
        return std::string();
    iAt = svDeclaration.find_first_of("\"'", iAt);
    if(iAt == std::string_view::npos)
        return std::string();
    size_t iClose = svDeclaration.find(svDeclaration[iAt], iAt + 1);
    if(iClose == std::string_view::npos)
        return std::string();
    std::string strName(svDeclaration.substr(iAt + 1, iClose - iAt - 1));
    for(char& c : strName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strName;
}
} // namespace

int ResourceTextFormat::toUtf8(std::string_view svText, std::string& rOut, std::string& rError)
{
    rOut.clear();
    auto startsWith = [&](std::initializer_list<unsigned char> lBytes) {
        if(svText.size() < lBytes.size())
            return false;
        size_t i = 0;
        for(unsigned char c : lBytes)
            if(static_cast<unsigned char>(svText[i++]) != c)
                return false;
        return true;
    };
    if(startsWith({ 0xEF, 0xBB, 0xBF }))
    {
        rOut.assign(svText.substr(3));
        return 1;
    }
    if(startsWith({ 0xFF, 0xFE, 0x00, 0x00 }) || startsWith({ 0x00, 0x00, 0xFE, 0xFF }))
    {
        rError = "UTF-32 is not supported (save the file as UTF-8)";
        return -1;
    }
    // With a byte-order mark, or a declaration that gives the byte order away.
    if(startsWith({ 0xFF, 0xFE }) || startsWith({ 0xFE, 0xFF }))
        return formatUtf16ToUtf8(svText.substr(2), svText[0] == '\xFE', rOut, rError) ? 1 : -1;
    if(startsWith({ 0x3C, 0x00, 0x3F, 0x00 }) || startsWith({ 0x00, 0x3C, 0x00, 0x3F }))
        return formatUtf16ToUtf8(svText, svText[0] == '\0', rOut, rError) ? 1 : -1;

    std::string strDeclared = formatDeclaredEncoding(svText);
    if(strDeclared.empty() || strDeclared == "utf-8" || strDeclared == "utf8" || strDeclared == "us-ascii" || strDeclared == "ascii")
        return 0;
    if(strDeclared == "iso-8859-1" || strDeclared == "latin1" || strDeclared == "latin-1" || strDeclared == "iso8859-1" || strDeclared == "l1")
    {
        rOut.reserve(svText.size() + svText.size() / 8);
        for(char c : svText)
            formatAppendUtf8(rOut, static_cast<unsigned char>(c));
        return 1;
    }
    rError = "the declared encoding \"" + strDeclared +
             "\" is not supported (UTF-8, UTF-16 with a byte-order mark and ISO-8859-1 are; save the file as UTF-8)";
    return -1;
}

// ============================================================ [load] entities

namespace
{
// A DOCTYPE may declare internal entities (<!ENTITY co "Velto &amp; Co">).
// The parsers skip the DOCTYPE, so before parsing every reference to such
// an entity inside an attribute value is replaced by its replacement text,
// written so that the value then parses to what XML means by it. An entity
// whose replacement text holds '<', one declared external (SYSTEM, PUBLIC)
// or as a parameter entity, and one nested deeper than the limit are not
// expanded: their references stay and are reported with the others XML does
// not define. No line break is added or removed, so line numbers hold.
constexpr int g_iEntityMaxDepth = 8;
// The most that expansion may add to a text, whatever the nesting. What is
// built all goes into the text (at most once per level of nesting), and a
// value is read at most once per depth and once to be built, so the work
// stays within (g_iEntityMaxDepth + 2) times the sum of the text and this
// limit.
constexpr size_t g_iEntityMaxGrowth = size_t(1) << 20;
std::atomic<uint64_t> theEntityExpansionWork{ 0 };
// The most references XML does not define that a load names one by one.
constexpr size_t g_iMaxListedReferences = 16;

bool entityIsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

struct SEntityExpander
{
    // Why an expansion was refused, remembered per name so that a refused
    // name is read once however often a text refers to it (or once more
    // higher up, for the depth limit).
    struct SRefusal
    {
        // Refused at this nesting depth or deeper (0: at any depth; a
        // refusal for the depth limit may still expand higher up).
        int myFromDepth = 0;
        bool myForSize = false;
    };
    // What an entity that can be expanded expands to, known before anything
    // is built: its size, and how many levels of references it nests below
    // itself (0: none), which says at which depths it may be used.
    struct SMeasure
    {
        size_t mySize = 0;
        int myLevels = 0;
    };

    std::map<std::string, std::string, std::less<>> myValues;
    std::map<std::string, SMeasure, std::less<>> myMeasured;
    // Built only for a reference that goes into the text, never for a
    // refusal: each byte built is part of the text at one of the at most
    // g_iEntityMaxDepth + 1 levels of that reference's expansion.
    std::map<std::string, std::string, std::less<>> myExpanded;
    std::map<std::string, SRefusal, std::less<>> myRefused;
    const char* mySource = "";
    std::string_view myText;
    size_t myGrowth = 0;
    // Set by the first reference the growth limit refuses: no later one is
    // looked at, so what goes into the text stays within the limit.
    bool myGrowthSpent = false;
    // Why the last measureOf answered null: the replacement alone would
    // pass the growth limit, or a reference in it is nested too deep.
    bool myHitSizeLimit = false;
    bool myHitDepthLimit = false;
    // Bytes read, built or copied, added to theEntityExpansionWork at the
    // end.
    uint64_t myWork = 0;

    int lineOf(size_t iOffset) const
    {
        return 1 + static_cast<int>(std::count(myText.begin(), myText.begin() + static_cast<std::ptrdiff_t>(std::min(iOffset, myText.size())), '\n'));
    }

    // Reads the internal subset's general entities with a literal value.
    // Answers the offset just past the DOCTYPE, or npos without one.
    size_t readDeclarations()
    {
        size_t iDoctype = myText.find("<!DOCTYPE");
        if(iDoctype == std::string_view::npos)
            return std::string_view::npos;
        size_t iPos = iDoctype + 9;
        while(iPos < myText.size() && myText[iPos] != '[' && myText[iPos] != '>')
            iPos++;
        if(iPos >= myText.size() || myText[iPos] == '>')
            return iPos >= myText.size() ? std::string_view::npos : iPos + 1;
        iPos++;
        while(iPos < myText.size() && myText[iPos] != ']')
        {
            if(myText.compare(iPos, 4, "<!--") == 0)
            {
                size_t iEnd = myText.find("-->", iPos + 4);
                iPos = iEnd == std::string_view::npos ? myText.size() : iEnd + 3;
                continue;
            }
            if(myText[iPos] == '"' || myText[iPos] == '\'')
            {
                size_t iEnd = myText.find(myText[iPos], iPos + 1);
                iPos = iEnd == std::string_view::npos ? myText.size() : iEnd + 1;
                continue;
            }
            if(myText.compare(iPos, 8, "<!ENTITY") != 0)
            {
                iPos++;
                continue;
            }
            iPos += 8;
            auto skipBlanks = [&]() {
                while(iPos < myText.size() && formatIsBlank(myText[iPos]))
                    iPos++;
            };
            skipBlanks();
            if(iPos < myText.size() && myText[iPos] == '%')
                continue; // a parameter entity: not used in values
            size_t iName = iPos;
            while(iPos < myText.size() && entityIsNameChar(myText[iPos]))
                iPos++;
            std::string strName(myText.substr(iName, iPos - iName));
            skipBlanks();
            if(strName.empty() || iPos >= myText.size() || (myText[iPos] != '"' && myText[iPos] != '\''))
                continue; // external (SYSTEM or PUBLIC) or malformed: not expanded
            size_t iEnd = myText.find(myText[iPos], iPos + 1);
            if(iEnd == std::string_view::npos)
                break;
            // The first declaration of a name binds, as in XML.
            myValues.emplace(std::move(strName), std::string(myText.substr(iPos + 1, iEnd - iPos - 1)));
            iPos = iEnd + 1;
        }
        size_t iClose = myText.find('>', iPos);
        return iClose == std::string_view::npos ? std::string_view::npos : iClose + 1;
    }

    // The declared entity referred to at the '&' at iAmpersand of a value
    // (its name and the ';' after it), or empty when that '&' stays as
    // written. Declared names are made of name characters only, so the
    // name ends at the first other character, which must be the ';': the
    // search for it never runs past the name.
    std::string_view referenceAt(const std::string& rValue, size_t iAmpersand) const
    {
        size_t iEnd = iAmpersand + 1;
        while(iEnd < rValue.size() && entityIsNameChar(rValue[iEnd]))
            iEnd++;
        if(iEnd == iAmpersand + 1 || iEnd >= rValue.size() || rValue[iEnd] != ';')
            return std::string_view();
        std::string_view svRef = std::string_view(rValue).substr(iAmpersand + 1, iEnd - iAmpersand - 1);
        return myValues.count(svRef) ? svRef : std::string_view();
    }

    // What a character of a value becomes inside an attribute value: quotes
    // and line breaks as references, so that the value's own quote does not
    // end it and the text keeps its lines.
    static std::string_view escapedChar(const char& rChar)
    {
        switch(rChar)
        {
        case '"':
            return "&quot;";
        case '\'':
            return "&apos;";
        case '\n':
            return "&#10;";
        case '\r':
            return "&#13;";
        default:
            return std::string_view(&rChar, 1);
        }
    }

    // Remembers why svName was refused at iDepth (see SRefusal).
    const SMeasure* refuse(std::string_view svName, int iDepth, bool bForSize, bool bForDepth)
    {
        myHitSizeLimit = bForSize;
        myHitDepthLimit = bForDepth;
        SRefusal refusal;
        refusal.myFromDepth = bForDepth ? iDepth : 0;
        refusal.myForSize = bForSize;
        auto it = myRefused.find(svName);
        if(it == myRefused.end())
            myRefused.emplace(std::string(svName), refusal);
        else if(refusal.myFromDepth < it->second.myFromDepth)
            it->second = refusal;
        return nullptr;
    }

    // Whether the entity can be expanded when referred to at iDepth, and
    // what to: null when it cannot, with myHitSizeLimit and myHitDepthLimit
    // saying why. Only sizes are added up, nothing is built: a value whose
    // '<', too deep a reference or size is met late costs no more than its
    // reading, and each value is read once, or once more for each depth
    // higher up that it is met at after the depth limit refused it (at
    // most g_iEntityMaxDepth + 1 times).
    const SMeasure* measureOf(std::string_view svName, int iDepth)
    {
        if(auto it = myMeasured.find(svName); it != myMeasured.end())
        {
            if(iDepth + it->second.myLevels <= g_iEntityMaxDepth)
                return &it->second;
            myHitSizeLimit = false;
            myHitDepthLimit = true;
            return nullptr;
        }
        if(auto it = myRefused.find(svName); it != myRefused.end() && iDepth >= it->second.myFromDepth)
        {
            myHitSizeLimit = it->second.myForSize;
            myHitDepthLimit = it->second.myFromDepth > 0;
            return nullptr;
        }
        auto itValue = myValues.find(svName);
        if(itValue == myValues.end())
            return refuse(svName, iDepth, false, false);
        if(iDepth > g_iEntityMaxDepth)
            return refuse(svName, iDepth, false, true);
        const std::string& rValue = itValue->second;
        myWork += rValue.size();
        SMeasure measure;
        for(size_t i = 0; i < rValue.size(); i++)
        {
            if(rValue[i] == '<')
                return refuse(svName, iDepth, false, false);
            std::string_view svRef = rValue[i] == '&' ? referenceAt(rValue, i) : std::string_view();
            if(svRef.empty())
            {
                measure.mySize += escapedChar(rValue[i]).size();
                continue;
            }
            const SMeasure* pInner = measureOf(svRef, iDepth + 1);
            if(!pInner)
                return refuse(svName, iDepth, myHitSizeLimit, myHitDepthLimit);
            if(measure.mySize + pInner->mySize > g_iEntityMaxGrowth)
                return refuse(svName, iDepth, true, false);
            measure.mySize += pInner->mySize;
            measure.myLevels = std::max(measure.myLevels, pInner->myLevels + 1);
            i += svRef.size() + 1;
        }
        if(measure.mySize > g_iEntityMaxGrowth)
            return refuse(svName, iDepth, true, false);
        return &myMeasured.emplace(std::string(svName), measure).first->second;
    }

    // The replacement of an entity that measureOf accepted, as it may stand
    // inside an attribute value (kept in myExpanded, so built once and
    // never copied to be looked at). Everything it refers to was accepted
    // with it, and each level nests one less, so the recursion ends within
    // g_iEntityMaxDepth levels.
    const std::string& expansionOf(std::string_view svName)
    {
        if(auto it = myExpanded.find(svName); it != myExpanded.end())
            return it->second;
        const std::string& rValue = myValues.find(svName)->second;
        std::string strOut;
        strOut.reserve(myMeasured.find(svName)->second.mySize);
        for(size_t i = 0; i < rValue.size(); i++)
        {
            std::string_view svRef = rValue[i] == '&' ? referenceAt(rValue, i) : std::string_view();
            if(svRef.empty())
            {
                strOut += escapedChar(rValue[i]);
                continue;
            }
            strOut += expansionOf(svRef);
            i += svRef.size() + 1;
        }
        myWork += rValue.size() + strOut.size();
        return myExpanded.emplace(std::string(svName), std::move(strOut)).first->second;
    }

    // False when the text declares no entity to expand; else rOut is the
    // text with the references in attribute values after the DOCTYPE
    // replaced.
    bool expand(std::string& rOut)
    {
        size_t iStart = readDeclarations();
        if(iStart == std::string_view::npos || myValues.empty())
            return false;
        rOut.assign(myText.substr(0, iStart));
        bool bInTag = false;
        char cQuote = 0;
        size_t iPos = iStart;
        while(iPos < myText.size())
        {
            char c = myText[iPos];
            if(!bInTag)
            {
                std::string_view svSkipEnd;
                if(myText.compare(iPos, 4, "<!--") == 0)
                    svSkipEnd = "-->";
                else if(myText.compare(iPos, 9, "<![CDATA[") == 0)
                    svSkipEnd = "]]>";
                else if(myText.compare(iPos, 2, "<?") == 0)
                    svSkipEnd = "?>";
                if(!svSkipEnd.empty())
                {
                    size_t iEnd = myText.find(svSkipEnd, iPos + 2);
                    iEnd = iEnd == std::string_view::npos ? myText.size() : iEnd + svSkipEnd.size();
                    rOut.append(myText.substr(iPos, iEnd - iPos));
                    iPos = iEnd;
                    continue;
                }
                bInTag = c == '<';
            }
            else if(cQuote)
            {
                if(c == cQuote)
                    cQuote = 0;
                else if(c == '&')
                {
                    size_t iEnd = iPos + 1;
                    while(iEnd < myText.size() && entityIsNameChar(myText[iEnd]))
                        iEnd++;
                    std::string_view svName = myText.substr(iPos + 1, iEnd - iPos - 1);
                    if(!myGrowthSpent && iEnd < myText.size() && myText[iEnd] == ';' && myValues.count(svName))
                    {
                        // Measured first: what the limit refuses is never
                        // built.
                        const SMeasure* pMeasure = measureOf(svName, 0);
                        if(pMeasure && myGrowth + pMeasure->mySize <= g_iEntityMaxGrowth)
                        {
                            const std::string& rExpansion = expansionOf(svName);
                            myGrowth += rExpansion.size();
                            rOut += rExpansion;
                            myWork += rExpansion.size();
                            iPos = iEnd + 1;
                            continue;
                        }
                        if(pMeasure || myHitSizeLimit)
                        {
                            myGrowthSpent = true;
                            Logger::log(LogLevelWarning, "%s:%d: expanding entity '&%s;' would add more than %zu bytes to the text; it and later ones are not expanded",
                                        mySource, lineOf(iPos), std::string(svName).c_str(), g_iEntityMaxGrowth);
                        }
                    }
                }
            }
            else if(c == '"' || c == '\'')
                cQuote = c;
            else if(c == '>')
                bInTag = false;
            rOut += c;
            iPos++;
        }
        return true;
    }
};
} // namespace

// ============================================================ [load] classes

namespace
{
// Off only while tests compare the two readers.
std::atomic<bool> theDirectReading{ true };

using TextNode = ResourceTextTree::Node;
using TextAttribute = ResourceTextTree::Attribute;
using TextNodeType = ResourceTextTree::NodeType;
} // namespace

// Where the text came from, and line numbers for messages.
class ResourceTextFormat::LoadContext
{
public:
    LoadContext(const char* pcsSource, std::string_view svOriginal, const char* pcBuffer)
        : mySource(pcsSource && *pcsSource ? pcsSource : "text"), myOriginal(svOriginal), myBuffer(pcBuffer)
    {
    }

    // The offset of a pointer into the parse buffer (names and values of an
    // in-place parse point there), or -1.
    ptrdiff_t offsetOf(const char* pcText) const
    {
        if(pcText < myBuffer || pcText > myBuffer + myOriginal.size())
            return -1;
        return pcText - myBuffer;
    }

    int lineOf(ptrdiff_t iOffset, int* pColumn = nullptr)
    {
        if(iOffset < 0)
        {
            if(pColumn)
                *pColumn = 0;
            return 0;
        }
        if(myLineStarts.empty())
        {
            myLineStarts.push_back(0);
            for(size_t i = 0; i < myOriginal.size(); i++)
                if(myOriginal[i] == '\n')
                    myLineStarts.push_back(i + 1);
        }
        size_t iAt = std::min(static_cast<size_t>(iOffset), myOriginal.size());
        auto it = std::upper_bound(myLineStarts.begin(), myLineStarts.end(), iAt);
        size_t iLine = static_cast<size_t>(it - myLineStarts.begin());
        if(pColumn)
            *pColumn = static_cast<int>(iAt - myLineStarts[iLine - 1]) + 1;
        return static_cast<int>(iLine);
    }

    void report(int iLevel, ptrdiff_t iOffset, const char* pcsFormat, ...) __attribute__((format(printf, 4, 5)))
    {
        char acMessage[1024];
        va_list vaArgs;
        va_start(vaArgs, pcsFormat);
        std::vsnprintf(acMessage, sizeof(acMessage), pcsFormat, vaArgs);
        va_end(vaArgs);
        int iLine = lineOf(iOffset);
        if(myDeferring)
            myDeferred.push_back(SDeferred{ iLevel, iLine, acMessage });
        else
            emit(iLevel, iLine, acMessage);
    }

    // While reports are deferred they are kept, to be logged in order by
    // flushReports or forgotten by dropReports (a load that turns out to
    // load nothing reports only why).
    void deferReports() { myDeferring = true; }
    void flushReports()
    {
        myDeferring = false;
        for(const SDeferred& rReport : myDeferred)
            emit(rReport.myLevel, rReport.myLine, rReport.myMessage.c_str());
        myDeferred.clear();
    }
    void dropReports()
    {
        myDeferring = false;
        myDeferred.clear();
    }

    // Whether the text holds an '&' that does not start a reference XML
    // defines (see checkTree).
    bool mayHoldUndefinedReferences() const { return hasUndefinedReference(myOriginal); }

    // Whether no element in the subtree of rTop, an element at depth
    // iTopDepth, nests deeper than MaxDepth, counted as checkTree counts.
    // Logs nothing; without recursion.
    static bool isWithinDepth(const TextNode& rTop, int iTopDepth)
    {
        int iDepth = iTopDepth;
        TextNode node = rTop;
        while(true)
        {
            if(node.getType() == TextNodeType::Element)
            {
                if(iDepth > MaxDepth && node.getNameView() != g_pcsFormatPropName)
                    return false;
                TextNode child = node.getFirstChild();
                if(child)
                {
                    node = child;
                    iDepth++;
                    continue;
                }
            }
            // Next in document order within rTop.
            while(true)
            {
                if(node == rTop)
                    return true;
                TextNode next = node.getNextSibling();
                if(next)
                {
                    node = next;
                    break;
                }
                node = node.getParent();
                iDepth--;
            }
        }
    }

    const char* getSource() const { return mySource; }

    // For a text the parser stopped in at an end tag that does not match,
    // or at its end with elements open: which element was left open and
    // where it starts, to follow the parser's reason in the log (empty when
    // the text does not tell).
    std::string describeTagMismatch(ptrdiff_t iErrorOffset)
    {
        SXmlTagMismatch mismatch;
        if(iErrorOffset < 0 || !findXmlTagMismatch(myOriginal, static_cast<size_t>(iErrorOffset), mismatch))
            return std::string();
        auto at = [this](size_t iOffset) {
            int iColumn = 0;
            int iLine = lineOf(static_cast<ptrdiff_t>(iOffset), &iColumn);
            return "line " + std::to_string(iLine) + ", column " + std::to_string(iColumn);
        };
        std::string strOut;
        if(mismatch.myTextEnded)
            strOut = ": the text ends";
        else if(mismatch.myEndName.empty())
            strOut = ": an end tag without a name found";
        else
            strOut = ": </" + formatQuoteForLog(mismatch.myEndName) + "> found";
        if(!mismatch.myAnyOpen)
            return strOut + " where no element is open";
        std::string strOpen = formatQuoteForLog(mismatch.myOpenName);
        strOut += " while <" + strOpen + "> opened at " + at(mismatch.myOpenOffset) + " is still open";
        if(mismatch.myHasInner)
            strOut += " (or the <" + strOpen + "> opened inside it at " + at(mismatch.myInnerOffset) + " was left open and the </" +
                      strOpen + "> at line " + std::to_string(lineOf(static_cast<ptrdiff_t>(mismatch.myInnerEndOffset))) +
                      " was meant for the outer one)";
        return strOut;
    }

    // Walks the parsed tree without recursion before any item is made:
    // refuses elements nested deeper than MaxDepth (false, logged with the
    // line of the first one), and reports entity references the parser kept
    // as text (the first few, then a count of the rest).
    bool checkTree(const TextNode& rDocument)
    {
        bool bChecked = walkTree(rDocument);
        // A text may hold a reference a hundred thousand times: the first
        // few are named, one line counts the rest.
        if(myUnlistedReferences > 0)
            report(LogLevelWarning, myFirstUnlistedReference,
                   "%zu more entity references are kept as text; only the first %zu of a text get a line each", myUnlistedReferences,
                   g_iMaxListedReferences);
        myListedReferences = 0;
        myUnlistedReferences = 0;
        return bChecked;
    }

    NameTable myNameCache;

private:
    size_t myListedReferences = 0;
    size_t myUnlistedReferences = 0;
    ptrdiff_t myFirstUnlistedReference = -1;

    bool walkTree(const TextNode& rDocument)
    {
        // Values are only searched for references when the text holds one
        // XML does not define somewhere (most texts hold none at all).
        bool bEntities = mayHoldUndefinedReferences();
        int iDepth = 0;
        TextNode node = rDocument.getFirstChild();
        while(node)
        {
            if(node.getType() == TextNodeType::Element)
            {
                bool bRoot = node.getParent() == rDocument && node.getNameView() == g_pcsFormatRootName;
                int iDepthHere = iDepth + (bRoot ? 0 : 1);
                // A <_prop> is part of its item, not a level of items: an item
                // at the limit may need one when it is saved.
                if(iDepthHere > MaxDepth && node.getNameView() != g_pcsFormatPropName)
                {
                    report(LogLevelError, node.getOffset(), "elements nested more than %d deep; nothing was loaded", MaxDepth);
                    return false;
                }
                if(bEntities)
                    for(TextAttribute attribute = node.getFirstAttribute(); attribute; attribute = attribute.getNext())
                        reportEntities(offsetOf(attribute.getValue()));
                if(node.getFirstChild())
                {
                    iDepth = iDepthHere;
                    node = node.getFirstChild();
                    continue;
                }
            }
            // Next in document order: the sibling, or the next sibling of the
            // nearest ancestor that has one.
            while(node && !node.getNextSibling())
            {
                node = node.getParent();
                if(node == rDocument)
                    return true;
                bool bRoot = node.getParent() == rDocument && node.getNameView() == g_pcsFormatRootName;
                iDepth -= bRoot ? 0 : 1;
            }
            if(node)
                node = node.getNextSibling();
        }
        return true;
    }

    static bool isDefinedReference(std::string_view svName)
    {
        return svName == "amp" || svName == "lt" || svName == "gt" || svName == "quot" || svName == "apos" ||
               (!svName.empty() && svName[0] == '#');
    }

    // The first ';' at or after iFrom, searched for again only once iFrom
    // has passed the one found before (rSemicolon, npos at first): a text of
    // many '&' before one ';', or none, is then read once, not once per '&'.
    static size_t nextSemicolon(std::string_view svText, size_t iFrom, size_t& rSemicolon, bool& rSearched)
    {
        if(!rSearched || (rSemicolon != std::string_view::npos && rSemicolon < iFrom))
            rSemicolon = svText.find(';', iFrom);
        rSearched = true;
        return rSemicolon;
    }

    // Whether the text holds an '&' that does not start a reference XML
    // defines.
    static bool hasUndefinedReference(std::string_view svText)
    {
        size_t iSemicolon = svText.find(';');
        for(size_t iAmp = svText.find('&'); iAmp != std::string_view::npos; iAmp = svText.find('&', iAmp + 1))
        {
            // The first ';' after this '&', searched for again only once the
            // one found before is passed: many '&' before one ';' (or none)
            // are read once, not once each.
            if(iSemicolon < iAmp)
                iSemicolon = svText.find(';', iAmp);
            if(iSemicolon == std::string_view::npos || !isDefinedReference(svText.substr(iAmp + 1, iSemicolon - iAmp - 1)))
                return true;
        }
        return false;
    }

    // An attribute value as written runs from its offset to the quote that
    // opened it. References XML does not define (from a DOCTYPE, or none)
    // stay in the value as they were written.
    void reportEntities(ptrdiff_t iValueOffset)
    {
        if(iValueOffset < 1 || static_cast<size_t>(iValueOffset) > myOriginal.size())
            return;
        char cQuote = myOriginal[static_cast<size_t>(iValueOffset) - 1];
        if(cQuote != '"' && cQuote != '\'')
            return;
        size_t iEnd = myOriginal.find(cQuote, static_cast<size_t>(iValueOffset));
        std::string_view svRaw = myOriginal.substr(static_cast<size_t>(iValueOffset), iEnd - static_cast<size_t>(iValueOffset));
        size_t iSemicolon = svRaw.find(';');
        for(size_t iAmp = svRaw.find('&'); iAmp != std::string_view::npos; iAmp = svRaw.find('&', iAmp + 1))
        {
            // As in hasUndefinedReference: each ';' is searched for once.
            if(iSemicolon < iAmp)
                iSemicolon = svRaw.find(';', iAmp);
            std::string_view svName = svRaw.substr(iAmp + 1, iSemicolon == std::string_view::npos ? 0 : iSemicolon - iAmp - 1);
            if(isDefinedReference(svName))
                continue;
            if(myListedReferences == g_iMaxListedReferences)
            {
                if(myUnlistedReferences++ == 0)
                    myFirstUnlistedReference = iValueOffset + static_cast<ptrdiff_t>(iAmp);
                continue;
            }
            myListedReferences++;
            std::string strRef(svRaw.substr(iAmp, iSemicolon == std::string_view::npos ? 1 : iSemicolon - iAmp + 1));
            report(LogLevelWarning, iValueOffset + static_cast<ptrdiff_t>(iAmp),
                   "entity reference '%s' is not expanded (only &amp; &lt; &gt; &quot; &apos;, character references and entities the DOCTYPE declares with a value are); kept as text",
                   formatQuoteForLog(strRef).c_str());
        }
    }

    void emit(int iLevel, int iLine, const char* pcsMessage) const
    {
        if(iLine > 0)
            Logger::log(iLevel, "%s:%d: %s", mySource, iLine, pcsMessage);
        else
            Logger::log(iLevel, "%s: %s", mySource, pcsMessage);
    }

    struct SDeferred
    {
        int myLevel;
        int myLine;
        std::string myMessage;
    };

    const char* mySource;
    std::string_view myOriginal;
    const char* myBuffer;
    std::vector<size_t> myLineStarts;
    bool myDeferring = false;
    std::vector<SDeferred> myDeferred;
};

template<class K, class KS>
class ResourceTextFormat::TLoader
{
public:
    using Item = TResourceItem<K, KS>;
    using Keys = TFormatKeys<K>;
    using Traits = TResourceKeyTraits<K>;

    using DefaultsMap = std::map<std::string, Item*, std::less<>>;

    explicit TLoader(LoadContext& rContext) : myContext(rContext) { }

    // Items (outside <_defaults>) are linked to the defaults of their node
    // name as they are made, while they are still in the cache, rather than
    // in a second walk over all of them. Only valid when every <_defaults>
    // of the text comes before its first item.
    void linkAtCreation(const DefaultsMap* pNew, const DefaultsMap* pExisting)
    {
        myLinkNew = pNew;
        myLinkExisting = pExisting;
    }

    // One item element, with its children. Null when the element is skipped.
    Item* loadItemElement(const TextNode& rNode, bool bDefaults)
    {
        const char* pcsElement = rNode.getName();
        std::string_view svElement = rNode.getNameView();
        bool bWrapped = svElement == g_pcsFormatItemName;
        Item* pItem = new Item(bWrapped || bDefaults ? "" : pcsElement);
        pItem->myIsDefaults = bDefaults;
        pItem->mySourceLine = myContext.lineOf(rNode.getOffset());
        // Named in reports about its values; a child item names itself and
        // gives the name back when it is done.
        std::string_view svOuterItemId = myItemId;
        TextAttribute idAttribute = rNode.findAttribute("id");
        myItemId = idAttribute ? idAttribute.getValueView() : std::string_view();
        if(bDefaults)
            myInDefaults++;
        // The attributes' values are gathered first and fill the table at
        // once (see TCompactHashMap::assignInOrder).
        myPending.clear();
        myPendingKeyBits = 0;
        myCollecting = true;
        for(TextAttribute attribute = rNode.getFirstAttribute(); attribute; attribute = attribute.getNext())
        {
            std::string_view svName = attribute.getNameView();
            if(bWrapped && svName == "node")
            {
                pItem->setNodeName(attribute.getValue());
                continue;
            }
            if(bDefaults && svName == "for")
            {
                pItem->setNodeName(attribute.getValue());
                continue;
            }
            loadAttribute(*pItem, attribute);
        }
        myCollecting = false;
        pItem->myProperties.assignInOrder(myPending.data(), static_cast<int>(myPending.size()), &myArena);
        myPending.clear();
        if(myLinkNew && !myInDefaults)
            linkToDefaults(*pItem);
        // Children are gathered per level, so that the child list is
        // allocated once at its size.
        if(myDepth >= myChildLevels.size())
            myChildLevels.resize(myDepth + 1);
        myDepth++;
        for(TextNode child = rNode.getFirstChild(); child; child = child.getNextSibling())
        {
            TextNodeType eType = child.getType();
            if(eType == TextNodeType::Text)
            {
                if(!formatIsBlankText(child.getName()))
                    myContext.report(LogLevelWarning, child.getOffset(),
                                     "text \"%s\" inside <%s> ignored (values are attributes)",
                                     formatQuoteForLog(child.getNameView()).c_str(), pcsElement);
                continue;
            }
            if(eType != TextNodeType::Element)
                continue;
            std::string_view svChild = child.getNameView();
            if(svChild == g_pcsFormatPropName)
            {
                loadPropElement(*pItem, child);
                continue;
            }
            if(svChild == g_pcsFormatRootName || svChild == g_pcsFormatDefaultsName)
            {
                myContext.report(LogLevelError, child.getOffset(),
                                 "<%s> is only allowed at the top level, not inside <%s>; skipped with its contents",
                                 child.getName(), pcsElement);
                continue;
            }
            Item* pChild = loadItemElement(child, false);
            if(pChild)
            {
                pChild->myParent = pItem;
                myChildLevels[myDepth - 1].push_back(pChild);
            }
        }
        myDepth--;
        myItemId = svOuterItemId;
        std::vector<Item*>& vecChildren = myChildLevels[myDepth];
        if(!vecChildren.empty())
        {
            pItem->myChildren.assign(vecChildren.begin(), vecChildren.end());
            vecChildren.clear();
        }
        if(bDefaults)
            myInDefaults--;
        return pItem;
    }

private:
    void loadAttribute(Item& rItem, const TextAttribute& rAttribute)
    {
        const char* pcsName = rAttribute.getName();
        ptrdiff_t iOffset = myContext.offsetOf(pcsName);
        std::string_view svName = rAttribute.getNameView();
        if(svName == "id")
        {
            storeId(rItem, rAttribute.getValueView(), iOffset);
            return;
        }
        if(svName == "tags")
        {
            storeTags(rItem, rAttribute.getValueView(), iOffset);
            return;
        }
        K key{};
        if(!Keys::keyFromName(svName, myContext.myNameCache, key))
        {
            reportUnknownName(svName, iOffset);
            return;
        }
        storeValue(rItem, key, rAttribute.getValueView(), iOffset, pcsName);
    }

    void loadPropElement(Item& rItem, const TextNode& rNode)
    {
        ptrdiff_t iOffset = rNode.getOffset();
        TextAttribute name = rNode.findAttribute("name");
        TextAttribute id = rNode.findAttribute("id");
        TextAttribute value = rNode.findAttribute("value");
        for(TextAttribute attribute = rNode.getFirstAttribute(); attribute; attribute = attribute.getNext())
        {
            std::string_view svName = attribute.getNameView();
            if(svName != "name" && svName != "id" && svName != "value")
                myContext.report(LogLevelWarning, iOffset, "<_prop> attribute '%s' ignored (expected name or id, and value)",
                                 formatQuoteForLog(svName).c_str());
        }
        if(!value)
        {
            myContext.report(LogLevelError, iOffset, "<_prop> without a value attribute; skipped");
            return;
        }
        K key{};
        if(name && !id)
        {
            if(!Keys::keyFromName(name.getValueView(), myContext.myNameCache, key))
            {
                reportUnknownName(name.getValueView(), iOffset);
                return;
            }
            storeValue(rItem, key, value.getValueView(), iOffset, name.getValue());
            return;
        }
        if constexpr(Keys::IsIdKeyed)
        {
            if(id && !name)
            {
                std::string_view svId = id.getValueView();
                int iId = 0;
                auto result = std::from_chars(svId.data(), svId.data() + svId.size(), iId);
                if(svId.empty() || result.ec != std::errc() || result.ptr != svId.data() + svId.size())
                {
                    myContext.report(LogLevelError, iOffset, "<_prop> id \"%s\": expected a property id (an integer); skipped",
                                     formatQuoteForLog(svId).c_str());
                    return;
                }
                storeValue(rItem, iId, value.getValueView(), iOffset, id.getValue());
                return;
            }
            myContext.report(LogLevelError, iOffset, "<_prop> needs exactly one of name and id; skipped");
        }
        else
            myContext.report(LogLevelError, iOffset, "<_prop> needs a name attribute (and no id); skipped");
    }

    void reportUnknownName(std::string_view svName, ptrdiff_t iOffset)
    {
        std::string strNearest = PropertyMapper::getInstance().findNearestPropertyName(svName);
        if(strNearest.empty())
            myContext.report(LogLevelError, iOffset, "unknown property name '%s'; skipped",
                             formatQuoteForLog(svName).c_str());
        else
            myContext.report(LogLevelError, iOffset, "unknown property name '%s' (did you mean '%s'?); skipped",
                             formatQuoteForLog(svName).c_str(), strNearest.c_str());
    }

    // Puts a value into the item's table (or, while the attributes are
    // gathered, into the pending values); the later of two equal keys wins.
    typename Item::Property* insert(Item& rItem, K key, ResourceValue&& rValue, ptrdiff_t iOffset, const char* pcsName)
    {
        if(myCollecting)
        {
            newPendingValue(key) = std::move(rValue);
            return notePendingValue(key, iOffset, pcsName);
        }
        int iBefore = rItem.myProperties.size();
        auto* pEntry = rItem.myProperties.insert(key, typename Item::Property(std::move(rValue)));
        if(!pEntry)
            return nullptr;
        if(rItem.myProperties.size() == iBefore)
            myContext.report(LogLevelWarning, iOffset, "property '%s' given twice; the later value is kept",
                             formatQuoteForLog(pcsName).c_str());
        return &pEntry->getValue();
    }

    // A new pending value for the key (the number 0), to be filled and
    // then noted.
    typename Item::Property& newPendingValue(K key)
    {
        myPending.emplace_back(key, typename Item::Property());
        return myPending.back().second;
    }

    // Reports a key given before, as inserting the last pending value into
    // the table would.
    typename Item::Property* notePendingValue(K key, ptrdiff_t iOffset, const char* pcsName)
    {
        // Integer keys seen so far leave a bit each: most keys are new, and
        // their bit says so without a search.
        bool bMaybeAgain = true;
        if constexpr(Keys::IsIdKeyed)
        {
            uint64_t uiBit = uint64_t(1) << (static_cast<unsigned>(key) & 63u);
            bMaybeAgain = (myPendingKeyBits & uiBit) != 0;
            myPendingKeyBits |= uiBit;
        }
        for(size_t i = 0; bMaybeAgain && i + 1 < myPending.size(); i++)
        {
            if(Traits::equals(myPending[i].first, key))
            {
                myContext.report(LogLevelWarning, iOffset, "property '%s' given twice; the later value is kept",
                                 formatQuoteForLog(pcsName).c_str());
                break;
            }
        }
        return &myPending.back().second;
    }

    void storeValue(Item& rItem, K key, std::string_view svValue, ptrdiff_t iOffset, const char* pcsName)
    {
        // While collecting, the value is parsed right into its pending place.
        ResourceValue valueAside;
        ResourceValue& rValue = myCollecting ? newPendingValue(key) : valueAside;
        if(!ResourceValueText::parse(svValue, rValue, myError, &myArena))
            myContext.report(LogLevelError, iOffset, "property '%s' = \"%s\": expected %s; kept as text",
                             formatQuoteForLog(pcsName).c_str(), formatQuoteForLog(svValue).c_str(), myError.c_str());
        else if(rValue.getPropertyDataType() == PropertyDataString)
            checkKind(rItem, key, rValue.getStringValue(), iOffset, pcsName);
        else if(rValue.getPropertyDataType() == PropertyDataColor)
        {
            if constexpr(Keys::IsIdKeyed)
            {
                TColor<float, 1> color;
                if(rValue.getAsColor(color))
                    checkColorRange(color.r, color.g, color.b, color.a, svValue, iOffset, pcsName);
            }
        }
        typename Item::Property* pProperty = myCollecting ? notePendingValue(key, iOffset, pcsName)
                                                          : insert(rItem, key, std::move(valueAside), iOffset, pcsName);
        if(pProperty && Traits::equals(key, Traits::getIdKey()) && pProperty->getPropertyDataType() == PropertyDataString)
            checkId(*pProperty, iOffset);
    }

    // A text given to a property that is read as a number, bool or colour
    // reads as nothing useful (a width of "wide" is 0): said once, here,
    // rather than found from a sliver of a button. The text is kept, so
    // that saving the collection gives the file back as it was.
    void checkKind(const Item& rItem, K key, std::string_view svText, ptrdiff_t iOffset, const char* pcsName)
    {
        if constexpr(Keys::IsIdKeyed)
        {
            const char* pcsExpected = nullptr;
            const char* pcsInstead = nullptr;
            // A number followed by something no read understands ("12O",
            // "24,5") reads as its number, silently cut: said, with what it
            // reads as.
            std::string_view svTail;
            std::string strReadsAs;
            double dNumber = 0;
            TColor<float, 1> color;
            switch(PropertyMapper::getInstance().getExpectedKind(key))
            {
            case PropertyDataNumber:
            case PropertyDataDouble:
            case PropertyDataLong:
                if(ResourceValueText::parseLeadingNumber(svText, dNumber, &svTail))
                {
                    if(isUnderstoodNumberTail(svTail))
                        return;
                    ResourceValueText::appendNumber(dNumber, strReadsAs);
                    break;
                }
                pcsExpected = "a number";
                pcsInstead = equalsNoCase(svText, "true") ? "it reads as 1" : "it reads as 0";
                break;
            case PropertyDataBool:
                if(equalsNoCase(svText, "true") || equalsNoCase(svText, "false") || equalsNoCase(svText, "yes") ||
                   equalsNoCase(svText, "no"))
                    return;
                if(ResourceValueText::parseLeadingNumber(svText, dNumber, &svTail))
                {
                    if(isUnderstoodNumberTail(svTail))
                        return;
                    strReadsAs = dNumber != 0.0 ? "true" : "false";
                    break;
                }
                pcsExpected = "true or false";
                pcsInstead = "it reads as false";
                break;
            case PropertyDataColor:
                if(ResourceValueText::parseColor(svText, color))
                {
                    checkColorRange(color.r, color.g, color.b, color.a, svText, iOffset, pcsName);
                    return;
                }
                pcsExpected = "a colour: rgba(r, g, b, a) with 0 to 1 each, or #RRGGBB";
                pcsInstead = "the element's default colour is used";
                break;
            default:
                return;
            }
            // Some items keep a text where others keep a number or colour.
            const char* pcsNode = rItem.getNodeName();
            if(PropertyMapper::getInstance().getStoresTextUnder(pcsNode ? pcsNode : "", key))
                return;
            if(!strReadsAs.empty())
                myContext.report(LogLevelWarning, iOffset,
                                 "%s: property '%s' = \"%s\": a number followed by \"%s\", which no read understands; kept as "
                                 "text, it reads as %s",
                                 describeItem().c_str(), formatQuoteForLog(pcsName).c_str(), formatQuoteForLog(svText).c_str(),
                                 formatQuoteForLog(trimBlanks(svTail)).c_str(), strReadsAs.c_str());
            else
                myContext.report(LogLevelError, iOffset, "%s: property '%s' = \"%s\": expected %s; kept as text, %s",
                                 describeItem().c_str(), formatQuoteForLog(pcsName).c_str(), formatQuoteForLog(svText).c_str(),
                                 pcsExpected, pcsInstead);
        }
        else
        {
            (void)rItem;
            (void)key;
            (void)svText;
            (void)iOffset;
            (void)pcsName;
        }
    }

    std::string describeItem() const
    {
        return myItemId.empty() ? std::string("an item without id") : "item '" + formatQuoteForLog(myItemId) + "'";
    }

    static std::string_view trimBlanks(std::string_view svText)
    {
        while(!svText.empty() && formatIsBlank(svText.front()))
            svText.remove_prefix(1);
        while(!svText.empty() && formatIsBlank(svText.back()))
            svText.remove_suffix(1);
        return svText;
    }

    // What may follow a number that the reads take as meant: blanks, and the
    // units lengths are written in ("12px", "2.5up").
    static bool isUnderstoodNumberTail(std::string_view svTail)
    {
        svTail = trimBlanks(svTail);
        return svTail.empty() || equalsNoCase(svTail, "px") || equalsNoCase(svTail, "up");
    }

    // Colour components are 0 to 1; 0 to 255 by habit gives white. The
    // colour is kept as written (saving gives it back) and drawn as today.
    void checkColorRange(float fRed, float fGreen, float fBlue, float fAlpha, std::string_view svText, ptrdiff_t iOffset,
                         const char* pcsName)
    {
        static const char* const g_apcsComponentNames[4] = { "red", "green", "blue", "alpha" };
        const float afComponents[4] = { fRed, fGreen, fBlue, fAlpha };
        std::string strOutside;
        for(int i = 0; i < 4; i++)
        {
            // Written so that nan counts as outside.
            if(afComponents[i] >= 0.0f && afComponents[i] <= 1.0f)
                continue;
            strOutside += strOutside.empty() ? "" : ", ";
            strOutside += g_apcsComponentNames[i];
            strOutside += ' ';
            ResourceValueText::appendNumber(afComponents[i], strOutside);
        }
        if(strOutside.empty())
            return;
        myContext.report(LogLevelWarning, iOffset,
                         "%s: property '%s' = \"%s\": colour components are 0 to 1 each (not 0 to 255); %s %s outside; "
                         "kept as written",
                         describeItem().c_str(), formatQuoteForLog(pcsName).c_str(), formatQuoteForLog(svText).c_str(),
                         strOutside.c_str(), strOutside.find(',') == std::string::npos ? "is" : "are");
    }

    static bool equalsNoCase(std::string_view svA, std::string_view svB)
    {
        return svA.size() == svB.size() &&
               std::equal(svA.begin(), svA.end(), svB.begin(), [](char a, char b) { return (a | 0x20) == (b | 0x20); });
    }

    void storeId(Item& rItem, std::string_view svValue, ptrdiff_t iOffset)
    {
        ResourceValue value;
        value.setString(svValue, &myArena);
        typename Item::Property* pProperty = insert(rItem, Traits::getIdKey(), std::move(value), iOffset, "id");
        if(pProperty)
            checkId(*pProperty, iOffset);
    }

    // Ids of id-keyed items become keys of the plane's id tries: they must
    // hold only the characters the tries take.
    void checkId(ResourceValue& rId, ptrdiff_t iOffset)
    {
        if constexpr(Keys::IsIdKeyed)
        {
            // Checked in place: only an id that needs renaming is copied.
            if(ResourceTextFormat::isTrieSafeId(rId.getStringValue()))
                return;
            std::string strId(rId.getStringValue());
            std::string strFixed = strId;
            StringUtils::ensureValidForAlphaNumMap(strFixed);
            myContext.report(LogLevelWarning, iOffset,
                             "id \"%s\" holds characters outside '-'..'z' (ids become lookup keys); renamed to \"%s\"",
                             formatQuoteForLog(strId).c_str(), formatQuoteForLog(strFixed).c_str());
            rId.setString(std::string_view(strFixed));
        }
        else
        {
            (void)rId;
            (void)iOffset;
        }
    }

    void storeTags(Item& rItem, std::string_view svText, ptrdiff_t iOffset)
    {
        int iWords = 0;
        for(size_t i = 0; i < svText.size(); i++)
            iWords += !formatIsBlank(svText[i]) && (i == 0 || formatIsBlank(svText[i - 1]));
        // A text list of the words (no words: the empty list).
        ResourceValue value;
        value.makeEmptyList(iWords > 0 ? PropertyDataStringList : PropertyDataNumberList, iWords);
        size_t iPos = 0;
        while(iPos < svText.size())
        {
            while(iPos < svText.size() && formatIsBlank(svText[iPos]))
                iPos++;
            size_t iStart = iPos;
            while(iPos < svText.size() && !formatIsBlank(svText[iPos]))
                iPos++;
            if(iPos > iStart)
                value.getTexts().emplace_back(svText.substr(iStart, iPos - iStart));
        }
        insert(rItem, Traits::getTagsKey(), std::move(value), iOffset, "tags");
    }

    // What formatLinkDefaults does for one item.
    void linkToDefaults(Item& rItem)
    {
        std::string_view svNodeName(rItem.myNodeName.c_str());
        auto it = myLinkNew->find(svNodeName);
        if(it != myLinkNew->end())
            rItem.setFallbackItem(it->second);
        else if(myLinkExisting)
        {
            auto itOld = myLinkExisting->find(svNodeName);
            if(itOld != myLinkExisting->end())
                rItem.setFallbackItem(itOld->second);
        }
    }

    LoadContext& myContext;
    std::string myError;
    // Texts and colours of the loaded values; the chunks live on in the
    // values after the load (see ResourceArena).
    ResourceArena myArena;
    // The values of the item's attributes, in the order written.
    std::vector<std::pair<K, typename Item::Property>> myPending;
    bool myCollecting = false;
    uint64_t myPendingKeyBits = 0;
    // The id of the item whose values are being read ("" when it has none).
    std::string_view myItemId;
    // The children of the items being loaded, one list per level.
    std::vector<std::vector<Item*>> myChildLevels;
    size_t myDepth = 0;
    const DefaultsMap* myLinkNew = nullptr;
    const DefaultsMap* myLinkExisting = nullptr;
    int myInDefaults = 0;
};

template<class K, class KS>
class ResourceTextFormat::TWriter
{
public:
    using Item = TResourceItem<K, KS>;
    using Property = typename Item::Property;
    using Keys = TFormatKeys<K>;
    using Traits = TResourceKeyTraits<K>;

    explicit TWriter(std::string& rOut) : myOut(rOut) { }

    void writeItem(const Item& rItem, int iIndent)
    {
        std::string_view svNodeName(rItem.getNodeName());
        const char* pcsElement;
        bool bWrapped = false;
        if(rItem.isDefaultsItem())
            pcsElement = g_pcsFormatDefaultsName;
        else if(!ResourceTextFormat::isPlainName(svNodeName) || formatIsReservedElementName(svNodeName))
        {
            pcsElement = g_pcsFormatItemName;
            bWrapped = true;
        }
        else
            pcsElement = rItem.getNodeName();

        indent(iIndent);
        myOut += '<';
        myOut += pcsElement;
        if(rItem.isDefaultsItem())
            writeAttribute("for", svNodeName);
        else if(bWrapped)
            writeAttribute("node", svNodeName);

        // Kept per level: the vectors keep their room from item to item.
        if(static_cast<size_t>(iIndent) >= myLevels.size())
            myLevels.resize(static_cast<size_t>(iIndent) + 1);
        auto& vecProperties = myLevels[static_cast<size_t>(iIndent)].myProperties;
        auto& vecAsElements = myLevels[static_cast<size_t>(iIndent)].myAsElements;
        vecProperties.clear();
        vecAsElements.clear();
        rItem.forEachOwnProperty([&](K key, const Property& rProperty) { vecProperties.emplace_back(key, &rProperty); });
        std::sort(vecProperties.begin(), vecProperties.end(),
                  [](const auto& rA, const auto& rB) { return Traits::less(rA.first, rB.first); });

        const Property* pId = rItem.findOwnProperty(Traits::getIdKey());
        const Property* pTags = rItem.findOwnProperty(Traits::getTagsKey());
        if(pId && pId->getPropertyDataType() == PropertyDataString)
            writeAttribute("id", pId->getStringValue());
        else
            pId = nullptr;
        if(pTags && isWordList(*pTags))
        {
            myScratch.clear();
            for(int i = 0; i < pTags->getNumEnumValues(); i++)
            {
                if(i)
                    myScratch += ' ';
                myScratch += pTags->getEnumValue(i);
            }
            writeAttribute("tags", myScratch);
        }
        else
            pTags = nullptr;

        for(const auto& [key, pProperty] : vecProperties)
        {
            if(pProperty == pId || pProperty == pTags)
                continue;
            const char* pcsName = Keys::nameOf(key, myNames);
            if(!pcsName || !isAttributeName(pcsName, rItem.isDefaultsItem(), bWrapped))
            {
                vecAsElements.emplace_back(key, pProperty);
                continue;
            }
            myValue.clear();
            ResourceValueText::format(*pProperty, myValue);
            writeAttribute(pcsName, myValue);
        }

        if(vecAsElements.empty() && rItem.getNumChildren() == 0)
        {
            myOut += "/>\n";
            return;
        }
        myOut += ">\n";
        for(const auto& [key, pProperty] : vecAsElements)
        {
            indent(iIndent + 1);
            myOut += '<';
            myOut += g_pcsFormatPropName;
            const char* pcsName = Keys::nameOf(key, myNames);
            if(pcsName)
                writeAttribute("name", pcsName);
            else
            {
                if constexpr(Keys::IsIdKeyed)
                    writeAttribute("id", std::to_string(key));
            }
            myValue.clear();
            ResourceValueText::format(*pProperty, myValue);
            writeAttribute("value", myValue);
            myOut += "/>\n";
        }
        for(int i = 0; i < rItem.getNumChildren(); i++)
            writeItem(*rItem.getChild(i), iIndent + 1);
        indent(iIndent);
        myOut += "</";
        myOut += pcsElement;
        myOut += ">\n";
    }

private:
    void indent(int iIndent) { myOut.append(static_cast<size_t>(iIndent) * 2, ' '); }

    void writeAttribute(std::string_view svName, std::string_view svValue)
    {
        myOut += ' ';
        myOut += svName;
        myOut += "=\"";
        ResourceTextFormat::appendEscaped(svValue, myOut);
        myOut += '"';
    }

    // A list the tags attribute can carry: texts without blanks, none empty.
    static bool isWordList(const Property& rTags)
    {
        if(rTags.getPropertyDataType() == PropertyDataNumberList)
            return rTags.getNumEnumValues() == 0;
        if(rTags.getPropertyDataType() != PropertyDataStringList)
            return false;
        for(int i = 0; i < rTags.getNumEnumValues(); i++)
        {
            const char* pcsTag = rTags.getEnumValue(i);
            if(!*pcsTag)
                return false;
            for(const char* pc = pcsTag; *pc; pc++)
                if(formatIsBlank(*pc))
                    return false;
        }
        return true;
    }

    static bool isAttributeName(const char* pcsName, bool bDefaults, bool bWrapped)
    {
        std::string_view svName(pcsName);
        if(!ResourceTextFormat::isPlainName(svName))
            return false;
        if(svName == "id" || svName == "tags")
            return false;
        if(bDefaults && svName == "for")
            return false;
        if(bWrapped && svName == "node")
            return false;
        return true;
    }

    struct SLevel
    {
        std::vector<std::pair<K, const Property*>> myProperties;
        std::vector<std::pair<K, const Property*>> myAsElements;
    };

    std::string& myOut;
    std::string myValue;
    std::string myScratch;
    std::unordered_map<int, const char*> myNames;
    std::vector<SLevel> myLevels;
};

// ============================================================ [names]

bool ResourceTextFormat::isPlainName(std::string_view svName)
{
    if(svName.empty())
        return false;
    char cFirst = svName[0];
    if(!((cFirst >= 'a' && cFirst <= 'z') || (cFirst >= 'A' && cFirst <= 'Z') || cFirst == '_'))
        return false;
    for(char c : svName)
    {
        bool bOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == '.';
        if(!bOk)
            return false;
    }
    // Names starting with "xml" (any case) are reserved by XML itself.
    if(svName.size() >= 3 && (svName[0] | 0x20) == 'x' && (svName[1] | 0x20) == 'm' && (svName[2] | 0x20) == 'l')
        return false;
    return true;
}

bool ResourceTextFormat::isTrieSafeId(std::string_view svId)
{
    if(svId.size() > 65535)
        return false;
    for(char c : svId)
        if(c < '-' || c > 'z')
            return false;
    return true;
}

void ResourceTextFormat::appendEscaped(std::string_view svText, std::string& rOut)
{
    size_t iRun = 0;
    for(size_t i = 0; i < svText.size(); i++)
    {
        unsigned char c = static_cast<unsigned char>(svText[i]);
        const char* pcsReplacement = nullptr;
        char acNumeric[8];
        switch(c)
        {
        case '&':
            pcsReplacement = "&amp;";
            break;
        case '<':
            pcsReplacement = "&lt;";
            break;
        case '>':
            pcsReplacement = "&gt;";
            break;
        case '"':
            pcsReplacement = "&quot;";
            break;
        default:
            if(c < 32)
            {
                std::snprintf(acNumeric, sizeof(acNumeric), "&#%u;", static_cast<unsigned>(c));
                pcsReplacement = acNumeric;
            }
            break;
        }
        if(!pcsReplacement)
            continue;
        rOut.append(svText.data() + iRun, i - iRun);
        rOut += pcsReplacement;
        iRun = i + 1;
    }
    rOut.append(svText.data() + iRun, svText.size() - iRun);
}

// ============================================================ [save]

template<class K, class KS>
void ResourceTextFormat::saveItem(const TResourceItem<K, KS>& rItem, std::string& rOut, int iIndent)
{
    TWriter<K, KS> writer(rOut);
    writer.writeItem(rItem, iIndent);
}

template<class K, class KS>
void ResourceTextFormat::saveCollection(const TResourceCollection<K, KS>& rCollection, std::string& rOut)
{
    rOut.clear();
    rOut += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    rOut += g_pcsFormatRootName;
    rOut += ">\n";
    TWriter<K, KS> writer(rOut);
    for(const auto& rEntry : rCollection.myDefaults)
        writer.writeItem(*rEntry.second, 1);
    for(int i = 0; i < rCollection.getNumItems(); i++)
        writer.writeItem(*rCollection.getItem(i), 1);
    rOut += "</";
    rOut += g_pcsFormatRootName;
    rOut += ">\n";
}

// ============================================================ [load]

template<class K, class KS>
bool ResourceTextFormat::loadCollection(TResourceCollection<K, KS>& rCollection, std::string_view svText,
                                        const char* pcsSource, bool bAppend, IResourceLoadProgress* pProgress)
{
    using Item = TResourceItem<K, KS>;
    using DefaultsMap = std::map<std::string, Item*, std::less<>>;

    // Other encodings become UTF-8 first, so that line numbers count in the
    // text the parser sees and values are always UTF-8.
    std::string strConverted;
    std::string strEncodingError;
    int iConversion = toUtf8(svText, strConverted, strEncodingError);
    if(iConversion < 0)
    {
        Logger::log(LogLevelError, "%s: %s; nothing was loaded", pcsSource && *pcsSource ? pcsSource : "text", strEncodingError.c_str());
        return false;
    }
    if(iConversion > 0)
        svText = strConverted;
    // Entities declared in a DOCTYPE are expanded before parsing.
    std::string strExpanded;
    if(svText.find("<!ENTITY") != std::string_view::npos)
    {
        SEntityExpander expander;
        expander.mySource = pcsSource && *pcsSource ? pcsSource : "text";
        expander.myText = svText;
        bool bExpanded = expander.expand(strExpanded);
        theEntityExpansionWork.fetch_add(expander.myWork, std::memory_order_relaxed);
        if(bExpanded)
            svText = strExpanded;
    }

    // The text is parsed in place: names and values then point into this
    // copy, which gives every attribute its offset (and so its line).
    std::unique_ptr<char[]> pBuffer(new char[svText.size() + 1]);
    auto fillBuffer = [&]() {
        if(!svText.empty())
            std::memcpy(pBuffer.get(), svText.data(), svText.size());
        pBuffer[svText.size()] = '\0';
    };
    fillBuffer();
    LoadContext context(pcsSource, svText, pBuffer.get());

    // XML parsing ends at a zero byte: what follows it is not read, and the
    // log says so.
    if(const void* pZero = svText.empty() ? nullptr : std::memchr(svText.data(), '\0', svText.size()))
        context.report(LogLevelWarning, static_cast<const char*>(pZero) - svText.data(),
                       "a zero byte ends the text here; what follows it is ignored");

    // The common shape of a resource file is read directly into the tree;
    // anything else (and every fault) is pugixml's to parse and report.
    // What the direct reader takes holds no reference XML does not define.
    ResourceTextTree tree;
    bool bDirect = theDirectReading.load(std::memory_order_relaxed) && tree.readDirect(pBuffer.get(), svText.size());
    if(!bDirect)
    {
        fillBuffer();
        pugi::xml_document document;
        // No whitespace conversion in attribute values: a line break written
        // in a value stays a line break.
        unsigned int uiFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_fragment;
        pugi::xml_parse_result result = document.load_buffer_inplace(pBuffer.get(), svText.size(), uiFlags, pugi::encoding_utf8);
        if(!result)
        {
            int iColumn = 0;
            int iLine = context.lineOf(result.offset, &iColumn);
            std::string strReason = result.description();
            if(result.status == pugi::status_end_element_mismatch)
                strReason += context.describeTagMismatch(result.offset);
            Logger::log(LogLevelError, "%s:%d:%d: not well-formed XML: %s; nothing was loaded", context.getSource(), iLine,
                        iColumn, strReason.c_str());
            return false;
        }
        tree.takeDocument(document);
    }
    TextNode document = tree.getDocument();
    // The tree is checked before any item is made. A text without undefined
    // references (nearly all) needs only the depth check, done for each
    // top-level element right before it loads (its nodes are then still in
    // the cache), with the load's reports held back until the whole tree has
    // passed; should an element nest too deep, what was made is let go, the
    // held reports are forgotten and the full check reports it, so that the
    // log is the same as when checking first.
    bool bCheckAsLoading = bDirect || !context.mayHoldUndefinedReferences();
    if(bCheckAsLoading)
        context.deferReports();
    else if(!context.checkTree(document))
        return false;

    TLoader<K, KS> loader(context);
    // Top-level items with the offset of their element (for messages).
    std::vector<std::pair<Item*, ptrdiff_t>> vecItems;
    DefaultsMap mapDefaults;
    const DefaultsMap* pExisting = bAppend ? &rCollection.myDefaults : nullptr;

    // When every <_defaults> comes before the first item (as in the
    // canonical form), items are linked to their defaults as they are
    // made; otherwise all at the end, once every defaults item is known.
    // The walk visits the top level in the order of the loop below.
    bool bDefaultsFirst = true;
    {
        bool bSeenItem = false;
        std::vector<TextNode> vecScan{ document };
        for(size_t iScan = 0; iScan < vecScan.size() && bDefaultsFirst; iScan++)
        {
            for(TextNode node = vecScan[iScan].getFirstChild(); node; node = node.getNextSibling())
            {
                if(node.getType() != TextNodeType::Element)
                    continue;
                std::string_view svName = node.getNameView();
                if(svName == g_pcsFormatRootName)
                {
                    if(iScan == 0)
                        vecScan.push_back(node);
                    continue;
                }
                if(svName == g_pcsFormatPropName)
                    continue;
                if(svName == g_pcsFormatDefaultsName)
                {
                    if(bSeenItem && node.findAttribute("for"))
                    {
                        bDefaultsFirst = false;
                        break;
                    }
                    continue;
                }
                bSeenItem = true;
            }
        }
    }
    if(bDefaultsFirst)
        loader.linkAtCreation(&mapDefaults, pExisting);

    bool bTooDeep = false;
    std::vector<TextNode> vecContainers;
    vecContainers.push_back(document);
    for(size_t iContainer = 0; iContainer < vecContainers.size() && !bTooDeep; iContainer++)
    {
        bool bTop = iContainer == 0;
        for(TextNode node = vecContainers[iContainer].getFirstChild(); node; node = node.getNextSibling())
        {
            // Every element below the document counts (skipped ones too),
            // but for the <resources> at the top, whose children come next.
            if(bCheckAsLoading && node.getType() == TextNodeType::Element &&
               !(bTop && node.getNameView() == g_pcsFormatRootName) && !LoadContext::isWithinDepth(node, 1))
            {
                bTooDeep = true;
                break;
            }
            if(node.getType() == TextNodeType::Text)
            {
                if(!formatIsBlankText(node.getName()))
                    context.report(LogLevelWarning, node.getOffset(), "text \"%s\" outside of any item ignored",
                                   formatQuoteForLog(node.getNameView()).c_str());
                continue;
            }
            if(node.getType() != TextNodeType::Element)
                continue;
            std::string_view svName = node.getNameView();
            if(svName == g_pcsFormatRootName)
            {
                if(!bTop)
                {
                    context.report(LogLevelError, node.getOffset(), "<resources> inside <resources>; skipped with its contents");
                    continue;
                }
                for(TextAttribute attribute = node.getFirstAttribute(); attribute; attribute = attribute.getNext())
                    context.report(LogLevelWarning, node.getOffset(), "<resources> attribute '%s' ignored",
                                   formatQuoteForLog(attribute.getNameView()).c_str());
                vecContainers.push_back(node);
                continue;
            }
            if(svName == g_pcsFormatPropName)
            {
                context.report(LogLevelError, node.getOffset(), "<_prop> outside of any item; skipped");
                continue;
            }
            if(svName == g_pcsFormatDefaultsName)
            {
                if(!node.findAttribute("for"))
                {
                    context.report(LogLevelError, node.getOffset(),
                                   "<_defaults> without a for attribute naming the node name it is for; skipped");
                    continue;
                }
                Item* pDefaults = loader.loadItemElement(node, true);
                auto [it, bInserted] = mapDefaults.emplace(pDefaults->getNodeName(), pDefaults);
                if(!bInserted)
                {
                    context.report(LogLevelWarning, node.getOffset(),
                                   "a second <_defaults> for '%s'; its values are added to the first",
                                   formatQuoteForLog(pDefaults->getNodeName()).c_str());
                    it->second->mergeResourcesFrom(pDefaults, nullptr);
                    Item::releaseItem(pDefaults);
                }
                continue;
            }
            Item* pItem = loader.loadItemElement(node, false);
            if(pItem)
                vecItems.emplace_back(pItem, node.getOffset());
        }
    }

    if(bTooDeep)
    {
        context.dropReports();
        for(const auto& rEntry : vecItems)
            Item::releaseItem(rEntry.first);
        for(auto& rEntry : mapDefaults)
            Item::releaseItem(rEntry.second);
        context.checkTree(document);
        return false;
    }
    context.flushReports();

    if(!bDefaultsFirst)
        for(const auto& rEntry : vecItems)
            formatLinkDefaults(rEntry.first, mapDefaults, pExisting);

    // Items in id order (file order among equal ids), so that filing each is
    // an append; ids used more than once (within the text, and against what
    // the collection holds when appending) are reported. The id texts stay
    // put while nothing writes the items.
    struct SLoadedItem
    {
        const char* myId;
        Item* myItem;
        ptrdiff_t myOffset;
    };
    std::vector<SLoadedItem> vecLoaded;
    vecLoaded.reserve(vecItems.size());
    for(const auto& rEntry : vecItems)
        vecLoaded.push_back(SLoadedItem{ rEntry.first->getId(), rEntry.first, rEntry.second });
    std::stable_sort(vecLoaded.begin(), vecLoaded.end(),
                     [](const SLoadedItem& rA, const SLoadedItem& rB) { return std::strcmp(rA.myId, rB.myId) < 0; });
    for(size_t i = 1; i < vecLoaded.size(); i++)
    {
        if(std::strcmp(vecLoaded[i].myId, vecLoaded[i - 1].myId) == 0)
            Logger::log(LogLevelWarning, "%s:%d: id \"%s\" is also used by the item at line %d; both are kept, lookups by id find the first",
                        context.getSource(), context.lineOf(vecLoaded[i].myOffset), formatQuoteForLog(vecLoaded[i].myId).c_str(),
                        context.lineOf(vecLoaded[i - 1].myOffset));
    }
    if(bAppend)
    {
        for(const SLoadedItem& rEntry : vecLoaded)
            if(rCollection.getItemById(rEntry.myId))
                Logger::log(LogLevelWarning, "%s:%d: id \"%s\" is already in the collection; both are kept, lookups by id find the first",
                            context.getSource(), context.lineOf(rEntry.myOffset), formatQuoteForLog(rEntry.myId).c_str());
    }
    std::vector<Item*> vecSorted;
    vecSorted.reserve(vecLoaded.size());
    for(const SLoadedItem& rEntry : vecLoaded)
        vecSorted.push_back(rEntry.myItem);
    rCollection.takeLoaded(vecSorted, mapDefaults, bAppend, pProgress);
    return true;
}

void ResourceTextFormat::setDirectReading(bool bEnabled)
{
    theDirectReading.store(bEnabled, std::memory_order_relaxed);
}

uint64_t ResourceTextFormat::getEntityExpansionWork()
{
    return theEntityExpansionWork.load(std::memory_order_relaxed);
}

// ============================================================ [words]

template<class K, class KS>
int ResourceTextFormat::loadWordPairs(TResourceItem<K, KS>& rItem, const std::vector<std::string>& vecWords)
{
    using Keys = TFormatKeys<K>;
    NameTable cache;
    int iSet = 0;
    size_t i = 0;
    for(; i + 1 < vecWords.size(); i += 2)
    {
        K key{};
        if(!Keys::keyFromName(vecWords[i].c_str(), cache, key))
        {
            Logger::log(LogLevelError, "Resource item '%s': unknown property name '%s' in a word list; skipped with its value",
                        rItem.getId(), formatQuoteForLog(vecWords[i]).c_str());
            continue;
        }
        std::string strError;
        if(!rItem.setFromString(key, vecWords[i + 1].c_str(), &strError))
            Logger::log(LogLevelError, "Resource item '%s': property '%s' = \"%s\": expected %s; kept as text", rItem.getId(),
                        formatQuoteForLog(vecWords[i]).c_str(), formatQuoteForLog(vecWords[i + 1]).c_str(), strError.c_str());
        iSet++;
    }
    if(i < vecWords.size())
        Logger::log(LogLevelError, "Resource item '%s': property name '%s' at the end of a word list has no value; skipped",
                    rItem.getId(), formatQuoteForLog(vecWords[i]).c_str());
    return iSet;
}

template void ResourceTextFormat::saveItem(const TResourceItem<int, int>&, std::string&, int);
template void ResourceTextFormat::saveItem(const TResourceItem<const char*, SString>&, std::string&, int);
template void ResourceTextFormat::saveCollection(const TResourceCollection<int, int>&, std::string&);
template void ResourceTextFormat::saveCollection(const TResourceCollection<const char*, SString>&, std::string&);
template bool ResourceTextFormat::loadCollection(TResourceCollection<int, int>&, std::string_view, const char*, bool,
                                                 IResourceLoadProgress*);
template bool ResourceTextFormat::loadCollection(TResourceCollection<const char*, SString>&, std::string_view, const char*,
                                                 bool, IResourceLoadProgress*);
template int ResourceTextFormat::loadWordPairs(TResourceItem<int, int>&, const std::vector<std::string>&);
template int ResourceTextFormat::loadWordPairs(TResourceItem<const char*, SString>&, const std::vector<std::string>&);

} // namespace VeltoCore
