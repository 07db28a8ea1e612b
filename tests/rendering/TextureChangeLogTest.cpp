// The log of texture changes that kept frames read: texture names are each
// context's own, so a change noted in one context concerns the frames of
// that context only, a change noted with none of the platform's contexts
// current concerns every frame, and many changes in one context cost no
// other context its frames' changes.

#include "Rendering/GraphicsUtils.h"

#include "Platform/GLCurrentContext.h"
#include "Platform/HeadlessGLContext.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using VeltoUI::GraphicsUtils;

namespace
{

// The textures of the changes, in the order given.
std::vector<unsigned int> changedTextures(const std::vector<GraphicsUtils::STextureChange>& rChanges)
{
    std::vector<unsigned int> vecTextures;
    for(const GraphicsUtils::STextureChange& rChange : rChanges)
        vecTextures.push_back(rChange.myTexture);
    return vecTextures;
}

// The serial of a context just made (create leaves it current).
uint64_t madeContext(Platform::HeadlessGLContext& rContext)
{
    EXPECT_TRUE(rContext.create(16, 16)) << rContext.getFailure();
    return Platform::GLCurrentContext::getCurrent();
}

class TextureChangeLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myFirstSerial = madeContext(myFirst);
        mySecondSerial = madeContext(mySecond);
        myThirdSerial = madeContext(myThird);
        ASSERT_NE(myFirstSerial, Platform::GLCurrentContext::NoContext);
        ASSERT_NE(mySecondSerial, myFirstSerial);
        ASSERT_NE(myThirdSerial, mySecondSerial);
    }

    void TearDown() override
    {
        myFirst.destroy();
        mySecond.destroy();
        myThird.destroy();
        // The program's shared context is current again for the tests after.
        ASSERT_TRUE(VeltoTest::useGLContext(16, 16));
    }

    // iCount changes of texture iTexture noted with the context current
    // (null: none).
    void noteIn(Platform::HeadlessGLContext* pContext, unsigned int iTexture, size_t iCount = 1)
    {
        if(pContext)
            ASSERT_TRUE(pContext->makeCurrent());
        else
            for(Platform::HeadlessGLContext* pOther : { &myFirst, &mySecond, &myThird })
                pOther->releaseCurrent();
        ASSERT_EQ(Platform::GLCurrentContext::getCurrent() == Platform::GLCurrentContext::NoContext, pContext == nullptr);
        for(size_t i = 0; i < iCount; i++)
            GraphicsUtils::noteTextureChanged(iTexture, 0, 0, 4, 4, 16, 16);
    }

    Platform::HeadlessGLContext myFirst;
    Platform::HeadlessGLContext mySecond;
    // No change is ever noted in it.
    Platform::HeadlessGLContext myThird;
    uint64_t myFirstSerial = 0;
    uint64_t mySecondSerial = 0;
    uint64_t myThirdSerial = 0;
};

} // namespace

TEST_F(TextureChangeLogTest, ThePlatformsContextsShareNoTextureNames)
{
    // What keying the log by context rests on: a name made in one context
    // names nothing in another.
    ASSERT_TRUE(myFirst.makeCurrent());
    const unsigned char acPixel[4] = { 255, 0, 0, 255 };
    const unsigned int iName = GraphicsUtils::createTextureFrom(1, 1, acPixel, true);
    ASSERT_NE(iName, 0u);
    EXPECT_EQ(glIsTexture(iName), GL_TRUE);
    ASSERT_TRUE(mySecond.makeCurrent());
    EXPECT_EQ(glIsTexture(iName), GL_FALSE);
    ASSERT_TRUE(myFirst.makeCurrent());
    GraphicsUtils::deleteTexture(iName);
}

