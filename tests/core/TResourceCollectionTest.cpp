/*
 * Tests TResourceCollection and its XML-like text format. Strings and files load into items with
 * typed property values, save back in a canonical form, and report each fault in a
 * "source:line[:column]: message" warning. Items fall back on <_defaults> of their node name, id
 * lookups go through a front cache, createItemOfType builds object trees through an allocator or a
 * pool, a depth-first iterator walks item trees, and loaded values live in arena chunks counted by
 * ResourceArena. The helpers below read fixtures, save to text and supply a test element class, an
 * allocator that picks classes by PropertyElemType, and a progress recorder.
 */
#include "ResourceTestNames.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/IResourceLoadProgress.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MemoryCacher.h"
#include "VeltoCore/ResourceArena.h"
#include "VeltoCore/TDepthfirstResourceItemIterator.h"
#include "VeltoCore/TResourceCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

using namespace VeltoCore;
using namespace ResourceTestNames;

using Collection = TResourceCollection<int, int>;
using NamedCollection = TResourceCollection<const char*, SString>;
using Item = TResourceItem<int, int>;

namespace
{
// Reads a fixture by full path under VELTO_FIXTURES_DIR. A failed read is flagged as a test
// failure but still returns the (empty) text, so the calling test goes on.
std::string collectionTestFixture(const char* pcsName)
{
    std::string strText;
    std::string strPath = std::string(VELTO_FIXTURES_DIR) + "/" + pcsName;
    EXPECT_TRUE(FileUtils::loadFromFile(strPath.c_str(), strText, FileSourceFullPath)) << strPath;
    return strText;
}

std::string collectionTestSaved(const Collection& rCollection)
{
    std::string strOut;
    rCollection.saveToString(strOut);
    return strOut;
}

// The lines logged at warning level and above, without the logger's prefix.
std::vector<std::string> collectionTestFaults(const Logger::Capture& rCapture)
{
    std::vector<std::string> vecLines = rCapture.linesAtLeast(LogLevelWarning);
    return vecLines;
}

// Elements for createItemOfType: a plane stand-in owns them.
class CollectionTestOwner : public IBaseObject
{
};

// An element that records the owner given to onAllocated, whether postInit ran and a pool index.
// The dynamic_cast leaves myOwner null for any owner that is not a CollectionTestOwner.
class CollectionTestElement : public Item
{
public:
    CollectionTestElement() = default;
    explicit CollectionTestElement(CollectionTestOwner* pOwner) : myOwner(pOwner) { }
    void onAllocated(IBaseObject* pOwner) override { myOwner = dynamic_cast<CollectionTestOwner*>(pOwner); }
    void postInit() override { myPostInitDone = true; }
    void setPoolIndex(int64_t iIndex) { myPoolIndex = iIndex; }
    int64_t getPoolIndex() const { return myPoolIndex; }

    CollectionTestOwner* myOwner = nullptr;
    bool myPostInitDone = false;
    int64_t myPoolIndex = -1;
};

class CollectionTestOther : public Item
{
};

class CollectionTestAllocator : public TResourceItemClassAllocator<int, int>
{
public:
    // Picks the class from PropertyElemType: "other" gives an item that is not a
    // CollectionTestElement, so createItemOfType refuses it. "static" and "button" give elements.
    // Every other type, such as "slider" or "nonesuch", gives null, which makes that item fail.
    Item* allocateNewItem(const Item* pDefinition, IBaseObject*, const char*) override
    {
        std::string strType = pDefinition->getStringProp(g_iPropElemType);
        if(strType == "other")
            return new CollectionTestOther();
        if(strType == "static" || strType == "button")
            return new CollectionTestElement();
        return nullptr;
    }
    // The type name used in the messages is that same PropertyElemType text.
    const char* getTypeNameFor(const Item* pDefinition) const override { return pDefinition->getStringProp(g_iPropElemType); }
};

class CollectionTestProgress : public IResourceLoadProgress
{
public:
    // Records each (items done, items in total) report in the order it arrives.
    void onItemLoaded(int iDone, int iTotal) override { myCalls.emplace_back(iDone, iTotal); }
    std::vector<std::pair<int, int>> myCalls;
};
} // namespace

// The fixtures are already canonical, so loading one must give no warnings and saving must
// reproduce its bytes exactly; the name-keyed collection is held to the same rule.
TEST(ResourceTextFormat, CanonicalFixturesLoadAndSaveToTheSameBytes)
{
    for(const char* pcsFixture : { "resources/all_kinds.xml" })
    {
        std::string strText = collectionTestFixture(pcsFixture);
        Collection collection;
        Logger::Capture capture;
        ASSERT_TRUE(collection.loadFromString(strText, pcsFixture));
        EXPECT_TRUE(collectionTestFaults(capture).empty()) << capture.lines()[0];
        EXPECT_EQ(collectionTestSaved(collection), strText);
    }
    std::string strNamed = collectionTestFixture("resources/named_all_kinds.xml");
    NamedCollection named;
    Logger::Capture capture;
    ASSERT_TRUE(named.loadFromString(strNamed, "named"));
    EXPECT_TRUE(capture.linesAtLeast(LogLevelWarning).empty());
    std::string strOut;
    named.saveToString(strOut);
    EXPECT_EQ(strOut, strNamed);
}

