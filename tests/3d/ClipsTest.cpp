// 3D objects, clips and the clip player on driven clocks: objects from a
// clips collection, frames by progress, loading and idle unloading, bad
// clip files, material multipliers and playing.

#include "3d/ThreeDTestSupport.h"

#include "3D/CachedClip3D.h"
#include "3D/CachedObject3D.h"
#include "3D/Clip3DPlayer.h"
#include "3D/Object3DManager.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

#include <gtest/gtest.h>

namespace
{

using VeltoTest::ClipWriter;
using VeltoUI::Application;
using VeltoUI::CachedClip3D;
using VeltoUI::CachedObject3D;
using VeltoUI::Clip3DPlayer;

// A ship of ten numbered OBJ frames (frame n has its first x at n), a clip
// file "walk" of two frames, and a clips collection declaring them, with
// the clocks driven by the test.
class Clips3DTest : public ::testing::Test
{
protected:
    // Writes ten OBJ frames, ship0001 to ship0010, where the first vertex x equals the frame
    // number. It also writes a clip whose two frames start at x 7 and 8, and a collection file
    // that names both by absolute path prefix. It then points the clips collection at that file
    // and initialises the manager while capturing the log.
    void SetUp() override
    {
        for(int i = 1; i <= 10; i++)
        {
            char acName[32];
            // %.4d zero-pads the frame number to four digits, which gives ship0001.obj to
            // ship0010.obj under the 'ship' prefix declared below.
            std::snprintf(acName, sizeof(acName), "ship%.4d.obj", i);
            myFolder.write(acName, "v " + std::to_string(i) + " 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
                                                               "f 1/1/1 2/2/2 3/3/3\n");
        }
        ClipWriter walk;
        // A frame count of 2, then two frame records, each made of a part count of 1, a vertex
        // count of 3 and three vertices.
        walk.i32(2).i32(1).i32(3).vertex(7, 0, 0).vertex(1, 0, 0).vertex(0, 1, 0).i32(1).i32(3).vertex(8, 0, 0).vertex(1, 0, 0).vertex(0, 1, 0);
        myFolder.write("walk.clp", walk.bytes());
        std::string strBase = myFolder.file("");
        myFolder.write("ResourceClips3D.xml",
                       "<resources>\n"
                       "  <object id=\"ship\" PropertyFile=\"" + strBase + "ship\" PropertyObj3dClipList=\"['walk', 'missing']\"/>\n"
                       "  <object id=\"tinted\" PropertyFile=\"" + strBase + "ship\" PropertyObj3dDiffuseMults=\"rgba(0.5, 0.5, 0.5, 1)\" "
                       "PropertyObj3dSpecularPower=\"2\"/>\n"
                       "  <object id=\"dull\" PropertyFile=\"" + strBase + "ship\" PropertyObj3dSpecularPower=\"0.5\"/>\n"
                       "  <clip id=\"walk\" PropertyFile=\"" + strBase + "walk\" PropertyObj3dClipDuration=\"2\"/>\n"
                       "</resources>\n");
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        ASSERT_TRUE(pResources->setCollectionSource(VeltoUI::ResourceClips3D, myFolder.file("ResourceClips3D.xml").c_str(),
                                                    VeltoCore::FileSourceFullPath));
        ASSERT_TRUE(pResources->ensureCollectionLoaded(VeltoUI::ResourceClips3D));
        // Both clocks are set before the manager loads, so every timing in the tests counts from
        // tick 100.
        setClocks(100);
        VeltoCore::Logger::Capture capture;
        myManager.initFromCollection(pResources->getCollection(VeltoUI::ResourceClips3D), nullptr);
        // Only the lines logged during initialisation are kept; the first test checks them for the
        // 'missing' clip.
        myInitLog = capture.lines();
    }
    // Restores the collection source to its application-data default and resets the clocks, so no
    // later test sees this fixture's files or ticks.
    void TearDown() override
    {
        myManager.clear();
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(VeltoUI::ResourceClips3D, "ResourceClips3D.xml",
                                                                      VeltoCore::FileSourceAppData);
        Application::getInstance()->resetAllClocks();
    }
    // The universal and pausable clocks are moved together, so code that reads either one sees the
    // same time.
    static void setClocks(long long iTick)
    {
        Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick);
        Application::getInstance()->setClockValue(VeltoUI::ClockPausable, iTick);
    }