TEST_F(TextureChangeLogTest, AChangeConcernsTheFramesOfTheContextItWasNotedInAndOneWithNoneCurrentConcernsAll)
{
    const uint64_t iEpoch = GraphicsUtils::getTextureEpoch();
    noteIn(&myFirst, 11);
    noteIn(&mySecond, 12);
    noteIn(nullptr, 13);
    noteIn(&myFirst, 14);
    struct SCase
    {
        const char* myReader;
        uint64_t myContext;
        std::vector<unsigned int> myTextures;
        // Those from the epoch of the last change on.
        std::vector<unsigned int> myLastTextures;
    };
    const SCase aCases[] = {
        { "the first context", myFirstSerial, { 11, 13, 14 }, { 14 } },
        { "the second context", mySecondSerial, { 12, 13 }, {} },
        { "a context with no change of its own", myThirdSerial, { 13 }, {} },
        { "no context of the platform's", Platform::GLCurrentContext::NoContext, { 11, 12, 13, 14 }, { 14 } },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myReader);
        std::vector<GraphicsUtils::STextureChange> vecChanges;
        ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(rCase.myContext, iEpoch, vecChanges));
        EXPECT_EQ(changedTextures(vecChanges), rCase.myTextures);
        ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(rCase.myContext, iEpoch + 3, vecChanges));
        EXPECT_EQ(changedTextures(vecChanges), rCase.myLastTextures);
    }
}

TEST_F(TextureChangeLogTest, ManyChangesInOneContextLeaveTheOtherContextsChangesKnown)
{
    const uint64_t iEpoch = GraphicsUtils::getTextureEpoch();
    noteIn(&mySecond, 21);
    noteIn(&myFirst, 22, GraphicsUtils::MaxTextureChanges + 1);
    noteIn(&mySecond, 23);
    std::vector<GraphicsUtils::STextureChange> vecChanges;
    EXPECT_FALSE(GraphicsUtils::getTextureChangesSince(myFirstSerial, iEpoch, vecChanges));
    EXPECT_TRUE(vecChanges.empty());
    // The first context's oldest change went; those after it are all known.
    ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(myFirstSerial, iEpoch + 2, vecChanges));
    EXPECT_EQ(vecChanges.size(), GraphicsUtils::MaxTextureChanges);
    ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(mySecondSerial, iEpoch, vecChanges));
    EXPECT_EQ(changedTextures(vecChanges), (std::vector<unsigned int>{ 21, 23 }));
    ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(myThirdSerial, iEpoch, vecChanges));
    EXPECT_TRUE(vecChanges.empty());
    // A frame in no context of the platform's takes every context's changes.
    EXPECT_FALSE(GraphicsUtils::getTextureChangesSince(Platform::GLCurrentContext::NoContext, iEpoch, vecChanges));

    // As many with none current: no context knows all its changes since.
    const uint64_t iLater = GraphicsUtils::getTextureEpoch();
    noteIn(nullptr, 24, GraphicsUtils::MaxTextureChanges + 1);
    for(const uint64_t iContext : { myFirstSerial, mySecondSerial, myThirdSerial })
    {
        EXPECT_FALSE(GraphicsUtils::getTextureChangesSince(iContext, iLater, vecChanges)) << iContext;
        ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(iContext, iLater + 1, vecChanges)) << iContext;
        EXPECT_EQ(vecChanges.size(), GraphicsUtils::MaxTextureChanges) << iContext;
    }
    // An epoch not reached yet is not vouched for.
    EXPECT_FALSE(GraphicsUtils::getTextureChangesSince(mySecondSerial, GraphicsUtils::getTextureEpoch() + 1, vecChanges));
}

TEST_F(TextureChangeLogTest, TheChangesOfADestroyedContextGo)
{
    noteIn(&myFirst, 31);
    const size_t iLogs = GraphicsUtils::getTextureChangeLogCount();
    Platform::HeadlessGLContext passing;
    const uint64_t iSerial = madeContext(passing);
    const uint64_t iEpoch = GraphicsUtils::getTextureEpoch();
    noteIn(&passing, 32, 3);
    EXPECT_EQ(GraphicsUtils::getTextureChangeLogCount(), iLogs + 1);
    passing.destroy();
    EXPECT_EQ(GraphicsUtils::getTextureChangeLogCount(), iLogs);
    // Nothing of it reaches a frame in no context of the platform's either.
    std::vector<GraphicsUtils::STextureChange> vecChanges;
    ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(Platform::GLCurrentContext::NoContext, iEpoch, vecChanges));
    EXPECT_TRUE(vecChanges.empty());
    ASSERT_TRUE(GraphicsUtils::getTextureChangesSince(iSerial, iEpoch, vecChanges));
    EXPECT_TRUE(vecChanges.empty());
}
