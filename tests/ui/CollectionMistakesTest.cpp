// Mistakes an application author makes in collection files, each of which
// used to show an empty or odd window and say nothing: every one must give a
// log line naming the file (and line, where there is one), the item, the
// value and what is used instead.

#include "UITestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Rendering/RenderUtils.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "Text/FontManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using VeltoCore::Logger;
using VeltoTest::UITest;

namespace
{
// Writes the text to a fresh file in the test's temporary folder and
// answers its path.
std::string writeMistakeFile(const std::string& strName, const std::string& strText)
{
    // Truncating replaces a file of the same name left by an earlier run; the stream is closed
    // when it leaves scope, so the text is on disk when the path is returned.
    std::string strPath = ::testing::TempDir() + "veltoui-mistakes-" + strName;
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
    return strPath;
}

// The one captured line that contains every piece, or "" (with a failure
// naming what was captured) when there is none.
std::string lineWith(const Logger::Capture& rCapture, std::initializer_list<std::string> lstPieces)
{
    // Lines are tried in capture order and the first that holds every piece is returned; the
    // pieces may sit anywhere in the line, in any order.
    for(const std::string& strLine : rCapture.lines())
    {
        bool bAll = true;
        for(const std::string& strPiece : lstPieces)
            bAll = bAll && strLine.find(strPiece) != std::string::npos;
        if(bAll)
            return strLine;
    }
    // On a miss, every captured line is gathered, indented, into the failure message, and only the
    // first piece is named; callers compare the result with "" and so fail a second time.
    std::string strAll;
    for(const std::string& strLine : rCapture.lines())
        strAll += "  " + strLine + "\n";
    ADD_FAILURE() << "no log line holds all of: " << *lstPieces.begin() << " ...; captured:\n" << strAll;
    return std::string();
}

// A UI collection of the resource manager read from the text, loaded now.
int addUICollection(const std::string& strPath)
{
    // Loading happens at once, so lines a load logs come before any capture a caller opens
    // afterwards; the load result is dropped here, and a caller that needs it calls
    // ensureCollectionLoaded again.
    int iId = VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(iId);
    return iId;
}
} // namespace

// The first four items each carry a value their property cannot read; the last, spread over file
// rows 6 and 7, holds forms the reads accept: units, "yes", a variable, a hex colour and an
// expression.
TEST(CollectionMistakes, ValueOfTheWrongKindIsNamedWithFileLineItemAndWhatIsRead)
{
    std::string strPath = writeMistakeFile("kinds.xml",
                                           "<resources>\n"
                                           "  <button id=\"ok\" PropertyElemType=\"button\" PropertyWidth=\"wide\" PropertyHeight=\"30\"/>\n"
                                           "  <static id=\"label\" PropertyElemType=\"static\" PropertyTextColor=\"white\"/>\n"
                                           "  <checkbox id=\"check\" PropertyElemType=\"checkbox\" PropertyChecked=\"maybe\"/>\n"
                                           "  <static PropertyElemType=\"static\" PropertyX=\"left\"/>\n"
                                           "  <static id=\"fine\" PropertyElemType=\"static\" PropertyWidth=\"12px\" PropertyChecked=\"yes\" PropertyMin=\"$limit\"\n"
                                           "          PropertyTextColor=\"#FFFFFF\" PropertyHeight=\"=2*3\" PropertyIsReadOnly=\"no\" PropertyText=\"wide\"/>\n"
                                           "</resources>\n");
    // The collection is read straight from its full path, without the resource manager; the
    // capture is opened first so load-time lines are caught.
    VeltoCore::TResourceCollection<int, int> collection;
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromFile(strPath.c_str(), VeltoCore::FileSourceFullPath, nullptr, false));

    struct SCase
    {
        int myLine;
        const char* myItem;
        const char* myProperty;
        const char* myExpected;
        const char* myInstead;
    };
    const SCase aCases[] = {
        { 2, "item 'ok'", "property 'PropertyWidth' = \"wide\"", "expected a number", "it reads as 0" },
        { 3, "item 'label'", "property 'PropertyTextColor' = \"white\"", "expected a colour", "the element's default colour is used" },
        { 4, "item 'check'", "property 'PropertyChecked' = \"maybe\"", "expected true or false", "it reads as false" },
        { 5, "an item without id", "property 'PropertyX' = \"left\"", "expected a number", "it reads as 0" },
    };
    // Each expected lead has the form "<path>:<row>: <item>", for example "kinds.xml:2: item
    // 'ok'", or "an item without id" when the item has no id.
    for(const SCase& rCase : aCases)
        EXPECT_NE(lineWith(capture, { strPath + ":" + std::to_string(rCase.myLine) + ": " + rCase.myItem, rCase.myProperty,
                                      rCase.myExpected, rCase.myInstead }),
                  "");
    // No line may name row 6 or row 7, which are the two rows of the item "fine".
    for(const std::string& strLine : capture.lines())
        EXPECT_TRUE(strLine.find(strPath + ":6:") == std::string::npos && strLine.find(strPath + ":7:") == std::string::npos)
            << "values the reads understand (and bounds the window may substitute) are not reported: " << strLine;
    // Nothing is lost: the text stays, so saving gives the file back.
    EXPECT_STREQ(collection.getItemById("ok")->getStringProp(PropertyWidth), "wide");
}

