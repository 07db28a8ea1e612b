/*
 * Process-wide application singleton. It owns the UI element allocator, the window factory and the
 * recent-files provider factory, and it keeps an array of atomic tick clocks. Construction resets
 * the clocks, creates the allocator, registers the element type names it can build and installs a
 * default window factory. Each timer tick advances the clocks, which can also be restored from a
 * saved resource item. Window switches and reloads are routed through the event, key and window
 * managers. File-dialog filters come from a formats manager, or fall back to a single all-files
 * entry.
 */
#include "App/Application.h"

#include "Text/FontManager.h"

#include <cerrno>
#include <cstdlib>

#include "App/FormatsManager.h"
#include "App/IWindowFactory.h"
#include "App/KeyManager.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "StandardUI/IMenuContentsProviderFactory.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UICheckboxElement.h"
#include "StandardUI/UIColorList.h"
#include "StandardUI/UIColorPalette.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UIGradientEdit.h"
#include "StandardUI/UIRecentColorsPalette.h"
#include "StandardUI/UICurveEditor.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UIDropdownMenu.h"
#include "StandardUI/UIDropdownTextPart.h"
#include "StandardUI/UIExpressionEditTextFieldElement.h"
#include "StandardUI/UIExpressionTextFieldElement.h"
#include "StandardUI/UIHistogram.h"
#include "StandardUI/UIImageDropdown.h"
#include "StandardUI/UIMenuElement.h"
#include "StandardUI/UIMultilineTextFieldElement.h"
#include "StandardUI/UIProgressElement.h"
#include "StandardUI/UIRichTextElement.h"
#include "StandardUI/UIRoundProgressElement.h"
#include "StandardUI/UIRoundSliderElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UISolidColorElement.h"
#include "StandardUI/UIPopupElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabWindowElement.h"
#include "StandardUI/UIFixedGrid.h"
#include "StandardUI/UIGrid.h"
#include "StandardUI/UIHorizontalTableElement.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UIThumbnailGrid.h"
#include "StandardUI/UITableElement.h"
#include "StandardUI/UIUnitedNumeric.h"
#include "UI/UIAllocator.h"
#include "UI/UIElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoUI
{

Application* Application::theInstance = nullptr;
bool Application::myIsDebuggingEnabled = false;

// Creates the instance on the first call and returns the same pointer after that, until the
// destructor clears it.
Application* Application::getInstance()
{
    if(!theInstance)
        theInstance = new Application();
    return theInstance;
}

Application::Application()
{
    // Every clock starts at InitialClockValue, the same value that resetAllClocks writes back.
    for(std::atomic<long long>& rClock : myClocks)
        rClock = InitialClockValue;
    // The allocator must exist before registerTypeConstructors runs, because that method registers
    // nothing while the allocator is null.
    myUIAllocator = new UIAllocator();
    registerTypeConstructors();
    myWindowFactory = new IWindowFactory();
}

Application::~Application()
{
    // Every object installed through the setters is owned here too, since each setter deletes the
    // object it replaces.
    delete myWindowFactory;
    delete myRecentFilesProviderFactory;
    delete myUIAllocator;
    // The process-wide FreeType library goes with the application; a font
    // manager still alive keeps it (it is counted by its users).
    FontManager::destroyFreelib();
    // The static pointer is cleared only when this object is the singleton, so destroying any
    // other instance leaves the singleton in place.
    if(theInstance == this)
        theInstance = nullptr;
}

// --- Clocks -------------------------------------------------------------

long long Application::getClockValue(ClockType eClock) const
{
    // An invalid clock reads as 0 instead of indexing outside the array.
    if(!getIsValidClock(eClock))
        return 0;
    return myClocks[eClock].load();
}

bool Application::setClockValue(ClockType eClock, long long iValue)
{
    if(!getIsValidClock(eClock))
        return false;
    // Writes take the clock mutex so they cannot interleave with the increments in
    // onTimerTickBegin or with resetAllClocks. Reads use only the atomic load.
    myClockMutex.lock();
    myClocks[eClock] = iValue;
    myClockMutex.unlock();
    return true;
}

void Application::resetAllClocks()
{
    myClockMutex.lock();
    for(std::atomic<long long>& rClock : myClocks)
        rClock = InitialClockValue;
    myClockMutex.unlock();
}

// Each tick adds one to the UI and universal clocks, and adds one to the pausable clock only when
// the flag is set. For example, three ticks with the flag false on the second leave the UI and
// universal clocks up by 3 and the pausable clock up by 2.
void Application::onTimerTickBegin(bool bAdvanceClock1)
{
    myClockMutex.lock();
    myClocks[ClockUi]++;
    if(bAdvanceClock1)
        myClocks[ClockPausable]++;
    myClocks[ClockUniversal]++;
    myClockMutex.unlock();
}

void Application::loadClocksFrom(const VeltoCore::TResourceItem<int, int>& rItem, int iPropertyId)
{
    // The saved values are read by index, and the index is the clock id. Values beyond NumClocks
    // are ignored, and if fewer were saved, the remaining clocks keep their values.
    int iCount = rItem.getEnumPropCount(iPropertyId);
    if(iCount > NumClocks)
        iCount = NumClocks;
    for(int iClock = 0; iClock < iCount; iClock++)
    {
        std::string strValue = rItem.getEnumPropValue(iPropertyId, iClock);
        if(strValue.empty())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Clock %d: the saved tick is empty; the clock keeps its value.", iClock);
            continue;
        }
        // The first character is the saver's marker ("L"); the digits follow.
        // strtoll skips leading blanks and stops at the first non-digit; no
        // digits give 0.
        errno = 0;
        // For example, "L42x" gives 42, and "L" on its own sets that clock to 0.
        long long iValue = std::strtoll(strValue.c_str() + 1, nullptr, 10);
        if(errno == ERANGE)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Clock %d: the saved tick \"%s\" is out of range; the clock keeps its value.", iClock, strValue.c_str());
            continue;
        }
        setClockValue((ClockType)iClock, iValue);
    }
}

