// Owning collections of polylines (one shape's rings) and of shapes.

#include "Beziers/TPolygon2DCollection.h"
#include "Beziers/TPolylineCollection.h"
#include "VeltoCore/SMatrix2D.h"

#include <gtest/gtest.h>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Lines = TPolylineCollection<SVector2D>;

namespace
{

// Replaces the polyline's points with the given ones and sets its hole flag.
void collectionFill(TPolyline2D<SVector2D>* pLine, std::initializer_list<SVector2D> points, bool bIsHole)
{
    pLine->assign(points.begin(), points.end());
    pLine->setIsHole(bIsHole);
}

} // namespace

TEST(PolylineCollection, AddAndAddress)
{
    Lines lines;
    EXPECT_EQ(lines.getNumLines(), 0);
    TPolyline2D<SVector2D>* pFirst = lines.addPolyline();
    TPolyline2D<SVector2D>* pSecond = lines.addPolyline();
    EXPECT_EQ(lines.getNumLines(), 2);
    EXPECT_EQ(lines.getLine(0), pFirst);
    EXPECT_EQ(lines.getLine(1), pSecond);
    EXPECT_TRUE(pSecond->empty());
    EXPECT_FALSE(pSecond->getIsHole());
    // Indices past the end and below zero both give nullptr rather than reading out of range.
    EXPECT_EQ(lines.getLine(2), nullptr);
    EXPECT_EQ(lines.getLine(-1), nullptr);
}

TEST(PolylineCollection, CopyIsIndependentAndKeepsHoles)
{
    Lines source;
    collectionFill(source.addPolyline(), { { 0, 0 }, { 4, 0 }, { 4, 4 } }, false);
    collectionFill(source.addPolyline(), { { 1, 1 }, { 2, 1 }, { 2, 2 } }, true);
    Lines copy;
    // The copy holds three one-point lines beforehand. Ending with two shows that copyFrom
    // replaces the lines rather than appending to them.
    for(int i = 0; i < 3; i++)
        collectionFill(copy.addPolyline(), { { 9, 9 } }, false);
    copy.copyFrom(source);
    ASSERT_EQ(copy.getNumLines(), 2);
    for(int i = 0; i < 2; i++)
    {
        // Distinct pointers with equal points and hole flags: each polyline is copied as a new
        // one.
        EXPECT_NE(copy.getLine(i), source.getLine(i));
        EXPECT_EQ(std::vector<SVector2D>(*copy.getLine(i)), std::vector<SVector2D>(*source.getLine(i)));
        EXPECT_EQ(copy.getLine(i)->getIsHole(), source.getLine(i)->getIsHole());
    }
    // Moving the copy by (1, 2) turns its (4, 0) into (5, 2), while the source keeps (4, 0).
    copy.translate(1, 2);
    EXPECT_EQ((*copy.getLine(0))[1], SVector2D(5, 2));
    EXPECT_EQ((*source.getLine(0))[1], SVector2D(4, 0)) << "the source stays";

    copy.copyFrom(copy);
    EXPECT_EQ(copy.getNumLines(), 2) << "a copy onto itself keeps its polylines";
    EXPECT_EQ((*copy.getLine(0))[1], SVector2D(5, 2));
}

TEST(PolylineCollection, EveryPolylineChangesAlike)
{
    Lines lines;
    collectionFill(lines.addPolyline(), { { 0, 0 }, { 1, 0 } }, false);
    // (5, 5) and (5, 5.01) are 0.01 apart, under the 0.1 tolerance, so removeCoincident later
    // leaves 2 of the 3 points.
    collectionFill(lines.addPolyline(), { { 5, 5 }, { 5, 5.01f }, { 6, 6 } }, false);
    lines.reverse();
    EXPECT_EQ(std::vector<SVector2D>(*lines.getLine(0)), (std::vector<SVector2D> { { 1, 0 }, { 0, 0 } }));
    EXPECT_EQ(std::vector<SVector2D>(*lines.getLine(1)), (std::vector<SVector2D> { { 6, 6 }, { 5, 5.01f }, { 5, 5 } }));
    lines.removeCoincident(0.1f);
    EXPECT_EQ(lines.getLine(1)->size(), 2u);
    // Scaling x by 2 and y by 3 maps the reversed first points: (1, 0) to (2, 0) and (6, 6) to
    // (12, 18).
    lines.transformBy(VeltoCore::SMatrix2D::scaling(2, 3));
    EXPECT_EQ((*lines.getLine(0))[0], SVector2D(2, 0));
    EXPECT_EQ((*lines.getLine(1))[0], SVector2D(12, 18));
}

TEST(PolylineCollection, PolygonCollectionOwnsItsShapes)
{
    TPolygon2DCollection<SVector2D> polygons;
    for(int i = 0; i < 3; i++)
    {
        Lines* pShape = polygons.addPolygon();
        collectionFill(pShape->addPolyline(), { { 0, 0 }, { 1, 0 }, { 1, 1 } }, false);
        collectionFill(pShape->addPolyline(), { { 0.2f, 0.2f }, { 0.4f, 0.2f }, { 0.4f, 0.4f } }, true);
    }
    EXPECT_EQ(polygons.getNumPolygons(), 3);
    EXPECT_EQ(polygons.getPolygon(2)->getNumLines(), 2);
    // Under AddressSanitizer a shape or polyline left behind shows as a leak.
    polygons.clear();
    EXPECT_EQ(polygons.getNumPolygons(), 0);
    // After clear, index 0 is out of range and gives nullptr.
    EXPECT_EQ(polygons.getPolygon(0), nullptr);
    // The collection takes new shapes after being cleared.
    polygons.addPolygon()->addPolyline();
    EXPECT_EQ(polygons.getNumPolygons(), 1);
}
