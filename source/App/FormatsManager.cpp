/*
 * Answers file-type questions from the list of format entries: which extensions and descriptions
 * the open and save dialogs offer, which filter matches a path, and whether paths can be opened.
 * populateFormats fills the list on first use. Each query walks the list through forEachFormat,
 * which stops at a null entry or an entry with negative flags, so such an entry ends the list.
 * Extensions are matched by comparing the path's lowercased extension with the entry's extension
 * as stored.
 */
#include "App/FormatsManager.h"

#include <cstring>

#include "App/PropertyRegistry.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/PathUtils.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// Only ASCII A to Z are lowered, and a null pointer gives an empty string.
std::string formatsManagerToLower(const char* pcsText)
{
    std::string strResult(pcsText ? pcsText : "");
    for(char& cChar : strResult)
    {
        if(cChar >= 'A' && cChar <= 'Z')
            cChar = (char)(cChar - 'A' + 'a');
    }
    return strResult;
}
} // namespace

const std::vector<IFormatEntry*>& FormatsManager::getAllFormats()
{
    // The list is filled once; if populateFormats adds nothing, it runs again on the next call.
    if(myFormats.empty())
        populateFormats(myFormats);
    return myFormats;
}

template <class F>
void FormatsManager::forEachFormat(F fnVisit)
{
    for(IFormatEntry* pEntry : getAllFormats())
    {
        if(!pEntry || pEntry->getFlags() < 0)
            break;
        // The visitor returns false to end the walk early.
        if(!fnVisit(pEntry))
            break;
    }
}

std::string FormatsManager::getLowerCaseExtensionOf(const char* pcsPath)
{
    return formatsManagerToLower(VeltoCore::PathUtils::extractExtensionFromPath(pcsPath).c_str());
}

void FormatsManager::getListCommon(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative, bool bDescriptions)
{
    rOut.clear();
    const char* pcsNative = bSkipNative ? getNativeExtension() : nullptr;
    forEachFormat([&](IFormatEntry* pEntry) {
        // Entries that share no bit with the mask are skipped.
        if((pEntry->getFlags() & iMask) == 0)
            return true;
        const char* pcsExtension = pEntry->getExtension();
        if(!pcsExtension)
            pcsExtension = "";
        // The native extension is compared exactly, so the match is case-sensitive.
        if(pcsNative && std::strcmp(pcsExtension, pcsNative) == 0)
            return true;
        std::string strValue;
        if(bDescriptions)
        {
            const VeltoCore::TResourceItem<int, int>* pItem = pEntry->getDescriptionItem();
            if(pItem)
                strValue = pItem->getStringProp(PropertyDescription);
        }
        else
            strValue = pcsExtension;
        // An entry without a description item still adds an empty string, which keeps the
        // description list aligned with the extension list. With bAddLowerCase, each value is
        // followed by its lowercase copy, giving two items per format.
        rOut.push_back(strValue);
        if(bAddLowerCase)
            rOut.push_back(formatsManagerToLower(strValue.c_str()));
        return true;
    });
}

void FormatsManager::getExtensionsList(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative)
{
    getListCommon(bAddLowerCase, iMask, rOut, bSkipNative, false);
}

void FormatsManager::getDescriptionsList(bool bAddLowerCase, int iMask, std::vector<std::string>& rOut, bool bSkipNative)
{
    getListCommon(bAddLowerCase, iMask, rOut, bSkipNative, true);
}

// The index is 1-based among the formats that match the mask. It is 0 for an empty path and 1 when
// nothing matches. For example, with formats A (open), B (save only) and C (open), a path with C's
// extension gives 2 when opening.
int FormatsManager::getFilterIndexFromPath(const char* pcsPath, bool bForSave)
{
    if(!pcsPath || !pcsPath[0])
        return 0;
    int iMask = bForSave ? IFormatEntry::FlagCanSave : IFormatEntry::FlagCanOpen;
    std::string strExtension = getLowerCaseExtensionOf(pcsPath);
    int iCount = 0;
    int iFound = 1;
    forEachFormat([&](IFormatEntry* pEntry) {
        if((pEntry->getFlags() & iMask) == 0)
            return true;
        iCount++;
        const char* pcsExtension = pEntry->getExtension();
        if(pcsExtension && strExtension == pcsExtension)
        {
            iFound = iCount;
            return false;
        }
        return true;
    });
    return iFound;
}

bool FormatsManager::canOpenFile(const char* pcsPath)
{
    if(!pcsPath)
        return false;
    std::string strExtension = getLowerCaseExtensionOf(pcsPath);
    bool bCanOpen = false;
    forEachFormat([&](IFormatEntry* pEntry) {
        const char* pcsExtension = pEntry->getExtension();
        // Any openable entry with the same extension is enough; the walk stops at the first one.
        if((pEntry->getFlags() & IFormatEntry::FlagCanOpen) && pcsExtension && strExtension == pcsExtension)
        {
            bCanOpen = true;
            return false;
        }
        return true;
    });
    return bCanOpen;
}

bool FormatsManager::canOpenAnyFileFrom(const std::vector<std::string>& vecPaths, bool bAllowFolders)
{
    for(const std::string& strPath : vecPaths)
    {
        if(canOpenFile(strPath.c_str()))
            return true;
        if(bAllowFolders && VeltoCore::FileUtils::doesFolderExist(strPath.c_str(), VeltoCore::FileSourceFullPath))
            return true;
    }
    return false;
}

void FormatsManager::reduceToSupportedOpenTypes(std::vector<std::string>& vecPaths)
{
    std::vector<std::string> vecKept;
    vecKept.reserve(vecPaths.size());
    // Openable paths are moved into the kept list in their original order; all others are dropped,
    // folders included.
    for(std::string& strPath : vecPaths)
    {
        if(canOpenFile(strPath.c_str()))
            vecKept.push_back(std::move(strPath));
    }
    vecPaths.swap(vecKept);
}

bool FormatsManager::getIsNativeFormat(const char* pcsExtension)
{
    if(!pcsExtension)
        return false;
    const char* pcsNative = getNativeExtension();
    // Only the argument is lowercased; the native extension is compared as it is stored.
    return pcsNative && formatsManagerToLower(pcsExtension) == pcsNative;
}

} // namespace VeltoUI