// Row i of the table becomes item "r" + i on file row i + 2, because row 1 holds "<resources>";
// rows with no pieces must produce no line at all.
TEST(CollectionMistakes, NumbersWithATailAndColoursOutsideZeroToOneAreNamedWithWhatTheyRead)
{
    // One item per row, the row's value given to its property. A row with
    // no pieces is a form the reads understand: it must stay silent.
    struct SCase
    {
        const char* myProperty;
        const char* myValue;
        std::vector<std::string> myPieces;
    };
    const SCase aCases[] = {
        { "PropertyWidth", "12O", { "a number followed by \"O\"", "it reads as 12" } },
        { "PropertyFontSize", "24,5", { "a number followed by \",5\"", "it reads as 24" } },
        { "PropertyHeight", "0x1F", { "a number followed by \"x1F\"", "it reads as 0" } },
        { "PropertyChecked", "1 or 0", { "a number followed by \"or 0\"", "it reads as true" } },
        { "PropertyTextColor", "rgba(242, 245, 250, 1)",
          { "colour components are 0 to 1 each", "red 242, green 245, blue 250 are outside", "kept as written" } },
        { "PropertyBackColor", "rgba(0.2, 0.4, 0.6, 255)", { "colour components are 0 to 1 each", "alpha 255 is outside" } },
        { "PropertyTextColor", "rgba(-0.5, 0, 0)", { "red -0.5 is outside" } },
        // Understood as written.
        { "PropertyWidth", "12px", {} },
        { "PropertyWidth", "2.5up", {} },
        { "PropertyWidth", " 12 ", {} },
        { "PropertyWidth", "12 PX", {} },
        { "PropertyWidth", "+5", {} },
        { "PropertyFontSize", "1e1", {} },
        { "PropertyChecked", "1", {} },
        { "PropertyTextColor", "rgba(1, 0, 0.5, 1)", {} },
        { "PropertyTextColor", "rgba(0, 0, 0)", {} },
        { "PropertyTextColor", " rgba(0.5, 0.5, 0.5, 1) ", {} },
        { "PropertyTextColor", "#F2F5FA", {} },
    };
    std::string strText = "<resources>\n";
    for(size_t i = 0; i < std::size(aCases); i++)
        strText += "  <static id=\"r" + std::to_string(i) + "\" PropertyElemType=\"static\" " + aCases[i].myProperty + "=\"" +
                   aCases[i].myValue + "\"/>\n";
    strText += "</resources>\n";
    std::string strPath = writeMistakeFile("tails.xml", strText);
    VeltoCore::TResourceCollection<int, int> collection;
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromFile(strPath.c_str(), VeltoCore::FileSourceFullPath, nullptr, false));

    for(size_t i = 0; i < std::size(aCases); i++)
    {
        const SCase& rCase = aCases[i];
        // For i = 0 this is "<path>:2:", the row of item r0.
        const std::string strWhere = strPath + ":" + std::to_string(i + 2) + ":";
        if(rCase.myPieces.empty())
        {
            // A silent row fails if a captured line of any level carries its location.
            for(const std::string& strLine : capture.lines())
                EXPECT_EQ(strLine.find(strWhere), std::string::npos) << "understood as written, yet reported: " << strLine;
            continue;
        }
        // A reported row needs its location with the item, its property with the value in quotes,
        // and every piece of its row, all on one line.
        std::vector<std::string> vecPieces = { strWhere + " item 'r" + std::to_string(i) + "'",
                                               "property '" + std::string(rCase.myProperty) + "' = \"" + rCase.myValue + "\"" };
        vecPieces.insert(vecPieces.end(), rCase.myPieces.begin(), rCase.myPieces.end());
        bool bFound = false;
        // Only lines at warning level or above count, so a lower-level line with the same words
        // would not make a row pass.
        for(const std::string& strLine : capture.linesAtLeast(VeltoCore::LogLevelWarning))
        {
            bool bAll = true;
            for(const std::string& strPiece : vecPieces)
                bAll = bAll && strLine.find(strPiece) != std::string::npos;
            bFound = bFound || bAll;
        }
        EXPECT_TRUE(bFound) << "row " << i << " (" << rCase.myValue << ") is not reported with: " << vecPieces[0] << ", "
                            << vecPieces.back();
    }
    // They read as they did, and are kept as written.
    EXPECT_EQ(collection.getItemById("r0")->getNumProp(PropertyWidth), 12.0f);
    // The values still read as before: r1's font size is 24 while its text stays "24,5", r3's "1
    // or 0" reads true, and r4's red is 242, not clamped to 1.
    EXPECT_EQ(collection.getItemById("r1")->getNumProp(PropertyFontSize), 24.0f);
    EXPECT_TRUE(collection.getItemById("r3")->getBoolProp(PropertyChecked));
    EXPECT_STREQ(collection.getItemById("r1")->getStringProp(PropertyFontSize), "24,5");
    VeltoCore::TColor<float, 1> color;
    ASSERT_TRUE(collection.getItemById("r4")->getAsColor(PropertyTextColor, color));
    EXPECT_EQ(color.r, 242.0f);
}

