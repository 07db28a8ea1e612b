// Saved layouts in a temporary user folder: the index and the layout files
// written, a round trip of the docking tree, panels missing or added since,
// elements that are not saved going back to their tab window, index entries
// refused or replaced, and restores that must change nothing.

#include "DockingTestSupport.h"

#include <filesystem>

#include "UI/UIAllocator.h"
#include "UI/UILayoutManager.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "app/AppTestUserFolder.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// A panel that saved layouts leave out (an image view, say).
class LayoutUnsavedPanel : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateSelf(UIPlane* pPlane) { return new LayoutUnsavedPanel(pPlane); }
    bool getSaveInLayout() override { return false; }
};

class LayoutManagerTest : public DockingTest
{
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        Application::getInstance()->getUIAllocator()->registerConstructor("layoutUnsavedPanel", &LayoutUnsavedPanel::allocateSelf);
        manager()->reloadIndexes();
    }
    static UILayoutManager* manager() { return UILayoutManager::getInstance(); }
    // Restores the text as the last used layout.
    void restoreText(const std::string& strText)
    {
        std::filesystem::create_directories(myUserFolder.filePath("layouts"));
        myUserFolder.write("layouts/lastUsed.txt", strText);
        manager()->loadLayout(nullptr);
    }
    // Restores a kept layout file (tests/fixtures/fuzz/layouts) as the last used layout.
    void restoreFixture(const char* pcsName)
    {
        std::string strText;
        ASSERT_TRUE(VeltoCore::FileUtils::loadFromFile((std::string(VELTO_FIXTURES_DIR "/fuzz/layouts/") + pcsName).c_str(), strText,
                                                       VeltoCore::FileSourceFullPath));
        restoreText(strText);
    }
    // Drops tab iIndex of the tab window on the centre of another and ends the tick.
    void dropTabInto(const char* pcsFrom, int iIndex, const char* pcsTo)
    {
        VeltoCore::SVector2D svDrop = regionCentre(element(pcsTo), SideCenter, false);
        dragTabTo(tabs(pcsFrom), iIndex, svDrop);
        release(myWindow, svDrop.x, svDrop.y);
        myWindow->onTimerTickEnd();
    }
    // Moves tab iIndex of one tab window to another, as a centre drop does.
    void moveTab(const char* pcsFrom, int iIndex, const char* pcsTo) { ASSERT_TRUE(tabs(pcsTo)->adoptTab(tabs(pcsFrom), iIndex)); }

    AppTestUserFolder myUserFolder;
};
} // namespace

TEST_F(LayoutManagerTest, SavingWritesTheIndexEntryAndTheLayoutFile)
{
    openDock();
    // The display name keeps its blank; the id, an item id too, does not.
    manager()->saveLayout("Two Columns", "twoColumns", true);
    VeltoCore::TResourceCollection<int, int> index;
    ASSERT_TRUE(index.loadFromFile(UILayoutManager::IndexPath, VeltoCore::FileSourceUserFiles));
    VeltoCore::TResourceItem<int, int>* pEntry = index.getItemById("__user__Two_Columns");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_STREQ(pEntry->getNodeName(), "layout");
    EXPECT_STREQ(pEntry->getStringProp(PropertyName), "Two Columns");
    EXPECT_STREQ(pEntry->getStringProp(PropertySource), "twoColumns");
    EXPECT_TRUE(myUserFolder.exists("layouts/twoColumns.txt"));
    ASSERT_EQ(manager()->getLayouts().count("__user__Two_Columns"), 1u);
    EXPECT_FALSE(manager()->getLayouts().at("__user__Two_Columns").myIsBuiltIn);

    // The layout file: one window item holding the tree under the root.
    VeltoCore::TResourceCollection<int, int> layout;
    ASSERT_TRUE(layout.loadFromFile("layouts/twoColumns.txt", VeltoCore::FileSourceUserFiles));
    ASSERT_EQ(layout.getNumItems(), 1);
    VeltoCore::TResourceItem<int, int>* pWindowItem = layout.getItem(0);
    EXPECT_EQ(std::string(pWindowItem->getId()), "window" + std::to_string(myWindow->getWindowId()));
    ASSERT_EQ(pWindowItem->getNumChildren(), 1);
    VeltoCore::TResourceItem<int, int>* pStack = pWindowItem->getChild(0);
    EXPECT_STREQ(pStack->getId(), "toolStack");
    EXPECT_STREQ(pStack->getStringProp(PropertyElemType), "splitter");
    EXPECT_EQ(pStack->getNumProp(PropertySvChildIndex), 1.0f);
    EXPECT_TRUE(pStack->doesPropertyExist(PropertySvSplitterPercPos));
    ASSERT_EQ(pStack->getNumChildren(), 2);
    EXPECT_EQ(pStack->getChild(1)->getNumProp(PropertySvImageTarget), 0.0f);
    EXPECT_STREQ(pStack->getChild(1)->getChild(0)->getId(), "historyPanel");

    // "Last Used" has no index entry; a name with a separator is made a
    // plain file name.
    manager()->saveLastUsedLayout();
    manager()->saveLayout("Odd", "../odd", false);
    EXPECT_TRUE(manager()->getHaveValidLastUsedLayout());
    EXPECT_TRUE(myUserFolder.exists("layouts/_._odd.txt"));
    EXPECT_FALSE(myUserFolder.exists("odd.txt"));
    ASSERT_TRUE(index.loadFromFile(UILayoutManager::IndexPath, VeltoCore::FileSourceUserFiles));
    EXPECT_EQ(index.getNumItems(), 1);
}

