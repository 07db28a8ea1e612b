// The OBJ, MTL and clip readers on small fixtures, the malformed fixtures
// of tests/fixtures/malformed, and the texture base names of material files.

#include "3d/ThreeDTestSupport.h"

#include "3D/CachedFrame3D.h"
#include "3D/CachedPart3D.h"
#include "3D/SObjInfo3D.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

namespace
{

using VeltoCore::SVector3D;
using VeltoTest::ClipWriter;
using VeltoTest::TempFolder;
using VeltoUI::CachedFrame3D;
using VeltoUI::CachedPart3D;
using VeltoUI::SVertex3D;

SVector3D g_svUnitScale(1.0f, 1.0f, 1.0f);

// Loads OBJ text with unit scale and no flip by default; no material source is given and both
// flags stay false.
bool loadObj(CachedFrame3D& rFrame, const std::string& strText, const char* pcsPath = "test.obj", SVector3D svScale = g_svUnitScale,
             bool bFlipAll = false)
{
    return rFrame.loadFromObjText(strText, pcsPath, nullptr, false, false, svScale, bFlipAll);
}

TEST(ObjReader, FaceTakesItsCornersFromTheThreeLists)
{
    CachedFrame3D frame;
    // Each face corner is a position/texture/normal triple, each index counting from 1 into its
    // own list.
    ASSERT_TRUE(loadObj(frame, std::string("v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\n"
                                           "vn 1 0 0\nvn 0 1 0\nvn 0 0 1\nf 1/1/1 2/2/2 3/3/3\n")));
    ASSERT_EQ(frame.getNumParts(), 1);
    CachedPart3D* pPart = frame.getPart(0);
    ASSERT_EQ(pPart->getNumVertices(), 3);
    const SVertex3D* v = pPart->getVertices();
    EXPECT_EQ(v[0].x, 1.0f);
    EXPECT_EQ(v[1].y, 5.0f);
    EXPECT_EQ(v[2].z, 9.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.3f);
    EXPECT_FLOAT_EQ(v[2].v, 0.6f);
    EXPECT_EQ(v[0].nx, 1.0f);
    EXPECT_EQ(v[2].nz, 1.0f);
    // There is a single part, and asking past the end gives null.
    EXPECT_EQ(frame.getPart(1), nullptr);
}

TEST(ObjReader, LinesEndAtLineFeedsCarriageReturnsOrBoth)
{
    const std::string strLines[] = { "v 1 2 3", "v 4 5 6", "v 7 8 9", "vt 0.1 0.2", "vt 0.3 0.4", "vt 0.5 0.6",
                                     "vn 1 0 0", "vn 0 1 0", "vn 0 0 1", "f 1/1/1 2/2/2 3/3/3" };
    for(const char* pcsEnd : { "\n", "\r\n", "\r" })
    {
        // Names the line-end style, LF, CRLF or CR, in any failure output.
        SCOPED_TRACE(pcsEnd[0] == '\n' ? "LF" : (pcsEnd[1] ? "CRLF" : "CR"));
        std::string strText;
        for(const std::string& strLine : strLines)
            strText += strLine + pcsEnd;
        CachedFrame3D frame;
        ASSERT_TRUE(loadObj(frame, strText));
        ASSERT_EQ(frame.getNumParts(), 1);
        ASSERT_EQ(frame.getPart(0)->getNumVertices(), 3);
        const SVertex3D* v = frame.getPart(0)->getVertices();
        EXPECT_EQ(v[0].x, 1.0f);
        EXPECT_EQ(v[2].z, 9.0f);
        EXPECT_FLOAT_EQ(v[1].u, 0.3f);
        EXPECT_FLOAT_EQ(v[2].v, 0.6f);
        EXPECT_EQ(v[1].ny, 1.0f);
    }

    // A faulty face on the third line is reported on line 3 whatever the
    // line ends are.
    for(const char* pcsEnd : { "\r\n", "\r" })
    {
        VeltoCore::Logger::Capture capture;
        CachedFrame3D frame;
        loadObj(frame, std::string("v 0 0 0") + pcsEnd + "# comment" + pcsEnd + "f 1/1/1" + pcsEnd, "ends.obj");
        EXPECT_TRUE(capture.contains("ends.obj:3: expected a face of nine indices")) << (pcsEnd[1] ? "CRLF" : "CR");
    }

    CachedFrame3D materials;
    // Material text with only CR line ends; both materials must still be split out.
    ASSERT_TRUE(materials.loadMaterialsFromText("newmtl hull\rKd 1 1 1\rmap_Kd wood0001.png\rnewmtl deck\rmap_Kd deck0001.png", "cr.mtl"));
    ASSERT_NE(materials.findMaterial("hull"), nullptr);
    EXPECT_EQ(materials.findMaterial("hull")->myDiffuseTextureFile, "wood0001.png");
    ASSERT_NE(materials.findMaterial("deck"), nullptr);
    EXPECT_EQ(materials.findMaterial("deck")->myDiffuseTextureFile, "deck0001.png");
}

TEST(ObjReader, GroupsAndMaterialsCloseParts)
{
    CachedFrame3D frame;
    // 'g' and 'usemtl' each start a new part but 's' does not, so part a gets 6 vertices from its
    // two faces and the usemtl face forms a third part.
    std::string strText = std::string(VeltoTest::objTriangleLists()) + "g a\nf 1/1/1 2/2/2 3/3/3\ns 1\nf 1/1/1 2/2/2 3/3/3\n" +
                          "g b\nf 1/1/1 2/2/2 3/3/3\nusemtl m\nf 3/3/3 2/2/2 1/1/1\n";
    ASSERT_TRUE(loadObj(frame, strText));
    ASSERT_EQ(frame.getNumParts(), 3);
    EXPECT_EQ(frame.getPart(0)->getName(), "a");
    EXPECT_EQ(frame.getPart(0)->getNumVertices(), 6);
    EXPECT_EQ(frame.getPart(1)->getName(), "b");
    EXPECT_EQ(frame.getPart(1)->getNumVertices(), 3);
    EXPECT_EQ(frame.getPart(2)->getNumVertices(), 3);
    // Empty text yields no part, and the load fails.
    EXPECT_FALSE(loadObj(frame, ""));
}

TEST(ObjReader, MaterialFilesResolveNextToTheObjWithEitherSeparator)
{
    TempFolder folder;
    folder.write("ship.mtl", "newmtl hull\nKd 1 1 1\nmap_Kd textures/wood0001.png\nnewmtl bare\n");
    std::string strObj = folder.write("ship0001.obj", std::string("mtllib ship.mtl\n") + VeltoTest::objTriangleLists() + "usemtl hull\nf 1/1/1 2/2/2 3/3/3\n");
    CachedFrame3D frame;
    ASSERT_TRUE(frame.loadFromObjFile(strObj.c_str(), nullptr, false, false, g_svUnitScale, false));
    // The mtllib name resolves against the OBJ file's own folder.
    EXPECT_EQ(frame.getMtlPath(), folder.file("ship.mtl"));
    ASSERT_NE(frame.findMaterial("hull"), nullptr);
    // The whole argument, folders included; only materials with a texture.
    EXPECT_EQ(frame.findMaterial("hull")->myDiffuseTextureFile, "textures/wood0001.png");
    EXPECT_EQ(frame.findMaterial("bare"), nullptr);
    EXPECT_EQ(frame.getPart(0)->getMaterial().myDiffuseTextureFile, "textures/wood0001.png");

    CachedFrame3D backslashes;
    loadObj(backslashes, "mtllib ship.mtl\n", "models\\ship\\ship0001.obj");
    EXPECT_EQ(backslashes.getMtlPath(), "models\\ship\\ship.mtl");
    CachedFrame3D none;
    EXPECT_FALSE(none.loadFromObjFile(folder.file("missing.obj").c_str(), nullptr, false, false, g_svUnitScale, false));
}

TEST(ObjReader, TextureBaseNames)
{
    // The base name drops the folder, the extension, a four-digit frame suffix, and a leading
    // number only when - or _ follows it. So '02-metal0001.png' gives 'metal', '12340001.png'
    // keeps '1234', and a name that is only a suffix or only digits gives ''.
    struct SCase
    {
        const char* myFile;
        const char* myBase;
    } aCases[] = { { "C:\\tex\\02-metal0001.png", "metal" }, { "textures/wood0001.png", "wood" }, { "01_wood0001.png", "wood" },
                   { "1234", "" }, { "abc.png", "abc" }, { "0001.png", "" }, { "12340001.png", "1234" } };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(CachedPart3D::getTextureBaseName(rCase.myFile), rCase.myBase) << rCase.myFile;
    std::string strId = "x";
    // With a null target nothing loads: null comes back and the id is cleared.
    EXPECT_EQ(CachedPart3D::loadTextureInto(nullptr, "wood0001.png", strId, nullptr, nullptr), nullptr);
    EXPECT_TRUE(strId.empty());
}

TEST(ObjReader, NegativeScaleMirrorsAndRestoresTheWinding)
{
    // Counter-clockwise seen from +z, normals +z: agrees.
    CachedFrame3D frame;
    ASSERT_TRUE(loadObj(frame, std::string(VeltoTest::objTriangleLists()) + "f 1/1/1 2/2/2 3/3/3\n", "m.obj", SVector3D(-1.0f, 1.0f, 1.0f)));
    const SVertex3D* v = frame.getPart(0)->getVertices();
    // Mirrored x, negated normal x; first and last corner swapped.
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 1.0f);
    EXPECT_EQ(v[2].x, 0.0f);
    EXPECT_EQ(v[2].y, 0.0f);
    EXPECT_EQ(v[1].x, -1.0f);
    SVector3D svUnused;
    EXPECT_EQ(CachedPart3D::getPolyOrientation(v, svUnused), 2);