// Of the four items, only the colour map's PropertySource must be a colour; the two layout entries
// and the item declared as node "layout" through _item name files and must stay silent.
TEST(CollectionMistakes, PropertySourceHoldsAColourExceptInLayoutIndexEntries)
{
    // Skins map text colours with PropertySource; a layout index names a
    // layout's file with it, in any collection that reads the index.
    std::string strPath = writeMistakeFile("sources.xml",
                                           "<resources>\n"
                                           "  <layout id=\"twoColumns\" PropertyName=\"'Two\" PropertySource=\"'twoColumns\"/>\n"
                                           "  <layout id=\"bare\" PropertyName=\"Bare\" PropertySource=\"bareFile\"/>\n"
                                           "  <_item node=\"layout\" id=\"wrapped\" PropertySource=\"wrappedFile\"/>\n"
                                           "  <colorMap id=\"map\" PropertySource=\"white\" PropertyTarget=\"#FFFFFF\"/>\n"
                                           "</resources>\n");
    VeltoCore::TResourceCollection<int, int> collection;
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromFile(strPath.c_str(), VeltoCore::FileSourceFullPath, nullptr, false));
    EXPECT_NE(lineWith(capture, { strPath + ":5: item 'map'", "property 'PropertySource' = \"white\"", "expected a colour" }), "");
    // Exactly one line at notice level or above is captured: the colour map's.
    EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelNotice).size(), 1u) << "only the colour map's value is a mistake";
    EXPECT_STREQ(collection.getItemById("bare")->getStringProp(PropertySource), "bareFile");
}

// The two texts are an empty file and a resources element with no items; neither counts as loaded,
// and each logs a line naming the path and the collection's id.
TEST(CollectionMistakes, EmptyUIFileIsNamedAndDoesNotCountAsLoaded)
{
    const char* aTexts[] = { "", "<?xml version=\"1.0\"?>\n<resources>\n</resources>\n" };
    for(int i = 0; i < 2; i++)
    {
        std::string strPath = writeMistakeFile("empty" + std::to_string(i) + ".xml", aTexts[i]);
        Logger::Capture capture;
        int iId = addUICollection(strPath);
        // A second call for the same collection still answers false.
        EXPECT_FALSE(VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(iId)) << "text " << i;
        EXPECT_NE(lineWith(capture, { strPath + ": collection " + std::to_string(iId), "holds no items", "shows nothing" }), "");
    }
}

