// The image dropdown: picking a cell of its list selects the cell's item,
// closes the list and shows the item's thumbnail on the button, rendered at
// once by the provider the dropdown asks for (and disposes of).

#include "MenuTestSupport.h"

#include <memory>

#include "App/UiElemTypes.h"
#include "Rendering/IThumbnailProvider.h"
#include "StandardUI/UIImageDropdown.h"
#include "support/TestImages.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
struct SThumbnailLog
{
    std::vector<std::string> myDataSources;
    std::vector<std::string> myNames;
    std::vector<VeltoCore::SVector2D> mySizes;
    int myProvidersDeleted = 0;
};

SThumbnailLog g_thumbnailLog;

// Renders one colour per item name at once; no threaded jobs.
class NowThumbnailProvider : public IThumbnailProvider
{
public:
    ~NowThumbnailProvider() override { g_thumbnailLog.myProvidersDeleted++; }
    int getNumThumbnails() override { return 2; }
    ThumbnailRenderInfo* allocateRenderInfo() override { return nullptr; }
    void onThumbnailRendered(int, const char*, const VeltoCore::SVector2D&, const IBaseImage*) override { }
    void waitForJobs() override { }
    AccelImage* renderThumbnailNow(const char* pcsName, const VeltoCore::SVector2D* pSize) override
    {
        g_thumbnailLog.myNames.emplace_back(pcsName ? pcsName : "(null)");
        g_thumbnailLog.mySizes.push_back(pSize ? *pSize : VeltoCore::SVector2D(-1.0f, -1.0f));
        if(!pSize || !pcsName || !pcsName[0])
            return nullptr;
        const uint32_t iColor = std::string(pcsName) == "red" ? 0xff0000ff : 0x0000ffff;
        TestImage image(static_cast<int>(pSize->x), static_cast<int>(pSize->y), iColor);
        auto* pAccel = new TestAccelImage();
        pAccel->updateFrom(&image, nullptr, false, 7);
        return pAccel;
    }
};

class ThumbDropdown : public UIImageDropdown
{
public:
    using UIImageDropdown::UIImageDropdown;
    static UIElement* allocateProbe(UIPlane* pPlane) { return new ThumbDropdown(pPlane); }
    IThumbnailProvider* getThumbnailProvider(const char* pcsDataSource) override
    {
        g_thumbnailLog.myDataSources.emplace_back(pcsDataSource ? pcsDataSource : "(null)");
        return new NowThumbnailProvider();
    }
};

// Stands in for a table cell: what the dropdown looks for above the source.
class CellProbe : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateProbe(UIPlane* pPlane) { return new CellProbe(pPlane); }
    int getElemType() const override { return UiElemTableCell; }
};

class ImageDropdownEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        UIAllocator* pAllocator = Application::getInstance()->getUIAllocator();
        pAllocator->registerConstructor("thumbDropdown", &ThumbDropdown::allocateProbe);
        pAllocator->registerConstructor("cellProbe", &CellProbe::allocateProbe);
    }
};

const ::testing::Environment* const g_pImageDropdownEnvironment = ::testing::AddGlobalTestEnvironment(new ImageDropdownEnvironment());
const ::testing::Environment* const g_pImageDropdownMenuEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

class ImageDropdownTest : public UIFontTest
{
};
} // namespace

TEST_F(ImageDropdownTest, AnImageDropdownShowsTheChosenItemsThumbnailOnItsButton)
{
    g_thumbnailLog = SThumbnailLog();
    Window* pWindow = makeWindow<ActionWindow>("imagedropdown.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("thumbs", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pDropdown = dynamic_cast<ThumbDropdown*>(element("thumbDd"));
    ASSERT_NE(pDropdown, nullptr);
    UIElement* pButton = element("defImageButton");

    // Open the list, then pick the blue cell's button.
    std::string strToggle("uiaToggleDropdown");
    pDropdown->handleAction(strToggle, nullptr, nullptr);
    advanceUi(60);
    ASSERT_TRUE(pDropdown->getIsListOpen());
    std::string strPick("uiaChangeThumbnailSelection");
    EXPECT_FALSE(pDropdown->handleAction(strPick, element("pickBlue"), nullptr)) << "the action goes on up the chain";
    advanceUi(60);
    EXPECT_FALSE(pDropdown->getIsListOpen()) << "picking closes the list";
    EXPECT_STREQ(pDropdown->getSelectedId(), "blue");
    EXPECT_EQ(g_thumbnailLog.myDataSources, std::vector<std::string>{"pictures"}) << "the list's data source";
    EXPECT_EQ(g_thumbnailLog.myNames, std::vector<std::string>{"blue"});
    ASSERT_EQ(g_thumbnailLog.mySizes.size(), 1u);
    EXPECT_EQ(g_thumbnailLog.mySizes[0].x, 40.0f) << "the button's box";
    EXPECT_EQ(g_thumbnailLog.mySizes[0].y, 20.0f);
    EXPECT_EQ(g_thumbnailLog.myProvidersDeleted, 1) << "each provider is disposed of after use";
    EXPECT_TRUE(pButton->getHasAccelImage());
    Platform::SImageRGBA frame = renderWindowFrame(pWindow);
    EXPECT_TRUE(pixelNear(frame, 382, 292, 0x0000ffff));
    EXPECT_TRUE(pixelNear(frame, 418, 308, 0x0000ffff));

    // Another item replaces the thumbnail.
    pDropdown->selectItem("red", true);
    frame = renderWindowFrame(pWindow);
    EXPECT_TRUE(pixelNear(frame, 400, 300, 0xff0000ff));
    EXPECT_EQ(g_thumbnailLog.myProvidersDeleted, 2);

    // No selection: the provider is asked for the empty id and gives no
    // image, so the button shows none.
    pDropdown->selectItem("__none__", true);
    EXPECT_EQ(g_thumbnailLog.myNames.back(), "");
    EXPECT_FALSE(pButton->getHasAccelImage());

    // A hidden thumbnail button asks for nothing.
    pButton->setIsVisible(false);
    pDropdown->selectItem("red", true);
    EXPECT_STREQ(pDropdown->getSelectedId(), "red");
    EXPECT_EQ(g_thumbnailLog.myDataSources.size(), 3u);
    EXPECT_EQ(g_thumbnailLog.myProvidersDeleted, 3);
}