    VeltoTest::TempFolder myFolder;
    VeltoUI::Object3DManager myManager;
    std::vector<std::string> myInitLog;
};

TEST_F(Clips3DTest, ObjectHasItsBaseClipAndTheClipsItsListNames)
{
    CachedObject3D* pShip = myManager.findObject("ship");
    ASSERT_NE(pShip, nullptr);
    EXPECT_EQ(myManager.getNumObjects(), 4);
    // 'missing' is not in the collection: no clip, one log line.
    EXPECT_EQ(pShip->getNumClips(), 2);
    ASSERT_EQ(myInitLog.size(), 1u);
    EXPECT_NE(myInitLog[0].find("expected clip 'missing'"), std::string::npos);
    int iIndex = -1;
    EXPECT_EQ(pShip->findClip("", &iIndex), pShip->getClip(0));
    EXPECT_EQ(iIndex, 0);
    EXPECT_EQ(pShip->findClip("walk", &iIndex), pShip->getClip(1));
    EXPECT_EQ(iIndex, 1);
    // An unknown name returns null but still writes index 0, replacing the index the walk lookup
    // left.
    EXPECT_EQ(pShip->findClip("run", &iIndex), nullptr);
    EXPECT_EQ(iIndex, 0);
    // Nothing is read before the first use.
    EXPECT_FALSE(pShip->getClip(0)->getIsLoaded());
    EXPECT_FALSE(pShip->getClip(1)->getIsLoaded());
}

TEST_F(Clips3DTest, FramesByProgressAndClipFileFrames)
{
    CachedObject3D* pShip = myManager.findObject("ship");
    // Progress maps over the ten frames: 0 gives frame 1, 0.5 gives frame 5 and 1 gives frame 10.
    // Values outside 0 to 1 are clamped, so 7 gives the last frame and -3 the first.
    struct SCase
    {
        float myProgress;
        float myFirstX;
    } aCases[] = { { 0.0f, 1.0f }, { 0.5f, 5.0f }, { 1.0f, 10.0f }, { 7.0f, 10.0f }, { -3.0f, 1.0f } };
    for(const SCase& rCase : aCases)
    {
        VeltoUI::CachedFrame3D* pFrame = pShip->getFrameForProgress(rCase.myProgress, 0);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->getPart(0)->getVertices()[0].x, rCase.myFirstX) << rCase.myProgress;
    }
    EXPECT_EQ(pShip->getClip(0)->getNumFrames(), 10);
    // Clip index 2 does not exist, since the ship has only the base and walk clips, so no frame
    // comes back.
    EXPECT_EQ(pShip->getFrameForProgress(0.5f, 2), nullptr);
    CachedClip3D* pWalk = pShip->getClip(1);
    ASSERT_EQ(pWalk->getNumFrames(), 2);
    // The second record's first x is 8. The third vertex's v is 1, matching the template's 'vt 0
    // 1', because clip records supply no texture coordinates.
    EXPECT_EQ(pWalk->getFrame(1)->getPart(0)->getVertices()[0].x, 8.0f);
    EXPECT_EQ(pWalk->getFrame(1)->getPart(0)->getVertices()[2].v, 1.0f);
    EXPECT_FLOAT_EQ(pWalk->getDuration(), 2.0f);
    EXPECT_EQ(pWalk->getTypeName(), "walk");
}