// The collection is already loaded when the capture opens; the type mistakes are logged while
// finishPrelimInit builds the elements.
TEST_F(UITest, MisspeltElementTypeIsNamedWithFileLineAndNearestType)
{
    std::string strPath = writeMistakeFile("types.xml",
                                           "<resources>\n"
                                           "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\">\n"
                                           "    <button id=\"inner\" PropertyElemType=\"buton\"/>\n"
                                           "  </static>\n"
                                           "  <button id=\"outer\" PropertyElemType=\"chekbox\" PropertyLayer=\"main\"/>\n"
                                           "  <button id=\"odd\" PropertyElemType=\"zzzzzzzz\" PropertyLayer=\"main\"/>\n"
                                           "</resources>\n");
    int iId = addUICollection(strPath);
    Logger::Capture capture;
    auto pWindow = std::make_unique<Window>(800, 600, true);
    pWindow->finishPrelimInit(iId, "main");
    // A child is left out of its parent; a top-level item makes no element.
    EXPECT_NE(lineWith(capture, { strPath + ":3: no object could be made for item 'inner' of type 'buton' (did you mean 'button'?)",
                                  "left out of 'panel'" }),
              "");
    EXPECT_NE(lineWith(capture, { strPath + ":5: no object could be made for item 'outer' of type 'chekbox' (did you mean 'checkbox'?)" }),
              "");
    // "zzzzzzzz" is near no type, so its line must carry no suggestion.
    std::string strFar = lineWith(capture, { strPath + ":6: no object could be made for item 'odd' of type 'zzzzzzzz'" });
    EXPECT_EQ(strFar.find("did you mean"), std::string::npos) << "nothing is near: " << strFar;
    EXPECT_NE(pWindow->getUIPlane()->getElementByIdInternal("panel", true, true), nullptr) << "the rest of the file still builds";
}

