/*
 * Checks the small value records of the app layer. It covers a Material's defaults, scaling,
 * opacity, clearing, item round trip, cloning and copying, and an SColorList's string round trip
 * and edits. It also covers a UniqueIdGenerator's counter saved into both named and property-id
 * items, and SVertexInfo's premultiplied byte colours. Each test builds a record, drives it
 * through its methods and compares the fields directly, so a changed default, key name or rounding
 * rule shows up as a failed expectation.
 */
#include <gtest/gtest.h>

#include "App/PropertyRegistry.h"
#include "Basic/Material.h"
#include "Basic/SColorList.h"
#include "Basic/SVertexInfo.h"
#include "Basic/UniqueIdGenerator.h"
#include "Beziers/SBrushPoint.h"
#include "Beziers/SColorPoint.h"

#include <cmath>
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TResourceCollection.h"

using namespace VeltoUI;
using VeltoCore::TColor;
using NamedItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

TEST(Material, ConstructionClearAndScale)
{
    Material rMaterial(7);
    // The default name is built from the id through numberToString, and the next line expects 7.0f
    // to print with no decimal part.
    EXPECT_EQ(rMaterial.myName, "Material " + VeltoCore::StringUtils::numberToString(7.0f));
    EXPECT_EQ(rMaterial.myName, "Material 7");
    EXPECT_TRUE(rMaterial.myFillEnabled);
    EXPECT_EQ(rMaterial.myFillColor, (TColor<float, 1>(0, 0, 0, 1)));
    EXPECT_FALSE(rMaterial.myStrokeEnabled);
    EXPECT_FALSE(rMaterial.myStrokeDashEnabled);
    EXPECT_EQ(rMaterial.myStrokeThickness, 1);

    rMaterial.myStrokePattern = {2, 4};
    // scale multiplies both the thickness and every dash length: 1 becomes 1.5 and {2, 4} becomes
    // {3, 6}.
    rMaterial.scale(1.5f);
    EXPECT_EQ(rMaterial.myStrokeThickness, 1.5f);
    EXPECT_EQ(rMaterial.myStrokePattern, (std::vector<float>{3, 6}));
    rMaterial.myFillColor.a = 0.8f;
    // multiplyByOpacity multiplies the alpha of both colours: fill 0.8 × 0.5 = 0.4, and the stroke
    // alpha reads 0.5 afterwards, so its default alpha must be 1.
    rMaterial.multiplyByOpacity(0.5f);
    EXPECT_FLOAT_EQ(rMaterial.myFillColor.a, 0.4f);
    EXPECT_FLOAT_EQ(rMaterial.myStrokeColor.a, 0.5f);

    // clear resets the id to 0 and the fill flag to false but leaves the dash pattern as scaled
    // above.
    rMaterial.clear();
    EXPECT_EQ(rMaterial.myId, 0);
    EXPECT_FALSE(rMaterial.myFillEnabled);
    EXPECT_EQ(rMaterial.myStrokePattern, (std::vector<float>{3, 6})) << "clear leaves the pattern";
}

TEST(Material, SaveLoadCopyAndCompare)
{
    Material rSource(12);
    rSource.myName = "Outline";
    rSource.myFillEnabled = false;
    rSource.myFillColor = TColor<float, 1>(0.25f, 0.5f, 0.75f, 1);
    rSource.myStrokeEnabled = true;
    rSource.myStrokeDashEnabled = true;
    rSource.myStrokeColor = TColor<float, 1>(1, 0, 0, 0.5f);
    rSource.myStrokeThickness = 2.5f;
    rSource.myStrokePattern = {1, 0.5f, 3};

    NamedItem rItem;
    // The item keeps the id under svMatId, checked below; loadFromItem reads the content but
    // leaves the loading object's own id.
    rSource.saveToItem(rItem);
    Material rLoaded(99);
    rLoaded.loadFromItem(rItem);
    EXPECT_TRUE(rLoaded.isEqualContentTo(rSource));
    EXPECT_EQ(rLoaded.myName, "Outline");
    EXPECT_EQ(rLoaded.myId, 99) << "loading keeps the id";
    EXPECT_EQ(rItem.getAsLong("svMatId"), 12);

    // cloneSelf returns a new heap object that the unique_ptr now owns; unlike loading, the clone
    // carries the source's id and name.
    std::unique_ptr<Material> pClone(rSource.cloneSelf());
    EXPECT_TRUE(pClone->isEqualContentTo(rSource));
    EXPECT_EQ(pClone->myId, 12);
    EXPECT_EQ(pClone->myName, "Outline");

    Material rCopy(3);
    // With both flags false, copyFrom copies the content only: the target keeps its own id 3 and
    // its default name.
    rCopy.copyFrom(rSource, false, false);
    EXPECT_TRUE(rCopy.isEqualContentTo(rSource));
    EXPECT_EQ(rCopy.myId, 3);
    EXPECT_EQ(rCopy.myName, "Material 3");

    // Content differences that matter, one at a time.
    rCopy.myStrokePattern.push_back(1);
    // isEqualContentTo also compares the pattern's length, so one extra dash is enough to make the
    // records differ.
    EXPECT_FALSE(rCopy.isEqualContentTo(rSource));
    rCopy.copyFrom(rSource, false, false);
    // copyFrom restores everything first, so the stroke alpha is the only difference under test.
    rCopy.myStrokeColor.a = 0.25f;
    EXPECT_FALSE(rCopy.isEqualContentTo(rSource));

    // Absent keys: flags false, thickness 0, colours unchanged, no pattern.
    NamedItem rEmpty;
    // rLoaded still holds the source's content from the earlier load, which is how the colour
    // check below shows that absent colour keys leave colours unchanged.
    rLoaded.loadFromItem(rEmpty);
    EXPECT_EQ(rLoaded.myStrokeThickness, 0);
    EXPECT_FALSE(rLoaded.myStrokeEnabled);
    EXPECT_FALSE(rLoaded.myFillEnabled);
    EXPECT_EQ(rLoaded.myStrokeColor, rSource.myStrokeColor);
    EXPECT_TRUE(rLoaded.myStrokePattern.empty());
}

