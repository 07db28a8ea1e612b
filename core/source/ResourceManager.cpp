/*
 * Holds a process-wide table of resource collections indexed by integer id. Each entry owns a
 * TResourceCollection<int, int> with its name, role, path, file source and load flags. Entries
 * come from the collections PropertyMapper registers, placed at their own ids and re-synced
 * lazily. Others come from addCollection, which appends after the ids known at that moment.
 * Loading is lazy and tried once per entry: the tried flag caches the outcome until
 * setCollectionSource or resetAllContent clears it, and the next ensureCollectionLoaded reads the
 * file again. getIsCollectionLoaded only reads the flag and never loads or syncs.
 */
#include "VeltoCore/ResourceManager.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoCore
{

ResourceManager* ResourceManager::getInstance()
{
    // Never destroyed: elements and managers that outlive static destruction
    // may still hold items of its collections.
    static ResourceManager* theInstance = new ResourceManager();
    return theInstance;
}

ResourceManager::ResourceManager()
{
    syncRegistered();
}

void ResourceManager::syncRegistered()
{
    // Safe to call again: entries that already own a collection are kept, so only newly registered
    // ids gain one.
    for(const SCollectionInfo& rInfo : PropertyMapper::getInstance().getRegisteredCollections())
    {
        if(rInfo.myId < 0)
            continue;
        // Ids need not be dense; for ids {0, 3} the vector grows to 4, and entries 1 and 2 stay
        // without a collection.
        if(static_cast<size_t>(rInfo.myId) >= myEntries.size())
            myEntries.resize(static_cast<size_t>(rInfo.myId) + 1);
        SEntry& rEntry = myEntries[static_cast<size_t>(rInfo.myId)];
        if(rEntry.myCollection)
        {
            // Holds when an id was taken first by another registration, or by addCollection. For
            // example, a collection added as id 5 is followed by a registration that also uses id
            // 5.
            if(rEntry.myName != rInfo.myName)
                Logger::log(LogLevelError, "ResourceManager: collection id %d is taken by '%s'; registered collection '%s' has no entry",
                            rInfo.myId, rEntry.myName.c_str(), rInfo.myName.c_str());
            continue;
        }
        rEntry.myCollection = std::make_unique<TResourceCollection<int, int>>();
        rEntry.myCollection->setName(rInfo.myName.c_str());
        rEntry.myName = rInfo.myName;
        rEntry.myRole = rInfo.myRole;
        // A registered collection named "fonts" is read from "fonts.xml" in the application data
        // folder.
        rEntry.myPath = rInfo.myName + ".xml";
        rEntry.mySource = FileSourceAppData;
        rEntry.myIsRegistered = true;
    }
}

ResourceManager::SEntry* ResourceManager::findEntry(int iId)
{
    if(iId < 0)
        return nullptr;
    // Syncs only on a miss, so a lookup of an id that already has a collection is a plain index.
    if(static_cast<size_t>(iId) >= myEntries.size() || !myEntries[static_cast<size_t>(iId)].myCollection)
        syncRegistered();
    if(static_cast<size_t>(iId) >= myEntries.size())
        return nullptr;
    SEntry& rEntry = myEntries[static_cast<size_t>(iId)];
    return rEntry.myCollection ? &rEntry : nullptr;
}

bool ResourceManager::ensureCollectionLoaded(int iId)
{
    SEntry* pEntry = findEntry(iId);
    if(!pEntry)
        return false;
    // A failed load is not retried on each call; changing the source or resetting content re-arms
    // it.
    if(pEntry->myIsLoadTried)
        return pEntry->myIsLoaded;
    pEntry->myIsLoadTried = true;
    // Without a data folder the registered collections have no file to
    // look for: the folder getFullAppPath names is not the application's.
    if(pEntry->myIsRegistered && pEntry->mySource == FileSourceAppData && !AppPaths::getHasDataFolder())
    {
        if(pEntry->myRole == CollectionRoleUI)
            Logger::log(LogLevelError, "ResourceManager: collection %d ('%s') cannot be read: the application has no data folder "
                        "(initialize was given none)", iId, pEntry->myName.c_str());
        else
            Logger::log(LogLevelDebug, "ResourceManager: collection %d ('%s') stays empty: the application has no data folder", iId,
                        pEntry->myName.c_str());
        pEntry->myIsLoaded = false;
        return false;
    }
    if(!FileUtils::doesFileExist(pEntry->myPath.c_str(), pEntry->mySource))
    {
        // A window's UI collection is what it shows; fonts, textures, curves
        // and the like are optional, and an application may have none.
        if(pEntry->myRole == CollectionRoleUI)
            Logger::log(LogLevelError, "ResourceManager: the file of collection %d ('%s') is missing: %s", iId, pEntry->myName.c_str(),
                        AppPaths::resolvePath(pEntry->myPath, pEntry->mySource).c_str());
        else
            Logger::log(LogLevelInfo, "ResourceManager: no file for collection %d ('%s') at %s; it stays empty", iId,
                        pEntry->myName.c_str(), AppPaths::resolvePath(pEntry->myPath, pEntry->mySource).c_str());
        pEntry->myIsLoaded = false;
        return false;
    }
    // Set from the loader's result, then possibly cleared by the empty-UI check below.
    pEntry->myIsLoaded = pEntry->myCollection->loadFromFile(pEntry->myPath.c_str(), pEntry->mySource, nullptr, false);
    // A UI collection without items would give a window with nothing in it,
    // and nothing else would say why: it counts as not loaded.
    if(pEntry->myIsLoaded && pEntry->myRole == CollectionRoleUI && pEntry->myCollection->getNumItems() == 0)
    {
        Logger::log(LogLevelError,
                    "%s: collection %d ('%s') holds no items (the file is empty, or has nothing inside <resources>); "
                    "a window built from it shows nothing",
                    AppPaths::resolvePath(pEntry->myPath, pEntry->mySource).c_str(), iId, pEntry->myName.c_str());
        pEntry->myIsLoaded = false;
    }
    return pEntry->myIsLoaded;
}

TResourceCollection<int, int>* ResourceManager::getCollection(int iId)
{
    SEntry* pEntry = findEntry(iId);
    return pEntry ? pEntry->myCollection.get() : nullptr;
}

int ResourceManager::getNumCollections()
{
    syncRegistered();
    // The count includes gap entries, so getCollection may still return null for an id below it.
    return static_cast<int>(myEntries.size());
}

bool ResourceManager::getIsCollectionLoaded(int iId) const
{
    // No sync here, so an id registered but not yet synced reads as not loaded.
    if(iId < 0 || static_cast<size_t>(iId) >= myEntries.size())
        return false;
    return myEntries[static_cast<size_t>(iId)].myIsLoaded;
}

std::vector<int> ResourceManager::getCollectionsForRole(CollectionRoleType eRole)
{
    syncRegistered();
    std::vector<int> vecIds;
    for(size_t i = 0; i < myEntries.size(); i++)
        if(myEntries[i].myCollection && myEntries[i].myRole == eRole)
            vecIds.push_back(static_cast<int>(i));
    return vecIds;
}

int ResourceManager::addCollection(const char* pcsPath, bool bLoadNow, CollectionRoleType eRole, const char* pcsFolder)
{
    syncRegistered();
    // Synced first, so the new id lies past every id registered so far.
    int iId = static_cast<int>(myEntries.size());
    myEntries.emplace_back();
    SEntry& rEntry = myEntries.back();
    rEntry.myPath = pcsPath ? pcsPath : "";
    // A path starting with '/' is read as a full path; any other path is relative to the
    // application data folder.
    rEntry.mySource = !rEntry.myPath.empty() && rEntry.myPath[0] == '/' ? FileSourceFullPath : FileSourceAppData;
    rEntry.myName = rEntry.myPath;
    rEntry.myRole = eRole;
    rEntry.myFolder = pcsFolder ? pcsFolder : "";
    rEntry.myCollection = std::make_unique<TResourceCollection<int, int>>();
    rEntry.myCollection->setName(rEntry.myName.c_str());
    if(bLoadNow)
        ensureCollectionLoaded(iId);
    return iId;
}

bool ResourceManager::setCollectionSource(int iId, const char* pcsPath, FileSourceType eSource)
{
    SEntry* pEntry = findEntry(iId);
    if(!pEntry)
        return false;
    pEntry->myPath = pcsPath ? pcsPath : "";
    pEntry->mySource = eSource;
    // Content is cleared only if a load was tried, so an untouched collection keeps whatever it
    // holds.
    if(pEntry->myIsLoadTried)
        pEntry->myCollection->clear();
    pEntry->myIsLoadTried = false;
    pEntry->myIsLoaded = false;
    return true;
}

const char* ResourceManager::getCollectionFolder(int iId)
{
    SEntry* pEntry = findEntry(iId);
    return pEntry ? pEntry->myFolder.c_str() : "";
}

const char* ResourceManager::getCollectionName(int iId)
{
    SEntry* pEntry = findEntry(iId);
    return pEntry ? pEntry->myName.c_str() : "";
}

void ResourceManager::resetAllContent()
{
    for(SEntry& rEntry : myEntries)
    {
        // Entries never loaded keep their content and flags.
        if(!rEntry.myCollection || !rEntry.myIsLoadTried)
            continue;
        rEntry.myCollection->clear();
        rEntry.myIsLoadTried = false;
        rEntry.myIsLoaded = false;
    }
}

std::string ResourceManager::getFullAppPath()
{
    return AppPaths::getFullAppPath();
}

std::string ResourceManager::getStandardDataPathPrefix()
{
    return AppPaths::getStandardDataPathPrefix();
}

void ResourceManager::getDensityFileSuffix(std::string& rOut) const
{
    rOut.clear();
    int iFactor = getScreenDensityScalingFactor();
    // A factor of 2 gives "@2x"; a factor of 1 or less leaves the suffix empty.
    if(iFactor > 1)
        rOut = "@" + std::to_string(iFactor) + "x";
}

} // namespace VeltoCore