TEST_F(UITest, LayerThatNoElementCarriesIsNamedWithTheLayersThereAre)
{
    std::string strPath = writeMistakeFile("layers.xml",
                                           "<resources>\n"
                                           "  <static id=\"a\" PropertyElemType=\"static\" PropertyLayer=\"main\"/>\n"
                                           "  <static id=\"b\" PropertyElemType=\"static\" PropertyLayer=\"values\"/>\n"
                                           "</resources>\n");
    int iId = addUICollection(strPath);
    Logger::Capture capture;
    auto pWindow = std::make_unique<Window>(800, 600, true);
    // No top-level element carries the layer "showUI"; the line lists the layers that exist, and
    // because none is near that name it offers no suggestion.
    pWindow->finishPrelimInit(iId, "showUI");
    std::string strLine = lineWith(capture, { strPath + ": no top-level element has PropertyLayer=\"showUI\"", "shows nothing",
                                              "(layers: main, values)" });
    EXPECT_EQ(strLine.find("did you mean"), std::string::npos) << "no layer is near \"showUI\": " << strLine;

    // Clearing the capture means the checks below see only lines from the showUI calls.
    capture.clear();
    // "mian" is near "main", so the line suggests it.
    pWindow->getUIPlane()->showUI("mian", false, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_NE(lineWith(capture, { "PropertyLayer=\"mian\" (did you mean \"main\"?)" }), "");
    capture.clear();
    pWindow->getUIPlane()->showUI("main", false, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_FALSE(capture.contains("no top-level element")) << "a layer with elements is not reported";

    // A window without a collection is filled from code, if at all.
    auto pEmpty = std::make_unique<Window>(800, 600, false);
    // A window built with false as its third argument and collection -1 must not report a missing
    // layer.
    pEmpty->finishPrelimInit(-1, "main");
    EXPECT_FALSE(capture.contains("no top-level element")) << "a plane without a collection is not reported";
}

TEST_F(UITest, LinkThatLeadsNowhereIsNamedOnceWithFileAndLine)
{
    std::string strPath = writeMistakeFile("links.xml",
                                           "<resources>\n"
                                           "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\">\n"
                                           "    <slider id=\"volume\" PropertyElemType=\"slider\"/>\n"
                                           "    <textField id=\"bare\" PropertyElemType=\"textField\" PropertyLinkTo=\"volume\"/>\n"
                                           "    <textField id=\"good\" PropertyElemType=\"textField\" PropertyLinkTo=\"../volume\"/>\n"
                                           "  </static>\n"
                                           "</resources>\n");
    // "../volume" names the sibling slider; the bare "volume" is looked up among the text field's
    // own children, which it has none of.
    int iId = addUICollection(strPath);
    Logger::Capture capture;
    auto pWindow = std::make_unique<Window>(800, 600, true);
    pWindow->finishPrelimInit(iId, "main");
    UIElement* pBare = pWindow->getUIPlane()->getElementByIdInternal("bare", true, true);
    UIElement* pGood = pWindow->getUIPlane()->getElementByIdInternal("good", true, true);
    ASSERT_NE(pBare, nullptr);
    ASSERT_NE(pGood, nullptr);
    EXPECT_EQ(pGood->getLinkedToElement(), pWindow->getUIPlane()->getElementByIdInternal("volume", true, true));
    EXPECT_EQ(pBare->getLinkedToElement(), nullptr) << "a bare id looks among the element's own children";
    EXPECT_EQ(pBare->getLinkedToElement(), nullptr);
    // The report names the item's row, the element and the link, and points to the "../id" form.
    EXPECT_NE(lineWith(capture, { strPath + ":4: element 'bare': PropertyLinkTo \"volume\" leads to no element", "\"../id\" is a sibling" }),
              "");
    // Every captured line mentioning PropertyLinkTo is counted, to confirm the one report for
    // 'bare' and nothing for 'good'.
    int iLinkLines = 0;
    for(const std::string& strLine : capture.lines())
        iLinkLines += strLine.find("PropertyLinkTo") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iLinkLines, 1) << "once per element, and nothing for the link that resolves";
}

namespace
{
// A window with one variable, as an application's window may have.
class MistakesBoundsWindow : public Window
{
public:
    using Window::Window;
    // Only the exact text "$top" becomes "100"; any other text, such as "$bottom", is left as it
    // is and so stays no number.
    void substituteVariables(std::string& strText) override
    {
        if(strText == "$top")
            strText = "100";
    }
};
} // namespace

TEST_F(UITest, BoundThatIsNoNumberOnceVariablesAreSubstitutedIsNamedWithFileAndLine)
{
    std::string strPath = writeMistakeFile("bounds.xml",
                                           "<resources>\n"
                                           "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\">\n"
                                           "    <slider id=\"wordy\" PropertyElemType=\"slider\" PropertyMax=\"hundred\"/>\n"
                                           "    <slider id=\"unknown\" PropertyElemType=\"slider\" PropertyMin=\"$bottom\" PropertyMax=\"$top\"/>\n"
                                           "    <textField id=\"field\" PropertyElemType=\"textField\" PropertyTextFormat=\"%g\" PropertyMin=\"low\"/>\n"
                                           "    <slider id=\"fine\" PropertyElemType=\"slider\" PropertyMin=\"-5\" PropertyMax=\"=2*50\"/>\n"
                                           "    <textField id=\"fineField\" PropertyElemType=\"textField\" PropertyTextFormat=\"%g\" PropertyMin=\" 2 \"\n"
                                           "               PropertyMax=\"$top\"/>\n"
                                           "  </static>\n"
                                           "</resources>\n");
    int iId = addUICollection(strPath);
    Logger::Capture capture;
    // The window subclass lets "$top" resolve to 100 while "$bottom" stays unresolved.
    auto pWindow = std::make_unique<MistakesBoundsWindow>(800, 600, true);
    pWindow->finishPrelimInit(iId, "main");
    UIPlane* pPlane = pWindow->getUIPlane();

    // What each bound reads as is unchanged: a word falls back to the
    // property's numeric value.
    struct SCase
    {
        const char* myId;
        float myMin;
        float myMax;
    };
    // Worked reads: "hundred" falls back to 0, "$bottom" to 0, "$top" becomes 100, and "=2*50"
    // evaluates to 100.
    const SCase aCases[] = {
        { "wordy", 0.0f, 0.0f }, { "unknown", 0.0f, 100.0f }, { "fine", -5.0f, 100.0f },
    };
    for(const SCase& rCase : aCases)
    {
        auto* pSlider = dynamic_cast<UISliderElement*>(pPlane->getElementByIdInternal(rCase.myId, true, true));
        ASSERT_NE(pSlider, nullptr) << rCase.myId;
        EXPECT_EQ(pSlider->getMinValue(), rCase.myMin) << rCase.myId;
        EXPECT_EQ(pSlider->getMaxValue(), rCase.myMax) << rCase.myId;
    }
    auto* pFineField = dynamic_cast<UITextFieldElement*>(pPlane->getElementByIdInternal("fineField", true, true));
    ASSERT_NE(pFineField, nullptr);
    // A padded " 2 " reads as 2, and "$top" becomes 100 on a text field as it does on a slider.
    EXPECT_EQ(pFineField->getMinValue(), 2.0f);
    EXPECT_EQ(pFineField->getMaxValue(), 100.0f);

    EXPECT_NE(lineWith(capture, { strPath + ":3: item 'wordy': property 'PropertyMax' = \"hundred\"", "expected a number" }), "");
    EXPECT_NE(lineWith(capture, { strPath + ":4: item 'unknown': property 'PropertyMin' = \"$bottom\"", "expected a number" }), "");
    EXPECT_NE(lineWith(capture, { strPath + ":5: item 'field': property 'PropertyMin' = \"low\"", "expected a number" }), "");
    // No line at notice level or above may mention "$top" or rows 6 and 7, which hold the slider
    // 'fine' and the first row of 'fineField'.
    for(const std::string& strLine : capture.linesAtLeast(VeltoCore::LogLevelNotice))
        EXPECT_TRUE(strLine.find("\"$top\"") == std::string::npos &&
                    strLine.find(strPath + ":6:") == std::string::npos && strLine.find(strPath + ":7:") == std::string::npos)
            << "numbers, expressions and substituted variables are not reported: " << strLine;
}

TEST_F(UITest, SliderWithoutImagesSaysOnceWhichItLacks)
{
    std::string strPath = writeMistakeFile("slider-images.xml",
                                           "<resources>\n"
                                           "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\" PropertyWidth=\"400\" PropertyHeight=\"300\">\n"
                                           "    <slider id=\"bare\" PropertyElemType=\"slider\" PropertyY=\"-100\" PropertyWidth=\"200\" PropertyHeight=\"16\"\n"
                                           "            PropertyFillXLess=\"0\"/>\n"
                                           "    <slider id=\"trackOnly\" PropertyElemType=\"slider\" PropertyY=\"-50\" PropertyWidth=\"200\" PropertyHeight=\"16\"\n"
                                           "            PropertySecondaryImage=\"someTrack\" PropertyImage=\"__none__\"/>\n"
                                           "    <slider id=\"knobOnly\" PropertyElemType=\"slider\" PropertyY=\"0\" PropertyWidth=\"200\" PropertyHeight=\"16\"\n"
                                           "            PropertyImage=\"someKnob\"/>\n"
                                           "    <slider id=\"whole\" PropertyElemType=\"slider\" PropertyY=\"50\" PropertyWidth=\"200\" PropertyHeight=\"16\"\n"
                                           "            PropertyImage=\"someKnob\" PropertySecondaryImage=\"someTrack\"/>\n"
                                           "  </static>\n"
                                           "</resources>\n");
    int iId = addUICollection(strPath);
    auto pWindow = std::make_unique<Window>(800, 600, true);
    pWindow->finishPrelimInit(iId, nullptr);
    pWindow->getUIPlane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // The capture opens after the layer is shown, so only lines logged while drawing the two
    // frames count.
    Logger::Capture capture;
    renderWindowFrame(pWindow.get());
    renderWindowFrame(pWindow.get());

    struct SCase
    {
        const char* myLead;
        const char* myLacks;
        const char* myHas;
    };
    // myLacks must appear in the slider's line, and myHas, the image the slider does have, must
    // not; the slider 'bare' lacks both, so it has nothing to exclude.
    const SCase aCases[] = {
        { ":3: slider 'bare'", "no track image (PropertySecondaryImage) and no knob image (PropertyImage)", nullptr },
        { ":5: slider 'trackOnly'", "no knob image (PropertyImage)", "no track image" },
        { ":7: slider 'knobOnly'", "no track image (PropertySecondaryImage)", "no knob image" },
    };
    for(const SCase& rCase : aCases)
    {
        std::string strLine = lineWith(capture, { strPath + rCase.myLead, rCase.myLacks });
        if(rCase.myHas)
        {
            EXPECT_EQ(strLine.find(rCase.myHas), std::string::npos) << "an image it has is not said to be missing: " << strLine;
        }
    }
    // The count of three over two frames means one line per slider lacking an image, and none for
    // 'whole'.
    int iSliderLines = 0;
    for(const std::string& strLine : capture.lines())
        iSliderLines += strLine.find(": slider '") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iSliderLines, 3) << "once per slider over two frames, and nothing for the slider with both images";
}

