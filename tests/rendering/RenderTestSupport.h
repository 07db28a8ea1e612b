#pragma once
// Test doubles for the rendering tests: the test window and its view
// (support/TestWindow.h), a drawing cache that records what reaches it, and a
// fixture that sets them up over the shared context.

#include "Rendering/DrawingCache.h"
#include "Rendering/IDrawingCache.h"

#include "support/GLTestContext.h"
#include "support/TestWindow.h"

#include <string>
#include <vector>

namespace VeltoTest
{

// Records flushes, commits, sprites and registrations; answers with the window and texture
// manager it was given.
class RecordingDrawingCache : public VeltoUI::IDrawingCache
{
public:
    struct SDeepEntry
    {
        VeltoUI::CachedDeepSequence* mySequence;
        bool myPerspective;
        float myKey;
        int myFirstVertex;
        float myDepthBias;
        VeltoUI::CachedSequence* myAfter;
    };

    void flush() override { myFlushCount++; }
    void commit() override { myCommitCount++; }
    VeltoUI::IWindowBase* getWindow() const override { return myWindow; }
    float getWindowHeight() const override { return myWindowHeight; }
    VeltoUI::TextureManager* getTextureManager() const override { return myTextureManager; }
    void addSequenceToRender(VeltoUI::CachedSequence* pSequence) override { myRegistered.push_back(pSequence); }
    void onSpriteQueued(VeltoUI::CachedSequence*, const VeltoUI::SVertexInfo*) override { mySpriteCount++; }
    void addDeepSequenceToRender(VeltoUI::CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                 float fDepthBias, VeltoUI::CachedSequence* pAfter) override
    {
        myDeep.push_back({ pSequence, bPerspective, fKey, iFirstVertex, fDepthBias, pAfter });
    }
    void unloadTexture(const char* pcsName) override { myUnloaded.push_back(pcsName ? pcsName : ""); }

    int myFlushCount = 0;
    int myCommitCount = 0;
    int mySpriteCount = 0;
    VeltoUI::IWindowBase* myWindow = nullptr;
    float myWindowHeight = 0.0f;
    VeltoUI::TextureManager* myTextureManager = nullptr;
    std::vector<VeltoUI::CachedSequence*> myRegistered;
    std::vector<SDeepEntry> myDeep;
    std::vector<std::string> myUnloaded;
};

// A fixture with the shared context at the given size, the window view set
// up, and a recording cache over the test window.
class RenderTest : public GLTest
{
protected:
    explicit RenderTest(int iWidth = 64, int iHeight = 64) : GLTest(iWidth, iHeight) {}

    void SetUp() override
    {
        GLTest::SetUp();
        setupWindowView(myWindow, myWidth, myHeight);
        myCache.myWindow = &myWindow;
        myCache.myWindowHeight = static_cast<float>(myHeight);
    }

    // What the frame shows once everything queued is drawn.
    Platform::SImageRGBA frame()
    {
        VeltoUI::DrawingCache::commitPending();
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(readFrame(imgFrame));
        return imgFrame;
    }

    TestWindow myWindow;
    RecordingDrawingCache myCache;
};

} // namespace VeltoTest
