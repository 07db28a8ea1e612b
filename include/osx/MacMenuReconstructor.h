#pragma once
// Builds main-menu items for the entries of a menu element and its
// submenus (a visitor of UIMenuElement::iterateOverMenuItems). Every item
// gets the next tag of the process-wide counter, which starts at 400 and
// never goes back.

#include "StandardUI/IMenuVisitor.h"

namespace Platform
{
class INativeMenuDelegate;
}

namespace VeltoUI
{

class IMenuContentsProvider;
class MainMenuManager;

class MacMenuReconstructor : public IMenuVisitor
{
public:
    static constexpr int FirstTag = 400;
    static int theMenuTagCounter;

    MacMenuReconstructor(MainMenuManager* pManager, Platform::INativeMenuDelegate* pDelegate, IMenuContentsProvider* pRecentFiles)
        : myManager(pManager), myDelegate(pDelegate), myRecentFilesProvider(pRecentFiles)
    {
    }

    void visit(SMenuEntry* pEntry, UIMenuElement* pMenu, int iIndex) override;

private:
    MainMenuManager* myManager;
    Platform::INativeMenuDelegate* myDelegate;
    IMenuContentsProvider* myRecentFilesProvider;
};

} // namespace VeltoUI