TEST_F(Clips3DTest, IdleClipsUnloadOnEighthTicks)
{
    CachedObject3D* pShip = myManager.findObject("ship");
    CachedClip3D* pBase = pShip->getClip(0);
    CachedClip3D* pWalk = pShip->getClip(1);
    // The walk clip loads its template, the base clip, with it.
    setClocks(100);
    // Reading the walk clip's frames loads it together with its base, and both get stamped with
    // tick 100.
    EXPECT_EQ(pWalk->getNumFrames(), 2);
    EXPECT_EQ(pBase->getLastUsed(), 100);
    setClocks(130);
    // Touching the base at 130 refreshes its last-used tick, so only the walk clip has been idle
    // long enough by 136.
    pBase->getNumFrames();
    // 131 is not a multiple of 8: nothing happens. At 136 the walk clip
    // (untouched for 36 ticks) goes, the base clip (6 ticks) stays.
    setClocks(131);
    myManager.onTimerTick();
    EXPECT_TRUE(pWalk->getIsLoaded());
    setClocks(136);
    myManager.onTimerTick();
    EXPECT_FALSE(pWalk->getIsLoaded());
    // Unloading also resets the last-used stamp to 0.
    EXPECT_EQ(pWalk->getLastUsed(), 0);
    EXPECT_TRUE(pBase->getIsLoaded());
    // Touched exactly 30 ticks before: kept; 38 ticks: unloaded.
    setClocks(160);
    myManager.onTimerTick();
    EXPECT_TRUE(pBase->getIsLoaded());
    setClocks(168);
    myManager.onTimerTick();
    EXPECT_FALSE(pBase->getIsLoaded());
    // The walk clip loads its template again when it needs it.
    EXPECT_EQ(pWalk->getNumFrames(), 2);
    EXPECT_TRUE(pBase->getIsLoaded());
}

TEST_F(Clips3DTest, BadClipFilesLeaveTheClipUnloaded)
{
    CachedClip3D* pBase = myManager.findObject("ship")->getClip(0);
    // Each fixture breaks the clip format in a different way. Each one must be refused, leave the
    // clip empty, and log the file path with a byte offset.
    for(const char* pcsName : { "truncated.clp", "negative_count.clp", "huge_vertex_count.clp", "negative_parts.clp" })
    {
        std::string strPath = std::string(VELTO_FIXTURES_DIR "/malformed/") + pcsName;
        std::vector<unsigned char> vecData;
        ASSERT_TRUE(VeltoCore::FileUtils::loadFromFileBinary(strPath.c_str(), vecData));
        VeltoCore::Logger::Capture capture;
        // A fresh clip per fixture, so nothing carries over from the previous case.
        CachedClip3D clip;
        EXPECT_FALSE(clip.loadFromClipData(reinterpret_cast<const char*>(vecData.data()), static_cast<int>(vecData.size()), strPath.c_str(), pBase))
            << pcsName;
        EXPECT_FALSE(clip.getIsLoaded());
        EXPECT_EQ(clip.getNumFrames(), 0);
        EXPECT_TRUE(capture.contains(strPath + ": offset ")) << pcsName;
    }
    // A base clip without frames gives no template.
    VeltoCore::Logger::Capture capture;
    CachedClip3D emptyBase;
    VeltoCore::SVector3D svScale(1, 1, 1);
    // The base points at a file that was never written, so it has no frames to lend.
    emptyBase.setLoadInfo(false, myFolder.file("nothing").c_str(), nullptr, false, false, false, nullptr, svScale, nullptr, false);
    ClipWriter oneFrame;
    // One frame record with a single part of zero vertices; even this needs the base's first frame
    // as a template.
    oneFrame.i32(1).i32(0);
    CachedClip3D clip;
    EXPECT_FALSE(clip.loadFromClipData(oneFrame.bytes().data(), oneFrame.size(), "t.clp", &emptyBase));
    EXPECT_TRUE(capture.contains("t.clp: offset 0: expected a base clip with a first frame"));
    EXPECT_EQ(emptyBase.getFrameForProgress(0.5f), nullptr);
}

TEST_F(Clips3DTest, MaterialMultipliersOverrideThePartMaterial)
{
    VeltoUI::CachedPart3D part;
    part.getMaterial().myDiffuseColor = VeltoCore::TColor<float, 1>(0.2f, 0.3f, 0.4f, 1.0f);
    part.getMaterial().mySpecularPower = 7.0f;
    CachedObject3D::Color colOut;
    float fPower = 0.0f;
    // 'ship' declares no multipliers, so the part's own diffuse colour comes back unchanged.
    myManager.findObject("ship")->getDiffuseMults(&part, colOut);
    EXPECT_TRUE((colOut == CachedObject3D::Color(0.2f, 0.3f, 0.4f, 1.0f)));
    myManager.findObject("tinted")->getDiffuseMults(&part, colOut);
    EXPECT_TRUE((colOut == CachedObject3D::Color(0.5f, 0.5f, 0.5f, 1.0f)));
    myManager.findObject("tinted")->getSpecularParms(&part, colOut, fPower);
    EXPECT_EQ(fPower, 2.0f);
    // The 2 declared by 'tinted' replaces the part's power, but the 0.5 declared by 'dull' does
    // not: the part's 7 is returned.
    myManager.findObject("dull")->getSpecularParms(&part, colOut, fPower);
    EXPECT_EQ(fPower, 7.0f);
}

