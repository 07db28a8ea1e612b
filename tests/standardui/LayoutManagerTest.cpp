// Saved layouts in a temporary user folder: the index and the layout files
// written, a round trip of the docking tree, panels missing or added since,
// elements that are not saved going back to their tab window, index entries
// refused or replaced, and restores that must change nothing.

#include "DockingTestSupport.h"

#include <filesystem>

#include "UI/UIAllocator.h"
#include "UI/UILayoutManager.h"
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
    // The brushes are not made again; the extra panel joins the first tab
    // window under the root.
    EXPECT_EQ(dockTree(), "V([imagePanel,extraPanel],V([layersPanel],[historyPanel]))");
    // Each tab window shows one tab: the extra panel waits behind the image.
    EXPECT_TRUE(element("imagePanel")->getIsVisible());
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