    CachedFrame3D flipped;
    // bFlipAll with unit scale gives orientation 1, where the mirrored load above gives 2.
    ASSERT_TRUE(loadObj(flipped, std::string(VeltoTest::objTriangleLists()) + "f 1/1/1 2/2/2 3/3/3\n", "f.obj", g_svUnitScale, true));
    EXPECT_EQ(CachedPart3D::getPolyOrientation(flipped.getPart(0)->getVertices(), svUnused), 1);
}

TEST(ObjReader, MalformedFacesAreSkippedWithFileAndLine)
{
    VeltoCore::Logger::Capture capture;
    std::string strPath = VELTO_FIXTURES_DIR "/malformed/bad_faces.obj";
    CachedFrame3D frame;
    // The load still succeeds: bad faces are skipped, one good triangle remains, and each skipped
    // face logs its file and line.
    ASSERT_TRUE(frame.loadFromObjFile(strPath.c_str(), nullptr, false, false, g_svUnitScale, false));
    ASSERT_EQ(frame.getNumParts(), 1);
    EXPECT_EQ(frame.getPart(0)->getNumVertices(), 3);
    std::vector<std::string> vecLines = capture.lines();
    // Exactly four log lines, one for each bad face.
    ASSERT_EQ(vecLines.size(), 4u);
    EXPECT_TRUE(capture.contains(strPath + ":11: expected a face of nine indices"));
    EXPECT_TRUE(capture.contains(strPath + ":12: expected a position index from 1 to 3, found '0'"));
    EXPECT_TRUE(capture.contains(strPath + ":13: expected a position index from 1 to 3, found '-1'"));
    EXPECT_TRUE(capture.contains(strPath + ":14: expected a normal index from 1 to 3, found '4'"));
}