TEST_F(Clips3DTest, PlayerRunsClipsOnClockOne)
{
    Clip3DPlayer player;
    player.init(myManager.findObject("ship"));
    // A player with nothing playing reports that it has reached the cycle end.
    EXPECT_TRUE(player.getReachedCycleEnd());
    // 2 s x 1.5 = 180 ticks of clock 1.
    player.addClip("walk", false, true, 1.5f);
    EXPECT_EQ(player.getNumPlaying(), 1);
    EXPECT_EQ(player.getClipIndex(), 1);
    // The clip started at tick 100 and runs 180 ticks, so at 190 it is 90 ticks in, which is half.
    setClocks(190);
    player.onTimerTick();
    EXPECT_NEAR(player.getProgress(), 0.5f, 1e-4f);
    setClocks(279);
    player.onTimerTick();
    EXPECT_EQ(player.getNumPlaying(), 1);
    // At 279 it is 179 ticks in and still playing. At 281 it has passed 180 and, since it does not
    // loop, it is removed and progress drops to 0.
    setClocks(281);
    player.onTimerTick();
    EXPECT_EQ(player.getNumPlaying(), 0);
    EXPECT_EQ(player.getProgress(), 0.0f);

    // Play false pauses the whole player: progress stands still.
    player.addClip("walk", true, false, 1.0f);
    EXPECT_TRUE(player.getIsPaused());
    setClocks(341);
    player.onTimerTick();
    EXPECT_EQ(player.getProgress(), 0.0f);
    // After unpausing, the 60 ticks since the clip was added at 281 count: 60 of 120 ticks gives
    // 0.5.
    player.unpause();
    player.onTimerTick();
    EXPECT_NEAR(player.getProgress(), 0.5f, 1e-4f);

    // An unknown name adds nothing and changes nothing.
    {
        VeltoCore::Logger::Capture capture;
        player.addClip("run", false, false, 1.0f);
        EXPECT_TRUE(capture.contains("expected a clip named 'run'"));
    }
    EXPECT_FALSE(player.getIsPaused());
    EXPECT_EQ(player.getNumPlaying(), 1);
}

TEST_F(Clips3DTest, PlayerMovesToAVectorForMoreThanTwoClipsAndBack)
{
    Clip3DPlayer player;
    player.init(myManager.findObject("ship"));
    // The looping clip runs at 1.0, so 120 ticks. The three one-shots run at 0.5, so each lasts 60
    // ticks.
    player.addClip("walk", true, true, 1.0f);
    player.addClip("walk", false, true, 0.5f);
    player.addClip("walk", false, true, 0.5f);
    player.addClip("walk", false, true, 0.5f);
    EXPECT_EQ(player.getNumPlaying(), 4);
    // The three one-shot clips end after 60 ticks; the looping one stays
    // and returns to the first slot.
    setClocks(161);
    player.onTimerTick();
    EXPECT_EQ(player.getNumPlaying(), 1);
    EXPECT_FALSE(player.getReachedCycleEnd());
    player.onTimerTick();
    // The looping clip started at 100, so at 161 it is 61 ticks into its 120.
    EXPECT_NEAR(player.getProgress(), 61.0f / 120.0f, 1e-4f);
    player.resetToBeginning();
    player.onTimerTick();
    EXPECT_EQ(player.getProgress(), 0.0f);
    // Releasing every playing clip also unloads the walk clip's data, as the last check shows.
    player.deallocateAllPlaying();
    EXPECT_EQ(player.getNumPlaying(), 0);
    EXPECT_FALSE(myManager.findObject("ship")->getClip(1)->getIsLoaded());
}

} // namespace
