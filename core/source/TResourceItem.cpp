/*
 * Implements a tree of items, where each item owns a table of keyed properties and a vector of
 * children, and reads go up a chain of fallback items when an item lacks a key. Fallback links are
 * kept in both directions: an item points at its fallback, and the fallback keeps an intrusive
 * doubly linked list of its dependents. Through that list, writes and wholesale replacements are
 * announced to the items that inherit them. Writes pass through ensureOwnProperty and
 * onOwnPropertyWritten. These refile a top-level item in its collection when its id changes and
 * drop lazily built id indexes up the parent chain and through dependents. releaseItem keeps an
 * item alive as an orphan while items outside its subtree still fall back on it, and
 * maybeFreeRetired deletes it once the last of them leaves.
 */
#include "VeltoCore/TResourceItem.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceTextFormat.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItemClassAllocator.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace VeltoCore
{

namespace
{
// String reads return this static empty text when no item on the chain holds the key, so the
// pointer stays valid for the program's life.
const char g_pcsResourceItemEmpty[] = "";
// Below this many descendants an id lookup scans: an index would cost more
// than it saves.
constexpr int g_iResourceItemIndexedDescendants = 16;

bool resourceItemIsBlankOrBar(char c)
{
    // The bar counts as a separator, so "a|b c" holds the three words a, b and c.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|';
}

// Whether a text of blank-separated words holds the word.
bool resourceItemTextHasWord(const char* pcsText, std::string_view svWord)
{
    // Only whole words compare. "red blue|green" holds "blue", but "bluegreen" does not.
    std::string_view svText(pcsText);
    size_t iPos = 0;
    while(iPos < svText.size())
    {
        while(iPos < svText.size() && resourceItemIsBlankOrBar(svText[iPos]))
            iPos++;
        size_t iStart = iPos;
        while(iPos < svText.size() && !resourceItemIsBlankOrBar(svText[iPos]))
            iPos++;
        if(iPos > iStart && svText.substr(iStart, iPos - iStart) == svWord)
            return true;
    }
    return false;
}

// Splits one row of a grid into integers (blanks or commas between them).
void resourceItemParseGridRow(std::string_view svRow, std::vector<int>& rOut)
{
    size_t iPos = 0;
    while(iPos < svRow.size())
    {
        // Blanks and commas both separate fields, and empty fields are skipped, so "1,,2" gives
        // two values.
        while(iPos < svRow.size() && (svRow[iPos] == ' ' || svRow[iPos] == '\t' || svRow[iPos] == ','))
            iPos++;
        size_t iStart = iPos;
        while(iPos < svRow.size() && svRow[iPos] != ' ' && svRow[iPos] != '\t' && svRow[iPos] != ',')
            iPos++;
        if(iPos > iStart)
        {
            ResourceValue value;
            // Each field is parsed by ResourceValue::getAsLong and clamped into the int range, so
            // 5000000000 becomes 2147483647 rather than wrapping.
            value.setString(svRow.substr(iStart, iPos - iStart));
            int64_t iValue = value.getAsLong();
            iValue = std::clamp<int64_t>(iValue, INT32_MIN, INT32_MAX);
            rOut.push_back(static_cast<int>(iValue));
        }
    }
}
} // namespace

template<class K, class KS>
TResourceItem<K, KS>::TResourceItem() = default;

template<class K, class KS>
TResourceItem<K, KS>::TResourceItem(const char* pcsNodeName) : myNodeName(NameInterner::intern(pcsNodeName))
{
}

template<class K, class KS>
std::string TResourceItem<K, KS>::getSourceLocation() const
{
    const Collection* pCollection = nullptr;
    // Only top-level items hold myCollection, so the walk climbs parents until one has it.
    for(const TResourceItem* pUp = this; pUp && !pCollection; pUp = pUp->myParent)
        pCollection = pUp->myCollection;
    if(!pCollection || pCollection->getSourcePath().empty())
        return std::string();
    const std::string& rPath = pCollection->getSourcePath();
    return mySourceLine > 0 ? rPath + ":" + std::to_string(mySourceLine) : rPath;
}

template<class K, class KS>
TResourceItem<K, KS>::~TResourceItem()
{
    // Teardown order is collection, then parent, dependents, fallback, and children last.
    // myCollection is nulled before the callback, so the collection only drops its pointer.
    if(myCollection)
    {
        Collection* pCollection = myCollection;
        myCollection = nullptr;
        pCollection->onItemDestroyed(this);
    }
    if(myParent)
    {
        auto it = std::find(myParent->myChildren.begin(), myParent->myChildren.end(), this);
        if(it != myParent->myChildren.end())
            myParent->myChildren.erase(it);
        // The old parent's indexes, and its ancestors', may name this item or its descendants.
        myParent->dropIdIndexesUpwards();
        myParent = nullptr;
    }
    // Items falling back on this one lose their fallback instead of keeping a pointer to a freed
    // item.
    unlinkDependents();
    // This may delete a retired fallback for which this item was the last outside dependent.
    unlinkFallback();
    // Children that items outside the subtree still fall back on survive as orphans.
    deleteAllChildren();
}

// These hooks have empty bodies here. The notify methods call onPropertyWritten and
// onPropertiesReplaced, and attachChild and setParent call onChildAttached.
template<class K, class KS>
void TResourceItem<K, KS>::onAllocated(IBaseObject* pOwner)
{
    (void)pOwner;
}

template<class K, class KS>
void TResourceItem<K, KS>::postInit()
{
}

template<class K, class KS>
void TResourceItem<K, KS>::onChildAttached(TResourceItem* /*pChild*/)
{
}

template<class K, class KS>
void TResourceItem<K, KS>::onPropertyWritten(K /*key*/)
{
}

template<class K, class KS>
void TResourceItem<K, KS>::onPropertiesReplaced()
{
}

template<class K, class KS>
K TResourceItem<K, KS>::keyOf(const KS& rStored)
{
    // A name key is returned as its stored c_str. That pointer lives only as long as the table
    // entry holding it.
    if constexpr(std::is_same_v<KS, SString>)
        return rStored.c_str();
    else
        return rStored;
}

// ---- Reads ----

template<class K, class KS>
typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::findOwnProperty(K key)
{
    // A key that KeyTraits calls invalid is never in the table.
    if(!KeyTraits::isValid(key))
        return nullptr;
    auto* pEntry = myProperties.find(key);
    return pEntry ? &pEntry->getValue() : nullptr;
}

template<class K, class KS>
const typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::findOwnProperty(K key) const
{
    if(!KeyTraits::isValid(key))
        return nullptr;
    const auto* pEntry = myProperties.find(key);
    return pEntry ? &pEntry->getValue() : nullptr;
}

template<class K, class KS>
const typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::findProperty(K key) const
{
    // The first item on the chain holding the key wins, so an item's own value shadows the
    // defaults' value. linkFallback refuses loops, so the walk ends.
    for(const TResourceItem* pItem = this; pItem; pItem = pItem->myFallback)
    {
        const Property* pProperty = pItem->findOwnProperty(key);
        if(pProperty)
            return pProperty;
    }
    return nullptr;
}

template<class K, class KS>
typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::findProperty(K key)
{
    // A property found along the chain is handed out for writing in place,
    // as callers that edit a definition's value through an element expect.
    return const_cast<Property*>(static_cast<const TResourceItem*>(this)->findProperty(key));
}

template<class K, class KS>
float TResourceItem<K, KS>::getNumProp(K key) const
{
    // Each typed read returns a neutral value when no item on the chain holds the key: 0 for
    // numbers, false for bools, the static empty text for strings, and -1 for the data type and
    // the enum searches.
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getAsNumber() : 0.0f;
}

template<class K, class KS>
double TResourceItem<K, KS>::getDoubleProp(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getAsDouble() : 0.0;
}

template<class K, class KS>
bool TResourceItem<K, KS>::getBoolProp(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty && pProperty->getAsBool();
}

template<class K, class KS>
const char* TResourceItem<K, KS>::getStringProp(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getStringValue() : g_pcsResourceItemEmpty;
}

template<class K, class KS>
int64_t TResourceItem<K, KS>::getAsLong(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getAsLong() : 0;
}

template<class K, class KS>
bool TResourceItem<K, KS>::getAsColor(K key, TColor<float, 1>& rOut) const
{
    const Property* pProperty = findProperty(key);
    return pProperty && pProperty->getAsColor(rOut);
}

template<class K, class KS>
bool TResourceItem<K, KS>::getAsString(K key, std::string& rOut, const char* pcsFormat) const
{
    const Property* pProperty = findProperty(key);
    if(!pProperty)
    {
        // Clearing rOut means a missing property leaves no stale text behind. The false return
        // tells a missing property apart from an empty one.
        rOut.clear();
        return false;
    }
    pProperty->getAsString(rOut, pcsFormat);
    return true;
}

template<class K, class KS>
bool TResourceItem<K, KS>::getIsNone(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty && pProperty->getIsNone();
}

template<class K, class KS>
int TResourceItem<K, KS>::getPropertyDataType(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? static_cast<int>(pProperty->getPropertyDataType()) : -1;
}

template<class K, class KS>
bool TResourceItem<K, KS>::getArray2DProp(K key, std::vector<int>& rOut, int& rWidth, int& rHeight) const
{
    // Outputs are reset first, so every failure returns an empty grid of 0 by 0.
    rOut.clear();
    rWidth = 0;
    rHeight = 0;
    const Property* pProperty = findProperty(key);
    if(!pProperty)
        return false;
    std::vector<std::vector<int>> vecRows;
    // A grid comes in three shapes: a number list is one row, a string list gives one row per
    // entry, and any other value is text split into rows at ';' or a newline.
    if(pProperty->getPropertyDataType() == PropertyDataNumberList)
    {
        std::vector<int> vecRow;
        for(int i = 0; i < pProperty->getNumEnumValues(); i++)
        {
            float fValue = pProperty->getNumericEnumValue(i);
            // Each float is clamped into the int range, and the cast then truncates toward zero,
            // so -2.7 becomes -2.
            vecRow.push_back(static_cast<int>(std::clamp<double>(fValue, INT32_MIN, INT32_MAX)));
        }
        vecRows.push_back(std::move(vecRow));
    }
    else if(pProperty->getPropertyDataType() == PropertyDataStringList)
    {
        for(int i = 0; i < pProperty->getNumEnumValues(); i++)
        {
            std::vector<int> vecRow;
            resourceItemParseGridRow(pProperty->getEnumValue(i), vecRow);
            // Empty entries of a string list are kept as rows, which the padding below fills with
            // zeros.
            vecRows.push_back(std::move(vecRow));
        }
    }
    else
    {
        std::string strText;
        pProperty->getAsString(strText, nullptr);
        size_t iPos = 0;
        // The loop runs while iPos is at most the size, so the segment after the last separator is
        // parsed; iEnd + 1 then passes the size and ends it.
        while(iPos <= strText.size())
        {
            size_t iEnd = strText.find_first_of(";\n", iPos);
            if(iEnd == std::string::npos)
                iEnd = strText.size();
            std::vector<int> vecRow;
            resourceItemParseGridRow(std::string_view(strText).substr(iPos, iEnd - iPos), vecRow);
            // In text, empty segments such as the one after a trailing ";" add no row.
            if(!vecRow.empty())
                vecRows.push_back(std::move(vecRow));
            iPos = iEnd + 1;
        }
    }
    size_t iWidth = 0;
    for(const auto& rRow : vecRows)
        iWidth = std::max(iWidth, rRow.size());
    // A property holding no numbers at all yields false.
    if(iWidth == 0 || vecRows.empty())
        return false;
    rOut.reserve(iWidth * vecRows.size());
    for(const auto& rRow : vecRows)
    {
        rOut.insert(rOut.end(), rRow.begin(), rRow.end());
        // Short rows are padded with zeros up to the widest row. "1 2 3;4 5" gives width 3, height
        // 2 and {1,2,3,4,5,0}.
        rOut.insert(rOut.end(), iWidth - rRow.size(), 0);
    }
    rWidth = static_cast<int>(iWidth);
    rHeight = static_cast<int>(vecRows.size());
    return true;
}

template<class K, class KS>
int TResourceItem<K, KS>::getEnumPropCount(K key) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getNumEnumValues() : 0;
}

