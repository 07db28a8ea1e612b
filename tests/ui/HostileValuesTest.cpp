// One fixture of hostile numbers (tests/fixtures/ui/hostile.xml): z-indexes
// that would size the stage list, a last frame that would size the frame
// array and its file search, NaN, infinite and huge positions, sizes, font
// sizes, shadow offsets and a tooltip delay. The window builds, draws and
// ticks ten frames with input, memory stays bounded and the log names each
// refused value.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/TooltipManager.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "rendering/TextureFixture.h"

#include <cmath>
#include <fstream>

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// Resident memory of this process in KB (0 when /proc is not there).
long hostileResidentKb()
{
    std::ifstream rStatm("/proc/self/statm");
    long lPages = 0;
    long lResident = 0;
    rStatm >> lPages >> lResident;
    return lResident * 4;
}
} // namespace

TEST_F(UITest, HostileNumbersAreRefusedWhileTheWindowDrawsAndTicks)
{
    VeltoCore::CheckedNumber::forgetReported();
    VeltoTest::TextureFolder folder;
    folder.writeImage("hostileFillImage.png", 8, 8, 0x3366CCFFu);
    VeltoCore::TResourceCollection<int, int> textures;
    textures.setName("hostile textures");
    ASSERT_TRUE(textures.loadFromString("<resources>\n"
                                        "<anim id='hostileAnim' PropertyFile='hostileFrames' PropertyLastFrame='4e8' PropertyZIndex='1e8'/>\n"
                                        "<anim id='hostileFill' PropertyFile='hostileFillImage' PropertyRealContentWidth='8' PropertyRealContentHeight='8'/>\n"
                                        "</resources>",
                                        "hostile textures"));
    VeltoCore::TResourceItem<int, int>* pSettings = SettingsCollection::getInstance()->getSettingsItem();
    pSettings->setNumProp(PropertySetTooltipDelay, std::nanf(""));

    const long lBefore = hostileResidentKb();
    VeltoCore::Logger::Capture capture;
    Window* pWindow = makeWindow("hostile.xml");
    pWindow->getTextureManager()->initFromCollection(&textures, folder.path().c_str(), nullptr);
    // Loaded, as when other elements use it: a huge area would then tile it.
    pWindow->getTextureManager()->ensureLoaded("hostileFill");
    plane()->showUI("hostile", true, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_FLOAT_EQ(pWindow->getTooltipManager()->getTooltipDelay(), 0.75f) << "the default delay";
    for(int iFrame = 0; iFrame < 10; iFrame++)
    {
        pWindow->onTimerTickBegin();
        std::vector<STouchInfo> vecTouches(1);
        vecTouches[0].x = 400.0f + static_cast<float>(iFrame);
        vecTouches[0].y = 300.0f;
        pWindow->onTouchMove(vecTouches);
        pWindow->onTimerTickEnd();
        VeltoTest::renderWindowFrame(pWindow);
    }
    // Before the checks, the z-index alone asked for 2.4 GB.
    EXPECT_LT(hostileResidentKb() - lBefore, 256L * 1024L) << "KB resident growth while building and drawing";
    ASSERT_NE(plane()->getElementStage(1000), nullptr);
    EXPECT_EQ(plane()->getElementStage(1000)->size(), 2u) << "both huge z-indexes share the top stage";
    EXPECT_EQ(pWindow->getTextureManager()->getTextureRenderStage("hostileAnim"), 1000);

    const char* aLogged[] = {
        "item 'zHuge' (static) in ",
        "PropertyZIndex = 300000000 is outside 0..1000; 1000 used",
        "item 'zOverInt' (static) in ",
        "PropertyZIndex = 2147483648 is outside 0..1000; 1000 used",
        "item 'hostileAnim' (anim) in hostile textures: PropertyLastFrame = 400000000 is outside 0..100000; 100000 used",
        "item 'hostileAnim' (anim) in hostile textures: PropertyZIndex = 100000000 is outside 0..1000; 1000 used",
        "texture 'hostileAnim': 100000 of 100000 frame files are missing (the first is 'hostileFrames0001')",
        "item 'xNan' (static) in ",
        "drawn left = nan is outside -10000000..10000000; 0 used",
        "item 'sizeInf' (static) in ",
        "drawn width = inf is outside -10000000..10000000; 10000000 used",
        "hostileFill: tiles of a filled area (not drawn) = ",
        "PropertyFontSize = nan is outside 0..1000; 0 used",
        "PropertyFontSize = 1e+30 is outside 0..1000; 1000 used",
        "PropertyTextShadowOffsetX = nan is outside -10000000..10000000; 0 used",
        "PropertyTextShadowOffsetY = 1e+30 is outside -10000000..10000000; 10000000 used",
        "PropertySetTooltipDelay = nan is outside 0..10; 0.75 used",
    };
    std::string strAll;
    for(const std::string& strLine : capture.lines())
        strAll += strLine + "\n";
    for(const char* pcsLogged : aLogged)
        EXPECT_TRUE(capture.contains(pcsLogged)) << pcsLogged << "\nlogged:\n" << strAll;
    pSettings->removeProperty(PropertySetTooltipDelay);
}
