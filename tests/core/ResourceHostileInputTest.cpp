// Collection texts that are well-formed but hostile: nesting deep enough to
// overflow a recursive walk, other encodings, entities XML does not define.

#include "ResourceTestNames.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceTextFormat.h"
#include "VeltoCore/TResourceCollection.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace VeltoCore;
using namespace ResourceTestNames;

using Collection = TResourceCollection<int, int>;

namespace
{
std::string hostileNested(int iDepth, bool bRoot)
{
    std::string strText = bRoot ? "<resources>" : "";
    for(int i = 0; i < iDepth; i++)
        strText += "<a id='n'>";
    for(int i = 0; i < iDepth; i++)
        strText += "</a>";
    return strText + (bRoot ? "</resources>" : "");
}

int hostileDepthOf(const Collection& rCollection)
{
    int iDepth = 0;
    for(const TResourceItem<int, int>* pItem = rCollection.getNumItems() ? rCollection.getItem(0) : nullptr; pItem;
        pItem = pItem->getNumChildren() ? pItem->getChild(0) : nullptr)
        iDepth++;
    return iDepth;
}

// The attributes of every element, as expat (a parser independent of the
// loader's) reads a text.
std::multimap<std::string, std::string> hostileReadWithExpat(const std::string& strText)
{
    std::multimap<std::string, std::string> mapOut;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &mapOut);
    XML_SetStartElementHandler(parser, [](void* pData, const XML_Char*, const XML_Char** ppAttributes) {
        auto* pOut = static_cast<std::multimap<std::string, std::string>*>(pData);
        for(int i = 0; ppAttributes[i]; i += 2)
            pOut->emplace(ppAttributes[i], ppAttributes[i + 1]);
    });
    bool bParsed = XML_Parse(parser, strText.data(), static_cast<int>(strText.size()), 1) == XML_STATUS_OK;
    EXPECT_TRUE(bParsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line " << XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    return mapOut;
}

std::string hostileUtf16(const std::string& strAscii, bool bBigEndian, const std::u16string& strExtra)
{
    std::u16string strUnits(strAscii.begin(), strAscii.end());
    size_t iMark = strUnits.find(u'@');
    strUnits.replace(iMark, 1, strExtra);
    std::string strOut = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for(char16_t c : strUnits)
    {
        char cHigh = static_cast<char>(c >> 8);
        char cLow = static_cast<char>(c & 0xFF);
        strOut += bBigEndian ? cHigh : cLow;
        strOut += bBigEndian ? cLow : cHigh;
    }
    return strOut;
}
} // namespace

TEST(ResourceHostileInput, NestingBeyondTheLimitLoadsNothingAndNamesTheLine)
{
    struct SCase
    {
        int myDepth;
        bool myRoot;
        bool myLoads;
    };
    const SCase aCases[] = {
        { 256, true, true },
        { 256, false, true },
        { 257, true, false },
        { 100000, true, false },
    };
    for(const SCase& rCase : aCases)
    {
        Collection collection;
        ASSERT_TRUE(collection.loadFromString("<b id='before'/>", "first.xml"));
        Logger::Capture capture;
        EXPECT_EQ(collection.loadFromString(hostileNested(rCase.myDepth, rCase.myRoot), "deep.xml"), rCase.myLoads) << rCase.myDepth;
        if(rCase.myLoads)
        {
            EXPECT_TRUE(capture.lines().empty());
            EXPECT_EQ(hostileDepthOf(collection), rCase.myDepth);
            // What loads saves and loads again: the limit does not count the root.
            std::string strSaved;
            collection.saveToString(strSaved);
            Collection again;
            EXPECT_TRUE(again.loadFromString(strSaved, "again"));
            continue;
        }
        EXPECT_TRUE(capture.contains("deep.xml:1: elements nested more than 256 deep; nothing was loaded")) << rCase.myDepth;
        ASSERT_NE(collection.getItemById("before"), nullptr) << "a refused text changes nothing";
    }
    // Faults in the items before the deep one are not reported: the text is
    // refused as a whole, and only why.
    Collection collection;
    Logger::Capture capture;
    std::string strDeep = hostileNested(300, false);
    EXPECT_FALSE(collection.loadFromString("<resources>\n<_defaults for='a' PropertyWidth='1'/>\n<a id='x' PropertyWidth='1' "
                                           "PropertyWidth='2' PropertyNonesuch='3'/>\n<b id='y'/>\n" +
                                               strDeep + "\n" + strDeep + "</resources>",
                                           "late.xml"));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("late.xml:5: elements nested more than 256 deep; nothing was loaded"));
    EXPECT_EQ(collection.getNumItems(), 0);
    EXPECT_EQ(collection.getNumDefaults(), 0);
}