TEST_F(UITest, ImageWithoutATextureIsNamedWithFileLineAndTheNearestTexture)
{
    std::string strPath = writeMistakeFile("image-names.xml",
                                           "<resources>\n"
                                           "  <static id=\"panel\" PropertyElemType=\"static\" PropertyLayer=\"main\" PropertyWidth=\"400\" PropertyHeight=\"300\">\n"
                                           "    <button id=\"quitButton\" PropertyElemType=\"button\" PropertyY=\"-100\" PropertyWidth=\"40\" PropertyHeight=\"20\"\n"
                                           "            PropertyImage=\"buttonFrme\"/>\n"
                                           "    <button id=\"stripedButton\" PropertyElemType=\"button\" PropertyY=\"-50\" PropertyWidth=\"40\" PropertyHeight=\"20\"\n"
                                           "            PropertyImage=\"zebraStripes\"/>\n"
                                           "    <button id=\"pressedButton\" PropertyElemType=\"button\" PropertyY=\"0\" PropertyWidth=\"40\" PropertyHeight=\"20\"\n"
                                           "            PropertyImage=\"buttonFrame\" PropertySecondaryImage=\"buttonPresed\"/>\n"
                                           "    <button id=\"twiceWrong\" PropertyElemType=\"button\" PropertyY=\"50\" PropertyWidth=\"40\" PropertyHeight=\"20\"\n"
                                           "            PropertyImage=\"zebraStripes\" PropertySecondaryImage=\"buttonPresed\"/>\n"
                                           "  </static>\n"
                                           "</resources>\n");
    int iId = addUICollection(strPath);
    VeltoTest::TextureFolder images;
    // Only "buttonFrame" and "buttonPressed" have textures; the file names "buttonFrme" and
    // "buttonPresed", which are near them, and "zebraStripes", which is near neither.
    images.writeImage("buttonFrame.png", 8, 8, 0xffffffff);
    images.writeImage("buttonPressed.png", 8, 8, 0xffffffff);
    auto pWindow = std::make_unique<Window>(800, 600, true);
    for(const char* pcsTexture : { "buttonFrame", "buttonPressed" })
        pWindow->getTextureManager()->initAnimation(pcsTexture, pcsTexture, false, BlendModeNormal, false, nullptr, images.path().c_str());
    pWindow->finishPrelimInit(iId, nullptr);
    UIPlane* pPlane = pWindow->getUIPlane();
    pPlane->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // An element made in code has no file to name.
    VeltoCore::TResourceItem<int, int> itemTemplate("button");
    itemTemplate.setStringProp(PropertyId, "codeButton");
    itemTemplate.setStringProp(PropertyElemType, "button");
    itemTemplate.setNumProp(PropertyY, 100.0f);
    itemTemplate.setNumProp(PropertyWidth, 40.0f);
    itemTemplate.setNumProp(PropertyHeight, 20.0f);
    itemTemplate.setStringProp(PropertyImage, "buttonFrme");
    ASSERT_NE(pPlane->addNewElementFromTemplate(&itemTemplate, pPlane->getElementByIdInternal("panel", true, true)), nullptr);
    // The pushed image is drawn over the main one, so both names are drawn
    // on every frame.
    for(const char* pcsPushed : { "pressedButton", "twiceWrong" })
    {
        auto* pButton = dynamic_cast<UIButtonElement*>(pPlane->getElementByIdInternal(pcsPushed, true, true));
        ASSERT_NE(pButton, nullptr) << pcsPushed;
        pButton->setIsPushed(true, true);
    }
    Logger::Capture capture;
    renderWindowFrame(pWindow.get());
    renderWindowFrame(pWindow.get());

    struct SCase
    {
        // The start of the line: the file and line of the item when the
        // element has one.
        std::string myLead;
        const char* myImage;
        // Null when no texture name is near.
        const char* myNearest;
    };
    // 'twiceWrong' gives two lines, one for each of its images.
    const SCase aCases[] = {
        { strPath + ":3: Element 'quitButton'", "buttonFrme", "buttonFrame" },
        { strPath + ":5: Element 'stripedButton'", "zebraStripes", nullptr },
        { strPath + ":7: Element 'pressedButton'", "buttonPresed", "buttonPressed" },
        { strPath + ":9: Element 'twiceWrong'", "zebraStripes", nullptr },
        { strPath + ":9: Element 'twiceWrong'", "buttonPresed", "buttonPressed" },
        { "Element 'codeButton'", "buttonFrme", "buttonFrame" },
    };
    for(const SCase& rCase : aCases)
    {
        std::string strLine = lineWith(capture, { rCase.myLead, std::string("no texture for its image '") + rCase.myImage + "'" });
        // A miss has already been reported by lineWith, so the other checks are skipped.
        if(strLine.empty())
            continue;
        // rfind from position 0 succeeds only when the line starts with the lead.
        EXPECT_EQ(strLine.rfind(rCase.myLead, 0), 0u) << strLine;
        EXPECT_NE(strLine.find("; the image is not drawn"), std::string::npos) << strLine;
        if(rCase.myNearest)
        {
            EXPECT_NE(strLine.find(std::string("'") + rCase.myImage + "' (did you mean '" + rCase.myNearest + "'?); "), std::string::npos)
                << strLine;
        }
        else
        {
            EXPECT_EQ(strLine.find("did you mean"), std::string::npos) << strLine;
        }
    }
    // Six lines in all, one for each element and name across the two frames; the correct
    // "buttonFrame" on 'pressedButton' adds none.
    int iImageLines = 0;
    for(const std::string& strLine : capture.lines())
        iImageLines += strLine.find("no texture for its image") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iImageLines, 6) << "once per element and name over two frames, and nothing for an image that has a texture";
}