template<class K, class KS>
const char* TResourceItem<K, KS>::getEnumPropValue(K key, int iIndex) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getEnumValue(iIndex) : g_pcsResourceItemEmpty;
}

template<class K, class KS>
float TResourceItem<K, KS>::getNumericEnumPropValue(K key, int iIndex) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->getNumericEnumValue(iIndex) : 0.0f;
}

template<class K, class KS>
int TResourceItem<K, KS>::findStringInEnumProp(K key, const char* pcsValue) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->findStringInEnumValues(pcsValue) : -1;
}

template<class K, class KS>
int TResourceItem<K, KS>::findNumInEnumProp(K key, float fValue) const
{
    const Property* pProperty = findProperty(key);
    return pProperty ? pProperty->findNumInEnumValues(fValue) : -1;
}

// ---- Writes ----

template<class K, class KS>
typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::ensureOwnProperty(K key)
{
    // Invalid keys are logged and give nullptr; no property is written and no notification is
    // sent.
    if(!KeyTraits::isValid(key))
    {
        Logger::log(LogLevelError, "Resource item '%s': a property write without a key was ignored", getId());
        return nullptr;
    }
    auto* pEntry = myProperties.find(key);
    // Inserting may move the table's entries, so pointers into the table taken before this call
    // are not to be held across it.
    if(!pEntry)
        pEntry = myProperties.insert(key, Property());
    return pEntry ? &pEntry->getValue() : nullptr;
}

