#include "ExampleWindow.h"

#include "ExampleImages.h"

#include "App/Application.h"
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "App/KeyManager.h"
#include "Platform/NativeWindow.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RetainedFrame.h"
#include "StandardUI/IMenuContentsProvider.h"
#include "StandardUI/UIMenuElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "osx/BaseWindowController.h"
#include "osx/NativeWindowHost.h"

#include "ExampleDockingPage.h"
#include "ExampleGraphsPage.h"
#include "ExamplePages.h"
#include "ExampleColorsPage.h"
#include "ExampleValuesPage.h"
#include "SExampleRunState.h"

namespace VeltoExample
{

ExampleWindow::ExampleWindow(int iWidth, int iHeight, bool bIsMainWindow, const SExampleOptions& rOptions, SExampleRunState& rState)
    : VeltoUI::Window(iWidth, iHeight, bIsMainWindow), myOptions(rOptions), myState(rState)
{
    // A run that counts frames needs every frame drawn, not only those
    // in which something changes.
    if(myOptions.myFrames > 0 && bIsMainWindow)
        VeltoUI::ActivityManager::getInstance()->myActivityCallback.store(this);
}

ExampleWindow::~ExampleWindow()
{
    // The docking arrangement as it was left, for the next start.
    if(getIsMainWindow())
        ExampleDockingPage::saveLastUsed();
    IActivityCallback* pThis = this;
    VeltoUI::ActivityManager::getInstance()->myActivityCallback.compare_exchange_strong(pThis, nullptr);
}

bool ExampleWindow::getIsActive()
{
    return !myHasFinished;
}

void ExampleWindow::onInitialized()
{
    VeltoUI::Window::onInitialized();
    if(myOptions.myIsPlainDrawing)
        getDrawingCache()->setBatchingEnabled(false);
    if(myOptions.myIsFullRedraw)
        setIsPartialRedrawEnabled(false);
    if(VeltoUI::UIPlane* pPlane = getUIPlane())
    {
        // On the first page the side card waits a quarter second
        // (PropertyTimeOffset) before it grows in.
        ExampleValuesPage::setUp(*pPlane);
        ExampleGraphsPage::setUp(*pPlane);
        // The Docking page as the example last left it.
        if(getIsMainWindow())
            ExampleDockingPage::restoreLastUsed();
        // Pages with a history of their own (PropertyHaveOwnUndoManager:
        // Menus, Text, Graphs, Colours) push their undo manager while they
        // show, so undo always reaches the page in view.
        ExampleColorsPage::setUp(*pPlane);
        ExamplePages::showPage(*pPlane, myOptions.myPage);
        // The Layout page's Close button names its tab: the built-in action
        // closes the tab its data source names.
        if(VeltoUI::UIElement* pClose = pPlane->getElementByIdInternal("layoutCloseNotes", true, true))
            pClose->setGenericDataSource("layoutTabNotes");
        // The window's Recent submenu shows the application's recent files.
        auto* pRecent = dynamic_cast<VeltoUI::UIMenuElement*>(pPlane->getElementByIdInternal("recentOpenedFiles", true, false));
        std::unique_ptr<VeltoUI::IMenuContentsProvider> pFiles(VeltoUI::Application::getInstance()->allocateRecentFilesProvider());
        if(pRecent && pFiles)
            pRecent->initMenuFrom(pFiles.get(), 0.0f, 0.0f, 0.0f);
    }
}

bool ExampleWindow::processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* /*pcsDataSource*/,
                                          int iValueProperty, int /*iValue2Property*/, int /*iValue3Property*/, VeltoUI::MouseButtonType /*eButton*/)
{
    VeltoUI::UIPlane* pPlane = getUIPlane();
    if(pPlane && ExampleDockingPage::handleAction(*pPlane, strAction))
        return true;
    if(strAction == "layoutRichReplace")
    {
        // The button that fired this is one of the text's own elements: the
        // new text replaces it, and it is deleted at the end of the tick.
        if(VeltoUI::UIElement* pRich = pPlane ? pPlane->getElementByIdInternal("layoutRich", true, false) : nullptr)
            pRich->setText("Replaced^The button's action gave the rich text this new text.^^{layoutRichButton PropertyText=___(((Replace again)))___}^^"
                           "Each press lays the text out anew.");
        return true;
    }
    const bool bChoice = strAction == "exampleMenuChoice";
    if(!bChoice && strAction != "uiaOpenRecentFile")
        return false;
    VeltoUI::UIElement* pStatus = pPlane ? pPlane->getElementByIdInternal("menusStatus", true, false) : nullptr;
    const std::string strValue(pSource ? pSource->getStringProp(iValueProperty) : "");
    if(pStatus)
        pStatus->setText(((bChoice ? "Chose: " : "Opened: ") + strValue).c_str());
    return true;
}

bool ExampleWindow::onTimerTickBegin()
{
    if(!VeltoUI::Window::onTimerTickBegin())
        return false;
    ++myTicks;
    if(VeltoUI::UIPlane* pPlane = getUIPlane())
        ExampleValuesPage::sync(*pPlane);
    const bool bFirstPage = getIsFirstPageShown();
    const int iPhase = myTicks >= NoteFirstTick ? (myTicks - NoteFirstTick) % NoteCycleTicks : -1;
    if(!bFirstPage)
        setNoteShown(false);
    else if(!myWasFirstPageShown)
    {
        // On the first page again: the note as its timer has it.
        setNoteShown(iPhase >= 0 && iPhase < NoteShownTicks);
    }
    else if(iPhase == 0)
        setNoteShown(true);
    else if(iPhase == NoteShownTicks)
        setNoteShown(false);
    myWasFirstPageShown = bFirstPage;
    if(VeltoUI::UIPlane* pPlane = getUIPlane(); pPlane && pPlane->getIsLayerShown(ExampleObjectsPage::Layer))
        myObjectsPage.onTick(*this, *pPlane);
    return true;
}

