// Popups take the size of their text (or of another element's) plus the
// padding, at least their definition's size; the nose sits on the edge the
// popup position names.

#include "MenuTestSupport.h"

#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UIPopupElement.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pPopupEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

TEST_F(UIFontTest, APopupTakesTheSizeOfItsTextWithTheDefinitionAsAMinimum)
{
    Window* pWindow = makeWindow("menus.xml");
    auto roughWidth = [pWindow](const char* pcsText) {
        VeltoCore::SVector2D svSize;
        RenderUtils::measureTextRough(pWindow->getDrawingCache(), pcsText, "ftMain", 13, 0.0f, svSize);
        return svSize;
    };
    struct SCase
    {
        const char* myId;
        float myWidth;
        float myHeight;
    };
    const VeltoCore::SVector2D svOwn = roughWidth("Some text");
    const VeltoCore::SVector2D svSource = roughWidth("A much longer source text");
    const VeltoCore::SVector2D svShort = roughWidth("Hi");
    ASSERT_GT(svOwn.x, 20.0f);
    const SCase aCases[] = {
        // Its own text plus twice the padding.
        {"tip", svOwn.x + 10.0f, svOwn.y + 6.0f},
        // The definition is wider than the text: its width stays.
        {"wideTip", 300.0f, svShort.y},
        // Another element's text.
        {"sourcedTip", svSource.x, svSource.y},
        // Nothing to measure: the size it had.
        {"silentTip", 33.0f, 22.0f},
    };
    for(const SCase& rCase : aCases)
    {
        auto* pPopup = dynamic_cast<UIPopupElement*>(element(rCase.myId));
        ASSERT_NE(pPopup, nullptr) << rCase.myId;
        pPopup->onPostUpdateChildData();
        EXPECT_FLOAT_EQ(pPopup->getNumProp(PropertyWidth), rCase.myWidth) << rCase.myId;
        EXPECT_FLOAT_EQ(pPopup->getNumProp(PropertyHeight), rCase.myHeight) << rCase.myId;
    }
    // A longer text makes the wide popup wider than its definition.
    auto* pWide = dynamic_cast<UIPopupElement*>(element("wideTip"));
    const std::string strLong(60, 'x');
    pWide->setText(strLong.c_str());
    pWide->onPostUpdateChildData();
    EXPECT_FLOAT_EQ(pWide->getNumProp(PropertyWidth), roughWidth(strLong.c_str()).x);
}

TEST_F(UITest, APopupsNoseSitsOnTheEdgeItsPositionNames)
{
    TextureFolder images;
    images.writeImage("nose.png", 6, 6, 0xffffffff);
    Window* pWindow = makeWindow("menus.xml");
    pWindow->getTextureManager()->initAnimation("noseTex", "nose", false, BlendModeNormal, false, nullptr, images.path().c_str());
    pWindow->onWindowSizeChanged(800, 600);
    auto* pPopup = dynamic_cast<UIPopupElement*>(element("nosedTip"));
    ASSERT_NE(pPopup, nullptr);
    // 100 x 60 at the window centre; offset (10, 4).
    struct SCase
    {
        const char* mySide;
        int myX;
        int myY;
    };
    const SCase aCases[] = {
        {"Top", 410, 326},    // bottom edge, y offset mirrored
        {"Bottom", 410, 274}, // top edge
        {"Right", 460, 304},  // right edge
        {"Left", 340, 304},   // left edge, x offset mirrored
    };
    for(const SCase& rCase : aCases)
    {
        pPopup->setStringProp(PropertyPopupPosition, rCase.mySide);
        plane()->showUI("nose", true, nullptr, nullptr, VeltoCore::PropertyNone);
        Platform::SImageRGBA imgFrame = renderWindowFrame(pWindow);
        int iWhite = 0;
        for(int iY = 0; iY < 600; iY++)
            for(int iX = 0; iX < 800; iX++)
                if(imgFrame.getPixel(iX, iY) == 0xffffffffu)
                    iWhite++;
        EXPECT_TRUE(pixelNear(imgFrame, rCase.myX, rCase.myY, 0xffffffff)) << rCase.mySide;
        EXPECT_EQ(iWhite, 36) << rCase.mySide << ": the nose alone is drawn";
        plane()->hideUI("nose", true, 0.0f);
    }
    pPopup->removeProperty(PropertyObjThirdAnim);
    plane()->showUI("nose", true, nullptr, nullptr, VeltoCore::PropertyNone);
    Platform::SImageRGBA imgBare = renderWindowFrame(pWindow);
    EXPECT_TRUE(pixelNear(imgBare, 410, 326, 0x00000000)) << "no nose without its image";
}