class ClipFrames : public ::testing::Test
{
protected:
    // The template is one triangle in a part named 'body'; clip frames take part names and texture
    // coordinates from it.
    void SetUp() override
    {
        ASSERT_TRUE(loadObj(myTemplate, std::string(VeltoTest::objTriangleLists()) + "g body\nf 1/1/1 2/2/2 3/3/3\n"));
    }
    CachedFrame3D myTemplate;
};

TEST_F(ClipFrames, RecordReplacesPositionsAndNormalsAndAddsExtraParts)
{
    ClipWriter clip;
    // A part count of 3 against the template's 1: part 0 has 3 vertices, then an extra part with 1
    // vertex and a third part with 4.
    clip.i32(3).i32(3).vertex(1, 1, 1).vertex(2, 2, 2).vertex(3, 3, 3).i32(1).vertex(9, 9, 9).i32(4).vertex(0, 0, 0).vertex(0, 0, 0).vertex(0, 0, 0).vertex(5, 5, 5);
    CachedFrame3D frame;
    int iOffset = 0;
    ASSERT_TRUE(frame.loadFromClipFile(clip.bytes().data(), clip.size(), iOffset, &myTemplate, "c.clp"));
    // The offset moves past every byte read, so several frames can be read in turn from one
    // buffer.
    EXPECT_EQ(iOffset, clip.size());
    ASSERT_EQ(frame.getNumParts(), 3);
    EXPECT_EQ(frame.getPart(0)->getName(), "body");
    EXPECT_EQ(frame.getPart(1)->getName(), "extraPart1");
    EXPECT_EQ(frame.getPart(2)->getName(), "extraPart2");
    const SVertex3D* v = frame.getPart(0)->getVertices();
    EXPECT_EQ(v[1].x, 2.0f);
    // u and v come from the template.
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(frame.getPart(1)->getNumVertices(), 1);
    // The fourth vertex of the third part is new: u = v = 0.
    const SVertex3D& rExtra = frame.getPart(2)->getVertices()[3];
    EXPECT_EQ(rExtra.x, 5.0f);
    EXPECT_EQ(rExtra.u, 0.0f);
    EXPECT_EQ(rExtra.v, 0.0f);
}

