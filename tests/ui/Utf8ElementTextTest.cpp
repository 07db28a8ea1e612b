// UTF-8 element text: captions in several scripts (and bytes that are not
// UTF-8) load, draw and save byte for byte, and a caret placed by a click
// sits on a code-point boundary and is drawn after whole code points.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/SCachedTextObject.h"
#include "Text/OpenGLStringMeasurer.h"
#include "Text/SMeasuredString.h"
#include "Text/TextCacher.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"

#include <cmath>
#include <memory>

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{

// A text element with a caret, as the text fields keep one: the caret is a
// byte offset into the text, placed and drawn through a measured string.
class CaretProbe : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateProbe(UIPlane* pPlane) { return new CaretProbe(pPlane); }

    // Where a click at a point relative to the text's top-left puts the caret.
    void clickAt(const VeltoCore::SVector2D& svPoint)
    {
        SMeasuredString& rMeasured = measured();
        myCaret = rMeasured.adjustCursorIndexToRaw(rMeasured.getCursorPosForRelativePoint(true, false, false, svPoint));
    }

    float getCursorOpacity() override { return 1.0f; }
    bool onTextPreRender(std::string&, Color&, int& rCaretIndex) override
    {
        rCaretIndex = myCaret;
        return true;
    }
    void getRelativeCursorPos(VeltoCore::SVector2D& rOut) override
    {
        SMeasuredString& rMeasured = measured();
        rMeasured.getCursorPos(rMeasured.adjustCursorIndexFromRaw(myCaret), rOut, true);
    }

    SMeasuredString& measured()
    {
        if(!myMeasured)
            myMeasured = std::make_unique<SMeasuredString>(getDrawingCache(), &myMeasurer, getText(), getFontName(), 0.0f);
        return *myMeasured;
    }

    int myCaret = 0;

private:
    OpenGLStringMeasurer myMeasurer;
    std::unique_ptr<SMeasuredString> myMeasured;
};

class CaretProbeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Application::getInstance()->getUIAllocator()->registerConstructor("caretProbe", &CaretProbe::allocateProbe); }
};
const ::testing::Environment* const g_pCaretProbeEnvironment = ::testing::AddGlobalTestEnvironment(new CaretProbeEnvironment());

// The columns of the frame that hold a white pixel.
std::vector<int> whiteColumns(const Platform::SImageRGBA& rFrame)
{
    std::vector<int> vecColumns;
    for(int x = 0; x < rFrame.myWidth; x++)
        for(int y = 0; y < rFrame.myHeight; y++)
            if(rFrame.getPixel(x, y) == 0xffffffffu)
            {
                vecColumns.push_back(x);
                break;
            }
    return vecColumns;
}

} // namespace

class Utf8ElementTextTest : public VeltoTest::UIFontTest
{
};

TEST_F(Utf8ElementTextTest, CaptionsLoadDrawAndSaveByteForByte)
{
    std::string strFile;
    ASSERT_TRUE(VeltoCore::FileUtils::loadFromFile(VELTO_FIXTURES_DIR "/ui/utf8.xml", strFile, VeltoCore::FileSourceFullPath));
    Window* pWindow = makeWindow("utf8.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("utf8", true, nullptr, nullptr, VeltoCore::PropertyNone);

    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->flush();
    element("captions")->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    std::vector<std::string> vecQueued;
    for(const SCachedTextObject* pText : pCache->getQueuedTextObjects())
        vecQueued.push_back(pText->myText);
    pCache->flush();
    const std::vector<std::string> vecExpected = { "Hello world", "caf\xC3\xA9", "Gr\xC3\xB6\xC3\x9F" "e",
                                                   "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xE6\x97\xA5\xE6\x9C\xAC",
                                                   "a\xF0\x9F\xA7\xA0" "b", "x\xC3", "\xFFz", "ab\xE6\x97" };
    EXPECT_EQ(vecQueued, vecExpected) << "the texts reach drawing as their bytes";

    // Drawn twice: glyph by glyph, then from the text cache.
    for(int iFrame = 0; iFrame < 2; iFrame++)
    {
        Platform::SImageRGBA frame = VeltoTest::renderWindowFrame(pWindow);
        int iInked = 0;
        for(int y = 0; y < frame.myHeight; y++)
            for(int x = 0; x < frame.myWidth; x++)
                if((frame.getPixel(x, y) & 0xff) != 0)
                    iInked++;
        EXPECT_GT(iInked, 500) << "frame " << iFrame;
        pWindow->getDrawingCache()->getTextCacher()->createQueued();
    }

    std::string strSaved;
    VeltoCore::ResourceManager::getInstance()->getCollection(VeltoTest::uiFixtureCollection("utf8.xml"))->saveToString(strSaved);
    EXPECT_EQ(strSaved, strFile);
}

TEST_F(Utf8ElementTextTest, ACaretBetweenCodePointsIsDrawnAfterWholeOnes)
{
    Window* pWindow = makeWindow("utf8.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("caret", true, nullptr, nullptr, VeltoCore::PropertyNone);
    CaretProbe* pProbe = dynamic_cast<CaretProbe*>(element("caret"));
    ASSERT_NE(pProbe, nullptr);
    VeltoCore::SVector2D svCaf;
    VeltoCore::SVector2D svCafe;
    RenderUtils::measureText(pWindow->getDrawingCache(), "caf", "ftMain", 16, 0.0f, svCaf);
    RenderUtils::measureText(pWindow->getDrawingCache(), "caf\xC3\xA9", "ftMain", 16, 0.0f, svCafe);

    struct SCase
    {
        float myClickX;
        int myCaret;
        float myCaretX;
        int myCaretWidth;
    };
    // Just right of the boundary between 'f' and 'é', and in the right half
    // of 'é': the caret goes before 'é' (byte 3), or after all of it (byte
    // 5, the end, where it is 4 wide).
    const SCase aCases[] = {
        { svCaf.x + 1.0f, 3, svCaf.x, 1 },
        { svCafe.x - 1.0f, 5, svCafe.x, 4 },
    };
    for(const SCase& rCase : aCases)
    {
        pProbe->clickAt(VeltoCore::SVector2D(rCase.myClickX, 8.0f));
        EXPECT_EQ(pProbe->myCaret, rCase.myCaret);
        Platform::SImageRGBA frame = VeltoTest::renderWindowFrame(pWindow);
        VeltoCore::SVector2D svText;
        pProbe->getLastRenderedTextPos(svText);
        const std::vector<int> vecColumns = whiteColumns(frame);
        ASSERT_EQ(static_cast<int>(vecColumns.size()), rCase.myCaretWidth) << "caret at byte " << rCase.myCaret;
        const float fLeft = svText.x + rCase.myCaretX + VeltoCore::upToScreen(0.5f);
        EXPECT_NEAR(static_cast<float>(vecColumns.front()), fLeft, 1.0f) << "caret at byte " << rCase.myCaret;
    }
}