TEST(SColorList, RoundTripAndEdits)
{
    SColorList rList;
    rList.myEntries.push_back({false, true, TColor<float, 1>(1, 0, 0, 1)});
    rList.myEntries.push_back({false, false, TColor<float, 1>(0, 1, 0, 0.5f)});
    rList.myEntries.push_back({false, true, TColor<float, 1>(0, 0, 1, 1)});
    std::string strText;
    rList.saveToString(strText);

    SColorList rLoaded;
    ASSERT_TRUE(rLoaded.loadFromString(strText.c_str()));
    ASSERT_EQ(rLoaded.myEntries.size(), 3u);
    for(size_t iEntry = 0; iEntry < 3; iEntry++)
    {
        // Only the enabled flag and the colour are compared; the first brace field of each entry
        // is not checked after the round trip.
        EXPECT_EQ(rLoaded.myEntries[iEntry].myIsEnabled, rList.myEntries[iEntry].myIsEnabled);
        EXPECT_EQ(rLoaded.myEntries[iEntry].myColor, rList.myEntries[iEntry].myColor);
    }
    // The loaded list remembers the exact text it was read from.
    EXPECT_EQ(rLoaded.myText, strText);

    std::vector<TColor<float, 1>> vecColors;
    // toColorVector keeps only the enabled entries, in order: entries 0 and 2, red and blue.
    rLoaded.toColorVector(vecColors);
    EXPECT_EQ(vecColors, (std::vector<TColor<float, 1>>{{1, 0, 0, 1}, {0, 0, 1, 1}}));

    // Deleting index 0 shifts the rest down, so the old entry 2 (blue) is now at index 1.
    rLoaded.deleteColor(0);
    ASSERT_EQ(rLoaded.myEntries.size(), 2u);
    EXPECT_EQ(rLoaded.myEntries[1].myColor, (TColor<float, 1>(0, 0, 1, 1)));
    VeltoCore::Logger::Capture rCapture;
    // With two entries left, indices 2 and -1 are out of range: each is refused with one error
    // line and the list stays the same.
    rLoaded.deleteColor(2);
    rLoaded.deleteColor(-1);
    EXPECT_EQ(rLoaded.myEntries.size(), 2u);
    EXPECT_EQ(rCapture.linesAtLeast(VeltoCore::LogLevelError).size(), 2u);

    // clear empties the entries but keeps myText from the last load.
    rLoaded.clear();
    EXPECT_TRUE(rLoaded.myEntries.empty());
    EXPECT_EQ(rLoaded.myText, strText);

    // An empty list saves as the bare item and loads back empty.
    SColorList rEmpty;
    // strText is overwritten with the empty list's text; loading it succeeds, unlike the texts in
    // the next test.
    rEmpty.saveToString(strText);
    EXPECT_TRUE(rLoaded.loadFromString(strText.c_str()));
    EXPECT_TRUE(rLoaded.myEntries.empty());
}

TEST(SColorList, TextsThatHoldNoList)
{
    SColorList rList;
    rList.myEntries.resize(2);
    // Each text must make loadFromString return false and leave no entries; the two entries set up
    // first show that a failed load clears the list.
    for(const char* pcsText : {(const char*)nullptr, "", "__none__"})
    {
        EXPECT_FALSE(rList.loadFromString(pcsText));
        EXPECT_TRUE(rList.myEntries.empty());
    }
    // Unterminated text and a document with no colList are both refused; the capture collects
    // whatever these failures log.
    VeltoCore::Logger::Capture rCapture;
    EXPECT_FALSE(rList.loadFromString("<resources><colList"));
    EXPECT_FALSE(rList.loadFromString("<resources></resources>"));

    // Entries without values read disabled and black.
    EXPECT_TRUE(rList.loadFromString("<resources><colList id=\"colList\"><c id=\"c0\"/></colList></resources>"));
    ASSERT_EQ(rList.myEntries.size(), 1u);
    EXPECT_FALSE(rList.myEntries[0].myIsEnabled);
    EXPECT_EQ(rList.myEntries[0].myColor, (TColor<float, 1>(0, 0, 0, 1)));
}