template<class K, class KS>
typename TResourceItem<K, KS>::Property* TResourceItem<K, KS>::ensureOwnPropertyForEdit(K key)
{
    // Copy-on-write for list edits: when this item holds no value, the inherited property is
    // copied, so an edit extends the inherited list instead of starting empty.
    Property* pOwn = findOwnProperty(key);
    if(pOwn)
        return pOwn;
    const Property* pInherited = findProperty(key);
    if(!pInherited)
    {
        pOwn = ensureOwnProperty(key);
        // With nothing inherited either, a fresh own property is made and reset.
        if(pOwn)
            pOwn->reset(true, 0);
        return pOwn;
    }
    // Copy first: inserting may move entries, but never the fallback's.
    Property copy(*pInherited);
    // The key is checked here because this path inserts directly rather than through
    // ensureOwnProperty.
    if(!KeyTraits::isValid(key))
        return nullptr;
    auto* pEntry = myProperties.insert(key, std::move(copy));
    return pEntry ? &pEntry->getValue() : nullptr;
}

template<class K, class KS>
void TResourceItem<K, KS>::onOwnPropertyWritten(K key)
{
    // An id change refiles a top-level item in its collection. Changes to the id or old id drop
    // the id indexes, because getChildById indexes both.
    const bool bIsId = KeyTraits::equals(key, KeyTraits::getIdKey());
    if(myCollection && bIsId)
        myCollection->onItemIdChanged(this);
    if(bIsId || KeyTraits::equals(key, KeyTraits::getOldIdKey()))
    {
        dropIdIndexesUpwards();
        dropIdIndexesOfDependents();
    }
    notifyPropertyWritten(key);
}

template<class K, class KS>
void TResourceItem<K, KS>::notifyPropertyWritten(K key)
{
    onPropertyWritten(key);
    // A dependent holding its own value for the key is skipped together with its dependents, since
    // they read that dependent's value and not this one.
    for(TResourceItem* pDependent = myFirstDependent; pDependent; pDependent = pDependent->myNextDependent)
        if(!pDependent->findOwnProperty(key))
            pDependent->notifyPropertyWritten(key);
}

template<class K, class KS>
void TResourceItem<K, KS>::notifyPropertiesReplaced()
{
    onPropertiesReplaced();
    // A replacement reaches every dependent with no shadow check, since any inherited key may have
    // changed.
    for(TResourceItem* pDependent = myFirstDependent; pDependent; pDependent = pDependent->myNextDependent)
        pDependent->notifyPropertiesReplaced();
}

template<class K, class KS>
template<class F>
void TResourceItem<K, KS>::writeOwnProperty(K key, F&& fnWrite)
{
    // The write happens first, then the notification, and only when a property could be made for
    // the key.
    if(Property* pProperty = ensureOwnProperty(key))
    {
        fnWrite(*pProperty);
        onOwnPropertyWritten(key);
    }
}

template<class K, class KS>
void TResourceItem<K, KS>::setNumProp(K key, float fValue)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setNum(fValue); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setDoubleProp(K key, double dValue)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setDouble(dValue); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setStringProp(K key, const char* pcsValue)
{
    // The text may belong to this item's table, which an insert can move:
    // copy it first.
    std::string strValue(pcsValue ? pcsValue : "");
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setString(std::string_view(strValue)); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setBoolProp(K key, bool bValue)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setBool(bValue); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setAsLong(K key, int64_t iValue)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setAsLong(iValue); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setAsColor(K key, const TColor<float, 1>& rColor, bool bIncludeAlpha)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setAsColor(rColor, bIncludeAlpha); });
}

template<class K, class KS>
void TResourceItem<K, KS>::setNoneProp(K key)
{
    writeOwnProperty(key, [&](Property& rProperty) { rProperty.setNone(); });
}

template<class K, class KS>
bool TResourceItem<K, KS>::setExpressionProp(K key, const char* pcsText)
{
    // The text is copied before ensureOwnProperty may move the table. Listeners hear of the write
    // even when setExpression returns false.
    std::string strText(pcsText ? pcsText : "");
    Property* pProperty = ensureOwnProperty(key);
    if(!pProperty)
        return false;
    bool bExpression = pProperty->setExpression(strText.c_str());
    onOwnPropertyWritten(key);
    return bExpression;
}