bool ExampleWindow::onKeyDownBeforeUISubclass(int iKey, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/, bool bRepeat)
{
    if(iKey == VeltoUI::SpecialKeyEscape)
    {
        VeltoUI::Application::quitApp();
        return true;
    }
    if(iKey == ' ' && !bRepeat && getIsFirstPageShown())
    {
        setNoteShown(!myIsNoteShown);
        return true;
    }
    return false;
}

void ExampleWindow::setNoteShown(bool bShown)
{
    VeltoUI::UIPlane* pPlane = getUIPlane();
    if(!pPlane || bShown == myIsNoteShown)
        return;
    myIsNoteShown = bShown;
    if(bShown)
        pPlane->showUI("note", false, nullptr, nullptr, 0);
    else
        pPlane->hideUI("note", false, 0.0f);
}

bool ExampleWindow::getIsFirstPageShown() const
{
    VeltoUI::UIPlane* pPlane = getUIPlane();
    return pPlane && pPlane->getIsLayerShown(ExamplePages::FirstPage);
}

void ExampleWindow::renderAfterUISubclass()
{
    VeltoUI::Window::renderAfterUISubclass();
    VeltoUI::DrawingCache* pCache = getDrawingCache();
    // The panels queue into the drawing cache only: the render pass's
    // commit at its end draws them (before a screenshot of the frame is
    // read), and a kept frame compares them like the rest.
    if(pCache && getIsFirstPageShown())
        myShapes.draw(*pCache);
    VeltoUI::UIPlane* pPlane = getUIPlane();
    if(pCache && pPlane && pPlane->getIsLayerShown(ExampleObjectsPage::Layer))
    {
        myObjectsPage.draw(*this, *pCache);
        pCache->commit();
    }
    if(pCache && pPlane && pPlane->getIsLayerShown(ExampleCurvesPanel::Layer))
    {
        if(!myCurves)
            myCurves = std::make_unique<ExampleCurvesPanel>();
        myCurves->draw(*pCache);
    }
    else
        myCurves.reset();
    if(pCache && pPlane && pPlane->getIsLayerShown(ExampleMotionPanel::Layer))
    {
        myMotion.draw(*pCache, VeltoUI::Application::getInstance()->getClockValue(VeltoUI::ClockUniversal));
    }
}

void ExampleWindow::onFrameRendered()
{
    VeltoUI::Window::onFrameRendered();
    ++myRenderedFrames;
    if(const VeltoUI::RetainedFrame* pKept = getRetainedFrame(); pKept && myRenderedFrames > 1 && pKept->getLastStats().myWasPartial)
    {
        ++myPartialFrames;
        myLargestDamage = std::max(myLargestDamage, pKept->getLastStats().myDamagedPixels);
    }
    if(myHasFinished || myOptions.myFrames <= 0 || myRenderedFrames < myOptions.myFrames)
        return;
    myHasFinished = true;
    myState.myDidReachFrames.store(true);
    if(myOptions.myIsFrameStats)
    {
        std::printf("frame stats: %d of %d frames after the first drawn partially; largest damage %lld pixels\n", myPartialFrames,
                    myRenderedFrames - 1, myLargestDamage);
        std::fflush(stdout);
    }
    if(!myOptions.myScreenshotPath.empty())
        myState.myDidWriteScreenshot.store(writeScreenshot());
    // The loop closes the window and returns from run() on the main thread;
    // nothing here waits for that.
    VeltoUI::Application::quitApp();
}

VeltoUI::IBaseImage* ExampleWindow::allocateImage()
{
    return new ExampleImage();
}

VeltoUI::AccelImage* ExampleWindow::allocateAccelImage()
{
    return new ExampleAccelImage();
}

bool ExampleWindow::writeScreenshot()
{
    VeltoUI::BaseWindowController* pController = VeltoUI::findFormByWindow(this);
    Platform::NativeWindow* pNative = pController ? pController->getNativeWindow() : nullptr;
    if(!pNative)
    {
        VeltoCore::Logger::log(4, "Example: no native window to read the screenshot from\n");
        return false;
    }
    // Called once the frame is complete and before the buffers are swapped:
    // the back buffer holds this frame.
    Platform::SImageRGBA imgFrame;
    if(!pNative->readPixels(imgFrame) || imgFrame.isEmpty())
    {
        VeltoCore::Logger::log(4, "Example: could not read the window's pixels for %s\n", myOptions.myScreenshotPath.c_str());
        return false;
    }
    // The framebuffer holds premultiplied colour; a window shows it over
    // black, which is exactly these colours made opaque.
    for(size_t i = 3; i < imgFrame.myPixels.size(); i += 4)
        imgFrame.myPixels[i] = 255;
    return Platform::PngWriter::writeFile(myOptions.myScreenshotPath.c_str(), imgFrame);
}

} // namespace VeltoExample
