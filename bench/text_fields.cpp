// Typing one character at the end of a multi-line field (and of a
// single-line one) that holds 1,000, 10,000, 100,000 and 1,000,000 bytes of
// (wrapped) words, drawn headless on Mesa in a
// 800 x 600 window. Each timed step is one keystroke as the window delivers
// it (the field inserts the code point, remeasures its text and keeps the
// caret in view) followed by one frame (tick and render pass). Outside the
// timing a backspace takes the character out again, so the size holds.
//
// The growth target: 100 times the text costs at most 120 times the time
// (no worse than linear): compare the time of the 100,000-byte run with the
// 1,000-byte run of the same report.

#include "App/Application.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int g_iTypingWidth = 800;
constexpr int g_iTypingHeight = 600;

struct STypingScene
{
    STypingScene()
    {
        myIsValid = myContext.create(g_iTypingWidth, g_iTypingHeight) && myContext.makeCurrent();
        if(!myIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        pResources->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath);
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "veltoui-bench-typing";
        std::filesystem::create_directories(folder);
        std::string strPath = (folder / "typing.xml").string();
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
             << "  <static id=\"memo\" PropertyElemType=\"multilineTextField\" PropertyLayer=\"main\" PropertyWidth=\"400\" PropertyHeight=\"300\""
             << " PropertyTextWidth=\"380\" PropertyFont=\"ftMain\" PropertyFontSize=\"13\" PropertyTextHorAlign=\"Left\" PropertyTextVertAlign=\"Top\""
             << " PropertyTextPercOffsetX=\"-0.5\" PropertyTextPercOffsetY=\"-0.5\" PropertyTextOffsetX=\"4\" PropertyTextOffsetY=\"4\"/>\n"
             << "  <static id=\"line\" PropertyElemType=\"textField\" PropertyLayer=\"main\" PropertyY=\"200\" PropertyWidth=\"400\" PropertyHeight=\"24\""
             << " PropertyFont=\"ftMain\" PropertyFontSize=\"13\" PropertyTextHorAlign=\"Left\" PropertyTextVertAlign=\"Center\""
             << " PropertyTextPercOffsetX=\"-0.5\" PropertyTextOffsetX=\"4\"/>\n"
             << "</resources>\n";
        file.close();
        myCollection = pResources->addCollection(strPath.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    int myCollection = -1;
};

STypingScene& typingScene()
{
    static STypingScene theScene;
    return theScene;
}

void typingFrame(VeltoUI::Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(g_iTypingWidth, g_iTypingHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
}

// Words of 2 to 9 letters, separated by spaces, that many bytes.
std::string typingText(size_t iBytes)
{
    std::string strText;
    strText.reserve(iBytes);
    unsigned int iSeed = 7;
    while(strText.size() < iBytes)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        int iLength = 2 + static_cast<int>((iSeed >> 16) % 8);
        for(int i = 0; i < iLength && strText.size() < iBytes; i++)
            strText.push_back(static_cast<char>('a' + (iSeed >> (i + 3)) % 26));
        if(strText.size() < iBytes)
            strText.push_back(' ');
    }
    return strText;
}

void typeAtTheEnd(benchmark::State& rState, const char* pcsField)
{
    STypingScene& rScene = typingScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    auto pWindow = std::make_unique<VeltoUI::Window>(g_iTypingWidth, g_iTypingHeight, true);
    pWindow->finishPrelimInit(rScene.myCollection, "main");
    pWindow->onWindowSizeChanged(g_iTypingWidth, g_iTypingHeight);
    auto* pField = dynamic_cast<VeltoUI::UITextFieldElement*>(pWindow->getUIPlane()->getElementByIdInternal(pcsField, true, true));
    if(!pField)
    {
        rState.SkipWithError("no field");
        return;
    }
    pField->setText(typingText(static_cast<size_t>(rState.range(0))).c_str());
    pWindow->setFocusElement(pField, false);
    pField->setCursorToEnd();
    for(int i = 0; i < 3; i++)
        typingFrame(pWindow.get());
    for(auto _ : rState)
    {
        pWindow->onKeyDown('x', false, false, false, false);
        pWindow->onKeyUp('x', false, false, false, false);
        typingFrame(pWindow.get());
        glFinish();
        rState.PauseTiming();
        pWindow->onKeyDown(VeltoUI::SpecialKeyBackspace, false, false, false, false);
        pWindow->onKeyUp(VeltoUI::SpecialKeyBackspace, false, false, false, false);
        rState.ResumeTiming();
    }
    pWindow->setFocusElement(nullptr, false);
    rState.counters["bytes"] = static_cast<double>(rState.range(0));
}


void BM_TypeAtTheEndOfAMultilineField(benchmark::State& rState)
{
    typeAtTheEnd(rState, "memo");
}

void BM_TypeAtTheEndOfASingleLineField(benchmark::State& rState)
{
    typeAtTheEnd(rState, "line");
}
} // namespace

// The last size is just under the 1 MiB a field holds: a key there must
// still cost less than a frame (16.7 ms).
BENCHMARK(BM_TypeAtTheEndOfAMultilineField)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAtTheEndOfASingleLineField)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