template<class K, class KS>
bool TResourceItem<K, KS>::setFromString(K key, const char* pcsText, std::string* pErrorOut)
{
    std::string strText(pcsText ? pcsText : "");
    Property* pProperty = ensureOwnProperty(key);
    if(!pProperty)
        return false;
    // The parse result and pErrorOut come from the property, and the write is announced whether or
    // not parsing succeeded.
    bool bOk = pProperty->setFromString(strText, pErrorOut);
    onOwnPropertyWritten(key);
    return bOk;
}

template<class K, class KS>
void TResourceItem<K, KS>::setProperty(K key, const ResourceValue& rValue)
{
    // The value may live in this table: copy before inserting.
    Property copy(rValue);
    // Only the ResourceValue part of the stored property is assigned.
    writeOwnProperty(key, [&](Property& rProperty) { static_cast<ResourceValue&>(rProperty) = std::move(copy); });
}

template<class K, class KS>
void TResourceItem<K, KS>::addToEnumProp(K key, const char* pcsValue)
{
    // The text is copied before the edit may insert into the table and move it.
    std::string strValue(pcsValue ? pcsValue : "");
    if(Property* pProperty = ensureOwnPropertyForEdit(key))
    {
        pProperty->addEnumValue(strValue.c_str());
        onOwnPropertyWritten(key);
    }
}

template<class K, class KS>
void TResourceItem<K, KS>::addToNumericEnumProp(K key, float fValue)
{
    if(Property* pProperty = ensureOwnPropertyForEdit(key))
    {
        pProperty->addNumericEnumValue(fValue);
        onOwnPropertyWritten(key);
    }
}

template<class K, class KS>
void TResourceItem<K, KS>::setEnumProp(K key, int iIndex, const char* pcsValue)
{
    // A negative index returns before copy-on-write, so no own property is created for it.
    if(iIndex < 0)
        return;
    std::string strValue(pcsValue ? pcsValue : "");
    if(Property* pProperty = ensureOwnPropertyForEdit(key))
    {
        pProperty->setEnumValue(iIndex, strValue.c_str());
        onOwnPropertyWritten(key);
    }
}

template<class K, class KS>
void TResourceItem<K, KS>::setNumericEnumPropValue(K key, int iIndex, float fValue)
{
    if(iIndex < 0)
        return;
    if(Property* pProperty = ensureOwnPropertyForEdit(key))
    {
        pProperty->setNumericEnumValue(iIndex, fValue);
        onOwnPropertyWritten(key);
    }
}

template<class K, class KS>
bool TResourceItem<K, KS>::removeEnumValue(K key, int iIndex)
{
    // Bounds are checked against the inherited list before any copy. For a two-entry list and
    // index 2, this returns false and leaves the table unchanged.
    const Property* pInherited = findProperty(key);
    if(!pInherited || iIndex < 0 || iIndex >= pInherited->getNumEnumValues())
        return false;
    Property* pProperty = ensureOwnPropertyForEdit(key);
    if(!pProperty || !pProperty->removeEnumValue(iIndex))
        return false;
    onOwnPropertyWritten(key);
    return true;
}

template<class K, class KS>
bool TResourceItem<K, KS>::removeProperty(K key)
{
    // Only an own value is removed, and reads then fall back along the chain. Absent keys return
    // false and send no notification.
    if(!KeyTraits::isValid(key))
        return false;
    if(!myProperties.remove(key))
        return false;
    onOwnPropertyWritten(key);
    return true;
}

template<class K, class KS>
void TResourceItem<K, KS>::clearModifiedProps()
{
    // Every own property except the id and tags is removed, so the item reads its fallback again.
    // Each removal is announced.
    std::vector<K> vecKeys;
    getOwnKeys(vecKeys);
    // Name keys point into the table: keep copies while removing.
    std::vector<std::string> vecNames;
    // Name keys are copied before removal, since removing an entry frees the key text that
    // getOwnKeys handed out.
    if constexpr(std::is_same_v<KS, SString>)
        for(const char* pcsKey : vecKeys)
            vecNames.emplace_back(pcsKey);
    for(size_t i = 0; i < vecKeys.size(); i++)
    {
        K key;
        if constexpr(std::is_same_v<KS, SString>)
            key = vecNames[i].c_str();
        else
            key = vecKeys[i];
        if(KeyTraits::equals(key, KeyTraits::getIdKey()) || KeyTraits::equals(key, KeyTraits::getTagsKey()))
            continue;
        myProperties.remove(key);
        notifyPropertyWritten(key);
    }
    // The old id may have gone.
    dropIdIndexesUpwards();
    dropIdIndexesOfDependents();
}

template<class K, class KS>
void TResourceItem<K, KS>::clearEverything()
{
    // The id change is announced only when the item held its own id, since only then can its
    // filing or indexes change.
    bool bHadId = findOwnProperty(KeyTraits::getIdKey()) != nullptr;
    // Properties and children both go, and a single replacement notice then reaches all
    // dependents.
    myProperties.clear();
    deleteAllChildren();
    if(bHadId)
        onOwnPropertyWritten(KeyTraits::getIdKey());
    notifyPropertiesReplaced();
}

template<class K, class KS>
void TResourceItem<K, KS>::getOwnKeys(std::vector<K>& rOut) const
{
    rOut.clear();
    // Keys are listed in table order.
    rOut.reserve(static_cast<size_t>(myProperties.size()));
    for(const auto& rEntry : myProperties)
        rOut.push_back(keyOf(rEntry.getKey()));
}

// ---- Identity ----

template<class K, class KS>
void TResourceItem<K, KS>::setId(const char* pcsId)
{
    // The id goes through setStringProp, so a collection hears of it and refiles the item.
    setStringProp(KeyTraits::getIdKey(), pcsId);
}

template<class K, class KS>
bool TResourceItem<K, KS>::hasTag(const char* pcsTag) const
{
    // A null or empty tag is never held and is never added.
    if(!pcsTag || !*pcsTag)
        return false;
    const Property* pTags = findProperty(KeyTraits::getTagsKey());
    if(!pTags)
        return false;
    // A list of tags matches whole entries, and a text of tags matches whole words.
    if(pTags->getPropertyDataType() == PropertyDataStringList)
        return pTags->findStringInEnumValues(pcsTag) >= 0;
    return resourceItemTextHasWord(pTags->getStringValue(), pcsTag);
}