// --- Factories ----------------------------------------------------------

void Application::setWindowFactory(IWindowFactory* pFactory)
{
    // Passing the installed factory again does nothing; otherwise it would be deleted and then
    // stored as a dangling pointer.
    if(pFactory == myWindowFactory)
        return;
    delete myWindowFactory;
    // A null argument leaves no factory, and allocateWindow then returns null.
    myWindowFactory = pFactory;
}

Window* Application::allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow)
{
    if(!myWindowFactory)
        return nullptr;
    return myWindowFactory->allocateWindow(iCollectionId, iWidth, iHeight, bIsMainWindow);
}

void Application::setRecentFilesProviderFactory(IMenuContentsProviderFactory* pFactory)
{
    // The same self-assignment guard as setWindowFactory: the current factory is never deleted and
    // then kept.
    if(pFactory == myRecentFilesProviderFactory)
        return;
    delete myRecentFilesProviderFactory;
    myRecentFilesProviderFactory = pFactory;
}

IMenuContentsProvider* Application::allocateRecentFilesProvider()
{
    // Returns null while no recent-files factory is installed.
    if(!myRecentFilesProviderFactory)
        return nullptr;
    return myRecentFilesProviderFactory->allocateMenuContentsProvider();
}

void Application::setUIAllocator(UIAllocator* pAllocator)
{
    // A null allocator is refused so that registerTypeConstructors and element creation always
    // have an allocator to use.
    if(!pAllocator)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Application::setUIAllocator: a null allocator is refused; the current one stays.");
        return;
    }
    if(pAllocator != myUIAllocator)
    {
        delete myUIAllocator;
        myUIAllocator = pAllocator;
    }
    // The type names are registered again on every call, including when the allocator passed in is
    // the one already installed.
    registerTypeConstructors();
}

