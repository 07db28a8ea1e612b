#pragma once
// A resource item: a table of properties, a node name, an ordered list of
// children with a link to the parent, and an optional fallback (definition)
// item. Two kinds are used: TResourceItem<int, int>, keyed by property id
// (UI elements, definitions, settings), and TResourceItem<char const*,
// SString>, keyed by name (saved states, startup settings, parameters).
//
// Reads. Every get walks the item's own table, then its fallback item's, then
// that item's fallback, and so on; the first property found answers. An absent
// property reads 0, false or "" (getStringProp never answers null); an
// expression is evaluated at each read; a list read past its end gives 0 or
// "". Writes always go to the item's own table; a list edited through an item
// that only inherits it is first copied into the item.
//
// The property table holds just the item's properties (TCompactHashMap); its
// order is the one a HashMap of 64 buckets would have (bucket 0 to 63, each
// chain in order), the order forEachOwnProperty visits. A property pointer
// stays valid until the item gains or loses a property.
//
// The fallback link. An element made from a definition
// (TResourceCollection::createItemOfType) copies the definition's properties
// and children and falls back on the definition: each copied child falls back
// on the definition child it was copied from. Removing an overridden property
// from the element shows the definition's value again. Items loaded from a
// collection fall back on the collection's defaults item for their node name,
// when it has one. copyResourcesFrom either links the copy to the source
// (bLinkToSource) or gives it the source's own fallback.
//
// Lifetime of linked items. An item knows the items that fall back on it. An
// owner that lets an item go (a collection clearing or reloading, an item
// deleting a child, an item's destructor releasing its children) keeps the item
// alive while other items still read it, detached and owned by nobody, and
// frees it when the last of them lets go. Deleting an item outright unlinks the
// items that fall back on it (they then read only their own values). So no item
// ever reads through a freed definition.
//
// Id lookups. getChildById on an item with many descendants answers from an
// index of their ids (and old ids), built at the first such lookup and
// dropped by every change heard of below the item: children added, removed
// or moved, ids and old ids written, fallback links changed (an id may be
// inherited), ids of fallback items written. An id changed through a property
// pointer is not heard of (as with the collection's front cache); a hit whose
// id no longer matches rebuilds the index.
//
// Tree changes. getTreeChangeCount counts, over all items of the kind, the
// changes that drop id indexes (children added, removed or moved, ids and
// fallback links written): data derived from a tree's shape (the element
// hit indexes) is known to be current while the count stays the same.
//
// No locking: items are used under the application's global lock.