template<class K, class KS>
void TResourceItem<K, KS>::addTag(const char* pcsTag)
{
    if(!pcsTag || !*pcsTag || hasTag(pcsTag))
        return;
    // An own text of tags is first split into a list, so "a b" becomes [a, b] and adding c gives
    // [a, b, c].
    Property* pTags = findOwnProperty(KeyTraits::getTagsKey());
    if(pTags && pTags->getPropertyDataType() == PropertyDataString)
    {
        // Words in one text become a list first.
        std::string strWords = pTags->getStringValue();
        pTags->reset(true, 0);
        size_t iPos = 0;
        while(iPos < strWords.size())
        {
            while(iPos < strWords.size() && resourceItemIsBlankOrBar(strWords[iPos]))
                iPos++;
            size_t iStart = iPos;
            while(iPos < strWords.size() && !resourceItemIsBlankOrBar(strWords[iPos]))
                iPos++;
            if(iPos > iStart)
                pTags->addEnumValue(strWords.substr(iStart, iPos - iStart).c_str());
        }
    }
    // An inherited tag list is copied into this item by ensureOwnPropertyForEdit before the new
    // tag is appended.
    addToEnumProp(KeyTraits::getTagsKey(), pcsTag);
}

// ---- Fallback ----

template<class K, class KS>
bool TResourceItem<K, KS>::setFallbackItem(const TResourceItem* pFallback)
{
    // Setting the same fallback again is a no-op. A refused link leaves the old fallback in place
    // and sends no notification.
    if(pFallback == myFallback)
        return true;
    if(!linkFallback(pFallback))
        return false;
    // Whatever the item did not hold itself now comes from the new chain.
    notifyPropertiesReplaced();
    return true;
}

template<class K, class KS>
bool TResourceItem<K, KS>::linkFallback(const TResourceItem* pFallback)
{
    if(pFallback == myFallback)
        return true;
    // The new chain is walked looking for this item. If A falls back on B, then
    // B.setFallbackItem(A) walks A and then B, finds B, and is refused.
    for(const TResourceItem* pItem = pFallback; pItem; pItem = pItem->myFallback)
    {
        if(pItem == this)
        {
            Logger::log(LogLevelError, "Resource item '%s': refused a fallback item ('%s') that falls back on it (a loop)",
                        getId(), pFallback->getId());
            return false;
        }
    }
    // Leave the old fallback only after joining the new one: letting go of
    // a retired item can free its subtree, which may hold the new fallback.
    const TResourceItem* pOld = myFallback;
    // The old list neighbours are saved before the list fields are reused for the new fallback's
    // list.
    TResourceItem* pOldNext = myNextDependent;
    TResourceItem* pOldPrev = myPrevDependent;
    // Inherited ids may change, here and in the items that fall back on this.
    dropIdIndexesUpwards();
    dropIdIndexesOfDependents();
    myFallback = pFallback;
    myPrevDependent = nullptr;
    myNextDependent = nullptr;
    if(pFallback)
    {
        // This item is pushed at the head of the new fallback's dependent list.
        myNextDependent = pFallback->myFirstDependent;
        if(myNextDependent)
            myNextDependent->myPrevDependent = this;
        pFallback->myFirstDependent = this;
    }
    if(pOld)
    {
        // The item leaves the old list through the saved neighbours. When it was the head, the old
        // fallback's myFirstDependent moves on.
        if(pOldPrev)
            pOldPrev->myNextDependent = pOldNext;
        else
            pOld->myFirstDependent = pOldNext;
        if(pOldNext)
            pOldNext->myPrevDependent = pOldPrev;
        // The old fallback is deleted if it is an orphan and this was its last outside dependent.
        maybeFreeRetired(pOld);
    }
    return true;
}

template<class K, class KS>
void TResourceItem<K, KS>::unlinkFallback()
{
    const TResourceItem* pOld = myFallback;
    if(!pOld)
        return;
    // Inherited ids disappear with the fallback, so the indexes here and in dependents are dropped
    // before the links are cut.
    dropIdIndexesUpwards();
    dropIdIndexesOfDependents();
    if(myPrevDependent)
        myPrevDependent->myNextDependent = myNextDependent;
    else
        pOld->myFirstDependent = myNextDependent;
    if(myNextDependent)
        myNextDependent->myPrevDependent = myPrevDependent;
    myPrevDependent = nullptr;
    myNextDependent = nullptr;
    myFallback = nullptr;
    maybeFreeRetired(pOld);
}

template<class K, class KS>
void TResourceItem<K, KS>::unlinkDependents()
{
    // Each dependent is popped from the head and left with no fallback. Its indexes are dropped
    // because its inherited ids are gone, but no replacement notice is sent.
    while(myFirstDependent)
    {
        TResourceItem* pDependent = myFirstDependent;
        myFirstDependent = pDependent->myNextDependent;
        if(myFirstDependent)
            myFirstDependent->myPrevDependent = nullptr;
        pDependent->myFallback = nullptr;
        pDependent->myNextDependent = nullptr;
        pDependent->myPrevDependent = nullptr;
        pDependent->dropIdIndexesUpwards();
        pDependent->dropIdIndexesOfDependents();
    }
}

template<class K, class KS>
bool TResourceItem<K, KS>::isAncestorOf(const TResourceItem* pItem) const
{
    // The test is strict: the walk starts at pItem's parent, so an item is not its own ancestor.
    for(const TResourceItem* pUp = pItem ? pItem->myParent : nullptr; pUp; pUp = pUp->myParent)
        if(pUp == this)
            return true;
    return false;
}

template<class K, class KS>
bool TResourceItem<K, KS>::hasDependentsOutsideSubtree() const
{
    // Dependents inside this subtree do not count, because they go away together with it.
    for(const TResourceItem* pDependent = myFirstDependent; pDependent; pDependent = pDependent->myNextDependent)
        if(pDependent != this && !isAncestorOf(pDependent))
            return true;
    return false;
}