TEST(ResourceHostileInput, EncodingsLoadToTheSameValuesAndSaveAsUtf8)
{
    // "Café – ü" and a character outside the basic plane (a surrogate pair in UTF-16).
    const std::string strUtf8Value = "Caf\xC3\xA9 \xE2\x80\x93 \xC3\xBC \xF0\x9F\x98\x80";
    const std::string strBody = "<resources>\n<a id='x' PropertyText='@' PropertyWidth='12'/>\n</resources>\n";
    auto withValue = [&](const std::string& strDeclaration, const std::string& strValue) {
        std::string strText = strDeclaration + strBody;
        return strText.replace(strText.find('@'), 1, strValue);
    };
    const std::u16string strUtf16Value = u"Caf\u00E9 \u2013 \u00FC \U0001F600";
    struct SCase
    {
        const char* myName;
        std::string myText;
        std::string myExpected;
    };
    const SCase aCases[] = {
        { "UTF-8", withValue("<?xml version='1.0' encoding='UTF-8'?>\n", strUtf8Value), strUtf8Value },
        { "UTF-8 with BOM", "\xEF\xBB\xBF" + withValue("<?xml version='1.0'?>\n", strUtf8Value), strUtf8Value },
        { "UTF-16 LE", hostileUtf16("<?xml version='1.0' encoding='UTF-16'?>\n" + strBody, false, strUtf16Value), strUtf8Value },
        { "UTF-16 BE", hostileUtf16("<?xml version='1.0' encoding='UTF-16'?>\n" + strBody, true, strUtf16Value), strUtf8Value },
        // Latin-1 has no en dash or emoji: its own value.
        { "ISO-8859-1", withValue("<?xml version='1.0' encoding='ISO-8859-1'?>\n", "Caf\xE9 \xFC"), "Caf\xC3\xA9 \xC3\xBC" },
    };
    for(const SCase& rCase : aCases)
    {
        Collection collection;
        Logger::Capture capture;
        ASSERT_TRUE(collection.loadFromString(rCase.myText, rCase.myName)) << rCase.myName;
        EXPECT_TRUE(capture.lines().empty()) << rCase.myName;
        const TResourceItem<int, int>* pItem = collection.getItemById("x");
        ASSERT_NE(pItem, nullptr) << rCase.myName;
        EXPECT_EQ(std::string(pItem->getStringProp(g_iPropText)), rCase.myExpected) << rCase.myName;
        EXPECT_EQ(pItem->getNumProp(g_iPropWidth), 12.0f) << rCase.myName;

        std::string strSaved;
        collection.saveToString(strSaved);
        EXPECT_EQ(strSaved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << rCase.myName;
        std::multimap<std::string, std::string> mapRead = hostileReadWithExpat(strSaved);
        auto itText = mapRead.find("PropertyText");
        ASSERT_NE(itText, mapRead.end()) << rCase.myName;
        EXPECT_EQ(itText->second, rCase.myExpected) << rCase.myName;
    }
}

TEST(ResourceHostileInput, UnsupportedEncodingsChangeNothingAndUndefinedEntitiesAreReported)
{
    struct SCase
    {
        const char* myText;
        size_t mySize;
        const char* myLogged;
    };
    const SCase aCases[] = {
        { "<?xml version='1.0' encoding='Shift_JIS'?><resources/>", 0,
          "t.xml: the declared encoding \"shift_jis\" is not supported" },
        { "\xFF\xFE\x00\x00<\x00\x00\x00", 8, "t.xml: UTF-32 is not supported" },
        { "\xFF\xFE<\x00\x00\xDC", 6, "t.xml: UTF-16 text with a lone low surrogate" },
        { "\xFE\xFF\x00<\x00", 5, "t.xml: UTF-16 text of an odd number of bytes" },
    };
    for(const SCase& rCase : aCases)
    {
        Collection collection;
        ASSERT_TRUE(collection.loadFromString("<b id='before'/>", "first.xml"));
        Logger::Capture capture;
        std::string_view svText(rCase.myText, rCase.mySize ? rCase.mySize : std::strlen(rCase.myText));
        EXPECT_FALSE(collection.loadFromString(svText, "t.xml")) << rCase.myLogged;
        EXPECT_TRUE(capture.contains(rCase.myLogged)) << rCase.myLogged;
        EXPECT_NE(collection.getItemById("before"), nullptr) << rCase.myLogged;
    }
}

// Entities a DOCTYPE declares with a value are expanded where they are used
// (a reference once stayed as the literal text "&co;", which a save then
// wrote as "&amp;co;"); those that cannot be expanded (looping, holding
// markup, external, undeclared) stay as written with one line each naming
// the reference, the file and the line.
TEST(ResourceHostileInput, DoctypeEntitiesAreExpandedOrReported)
{
    std::string strText;
    const std::string strPath = std::string(VELTO_FIXTURES_DIR) + "/malformed/doctype_entities.xml";
    ASSERT_TRUE(FileUtils::loadFromFile(strPath.c_str(), strText, FileSourceFullPath));
    for(bool bDirect : { true, false })
    {
        SCOPED_TRACE(bDirect ? "direct reader allowed" : "pugixml only");
        ResourceTextFormat::setDirectReading(bDirect);
        Collection collection;
        Logger::Capture capture;
        ASSERT_TRUE(collection.loadFromString(strText, "ent.xml"));
        ResourceTextFormat::setDirectReading(true);
        auto textOf = [&](const char* pcsId) { return std::string(collection.getItemById(pcsId)->getStringProp(g_iPropText)); };
        EXPECT_EQ(textOf("company"), "Velto & Co") << "the first declaration binds";
        EXPECT_EQ(textOf("escaped"), "&co; stays text");
        EXPECT_EQ(textOf("nested"), "Velto & Co (\"\xC3\xA9\")");
        EXPECT_EQ(textOf("quotes"), "say \"hi\"");
        EXPECT_EQ(textOf("refused"), "&loopA; &markup; &ext; &nope;");
        std::vector<std::string> vecLines = capture.linesAtLeast(LogLevelWarning);
        ASSERT_EQ(vecLines.size(), 4u);
        const char* apcsRefs[] = { "&loopA;", "&markup;", "&ext;", "&nope;" };
        for(size_t i = 0; i < 4; i++)
            EXPECT_EQ(vecLines[i].rfind(std::string("ent.xml:19: entity reference '") + apcsRefs[i] + "' is not expanded", 0), 0u) << vecLines[i];
        // Saved, the expanded text stays what it means.
        std::string strSaved;
        collection.saveToString(strSaved);
        EXPECT_NE(strSaved.find("PropertyText=\"Velto &amp; Co\""), std::string::npos) << strSaved;
    }

    // Expansion that would grow the text past 1 MiB stops with one line.
    std::string strLaughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for(int i = 1; i <= 8; i++)
        strLaughs += "<!ENTITY l" + std::to_string(i) + " \"" + std::string("&l") + std::to_string(i - 1) + ";" + "&l" + std::to_string(i - 1) + ";" +
                     "&l" + std::to_string(i - 1) + ";" + "&l" + std::to_string(i - 1) + ";" + "&l" + std::to_string(i - 1) + ";" + "\">";
    strLaughs += "]>\n";
    for(int i = 0; i < 12; i++)
        strLaughs += "<a id='a" + std::to_string(i) + "' PropertyText='&l7;'/>\n";
    Collection laughs;
    Logger::Capture capture;
    ASSERT_TRUE(laughs.loadFromString(strLaughs, "lol.xml"));
    // 3 x 5^7 bytes each: four fit into the limit, the fifth does not.
    EXPECT_EQ(std::string(laughs.getItemById("a3")->getStringProp(g_iPropText)).size(), 3u * 78125u);
    EXPECT_EQ(std::string(laughs.getItemById("a4")->getStringProp(g_iPropText)), "&l7;");
    EXPECT_TRUE(capture.contains("lol.xml:6: expanding entity '&l7;' would add more than 1048576 bytes to the text"));
    // One level more (3 x 5^8 bytes) is too large on its own.
    Collection deeper;
    ASSERT_TRUE(deeper.loadFromString(strLaughs.substr(0, strLaughs.find("]>") + 2) + "<a id='x' PropertyText='&l8;'/>", "deep.xml"));
    EXPECT_EQ(std::string(deeper.getItemById("x")->getStringProp(g_iPropText)), "&l8;");
    EXPECT_TRUE(capture.contains("deep.xml:1: expanding entity '&l8;' would add more than 1048576 bytes"));
}

// A refused expansion once was built again at every reference (about 1 MB
// of work each), and a remembered one was copied in full before the limit
// was checked: a file of 35 KB took 20 s to load. Then an entity refused for
// another reason than its size (it holds '<', or something in it nests too
// deep) was refused only after what came before that point was copied, so
// each of many distinct such entities cost a megabyte: 127 KB of text did
// 4 GB of work, and refused entities built from distinct expandable ones
// kept a megabyte each in memory. A value full of '&' was searched to its end
// for a ';' at each of them. The work now grows with the declarations at
// most and never with the references, and stays within a small multiple of
// the text plus the growth limit: a value is checked, with the sizes of what
// it refers to, before anything is built, a refusal is remembered, only
// what goes into the text is built, expansion stops once the limit is spent,
// and the references left are listed a few at a time, not a line each.
TEST(ResourceHostileInput, EntityExpansionWorkDoesNotGrowWithTheReferences)
{
    // l0 is 3 bytes, each next one five times the one before: l7 is 234,375
    // bytes (four fit into the limit), l8 1,171,875 (too large on its own).
    // e1 is 1,000,000 bytes (fits on its own). d1 refers to d2 and so on
    // down to d9: an entity that refers to d1 reaches d9 nine levels below
    // itself, one too deep.
    std::string strDoctype = "<!DOCTYPE r [<!ENTITY co \"Velto\"><!ENTITY l0 \"lol\">";
    for(int i = 1; i <= 8; i++)
    {
        const std::string strPrevious = "&l" + std::to_string(i - 1) + ";";
        strDoctype += "<!ENTITY l" + std::to_string(i) + " \"" + strPrevious + strPrevious + strPrevious + strPrevious + strPrevious + "\">";
    }
    strDoctype += "<!ENTITY ea \"" + std::string(1000, 'x') + "\"><!ENTITY e1 \"";
    for(int i = 0; i < 1000; i++)
        strDoctype += "&ea;";
    strDoctype += "\">";
    for(int i = 1; i < 9; i++)
        strDoctype += "<!ENTITY d" + std::to_string(i) + " \"&d" + std::to_string(i + 1) + ";\">";
    strDoctype += "<!ENTITY d9 \"deep\">";

    using TDeclarations = std::function<std::string(size_t)>;
    using TReferences = std::function<std::vector<std::string>(size_t)>;
    // One reference, or as many as the count.
    auto repeated = [](const char* pcsRef, bool bCounted = true) {
        return [=](size_t iCount) { return std::vector<std::string>(bCounted ? iCount : 1, pcsRef); };
    };
    auto distinctRefs = [](size_t iCount) {
        std::vector<std::string> vecRefs;
        for(size_t i = 0; i < iCount; i++)
            vecRefs.push_back("&g" + std::to_string(i) + ";");
        return vecRefs;
    };
    // The declarations of g0, g1..., each made of the text around its number.
    auto distinct = [](std::vector<std::string> vecParts) {
        return [=](size_t iCount) {
            std::string strOut;
            for(size_t i = 0; i < iCount; i++)
                for(size_t j = 0; j < vecParts.size(); j++)
                    strOut += (j ? std::to_string(i) : std::string()) + vecParts[j];
            return strOut;
        };
    };
    struct SCase
    {
        const char* myKind;
        TDeclarations myDeclarations;
        TReferences myReferences;
        size_t myFew;
        size_t myMany;
        // References expanded before the limit is spent, and the size of each.
        size_t myExpanded;
        size_t myExpandedSize;
        bool myLimitSpent;
    };
    const TDeclarations none = [](size_t) { return std::string(); };
    const SCase aCases[] = {
        { "refused for its own size", none, repeated("&l8;"), 5, 100000, 0, 0, true },
        { "remembered, and refused once the limit is spent", none, repeated("&l7;"), 5, 100000, 4, 234375, true },
        { "distinct, holding '<'", distinct({ "<!ENTITY g", " \"&e1;<\">" }), distinctRefs, 10, 1000, 0, 0, false },
        { "distinct, nesting too deep", distinct({ "<!ENTITY g", " \"&e1;&d1;\">" }), distinctRefs, 10, 1000, 0, 0, false },
        { "distinct, referring to a distinct refused one", distinct({ "<!ENTITY b", " \"x<\"><!ENTITY g", " \"&e1;&b", ";\">" }),
          distinctRefs, 10, 1000, 0, 0, false },
        { "distinct, holding '<' after a distinct expandable one", distinct({ "<!ENTITY h", " \"&e1;\"><!ENTITY g", " \"&h", ";<\">" }),
          distinctRefs, 10, 1000, 0, 0, false },
        { "distinct, each expandable alone", distinct({ "<!ENTITY g", " \"&e1;\">" }), distinctRefs, 10, 1000, 1, 1000000, true },
        { "one value of ampersands without a ';'",
          [](size_t iCount) { return "<!ENTITY g0 \"" + std::string(iCount, '&') + "<\">"; }, repeated("&g0;", false), 10, 10000, 0, 0, false },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myKind);
        uint64_t iFewWork = 0;
        size_t iFewDeclarations = 0;
        for(size_t iCount : { rCase.myFew, rCase.myMany })
        {
            SCOPED_TRACE(iCount);
            const std::string strDeclarations = rCase.myDeclarations(iCount);
            const std::vector<std::string> vecRefs = rCase.myReferences(iCount);
            std::string strRefs;
            std::string strLeft;
            for(size_t i = 0; i < vecRefs.size(); i++)
            {
                strRefs += vecRefs[i];
                if(i >= rCase.myExpanded)
                    strLeft += vecRefs[i];
            }
            const std::string strText = strDoctype + strDeclarations + "]>\n<a id='first' PropertyText='&co;'/>\n<a id='hostile' PropertyText='" +
                                        strRefs + "'/>\n<a id='after' PropertyText='&co; stays'/>\n";
            Collection collection;
            Logger::Capture capture;
            const uint64_t iWorkBefore = ResourceTextFormat::getEntityExpansionWork();
            ASSERT_TRUE(collection.loadFromString(strText, "t.xml"));
            const uint64_t iWork = ResourceTextFormat::getEntityExpansionWork() - iWorkBefore;
            EXPECT_LE(iWork, 4 * (strText.size() + (size_t(1) << 20))) << "work out of proportion to the text";
            if(iCount == rCase.myFew)
            {
                iFewWork = iWork;
                iFewDeclarations = strDeclarations.size();
            }
            else
            {
                EXPECT_LE(iWork, iFewWork + 2 * (strDeclarations.size() - iFewDeclarations)) << "work grew with the references";
            }

            auto textOf = [&](const char* pcsId) {
                const TResourceItem<int, int>* pItem = collection.getItemById(pcsId);
                return pItem ? std::string(pItem->getStringProp(g_iPropText)) : std::string("(missing)");
            };
            EXPECT_EQ(textOf("first"), "Velto");
            // Expansion stops once the limit is spent: later references stay.
            EXPECT_EQ(textOf("after"), rCase.myLimitSpent ? "&co; stays" : "Velto stays");
            const std::string strHostile = textOf("hostile");
            const size_t iExpandedBytes = rCase.myExpanded * rCase.myExpandedSize;
            ASSERT_EQ(strHostile.size(), iExpandedBytes + strLeft.size());
            EXPECT_EQ(strHostile.find('&'), iExpandedBytes);
            EXPECT_EQ(strHostile.substr(iExpandedBytes), strLeft);

            const std::string& strFirstLeft = vecRefs[rCase.myExpanded];
            const std::vector<std::string> vecLines = capture.linesAtLeast(LogLevelWarning);
            size_t iGrowthLines = 0;
            for(const std::string& strLine : vecLines)
                iGrowthLines += strLine.find("would add more than 1048576 bytes") != std::string::npos;
            EXPECT_EQ(iGrowthLines, rCase.myLimitSpent ? 1u : 0u);
            if(rCase.myLimitSpent)
            {
                EXPECT_TRUE(capture.contains("t.xml:3: expanding entity '" + strFirstLeft + "' would add more than 1048576 bytes"));
            }
            // The references left are named with their line, a few of them,
            // and one line counts the rest.
            EXPECT_TRUE(capture.contains("t.xml:3: entity reference '" + strFirstLeft + "' is not expanded"));
            const size_t iLeft = vecRefs.size() - rCase.myExpanded + (rCase.myLimitSpent ? 1 : 0);
            if(iLeft > 16)
            {
                EXPECT_TRUE(capture.contains("t.xml:3: " + std::to_string(iLeft - 16) + " more entity references are kept as text"));
            }
            else
            {
                EXPECT_EQ(capture.contains("t.xml:4: entity reference '&co;' is not expanded"), rCase.myLimitSpent);
            }
            EXPECT_LE(vecLines.size(), 18u);
        }
    }
}