TEST_F(LayoutManagerTest, ARestoreRebuildsTheTreeAndPlacesPanelsOldAndNew)
{
    openDock();
    // Saved: the history beside the layers in the tool area.
    VeltoCore::SVector2D svDrop = regionCentre(element("toolsTop"), SideRight, false);
    dragTabTo(tabs("toolsBottom"), 0, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    myWindow->onTimerTickEnd();
    const std::string strSaved = dockTree();
    ASSERT_EQ(strSaved, "V([imagePanel],V([layersPanel,brushesPanel],[historyPanel]))");
    manager()->saveLastUsedLayout();

    // Changed since: the history back with the layers, a panel gone, a
    // panel new.
    UITabWindowElement* pHistory = element("historyPanel")->getParentOfType<UITabWindowElement>();
    svDrop = regionCentre(element("toolsTop"), SideCenter, false);
    dragTabTo(pHistory, 0, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    myWindow->onTimerTickEnd();
    plane()->deleteElement(element("brushesPanel"));
    plane()->addNewElementFromText("<static id=\"extraPanel\" PropertyTitle=\"'Extra\"/>", element("toolsTop"));
    ASSERT_EQ(dockTree(), "V([imagePanel],[layersPanel,historyPanel,extraPanel])");

    manager()->setLayoutChanged(false);
    manager()->loadLayout(nullptr);
    // The brushes are not made again; the extra panel, which no tab window
    // of the collection holds, joins the first tab window of the tool area.
    EXPECT_EQ(dockTree(), "V([imagePanel],V([layersPanel,extraPanel],[historyPanel]))");
    // Each tab window shows one tab: the extra panel waits behind the layers.
    EXPECT_TRUE(element("layersPanel")->getIsVisible());
    EXPECT_FALSE(element("extraPanel")->getIsVisible());
    EXPECT_TRUE(manager()->getLayoutChanged());
    EXPECT_EQ(element("brushesPanel"), nullptr);
}

TEST_F(LayoutManagerTest, SnappedSplittersAndUnsavedElementsComeBack)
{
    openDock();
    // The lower tool window holds only an element that layouts do not save.
    UIElement* pView = plane()->addNewElementFromText("<static id=\"canvasView\" PropertyElemType=\"layoutUnsavedPanel\"/>", nullptr);
    ASSERT_NE(pView, nullptr);
    plane()->deleteElement(pView);
    pView = plane()->addNewElementFromText("<static id=\"canvasView\" PropertyElemType=\"layoutUnsavedPanel\"/>", element("toolsBottom"));
    ASSERT_NE(dynamic_cast<LayoutUnsavedPanel*>(pView), nullptr);
    tabs("toolsBottom")->recomputeTabInfos();
    moveTab("toolsBottom", 0, "toolsTop");
    auto* pStack = dynamic_cast<UISplitterElement*>(element("toolStack"));
    pStack->setNewSnapState(ssFar, true, false);
    ASSERT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel,historyPanel],[canvasView]))");
    manager()->saveLastUsedLayout();
    VeltoCore::TResourceCollection<int, int> layout;
    ASSERT_TRUE(layout.loadFromFile("layouts/lastUsed.txt", VeltoCore::FileSourceUserFiles));
    EXPECT_EQ(layout.getItem(0)->getChild(0)->getChild(1)->getNumProp(PropertySvImageTarget), 1.0f);

    // The view wanders off and the splitter opens; the restore puts both back.
    moveTab("toolsBottom", 0, "toolsTop");
    pStack->setNewSnapState(ssNormal, true, false);
    manager()->loadLayout("no such layout");
    EXPECT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel,historyPanel],[canvasView]))");
    pStack = dynamic_cast<UISplitterElement*>(element("toolStack"));
    ASSERT_NE(pStack, nullptr);
    EXPECT_EQ(pStack->getSnapState(), ssFar);
    EXPECT_FALSE(element("toolsBottom")->getIsVisible() && element("canvasView")->getIsVisible() && pStack->getIsChildPaneVisible(element("toolsBottom")));
}

