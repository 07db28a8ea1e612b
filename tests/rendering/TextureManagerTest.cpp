/*
 * Tests TextureManager against a collection of texture items whose files are PNGs that SetUp
 * writes into a fresh TextureFolder. SetUp also links the manager and the render fixture's drawing
 * cache to each other, so that the cache can look textures up and the manager can report reloaded
 * ids to it. Each test registers textures through initFromCollection or initAnimation and then
 * checks lookups, fallback values for unregistered names, shared sequences and their reference
 * counts, re-registration, and loading and unloading driven by the universal clock. TearDown puts
 * that clock back because some tests move it.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::TextureManager;
using TextureItem = VeltoCore::TResourceItem<int, int>;

namespace
{
// Keeps a count of calls and the last (done, total) pair that the manager reports while
// registering a collection.
class CountingLoadProgress : public VeltoCore::IResourceLoadProgress
{
public:
    void onItemLoaded(int iDone, int iTotal) override
    {
        myCalls++;
        myLastDone = iDone;
        myTotal = iTotal;
    }
    int myCalls = 0;
    int myLastDone = 0;
    int myTotal = 0;
};

// Adds an item of type "texture" and sets its file property only when pcsFile is non-null, so the
// "noFile" item has no file property at all.
TextureItem* addTextureItem(VeltoCore::TResourceCollection<int, int>& rCollection, const char* pcsId,
                            const char* pcsFile)
{
    TextureItem* pItem = rCollection.addItem(pcsId, "texture");
    if(pcsFile)
        pItem->setStringProp(VeltoUI::PropertyFile, pcsFile);
    return pItem;
}
} // namespace

// A fixture collection of images made by the test: a single picture, an
// atlas, numbered frames, a frame-sharing id and the odd cases.
class TextureManagerTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The sizes are what the tests compare against: single is 8x4, and sheet is 256x128, which
        // with 64x64 frames gives four frames across and two down. The walk frames are 2x2,
        // numbered from 0001, and photo is 4x4.
        myFolder.writeImage("single.png", 8, 4, 0xff0000ff);
        myFolder.writeImage("sheet.png", 256, 128, 0x00ff00ff);
        myFolder.writeImage("walk0001.png", 2, 2, 0x0000ffff);
        myFolder.writeImage("walk0002.png", 2, 2, 0xffffffff);
        myFolder.writeImage("photo.png", 4, 4, 0xffffffff);

        addTextureItem(myCollection, "single", "single")->setStringProp(VeltoUI::PropertyBlendingMode, "bmAdditive");
        TextureItem* pSheet = addTextureItem(myCollection, "sheet", "sheet");
        pSheet->setNumProp(VeltoUI::PropertyFrameWidth, 64);
        pSheet->setNumProp(VeltoUI::PropertyFrameHeight, 64);
        pSheet->setNumProp(VeltoUI::PropertyZIndex, 5);
        pSheet->setNumProp(VeltoUI::PropertyCornerWidth, 8);
        pSheet->setNumProp(VeltoUI::PropertyCornerHeight, 6);
        pSheet->setNumProp(VeltoUI::PropertyRealContentWidth, 60);
        pSheet->setNumProp(VeltoUI::PropertyRealContentHeight, 50);
        pSheet->setBoolProp(VeltoUI::PropertyIsUnloadable, true);
        // "sheet:3" points into the sheet's file, and the tests expect this id to return the same
        // sequence object as "sheet", with that sequence's render stage of 5.
        TextureItem* pShared = addTextureItem(myCollection, "sheetThird", "sheet:3");
        pShared->setNumProp(VeltoUI::PropertyZIndex, 9); // not applied: the sequence is shared
        TextureItem* pWalk = addTextureItem(myCollection, "walk", "walk");
        pWalk->setNumProp(VeltoUI::PropertyLastFrame, 2);
        // Frame step 0 and z-index 0 are values the manager corrects: the tests expect a step of 1
        // and render stage 2.
        pWalk->setNumProp(VeltoUI::PropertyFrameStep, 0);
        pWalk->setNumProp(VeltoUI::PropertyZIndex, 0);
        // The format is given as "jpg" although only photo.png exists; the tests expect text
        // blending and the non-PNG flag for this item.
        addTextureItem(myCollection, "photo", "photo")->setStringProp(VeltoUI::PropertyFormat, "jpg");
        // These two items count toward progress but are never registered, which is why 7 items
        // give 5 registrations.
        addTextureItem(myCollection, "nothing", "__none__");
        addTextureItem(myCollection, "noFile", nullptr);
        // Both directions are needed: reload reports unloaded ids into myCache.myUnloaded, and the
        // cache reaches textures through myManager.
        myManager.setDrawingCache(&myCache);
        myCache.myTextureManager = &myManager;
    }

    // Tests that move the universal clock would otherwise leave it at their last value for the
    // tests that run after them.
    void TearDown() override { VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, 2); }

    TextureFolder myFolder;
    VeltoCore::TResourceCollection<int, int> myCollection;
    // Members are destroyed in reverse order, so the manager goes before the collection and the
    // folder it was given.
    TextureManager myManager{ &myWindow };
};

TEST_F(TextureManagerTest, RegistersTheCollection)
{
    CountingLoadProgress progress;
    myManager.initFromCollection(&myCollection, myFolder.path().c_str(), &progress);
    // Progress counts all 7 items added in SetUp, including "nothing" and "noFile".
    EXPECT_EQ(progress.myCalls, 7) << "every item counts, with a file or not";
    EXPECT_EQ(progress.myLastDone, 7);
    EXPECT_EQ(myManager.getNumRegistered(), 5);
    EXPECT_EQ(myManager.getTexture("nothing"), nullptr);
    EXPECT_EQ(myManager.getTexture("noFile"), nullptr);

    // Sizes load on first use: image size, or the frame size of an atlas.
    EXPECT_EQ(myManager.getWidth("single"), 8);
    EXPECT_EQ(myManager.getHeight("single"), 4);
    // getWidth gives the frame width of an atlas (64), while getFileWidth gives the width of the
    // whole image (256).
    EXPECT_EQ(myManager.getWidth("sheet"), 64);
    EXPECT_EQ(myManager.getFileWidth("sheet"), 256);
    EXPECT_TRUE(myManager.isTextureAnAtlas("sheet"));

    // "sheet:3" shares the sheet's sequence: one sequence, two references.
    ASSERT_NE(myManager.getTexture("sheetThird"), nullptr);
    EXPECT_EQ(myManager.getTexture("sheetThird"), myManager.getTexture("sheet"));
    // Two references to one sequence: one held by "sheet" and one by "sheetThird".
    EXPECT_EQ(myManager.getTexture("sheet")->getRefCount(), 2);
    EXPECT_EQ(myManager.getTextureRenderStage("sheetThird"), 5);

    // Definition values and their corrections.
    EXPECT_EQ(myManager.getTextureRenderStage("walk"), 2) << "z-index 0 becomes stage 2";
    // The step 0 that was set is corrected to 1, and the frame count of 2 matches last frame 2,
    // that is walk0001 and walk0002.
    EXPECT_EQ(myManager.getTexture("walk")->getFrameStep(), 1);
    EXPECT_EQ(myManager.getTexture("walk")->getFrameCount(), 2);
    int iWidth = -1, iHeight = -1;
    myManager.getCornerSize("sheet", iWidth, iHeight);
    EXPECT_EQ(iWidth, 8);
    EXPECT_EQ(iHeight, 6);
    myManager.getTextureRealDims("sheet", iWidth, iHeight);
    EXPECT_EQ(iWidth, 60);
    EXPECT_EQ(iHeight, 50);
    EXPECT_TRUE(myManager.getIsTextureUnloadable("sheet"));
    EXPECT_FALSE(myManager.getIsTextureUnloadable("single"));

    // Blend modes: a name gives its mode, none gives 4, another format gives
    // text blending and rewrites the item.
    EXPECT_EQ(myManager.getTexture("single")->getBlendMode(), VeltoUI::BlendModeAdditive);
    EXPECT_EQ(myManager.getTexture("sheet")->getBlendMode(), VeltoUI::BlendModeNotSet);
    EXPECT_EQ(myManager.getTexture("photo")->getBlendMode(), VeltoUI::BlendModeText);
    EXPECT_TRUE(myManager.getTexture("photo")->getIsNonPng());
    // Registration writes "bmText" back into the collection item, so the item changes as a side
    // effect of being registered.
    EXPECT_STREQ(myCollection.getItemById("photo")->getStringProp(VeltoUI::PropertyBlendingMode), "bmText");
}

TEST_F(TextureManagerTest, FrameLookups)
{
    myManager.initFromCollection(&myCollection, myFolder.path().c_str(), nullptr);
    int iWidth = 0, iHeight = 0;
    VeltoCore::SUVSet uvFrame;
    VeltoUI::BlendModeType eBlend = VeltoUI::BlendModeNotSet;
    // The left edge 0.25 is 64/256, one frame width in from the start of the sheet.
    unsigned int iTexture = myManager.getTextureIndex("sheet", 5, iWidth, iHeight, uvFrame, eBlend);
    EXPECT_NE(iTexture, 0u);
    EXPECT_EQ(iWidth, 64);
    EXPECT_EQ(iHeight, 64);
    EXPECT_FLOAT_EQ(uvFrame.left, 0.25f);
    EXPECT_FLOAT_EQ(uvFrame.bottom, 1.0f);
    // The name-only lookup returns the same texture name as frame 5, because the atlas frames
    // share one texture and differ only in uvFrame.
    EXPECT_EQ(myManager.getTextureIndex("sheet"), iTexture);

    // Progress 0.6 over two frames picks the second frame, index 1, which is the file
    // walk0002.png.
    unsigned int iSecond = myManager.getTextureIndexFromProgress("walk", 0.6f, iWidth, iHeight, uvFrame, eBlend);
    EXPECT_EQ(iSecond, myManager.getTexture("walk")->getTextureNames()[1]);
    std::string strName;
    myManager.getTextureNameFromProgress("walk", 0.6f, strName);
    EXPECT_EQ(strName, "walk0002.png");

    // A given sequence is used as it is, whatever the name.
    VeltoUI::TextureAnimSequence* pSingle = myManager.getTexture("single");
    // The given sequence takes precedence over the id, so an id that is not registered still gets
    // the size and blending of "single".
    unsigned int iGiven = myManager.getTextureIndex("unknown", 0, iWidth, iHeight, uvFrame, eBlend, pSingle);
    EXPECT_EQ(iGiven, pSingle->getTextureNames()[0]);
    EXPECT_EQ(iWidth, 8);
    EXPECT_EQ(eBlend, VeltoUI::BlendModeAdditive);
}

TEST_F(TextureManagerTest, UnregisteredNamesGiveTheFallbacks)
{
    int iWidth = 0, iHeight = 0;
    VeltoCore::SUVSet uvFrame(0.1f, 0.2f, 0.3f, 0.4f);
    VeltoUI::BlendModeType eBlend = VeltoUI::BlendModeAdditive;
    // Fallback values for an unregistered name: the full lookup gives texture 0, a 16x16 size and
    // normal blending and leaves uvFrame alone, while getWidth and getFileHeight give 32.
    EXPECT_EQ(myManager.getTextureIndex("unknown", 0, iWidth, iHeight, uvFrame, eBlend), 0u);
    EXPECT_EQ(iWidth, 16);
    EXPECT_EQ(iHeight, 16);
    EXPECT_EQ(eBlend, VeltoUI::BlendModeNormal);
    EXPECT_FLOAT_EQ(uvFrame.left, 0.1f) << "coordinates untouched";
    EXPECT_EQ(myManager.getTextureIndex("unknown"), 0u);
    EXPECT_EQ(myManager.getWidth("unknown"), 32);
    EXPECT_EQ(myManager.getFileHeight("unknown"), 32);
    EXPECT_TRUE(myManager.getForceAlphaTest("unknown"));
    EXPECT_TRUE(myManager.getDisableAlphaTest("unknown"));
    EXPECT_EQ(myManager.getTextureRenderStage("unknown"), 1);
    EXPECT_FALSE(myManager.getIsTextureUnloadable("unknown"));
    // The -5 values show that getCornerSize leaves its outputs untouched for an unknown name; the
    // "kept" string, by contrast, is cleared to empty by getTextureName.
    int iCornerWidth = -5, iCornerHeight = -5;
    myManager.getCornerSize("unknown", iCornerWidth, iCornerHeight);
    EXPECT_EQ(iCornerWidth, -5);
    std::string strName = "kept";
    myManager.getTextureName("unknown", 0, strName);
    EXPECT_EQ(strName, "");
    // A null name is also answered with texture 0.
    EXPECT_EQ(myManager.getTextureIndex(nullptr), 0u);
}

TEST_F(TextureManagerTest, RefusesNamesTheDrawingCacheCannotIndex)
{
    // Capture collects log output so that the test can look for the refusal messages.
    VeltoCore::Logger::Capture capture;
    // A name containing a space and a name containing non-ASCII UTF-8 bytes are both refused, so
    // neither one registers; only the message for the first is checked.
    myManager.initAnimation("my image", "single", false, VeltoUI::BlendModeNormal, false, nullptr,
                            myFolder.path().c_str());
    myManager.initAnimation("caf\xc3\xa9", "single", false, VeltoUI::BlendModeNormal, false, nullptr,
                            myFolder.path().c_str());
    EXPECT_EQ(myManager.getNumRegistered(), 0);
    EXPECT_TRUE(capture.contains("'my image'"));

    // A last frame before the first registers without frames, logged.
    TextureItem* pBackwards = addTextureItem(myCollection, "backwards", "walk");
    pBackwards->setNumProp(VeltoUI::PropertyFirstFrame, 5);
    pBackwards->setNumProp(VeltoUI::PropertyLastFrame, 2);
    myManager.initAnimation("backwards", "walk", false, VeltoUI::BlendModeNormal, false, pBackwards,
                            myFolder.path().c_str());
    EXPECT_TRUE(capture.contains("last frame 2 before its first frame 5"));
    int iWidth = 0, iHeight = 0;
    VeltoCore::SUVSet uvFrame;
    VeltoUI::BlendModeType eBlend;
    // The backwards item is registered without frames, so a frame lookup on it gives texture 0.
    EXPECT_EQ(myManager.getTextureIndex("backwards", 3, iWidth, iHeight, uvFrame, eBlend), 0u);
}

TEST_F(TextureManagerTest, ReRegisteringAnIdReleasesTheOldSequence)
{
    myManager.initAnimation("icon", "single", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    VeltoUI::TextureAnimSequence* pFirst = myManager.getTexture("icon");
    // Loading first gives the sequence a GL texture name that can be checked after the id is
    // replaced.
    myManager.ensureLoaded("icon");
    unsigned int iOldTexture = pFirst->getTextureNames()[0];
    // The generation is recorded to show that re-registering an id changes it.
    unsigned int iGeneration = myManager.getRegistrationGeneration();
    EXPECT_EQ(myManager.getWidth("icon"), 8); // enters the front cache

    // Replacing "icon" with photo keeps the registered count at 1, while the width of 8 that the
    // earlier lookup cached is no longer returned.
    myManager.initAnimation("icon", "photo", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    EXPECT_NE(myManager.getRegistrationGeneration(), iGeneration);
    EXPECT_FALSE(glIsTexture(iOldTexture)) << "the released sequence took its texture along";
    EXPECT_EQ(myManager.getWidth("icon"), 4) << "the front cache forgot the old sequence";
    EXPECT_EQ(myManager.getNumRegistered(), 1);

    // A sequence still shared by another id survives the replacement.
    myManager.initAnimation("base", "sheet", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    myManager.initAnimation("alias", "sheet:2", false, VeltoUI::BlendModeNormal, false, nullptr,
                            myFolder.path().c_str());
    VeltoUI::TextureAnimSequence* pSheet = myManager.getTexture("base");
    // Replacing "base" drops one reference to the sheet sequence; "alias" keeps it alive with a
    // count of 1, and its width is the whole file width of 256.
    myManager.initAnimation("base", "single", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    EXPECT_EQ(myManager.getTexture("alias"), pSheet);
    EXPECT_EQ(pSheet->getRefCount(), 1);
    EXPECT_EQ(myManager.getWidth("alias"), 256);
}

TEST_F(TextureManagerTest, LongNamesAndSharedIdsAreFoundThroughTheMap)
{
    // A 40-character id; per the test's name, long names are found through the map rather than the
    // slots, and the three lookups check that repeated use still answers correctly.
    std::string strLong(40, 'a');
    myManager.initAnimation(strLong.c_str(), "single", false, VeltoUI::BlendModeNormal, false, nullptr,
                            myFolder.path().c_str());
    for(int i = 0; i < 3; i++)
        EXPECT_EQ(myManager.getWidth(strLong.c_str()), 8);
    myManager.initAnimation("one", "single", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    myManager.initAnimation("two", "sheet", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    myManager.initAnimation("six", "photo", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    // Three names of one length: two take the slots, the third is always
    // looked up in the map; all answer correctly.
    for(int i = 0; i < 2; i++)
    {
        // Each name is looked up twice, so the second round runs against whatever the first round
        // left cached.
        EXPECT_EQ(myManager.getWidth("one"), 8);
        EXPECT_EQ(myManager.getWidth("two"), 256);
        EXPECT_EQ(myManager.getWidth("six"), 4);
    }
}

TEST_F(TextureManagerTest, ReloadDropsTheBatchesFramesOnlyWhenLoaded)
{
    myManager.initFromCollection(&myCollection, myFolder.path().c_str(), nullptr);
    // Reloading a sequence that is not loaded reports nothing to the drawing cache, yet the test
    // expects the sequence to be loaded afterwards.
    myManager.reload("single");
    EXPECT_TRUE(myCache.myUnloaded.empty()) << "not loaded: only loaded";
    EXPECT_TRUE(myManager.getTexture("single")->isLoaded());
    // Overwriting single.png with a 3x3 image and reloading the now-loaded sequence reports its id
    // to the cache exactly once and reads the new size.
    myFolder.writeImage("single.png", 3, 3, 0xffffffff);
    myManager.reload("single");
    ASSERT_EQ(myCache.myUnloaded.size(), 1u);
    EXPECT_EQ(myCache.myUnloaded[0], "single");
    EXPECT_EQ(myManager.getFileWidth("single"), 3) << "the file is read again";
    // Reloading an unknown id has no expectation attached; it only has to return.
    myManager.reload("unknown");

    // loadFromFile registers an unknown id first (unloadable), then loads it.
    myManager.loadFromFile("late", (myFolder.path() + "/photo.png").c_str());
    ASSERT_NE(myManager.getTexture("late"), nullptr);
    EXPECT_TRUE(myManager.getIsTextureUnloadable("late"));
    EXPECT_EQ(myManager.getFileWidth("late"), 4);

    // Emergency unloading: unloadable, used, idle for more than 2 ticks.
    long long iNow = VeltoUI::Application::getInstance()->getClockValue(VeltoUI::ClockUniversal);
    myManager.ensureLoaded("sheet");
    // Three ticks is more than the 2 idle ticks that emergency unloading requires, so unloadAll
    // drops the unloadable "sheet" and "late" but keeps "single".
    VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iNow + 3);
    myManager.unloadAll();
    EXPECT_FALSE(myManager.getTexture("sheet")->isLoaded());
    EXPECT_FALSE(myManager.getTexture("late")->isLoaded());
    EXPECT_TRUE(myManager.getTexture("single")->isLoaded()) << "not unloadable";

    // reloadAll touches only sequences that are loaded, so "sheet" stays unloaded afterwards.
    myManager.reloadAll();
    EXPECT_FALSE(myManager.getTexture("sheet")->isLoaded()) << "only loaded sequences are reloaded";
    EXPECT_TRUE(myManager.getTexture("single")->isLoaded());
}
