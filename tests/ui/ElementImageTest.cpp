// The main image of an element (and the extra image of a control): resolved
// through the window's drawing cache with its fixed frame, replaced by
// setTopAnim, and replaced and tinted by the selected skin.

#include "UITestSupport.h"

#include <cfloat>

#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "UI/AnimSequenceAddon.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/Logger.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
std::string fullImageName(const IPlaneObject* pObject)
{
    std::string strName;
    pObject->getFullTopAnimName(strName);
    return strName;
}

std::string baseImageName(const IPlaneObject* pObject)
{
    std::string strName;
    pObject->getTopAnimNameNoFrameNum(strName);
    return strName;
}

// A control with a track image besides its own, as the sliders have.
class TrackElement : public UIElement, public AnimSequenceAddon
{
public:
    explicit TrackElement(UIPlane* pPlane) : UIElement(pPlane), AnimSequenceAddon(PropertySecondaryImage) {}
    void resetEvalCache(bool bRecursive) override
    {
        UIElement::resetEvalCache(bRecursive);
        AnimSequenceAddon::resetEvalCache();
    }
};
} // namespace

TEST_F(UITest, ElementImagesResolveThroughTheDrawingCacheWithTheirFrames)
{
    Window* pWindow = makeWindow("images.xml");
    DrawingCache* pCache = pWindow->getDrawingCache();
    CachedSequence* pWalk = pCache->getCachedSequence("walk", nullptr);
    struct SCase
    {
        const char* myId;
        CachedSequence* mySequence;
        int myFrame;
        const char* myFullName;
        const char* myBaseName;
    };
    const SCase aCases[] = {
        {"imagePanel", pWalk, -1, "walk", "walk"},
        {"framed", pWalk, 2, "walk:3", "walk"},
        {"noImage", nullptr, -1, "", ""},
        {"bare", nullptr, -1, "", ""},
    };
    for(const SCase& rCase : aCases)
    {
        UIElement* pElement = element(rCase.myId);
        ASSERT_NE(pElement, nullptr) << rCase.myId;
        EXPECT_EQ(pElement->getTopSequence(), rCase.mySequence) << rCase.myId;
        EXPECT_EQ(pElement->getTopFrame(), rCase.myFrame) << rCase.myId;
        EXPECT_EQ(fullImageName(pElement), rCase.myFullName) << rCase.myId;
        EXPECT_EQ(baseImageName(pElement), rCase.myBaseName) << rCase.myId;
    }
    EXPECT_FLOAT_EQ(element("imagePanel")->getAnimOffset().x, 3.0f);

    // setTopAnim writes the property and follows it, frame included.
    UIElement* pBare = element("bare");
    pBare->setTopAnim("run:2");
    EXPECT_STREQ(pBare->getStringProp(PropertyImage), "run:2");
    EXPECT_EQ(pBare->getTopSequence(), pCache->getCachedSequence("run", nullptr));
    EXPECT_EQ(fullImageName(pBare), "run:2");
    pBare->setTopAnim("walk");
    EXPECT_EQ(pBare->getTopSequence(), pWalk);
    EXPECT_EQ(pBare->getTopFrame(), -1);
    // A reset reads the property again and keeps what setTopAnim wrote.
    pBare->resetAllCaches(false);
    EXPECT_EQ(fullImageName(pBare), "walk");

    pBare->setTopAnim("__none__");
    EXPECT_EQ(pBare->getTopSequence(), nullptr);
    EXPECT_EQ(fullImageName(pBare), "");
    VeltoCore::Logger::Capture capture;
    pBare->setTopAnim("two words");
    EXPECT_EQ(pBare->getTopSequence(), nullptr) << "a name the cache cannot hold draws nothing";
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("two words"), std::string::npos);

    // The same through the parent, which finds the child by id (or old id)
    // anywhere below it; a null name or an unknown child changes nothing.
    UIElement* pPanel = element("imagePanel");
    pPanel->setTopAnimForChild("framed", "run");
    EXPECT_EQ(element("framed")->getTopSequence(), pCache->getCachedSequence("run", nullptr));
    EXPECT_EQ(fullImageName(element("framed")), "run");
    pPanel->setTopAnimForChild("framed", nullptr);
    EXPECT_EQ(fullImageName(element("framed")), "run");
    pPanel->setTopAnimForChild("nobody", "walk");
    pPanel->setTopAnimForChild(nullptr, "walk");
    EXPECT_EQ(element("framed")->getTopSequence(), pCache->getCachedSequence("run", nullptr));
}