TEST_F(LayoutManagerTest, IndexEntriesAreRefusedOrReplaced)
{
    myUserFolder.write("builtInIndex.oli", "<resources>"
                                           "<layout id=\"painting\" PropertyName=\"'Painting\" PropertySource=\"'painting\"/>"
                                           "<layout id=\"sneaky\" PropertyName=\"'Sneaky\" PropertySource=\"'../x\"/>"
                                           "<layout id=\"nested\" PropertyName=\"'Nested\" PropertySource=\"'a/b\"/>"
                                           "<layout id=\"hidden\" PropertyName=\"'Hidden\" PropertySource=\"'.hidden\"/>"
                                           "</resources>");
    VeltoCore::TResourceCollection<int, int> builtIn;
    ASSERT_TRUE(builtIn.loadFromFile(myUserFolder.filePath("builtInIndex.oli").c_str()));
    VeltoCore::Logger::Capture capture;
    manager()->addFromCollection(builtIn, true);
    for(const char* pcsId : {"sneaky", "nested", "hidden"})
    {
        EXPECT_EQ(manager()->getLayouts().count(pcsId), 0u) << pcsId;
        EXPECT_TRUE(capture.contains(std::string("layout '") + pcsId + "'")) << pcsId;
    }
    EXPECT_TRUE(capture.contains("builtInIndex"));
    ASSERT_EQ(manager()->getLayouts().count("painting"), 1u);
    EXPECT_TRUE(manager()->getLayouts().at("painting").myIsBuiltIn);

    VeltoCore::TResourceCollection<int, int> user;
    ASSERT_TRUE(user.loadFromString("<resources><layout id=\"painting\" PropertyName=\"'My painting\" PropertySource=\"'mine\"/></resources>"));
    manager()->addFromCollection(user, false);
    const SLayoutInfo& rInfo = manager()->getLayouts().at("painting");
    EXPECT_EQ(rInfo.myName, "My painting");
    EXPECT_EQ(rInfo.myFile, "mine");
    EXPECT_FALSE(rInfo.myIsBuiltIn);
}