template<class K, class KS>
void TResourceItem<K, KS>::maybeFreeRetired(const TResourceItem* pItem)
{
    // Only orphans with no parent and no dependents outside their subtree are deleted.
    if(pItem && pItem->myIsOrphan && !pItem->myParent && !pItem->hasDependentsOutsideSubtree())
        delete const_cast<TResourceItem*>(pItem);
}

template<class K, class KS>
void TResourceItem<K, KS>::releaseItem(TResourceItem* pItem)
{
    if(!pItem)
        return;
    // The fields are nulled without touching the parent's or collection's vectors, which callers
    // have already left, so the destructor skips both.
    pItem->myParent = nullptr;
    pItem->myCollection = nullptr;
    if(pItem->hasDependentsOutsideSubtree())
        pItem->myIsOrphan = true;
    else
        delete pItem;
}

// ---- Children ----

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::getChild(int iIndex) const
{
    // Out-of-range indexes give nullptr.
    if(iIndex < 0 || iIndex >= getNumChildren())
        return nullptr;
    return myChildren[static_cast<size_t>(iIndex)];
}

template<class K, class KS>
int TResourceItem<K, KS>::getChildIndex(const TResourceItem* pChild) const
{
    // The parent check fails fast for items that are not children here.
    if(!pChild || pChild->myParent != this)
        return -1;
    auto it = std::find(myChildren.begin(), myChildren.end(), pChild);
    return it == myChildren.end() ? -1 : static_cast<int>(it - myChildren.begin());
}

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::addChild(const char* pcsNodeName)
{
    // The new child is appended and owned through myChildren.
    TResourceItem* pChild = new TResourceItem(pcsNodeName);
    attachChild(pChild, -1);
    return pChild;
}

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::addChildAndSetId(const char* pcsId)
{
    // The new child's node name and id are both pcsId.
    TResourceItem* pChild = addChild(pcsId);
    pChild->setId(pcsId);
    return pChild;
}

template<class K, class KS>
bool TResourceItem<K, KS>::parentExistingNode(TResourceItem* pItem, int iIndex)
{
    // Adopting an ancestor of this item would make a cycle, so null, self and ancestors are
    // refused.
    if(!pItem || pItem == this || pItem->isAncestorOf(this))
    {
        Logger::log(LogLevelError, "Resource item '%s': refused to adopt %s", getId(),
                    !pItem ? "a null item" : (pItem == this ? "itself" : "one of its own ancestors"));
        return false;
    }
    attachChild(pItem, iIndex);
    return true;
}

template<class K, class KS>
void TResourceItem<K, KS>::attachChild(TResourceItem* pItem, int iIndex)
{
    // myCollection is nulled before the callback, so the collection only drops the item from its
    // vector.
    if(pItem->myCollection)
    {
        // A top-level item of a collection leaves it to become a child.
        Collection* pCollection = pItem->myCollection;
        pItem->myCollection = nullptr;
        pCollection->onItemDestroyed(pItem);
    }
    if(pItem->myParent)
    {
        TResourceItem* pOldParent = pItem->myParent;
        auto it = std::find(pOldParent->myChildren.begin(), pOldParent->myChildren.end(), pItem);
        if(it != pOldParent->myChildren.end())
            pOldParent->myChildren.erase(it);
        pOldParent->dropIdIndexesUpwards();
    }
    pItem->myParent = this;
    // The index counts after the item has left its old place. Moving a within [a,b,c] to index 2
    // gives [b,c], where 2 is not below the size, so the result is [b,c,a].
    if(iIndex < 0 || iIndex >= getNumChildren())
        myChildren.push_back(pItem);
    else
        myChildren.insert(myChildren.begin() + iIndex, pItem);
    // This item's and its ancestors' indexes gain new descendants, so they are dropped.
    dropIdIndexesUpwards();
    onChildAttached(pItem);
}

template<class K, class KS>
void TResourceItem<K, KS>::setParent(TResourceItem* pParent)
{
    // Only the pointer and the hook change here; myChildren is neither updated here nor in any old
    // parent.
    myParent = pParent;
    if(pParent)
        pParent->onChildAttached(this);
}

template<class K, class KS>
bool TResourceItem<K, KS>::deleteChild(TResourceItem* pChild, bool bDelete)
{
    // With bDelete false, the child is detached and ownership passes to the caller.
    if(!pChild || pChild->myParent != this)
        return false;
    auto it = std::find(myChildren.begin(), myChildren.end(), pChild);
    if(it == myChildren.end())
        return false;
    myChildren.erase(it);
    pChild->myParent = nullptr;
    dropIdIndexesUpwards();
    if(bDelete)
        releaseItem(pChild);
    return true;
}

template<class K, class KS>
void TResourceItem<K, KS>::deleteAllChildren()
{
    std::vector<TResourceItem*> vecChildren;
    // myChildren is empty while the children are released. Indexes are dropped only if there were
    // children.
    vecChildren.swap(myChildren);
    if(!vecChildren.empty())
        dropIdIndexesUpwards();
    for(TResourceItem* pChild : vecChildren)
    {
        pChild->myParent = nullptr;
        releaseItem(pChild);
    }
}

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::getChildByPropertyValue(K key, const char* pcsValue, bool bRecursive) const
{
    if(!pcsValue)
        return nullptr;
    // The search is depth first and checks each child before its subtree, so the first match in
    // that order wins; fallback values count.
    for(TResourceItem* pChild : myChildren)
    {
        const Property* pProperty = pChild->findProperty(key);
        if(pProperty && std::strcmp(pProperty->getStringValue(), pcsValue) == 0)
            return pChild;
        if(bRecursive)
        {
            TResourceItem* pFound = pChild->getChildByPropertyValue(key, pcsValue, true);
            if(pFound)
                return pFound;
        }
    }
    return nullptr;
}

