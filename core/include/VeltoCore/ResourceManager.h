#pragma once
// The process-wide table of resource collections, indexed by collection id.
//
// Every collection registered with the property mapper (SCollectionAdder) has
// an entry at its id, with its role; its file is "<collection name>.xml" among
// the application's data files (AppPaths, FileSourceAppData) unless
// setCollectionSource names another. Collections added at run time
// (addCollection) take the next ids after the table's end.
//
// A collection loads on first use (ensureCollectionLoaded) and stays loaded
// until resetAllContent, which empties every loaded collection so that it
// loads again on its next use. Items that elements still fall back on survive
// the reset until those elements let go (see TResourceItem), so a reload never
// leaves an element reading a freed definition.
//
// No locking: the table is used under the application's global lock.

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/TResourceCollection.h"

#include <memory>
#include <string>
#include <vector>

namespace VeltoCore
{

class ResourceManager
{
public:
    static ResourceManager* getInstance();

    // Loads the collection with the id unless it has been loaded (or tried)
    // since the start or the last resetAllContent. True when the collection
    // holds what its file gave; false for an id without a collection, and for
    // a file that is missing (logged once: an error for a UI collection, an
    // info line for the others, which an application may not have) or not
    // well-formed (the collection then stays empty until the next reset).
    bool ensureCollectionLoaded(int iId);
    // The collection at the id, loaded or not; null for a negative id, an id
    // past the table's end, or an id without a collection.
    TResourceCollection<int, int>* getCollection(int iId);
    // The table's size: ids at or past it have no collection.
    int getNumCollections();
    bool getIsCollectionLoaded(int iId) const;

    // Ids of the collections of a role, ascending.
    std::vector<int> getCollectionsForRole(CollectionRoleType eRole);

    // Adds a collection read from a file: a path starting with '/' is used as
    // it is, any other is relative to the application's data files. With
    // bLoadNow it is loaded at once. pcsFolder is the folder its items' files
    // live in (null or "" for the standard one). Answers the new id.
    int addCollection(const char* pcsPath, bool bLoadNow, CollectionRoleType eRole, const char* pcsFolder);
    // Points a collection at another file; it loads from there on its next
    // use (a loaded collection is emptied first). False for an unknown id.
    bool setCollectionSource(int iId, const char* pcsPath, FileSourceType eSource);
    // The folder of a collection's item files; "" for the standard one or an
    // unknown id.
    const char* getCollectionFolder(int iId);
    // The name of a collection (its registered name, or its file for an added
    // one); "" for an unknown id.
    const char* getCollectionName(int iId);

    // Empties every loaded collection; each loads again on its next use.
    void resetAllContent();

    // The application's data folder (ending in '/') and the prefix of data
    // files inside it (see AppPaths).
    static std::string getFullAppPath();
    static std::string getStandardDataPathPrefix();
    // The suffix of image file and folder names for the screen density
    // (getScreenDensityScalingFactor): "" at factor 1, "@2x" at factor 2,
    // and so on.
    void getDensityFileSuffix(std::string& rOut) const;

private:
    struct SEntry
    {
        std::unique_ptr<TResourceCollection<int, int>> myCollection;
        std::string myName;
        CollectionRoleType myRole = CollectionRoleGeneric;
        std::string myPath;
        FileSourceType mySource = FileSourceAppData;
        std::string myFolder;
        // One of PropertyMapper's registered collections, not one added.
        bool myIsRegistered = false;
        bool myIsLoadTried = false;
        bool myIsLoaded = false;
    };

    ResourceManager();
    // Gives every registered collection its entry.
    void syncRegistered();
    SEntry* findEntry(int iId);

    std::vector<SEntry> myEntries;
};

} // namespace VeltoCore
