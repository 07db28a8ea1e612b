// The cache of named curves from "ResourceCurves" in flattened form.

#include "App/PropertyRegistry.h"
#include "Beziers/BezierCurveManager.h"
#include "Beziers/CurveType.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

#include <gtest/gtest.h>

using namespace VeltoUI;
using VeltoCore::SVector2D;

// Points the ResourceCurves collection at the fixture file once per suite, and reloads the shared
// manager before and after every test, so that no cached curve carries from one test into the
// next.
class BezierCurveManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(VeltoCore::ResourceManager::getInstance()->setCollectionSource(
            ResourceCurves, VELTO_FIXTURES_DIR "/ResourceCurves.xml", VeltoCore::FileSourceFullPath));
    }
    void SetUp() override { myManager->reloadAll(); }
    void TearDown() override { myManager->reloadAll(); }

    // The manager is one process-wide instance, and the fixture only keeps its pointer.
    BezierCurveManager* myManager = BezierCurveManager::getInstance();
};

TEST_F(BezierCurveManagerTest, OneManager)
{
    EXPECT_EQ(BezierCurveManager::getInstance(), myManager);
}

TEST_F(BezierCurveManagerTest, AMissingCurveGivesNothingAndIsTriedAgain)
{
    VeltoCore::Logger::Capture capture;
    // All four lookups fail the same way, and a miss is not cached, so each one reads the
    // definition again and logs again: four error lines.
    EXPECT_EQ(myManager->getCurveLength("noSuchCurve"), 0.0f);
    EXPECT_EQ(myManager->getLinearForm("noSuchCurve"), nullptr);
    EXPECT_EQ(myManager->getTangents("noSuchCurve"), nullptr);
    EXPECT_EQ(myManager->getDistances("noSuchCurve"), nullptr);
    // The curve reader logs each attempt: nothing was remembered.
    EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelError).size(), 4u);
    EXPECT_TRUE(capture.contains("noSuchCurve"));
    // A null name also returns null.
    EXPECT_EQ(myManager->getLinearForm(nullptr), nullptr);
}

TEST_F(BezierCurveManagerTest, ALineGivesPointsTangentsAndDistances)
{
    const std::vector<SVector2D>* pPoints = myManager->getLinearForm("line3040");
    ASSERT_NE(pPoints, nullptr);
    // A straight line flattens to its two end points. Both tangents are the unit direction (30,
    // 40) / 50 = (0.6, 0.8), and the distances run from 0 to the length 50.
    EXPECT_EQ(*pPoints, (std::vector<SVector2D> { { 0, 0 }, { 30, 40 } }));
    const std::vector<SVector2D>* pTangents = myManager->getTangents("line3040");
    ASSERT_NE(pTangents, nullptr);
    ASSERT_EQ(pTangents->size(), 2u);
    for(const SVector2D& rTangent : *pTangents)
    {
        EXPECT_NEAR(rTangent.x, 0.6f, 2e-3f);
        EXPECT_NEAR(rTangent.y, 0.8f, 2e-3f);
    }
    const std::vector<float>* pDistances = myManager->getDistances("line3040");
    ASSERT_NE(pDistances, nullptr);
    ASSERT_EQ(pDistances->size(), 2u);
    EXPECT_EQ((*pDistances)[0], 0.0f);
    EXPECT_NEAR((*pDistances)[1], 50.0f, 0.1f);
    // getCurveLength is the last of the accumulated distances.
    EXPECT_EQ(myManager->getCurveLength("line3040"), (*pDistances)[1]);
}

TEST_F(BezierCurveManagerTest, RecordsLiveUntilReload)
{
    const std::vector<SVector2D>* pFirst = myManager->getLinearForm("twoCubics");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_GT(pFirst->size(), 4u) << "the cubics are flattened";
    // Getting the same pointer on a second lookup shows that the record is cached. A copy is taken
    // before reloadAll so that the check after it does not rely on pFirst.
    EXPECT_EQ(myManager->getLinearForm("twoCubics"), pFirst) << "a second lookup answers the same list";
    EXPECT_EQ(myManager->getTangents("twoCubics")->size(), pFirst->size());
    EXPECT_EQ(myManager->getDistances("twoCubics")->size(), pFirst->size());
    std::vector<SVector2D> vecBefore = *pFirst;

    myManager->reloadAll();
    const std::vector<SVector2D>* pAgain = myManager->getLinearForm("twoCubics");
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(*pAgain, vecBefore) << "built again from the same definition";
}