template<class K, class KS>
struct TResourceItem<K, KS>::SIdIndex
{
    struct SHash
    {
        using is_transparent = void;
        // The transparent hash and equal_to<> let find take a string_view without building a
        // string.
        size_t operator()(std::string_view svText) const { return std::hash<std::string_view>{}(svText); }
    };
    using Map = std::unordered_map<std::string, TResourceItem*, SHash, std::equal_to<>>;

    // The first item with each id and old id: among the children, and among
    // all descendants in the order the scan visits them (depth first, each
    // child before its own children).
    Map myChildIds;
    Map myChildOldIds;
    Map myDescendantIds;
    Map myDescendantOldIds;
};

template<class K, class KS>
void TResourceItem<K, KS>::dropIdIndexesUpwards()
{
    // The atomic counter grows on every drop. Relaxed order makes it a count only, ordering no
    // other memory.
    theTreeChanges.fetch_add(1, std::memory_order_relaxed);
    // Ancestors' descendant maps cover this subtree, so the whole parent chain is cleared.
    for(TResourceItem* pItem = this; pItem; pItem = pItem->myParent)
        pItem->myIdIndex.reset();
}

template<class K, class KS>
void TResourceItem<K, KS>::dropIdIndexesOfDependents()
{
    // Dependents inherit the id and old id, so their indexes, and those of their own dependents,
    // are dropped in turn.
    for(TResourceItem* pDependent = myFirstDependent; pDependent; pDependent = pDependent->myNextDependent)
    {
        pDependent->dropIdIndexesUpwards();
        pDependent->dropIdIndexesOfDependents();
    }
}

template<class K, class KS>
bool TResourceItem<K, KS>::hasDescendants(int iCount) const
{
    int iLeft = iCount;
    // The count drops once per descendant and stops early, so a check for 16 never visits more
    // than 16 items. A count of zero or less is true.
    auto fnCount = [&iLeft](auto& fnSelf, const TResourceItem* pItem) -> bool {
        for(const TResourceItem* pChild : pItem->myChildren)
            if(--iLeft <= 0 || fnSelf(fnSelf, pChild))
                return true;
        return false;
    };
    return iCount <= 0 || fnCount(fnCount, this);
}

template<class K, class KS>
void TResourceItem<K, KS>::buildIdIndex() const
{
    auto pIndex = std::make_unique<SIdIndex>();
    auto fnAdd = [](TResourceItem* pItem, typename SIdIndex::Map& rIds, typename SIdIndex::Map& rOldIds) {
        // try_emplace keeps the first item for each id, in the same order that
        // getChildByPropertyValue scans, and reads through fallbacks as that scan does.
        if(const Property* pId = pItem->findProperty(KeyTraits::getIdKey()))
            rIds.try_emplace(pId->getStringValue(), pItem);
        if(const Property* pOldId = pItem->findProperty(KeyTraits::getOldIdKey()))
            rOldIds.try_emplace(pOldId->getStringValue(), pItem);
    };
    auto fnVisit = [&](auto& fnSelf, const TResourceItem* pItem) -> void {
        for(TResourceItem* pChild : pItem->myChildren)
        {
            fnAdd(pChild, pIndex->myDescendantIds, pIndex->myDescendantOldIds);
            fnSelf(fnSelf, pChild);
        }
    };
    // The direct children fill their own maps first, then the depth-first walk fills the
    // descendant maps.
    for(TResourceItem* pChild : myChildren)
        fnAdd(pChild, pIndex->myChildIds, pIndex->myChildOldIds);
    fnVisit(fnVisit, this);
    myIdIndex = std::move(pIndex);
}

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::findInIdIndex(const char* pcsId, bool bRecursive, bool bTryOldId) const
{
    // myIdIndex must already be built and pcsId must be non-null.
    const SIdIndex& rIndex = *myIdIndex;
    const std::string_view svId(pcsId);
    auto fnFind = [&svId](const typename SIdIndex::Map& rMap) -> TResourceItem* {
        auto it = rMap.find(svId);
        return it == rMap.end() ? nullptr : it->second;
    };
    if(TResourceItem* pFound = fnFind(bRecursive ? rIndex.myDescendantIds : rIndex.myChildIds))
        return pFound;
    // The old id is tried only after the id misses.
    return bTryOldId ? fnFind(bRecursive ? rIndex.myDescendantOldIds : rIndex.myChildOldIds) : nullptr;
}

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::getChildById(const char* pcsId, bool bRecursive, bool bTryOldId) const
{
    if(!pcsId)
        return nullptr;
    // Small subtrees with no index are scanned. An index is used once one exists or the subtree
    // reaches 16 descendants.
    if(myIdIndex || hasDescendants(g_iResourceItemIndexedDescendants))
    {
        // A hit must still carry the id: one written through a property
        // pointer went unheard, and the index is built again once.
        for(int iAttempt = 0; iAttempt < 2; iAttempt++)
        {
            if(!myIdIndex)
                buildIdIndex();
            TResourceItem* pFound = findInIdIndex(pcsId, bRecursive, bTryOldId);
            if(!pFound)
                return nullptr;
            // A value changed through a pointer from findProperty sends no notification, so a hit
            // is checked against the live id and old id.
            const Property* pId = pFound->findProperty(KeyTraits::getIdKey());
            const Property* pOldId = pFound->findProperty(KeyTraits::getOldIdKey());
            if((pId && std::strcmp(pId->getStringValue(), pcsId) == 0) ||
               (bTryOldId && pOldId && std::strcmp(pOldId->getStringValue(), pcsId) == 0))
                return pFound;
            // The stale index is dropped and rebuilt on the second pass. If that hit fails too,
            // the plain scan below decides.
            myIdIndex.reset();
        }
    }
    // The scan tries the id across the whole range first, then the old id.
    TResourceItem* pFound = getChildByPropertyValue(KeyTraits::getIdKey(), pcsId, bRecursive);
    if(!pFound && bTryOldId)
        pFound = getChildByPropertyValue(KeyTraits::getOldIdKey(), pcsId, bRecursive);
    return pFound;
}

// ---- Copies ----