TEST(ResourceTextFormat, FixtureValuesArriveWithTheirKinds)
{
    Collection collection;
    ASSERT_TRUE(collection.loadFromString(collectionTestFixture("resources/all_kinds.xml"), "all_kinds"));
    ASSERT_EQ(collection.getNumItems(), 3);
    Item* pItem = collection.getItemById("allKinds");
    ASSERT_NE(pItem, nullptr);
    EXPECT_STREQ(pItem->getNodeName(), "button");
    EXPECT_TRUE(pItem->hasTag("default"));
    // 9007199254740993 is 2^53 + 1, which no double can hold. Reading it back exactly shows the
    // value never passed through a double on the way.
    EXPECT_EQ(pItem->getAsLong(g_iPropSvLastId), 9007199254740993LL);
    // 65658 is exact in a float, so the first list entry can be compared exactly.
    EXPECT_EQ(pItem->getNumericEnumPropValue(g_iPropKmgrKeys, 0), 65658.0f);
    EXPECT_STREQ(pItem->getEnumPropValue(g_iPropKmgrUiAction, 1), "it's");
    EXPECT_STREQ(pItem->getEnumPropValue(g_iPropKmgrUiAction, 4), "comma, and ]");
    EXPECT_EQ(pItem->getPropertyDataType(g_iPropY), PropertyDataDouble);
    EXPECT_EQ(pItem->getDoubleProp(g_iPropY), 0.1);
    EXPECT_EQ(pItem->getNumProp(g_iPropOpacity), 1.0f);
    // A number-like text, "42", stays a string here because the fixture stores it as text.
    EXPECT_STREQ(pItem->getStringProp(g_iPropLayer), "42");
    EXPECT_STREQ(pItem->getStringProp(g_iPropText), "Caf\xC3\xA9 <b> \"quoted\" & \nsecond line\ttab");
    EXPECT_TRUE(pItem->getIsNone(g_iPropMin));
    // 16777216 is 2^24, still exact as a float.
    EXPECT_EQ(pItem->getNumProp(g_iPropWidth), 16777216.0f);
    // Own values hide the defaults; missing ones come from them.
    TColor<float, 1> color;
    ASSERT_TRUE(pItem->getAsColor(g_iPropBackColor, color));
    EXPECT_EQ(color.a, 0.25f);
    Item* pOdd = pItem->getChildById("odd", false, false);
    ASSERT_NE(pOdd, nullptr);
    EXPECT_STREQ(pOdd->getNodeName(), "my node");
    EXPECT_EQ(pOdd->getNumProp(g_iPropHeight), 5.0f);
    EXPECT_STREQ(pOdd->getChild(0)->getNodeName(), "_prop");
    Item* pFirst = collection.getItem(0);
    EXPECT_STREQ(pFirst->getNodeName(), "");
    // Property id 5000 is not in the mapper, yet its value still loads and reads back.
    EXPECT_STREQ(pFirst->getStringProp(5000), "unregistered id");
    Item* pLast = collection.getItemById("zLast");
    EXPECT_EQ(pLast->getEnumPropCount(PropertyTags), 0);
    EXPECT_EQ(pLast->getNumProp(g_iPropText), 3.0f);
}

