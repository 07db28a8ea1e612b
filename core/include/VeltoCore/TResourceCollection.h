#pragma once
// A loadable and savable collection of resource items, kept in ascending id
// order (byte order of the ids; items with the same id keep the order they
// were added in), with one optional defaults item per node name and a front
// cache for lookups by id. TResourceCollection<int, int> holds UI, texture,
// font, curve and settings data; TResourceCollection<char const*, SString>
// holds name-keyed data such as the startup settings.
//
// Loading (see docs/resource-format.md for the text format):
// - a text that is not well-formed XML is reported (source, line, column and
//   what the parser expected; for an element left open, which one and the
//   line its start tag is on) and loads nothing: the answer is false and the
//   collection is unchanged;
// - faults inside a well-formed text are local: each is reported with the
//   source and line, the faulty part is skipped or kept as text as the format
//   says, the rest loads, and the answer is true;
// - without bAppend the loaded items replace the collection's contents;
//   items that other items still fall back on stay alive until those let go
//   (see TResourceItem), so reloading never leaves an element reading a freed
//   definition; with bAppend the items are added to the present ones.
//
// Subclasses may override clear, addExistingItem and saveToString; loading
// adds every top-level item through addExistingItem.
//
// No locking: collections are used under the application's global lock.

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringMapCacher.h"
#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TResourceItemClassAllocator.h"

#include <cstdint>
#include <map>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{

template<class T>
class MemoryCacher;
class IResourceLoadProgress;
class ResourceTextFormat;

template<class K, class KS>
class TResourceCollection
{
public:
    using Item = TResourceItem<K, KS>;
    using Allocator = TResourceItemClassAllocator<K, KS>;

    TResourceCollection();
    // Lets every item go (see TResourceItem::releaseItem).
    virtual ~TResourceCollection();
    TResourceCollection(const TResourceCollection&) = delete;
    TResourceCollection& operator=(const TResourceCollection&) = delete;

    // Loads a file (path resolved by the source type, see AppPaths). A file
    // that cannot be read answers false (a missing file without a log line,
    // as FileUtils does) and changes nothing. pProgress, when given, hears
    // about every top-level item loaded.
    bool loadFromFile(const char* pcsPath, FileSourceType eSource = FileSourceFullPath,
                      IResourceLoadProgress* pProgress = nullptr, bool bAppend = false);
    // Loads a text; pcsSourceName names it in log lines ("text" when null).
    bool loadFromString(std::string_view svText, const char* pcsSourceName = nullptr, bool bAppend = false,
                        IResourceLoadProgress* pProgress = nullptr);
    bool loadFromString(const char* pcsText, const char* pcsSourceName = nullptr, bool bAppend = false)
    {
        return loadFromString(std::string_view(pcsText ? pcsText : ""), pcsSourceName, bAppend);
    }
    // Replaces rOut with the collection in canonical form. Format 0 is the
    // only format.
    virtual void saveToString(std::string& rOut, int iFormat = 0) const;

    int getNumItems() const { return static_cast<int>(myItems.size()); }
    // In ascending id order; null outside 0..count-1.
    Item* getItem(int iIndex) const;
    // The top-level item with the id (the first one when several share it),
    // or null. Ids of up to 39 characters are answered from the front cache
    // after their first lookup.
    Item* getItemById(const char* pcsId) const;
    // A new plain item with that id and node name, added (through
    // addExistingItem). It falls back on the defaults item of its node name,
    // when the collection has one.
    Item* addItem(const char* pcsId, const char* pcsNodeName);
    // Takes ownership of an item that has no parent and no collection and
    // files it under its id. False (the caller keeps the item) otherwise.
    virtual bool addExistingItem(Item* pItem);
    // Takes a top-level item out and lets it go; false when it is not one.
    bool removeItem(Item* pItem);
    // The first top-level item (in order; with bRecursive each item's
    // descendants right after it) whose property has exactly that text.
    Item* findItemWithPropValue(K key, const char* pcsValue, bool bRecursive) const;
    // Lets every item and defaults item go; the collection is empty.
    virtual void clear();

    // The defaults item for a node name, or null.
    Item* getDefaultFor(const char* pcsNodeName) const;
    // The defaults item for a node name, created (empty) when missing; items
    // of that node name that fall back on nothing then fall back on it.
    Item* ensureDefaultFor(const char* pcsNodeName);
    int getNumDefaults() const { return static_cast<int>(myDefaults.size()); }