TEST(UniqueIdGenerator, SavesItsLastIdInBothItemKinds)
{
    UniqueIdGenerator rGenerator;
    // generateId returns the last id plus one: 0 gives 1, and after setLastId(5000000000) it gives
    // 5000000001, a value that needs more than 32 bits.
    EXPECT_EQ(rGenerator.generateId(), 1);
    rGenerator.setLastId(5000000000LL);
    EXPECT_EQ(rGenerator.generateId(), 5000000001LL);

    NamedItem rNamed;
    VeltoCore::TResourceItem<int, int> rById;
    // The two overloads store the same value, in the named item under "svUIGLastId" and in the
    // int-keyed item under PropertySvLastId.
    rGenerator.saveToResourceItem(rNamed);
    rGenerator.saveToResourceItem(rById);
    EXPECT_EQ(rNamed.getAsLong("svUIGLastId"), 5000000001LL);
    EXPECT_EQ(rById.getAsLong(PropertySvLastId), 5000000001LL);

    UniqueIdGenerator rLoaded;
    rLoaded.loadFromItem(rNamed);
    EXPECT_EQ(rLoaded.getLastId(), 5000000001LL);
    // Reset to 0 first so that the second load has to set the value itself.
    rLoaded.setLastId(0);
    rLoaded.loadFromItem(rById);
    EXPECT_EQ(rLoaded.getLastId(), 5000000001LL);
    // An item without the key sets the last id back to 0 rather than leaving it unchanged.
    rLoaded.loadFromItem(NamedItem());
    EXPECT_EQ(rLoaded.getLastId(), 0);
}

TEST(SVertexInfo, PremultipliedColourBytes)
{
    struct SCase
    {
        float myColor[4];
        uint8_t myBytes[4];
    };
    // Expected bytes are channel × alpha × 255, truncated: 1 × 0.5 × 255 = 127.5 gives 127, 0.5 ×
    // 0.5 × 255 = 63.75 gives 63, and alpha 0.5 gives 127; zero alpha zeroes every channel, and
    // values out of range or NaN clamp to 0..255.
    const SCase aCases[] = {
        {{1, 0.5f, 0, 0.5f}, {127, 63, 0, 127}},
        {{1, 1, 1, 1}, {255, 255, 255, 255}},
        {{0.2f, 0.4f, 0.6f, 0}, {0, 0, 0, 0}},
        // Out of range and NaN stay inside the byte range.
        {{2, -1, NAN, 1}, {255, 0, 0, 255}},
    };
    for(const SCase& rCase : aCases)
    {
        SVertexInfo rVertex;
        rVertex.u = 0.25f;
        rVertex.setPremultipliedColor(rCase.myColor[0], rCase.myColor[1], rCase.myColor[2], rCase.myColor[3]);
        for(int iChannel = 0; iChannel < 4; iChannel++)
            EXPECT_EQ(rVertex.color[iChannel], rCase.myBytes[iChannel]) << "channel " << iChannel;
        // u keeps 0.25 because setting the colour writes only the colour bytes.
        EXPECT_EQ(rVertex.u, 0.25f);
    }
}

TEST(SVertexInfo, CopyFromPolylinePoints)
{
    SVertexInfo rVertex;
    rVertex.u = 0.25f;
    rVertex.v = 0.75f;
    rVertex.setPremultipliedColor(1, 1, 1, 1);

    // A brush point carries no colour: only the position changes.
    SBrushPoint rBrush;
    rBrush.myPosition = VeltoCore::SVector2D(3.5f, -2.0f);
    rBrush.myAttribute1 = 9.0f;
    // Copying from a brush point sets x and y from myPosition; myAttribute1 and the existing
    // colour bytes are left alone.
    rVertex.copyFrom(rBrush);
    EXPECT_EQ(rVertex.x, 3.5f);
    EXPECT_EQ(rVertex.y, -2.0f);
    for(int iChannel = 0; iChannel < 4; iChannel++)
        EXPECT_EQ(rVertex.color[iChannel], 255) << "channel " << iChannel;

    // A colour point gives its colour premultiplied by its alpha.
    SColorPoint rColored;
    rColored.myPosition = VeltoCore::SVector2D(10.0f, 20.0f);
    rColored.myColor = TColor<float, 1>(1.0f, 0.5f, 0.2f, 0.5f);
    rVertex.copyFrom(rColored);
    EXPECT_EQ(rVertex.x, 10.0f);
    EXPECT_EQ(rVertex.y, 20.0f);
    // 0.2 × 0.5 × 255 = 25.5 gives 25; the other channels match the first case of the previous
    // test.
    const uint8_t aExpected[4] = {127, 63, 25, 127};
    for(int iChannel = 0; iChannel < 4; iChannel++)
        EXPECT_EQ(rVertex.color[iChannel], aExpected[iChannel]) << "channel " << iChannel;
    EXPECT_EQ(rVertex.u, 0.25f);
    EXPECT_EQ(rVertex.v, 0.75f);
}