TEST(ResourceTextFormat, HandWrittenInputBecomesCanonicalAndStaysSo)
{
    // Hand-written input: a comment, spaces around '=', single quotes, ids out of order and a raw
    // newline inside an attribute value.
    const char* pcsInput = "<!-- hand written -->\n"
                           "<button PropertyWidth = '10.50' id='b'   PropertyBackColor='#FF000080'\n"
                           "   PropertyText='two\nlines'>\n"
                           "</button><static id='a'/>";
    Collection collection;
    ASSERT_TRUE(collection.loadFromString(pcsInput, "hand"));
    std::string strSaved = collectionTestSaved(collection);
    // The canonical form adds the XML header and a <resources> root, sorts items by id ("a" before
    // "b") and indents by two spaces. It writes the newline as &#10;, trims "10.50" to "10.5",
    // turns the hex colour into rgba with alpha 128/255 = 0.5019608, and closes an item without
    // children with "/>".
    EXPECT_EQ(strSaved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<resources>\n"
                        "  <static id=\"a\"/>\n"
                        "  <button id=\"b\" PropertyText=\"two&#10;lines\" PropertyWidth=\"10.5\" "
                        "PropertyBackColor=\"rgba(1, 0, 0, 0.5019608)\"/>\n"
                        "</resources>\n");
    // Loading the canonical output and saving it again must give the same text, so one save is
    // enough to reach the fixed form.
    Collection again;
    ASSERT_TRUE(again.loadFromString(strSaved, "saved"));
    EXPECT_EQ(collectionTestSaved(again), strSaved);

    // Text holding only a comment loads as zero items and saves as an empty <resources> element.
    Collection empty;
    ASSERT_TRUE(empty.loadFromString("  <!-- nothing -->  ", "empty"));
    EXPECT_EQ(empty.getNumItems(), 0);
    EXPECT_EQ(collectionTestSaved(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n</resources>\n");
}

TEST(ResourceTextFormat, EachMalformedInputGivesItsMessageAndTheRestLoads)
{
    struct SCase
    {
        const char* myText;
        const char* myMessage;
        // -1 marks text that is not well-formed XML: the load must fail and keep the old contents.
        // Any other value is the item count after a load that went on past the fault.
        int myItemsLoaded;
    };
    // Parse faults give a line and a column and load nothing. Every later fault gives only the
    // line, reports what was done (skipped, kept as text, renamed or ignored), and lets the rest
    // load. An unknown name that is close to a known one gets a suggestion.
    const SCase aCases[] = {
        { "<a id='x'>\n<b></a>",
          "src:2:6: not well-formed XML: Start-end tags mismatch: </a> found while <b> opened at line 2, column 1 is still open; "
          "nothing was loaded",
          -1 },
        { "<a id='x' PropertyWidth='1'", "src:1:26: not well-formed XML: Error parsing element attribute; nothing was loaded", -1 },
        { "<a id='x' PropertyWidht='1'/>\n<b id='y'/>",
          "src:1: unknown property name 'PropertyWidht' (did you mean 'PropertyWidth'?); skipped", 2 },
        { "<a id='x' NoSuchThingAtAll='1'/>", "src:1: unknown property name 'NoSuchThingAtAll'; skipped", 1 },
        { "<a id='x'\n PropertyKmgrKeys='[1, 2'/>",
          "src:2: property 'PropertyKmgrKeys' = \"[1, 2\": expected a list closed by ']'; kept as text", 1 },
        { "<a id='x' PropertyBackColor='rgba(1)'/>",
          "src:1: property 'PropertyBackColor' = \"rgba(1)\": expected a colour rgba(red, green, blue, alpha) of three or four "
          "numbers; kept as text",
          1 },
        { "<a id='x' PropertyWidth='1e50'/>",
          "src:1: property 'PropertyWidth' = \"1e50\": expected a number within the float range (write a 'd' after it for a "
          "double); kept as text",
          1 },
        { "<a id='a b\xC3\xA9'/>",
          "src:1: id \"a b\xC3\xA9\" holds characters outside '-'..'z' (ids become lookup keys); renamed to \"a_b__\"", 1 },
        { "<a id='x' PropertyWidth='1' PropertyWidth='2'/>", "src:1: property 'PropertyWidth' given twice; the later value is kept",
          1 },
        { "<a id='x'/>\n<b id='x'/>", "src:2: id \"x\" is also used by the item at line 1; both are kept, lookups by id find the first",
          2 },
        { "<a id='x'>stray words</a>", "src:1: text \"stray words\" inside <a> ignored (values are attributes)", 1 },
        { "loose <a id='x'/>", "src:1: text \"loose \" outside of any item ignored", 1 },
        { "<_defaults PropertyWidth='1'/><a id='x'/>",
          "src:1: <_defaults> without a for attribute naming the node name it is for; skipped", 1 },
        { "<a id='x'><_defaults for='a'/></a>",
          "src:1: <_defaults> is only allowed at the top level, not inside <a>; skipped with its contents", 1 },
        { "<_prop name='PropertyWidth' value='1'/><a id='x'/>", "src:1: <_prop> outside of any item; skipped", 1 },
        { "<a id='x'><_prop name='PropertyWidth'/></a>", "src:1: <_prop> without a value attribute; skipped", 1 },
        { "<a id='x'><_prop id='wide' value='1'/></a>", "src:1: <_prop> id \"wide\": expected a property id (an integer); skipped",
          1 },
        { "<a id='x'><_prop value='1'/></a>", "src:1: <_prop> needs exactly one of name and id; skipped", 1 },
        { "<resources version='2'><a id='x'/></resources>", "src:1: <resources> attribute 'version' ignored", 1 },
        { "<a id='x'><resources/></a>",
          "src:1: <resources> is only allowed at the top level, not inside <a>; skipped with its contents", 1 },
    };
    for(const SCase& rCase : aCases)
    {
        Collection collection;
        // The "before" item tells a refused load, which keeps it, from one that replaced the
        // contents.
        collection.addItem("before", "keep");
        Logger::Capture capture;
        bool bLoaded = collection.loadFromString(rCase.myText, "src");
        std::vector<std::string> vecFaults = capture.linesAtLeast(LogLevelWarning);
        // Each malformed input must give exactly one warning or worse, with exactly the expected
        // text.
        ASSERT_EQ(vecFaults.size(), 1u) << rCase.myText;
        EXPECT_EQ(vecFaults[0], rCase.myMessage) << rCase.myText;
        if(rCase.myItemsLoaded < 0)
        {
            // Not well-formed: nothing loaded, the old contents stay.
            EXPECT_FALSE(bLoaded);
            ASSERT_EQ(collection.getNumItems(), 1);
            EXPECT_STREQ(collection.getItem(0)->getId(), "before");
        }
        else
        {
            EXPECT_TRUE(bLoaded);
            EXPECT_EQ(collection.getNumItems(), rCase.myItemsLoaded) << rCase.myText;
        }
    }
}

TEST(ResourceTextFormat, ATagMismatchNamesTheElementLeftOpenAndWhereItStarts)
{
    struct SCase
    {
        const char* myName;
        std::string myText;
        std::string myMessage;
    };
    // Builds 200000 nested "<a>" openings, three characters each. The last one starts at column 3
    // * 199999 + 1 = 599998, and the text ends at column 600000 before whatever end text is
    // appended.
    auto deep = [](const char* pcsEnd) {
        std::string strText;
        for(int i = 0; i < 200000; i++)
            strText += "<a>";
        return strText + pcsEnd;
    };
    // Each message names the innermost open element and where it opened. When a same-named element
    // opened inside it, the message also offers the reading that this inner one was left open and
    // took the outer one's end tag.
    const SCase aCases[] = {
        // examples/hello's collection with the label's "/>" turned into ">":
        // the label takes its panel's end tag, as both are <static>, and the
        // parser stops five lines down, at </resources>.
        { "hello label left open",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!-- hello's window (400 x 200 pixels): one layer, \"main\", holding a panel\n"
          "     with a label and a Quit button. A position is the centre of an element\n"
          "     relative to the centre of its parent, y down, in design units (pixels on\n"
          "     a screen of density 1). -->\n"
          "<resources>\n"
          "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\" PropertyWidth=\"400\" PropertyHeight=\"200\"\n"
          "          PropertyFillXLess=\"0\" PropertyFillYLess=\"0\" PropertyBackColor=\"rgba(0.95, 0.96, 0.98, 1)\">\n"
          "    <static id=\"greeting\" PropertyElemType=\"static\" PropertyY=\"-30\" PropertyWidth=\"360\" PropertyHeight=\"40\"\n"
          "            PropertyText=\"Hello from VeltoUI\" PropertyFont=\"ftSans\" PropertyFontSize=\"24\"\n"
          "            PropertyTextColor=\"rgba(0.1, 0.12, 0.16, 1)\">\n"
          "    <button id=\"quitButton\" PropertyElemType=\"button\" PropertyY=\"40\" PropertyWidth=\"120\" PropertyHeight=\"36\"\n"
          "            PropertyImage=\"buttonFrame\" PropertyBackMode=\"fill\" PropertyText=\"Quit\" PropertyFont=\"ftSans\"\n"
          "            PropertyFontSize=\"16\" PropertyTextColor=\"rgba(1, 1, 1, 1)\" PropertyAction=\"quitApp\"/>\n"
          "  </static>\n"
          "</resources>\n",
          "src:16:3: not well-formed XML: Start-end tags mismatch: </resources> found while <static> opened at line 7, column 3 is "
          "still open (or the <static> opened inside it at line 9, column 5 was left open and the </static> at line 15 was meant "
          "for the outer one); nothing was loaded" },
        { "label of another name left open",
          "<resources>\n  <group id='g'>\n    <label id='l'\n           PropertyText='x'>\n    <button id='b'/>\n  </group>\n"
          "</resources>\n",
          "src:6:5: not well-formed XML: Start-end tags mismatch: </group> found while <label> opened at line 3, column 5 is still "
          "open; nothing was loaded" },
        { "nested, the innermost open one named",
          "<a id='x'>\n  <b>\n    <c>\n      <d></d>\n    </c>\n  </a>",
          "src:6:5: not well-formed XML: Start-end tags mismatch: </a> found while <b> opened at line 2, column 3 is still open; "
          "nothing was loaded" },
        { "'>' and '/>' in attribute values",
          "<a id='x' PropertyText='a > b' PropertyName=\"c/>\">\n<b id='y' PropertyText='/>'>\n</a>",
          "src:3:3: not well-formed XML: Start-end tags mismatch: </a> found while <b> opened at line 2, column 1 is still open; "
          "nothing was loaded" },
        { "tags in a comment, CDATA, a processing instruction and a DOCTYPE",
          "<?xml version='1.0'?>\n<!DOCTYPE resources [<!ELEMENT resources ANY> <!-- ]> <a> -->]>\n<resources>\n"
          "<!-- <b> </resources> -->\n<c id='x'><![CDATA[</c><d>]]><?pi </c> <e> ?>\n</resources>",
          "src:6:3: not well-formed XML: Start-end tags mismatch: </resources> found while <c> opened at line 5, column 1 is still "
          "open; nothing was loaded" },
        { "end of the text with an element open",
          "<resources>\n  <a id='x'>\n    <b id='y'/>\n",
          "src:3:16: not well-formed XML: Start-end tags mismatch: the text ends while <a> opened at line 2, column 3 is still open; "
          "nothing was loaded" },
        { "end of the text after a same-named element closed inside the open one",
          "<a id='x'>\n<a id='y'>\n</a>",
          "src:3:4: not well-formed XML: Start-end tags mismatch: the text ends while <a> opened at line 1, column 1 is still open "
          "(or the <a> opened inside it at line 2, column 1 was left open and the </a> at line 3 was meant for the outer one); "
          "nothing was loaded" },
        { "an end tag with nothing open", "<a id='x'>\n</a>\n  </resources>",
          "src:3:5: not well-formed XML: Start-end tags mismatch: </resources> found where no element is open; nothing was loaded" },
        { "an end tag without a name", "<a id='x'>\n</ a>",
          "src:2:3: not well-formed XML: Start-end tags mismatch: an end tag without a name found while <a> opened at line 1, "
          "column 1 is still open; nothing was loaded" },
        { "200,000 deep, closed by another name", deep("</b>"),
          "src:1:600003: not well-formed XML: Start-end tags mismatch: </b> found while <a> opened at line 1, column 599998 is still "
          "open; nothing was loaded" },
        { "200,000 deep, never closed", deep(""),
          "src:1:600000: not well-formed XML: Start-end tags mismatch: the text ends while <a> opened at line 1, column 599998 is "
          "still open; nothing was loaded" },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        Collection collection;
        collection.addItem("before", "keep");
        Logger::Capture capture;
        EXPECT_FALSE(collection.loadFromString(rCase.myText, "src"));
        // The whole list of warnings is compared, so any extra warning fails the case too.
        EXPECT_EQ(capture.linesAtLeast(LogLevelWarning), std::vector<std::string>{ rCase.myMessage });
        ASSERT_EQ(collection.getNumItems(), 1);
        EXPECT_STREQ(collection.getItem(0)->getId(), "before");
    }
}

TEST(ResourceTextFormat, AZeroByteEndsTheTextWithAWarning)
{
    // The length 35 is given so the string keeps the zero byte and what follows: 12 bytes for the
    // first line, 11 for "<b id='y'/>", 1 for the zero byte and 11 for the third item.
    const std::string strText("<a id='x'/>\n<b id='y'/>\0<c id='z'/>", 35);
    Collection collection;
    Logger::Capture capture;
    EXPECT_TRUE(collection.loadFromString(strText, "src"));
    EXPECT_EQ(capture.linesAtLeast(LogLevelWarning),
              std::vector<std::string>{ "src:2: a zero byte ends the text here; what follows it is ignored" });
    EXPECT_EQ(collection.getNumItems(), 2);
    EXPECT_EQ(collection.getItemById("z"), nullptr);
}

TEST(ResourceTextFormat, ItemsSaveAloneAndCarryTheirDefaultsIntoATextFragment)
{
    Collection definitions;
    // A <_defaults> element holds the defaults for the node name in its for attribute; it is not
    // an item of the collection.
    ASSERT_TRUE(definitions.loadFromString("<_defaults for='button' PropertyWidth='120' PropertyText='default'/>", "defs"));
    Item* pDefaults = definitions.getDefaultFor("button");
    ASSERT_NE(pDefaults, nullptr);
    EXPECT_EQ(definitions.getDefaultFor("static"), nullptr);

    // The defaults item as text, followed by an element described as text:
    // the element takes the defaults.
    std::string strText;
    pDefaults->saveToString(strText);
    // The defaults save as a fragment without the header or <resources>, with PropertyText ahead
    // of PropertyWidth as the saver writes them, so this fragment followed by an element loads
    // with the element taking those defaults.
    EXPECT_EQ(strText, "<_defaults for=\"button\" PropertyText=\"default\" PropertyWidth=\"120\"/>\n");
    strText += "<button id='made' PropertyText='mine'/>";
    Collection temporary;
    ASSERT_TRUE(temporary.loadFromString(strText, "fragment"));
    ASSERT_EQ(temporary.getNumItems(), 1);
    Item* pMade = temporary.getItem(0);
    // The width comes from the defaults and the text from the element's own value.
    EXPECT_EQ(pMade->getNumProp(g_iPropWidth), 120.0f);
    EXPECT_STREQ(pMade->getStringProp(g_iPropText), "mine");

    // A name-keyed item saved alone loads as a one-item collection.
    TResourceItem<const char*, SString> keys("keys");
    // A name-keyed item keeps property names as text, and a numeric list saves as "[65658]".
    keys.setId("keys");
    keys.addToNumericEnumProp("codes", 65658);
    std::string strKeys;
    keys.saveToString(strKeys);
    EXPECT_EQ(strKeys, "<keys id=\"keys\" codes=\"[65658]\"/>\n");
    NamedCollection loaded;
    ASSERT_TRUE(loaded.loadFromString(strKeys, "keys"));
    EXPECT_EQ(loaded.getItemById("keys")->getNumericEnumPropValue("codes", 0), 65658.0f);
}

// Items fall back on the defaults of their node name at any depth, whether
// the <_defaults> comes before them or after; the items inside a defaults
// item fall back on nothing.
TEST(TResourceCollection, DefaultsReachItemsBeforeAndAfterThem)
{
    // The defaults come before the items, between them, and after a <resources> block. Each order
    // must link "early", its child "kid" and "late" to them, and the item inside <_defaults> must
    // get no fallback.
    const char* const apcsTexts[] = {
        "<_defaults for='b' PropertyX='5'><b id='inner'/></_defaults><b id='early'><b id='kid'/></b><b id='late'/>",
        "<b id='early'><b id='kid'/></b><_defaults for='b' PropertyX='5'><b id='inner'/></_defaults><b id='late'/>",
        "<resources><b id='early'><b id='kid'/></b><b id='late'/></resources><_defaults for='b' PropertyX='5'><b id='inner'/></_defaults>",
    };
    for(const char* pcsText : apcsTexts)
    {
        Collection collection;
        ASSERT_TRUE(collection.loadFromString(pcsText, "src")) << pcsText;
        const auto* pDefaults = collection.getDefaultFor("b");
        ASSERT_NE(pDefaults, nullptr) << pcsText;
        const auto* pEarly = collection.getItemById("early");
        ASSERT_NE(pEarly, nullptr) << pcsText;
        EXPECT_EQ(pEarly->getFallbackItem(), pDefaults) << pcsText;
        EXPECT_EQ(pEarly->getChild(0)->getFallbackItem(), pDefaults) << pcsText;
        EXPECT_EQ(pEarly->getChild(0)->getNumProp(g_iPropX), 5.0f) << pcsText;
        EXPECT_EQ(collection.getItemById("late")->getFallbackItem(), pDefaults) << pcsText;
        ASSERT_EQ(pDefaults->getNumChildren(), 1) << pcsText;
        EXPECT_EQ(pDefaults->getChild(0)->getFallbackItem(), nullptr) << pcsText;
    }
}

TEST(TResourceCollection, LoadingReplacesOrAppendsAndFallsBackOnDefaults)
{
    Collection collection;
    CollectionTestProgress progress;
    // Items are kept in id order, so "one" is item 0 although it came second, and "two" reads X =
    // 1 from the defaults.
    ASSERT_TRUE(collection.loadFromString("<_defaults for='b' PropertyX='1'/><b id='two'/><b id='one'/>", "first"));
    ASSERT_EQ(collection.getNumItems(), 2);
    EXPECT_STREQ(collection.getItem(0)->getId(), "one");
    EXPECT_EQ(collection.getItemById("two")->getNumProp(g_iPropX), 1.0f);

    // Appending: new items join in id order and find the existing defaults.
    ASSERT_TRUE(collection.loadFromString(std::string_view("<b id='three'/><c id='aaa'/>"), "second", true, &progress));
    // An appending load keeps the old items and defaults. The new items join in id order ("aaa"
    // first) and report progress once per new item: (1, 2), then (2, 2).
    ASSERT_EQ(collection.getNumItems(), 4);
    EXPECT_STREQ(collection.getItem(0)->getId(), "aaa");
    EXPECT_EQ(collection.getItemById("three")->getNumProp(g_iPropX), 1.0f);
    EXPECT_EQ(progress.myCalls, (std::vector<std::pair<int, int>>{ { 1, 2 }, { 2, 2 } }));

    // Appended defaults for a node name replace the present ones, for the
    // items already there too.
    ASSERT_TRUE(collection.loadFromString(std::string_view("<_defaults for='b' PropertyX='2'/>"), "third", true));
    // Defaults appended for "b" replace the old ones, and "two", loaded earlier, now reads X = 2.
    EXPECT_EQ(collection.getItemById("two")->getNumProp(g_iPropX), 2.0f);

    // Replacing: everything goes, defaults included.
    ASSERT_TRUE(collection.loadFromString("<b id='only'/>", "third"));
    // A replacing load drops the defaults as well, so X reads 0 on the new item.
    ASSERT_EQ(collection.getNumItems(), 1);
    EXPECT_EQ(collection.getDefaultFor("b"), nullptr);
    EXPECT_EQ(collection.getItemById("only")->getNumProp(g_iPropX), 0.0f);

    // Items added by code find the defaults of their node name too, and
    // defaults made later reach the items already there.
    collection.ensureDefaultFor("b")->setNumProp(g_iPropY, 4);
    EXPECT_EQ(collection.getItemById("only")->getNumProp(g_iPropY), 4.0f);
    EXPECT_EQ(collection.addItem("new", "b")->getNumProp(g_iPropY), 4.0f);
    // Looking items up by PropertyId value finds the same item as getItemById.
    EXPECT_EQ(collection.findItemWithPropValue(PropertyId, "new", false), collection.getItemById("new"));
}

TEST(TResourceCollection, LookupsByIdUseTheFrontCacheAndFollowIdChanges)
{
    Collection collection;
    std::string strLong(40, 'L');
    collection.addItem("short", "x");
    collection.addItem(strLong.c_str(), "x");
    collection.addItem("m", "x");
    // getSlowLookupCount counts lookups the front cache did not answer. The second lookup of
    // "short" adds nothing, while the 40-character id takes the slow path both times, so the count
    // rises by 1 and then by 2.
    int iBefore = collection.getSlowLookupCount();
    EXPECT_NE(collection.getItemById("short"), nullptr);
    EXPECT_NE(collection.getItemById("short"), nullptr);
    EXPECT_EQ(collection.getSlowLookupCount(), iBefore + 1);
    EXPECT_NE(collection.getItemById(strLong.c_str()), nullptr);
    EXPECT_NE(collection.getItemById(strLong.c_str()), nullptr);
    EXPECT_EQ(collection.getSlowLookupCount(), iBefore + 3);
    EXPECT_EQ(collection.getItemById("absent"), nullptr);
    EXPECT_EQ(collection.getItemById(nullptr), nullptr);

    // A renamed item moves to its new place; the old id finds nothing.
    Item* pShort = collection.getItemById("short");
    // setId refiles the item: "0first" sorts before the other ids, so the item becomes item 0, and
    // "short" finds nothing.
    pShort->setId("0first");
    EXPECT_EQ(collection.getItemById("short"), nullptr);
    EXPECT_EQ(collection.getItemById("0first"), pShort);
    EXPECT_EQ(collection.getItem(0), pShort);

    // An id changed behind the collection's back (through a property
    // pointer) leaves the item filed under the id it had: no stale text is
    // read (ASan watches), and the next proper change refiles it.
    EXPECT_NE(collection.getItemById("m"), nullptr);
    Item* pM = collection.getItemById("m");
    // Changing the id through the property bypasses the collection, so the item stays filed under
    // "m". The new text finds nothing, and the later setId("m") files it properly again.
    pM->findOwnProperty(PropertyId)->setString("zz-silently-renamed-with-a-long-id");
    EXPECT_EQ(collection.getItemById("m"), pM);
    EXPECT_EQ(collection.getItemById("zz-silently-renamed-with-a-long-id"), nullptr);
    pM->setId("m");

    // An item deleted outright leaves the collection.
    delete collection.getItemById("m");
    EXPECT_EQ(collection.getNumItems(), 2);
    EXPECT_EQ(collection.getItemById("m"), nullptr);
    EXPECT_TRUE(collection.removeItem(pShort));
    EXPECT_EQ(collection.getNumItems(), 1);
}

TEST(TResourceCollection, CreateItemOfTypeCopiesLinksAndRunsPostInitOnTheWholeTree)
{
    Collection collection;
    collection.setName("ui");
    // The "dialog" tree holds a static title with a button inside it and a slider named "gone".
    // "weird" and "odd" have types the allocator turns down or makes as the wrong class.
    ASSERT_TRUE(collection.loadFromString("<_defaults for='panel' PropertyHeight='33'/>"
                                          "<panel id='dialog' PropertyElemType='static' PropertyWidth='200'>"
                                          "  <lbl id='title' PropertyElemType='static' PropertyText='Hi'>"
                                          "    <lbl id='deep' PropertyElemType='button'/>"
                                          "  </lbl>"
                                          "  <lbl id='gone' PropertyElemType='slider'/>"
                                          "</panel>"
                                          "<panel id='weird' PropertyElemType='nonesuch'/>"
                                          "<panel id='odd' PropertyElemType='other'/>",
                                          "ui"));
    CollectionTestOwner owner;
    CollectionTestAllocator allocator;
    CollectionTestElement* pElement = nullptr;
    {
        Logger::Capture capture;
        // The slider child makes one error naming the item, its type and the collection "ui", and
        // the rest of the tree is still built.
        pElement = collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("dialog", &owner, nullptr, &allocator);
        ASSERT_NE(pElement, nullptr);
        ASSERT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
        EXPECT_TRUE(capture.contains("'gone' of type 'slider'"));
        EXPECT_TRUE(capture.contains("'ui'"));
    }
    std::unique_ptr<CollectionTestElement> pOwned(pElement);
    EXPECT_STREQ(pElement->getNodeName(), "panel");
    EXPECT_EQ(pElement->getNumProp(g_iPropWidth), 200.0f);
    // The width is the definition's own value and the height 33 comes from the panel defaults. The
    // new element falls back on its definition item.
    EXPECT_EQ(pElement->getNumProp(g_iPropHeight), 33.0f);
    EXPECT_EQ(pElement->getFallbackItem(), collection.getItemById("dialog"));
    EXPECT_TRUE(pElement->myPostInitDone);
    // One child only, because "gone" could not be made. postInit has run on every node of the tree
    // down to "deep".
    ASSERT_EQ(pElement->getNumChildren(), 1);
    auto* pTitle = dynamic_cast<CollectionTestElement*>(pElement->getChild(0));
    ASSERT_NE(pTitle, nullptr);
    EXPECT_TRUE(pTitle->myPostInitDone);
    auto* pDeep = dynamic_cast<CollectionTestElement*>(pTitle->getChild(0));
    ASSERT_NE(pDeep, nullptr);
    EXPECT_TRUE(pDeep->myPostInitDone);
    EXPECT_STREQ(pDeep->getNodeName(), "lbl");

    {
        Logger::Capture capture;
        // Three cases return null. An unknown type is logged as a failure to make the item. A
        // class other than the one asked for is logged as such. A missing id is returned as null.
        EXPECT_EQ((collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("weird", &owner, nullptr, &allocator)),
                  nullptr);
        EXPECT_TRUE(capture.contains("Resource collection 'ui': no object could be made for item 'weird' of type 'nonesuch'"));
        capture.clear();
        EXPECT_EQ((collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("odd", &owner, nullptr, &allocator)),
                  nullptr);
        EXPECT_TRUE(capture.contains("not of the class asked for"));
    }
    EXPECT_EQ((collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("missing", &owner, nullptr, &allocator)),
              nullptr);

    // Without allocator: a T made on the owner; with a pool: from the pool.
    std::unique_ptr<CollectionTestElement> pPlain(
        collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("dialog", &owner, nullptr, nullptr));
    // Without an allocator each node is made as the requested class, and onAllocated hands it the
    // owner. The tree therefore has both children, "gone" included, because no type is looked up.
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->myOwner, &owner);
    EXPECT_EQ(pPlain->getNumChildren(), 2);
    // A pool of four elements supplies the root. Its children are deleted before the root goes
    // back to the pool.
    MemoryCacher<CollectionTestElement> pool(4);
    Logger::Capture capture;
    CollectionTestElement* pPooled =
        collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("dialog", &owner, &pool, &allocator);
    ASSERT_NE(pPooled, nullptr);
    EXPECT_EQ(pPooled->myOwner, &owner);
    EXPECT_EQ(pPooled->getNumProp(g_iPropWidth), 200.0f);
    pPooled->deleteAllChildren();
    pool.releaseObject(pPooled);
}

TEST(TResourceCollection, DepthFirstIteratorVisitsPreOrderAndSkipsOtherTypes)
{
    CollectionTestElement root;
    Item* pA = new CollectionTestElement();
    // The tree: root holds A (with A1), a plain item "plain" (with "underPlain"), and B (with B1).
    root.parentExistingNode(pA, -1);
    pA->setId("A");
    Item* pA1 = new CollectionTestElement();
    pA->parentExistingNode(pA1, -1);
    pA1->setId("A1");
    Item* pPlain = root.addChildAndSetId("plain");
    Item* pHidden = new CollectionTestElement();
    pPlain->parentExistingNode(pHidden, -1);
    pHidden->setId("underPlain");
    Item* pB = new CollectionTestElement();
    root.parentExistingNode(pB, -1);
    pB->setId("B");
    Item* pB1 = new CollectionTestElement();
    pB->parentExistingNode(pB1, -1);
    pB1->setId("B1");

    std::vector<std::string> vecVisited;
    TDepthfirstResourceItemIterator<CollectionTestElement> it(&root);
    // ensureSatisfiesConditions moves on to the next item that is a CollectionTestElement meeting
    // the conditions. After each advanceOne it runs again, and getItem turns null at the end. The
    // root itself is not visited, and the subtree under the plain item is never entered, so
    // "underPlain" does not appear.
    for(it.ensureSatisfiesConditions(); it.getItem(); it.advanceOne(), it.ensureSatisfiesConditions())
        vecVisited.push_back(it.getItem()->getId());
    EXPECT_EQ(vecVisited, (std::vector<std::string>{ "A", "A1", "B", "B1" }));

    class SkipA : public TDepthfirstResourceItemIterator<CollectionTestElement>
    {
    public:
        using TDepthfirstResourceItemIterator::TDepthfirstResourceItemIterator;
        // The condition filters single items, not subtrees: skipping "A" still visits its child
        // A1.
        bool getDoesSatisfyConditions(CollectionTestElement* pItem) override { return std::string(pItem->getId()) != "A"; }
    };
    vecVisited.clear();
    SkipA skip(&root);
    for(skip.ensureSatisfiesConditions(); skip.getItem(); skip.advanceOne(), skip.ensureSatisfiesConditions())
        vecVisited.push_back(skip.getItem()->getId());
    EXPECT_EQ(vecVisited, (std::vector<std::string>{ "A1", "B", "B1" }));

    CollectionTestElement lonely;
    // A root without children gives no item at all.
    TDepthfirstResourceItemIterator<CollectionTestElement> none(&lonely);
    EXPECT_EQ(none.getItem(), nullptr);
}

TEST(TResourceCollection, FilesLoadByPathAndAMissingFileChangesNothing)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "velto_collection_test";
    std::filesystem::create_directories(folder);
    std::string strPath = (folder / "ui.xml").string();
    ASSERT_TRUE(FileUtils::saveToFile(strPath.c_str(), "<a id='fromFile'/>", true));
    Collection collection;
    collection.addItem("old", "x");
    // A missing file returns false and leaves the old item in place. Loading an existing file
    // replaces the contents, and its warnings start with the file path.
    EXPECT_FALSE(collection.loadFromFile((folder / "missing.xml").string().c_str(), FileSourceFullPath));
    EXPECT_EQ(collection.getNumItems(), 1);
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromFile(strPath.c_str(), FileSourceFullPath));
    EXPECT_EQ(collection.getNumItems(), 1);
    EXPECT_NE(collection.getItemById("fromFile"), nullptr);
    ASSERT_TRUE(FileUtils::saveToFile(strPath.c_str(), "<a id='x' Bad='1'/>", true));
    ASSERT_TRUE(collection.loadFromFile(strPath.c_str(), FileSourceFullPath));
    EXPECT_TRUE(capture.contains(strPath + ":1: unknown property name 'Bad'"));
    std::filesystem::remove_all(folder);
}

