/*
 * Tests TextureAnimSequence against image files written into a temporary TextureFolder. The tests
 * cover frame counts and names derived from first, last and step, atlas cells cut from one image
 * by frame width and height, numbered frames loaded one texture each, image path search with and
 * without a density suffix, idle unloading read from the universal clock, and properties taken
 * from a definition item. Each sequence is made, then ensureLoaded runs before textures or
 * coordinates are read, then release destroys it. TearDown puts the clock and screen density back
 * so the next test starts from tick 2 and the default density.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Rendering/TextureAnimSequence.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/TResourceCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace VeltoTest;
using VeltoUI::TextureAnimSequence;

namespace
{
// A sequence as the texture manager makes one, with the given frames.
TextureAnimSequence* makeAnimSequence(const char* pcsFile, int iFirst, int iLast, int iStep, float fFrameWidth = -1,
                                      float fFrameHeight = -1, const char* pcsFolder = nullptr,
                                      bool bUnloadable = false,
                                      const VeltoCore::TResourceItem<int, int>* pItem = nullptr)
{
    // Only the id, file, frame range, frame size, unloadability, definition item and folder vary
    // between tests; the other arguments are the same for every sequence made here, and the caller
    // ends the sequence with release.
    return new TextureAnimSequence("anim", pcsFile, iFirst, iLast, iStep, fFrameWidth, fFrameHeight, false,
                                   VeltoUI::BlendModeNormal, true, 2, bUnloadable, pItem, pcsFolder);
}

// The unloading test moves this clock to set the tick that getLastUse records and that idle time
// is measured from.
void setClock0(long long iTick)
{
    VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick);
}

// EXPECT_FLOAT_EQ allows only a few units of rounding, so fractions such as 0.25 must come out
// exactly; the flags byte is not compared here.
void expectUV(const VeltoCore::SUVSet& rUV, float fLeft, float fTop, float fRight, float fBottom)
{
    EXPECT_FLOAT_EQ(rUV.left, fLeft);
    EXPECT_FLOAT_EQ(rUV.top, fTop);
    EXPECT_FLOAT_EQ(rUV.right, fRight);
    EXPECT_FLOAT_EQ(rUV.bottom, fBottom);
}
} // namespace

class TextureAnimSequenceTest : public RenderTest
{
protected:
    void TearDown() override
    {
        setClock0(2);
        VeltoCore::resetScreenDensityFactor();
    }

    // Images are written under this folder's path, which is passed to the sequences as the folder
    // to load from.
    TextureFolder myFolder;
};

TEST_F(TextureAnimSequenceTest, FrameCountsAndFrameNames)
{
    struct
    {
        int iFirst, iLast, iStep, iExpected;
    } aCases[] = { { 1, 10, 3, 4 }, { 5, 5, 1, 1 }, { 1, 3, 1, 3 }, { 10, 1, 1, 0 } };
    for(const auto& rCase : aCases)
    {
        TextureAnimSequence* pSequence = makeAnimSequence("walk", rCase.iFirst, rCase.iLast, rCase.iStep);
        EXPECT_EQ(pSequence->getFrameCount(), rCase.iExpected) << rCase.iFirst << ".." << rCase.iLast;
        EXPECT_EQ(pSequence->getTextureCount(), rCase.iExpected);
        pSequence->release();
    }

    TextureAnimSequence* pWalk = makeAnimSequence("walk", 1, 10, 3);
    std::string strName;
    // The argument is an offset added to the first frame number (1 + 4 = 5), written with four
    // digits; getNameFromProgress instead scales the progress by the frame count and multiplies by
    // the step.
    pWalk->getName(4, strName);
    EXPECT_EQ(strName, "walk0005.png");
    pWalk->getNameFromProgress(0.5f, strName); // int(4 * 0.5) * 3 = offset 6
    EXPECT_EQ(strName, "walk0007.png");
    pWalk->release();
}

TEST_F(TextureAnimSequenceTest, AtlasCellsAndTheirEdgeCases)
{
    // A 256 x 128 sheet cut into 64 x 64 frames has 4 columns and 2 rows.
    myFolder.writeImage("sheet.png", 256, 128, 0xffffffff);
    TextureAnimSequence* pAtlas = makeAnimSequence("sheet", 1, 1, 1, 64, 64, myFolder.path().c_str());
    pAtlas->ensureLoaded();
    ASSERT_EQ(pAtlas->getFileWidth(), 256);
    EXPECT_EQ(pAtlas->getWidth(), 64.0f);
    VeltoCore::SUVSet uvFrame;
    uvFrame.flags = 7;
    // Frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1, so u runs 64/256 to 128/256 and v runs 64/128
    // to 128/128.
    unsigned int iTexture = pAtlas->getFrame(5, uvFrame);
    EXPECT_EQ(iTexture, pAtlas->getTextureNames()[0]);
    expectUV(uvFrame, 0.25f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(uvFrame.flags, 7) << "the flag byte is left alone";
    pAtlas->getFrame(9, uvFrame); // a row past the image
    // 9 = 2 x 4 + 1: column 1 again, row 2 starting at v = 128 / 128 = 1.0, and the row is not
    // clamped to the image.
    expectUV(uvFrame, 0.25f, 1.0f, 0.5f, 1.5f);
    pAtlas->release();

    // No image (file width 0): no columns to divide by, empty coordinates.
    TextureAnimSequence* pMissing = makeAnimSequence("missing", 1, 1, 1, 64, 64, myFolder.path().c_str());
    {
        // The capture gathers the log lines written while it is in scope; the block ends it before
        // the later checks.
        VeltoCore::Logger::Capture capture;
        pMissing->ensureLoaded();
        // The line names the file looked for, not only the texture.
        EXPECT_TRUE(capture.contains("texture 'anim': no image file " + myFolder.path() + "/missing.png")) << ::testing::PrintToString(capture.lines());
    }
    // Loading counts as done even though no image was found.
    EXPECT_TRUE(pMissing->isLoaded());
    EXPECT_EQ(pMissing->getFileWidth(), 0);
    pMissing->getFrame(3, uvFrame);
    expectUV(uvFrame, 0, 0, 0, 0);
    pMissing->release();

    // An image narrower than one frame counts as one column.
    myFolder.writeImage("narrow.png", 32, 128, 0xffffffff);
    TextureAnimSequence* pNarrow = makeAnimSequence("narrow", 1, 1, 1, 64, 64, myFolder.path().c_str());
    pNarrow->ensureLoaded();
    pNarrow->getFrame(1, uvFrame);
    // 32 / 64 leaves one column, so frame 1 falls in row 1 (v 0.5 to 1.0) and u stretches to 64 /
    // 32 = 2.0.
    expectUV(uvFrame, 0.0f, 0.5f, 2.0f, 1.0f);
    pNarrow->release();
}

TEST_F(TextureAnimSequenceTest, NumberedFramesLoadOneTextureEachAndClamp)
{
    myFolder.writeImage("walk0001.png", 2, 2, 0xff0000ff);
    myFolder.writeImage("walk0003.png", 4, 2, 0x00ff00ff);
    // From 1 to 3 by 2 gives frames 1 and 3, one texture for each file.
    TextureAnimSequence* pWalk = makeAnimSequence("walk", 1, 3, 2, -1, -1, myFolder.path().c_str());
    pWalk->ensureLoaded();
    ASSERT_EQ(pWalk->getTextureCount(), 2);
    const std::vector<unsigned int>& rNames = pWalk->getTextureNames();
    EXPECT_NE(rNames[0], rNames[1]);
    // The coordinates and flags are preset to other values to show getFrame overwrites them; index
    // -3 clamps to the first frame, whose texture is used whole.
    VeltoCore::SUVSet uvFrame(0.5f, 0.5f, 0.5f, 0.5f, 3);
    EXPECT_EQ(pWalk->getFrame(-3, uvFrame), rNames[0]);
    expectUV(uvFrame, 0, 0, 1, 1);
    EXPECT_EQ(uvFrame.flags, 0);
    EXPECT_EQ(pWalk->getFrame(2, uvFrame), rNames[1]);
    // int(2 x 0.99) = 1, the second frame.
    EXPECT_EQ(pWalk->getFrameFromProgress(0.99f, uvFrame), rNames[1]);
    // The second frame file is 4 x 2; each texture holds its own image.
    GLint iWidth = 0;
    // Reading the width back from OpenGL shows the second texture was filled from the 4 x 2 file,
    // not the 2 x 2 one.
    glBindTexture(GL_TEXTURE_2D, rNames[1]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
    EXPECT_EQ(iWidth, 4);

    // Unloading gives the names back to OpenGL; destruction does too.
    pWalk->unloadTexture();
    EXPECT_FALSE(pWalk->isLoaded());
    // The name released by unloading no longer refers to a texture.
    EXPECT_FALSE(glIsTexture(rNames[0]));
    pWalk->ensureLoaded();
    unsigned int iReloaded = pWalk->getTextureNames()[0];
    EXPECT_TRUE(glIsTexture(iReloaded));
    pWalk->release();
    EXPECT_FALSE(glIsTexture(iReloaded));

    // A missing frame file is looked up once: one line for the sequence,
    // texture 0 for the frame, and later loads do not search again.
    TextureAnimSequence* pGap = makeAnimSequence("walk", 1, 3, 1, -1, -1, myFolder.path().c_str());
    {
        VeltoCore::Logger::Capture capture;
        // From 1 to 3 by 1 asks for walk0001, walk0002 and walk0003, and walk0002 was never
        // written.
        pGap->ensureLoaded();
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("1 of 3 frame files are missing (the first is 'walk0002'); those frames draw nothing"));
    }
    EXPECT_EQ(pGap->getTextureNames()[1], 0u);
    EXPECT_TRUE(glIsTexture(pGap->getTextureNames()[2]));
    // The missing file is written now, but the sequence remembers it as missing across the unload,
    // so the reload finds nothing new.
    myFolder.writeImage("walk0002.png", 2, 2, 0x0000ffff);
    pGap->unloadTexture();
    {
        VeltoCore::Logger::Capture capture;
        pGap->ensureLoaded();
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_EQ(pGap->getTextureNames()[1], 0u) << "not searched again";
    pGap->release();

    // No frames: nothing to load and texture 0.
    TextureAnimSequence* pNone = makeAnimSequence("walk", 3, 1, 1, -1, -1, myFolder.path().c_str());
    // From 3 to 1 has no frames, so any index gives texture 0.
    pNone->ensureLoaded();
    EXPECT_EQ(pNone->getFrame(0, uvFrame), 0u);
    pNone->release();
}

// A misspelt file name is found from the line that names the texture.
TEST_F(TextureAnimSequenceTest, MissingImageNamesTheTextureIdAndTheItemThatDeclaresIt)
{
    // The expected messages carry this file's path and the line of the item, so the item must come
    // from a file loaded here.
    const std::string strTextures = myFolder.path() + "/textures.xml";
    {
        std::ofstream file(strTextures, std::ios::binary);
        file << "<resources>\n"
                "  <texture id=\"buttonFrame\" PropertyFile=\"buttonFrmae\"/>\n"
                "  <texture id=\"walking\" PropertyFile=\"walk\" PropertyFirstFrame=\"1\" PropertyLastFrame=\"2\"/>\n"
                "</resources>\n";
    }
    VeltoCore::TResourceCollection<int, int> collection;
    ASSERT_TRUE(collection.loadFromFile(strTextures.c_str()));
    struct SCase
    {
        const char* myId;
        const char* myFile;
        int myLastFrame;
        std::string myExpected;
    };
    const SCase aCases[] = {
        { "buttonFrame", "buttonFrmae", 1, strTextures + ":2: texture 'buttonFrame': no image file " + myFolder.path() + "/buttonFrmae.png" },
        { "walking", "walk", 2, strTextures + ":3: texture 'walking': 2 of 2 frame files are missing (the first is 'walk0001')" },
    };
    for(const SCase& rCase : aCases)
    {
        // Built directly so each case passes its own id and the item the collection holds for it.
        TextureAnimSequence* pSequence = new TextureAnimSequence(rCase.myId, rCase.myFile, 1, rCase.myLastFrame, 1, -1, -1, false,
                                                                 VeltoUI::BlendModeNormal, true, 2, false,
                                                                 collection.getItemById(rCase.myId), myFolder.path().c_str());
        VeltoCore::Logger::Capture capture;
        pSequence->ensureLoaded();
        EXPECT_TRUE(capture.contains(rCase.myExpected)) << ::testing::PrintToString(capture.lines());
        pSequence->release();
    }
}

TEST_F(TextureAnimSequenceTest, ImageSearchWithAndWithoutDensitySuffix)
{
    std::string strFolder = myFolder.path() + "/gfx";
    // With density factor 2 the search tries the folder with the @2x suffix first, then the plain
    // folder; a name found in neither comes back bare.
    myFolder.writeImage("gfx@2x/both.png", 2, 2, 0xffffffff);
    myFolder.writeImage("gfx/both.png", 1, 1, 0xffffffff);
    myFolder.writeImage("gfx/lowonly.png", 1, 1, 0xffffffff);
    VeltoCore::setScreenDensityFactor(2);
    std::string strPath;
    TextureAnimSequence::makeImagePath("both", 1, false, strFolder.c_str(), strPath);
    EXPECT_EQ(strPath, strFolder + "@2x/both.png");
    TextureAnimSequence::makeImagePath("lowonly", 1, false, strFolder.c_str(), strPath);
    EXPECT_EQ(strPath, strFolder + "/lowonly.png");
    TextureAnimSequence::makeImagePath("nowhere", 1, false, strFolder.c_str(), strPath);
    EXPECT_EQ(strPath, "nowhere");
    // At the default density the suffixed folder is not looked at, so the 1 x 1 image is chosen.
    VeltoCore::resetScreenDensityFactor();
    TextureAnimSequence::makeImagePath("both", 1, false, strFolder.c_str(), strPath);
    EXPECT_EQ(strPath, strFolder + "/both.png");
}

// An application without a data folder (a script that gave none) finds
// the images of its textures where it finds its collections: in the current
// folder's graphics folder, not in the interpreter's folder.
TEST_F(TextureAnimSequenceTest, WithoutADataFolderImagesAreLookedForInTheCurrentFolder)
{
    myFolder.writeImage("graphics/here.png", 1, 1, 0xffffffff);
    // The current folder and the data folder setting are restored before the check, so a failed
    // expectation leaves neither changed for later tests.
    const std::filesystem::path pathWasCurrent = std::filesystem::current_path();
    std::filesystem::current_path(myFolder.path());
    VeltoCore::AppPaths::setIsExecutableFolderData(false);
    std::string strPath;
    // A null folder makes the search fall back to the graphics folder under the current folder.
    TextureAnimSequence::makeImagePath("here", 1, false, nullptr, strPath);
    VeltoCore::AppPaths::setIsExecutableFolderData(true);
    std::filesystem::current_path(pathWasCurrent);
    EXPECT_EQ(std::filesystem::path(strPath), std::filesystem::path(myFolder.path()) / "graphics/here.png");
}

TEST_F(TextureAnimSequenceTest, UnloadingWaitsFor900IdleTicks)
{
    myFolder.writeImage("idle.png", 1, 1, 0xffffffff);
    TextureAnimSequence* pIdle = makeAnimSequence("idle", 1, 1, 1, -1, -1, myFolder.path().c_str(), true);
    TextureAnimSequence* pKept = makeAnimSequence("idle", 1, 1, 1, -1, -1, myFolder.path().c_str(), false);
    // A sequence never loaded is not unloaded however late the clock.
    setClock0(5000);
    EXPECT_FALSE(pIdle->shouldUnload()) << "never loaded nor used";
    setClock0(100);
    pIdle->ensureLoaded();
    pKept->ensureLoaded();
    EXPECT_EQ(pIdle->getLastUse(), 100);
    struct
    {
        long long iClock;
        bool bUnload, bEmergency;
    } aCases[] = { { 102, false, false }, { 103, false, true }, { 1000, false, true }, { 1001, true, true } };
    for(const auto& rCase : aCases)
    {
        setClock0(rCase.iClock);
        EXPECT_EQ(pIdle->shouldUnload(), rCase.bUnload) << rCase.iClock;
        EXPECT_EQ(pIdle->shouldDoEmergencyUnload(), rCase.bEmergency) << rCase.iClock;
        EXPECT_FALSE(pKept->shouldUnload()) << "not unloadable";
    }
    // Marking use stamps the current tick 1001, so the sequence is no longer idle.
    pIdle->markUsed();
    EXPECT_FALSE(pIdle->shouldDoEmergencyUnload());
    pIdle->release();
    pKept->release();
}

TEST_F(TextureAnimSequenceTest, DefinitionGivesAlphaTestFlagsAndSubtileMap)
{
    VeltoCore::TResourceItem<int, int> itemDefinition("texture");
    itemDefinition.setBoolProp(VeltoUI::PropertyForceAlphaTest, true);
    // A one-row list of three values gives a map 3 wide and 1 high.
    itemDefinition.setFromString(VeltoUI::PropertySubtileMap, "[1, 2, 3]");
    TextureAnimSequence* pSequence = makeAnimSequence("tiles", 1, 1, 1, -1, -1, nullptr, false, &itemDefinition);
    EXPECT_TRUE(pSequence->getForceAlphaTest());
    EXPECT_FALSE(pSequence->getDisableAlphaTest());
    int iWidth = 0, iHeight = 0;
    const int* pMap = pSequence->getSubtileMap(iWidth, iHeight);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(iWidth, 3);
    EXPECT_EQ(iHeight, 1);
    EXPECT_EQ(pMap[2], 3);
    // release on a count of 0 (never added) destroys as well; with two
    // references the first release keeps it.
    pSequence->addRef();
    pSequence->addRef();
    pSequence->release();
    EXPECT_EQ(pSequence->getRefCount(), 1);
    pSequence->release();
}