template<class K, class KS>
TResourceItem<K, KS>* TResourceItem<K, KS>::makeCopyOf(const TResourceItem* pSource, TResourceItem* pNewParent,
                                                       Allocator* pAllocator, bool bLinkToSource)
{
    TResourceItem* pCopy = nullptr;
    if(pAllocator)
    {
        // Allocator failure logs the location, type and a "did you mean" hint, then returns
        // nullptr so callers skip the item.
        pCopy = pAllocator->allocateNewItem(pSource, pNewParent, nullptr);
        if(!pCopy)
        {
            const char* pcsType = pAllocator->getTypeNameFor(pSource);
            std::string strWhere = pSource->getSourceLocation();
            if(strWhere.empty())
            {
                const Collection* pCollection = nullptr;
                for(const TResourceItem* pUp = pSource; pUp && !pCollection; pUp = pUp->myParent)
                    pCollection = pUp->myCollection;
                strWhere = "Resource collection '" + std::string(pCollection ? pCollection->describe() : "(none)") + "'";
            }
            std::string strNearest = pAllocator->findNearestTypeName(pcsType ? pcsType : "");
            std::string strHint = strNearest.empty() ? std::string() : " (did you mean '" + strNearest + "'?)";
            Logger::log(LogLevelError,
                        "%s: no object could be made for item '%s' of type '%s'%s: no constructor for that type; it was left "
                        "out of '%s'",
                        strWhere.c_str(), pSource->getId(), pcsType ? pcsType : "",
                        strHint.c_str(), pNewParent->getId());
            return nullptr;
        }
    }
    else
        pCopy = new TResourceItem();
    // Properties, node name, fallback and children are all copied into the new object.
    pCopy->copyResourcesFrom(pSource, true, pAllocator, bLinkToSource);
    return pCopy;
}

template<class K, class KS>
void TResourceItem<K, KS>::copyChildrenFrom(const TResourceItem* pSource, Allocator* pAllocator, bool bLinkToSource)
{
    for(const TResourceItem* pSourceChild : pSource->myChildren)
    {
        // Failed copies are skipped, and the rest are appended in source order.
        TResourceItem* pCopy = makeCopyOf(pSourceChild, this, pAllocator, bLinkToSource);
        // An allocator may have filed the object elsewhere: it is taken over.
        if(pCopy)
            attachChild(pCopy, -1);
    }
}

template<class K, class KS>
void TResourceItem<K, KS>::copyResourcesFrom(const TResourceItem* pSource, bool bRecursive, Allocator* pAllocator,
                                             bool bLinkToSource)
{
    // Neither into the source's own subtree nor from one of this item's
    // descendants (releasing the children would free the source).
    if(!pSource || pSource == this || isAncestorOf(pSource) || pSource->isAncestorOf(this))
        return;
    // The copy may replace the id: the collection hears about it once.
    // The source's table is in table order already: a copy of it is the
    // same table. One entry is kept free: an element made from a definition
    // is usually given one property of its own (its layer) right away.
    myProperties.clear();
    myProperties.reserve(pSource->myProperties.size() + 1);
    for(const auto& rEntry : pSource->myProperties)
        myProperties.insert(keyOf(rEntry.getKey()), rEntry.getValue());
    myNodeName = pSource->myNodeName;
    // Told once at the end, with the copied values.
    linkFallback(bLinkToSource ? pSource : pSource->myFallback);
    if(bRecursive)
    {
        // Children are replaced only in a recursive copy.
        deleteAllChildren();
        copyChildrenFrom(pSource, pAllocator, bLinkToSource);
    }
    // The whole table was replaced, so the id change is announced once and then the replacement.
    onOwnPropertyWritten(KeyTraits::getIdKey());
    notifyPropertiesReplaced();
}

template<class K, class KS>
void TResourceItem<K, KS>::mergeResourcesFrom(const TResourceItem* pSource, Allocator* pAllocator)
{
    if(!pSource || pSource == this || isAncestorOf(pSource) || pSource->isAncestorOf(this))
        return;
    // Merging does not clear this item's table first: source entries go through the table's
    // insert.
    for(const auto& rEntry : pSource->myProperties)
        myProperties.insert(keyOf(rEntry.getKey()), rEntry.getValue());
    for(const TResourceItem* pSourceChild : pSource->myChildren)
    {
        const char* pcsId = pSourceChild->getId();
        TResourceItem* pMine = nullptr;
        // A source child is matched to the first own child with the same non-empty id. Children
        // without an id are always copied.
        if(*pcsId)
        {
            for(TResourceItem* pChild : myChildren)
            {
                if(std::strcmp(pChild->getId(), pcsId) == 0)
                {
                    pMine = pChild;
                    break;
                }
            }
        }
        if(pMine)
        {
            // Matched children are merged recursively instead of being copied.
            pMine->mergeResourcesFrom(pSourceChild, pAllocator);
            continue;
        }
        // Unmatched children are copied without a link to their source.
        TResourceItem* pCopy = makeCopyOf(pSourceChild, this, pAllocator, false);
        if(pCopy)
            attachChild(pCopy, -1);
    }
    onOwnPropertyWritten(KeyTraits::getIdKey());
    notifyPropertiesReplaced();
}

template<class K, class KS>
void TResourceItem<K, KS>::postInitRecursive()
{
    // Each item runs postInit before its children.
    postInit();
    // postInit may add or remove children; walk by index over what is there.
    for(size_t i = 0; i < myChildren.size(); i++)
        myChildren[i]->postInitRecursive();
}

// ---- Text ----

template<class K, class KS>
int TResourceItem<K, KS>::loadFromStringList(const std::vector<std::string>& vecWords)
{
    // The result is whatever ResourceTextFormat::loadWordPairs returns.
    return ResourceTextFormat::loadWordPairs(*this, vecWords);
}

template<class K, class KS>
void TResourceItem<K, KS>::saveToString(std::string& rOut, int iFormat) const
{
    (void)iFormat;
    // iFormat is ignored; output is always the text format.
    ResourceTextFormat::saveItem(*this, rOut, 0);
}

// Explicit instantiations for integer keys and for name keys stored as SString.
template class TResourceItem<int, int>;
template class TResourceItem<const char*, SString>;

} // namespace VeltoCore