// An index keeps each layout's file name under PropertySource, which skins
// read as a colour: neither the index the toolkit writes nor one in the
// guide's form may be reported as holding a value of the wrong kind.
TEST_F(LayoutManagerTest, IndexesTheToolkitWritesOrTheGuideShowsLoadWithoutComplaint)
{
    openDock();
    VeltoCore::Logger::Capture capture;
    manager()->saveLayout("Two Columns", "twoColumns", true);
    // Saving again reads the index just written.
    manager()->saveLayout("Painting", "painting", true);
    manager()->reloadIndexes();
    EXPECT_EQ(manager()->getLayouts().at("__user__Two_Columns").myFile, "twoColumns");
    VeltoCore::TResourceCollection<int, int> written;
    ASSERT_TRUE(written.loadFromFile(UILayoutManager::IndexPath, VeltoCore::FileSourceUserFiles));
    EXPECT_STREQ(written.getItemById("__user__Painting")->getStringProp(PropertySource), "painting");

    myUserFolder.write("layouts/index.oli", "<resources>\n"
                                            "  <layout id=\"inks\" PropertyName=\"'Shown name\" PropertySource=\"'fileName\"/>\n"
                                            "  <layout id=\"plain\" PropertyName=\"Plain\" PropertySource=\"plainFile\"/>\n"
                                            "</resources>\n");
    manager()->reloadIndexes();
    ASSERT_EQ(manager()->getLayouts().count("inks"), 1u);
    EXPECT_EQ(manager()->getLayouts().at("inks").myFile, "fileName");
    EXPECT_EQ(manager()->getLayouts().at("plain").myFile, "plainFile");
    VeltoCore::TResourceCollection<int, int> documented;
    ASSERT_TRUE(documented.loadFromFile(UILayoutManager::IndexPath, VeltoCore::FileSourceUserFiles));
    EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelNotice), std::vector<std::string>());
}

TEST_F(LayoutManagerTest, RestoresThatCannotBeMadeChangeNothing)
{
    // Without a last used layout, and with one that does not parse.
    openDock();
    manager()->loadLayout(nullptr);
    EXPECT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))");
    std::filesystem::create_directories(myUserFolder.filePath("layouts"));
    myUserFolder.write("layouts/lastUsed.txt", "<resources>\n<window id=\"window2\">\n<elem id=\"x\"\n</resources>\n");
    {
        VeltoCore::Logger::Capture capture;
        manager()->loadLayout(nullptr);
        EXPECT_TRUE(capture.contains("lastUsed.txt"));
    }
    EXPECT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))");

    // A layout that needs templates the collection lacks.
    VeltoCore::SVector2D svDrop = regionCentre(element("mainImageParentWindow"), SideLeft, false);
    dragTabTo(tabs("toolsTop"), 1, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    manager()->saveLastUsedLayout();
    myWindows.clear();
    openDock("docking-notemplates.xml");
    VeltoCore::Logger::Capture capture;
    manager()->loadLayout(nullptr);
    EXPECT_TRUE(capture.contains("__tabWindowHolderTemplate__"));
    EXPECT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))");
}

TEST_F(LayoutManagerTest, NumbersOfALayoutFileAreBroughtIntoRangeBeforeTheTreeChanges)
{
    // Kept reproducers: each number became an int unchecked (undefined for
    // nan, 1e30 and 2^31), and a top item at index 0 went in front of the
    // image window.
    struct SCase
    {
        const char* myFile;
        const char* myTree;
        SplitterSnapType mySnap;
        int myFixedChild;
        const char* myLine;
    };
    const SCase aCases[] = {
        { "nan-numbers.txt", "V([imagePanel],H([historyPanel],[layersPanel,brushesPanel]))", ssNormal, -1,
          "PropertySvSplitterSnapState = nan is outside 0..2; 1 used" },
        { "1e30-numbers.txt", "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))", ssFar, 1,
          "PropertySvSplitterSavedNormalPos = -1e+30 is outside -1..1; -1 used" },
        { "2147483648-numbers.txt", "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))", ssFar, 1,
          "PropertySvChildIndex = 2147483648 is outside 1..1; 1 used" },
        { "top-child-index-0.txt", "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))", ssNormal, -1,
          "PropertySvChildIndex = 0 is outside 1..1; 1 used" },
    };
    for(const SCase& rCase : aCases)
    {
        openDock();
        VeltoCore::CheckedNumber::forgetReported();
        VeltoCore::Logger::Capture capture;
        restoreFixture(rCase.myFile);
        EXPECT_EQ(dockTree(), rCase.myTree) << rCase.myFile;
        EXPECT_EQ(element("toolSplitter")->getChildElement(0), element("mainImageParentWindow")) << rCase.myFile;
        auto* pStack = dynamic_cast<UISplitterElement*>(element("toolStack"));
        ASSERT_NE(pStack, nullptr) << rCase.myFile;
        EXPECT_EQ(pStack->getSnapState(), rCase.mySnap) << rCase.myFile;
        EXPECT_EQ(pStack->getFixedChildIndex(), rCase.myFixedChild) << rCase.myFile;
        float fPosition = pStack->getCurrPositionPerc();
        EXPECT_TRUE(fPosition >= 0.0f && fPosition <= 1.0f) << rCase.myFile << ": " << fPosition;
        // One line names the file, the item and the value.
        EXPECT_TRUE(capture.contains(std::string("layouts/lastUsed.txt, item 'toolStack' (elem): ") + rCase.myLine)) << rCase.myFile;
        myWindows.clear();
    }
}

