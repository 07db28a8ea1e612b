// The colour list: its rows built from the list, the enable checkbox, the
// remove button and a row swatch's colour changed by injected input or as a
// user's change, each one undo step and pushed to a resource item as the
// list's text; and the list's answers to bad indices, stored texts that hold
// no list and cell definitions that lack their parts.

#include "StandardUITestSupport.h"

#include <cmath>

#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIColorList.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/TResourceItem.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
using ColorF = VeltoCore::TColor<float, 1>;
using StringItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

// Window points of the fixture's "colList": the row's vertical centre, the
// checkbox, the swatch and the remove button.
float colorListRowY(int iRow)
{
    return 215.0f + 30.0f * static_cast<float>(iRow);
}
const float g_fColorListCheckX = 270.0f;
const float g_fColorListSwatchX = 440.0f;
const float g_fColorListRemoveX = 520.0f;

SColorList colorListOf(const std::vector<std::pair<ColorF, bool>>& vecEntries)
{
    SColorList list;
    for(const auto& rEntry : vecEntries)
    {
        SColorListEntry entry;
        entry.myColor = rEntry.first;
        entry.myIsEnabled = rEntry.second;
        list.myEntries.push_back(entry);
    }
    return list;
}

// "r,g,b,enabled;" per entry, colours in whole 255ths.
std::string describeColorList(const SColorList& rList)
{
    std::string strOut;
    for(const SColorListEntry& rEntry : rList.myEntries)
    {
        for(float fChannel : {rEntry.myColor.r, rEntry.myColor.g, rEntry.myColor.b})
            strOut += std::to_string(static_cast<int>(std::lround(fChannel * 255.0f))) + ",";
        strOut += rEntry.myIsEnabled ? "on;" : "off;";
    }
    return strOut;
}

::testing::AssertionResult pixelIsColor(const Platform::SImageRGBA& rFrame, float fX, float fY, const ColorF& rColor)
{
    uint32_t iPixel = rFrame.getPixel(static_cast<int>(fX), static_cast<int>(fY));
    const float afWant[3] = {rColor.r, rColor.g, rColor.b};
    for(int i = 0; i < 3; i++)
    {
        int iHave = static_cast<int>((iPixel >> (24 - 8 * i)) & 0xff);
        if(std::abs(iHave - static_cast<int>(std::lround(afWant[i] * 255.0f))) > 2)
            return ::testing::AssertionFailure() << "pixel (" << fX << ", " << fY << ") is 0x" << std::hex << iPixel;
    }
    return ::testing::AssertionSuccess();
}

const ColorF g_colListRed(1.0f, 0.0f, 0.0f, 1.0f);
const ColorF g_colListGreen(0.0f, 1.0f, 0.0f, 1.0f);
const ColorF g_colListBlue(0.0f, 0.0f, 1.0f, 1.0f);

class ColorListTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        {
            // The layer's announcement is not this test's business.
            VeltoCore::Logger::Capture capture;
            myWindow = openLayer("colorlist.xml", "colorList");
        }
        myList = dynamic_cast<UIColorList*>(element("colList"));
        ASSERT_NE(myList, nullptr);
        // The list is stored in an item, as an application keeps it; the
        // property must exist, a bound value is only written in place.
        myStore.setStringProp("colours", "");
        myList->setTargetResourceItemParm(&myStore, "colours");
        myList->setColorList(colorListOf({{g_colListRed, true}, {g_colListGreen, false}, {g_colListBlue, true}}));
        myList->handleTargetElementUpdate(false, false);
        renderWindowFrame(myWindow);
    }

    UITableElement* table() const { return myList->getChildById<UITableElement>("defColorListTable", true, true); }
    UITableCellElement* row(int iRow) const { return table()->getCell(0, iRow, true); }
    template<class T>
    T* partOf(int iRow, const char* pcsId) const
    {
        UITableCellElement* pCell = row(iRow);
        return pCell ? pCell->getChildById<T>(pcsId, true, true) : nullptr;
    }
    std::string rowText(int iRow) const
    {
        std::string strText;
        if(UIElement* pText = partOf<UIElement>(iRow, "defText"))
            pText->getTextAsString(strText, nullptr);
        return strText;
    }
    // The list as the item stores it.
    std::string stored()
    {
        SColorList list;
        list.loadFromString(myStore.getStringProp("colours"));
        return describeColorList(list);
    }
    std::string shown() const { return describeColorList(myList->getColorList()); }
    UndoManager* undo() const { return UndoManager::getCurrentUndoManager(nullptr, myWindow); }
    // A click after a frame; the button's log line is not this test's
    // business.
    void clickAt(float fX, float fY)
    {
        renderWindowFrame(myWindow);
        VeltoCore::Logger::Capture capture;
        click(myWindow, fX, fY);
    }

    Window* myWindow = nullptr;
    UIColorList* myList = nullptr;
    StringItem myStore{"colourStore"};
};
} // namespace