// The fonts collection comes from a file of the test while it runs.
class FontMistakesTest : public UITest
{
protected:
    // After the base teardown, the fonts collection is pointed back at ResourceFonts.xml in the
    // application data folder, so the next test does not inherit this test's fonts file.
    void TearDown() override
    {
        UITest::TearDown();
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
    }

    // A window with a text element after the fonts collection is pointed
    // at the path; the text's measured width.
    float openWindowAndMeasure(const std::string& strFontsPath)
    {
        // The source is set before the window is made, so the window's fonts come from this path.
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceFonts, strFontsPath.c_str(), VeltoCore::FileSourceFullPath);
        Window* pWindow = makeWindow("tree.xml");
        VeltoCore::SVector2D svSize;
        // The width returned is that of "Hello" in "ftSans" at size 16.
        RenderUtils::measureText(pWindow->getDrawingCache(), "Hello", "ftSans", 16, 0.0f, svSize);
        return svSize.x;
    }
};

TEST_F(FontMistakesTest, FontFileThatDoesNotOpenFallsBackToDejaVuAndSaysSo)
{
    // The fallback font file must exist on disk before its use can be checked.
    ASSERT_TRUE(std::filesystem::exists(FontManager::getFallbackFontPath())) << "fonts-dejavu-core is one of the toolkit's dependencies";
    std::string strPath = writeMistakeFile("fonts-typo.xml",
                                           "<resources>\n"
                                           "  <font id=\"ftSans\" PropertyFile=\"/usr/share/fonts/truetype/dejavu/DejaVuSnas.ttf\"/>\n"
                                           "</resources>\n");
    Logger::Capture capture;
    // A width above 10 shows the text was measured in the fallback rather than dropped.
    EXPECT_GT(openWindowAndMeasure(strPath), 10.0f) << "text does not disappear";
    EXPECT_NE(lineWith(capture, { strPath + ":2: font \"ftSans\": PropertyFile \"/usr/share/fonts/truetype/dejavu/DejaVuSnas.ttf\"",
                                  "is missing or not a font file" }),
              "");
    // One line says it all: no bare line before the one that names the file.
    std::vector<std::string> vecFontLines;
    // Lines about a font that will not open, or about the misspelt file, are gathered; exactly one
    // is allowed, and it must name the file, row and font.
    for(const std::string& strLine : capture.lines())
        if(strLine.find("Could not open font") != std::string::npos || strLine.find("DejaVuSnas") != std::string::npos)
            vecFontLines.push_back(strLine);
    ASSERT_EQ(vecFontLines.size(), 1u) << ::testing::PrintToString(vecFontLines);
    EXPECT_NE(vecFontLines[0].find("Could not open font"), std::string::npos) << vecFontLines[0];
    EXPECT_NE(vecFontLines[0].find(strPath + ":2: font \"ftSans\""), std::string::npos) << vecFontLines[0];
    // A separate line announces the fallback and gives its path.
    EXPECT_NE(lineWith(capture, { "no font of collection 'ResourceFonts' could be opened",
                                  std::string("text is drawn in DejaVu Sans (") + FontManager::getFallbackFontPath() + ") instead" }),
              "");
}

