/*
 * Keeps a list of colour entries (an enabled flag and a colour each) and converts it to and from
 * text through a resource collection. The first item of that collection holds one child per entry.
 * Loading clears and rebuilds the list, saving names the children by position, and `toColorVector`
 * returns only the enabled colours, in list order.
 */
#include "Basic/SColorList.h"

#include <cstdio>
#include <cstring>

#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"

namespace VeltoUI
{

void SColorListEntry::saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const
{
    rItem.setBoolProp("svColStopEnabled", myIsEnabled);
    rItem.setAsColor("svColStopCol", myColor);
}

void SColorListEntry::loadFromItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem)
{
    myIsEnabled = rItem.getBoolProp("svColStopEnabled");
    // The colour is reset to opaque black, so an entry whose colour `getAsColor` does not set
    // starts from black rather than from the previous colour.
    myColor = VeltoCore::TColor<float, 1>(0, 0, 0, 1);
    rItem.getAsColor("svColStopCol", myColor);
}

bool SColorList::loadFromString(const char* pcsText)
{
    myEntries.clear();
    // Null, empty or "__none__" text gives an empty list and false, and leaves `myText` unchanged.
    if(!pcsText || !pcsText[0] || std::strcmp(pcsText, "__none__") == 0)
        return false;
    // The text is kept even when parsing then fails.
    myText = pcsText;
    VeltoCore::TResourceCollection<const char*, VeltoCore::SString> rCollection;
    if(!rCollection.loadFromString(pcsText) || rCollection.getNumItems() < 1)
        return false;
    // Only the children of the first item are read; any further items are ignored.
    VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pList = rCollection.getItem(0);
    int iCount = pList->getNumChildren();
    for(int iChild = 0; iChild < iCount; iChild++)
    {
        SColorListEntry rEntry;
        rEntry.loadFromItem(*pList->getChild(iChild));
        myEntries.push_back(rEntry);
    }
    return true;
}

void SColorList::saveToString(std::string& strOut) const
{
    VeltoCore::TResourceCollection<const char*, VeltoCore::SString> rCollection;
    VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pList = rCollection.addItem("colList", "colList");
    for(size_t iEntry = 0; iEntry < myEntries.size(); iEntry++)
    {
        char acId[32];
        // Ids are "c0", "c1" and so on, by position in the list.
        std::snprintf(acId, sizeof(acId), "c%d", (int)iEntry);
        VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pChild = pList->addChildAndSetId(acId);
        myEntries[iEntry].saveToItem(*pChild);
    }
    strOut.clear();
    rCollection.saveToString(strOut, 0);
}

void SColorList::clear()
{
    myEntries.clear();
}

void SColorList::deleteColor(int iIndex)
{
    if(iIndex < 0 || iIndex >= (int)myEntries.size())
    {
        // An out-of-range index is logged and the list is left unchanged.
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SColorList::deleteColor: index %d is outside the list of %d colours; nothing is deleted.", iIndex, (int)myEntries.size());
        return;
    }
    myEntries.erase(myEntries.begin() + iIndex);
}

void SColorList::toColorVector(std::vector<VeltoCore::TColor<float, 1>>& rOut) const
{
    rOut.clear();
    for(const SColorListEntry& rEntry : myEntries)
    {
        if(rEntry.myIsEnabled)
            rOut.push_back(rEntry.myColor);
    }
}

} // namespace VeltoUI
