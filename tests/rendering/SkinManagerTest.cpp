/*
 * Checks the skin manager against a temporary application folder. Each skins subfolder's skin.def
 * is loaded; a broken or unnamed one is logged and dropped, and a later skin with a taken name
 * replaces the earlier one. The fixture sets the theme setting before the manager is built, so it
 * starts on that skin, and it keeps the log of that build. The tests then switch skins, map image
 * ids and colours through the current skin, and register the skinned images with a texture
 * manager.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/SkinManager.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace VeltoTest;
using VeltoUI::SkinManager;
using SkinColor = VeltoCore::TColor<float, 1>;

// An application folder with two skins and the faulty ones, loaded with the
// theme setting "Dark".
class SkinManagerTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        myFolder.writeText("skins/a_dark/skin.def", R"(<resources>
  <skin id="__def__" PropertyName="Dark" PropertyAllowShadow="false">
    <map id="textColorMap">
      <entry PropertySource="#00FF00" PropertyTarget="#0000FF"/>
      <entry PropertySource="#FFFFFF" PropertyTarget="#000000"/>
    </map>
  </skin>
  <image id="btnBack" PropertyFile="back2" PropertyOverlayColor="#FF0000"/>
  <image id="btnPlain" PropertyFile="plain"/>
  <image id="btnNoFile"/>
</resources>)");
        // Six pixels wide, so the registered texture's file width of 6 shows that Dark_back2 comes
        // from this file.
        myFolder.writeImage("skins/a_dark/back2.png", 6, 2, 0xffffffff);
        myFolder.writeText("skins/b_light/skin.def", R"(<resources>
  <skin id="__def__" PropertyName="Light Skin"/>
  <image id="btnBack" PropertyFile="back3"/>
</resources>)");
        // Cut off in the middle of a tag, so the file does not parse and only a log line remains.
        myFolder.writeText("skins/c_broken/skin.def", "<resources><image id=");
        myFolder.writeText("skins/d_noname/skin.def", R"(<resources><skin id="__def__"/></resources>)");
        // Takes the name of b_light, which is loaded earlier, so this skin replaces it and the
        // count stays at two.
        myFolder.writeText("skins/e_dupe/skin.def", R"(<resources>
  <skin id="__def__" PropertyName="Light Skin"/>
  <image id="btnBack" PropertyFile="back4"/>
</resources>)");
        myFolder.writeImage("skins/e_dupe/back4.png", 3, 3, 0xffffffff);

        // The manager built below reads its skins from the temporary folder instead of the real
        // application path.
        VeltoCore::AppPaths::setOverridePath(myFolder.path().c_str());
        mySettings = VeltoUI::SettingsCollection::getInstance()->getSettingsItem();
        mySettings->setStringProp(VeltoUI::PropertySetTheme, "Dark");
        // Drops any manager from an earlier test, so getInstance builds a new one from this folder
        // and the theme just set.
        SkinManager::destroyInstance();
        VeltoCore::Logger::Capture capture;
        mySkins = SkinManager::getInstance();
        // Only lines logged while the manager was built are kept; logged searches them for a
        // substring.
        myLog = capture.lines();
    }

    void TearDown() override
    {
        // The settings item outlives the test, so the theme is removed to keep it from reaching
        // later tests.
        mySettings->removeProperty(VeltoUI::PropertySetTheme);
        SkinManager::destroyInstance();
        VeltoCore::AppPaths::setOverridePath(nullptr);
    }

    bool logged(const std::string& strText) const
    {
        for(const std::string& strLine : myLog)
            if(strLine.find(strText) != std::string::npos)
                return true;
        return false;
    }

    TextureFolder myFolder;
    VeltoCore::TResourceItem<int, int>* mySettings = nullptr;
    SkinManager* mySkins = nullptr;
    std::vector<std::string> myLog;
};

TEST_F(SkinManagerTest, LoadsTheSkinsAndSelectsTheTheme)
{
    // From five folders: Dark and the Light Skin of e_dupe; c_broken and d_noname are dropped, and
    // b_light is replaced.
    EXPECT_EQ(mySkins->getNumSkins(), 2);
    ASSERT_NE(mySkins->getSkin(0), nullptr);
    EXPECT_STREQ(mySkins->getSkin(0)->getItemById("__def__")->getStringProp(VeltoUI::PropertyOldId), "Dark");
    EXPECT_EQ(mySkins->getSkin(2), nullptr);
    EXPECT_TRUE(logged("Could not load skin at " + myFolder.path() + "/skins/c_broken/skin.def"));
    EXPECT_TRUE(logged("Skin at " + myFolder.path() + "/skins/d_noname/skin.def needs a __def__ item with description"));
    EXPECT_TRUE(logged("like an earlier skin"));
    EXPECT_TRUE(logged("'btnNoFile' names no image file"));

    // The later skin of a taken name replaced the earlier one; names are made
    // valid for the drawing cache.
    VeltoUI::SkinManager::Collection* pLight = mySkins->getSkin(1);
    // The space in "Light Skin" becomes an underscore, and the skin name is joined to the file
    // name: Light_Skin + _ + back4.
    EXPECT_STREQ(pLight->getItemById("btnBack")->getStringProp(VeltoUI::PropertySvPTAnimName), "Light_Skin_back4");
    EXPECT_STREQ(pLight->getItemById("__def__")->getStringProp(VeltoUI::PropertyPath),
                 (myFolder.path() + "/skins/e_dupe/").c_str());

    EXPECT_TRUE(mySkins->getIsSelected("Dark"));
    EXPECT_FALSE(mySkins->getIsSelected("__defaultSkin__"));
    // This name selects no skin, so getIsSelected(nullptr) also holds afterwards.
    mySkins->setCurrentSkin("__defaultSkin__");
    EXPECT_TRUE(mySkins->getIsSelected("__defaultSkin__"));
    EXPECT_TRUE(mySkins->getIsSelected(nullptr));
    EXPECT_FALSE(mySkins->getIsSelected("Dark"));
    mySkins->setCurrentSkin("Nonexistent");
    EXPECT_EQ(mySkins->getCurrentSkin(), nullptr);
}

TEST_F(SkinManagerTest, MapsImagesAndColoursOfTheSelectedSkin)
{
    // btnBack names file back2 in the Dark skin, so it maps to Dark_back2.
    EXPECT_STREQ(mySkins->mapOrigNameToSkinned("btnBack"), "Dark_back2");
    EXPECT_STREQ(mySkins->mapOrigNameToSkinned("btnNoFile"), "btnNoFile") << "never an empty image";
    EXPECT_STREQ(mySkins->mapOrigNameToSkinned("other"), "other");

    SkinColor colOverlay(0.1f, 0.2f, 0.3f, 1);
    // The image's PropertyOverlayColor #FF0000 gives (1, 0, 0, 1).
    mySkins->mapOverlayColor("Dark_back2", colOverlay);
    EXPECT_EQ(colOverlay, SkinColor(1, 0, 0, 1));
    mySkins->mapOverlayColor("Dark_plain", colOverlay);
    // Only the red channel is checked, since FLT_MAX there marks the missing colour.
    EXPECT_EQ(colOverlay.r, FLT_MAX) << "a skinned image without overlay colour";
    SkinColor colKept(0.1f, 0.2f, 0.3f, 1);
    // Not a skinned name, so the colour is left as it was.
    mySkins->mapOverlayColor("btnBack", colKept);
    EXPECT_EQ(colKept, SkinColor(0.1f, 0.2f, 0.3f, 1));

    SkinColor colText(1, 1, 1, 1);
    // The Dark map's entry #FFFFFF to #000000 turns white into black; alpha stays 1.
    mySkins->mapTextColor(colText);
    EXPECT_EQ(colText, SkinColor(0, 0, 0, 1));
    SkinColor colOther(0.5f, 0.5f, 0.5f, 1);
    mySkins->mapTextColor(colOther);
    EXPECT_EQ(colOther, SkinColor(0.5f, 0.5f, 0.5f, 1));
    // The Dark skin sets PropertyAllowShadow to false.
    EXPECT_FALSE(mySkins->getDoAllowTextShadow());

    // Selected by the name with the underscore, not by the name written in skin.def.
    mySkins->setCurrentSkin("Light_Skin");
    EXPECT_STREQ(mySkins->mapOrigNameToSkinned("btnBack"), "Light_Skin_back4");
    EXPECT_FALSE(mySkins->getDoAllowTextShadow()) << "absent: no shadows";
    // With no skin, names and colours pass through unmapped and text shadows are allowed again.
    mySkins->setCurrentSkin(nullptr);
    EXPECT_STREQ(mySkins->mapOrigNameToSkinned("btnBack"), "btnBack");
    EXPECT_TRUE(mySkins->getDoAllowTextShadow());
    SkinColor colUnskinned(1, 1, 1, 1);
    mySkins->mapTextColor(colUnskinned);
    EXPECT_EQ(colUnskinned, SkinColor(1, 1, 1, 1));
}

TEST_F(SkinManagerTest, RegistersEverySkinsImagesWithTheTextures)
{
    VeltoCore::TResourceCollection<int, int> collTextures;
    collTextures.addItem("btnBack", "texture")->setStringProp(VeltoUI::PropertyFile, "back");
    collTextures.addItem("btnNoFile", "texture")->setStringProp(VeltoUI::PropertyFile, "nofile");
    VeltoUI::TextureManager textures(&myWindow);
    // Registers both listed textures and every skin's images under their skinned names.
    textures.initFromCollection(&collTextures, myFolder.path().c_str(), nullptr);
    ASSERT_NE(textures.getTexture("Dark_back2"), nullptr);
    ASSERT_NE(textures.getTexture("Light_Skin_back4"), nullptr);
    EXPECT_TRUE(textures.getIsTextureUnloadable("Dark_back2"));
    EXPECT_EQ(textures.getFileWidth("Dark_back2"), 6);
    // The mapped name of btnBack leads to the same 6-pixel-wide file.
    EXPECT_EQ(textures.getFileWidth(mySkins->mapOrigNameToSkinned("btnBack")), 6);
    EXPECT_EQ(textures.getNumRegistered(), 4) << "two textures, two skinned images";
}