TEST_F(FontMistakesTest, NoFontsFileDrawsTextInDejaVuAndSaysSo)
{
    Logger::Capture capture;
    // The path names no file, so the collection declares no font and text falls back to DejaVu
    // Sans.
    EXPECT_GT(openWindowAndMeasure(::testing::TempDir() + "veltoui-mistakes-no-such-fonts.xml"), 10.0f) << "text does not disappear";
    EXPECT_NE(lineWith(capture, { "collection 'ResourceFonts' declares no font", "text is drawn in DejaVu Sans" }), "");
}

TEST_F(FontMistakesTest, AFontThatOpensIsNotReplaced)
{
    Logger::Capture capture;
    openWindowAndMeasure(VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml");
    EXPECT_FALSE(capture.contains("DejaVu Sans (")) << "no fallback is announced while the application's fonts open";
    // With the fixture's fonts, the font manager holds its three fonts and no fallback.
    EXPECT_EQ(myWindows.back()->getFontManager()->getFontCount(), 3) << "the fixture's three fonts, and no fallback beside them";
    VeltoCore::SVector2D svSize;
    RenderUtils::measureText(myWindows.back()->getDrawingCache(), "Hello", "ftSans", 16, 0.0f, svSize);
    // "ftSans" is not among the fixture's fonts, so the measured width is 0 rather than a
    // fallback's width.
    EXPECT_EQ(svSize.x, 0.0f) << "a font id the application's fonts lack still draws nothing";
}