    // Creates an object of type T from the definition item with that id:
    // from the pool when given (getNewObject with the owner), else from the
    // allocator (allocateNewItem with the definition, the owner and no node
    // name), else a new T(pOwner) (a new T() for a T without that
    // constructor). The object then takes the definition's
    // properties and children (copyResourcesFrom, deep, children through the
    // allocator, linked to their definitions), the definition's node name,
    // and postInitRecursive runs on it. Null when the collection has no item
    // with the id, or when the allocator makes no object (logged with the
    // collection, the id and the type name) or one that is not a T (logged
    // too). The caller owns the object.
    template<class T, class P>
    T* createItemOfType(const char* pcsId, P* pOwner, MemoryCacher<T>* pPool, Allocator* pAllocator);
    // The same from a definition item given directly, so that each of several
    // items sharing an id can be made from itself. Null for a null item.
    template<class T, class P>
    T* createItemOfTypeFrom(Item* pDefinition, P* pOwner, MemoryCacher<T>* pPool, Allocator* pAllocator);

    // A name for log lines: set by the resource manager for its collections;
    // otherwise the last file loaded.
    const std::string& getName() const { return myName; }
    // The file the collection was last loaded from, resolved; "" before.
    const std::string& getSourcePath() const { return mySourcePath; }
    // How many getItemById calls went past the front cache to the ordered
    // items (for tests and statistics).
    int getSlowLookupCount() const { return mySlowLookups; }
    void setName(const char* pcsName) { myName.assign(pcsName ? pcsName : ""); }

private:
    friend class TResourceItem<K, KS>;
    friend class ResourceTextFormat;

    // Called by items: their id changed, or they are being destroyed
    // while still filed here.
    void onItemIdChanged(Item* pItem);
    void onItemDestroyed(Item* pItem);
    // Items (at any depth) of the node name that fall back on pOld fall back
    // on pNew instead.
    void relinkDefaults(const char* pcsNodeName, const Item* pOld, const Item* pNew);
    // Files an item at its place in id order (after items with equal ids).
    void insertSorted(Item* pItem);
    // Replaces the contents with what a load produced.
    void takeLoaded(std::vector<Item*>& vecItems, std::map<std::string, Item*, std::less<>>& mapDefaults, bool bAppend,
                    IResourceLoadProgress* pProgress);
    const char* describe() const { return myName.empty() ? "(unnamed)" : myName.c_str(); }
    void logNoObjectMade(const char* pcsId, const Item* pDefinition, const Allocator* pAllocator, bool bWrongType) const;

    std::vector<Item*> myItems;
    std::map<std::string, Item*, std::less<>> myDefaults;
    mutable StringMapCacher<Item> myFrontCache;
    mutable int mySlowLookups = 0;
    std::string myName;
    std::string mySourcePath;
};

template<class K, class KS>
template<class T, class P>
T* TResourceCollection<K, KS>::createItemOfType(const char* pcsId, P* pOwner, MemoryCacher<T>* pPool, Allocator* pAllocator)
{
    return createItemOfTypeFrom<T, P>(getItemById(pcsId), pOwner, pPool, pAllocator);
}

template<class K, class KS>
template<class T, class P>
T* TResourceCollection<K, KS>::createItemOfTypeFrom(Item* pDefinition, P* pOwner, MemoryCacher<T>* pPool, Allocator* pAllocator)
{
    if(!pDefinition)
        return nullptr;
    const char* pcsId = pDefinition->getId();
    T* pObject = nullptr;
    if(pPool)
    {
        // Only poolable types (see MemoryCacher) can come from a pool.
        if constexpr(requires(T& rObject, int64_t iIndex) { rObject.setPoolIndex(iIndex); })
            pObject = pPool->getNewObject(pOwner);
        else
            Logger::log(LogLevelError, "Resource collection '%s': objects of this class cannot come from a pool", describe());
    }
    else if(pAllocator)
    {
        Item* pMade = pAllocator->allocateNewItem(pDefinition, pOwner, nullptr);
        if(!pMade)
        {
            logNoObjectMade(pcsId, pDefinition, pAllocator, false);
            return nullptr;
        }
        pObject = dynamic_cast<T*>(pMade);
        if(!pObject)
        {
            logNoObjectMade(pcsId, pDefinition, pAllocator, true);
            delete pMade;
            return nullptr;
        }
    }
    else if constexpr(std::is_constructible_v<T, P*>)
        pObject = new T(pOwner);
    else
        pObject = new T();
    if(!pObject)
        return nullptr;
    pObject->copyResourcesFrom(pDefinition, true, pAllocator, true);
    pObject->setNodeName(pDefinition->getNodeName());
    pObject->postInitRecursive();
    return pObject;
}

extern template class TResourceCollection<int, int>;
extern template class TResourceCollection<const char*, SString>;

} // namespace VeltoCore
