/*
 * A fixed two-entry menu of recent files. The anonymous provider answers the menu's questions from
 * a static table, and the factory hands a new provider to whoever builds the menu.
 */
#include "ExampleRecentFiles.h"

#include <string>

#include "StandardUI/IMenuContentsProvider.h"

namespace VeltoExample
{

namespace
{
struct SRecentFile
{
    const char* myLabel;
    const char* myPath;
};
const SRecentFile g_aExampleRecentFiles[] = {{"notes.txt", "/tmp/veltoui-example/notes.txt"},
                                             {"layout.txt", "/tmp/veltoui-example/layout.txt"}};
// The count follows the table's size, so adding a row to the table adds a menu item with no other
// change.
constexpr int g_iExampleRecentCount = static_cast<int>(sizeof(g_aExampleRecentFiles) / sizeof(g_aExampleRecentFiles[0]));

class RecentFilesProvider : public VeltoUI::IMenuContentsProvider
{
public:
    int getNumItems() override { return g_iExampleRecentCount; }
    // An index out of range gives an empty string instead of reading past the table.
    const char* getItemLabel(int i) override { return valid(i) ? g_aExampleRecentFiles[i].myLabel : ""; }
    const char* getItemAction(int i) override { return valid(i) ? "uiaOpenRecentFile" : ""; }
    // The label doubles as the item's id, so labels must differ from one another.
    const char* getItemId(int i) override { return valid(i) ? g_aExampleRecentFiles[i].myLabel : ""; }
    const char* getItemActionValue(int i) override { return valid(i) ? g_aExampleRecentFiles[i].myPath : ""; }
    const char* getItemActionValue2(int) override { return ""; }
    const char* getItemActionValue3(int) override { return ""; }
    const char* getItemIcon(int) override { return ""; }
    const char* getItemSubmenu(int) override { return ""; }
    bool getIsItemCheckmark(int) const override { return false; }

private:
    static bool valid(int i) { return i >= 0 && i < g_iExampleRecentCount; }
};
} // namespace

VeltoUI::IMenuContentsProvider* ExampleRecentFiles::allocateMenuContentsProvider()
{
    return new RecentFilesProvider();
}

} // namespace VeltoExample
