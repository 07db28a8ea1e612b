#pragma once
// Decides whether menu entries are enabled and, for checkmark entries,
// checked. The application supplies it; a menu deletes an installed one.

namespace VeltoUI
{

struct SMenuEntry;

class IMenuEnableStatusCallback
{
public:
    virtual ~IMenuEnableStatusCallback() = default;
    // pcsDataSource is the menu's data source, "" when it has none.
    virtual bool getIsMenuItemEnabled(SMenuEntry* pEntry, const char* pcsDataSource) = 0;
    // Asked only for checkmark entries.
    virtual bool getIsMenuItemChecked(SMenuEntry* pEntry, const char* pcsDataSource) = 0;
};

} // namespace VeltoUI