TEST_F(ColorListTest, RowsShowTheEntriesAndTheButtonsToggleAndDeleteAsOneUndoStepEach)
{
    // One row per colour: its checkbox, its number from 1 and its colour.
    ASSERT_EQ(table()->getNumExistingRows(), 3);
    EXPECT_EQ(rowText(1), "Color #2");
    EXPECT_TRUE(partOf<UIButtonElement>(0, "defEnabled")->getIsPushed());
    EXPECT_FALSE(partOf<UIButtonElement>(1, "defEnabled")->getIsPushed());
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(0), g_colListRed));
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(2), g_colListBlue));
    EXPECT_EQ(stored(), shown());

    ASSERT_NE(undo(), nullptr);
    const int iBlocks = undo()->getNumBlocks();
    // The second colour's checkbox enables it.
    clickAt(g_fColorListCheckX, colorListRowY(1));
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,on;0,0,255,on;");
    EXPECT_EQ(stored(), shown());

    // Its remove button takes it out: two rows, the blue one numbered 2.
    clickAt(g_fColorListRemoveX, colorListRowY(1));
    EXPECT_EQ(shown(), "255,0,0,on;0,0,255,on;");
    EXPECT_EQ(stored(), shown());
    frame = renderWindowFrame(myWindow);
    ASSERT_EQ(table()->getNumExistingRows(), 2);
    EXPECT_EQ(rowText(1), "Color #2");
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(1), g_colListBlue));
    EXPECT_FALSE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(2), g_colListBlue)) << "no third row";

    // Undo takes back the removal, then the toggle, one step each; the item
    // follows.
    undo()->undo();
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,on;0,0,255,on;");
    EXPECT_EQ(stored(), shown());
    undo()->undo();
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,off;0,0,255,on;");
    EXPECT_EQ(stored(), shown());
    frame = renderWindowFrame(myWindow);
    ASSERT_EQ(table()->getNumExistingRows(), 3);
    EXPECT_FALSE(partOf<UIButtonElement>(1, "defEnabled")->getIsPushed());
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(1), g_colListGreen));
    EXPECT_EQ(undo()->getNumBlocks(), iBlocks + 2);
    undo()->redo();
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,on;0,0,255,on;");
}

TEST_F(ColorListTest, ARowSwatchsUserColourReplacesItsEntryAndKeepsTheRowsCells)
{
    auto* pSwatch = partOf<UIColorSwatch>(2, "defColor");
    ASSERT_NE(pSwatch, nullptr);
    EXPECT_EQ(pSwatch->getColorChangedCallback(), myList);
    std::string strSwatchId = pSwatch->getId();
    pSwatch->changeColorFromUI(ColorF(1.0f, 1.0f, 0.0f, 1.0f), false);
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,off;255,255,0,on;");
    EXPECT_EQ(stored(), shown());
    // Only the rows' data was refreshed: the swatch an open colour picker
    // feeds (by its id) is still there and takes the next colour too.
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    EXPECT_EQ(partOf<UIColorSwatch>(2, "defColor"), pSwatch);
    EXPECT_EQ(plane()->getElementByIdInternal(strSwatchId.c_str(), true, false), pSwatch);
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(2), ColorF(1.0f, 1.0f, 0.0f, 1.0f)));
    pSwatch->changeColorFromUI(ColorF(0.0f, 1.0f, 1.0f, 1.0f), false);
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,off;0,255,255,on;");
    // Colours streaming in (as from an open picker) are one step.
    undo()->undo();
    EXPECT_EQ(shown(), "255,0,0,on;0,255,0,off;0,0,255,on;");
    EXPECT_EQ(stored(), shown());
}