TEST_F(UITest, AControlsExtraImageFollowsItsOwnProperty)
{
    Window* pWindow = makeWindow("images.xml");
    DrawingCache* pCache = pWindow->getDrawingCache();
    auto pTrack = std::make_unique<TrackElement>(plane());
    pTrack->setStringProp(PropertyImage, "knob");
    pTrack->setStringProp(PropertySecondaryImage, "track:4");
    pTrack->postInit();
    EXPECT_EQ(pTrack->getTopSequence(), pCache->getCachedSequence("knob", nullptr));
    EXPECT_EQ(pTrack->getBaseSequence(), pCache->getCachedSequence("track", nullptr));
    EXPECT_EQ(pTrack->getBaseFrame(), 3);
    std::string strName;
    pTrack->getFullBaseAnimName(strName);
    EXPECT_EQ(strName, "track:4");

    pTrack->setBaseAnim("rail");
    EXPECT_STREQ(pTrack->getStringProp(PropertySecondaryImage), "rail");
    pTrack->getFullBaseAnimName(strName);
    EXPECT_EQ(strName, "rail");
    EXPECT_EQ(fullImageName(pTrack.get()), "knob") << "the main image is left alone";

    // Allocation forgets the image and takes the property again.
    pTrack->AnimSequenceAddon::onAllocated(PropertyImage);
    EXPECT_EQ(pTrack->getBaseSequence(), nullptr);
    EXPECT_EQ(pTrack->getBasePropertyId(), PropertyImage);
    pTrack->resetEvalCache(false);
    EXPECT_EQ(pTrack->getBaseSequence(), pTrack->getTopSequence());

    // Without a plane object to belong to, there is nothing to read.
    AnimSequenceAddon addonAlone(PropertySecondaryImage);
    addonAlone.setBaseAnim("rail");
    addonAlone.resetEvalCache();
    EXPECT_EQ(addonAlone.getBaseSequence(), nullptr);
}

// The skin "Dark" replaces btnBack (tinted red) and btnPlain (no tint).
class ElementSkinTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        myFolder.writeText("skins/dark/skin.def", R"(<resources>
  <skin id="__def__" PropertyName="Dark"/>
  <image id="btnBack" PropertyFile="back2" PropertyOverlayColor="#FF0000"/>
  <image id="btnPlain" PropertyFile="plain"/>
</resources>)");
        VeltoCore::AppPaths::setOverridePath(myFolder.path().c_str());
        SkinManager::destroyInstance();
        SkinManager::getInstance()->setCurrentSkin("Dark");
    }
    void TearDown() override
    {
        UITest::TearDown();
        SkinManager::destroyInstance();
        VeltoCore::AppPaths::setOverridePath(nullptr);
    }

    VeltoTest::TextureFolder myFolder;
};

TEST_F(ElementSkinTest, TheSelectedSkinReplacesImagesAndTheirOverlayColours)
{
    Window* pWindow = makeWindow("images.xml");
    UIElement* pBack = element("skinnedBack");
    UIElement* pPlain = element("skinnedPlain");
    EXPECT_EQ(baseImageName(pBack), "Dark_back2");
    EXPECT_STREQ(pBack->getStringProp(PropertyImage), "btnBack") << "the property keeps the name it was given";
    EXPECT_EQ(pBack->getOverlayColor(), UIElement::Color(1, 0, 0, 1)) << "the skin's tint";
    EXPECT_EQ(baseImageName(pPlain), "Dark_plain");
    EXPECT_EQ(pPlain->getOverlayColor().r, FLT_MAX) << "a skinned image without tint has none";
    EXPECT_EQ(baseImageName(element("imagePanel")), "walk");

    // A replacement keeps the frame the element's own name fixed.
    UIElement* pBare = element("bare");
    pBare->setTopAnim("btnBack:2");
    EXPECT_EQ(fullImageName(pBare), "Dark_back2:2");

    // Without a skin, reloading gives every element its own image and colour.
    SkinManager::getInstance()->setCurrentSkin(nullptr);
    pWindow->reloadAll();
    EXPECT_EQ(baseImageName(pBack), "btnBack");
    EXPECT_EQ(pBack->getOverlayColor(), UIElement::Color(0, 1, 0, 1));
    EXPECT_EQ(baseImageName(pPlain), "btnPlain");

    // And back: the tint follows the image the reload put in place.
    SkinManager::getInstance()->setCurrentSkin("Dark");
    pWindow->reloadAll();
    EXPECT_EQ(baseImageName(pBack), "Dark_back2");
    EXPECT_EQ(pBack->getOverlayColor(), UIElement::Color(1, 0, 0, 1));
}