TEST_F(LayoutManagerTest, APanelTheLayoutDoesNotPlaceStaysInTheToolAreaAndTheOriginalComesBack)
{
    openDock();
    const std::string strOriginal = dockTree();
    manager()->saveLayout("Original", "original", true);

    // Kept reproducer: the history went under the image window, out of
    // reach of every later restore.
    {
        VeltoCore::Logger::Capture capture;
        restoreFixture("without-history-panel.txt");
        EXPECT_EQ(dockTree(), "V([imagePanel],[layersPanel,brushesPanel,historyPanel])");
        EXPECT_TRUE(capture.contains("layouts/lastUsed.txt does not place 'historyPanel'; it goes to 'toolsTop'"));
    }
    manager()->loadLayout("__user__Original");
    EXPECT_EQ(dockTree(), strOriginal);

    // A panel goes back to its own tab window of the collection when the
    // layout has one of that id...
    restoreText("<resources><window id=\"window1\">"
                "<elem id=\"toolStack\" PropertyElemType=\"'splitter\" PropertySvChildIndex=\"1\" PropertySvSplitterPercPos=\"0.5\""
                " PropertySvSplitterSnapState=\"1\" PropertySvSplitterSavedNormalPos=\"-1\" PropertySvSplitterFixedChildIndex=\"-1\">"
                "<elem id=\"toolsTop\" PropertyElemType=\"'tabWindow\" PropertySvChildIndex=\"0\">"
                "<elem id=\"layersPanel\" PropertyElemType=\"'static\" PropertySvChildIndex=\"0\"/></elem>"
                "<elem id=\"toolsBottom\" PropertyElemType=\"'tabWindow\" PropertySvChildIndex=\"1\"/>"
                "</elem></window></resources>");
    EXPECT_EQ(dockTree(), strOriginal);
    // ... and with no tab window in the tool area, a new one beside it takes them.
    restoreText("<resources><window id=\"window1\">"
                "<elem id=\"layersPanel\" PropertyElemType=\"'static\" PropertySvChildIndex=\"1\"/>"
                "</window></resources>");
    EXPECT_EQ(dockTree(), "V([imagePanel],H(layersPanel,[brushesPanel,historyPanel]))");
    manager()->loadLayout("__user__Original");
    EXPECT_EQ(dockTree(), strOriginal);
}

TEST_F(LayoutManagerTest, EveryToolTabDroppedOnTheImageKeepsTheToolAreaAndSavesWhatIsShown)
{
    // Kept reproducer: the last emptied tool window fused the docking root
    // away and the saved layout was empty.
    openDock();
    dropTabInto("toolsTop", 0, "mainImageParentWindow");
    dropTabInto("toolsTop", 0, "mainImageParentWindow");
    dropTabInto("toolsBottom", 0, "mainImageParentWindow");
    const std::string strShown = "V([imagePanel,layersPanel,brushesPanel,historyPanel],[])";
    ASSERT_EQ(dockTree(), strShown);
    EXPECT_EQ(plane()->getDockingRoot(), element("toolSplitter"));

    manager()->saveLastUsedLayout();
    VeltoCore::TResourceCollection<int, int> layout;
    ASSERT_TRUE(layout.loadFromFile("layouts/lastUsed.txt", VeltoCore::FileSourceUserFiles));
    ASSERT_EQ(layout.getNumItems(), 1);
    ASSERT_EQ(layout.getItem(0)->getNumChildren(), 1);
    EXPECT_STREQ(layout.getItem(0)->getChild(0)->getStringProp(PropertyElemType), "tabWindow");
    manager()->loadLayout(nullptr);
    EXPECT_EQ(dockTree(), strShown);

    // The empty tool area still takes a tab.
    dropTabInto("mainImageParentWindow", 1, "toolsBottom");
    EXPECT_EQ(dockTree(), "V([imagePanel,brushesPanel,historyPanel],[layersPanel])");
}