void Application::registerTypeConstructors()
{
    // Each element class registers its type name here as it joins the
    // toolkit, in this order: static, roundSlider, roundProgress, button,
    // table, horizontalTable, progress, slider, textField,
    // expressionTextField, expressionEditTextField, multilineTextField,
    // solidColor, checkbox, tableCell, menu, splitter, tabWindow, grid,
    // fixedGrid, colorSwatch, imageDropdown, dropdown, dropdownTextPart,
    // dropdownMenu, unitedNumeric, gradientEdit, popup, thumbnailGrid,
    // histogram, curveEditor, slidingStopsEdit (a plain element), colorList,
    // richText, colorPalette, recentColorsPalette, colorPicker.
    // "zoomWindow" and "user" never get a constructor.
    if(!myUIAllocator)
        return;
    myUIAllocator->registerConstructor("static", &UIElement::allocateSelf);
    myUIAllocator->registerConstructor("roundSlider", &UIRoundSliderElement::allocateSelf);
    myUIAllocator->registerConstructor("roundProgress", &UIRoundProgressElement::allocateSelf);
    myUIAllocator->registerConstructor("button", &UIButtonElement::allocateSelf);
    myUIAllocator->registerConstructor("table", &UITableElement::allocateSelf);
    myUIAllocator->registerConstructor("horizontalTable", &UIHorizontalTableElement::allocateSelf);
    myUIAllocator->registerConstructor("progress", &UIProgressElement::allocateSelf);
    myUIAllocator->registerConstructor("slider", &UISliderElement::allocateSelf);
    myUIAllocator->registerConstructor("textField", &UITextFieldElement::allocateSelf);
    myUIAllocator->registerConstructor("expressionTextField", &UIExpressionTextFieldElement::allocateSelf);
    myUIAllocator->registerConstructor("expressionEditTextField", &UIExpressionEditTextFieldElement::allocateSelf);
    myUIAllocator->registerConstructor("multilineTextField", &UIMultilineTextFieldElement::allocateSelf);
    myUIAllocator->registerConstructor("solidColor", &UISolidColorElement::allocateSelf);
    myUIAllocator->registerConstructor("checkbox", &UICheckboxElement::allocateSelf);
    myUIAllocator->registerConstructor("tableCell", &UITableCellElement::allocateSelf);
    myUIAllocator->registerConstructor("menu", &UIMenuElement::allocateSelf);
    myUIAllocator->registerConstructor("splitter", &UISplitterElement::allocateSelf);
    myUIAllocator->registerConstructor("tabWindow", &UITabWindowElement::allocateSelf);
    myUIAllocator->registerConstructor("grid", &UIGrid::allocateSelf);
    myUIAllocator->registerConstructor("fixedGrid", &UIFixedGrid::allocateSelf);
    myUIAllocator->registerConstructor("imageDropdown", &UIImageDropdown::allocateSelf);
    myUIAllocator->registerConstructor("dropdown", &UIDropdown::allocateSelf);
    myUIAllocator->registerConstructor("dropdownTextPart", &UIDropdownTextPart::allocateSelf);
    myUIAllocator->registerConstructor("dropdownMenu", &UIDropdownMenu::allocateSelf);
    myUIAllocator->registerConstructor("unitedNumeric", &UIUnitedNumeric::allocateSelf);
    myUIAllocator->registerConstructor("popup", &UIPopupElement::allocateSelf);
    myUIAllocator->registerConstructor("thumbnailGrid", &UIThumbnailGrid::allocateSelf);
    myUIAllocator->registerConstructor("histogram", &UIHistogram::allocateSelf);
    myUIAllocator->registerConstructor("curveEditor", &UICurveEditor::allocateSelf);
    myUIAllocator->registerConstructor("slidingStopsEdit", &UIElement::allocateSelf);
    myUIAllocator->registerConstructor("colorList", &UIColorList::allocateSelf);
    myUIAllocator->registerConstructor("richText", &UIRichTextElement::allocateSelf);
    myUIAllocator->registerConstructor("colorSwatch", &UIColorSwatch::allocateSelf);
    myUIAllocator->registerConstructor("colorPalette", &UIColorPalette::allocateSelf);
    myUIAllocator->registerConstructor("recentColorsPalette", &UIRecentColorsPalette::allocateSelf);
    myUIAllocator->registerConstructor("colorPicker", &UIColorPicker::allocateSelf);
    myUIAllocator->registerConstructor("gradientEdit", &UIGradientEdit::allocateSelf);
}

// --- Windows ------------------------------------------------------------

void Application::onSwitchedTo(Window* pWindow)
{
    // The switch event goes out and all four modifier keys are released before the window becomes
    // current, so modifiers held in the previous window do not carry over.
    EventManager::getInstance()->sendEvent(evSwitchedToWindow, nullptr);
    KeyManager::getInstance()->onModifierKeyUp(true, true, true, true);
    // The window manager is updated even with a null window; only a non-null window is told that
    // it was switched to.
    TWindowManager<Window>::getInstance()->setCurrentWindow(pWindow);
    if(pWindow)
        pWindow->onSwitchedTo();
}

void Application::reloadAll()
{
    // Resource content is reset before any window reloads, so every window reloads from the fresh
    // content.
    VeltoCore::ResourceManager::getInstance()->resetAllContent();
    // A window's reload may not close windows; the ids are taken first all
    // the same, so that the walk never depends on the map while it runs.
    TWindowManager<Window>* pWindows = TWindowManager<Window>::getInstance();
    std::vector<long long> vecIds;
    for(const auto& rEntry : pWindows->getObjects())
        vecIds.push_back(rEntry.first);
    for(long long iId : vecIds)
        if(Window* pWindow = pWindows->getWindowById(iId))
            pWindow->reloadAll();
}

// --- File dialogs -------------------------------------------------------

void Application::getOpenDialogFilters(FormatsManager* pManager, std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions)
{
    if(pManager)
    {
        // With a manager, the lists hold one extension and one description for each format flagged
        // as openable, in format order and without lowercase copies.
        pManager->getExtensionsList(false, IFormatEntry::FlagCanOpen, rExtensions, false);
        pManager->getDescriptionsList(false, IFormatEntry::FlagCanOpen, rDescriptions, false);
        return;
    }
    // Without a manager, the dialog offers one catch-all filter.
    rExtensions.assign(1, "*.*");
    rDescriptions.assign(1, "All Files");
}

void Application::getSaveDialogFilters(FormatsManager* pManager, bool bExcludeNative, std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions)
{
    if(pManager)
    {
        // bExcludeNative drops the native format from both lists, so extensions and descriptions
        // stay aligned by index.
        pManager->getExtensionsList(false, IFormatEntry::FlagCanSave, rExtensions, bExcludeNative);
        pManager->getDescriptionsList(false, IFormatEntry::FlagCanSave, rDescriptions, bExcludeNative);
        return;
    }
    rExtensions.assign(1, "*.*");
    rDescriptions.assign(1, "All Files");
}

} // namespace VeltoUI