// A refusal is remembered per entity, but one for the depth limit holds only
// as deep as it was met: the same entity referred to higher up expands.
TEST(ResourceHostileInput, EntityRefusedForDepthStillExpandsHigherUp)
{
    // d0 refers to d1 and so on down to d9, nine levels below d0.
    std::string strText = "<!DOCTYPE r [";
    for(int i = 0; i < 9; i++)
        strText += "<!ENTITY d" + std::to_string(i) + " \"&d" + std::to_string(i + 1) + ";\">";
    strText += "<!ENTITY d9 \"deep\">]>\n<a id='top' PropertyText='&d0;'/>\n<a id='lower' PropertyText='&d1; &d5;'/>\n";
    Collection collection;
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromString(strText, "d.xml"));
    EXPECT_EQ(std::string(collection.getItemById("top")->getStringProp(g_iPropText)), "&d0;");
    EXPECT_EQ(std::string(collection.getItemById("lower")->getStringProp(g_iPropText)), "deep deep");
    EXPECT_TRUE(capture.contains("d.xml:2: entity reference '&d0;' is not expanded"));
    EXPECT_FALSE(capture.contains("would add more than"));
}

// An entity expanded once was taken as it was wherever it was met again, so
// one expanded at the top could then be used nine levels down, past the
// limit, and whether a reference expanded hung on the order of the text.
TEST(ResourceHostileInput, EntityDepthLimitHoldsWhicheverReferenceComesFirst)
{
    // d0 refers to d1 and so on down to d9, nine levels below d0.
    std::string strDoctype = "<!DOCTYPE r [";
    for(int i = 0; i < 9; i++)
        strDoctype += "<!ENTITY d" + std::to_string(i) + " \"&d" + std::to_string(i + 1) + ";\">";
    strDoctype += "<!ENTITY d9 \"deep\">]>\n";
    for(bool bShallowFirst : { true, false })
    {
        SCOPED_TRACE(bShallowFirst ? "d1 first" : "d0 first");
        const char* apcsRefs[2] = { "&d1;", "&d0;" };
        if(!bShallowFirst)
            std::swap(apcsRefs[0], apcsRefs[1]);
        const std::string strText = strDoctype + "<a id='one' PropertyText='" + apcsRefs[0] + "'/>\n<a id='two' PropertyText='" + apcsRefs[1] + "'/>\n";
        Collection collection;
        Logger::Capture capture;
        ASSERT_TRUE(collection.loadFromString(strText, "d.xml"));
        const std::string astrTexts[2] = { std::string(collection.getItemById("one")->getStringProp(g_iPropText)),
                                           std::string(collection.getItemById("two")->getStringProp(g_iPropText)) };
        EXPECT_EQ(astrTexts[bShallowFirst ? 0 : 1], "deep");
        EXPECT_EQ(astrTexts[bShallowFirst ? 1 : 0], "&d0;");
        EXPECT_TRUE(capture.contains(std::string("d.xml:") + (bShallowFirst ? "3" : "2") + ": entity reference '&d0;' is not expanded"));
        EXPECT_EQ(capture.linesAtLeast(LogLevelWarning).size(), 1u);
    }
}
