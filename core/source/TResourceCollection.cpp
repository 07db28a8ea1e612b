/*
 * Keeps a collection's top-level items in a vector sorted by the bytes of each item's filed id, so
 * a lookup by id is a binary search behind a front cache. Text loading goes through
 * ResourceTextFormat, which hands the parsed items and the per-node-name default items back
 * through takeLoaded. Default items live in a map keyed by node name, and collection items of that
 * node name fall back on them. Items report id changes and their own destruction through
 * onItemIdChanged and onItemDestroyed, which keep the vector sorted and free of dangling entries.
 * Items leave only through Item::releaseItem, which keeps an item alive while items outside its
 * subtree still fall back on it.
 */
#include "VeltoCore/TResourceCollection.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/IResourceLoadProgress.h"
#include "VeltoCore/ResourceTextFormat.h"

#include <algorithm>
#include <cstring>

namespace VeltoCore
{

namespace
{
// Items compare by the bytes of the id they are filed under.
template<class Item>
bool collectionIdLess(const Item* pItem, std::string_view svId)
{
    // Compares getCacheKey by byte order through string_view. This is the same order insertSorted
    // files items in, so the predicate can drive lower_bound over myItems.
    return std::string_view(pItem->getCacheKey()) < svId;
}
} // namespace

template<class K, class KS>
TResourceCollection<K, KS>::TResourceCollection() = default;

// Releases every item and every default before the members are destroyed. releaseItem may keep an
// item alive as an orphan when items outside its subtree still fall back on it.
template<class K, class KS>
TResourceCollection<K, KS>::~TResourceCollection()
{
    // Not the virtual clear: a subclass is gone by now.
    TResourceCollection::clear();
}

template<class K, class KS>
bool TResourceCollection<K, KS>::loadFromFile(const char* pcsPath, FileSourceType eSource, IResourceLoadProgress* pProgress,
                                              bool bAppend)
{
    // A null or empty path logs an error and fails before any read, so the collection keeps its
    // present items.
    if(!pcsPath || !*pcsPath)
    {
        Logger::log(LogLevelError, "Resource collection '%s': no file name given to load", describe());
        return false;
    }
    std::string strText;
    // A read failure returns false with the items, name and source path untouched.
    if(!FileUtils::loadFromFile(pcsPath, strText, eSource))
        return false;
    // The resolved path names the source for the parser and becomes mySourcePath, which items use
    // in getSourceLocation to report "path:line".
    std::string strResolved = AppPaths::resolvePath(pcsPath, eSource);
    if(!ResourceTextFormat::loadCollection(*this, strText, strResolved.c_str(), bAppend, pProgress))
        return false;
    // The path becomes the name only when no name is set, so a collection that already has a name
    // keeps it across reloads.
    if(myName.empty())
        myName = strResolved;
    // The source path changes only after a successful parse; a failed parse keeps the previous
    // one.
    mySourcePath = strResolved;
    return true;
}

template<class K, class KS>
bool TResourceCollection<K, KS>::loadFromString(std::string_view svText, const char* pcsSourceName, bool bAppend,
                                                IResourceLoadProgress* pProgress)
{
    // Unlike loadFromFile, this sets neither the name nor the source path. pcsSourceName only
    // reaches the parser.
    return ResourceTextFormat::loadCollection(*this, svText, pcsSourceName, bAppend, pProgress);
}

template<class K, class KS>
void TResourceCollection<K, KS>::saveToString(std::string& rOut, int iFormat) const
{
    (void)iFormat;
    // iFormat is ignored: output is always the text format of ResourceTextFormat.
    ResourceTextFormat::saveCollection(*this, rOut);
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::getItem(int iIndex) const
{
    // Negative and too-large indexes both give nullptr.
    if(iIndex < 0 || iIndex >= getNumItems())
        return nullptr;
    return myItems[static_cast<size_t>(iIndex)];
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::getItemById(const char* pcsId) const
{
    if(!pcsId)
        return nullptr;
    // The front cache is asked first. mySlowLookups counts the lookups that miss it and fall
    // through to the binary search.
    if(Item* pCached = myFrontCache.getCached(pcsId))
        return pCached;
    mySlowLookups++;
    std::string_view svId(pcsId);
    // lower_bound returns an insertion point even for an absent id, so equality is checked next.
    // With keys "a","c" and id "b" it lands on "c", which fails the check. With duplicate ids, the
    // first one filed is found.
    auto it = std::lower_bound(myItems.begin(), myItems.end(), svId, collectionIdLess<Item>);
    if(it == myItems.end() || svId != (*it)->getCacheKey())
        return nullptr;
    Item* pItem = *it;
    // Only hits are cached. A missing id searches again on every call.
    myFrontCache.addToCache(pcsId, pItem);
    return pItem;
}

template<class K, class KS>
void TResourceCollection<K, KS>::insertSorted(Item* pItem)
{
    std::string_view svId(pItem->getId());
    // make_unique<char[]> value-initialises the buffer, so the byte after the copied id is a
    // terminator.
    pItem->myFiledId = std::make_unique<char[]>(svId.size() + 1);
    std::memcpy(pItem->myFiledId.get(), svId.data(), svId.size());
    // svId is repointed at the item's own copy, so the key used below is the filed id and not the
    // id property's storage.
    svId = std::string_view(pItem->myFiledId.get(), svId.size());
    // Fast path: an id equal to or above the last filed one is appended without a search, as
    // happens when a file lists its ids in ascending order.
    if(myItems.empty() || std::string_view(myItems.back()->getCacheKey()) <= svId)
    {
        myItems.push_back(pItem);
        return;
    }
    // upper_bound places a duplicate id after its equals, so the earlier-filed item stays the one
    // getItemById finds.
    auto it = std::upper_bound(myItems.begin(), myItems.end(), svId,
                               [](std::string_view svKey, const Item* pOther) { return svKey < std::string_view(pOther->getCacheKey()); });
    myItems.insert(it, pItem);
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::addItem(const char* pcsId, const char* pcsNodeName)
{
    // setId runs while myCollection is still null, so no onItemIdChanged callback reaches the
    // collection before the item is filed.
    Item* pItem = new Item(pcsNodeName);
    pItem->setId(pcsId ? pcsId : "");
    // The node name's defaults, if any exist yet, become the fallback. If none exist, a later
    // ensureDefaultFor links this item through relinkDefaults.
    if(Item* pDefaults = getDefaultFor(pItem->getNodeName()))
        pItem->setFallbackItem(pDefaults);
    // On refusal the fresh item is deleted, so it does not leak, and nullptr is returned.
    if(!addExistingItem(pItem))
    {
        delete pItem;
        return nullptr;
    }
    return pItem;
}

template<class K, class KS>
bool TResourceCollection<K, KS>::addExistingItem(Item* pItem)
{
    // An item may sit in one place only. Items with a parent or a collection are refused, and so
    // are defaults items, which are kept in myDefaults instead.
    if(!pItem || pItem->myParent || pItem->myCollection || pItem->myIsDefaults)
    {
        Logger::log(LogLevelError, "Resource collection '%s': refused to add an item that is null or already owned", describe());
        return false;
    }
    // myCollection is set before filing, so later writes to the id reach onItemIdChanged and
    // refile the item.
    pItem->myCollection = this;
    insertSorted(pItem);
    return true;
}

template<class K, class KS>
bool TResourceCollection<K, KS>::removeItem(Item* pItem)
{
    if(!pItem || pItem->myCollection != this)
        return false;
    // The item is found by pointer rather than by id, because several items may share an id.
    auto it = std::find(myItems.begin(), myItems.end(), pItem);
    if(it == myItems.end())
        return false;
    myItems.erase(it);
    // The cache is emptied so it cannot hand out the released item.
    myFrontCache.clear();
    // releaseItem nulls myCollection before any delete, so the item's destructor does not call
    // back into this collection.
    Item::releaseItem(pItem);
    return true;
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::findItemWithPropValue(K key, const char* pcsValue,
                                                                                            bool bRecursive) const
{
    if(!pcsValue)
        return nullptr;
    // Top-level items are visited in id order, and with bRecursive each item's whole subtree is
    // searched before the next item. findProperty follows fallbacks, so inherited values match
    // too.
    for(Item* pItem : myItems)
    {
        const auto* pProperty = pItem->findProperty(key);
        if(pProperty && std::strcmp(pProperty->getStringValue(), pcsValue) == 0)
            return pItem;
        if(bRecursive)
            if(Item* pFound = pItem->getChildByPropertyValue(key, pcsValue, true))
                return pFound;
    }
    return nullptr;
}

template<class K, class KS>
void TResourceCollection<K, KS>::clear()
{
    myFrontCache.clear();
    std::vector<Item*> vecItems;
    // Swapping first leaves myItems empty while the items are released.
    vecItems.swap(myItems);
    for(Item* pItem : vecItems)
        Item::releaseItem(pItem);
    std::map<std::string, Item*, std::less<>> mapDefaults;
    // Defaults are released after the items, and each item that is deleted unlinks from its
    // fallback on the way out.
    mapDefaults.swap(myDefaults);
    for(auto& rEntry : mapDefaults)
        Item::releaseItem(rEntry.second);
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::getDefaultFor(const char* pcsNodeName) const
{
    if(!pcsNodeName)
        return nullptr;
    // The map's std::less<> allows the lookup by string_view without building a string.
    auto it = myDefaults.find(std::string_view(pcsNodeName));
    return it == myDefaults.end() ? nullptr : it->second;
}

template<class K, class KS>
typename TResourceCollection<K, KS>::Item* TResourceCollection<K, KS>::ensureDefaultFor(const char* pcsNodeName)
{
    // A null node name maps to the entry with the empty name.
    std::string strNodeName(pcsNodeName ? pcsNodeName : "");
    auto it = myDefaults.find(strNodeName);
    if(it != myDefaults.end())
        return it->second;
    Item* pDefaults = new Item(strNodeName.c_str());
    // myIsDefaults makes addExistingItem refuse this item, so it can never also be filed in
    // myItems.
    pDefaults->myIsDefaults = true;
    myDefaults.emplace(strNodeName, pDefaults);
    // Items of that node name that read nothing yet read the new defaults.
    relinkDefaults(strNodeName.c_str(), nullptr, pDefaults);
    return pDefaults;
}

template<class K, class KS>
void TResourceCollection<K, KS>::relinkDefaults(const char* pcsNodeName, const Item* pOld, const Item* pNew)
{
    // The walk uses an explicit stack over every top-level item and every descendant, so tree
    // depth does not add call depth.
    std::vector<Item*> vecPending(myItems.begin(), myItems.end());
    while(!vecPending.empty())
    {
        Item* pItem = vecPending.back();
        vecPending.pop_back();
        // Only items of that node name that still point at pOld move to pNew. With pOld null, only
        // items that have no fallback are linked. An item given some other fallback is left alone.
        if(pItem->getFallbackItem() == pOld && std::strcmp(pItem->getNodeName(), pcsNodeName) == 0)
            pItem->setFallbackItem(pNew);
        for(int i = 0; i < pItem->getNumChildren(); i++)
            vecPending.push_back(pItem->getChild(i));
    }
}

template<class K, class KS>
void TResourceCollection<K, KS>::onItemIdChanged(Item* pItem)
{
    // The cache may hold this item under its old id, so it is emptied.
    myFrontCache.clear();
    auto it = std::find(myItems.begin(), myItems.end(), pItem);
    // Items that are not filed here at top level, such as children, have nothing to refile.
    if(it == myItems.end())
        return;
    // Erasing and reinserting refiles the item under its new id, and insertSorted copies that id
    // into myFiledId.
    myItems.erase(it);
    insertSorted(pItem);
}

template<class K, class KS>
void TResourceCollection<K, KS>::onItemDestroyed(Item* pItem)
{
    myFrontCache.clear();
    // Called from an item's destructor or from attachChild. Removing the pointer keeps myItems
    // free of dangling or re-parented entries.
    auto it = std::find(myItems.begin(), myItems.end(), pItem);
    if(it != myItems.end())
        myItems.erase(it);
}

template<class K, class KS>
void TResourceCollection<K, KS>::takeLoaded(std::vector<Item*>& vecItems, std::map<std::string, Item*, std::less<>>& mapDefaults,
                                            bool bAppend, IResourceLoadProgress* pProgress)
{
    // Without bAppend, the old items and defaults are all released first, so every loaded default
    // is simply emplaced below.
    if(!bAppend)
        clear();
    myFrontCache.clear();
    // A loaded default replaces one of the same node name. Items that fell back on the old default
    // are moved to the new one before the old is released.
    for(auto& rEntry : mapDefaults)
    {
        auto it = myDefaults.find(rEntry.first);
        if(it != myDefaults.end())
        {
            // The present items move over to the new defaults.
            Item* pOld = it->second;
            it->second = rEntry.second;
            relinkDefaults(rEntry.first.c_str(), pOld, rEntry.second);
            // releaseItem keeps the old default alive as an orphan while anything outside its
            // subtree still falls back on it.
            Item::releaseItem(pOld);
        }
        else
            myDefaults.emplace(rEntry.first, rEntry.second);
    }
    // Both inputs are emptied, so the caller is left holding no pointers to items this collection
    // now owns or has released.
    mapDefaults.clear();
    int iTotal = static_cast<int>(vecItems.size());
    int iDone = 0;
    myItems.reserve(myItems.size() + vecItems.size());
    for(Item* pItem : vecItems)
    {
        // A refused item is released, not leaked, and it still counts toward progress. With three
        // items, the calls are onItemLoaded(1,3), (2,3), (3,3).
        if(!addExistingItem(pItem))
            Item::releaseItem(pItem);
        iDone++;
        if(pProgress)
            pProgress->onItemLoaded(iDone, iTotal);
    }
    vecItems.clear();
}

template<class K, class KS>
void TResourceCollection<K, KS>::logNoObjectMade(const char* pcsId, const Item* pDefinition, const Allocator* pAllocator,
                                                 bool bWrongType) const
{
    // Without an allocator the type name is empty. The location falls back to the collection's
    // description when the definition has no source path.
    const char* pcsType = pAllocator ? pAllocator->getTypeNameFor(pDefinition) : "";
    std::string strWhere = pDefinition ? pDefinition->getSourceLocation() : std::string();
    if(strWhere.empty())
        strWhere = "Resource collection '" + std::string(describe()) + "'";
    if(bWrongType)
        Logger::log(LogLevelError,
                    "%s: the object made for item '%s' (type '%s') is not of the class asked for; "
                    "no object was made",
                    strWhere.c_str(), pcsId, pcsType ? pcsType : "");
    else
    {
        // A nearest type name, when one is found, is offered as a "did you mean" hint.
        std::string strNearest = pAllocator ? pAllocator->findNearestTypeName(pcsType ? pcsType : "") : std::string();
        std::string strHint = strNearest.empty() ? std::string() : " (did you mean '" + strNearest + "'?)";
        Logger::log(LogLevelError, "%s: no object could be made for item '%s' of type '%s'%s: no constructor for that type",
                    strWhere.c_str(), pcsId, pcsType ? pcsType : "", strHint.c_str());
    }
}

// Explicit instantiations for integer keys and for name keys stored as SString. No other key types
// are compiled here.
template class TResourceCollection<int, int>;
template class TResourceCollection<const char*, SString>;

} // namespace VeltoCore