TEST_F(ColorListTest, IndicesThatNameNoEntryChangeNothingAndAreLogged)
{
    UIElement* pSource = element("colListSource");
    ASSERT_NE(pSource, nullptr);
    const int iBlocks = undo()->getNumBlocks();
    const std::string strBefore = shown();
    struct SCase
    {
        const char* myValue;
        const char* myAction;
    };
    // nullptr: no PropertyActionValue at all.
    const SCase aCases[] = {{"3", "uiaColorListDeleteColor"}, {"-1", "uiaColorListDeleteColor"},
                            {"abc", "uiaColorListDeleteColor"}, {"1e9", "uiaColorListToggleEnableStatus"},
                            {"nan", "uiaColorListToggleEnableStatus"}, {nullptr, "uiaColorListToggleEnableStatus"}};
    for(const SCase& rCase : aCases)
    {
        pSource->removeProperty(PropertyActionValue);
        if(rCase.myValue)
            pSource->setStringProp(PropertyActionValue, rCase.myValue);
        std::string strAction = rCase.myAction;
        VeltoCore::Logger::Capture capture;
        EXPECT_TRUE(myList->handleAction(strAction, pSource, nullptr)) << "the list's own action is taken";
        EXPECT_TRUE(capture.contains("Colour list \"colList\"")) << (rCase.myValue ? rCase.myValue : "(none)");
        EXPECT_TRUE(capture.contains("colListSource"));
        EXPECT_EQ(shown(), strBefore) << (rCase.myValue ? rCase.myValue : "(none)");
    }
    std::string strOther = "uiaSomethingElse";
    EXPECT_FALSE(myList->handleAction(strOther, pSource, nullptr));
    EXPECT_EQ(undo()->getNumBlocks(), iBlocks) << "nothing changed, nothing to undo";

    // A stale row: the last row's remove button still says 2 after the
    // second colour went, before the table was rebuilt.
    UIElement* pLastRemove = partOf<UIElement>(2, "defRemoveButton");
    pSource->setStringProp(PropertyActionValue, "1");
    std::string strDelete = "uiaColorListDeleteColor";
    myList->handleAction(strDelete, pSource, nullptr);
    {
        VeltoCore::Logger::Capture capture;
        EXPECT_TRUE(myList->handleAction(strDelete, pLastRemove, nullptr));
        EXPECT_TRUE(capture.contains("which is no entry of the 2 colours"));
    }
    EXPECT_EQ(shown(), "255,0,0,on;0,0,255,on;");
}

TEST_F(ColorListTest, DeletingEveryColourLeavesNoRowsAndStoredTextsRefillTheList)
{
    for(int i = 0; i < 3; i++)
        clickAt(g_fColorListRemoveX, colorListRowY(0));
    EXPECT_EQ(shown(), "");
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    EXPECT_EQ(table()->getNumExistingRows(), 0);
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(0), ColorF(0.0f, 0.0f, 0.0f, 1.0f)));
    // The empty list is stored as a list without entries, which reads back.
    SColorList listStored;
    EXPECT_TRUE(listStored.loadFromString(myStore.getStringProp("colours")));
    EXPECT_TRUE(listStored.myEntries.empty());
    clickAt(g_fColorListRemoveX, colorListRowY(0));
    EXPECT_EQ(shown(), "");

    // A list text put into the item shows on the next refresh.
    std::string strText;
    colorListOf({{g_colListGreen, true}, {g_colListBlue, false}}).saveToString(strText);
    myStore.setStringProp("colours", strText.c_str());
    SUpdateInfo info;
    myList->updateDataRecursive(info);
    EXPECT_EQ(shown(), "0,255,0,on;0,0,255,off;");
    frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelIsColor(frame, g_fColorListSwatchX, colorListRowY(0), g_colListGreen));

    // A text that holds no list keeps what is shown; an empty one or
    // "__none__" means no colours.
    myStore.setStringProp("colours", "this is no list {");
    {
        VeltoCore::Logger::Capture capture;
        myList->updateDataRecursive(info);
        EXPECT_TRUE(capture.contains("holds no colour list"));
    }
    EXPECT_EQ(shown(), "0,255,0,on;0,0,255,off;");
    for(const char* pcsEmpty : {"__none__", ""})
    {
        myList->setColorList(colorListOf({{g_colListRed, true}}));
        myStore.setStringProp("colours", pcsEmpty);
        myList->updateDataRecursive(info);
        EXPECT_EQ(shown(), "") << pcsEmpty;
    }
}

TEST_F(ColorListTest, AListWithoutItsTableOrWithoutItsRowPartsReportsItOnceAndKeepsItsColours)
{
    auto* pBare = dynamic_cast<UIColorList*>(element("colListNoTable"));
    auto* pOdd = dynamic_cast<UIColorList*>(element("colListOddRow"));
    ASSERT_TRUE(pBare && pOdd);
    {
        VeltoCore::Logger::Capture capture;
        pBare->setColorList(colorListOf({{g_colListRed, true}}));
        EXPECT_EQ(pBare->recreateColorUI(), nullptr);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("Colour list \"colListNoTable\" lacks its table"));
        EXPECT_EQ(describeColorList(pBare->getColorList()), "255,0,0,on;");
    }
    {
        VeltoCore::Logger::Capture capture;
        pOdd->setColorList(colorListOf({{g_colListRed, true}, {g_colListBlue, true}}));
        renderWindowFrame(myWindow);
        auto* pTable = pOdd->getChildById<UITableElement>("defColorListTable", true, true);
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->getNumExistingRows(), 2);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("lacks the button \"defEnabled\""));
    }
}