// Loads every file in fixtures/malformed into both collection kinds. The first load may warn or
// fail, but its save must load without error, and saving that again must give the same text.
TEST(ResourceTextFormat, MalformedFixturesNeverCrashAndSettleAfterOneSave)
{
    std::filesystem::path folder = std::filesystem::path(VELTO_FIXTURES_DIR) / "malformed";
    int iCount = 0;
    for(const auto& rEntry : std::filesystem::directory_iterator(folder))
    {
        std::string strText;
        ASSERT_TRUE(FileUtils::loadFromFile(rEntry.path().string().c_str(), strText, FileSourceFullPath));
        Logger::Capture capture;
        for(bool bNamed : { false, true })
        {
            std::string strFirst, strSecond;
            if(bNamed)
            {
                NamedCollection collection;
                collection.loadFromString(strText, "fuzz");
                collection.saveToString(strFirst);
                NamedCollection again;
                EXPECT_TRUE(again.loadFromString(strFirst, "again")) << rEntry.path();
                again.saveToString(strSecond);
            }
            else
            {
                Collection collection;
                collection.loadFromString(strText, "fuzz");
                collection.saveToString(strFirst);
                Collection again;
                EXPECT_TRUE(again.loadFromString(strFirst, "again")) << rEntry.path();
                again.saveToString(strSecond);
            }
            EXPECT_EQ(strFirst, strSecond) << rEntry.path();
        }
        iCount++;
    }
    EXPECT_GT(iCount, 0);
}