TEST_F(ClipFrames, BadRecordsAreRefusedWithTheOffset)
{
    // Each bad record logs the offset where reading stopped and the range allowed there. The
    // vertex limit follows the bytes still unread: after i32(1).i32(2), one vertex's worth
    // remains, so 0 to 1.
    struct SCase
    {
        const char* myName;
        ClipWriter myData;
        const char* myExpected;
    } aCases[] = {
        { "negative parts", ClipWriter().i32(-1), "offset 0: expected a part count of 0 to 0" },
        { "too many parts", ClipWriter().i32(2).i32(0), "offset 0: expected a part count of 0 to 1" },
        { "huge vertex count", ClipWriter().i32(1).i32(0x7fffffff), "offset 4: expected a vertex count of 0 to 0" },
        { "truncated vertices", ClipWriter().i32(1).i32(2).vertex(1, 1, 1), "offset 4: expected a vertex count of 0 to 1" },
        { "no count", ClipWriter(), "offset 0: expected a part count (4 bytes)" },
    };
    for(SCase& rCase : aCases)
    {
        VeltoCore::Logger::Capture capture;
        CachedFrame3D frame;
        int iOffset = 0;
        EXPECT_FALSE(frame.loadFromClipFile(rCase.myData.bytes().data(), rCase.myData.size(), iOffset, &myTemplate, "bad.clp")) << rCase.myName;
        EXPECT_TRUE(capture.contains(std::string("bad.clp: ") + rCase.myExpected)) << rCase.myName << ": " << capture.lines().at(0);
    }
    VeltoCore::Logger::Capture capture;
    CachedFrame3D empty;
    CachedFrame3D frame;
    int iOffset = 0;
    ClipWriter onePart;
    onePart.i32(1).i32(0);
    // A template with no parts is refused, even for a record of one part with zero vertices.
    EXPECT_FALSE(frame.loadFromClipFile(onePart.bytes().data(), onePart.size(), iOffset, &empty, "bad.clp"));
    EXPECT_TRUE(capture.contains("expected a template frame with parts"));
}

TEST(Part3D, BoundsCentroidsAreasAndCopies)
{
    CachedFrame3D frame;
    ASSERT_TRUE(loadObj(frame, std::string(VeltoTest::objTriangleLists()) + "f 1/1/1 2/2/2 3/3/3\n"));
    CachedPart3D* pPart = frame.getPart(0);
    // The unit right triangle has area 0.5.
    EXPECT_FLOAT_EQ(pPart->getTotalArea(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(pPart->getTotalArea(3, 3), 0.0f);
    // Three vertices of 32 bytes plus 4 for the part; the frame adds another 4.
    EXPECT_EQ(pPart->getDataMemUsage(), 3 * 32 + 4);
    EXPECT_EQ(frame.getDataMemUsage(), 3 * 32 + 8);
    frame.translate(2.0f, 0.0f, 0.0f);
    VeltoCore::SBBox3D box;
    frame.getBBox(box);
    EXPECT_EQ(box.min.x, 2.0f);
    EXPECT_EQ(box.max.x, 3.0f);
    // Centring on the origin moves the x range 2 to 3 over to -0.5 to 0.5.
    frame.centerOnOrigin();
    frame.getBBox(box);
    EXPECT_EQ(box.min.x, -0.5f);
    SVector3D svCentroid;
    frame.computeCentroid(svCentroid);
    // The y values 0, 0 and 1 average 1/3. Centring the y box 0 to 1 subtracts 0.5, so the
    // centroid y is 1/3 - 0.5 = -1/6.
    EXPECT_FLOAT_EQ(svCentroid.y, -1.0f / 6.0f);

    CachedFrame3D empty;
    // A part with a null name and no vertices gives a centroid at the origin and an empty box.
    empty.addPart(nullptr);
    empty.computeCentroid(svCentroid);
    EXPECT_EQ(svCentroid, SVector3D(0.0f, 0.0f, 0.0f));
    empty.getBBox(box);
    EXPECT_TRUE(box.isEmpty());

    CachedFrame3D copy;
    copy.copyFrom(&frame);
    ASSERT_EQ(copy.getNumParts(), 1);
    EXPECT_EQ(copy.getPart(0)->getVertices()[1].x, frame.getPart(0)->getVertices()[1].x);
    VeltoUI::SObjInfo3D fragment;
    pPart->copyInto(nullptr, fragment, 1, 10);
    EXPECT_EQ(fragment.myNumVertices, 2);
    EXPECT_EQ(fragment.mySequence, nullptr);
}

} // namespace
