#pragma once
// The editable list of colours behind the colour-list control, with its saved
// text form (a name-keyed collection: item "colList" with one child per entry).

#include <string>
#include <vector>

#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SColorListEntry
{
    bool myFlag = false;
    bool myIsEnabled = true;
    VeltoCore::TColor<float, 1> myColor{0, 0, 0, 1};

    // "svColStopEnabled" and "svColStopCol".
    void saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const;
    // Enabled false and black when absent.
    void loadFromItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem);
};

struct SColorList
{
    std::vector<SColorListEntry> myEntries;
    // The last text given to loadFromString.
    std::string myText;

    // Replaces the entries with those of the text. False, with no entries,
    // for a null, empty or "__none__" text, or a text that does not parse or
    // holds no item (the parse is logged).
    bool loadFromString(const char* pcsText);
    void saveToString(std::string& strOut) const;
    // Empties the entries; the text stays.
    void clear();
    // Removes the entry; an index outside the list is refused with a log line.
    void deleteColor(int iIndex);
    // The colours of the enabled entries, in order.
    void toColorVector(std::vector<VeltoCore::TColor<float, 1>>& rOut) const;
};

} // namespace VeltoUI