TEST_F(LayoutManagerTest, ItemsThatCannotBePlacedAreLeftOutAndTheirPanelsPlacedElsewhere)
{
    openDock();
    const std::string strOriginal = dockTree();
    const std::string strHead = "<resources><window id=\"window1\">";
    const std::string strTail = "</window></resources>";
    auto fnTabs = [](const char* pcsId, int iIndex, const std::string& strInside) {
        return std::string("<elem id=\"") + pcsId + "\" PropertyElemType=\"'tabWindow\" PropertySvChildIndex=\"" + std::to_string(iIndex) + "\">" +
               strInside + "</elem>";
    };
    auto fnPanel = [](const char* pcsId, int iIndex) {
        return std::string("<elem id=\"") + pcsId + "\" PropertyElemType=\"'static\" PropertySvChildIndex=\"" + std::to_string(iIndex) + "\"/>";
    };

    // A third child of a splitter would never be laid out: the brushes in it
    // go back to their own tab window instead.
    {
        VeltoCore::Logger::Capture capture;
        restoreText(strHead + "<elem id=\"toolStack\" PropertyElemType=\"'splitter\" PropertySvChildIndex=\"1\">" +
                    fnTabs("toolsTop", 0, fnPanel("layersPanel", 0)) + fnTabs("toolsBottom", 1, fnPanel("historyPanel", 0)) +
                    fnTabs("moreTabs", 2, fnPanel("brushesPanel", 0)) + "</elem>" + strTail);
        EXPECT_EQ(dockTree(), strOriginal);
        EXPECT_TRUE(capture.contains("item 'toolStack' (elem): 1 of its 3 child items are left out (a splitter holds two children)"));
    }

    // Nested 40 deep: the levels past 32 go, and the history with them
    // lands in the tool area.
    {
        std::string strNested = fnPanel("historyPanel", 0);
        for(int i = 39; i >= 0; i--)
            strNested = fnTabs(("level" + std::to_string(i)).c_str(), i == 0 ? 1 : 0, strNested);
        VeltoCore::Logger::Capture capture;
        restoreText(strHead + strNested + strTail);
        EXPECT_TRUE(capture.contains("the tree nests too deep"));
        int iDepth = 0;
        for(UIElement* pUp = element("historyPanel"); pUp && pUp != element("toolSplitter"); pUp = pUp->getParentElement())
            iDepth++;
        EXPECT_GE(iDepth, 2);
        EXPECT_LE(iDepth, UILayoutManager::MaxTreeDepth);
        EXPECT_EQ(element("toolSplitter")->getChildElement(0), element("mainImageParentWindow"));
        manager()->loadLayout("no such layout");
    }

    // More items than a layout holds: the rest are not read.
    {
        std::string strMany;
        for(int i = 0; i < UILayoutManager::MaxTreeItems + 10; i++)
            strMany += fnPanel(("gone" + std::to_string(i)).c_str(), i);
        VeltoCore::Logger::Capture capture;
        restoreText(strHead + fnTabs("toolsTop", 1, fnPanel("layersPanel", 0) + strMany) + strTail);
        EXPECT_TRUE(capture.contains("item 'toolsTop' (elem): 12 of its 4107 child items are left out (the layout holds too many items)"));
        EXPECT_EQ(dockTree(), "V([imagePanel],[layersPanel,brushesPanel,historyPanel])");
    }
}
