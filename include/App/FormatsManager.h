#pragma once
// The file formats an application can open and save, as the application
// supplies them. The toolkit turns them into the filter lists of the open and
// save panels, finds the panel filter a path belongs to and checks chosen or
// dropped files against the formats that can be opened.
//
// A path's extension is lower-cased before it is compared; the extensions of
// the entries are compared as the application wrote them.

#include <string>
#include <vector>

#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

// One format of the application. The application owns its entries.
class IFormatEntry
{
public:
    // Format flag bits.
    static constexpr int FlagCanSave = 0x1;
    static constexpr int FlagCanOpen = 0x20;

    virtual ~IFormatEntry() = default;
    // The extension without the dot (the entry's name).
    virtual const char* getExtension() const = 0;
    // The item whose PropertyDescription describes the format; null for none.
    virtual const VeltoCore::TResourceItem<int, int>* getDescriptionItem() const = 0;
    // FlagCanOpen, FlagCanSave; a negative value marks the end of the list.
    virtual int getFlags() const = 0;
};

class FormatsManager
{
public:
    FormatsManager() = default;
    virtual ~FormatsManager() = default;

    // Fills the list with the application's entries, optionally followed by an
    // end entry (negative flags). Called once, when the list is first needed.
    virtual void populateFormats(std::vector<IFormatEntry*>& rFormats) = 0;
    // The extension of the application's own document format.
    virtual const char* getNativeExtension() = 0;

    // The list, filled first when it is empty.
    const std::vector<IFormatEntry*>& getAllFormats();

    // The extensions of the entries that share a bit with iMask (FlagCanOpen
    // for the open panel, FlagCanSave for the save panel), each followed by
    // its lower-cased copy when bAddLowerCase; with bSkipNative the native
    // format is left out. The output is emptied first.
    void getExtensionsList(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative);
    // The descriptions of the same entries, parallel to getExtensionsList.
    void getDescriptionsList(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative);

    // The 1-based panel filter of the path's extension among the entries for
    // opening (or saving); 1 when none matches, 0 for a null or empty path.
    int getFilterIndexFromPath(const char* pcsPath, bool bForSave);
    // True when an entry that can be opened has the path's extension.
    bool canOpenFile(const char* pcsPath);
    // True when some path can be opened, or, with bAllowFolders, is a folder.
    bool canOpenAnyFileFrom(const std::vector<std::string>& vecPaths, bool bAllowFolders);
    // Removes the paths that cannot be opened; the rest keep their order.
    void reduceToSupportedOpenTypes(std::vector<std::string>& vecPaths);
    // True when the lower-cased extension is the native extension.
    bool getIsNativeFormat(const char* pcsExtension);

private:
    // Calls fnVisit for each entry up to the end entry (or the end of the list).
    template <class F>
    void forEachFormat(F fnVisit);
    void getListCommon(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative, bool bDescriptions);
    static std::string getLowerCaseExtensionOf(const char* pcsPath);

    std::vector<IFormatEntry*> myFormats;
};

} // namespace VeltoUI