// Loading fills each item's table at once; the order must still be that of
// the keys inserted one by one into a 64-bucket HashMap (saving and every
// table walk depend on it), whatever the order and repetition of the
// attributes (the parser lets a repeated attribute through; the later value
// wins, with a warning), and with <_prop> elements adding keys afterwards.
TEST(ResourceTextFormat, LoadedTablesKeepTheOrderOfKeysInsertedOneByOne)
{
    // Ten property names and eight value forms, drawn at random, so items often repeat a name.
    static const char* const g_apcsLoadOrderNames[] = { "PropertyWidth", "PropertyHeight", "PropertyText",    "PropertyX",
                                                         "PropertyY",     "PropertyOpacity", "PropertyIsHidden", "PropertyBackColor",
                                                         "PropertyLayer", "PropertyElemType" };
    static const char* const g_apcsLoadOrderValues[] = { "12", "-0.5", "'7", "some text", "true", "rgba(1, 0.5, 0, 1)", "=1+1", "[1, 2]" };
    std::mt19937 rng(5);
    for(int iRound = 0; iRound < 50; iRound++)
    {
        std::string strText = "<resources>";
        // Per item: (name, value) in the order the loader meets them.
        std::vector<std::vector<std::pair<std::string, std::string>>> vecItems;
        // Counts the repeated names over all items, <_prop> names included. Each repeat must give
        // exactly one warning, checked after the load.
        size_t iRepeats = 0;
        for(int iItem = 0; iItem < 6; iItem++)
        {
            vecItems.emplace_back();
            std::string strId = "i" + std::to_string(iItem);
            strText += "<e id='" + strId + "'";
            vecItems.back().emplace_back("PropertyId", strId);
            std::set<std::string> setSeen;
            // 0 to 13 attributes drawn from 10 names, so an item may have none and repeats are
            // frequent.
            int iCount = static_cast<int>(rng() % 14);
            for(int i = 0; i < iCount; i++)
            {
                std::string strName = g_apcsLoadOrderNames[rng() % 10];
                std::string strValue = g_apcsLoadOrderValues[rng() % 8];
                iRepeats += !setSeen.insert(strName).second;
                strText += " " + strName + "=\"" + strValue + "\"";
                vecItems.back().emplace_back(strName, strValue);
            }
            // Half the items close at once. The others add one more key through a <_prop> child,
            // which the loader meets after all the attributes.
            if(rng() % 2)
            {
                strText += "/>";
                continue;
            }
            std::string strName = g_apcsLoadOrderNames[rng() % 10];
            iRepeats += !setSeen.insert(strName).second;
            strText += "><_prop name='" + strName + "' value='5'/></e>";
            vecItems.back().emplace_back(strName, "5");
        }
        strText += "</resources>";
        Collection collection;
        Logger::Capture capture;
        ASSERT_TRUE(collection.loadFromString(strText, "order"));
        EXPECT_EQ(capture.linesAtLeast(LogLevelWarning).size(), iRepeats) << strText;
        for(size_t iItem = 0; iItem < vecItems.size(); iItem++)
        {
            // The expected order comes from keys inserted one by one into a 64-bucket HashMap. The
            // expected values come from setFromString, so they parse the way the loader parses,
            // except the id, which is set as plain text.
            HashMap<int, int, int, 64> mapReference;
            Item reference;
            for(const auto& [strName, strValue] : vecItems[iItem])
            {
                int iKey = PropertyMapper::getInstance().mapProperty(strName.c_str());
                mapReference.insert(iKey, 0);
                if(iKey == PropertyId)
                    reference.setStringProp(iKey, strValue.c_str());
                else
                    reference.setFromString(iKey, strValue.c_str());
            }
            const Item* pLoaded = collection.getItemById(("i" + std::to_string(iItem)).c_str());
            ASSERT_NE(pLoaded, nullptr);
            std::vector<int> vecExpected;
            for(const auto& rEntry : mapReference)
                vecExpected.push_back(rEntry.getKey());
            std::vector<int> vecLoaded;
            // Walks the loaded item's own table, collecting keys in table order and comparing each
            // value with the reference item's value.
            pLoaded->forEachOwnProperty([&](int iKey, const Item::Property& rValue) {
                vecLoaded.push_back(iKey);
                EXPECT_TRUE(rValue.isEqualTo(*reference.findOwnProperty(iKey))) << strText;
            });
            ASSERT_EQ(vecLoaded, vecExpected) << strText;
        }
    }
}

