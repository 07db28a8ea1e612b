#pragma once
// What the container control tests share: a window built from a fixture of
// tests/fixtures/ui with small solid images registered under given names,
// the host's pointer input injected, and the UI clock stepped.

#include "ui/UITestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

#include "App/Application.h"
#include "Rendering/TextureManager.h"
#include "rendering/TextureFixture.h"
#include "osx/MouseButtonType.h"
#include "osx/STouchInfo.h"

namespace VeltoTest
{

struct STestImage
{
    const char* myName;
    int myWidth;
    int myHeight;
    uint32_t myColor;
    // Real content size and nine-slice corners (0: none given).
    int myCorner = 0;
};

class ControlTest : public UIFontTest
{
protected:
    // A window of the fixture whose layer is shown at once and laid out.
    VeltoUI::Window* openLayer(const char* pcsFixture, const char* pcsLayer, const std::vector<STestImage>& vecImages = {})
    {
        VeltoUI::Window* pWindow = makeWindow(pcsFixture);
        registerImages(pWindow, vecImages);
        pWindow->onWindowSizeChanged(800, 600);
        plane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }

    void registerImages(VeltoUI::Window* pWindow, const std::vector<STestImage>& vecImages)
    {
        for(const STestImage& rImage : vecImages)
        {
            std::string strFile = std::string(rImage.myName) + ".png";
            myImages.writeImage(strFile, rImage.myWidth, rImage.myHeight, rImage.myColor);
            auto* pDefinition = new VeltoCore::TResourceItem<int, int>("anim");
            pDefinition->setNumProp(VeltoUI::PropertyRealContentWidth, static_cast<float>(rImage.myWidth));
            pDefinition->setNumProp(VeltoUI::PropertyRealContentHeight, static_cast<float>(rImage.myHeight));
            pDefinition->setNumProp(VeltoUI::PropertyCornerWidth, static_cast<float>(rImage.myCorner));
            pDefinition->setNumProp(VeltoUI::PropertyCornerHeight, static_cast<float>(rImage.myCorner));
            myDefinitions.emplace_back(pDefinition);
            pWindow->getTextureManager()->initAnimation(rImage.myName, rImage.myName, false, VeltoUI::BlendModeNormal, false, pDefinition,
                                                        myImages.path().c_str());
        }
    }

    static std::vector<VeltoUI::STouchInfo> touches(float fX, float fY)
    {
        VeltoUI::STouchInfo touch;
        touch.x = fX;
        touch.y = fY;
        touch.id = 1;
        return {touch};
    }
    static void press(VeltoUI::Window* pWindow, float fX, float fY, VeltoUI::MouseButtonType eButton = VeltoUI::MouseButtonLeft)
    {
        auto vecTouches = touches(fX, fY);
        pWindow->onTouchDown(vecTouches, eButton);
    }
    static void move(VeltoUI::Window* pWindow, float fX, float fY)
    {
        auto vecTouches = touches(fX, fY);
        pWindow->onTouchMove(vecTouches);
    }
    static void release(VeltoUI::Window* pWindow, float fX, float fY)
    {
        auto vecTouches = touches(fX, fY);
        pWindow->onTouchUp(vecTouches);
    }
    static void click(VeltoUI::Window* pWindow, float fX, float fY, VeltoUI::MouseButtonType eButton = VeltoUI::MouseButtonLeft)
    {
        press(pWindow, fX, fY, eButton);
        release(pWindow, fX, fY);
    }
    static void glide(VeltoUI::Window* pWindow, float fX, float fY)
    {
        auto vecTouches = touches(fX, fY);
        pWindow->onCursorGlide(vecTouches);
    }
    // Moves the UI clock (clock 2) on by whole ticks.
    static void advanceUiClock(long long iTicks)
    {
        VeltoUI::Application* pApp = VeltoUI::Application::getInstance();
        pApp->setClockValue(VeltoUI::ClockUi, pApp->getClockValue(VeltoUI::ClockUi) + iTicks);
    }
    // The rectangle of an element in its parent's top-left-based pixels.
    VeltoCore::TRect2D<float> rectOf(const char* pcsId)
    {
        VeltoCore::TRect2D<float> rcOut;
        if(VeltoUI::UIElement* pElement = element(pcsId))
            pElement->getWindowRect(rcOut);
        return rcOut;
    }

    TextureFolder myImages;
    std::vector<std::unique_ptr<VeltoCore::TResourceItem<int, int>>> myDefinitions;
};

} // namespace VeltoTest