#include "VeltoCore/TCompactHashMap.h"
#include "VeltoCore/IBaseObject.h"
#include "VeltoCore/NameInterner.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TResourceKeyTraits.h"
#include "VeltoCore/TResourceProperty.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VeltoCore
{

template<class K, class KS>
class TResourceCollection;
template<class K, class KS>
class TResourceItemClassAllocator;
class ResourceTextFormat;

template<class K, class KS>
class TResourceItem : public IBaseObject
{
public:
    using Property = TResourceProperty<K, KS>;
    using Allocator = TResourceItemClassAllocator<K, KS>;
    using Collection = TResourceCollection<K, KS>;
    using KeyTraits = TResourceKeyTraits<K>;
    // Sized to the properties: a copy or a load reserves what it fills, and
    // the table allocates nothing while the item has no property.
    using PropertyTable = TCompactHashMap<K, KS, Property, 64>;

    TResourceItem();
    explicit TResourceItem(const char* pcsNodeName);
    // Releases the children (see the lifetime note above), unlinks the items
    // that fall back on this one, leaves the parent's child list and the
    // collection.
    ~TResourceItem() override;
    TResourceItem(const TResourceItem&) = delete;
    TResourceItem& operator=(const TResourceItem&) = delete;

    // Hooks for subclasses. onAllocated runs when a pool hands the object out;
    // postInit after a creation has copied the definition in (see
    // postInitRecursive). Both do nothing here.
    virtual void onAllocated(IBaseObject* pOwner);
    virtual void postInit();
    // Runs after a child joins this item (added, adopted, moved within the
    // list or copied in), and after an item the parent keeps outside its
    // list is given it as parent (setParent); does nothing here.
    virtual void onChildAttached(TResourceItem* pChild);
    // Runs after a value the item reads for the key may have changed through
    // the item's own setters: written, edited as a list, removed (also by
    // clearModifiedProps), or written on an item along its fallback chain
    // that the item does not override. Lets a subclass refresh what it keeps
    // of the value. Not run for the changes of many values at once (see
    // onPropertiesReplaced), nor for a change made through a property
    // pointer (see notePropertyWritten). Does nothing here.
    virtual void onPropertyWritten(K key);
    // Runs after any of the values the item reads may have changed at once:
    // a copy or a merge into it (copyResourcesFrom, mergeResourcesFrom),
    // clearEverything, a new fallback item, or one of these on an item along
    // its fallback chain. Lets a subclass read again whatever it keeps of
    // its values. Does nothing here.
    virtual void onPropertiesReplaced();

    // ---- Reads (own table, then the fallback chain) ----
    // The property found for the key, or null.
    Property* findProperty(K key);
    const Property* findProperty(K key) const;
    // The item's own property, or null.
    Property* findOwnProperty(K key);
    const Property* findOwnProperty(K key) const;
    bool doesPropertyExist(K key) const { return findProperty(key) != nullptr; }
    bool doesOwnPropertyExist(K key) const { return findOwnProperty(key) != nullptr; }

    float getNumProp(K key) const;
    double getDoubleProp(K key) const;
    bool getBoolProp(K key) const;
    // Never null. Valid until the property is written or read as text again.
    const char* getStringProp(K key) const;
    int64_t getAsLong(K key) const;
    // False, rOut unchanged, when absent or not readable as a colour.
    bool getAsColor(K key, TColor<float, 1>& rOut) const;
    // rOut gets the text ("" when absent; see ResourceValue::getAsString for
    // the format). False when absent.
    bool getAsString(K key, std::string& rOut, const char* pcsFormat = nullptr) const;
    // Present and holding "none".
    bool getIsNone(K key) const;
    // The kind of the property, -1 when absent.
    int getPropertyDataType(K key) const;
    // A grid of integers: a text list with one row per text, or one text with
    // rows separated by ';' or line breaks; numbers within a row are separated
    // by blanks or commas (a number list is one row). rOut gets the values row
    // by row, rows shorter than the longest padded with 0. False, and 0 by 0
    // with rOut empty, when absent or empty.
    bool getArray2DProp(K key, std::vector<int>& rOut, int& rWidth, int& rHeight) const;

    // Lists (a scalar reads as a list of one value).
    int getEnumPropCount(K key) const;
    const char* getEnumPropValue(K key, int iIndex) const;
    int getNumericEnumPropCount(K key) const { return getEnumPropCount(key); }
    float getNumericEnumPropValue(K key, int iIndex) const;
    // The first index holding the value, negative when absent.
    int findStringInEnumProp(K key, const char* pcsValue) const;
    int findNumInEnumProp(K key, float fValue) const;

    // ---- Writes (always to the own table) ----
    void setNumProp(K key, float fValue);
    void setDoubleProp(K key, double dValue);
    void setStringProp(K key, const char* pcsValue);
    void setBoolProp(K key, bool bValue);
    void setAsLong(K key, int64_t iValue);
    void setAsColor(K key, const TColor<float, 1>& rColor, bool bIncludeAlpha = true);
    void setNoneProp(K key);
    // Stores an expression (true) or, for a text without an expression
    // prefix, the plain text (false).
    bool setExpressionProp(K key, const char* pcsText);
    // Stores a value written in the resource text format (see
    // ResourceValue::setFromString).
    bool setFromString(K key, const char* pcsText, std::string* pErrorOut = nullptr);
    // Stores a copy of a value.
    void setProperty(K key, const ResourceValue& rValue);
    // The own property for the key, created as the number 0 when missing.
    // Null only for a key the table refuses (a null name).
    Property* ensureOwnProperty(K key);
    // Tells the item that its own value for the key was changed through a
    // property pointer: what a setter would have set in motion (the id
    // indexes, the collection, onPropertyWritten) runs now.
    void notePropertyWritten(K key) { onOwnPropertyWritten(key); }

    void addToEnumProp(K key, const char* pcsValue);
    void addToNumericEnumProp(K key, float fValue);
    // Replaces the list value at an index (growing the list as needed).
    void setEnumProp(K key, int iIndex, const char* pcsValue);
    void setNumericEnumPropValue(K key, int iIndex, float fValue);
    // Removes the list value at an index; false when out of range or absent.
    bool removeEnumValue(K key, int iIndex);

    // Removes the item's own property; a value of the fallback chain shows
    // through again. False when the item had no own property of that key.
    bool removeProperty(K key);
    // Removes every own property but the id and the tags: the item reads its
    // fallback chain again.
    void clearModifiedProps();
    // Removes every own property and releases every child. The node name,
    // the parent and the fallback link stay.
    void clearEverything();

    // Own properties in table order.
    template<class F>
    void forEachOwnProperty(F&& fnVisit) const
    {
        for(const auto& rEntry : myProperties)
            fnVisit(keyOf(rEntry.getKey()), rEntry.getValue());
    }
    // Own keys in table order (name keys point into the table: valid until
    // it changes).
    void getOwnKeys(std::vector<K>& rOut) const;
    int getNumOwnProperties() const { return myProperties.size(); }

    // ---- Identity ----
    // The id ("" when none). Changing it keeps the item's collection, if any,
    // in order.
    const char* getId() const { return getStringProp(KeyTraits::getIdKey()); }
    void setId(const char* pcsId);
    // The id the item's collection files it under (its front cache key):
    // the id as it was when the collection last heard of it. Ids change
    // through setId or the set...Prop calls, which tell the collection; a
    // value changed through a property pointer is not heard of.
    const char* getCacheKey() const { return myFiledId ? myFiledId.get() : ""; }
    const char* getNodeName() const { return myNodeName.c_str(); }
    void setNodeName(const char* pcsNodeName) { myNodeName = NameInterner::intern(pcsNodeName); }
    // Whether the tags (a text list, or one text of blank-separated words,
    // read along the fallback chain) hold the tag.
    bool hasTag(const char* pcsTag) const;
    // Adds the tag to the own tags list when it is not there yet.
    void addTag(const char* pcsTag);

    // ---- Fallback ----
    const TResourceItem* getFallbackItem() const { return myFallback; }
    // Links the item to a new fallback (null for none). A link that would make
    // a loop (the item itself somewhere along the new chain) is refused with
    // a log line, and the answer is false.
    bool setFallbackItem(const TResourceItem* pFallback);
    // Whether items fall back on this one.
    bool hasDependents() const { return myFirstDependent != nullptr; }
    // True while the item is kept alive only because others fall back on it.
    bool isRetired() const { return myIsOrphan; }

    // ---- Children ----
    int getNumChildren() const { return static_cast<int>(myChildren.size()); }
    // Null outside 0..count-1.
    TResourceItem* getChild(int iIndex) const;
    // -1 when the item is not a child of this one.
    int getChildIndex(const TResourceItem* pChild) const;
    // A new plain child with that node name, appended.
    TResourceItem* addChild(const char* pcsNodeName = nullptr);
    // A new plain child whose id and node name are the text, appended.
    TResourceItem* addChildAndSetId(const char* pcsId);
    // Adopts an item at an index (-1 or past the end: appended), taking it
    // from its current parent. Refused (false, with a log line) for a null
    // item, the item itself, or one of its ancestors.
    bool parentExistingNode(TResourceItem* pItem, int iIndex = -1);
    // See "Tree changes" in the head note.
    static unsigned getTreeChangeCount() { return theTreeChanges.load(std::memory_order_relaxed); }
    // Takes a child out; with bDelete the child is also released (see the
    // lifetime note), else the caller owns it. False when not a child.
    bool deleteChild(TResourceItem* pChild, bool bDelete);
    // Releases every child.
    void deleteAllChildren();
    TResourceItem* getParent() const { return myParent; }
    // Sets the parent pointer without making the item a child: for objects
    // a parent manages outside its child list (table cells, the elements a
    // rich text embeds). The new parent's onChildAttached runs, as for a
    // child that joins the list, so that what it derives from the items
    // below it counts this one too; null only clears the pointer. The id
    // indexes and the tree change count are left alone: they cover the
    // child lists, which the item is not in.
    void setParent(TResourceItem* pParent);

    // The first child, depth first in child order (each child's own children
    // right after it when bRecursive), that has the property (own or through
    // its fallback chain) with exactly that text. Null when none.
    TResourceItem* getChildByPropertyValue(K key, const char* pcsValue, bool bRecursive) const;
    // getChildByPropertyValue on the id; with bTryOldId, when nothing is
    // found, the same on the old id.
    // Indexed when the item has many descendants (see the head note).
    TResourceItem* getChildById(const char* pcsId, bool bRecursive, bool bTryOldId) const;

    // ---- Copies ----
    // Makes this item a copy of the source: its own properties are replaced
    // by copies of the source's own properties, and its node name by the
    // source's. With bRecursive its children are released and replaced by
    // copies of the source's children, each made through the allocator when
    // one is given (a child the allocator cannot make is skipped with a log
    // line naming the item id and type). With bLinkToSource the copy, and each
    // copied child, falls back on its source; otherwise on the source's own
    // fallback. Copying an item into itself, into one of its descendants or
    // from one of this item's descendants does nothing.
    void copyResourcesFrom(const TResourceItem* pSource, bool bRecursive, Allocator* pAllocator, bool bLinkToSource);
    // Overlays the source: each own property of the source replaces the
    // item's property of the same key (others stay); each child of the source
    // is merged into the item's child with the same non-empty id, or copied
    // as a new child (through the allocator) when there is none. The fallback
    // link does not change.
    void mergeResourcesFrom(const TResourceItem* pSource, Allocator* pAllocator);
    // postInit on the item, then on every descendant, depth first.
    void postInitRecursive();

    // ---- Text ----
    // Sets properties from words taken in pairs: name, value, name, value...
    // (values in the resource text format's value syntax). Names are mapped
    // as the format maps them: an unknown name is logged and skipped with its
    // value; a name left without a value is logged and skipped. Answers the
    // number of properties set.
    int loadFromStringList(const std::vector<std::string>& vecWords);
    // Appends the item in the resource text format (one element with its
    // children). Format 0 is the only format.
    void saveToString(std::string& rOut, int iFormat = 0) const;

    // The collection the item is a top-level item of, or null.
    Collection* getCollection() const { return myCollection; }
    // Whether the collection keeps the item as a defaults item.
    bool isDefaultsItem() const { return myIsDefaults; }
    // The line of the file the item was read from (0 when it was not read
    // from a text), and where that is, for log lines: "path:line" (the
    // path alone for an item not read from the file); "" when the item's
    // collection was not loaded from a file, or it has none. Copies made
    // from an item keep neither.
    int getSourceLine() const { return mySourceLine; }
    std::string getSourceLocation() const;

    // Lets an item go on behalf of its owner: deleted now unless items
    // outside its own subtree still fall back on it, in which case it stays
    // alive, detached, until they let go. The item must already be out of its
    // parent's child list and its collection.
    static void releaseItem(TResourceItem* pItem);

private:
    friend class TResourceCollection<K, KS>;
    friend class ResourceTextFormat;

    // The ids of the descendants, for getChildById (defined with it).
    struct SIdIndex;

    static K keyOf(const KS& rStored);
    void onOwnPropertyWritten(K key);
    // onPropertyWritten on the item and on every item that reads the key
    // through it (items falling back on it without a value of their own).
    void notifyPropertyWritten(K key);
    // onPropertiesReplaced on the item and on every item that falls back on
    // it, directly or further down the chain.
    void notifyPropertiesReplaced();
    // setFallbackItem without telling anyone: for callers that tell once
    // when they are done. False when the chain would loop.
    bool linkFallback(const TResourceItem* pFallback);
    // Something that may change the ids below the item's ancestors changed:
    // their id indexes go (the item's own too).
    void dropIdIndexesUpwards();
    // The same for the items that fall back on this one, whose inherited ids
    // may have changed.
    void dropIdIndexesOfDependents();
    // Whether the subtree below the item holds at least iCount items.
    bool hasDescendants(int iCount) const;
    void buildIdIndex() const;
    TResourceItem* findInIdIndex(const char* pcsId, bool bRecursive, bool bTryOldId) const;
    // Creates the item's own property when needed, lets fnWrite change it,
    // then reports the write.
    template<class F>
    void writeOwnProperty(K key, F&& fnWrite);
    Property* ensureOwnPropertyForEdit(K key);
    void unlinkFallback();
    void unlinkDependents();
    bool hasDependentsOutsideSubtree() const;
    bool isAncestorOf(const TResourceItem* pItem) const;
    static void maybeFreeRetired(const TResourceItem* pItem);
    // Every way a child joins or moves within the list ends here: the item
    // leaves its old parent (or collection), goes in at the index (-1 or
    // past the end: appended), the id indexes go and onChildAttached runs,
    // so that a subclass keeps what it derives from its children right.
    // Items kept outside the list get their parent through setParent, which
    // runs the hook too. The one other writer of child lists is the text
    // format's loader (a friend): it links a tree of new plain items it has
    // just made, which no one has seen yet, so there is no hook of a
    // subclass to run and no index or derived data to drop.
    void attachChild(TResourceItem* pItem, int iIndex);
    void copyChildrenFrom(const TResourceItem* pSource, Allocator* pAllocator, bool bLinkToSource);
    static TResourceItem* makeCopyOf(const TResourceItem* pSource, TResourceItem* pNewParent, Allocator* pAllocator,
                                     bool bLinkToSource);

    PropertyTable myProperties;
    // Interned (NameInterner): items share the few node names there are,
    // and a name no item holds any more is let go.
    InternedName myNodeName;
    std::vector<TResourceItem*> myChildren;
    TResourceItem* myParent = nullptr;
    const TResourceItem* myFallback = nullptr;
    // The items that fall back on this one, as an intrusive list through
    // their myNextDependent / myPrevDependent links.
    mutable TResourceItem* myFirstDependent = nullptr;
    TResourceItem* myNextDependent = nullptr;
    TResourceItem* myPrevDependent = nullptr;
    Collection* myCollection = nullptr;
    // Null until the item is filed in a collection (most items never are).
    std::unique_ptr<char[]> myFiledId;
    mutable std::unique_ptr<SIdIndex> myIdIndex;
    int mySourceLine = 0;
    bool myIsOrphan = false;
    bool myIsDefaults = false;
    static inline std::atomic<unsigned> theTreeChanges{ 0 };
};

extern template class TResourceItem<int, int>;
extern template class TResourceItem<const char*, SString>;

} // namespace VeltoCore