// Loaded values live in storage shared per load (see ResourceArena): an
// item taken out of its collection, elements made from a definition, and
// values replaced after the load must neither dangle nor keep that storage
// once the last of them is gone.
TEST(ResourceTextFormat, LoadedValuesOutliveTheirCollectionAndGiveTheirStorageBack)
{
    // Chunk count before the test; loading 300 panels must raise it.
    const int64_t iChunks = ResourceArena::getLiveChunkCount();
    std::unique_ptr<Item> pTaken;
    std::unique_ptr<CollectionTestElement> pElement;
    {
        Collection collection;
        std::string strText = "<resources>";
        for(int i = 0; i < 300; i++)
            strText += "<p id='panel" + std::to_string(i) + "' PropertyText='panel text " + std::to_string(i) +
                       "' PropertyBackColor='rgba(0.5, 0.25, 0, 1)' PropertyWidth='10'><c id='child" + std::to_string(i) +
                       "' PropertyText='child text " + std::to_string(i) + "'/></p>";
        strText += "</resources>";
        ASSERT_TRUE(collection.loadFromString(strText, "arena"));
        EXPECT_GT(ResourceArena::getLiveChunkCount(), iChunks);
        Item* pPanel = collection.getItemById("panel7");
        ASSERT_NE(pPanel, nullptr);
        // The child is unlinked with deleteChild(..., false) and owned by pTaken from then on.
        // Alongside it, an element is made from "panel9" with no owner, pool or allocator.
        pTaken.reset(pPanel->getChild(0));
        ASSERT_TRUE(pPanel->deleteChild(pTaken.get(), false));
        pElement.reset(collection.createItemOfType<CollectionTestElement, CollectionTestOwner>("panel9", nullptr, nullptr, nullptr));
        ASSERT_NE(pElement, nullptr);
        // A value replaced after the load gives its piece back.
        collection.getItemById("panel3")->setStringProp(g_iPropText, "replaced");
        EXPECT_STREQ(collection.getItemById("panel3")->getStringProp(g_iPropText), "replaced");
    }
    // The collection is gone; what was taken from it still reads.
    EXPECT_STREQ(pTaken->getStringProp(g_iPropText), "child text 7");
    EXPECT_STREQ(pTaken->getId(), "child7");
    EXPECT_STREQ(pElement->getStringProp(g_iPropText), "panel text 9");
    TColor<float, 1> color;
    ASSERT_TRUE(pElement->getAsColor(g_iPropBackColor, color));
    EXPECT_EQ(color.g, 0.25f);
    EXPECT_STREQ(pElement->getChild(0)->getStringProp(g_iPropText), "child text 9");
    // While the taken child and the made element are alive, the chunk count stays above the
    // starting count.
    EXPECT_GT(ResourceArena::getLiveChunkCount(), iChunks) << "their chunks stay";
    // Edits to the taken item after the collection is gone must not keep chunks alive: once both
    // holders are reset, the count is back to where it started.
    pTaken->setStringProp(g_iPropText, "edited");
    pTaken->setNumProp(PropertyId, 4.0f);
    pTaken.reset();
    pElement.reset();
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iChunks) << "the last holders gave every chunk back";
}
