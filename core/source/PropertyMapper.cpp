/*
 * Keeps the process-wide registry that maps property names to integer ids and back. It also
 * records collection ids with their names and roles, an expected data kind per id, and which node
 * names store text for a property. SPropAdder and SCollectionAdder register from their
 * constructors, so static objects of them register at start-up. Every map access takes myMutex,
 * while expected kinds sit in a fixed atomic table read without the lock. A conflicting
 * registration is refused and logged, while repeating an identical one succeeds.
 */
#include "VeltoCore/PropertyMapper.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

#include <algorithm>

namespace VeltoCore
{


// The instance is allocated on the heap and never deleted, so it stays usable from destructors
// that run at exit.
PropertyMapper& PropertyMapper::getInstance()
{
    // Built on first use: registration objects of other units may call this
    // before this unit's own statics are constructed.
    static PropertyMapper* theInstance = new PropertyMapper();
    return *theInstance;
}

int PropertyMapper::mapProperty(const char* pcsName) const
{
    if(!pcsName)
        return PropertyUnknown;
    return mapProperty(std::string_view(pcsName));
}

int PropertyMapper::mapProperty(std::string_view svName) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Each lookup builds a temporary std::string for the find.
    auto it = myIdsByName.find(std::string(svName));
    return it == myIdsByName.end() ? PropertyUnknown : it->second;
}

const char* PropertyMapper::getPropertyString(int iId) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    auto it = myNamesById.find(iId);
    // The pointer refers to the key held in myIdsByName, not a copy; an unknown id gives null.
    return it == myNamesById.end() ? nullptr : it->second->c_str();
}

bool PropertyMapper::isPropertyRegistered(int iId) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myNamesById.count(iId) != 0;
}

bool PropertyMapper::registerProperty(const char* pcsName, int iId)
{
    if(!pcsName || !*pcsName)
    {
        Logger::log(LogLevelError, "PropertyMapper: refused to register an empty property name for id %d", iId);
        return false;
    }
    std::lock_guard<std::mutex> lock(myMutex);
    auto itName = myIdsByName.find(pcsName);
    auto itId = myNamesById.find(iId);
    // Registering "x" as 5 twice succeeds, but afterwards "x" as 6 or "y" as 5 is refused and
    // logged.
    if(itName != myIdsByName.end() || itId != myNamesById.end())
    {
        if(itName != myIdsByName.end() && itName->second == iId)
            return true;
        Logger::log(LogLevelError, "PropertyMapper: refused to register property '%s' as %d: the name or id is already registered to another",
                    pcsName, iId);
        return false;
    }
    // myNamesById points at the key inside myIdsByName, so each name is held once; this relies on
    // map keys keeping their address when other entries are added.
    auto itNew = myIdsByName.emplace(pcsName, iId).first;
    myNamesById.emplace(iId, &itNew->first);
    return true;
}

void PropertyMapper::setExpectedKind(int iId, int iDataType)
{
    // Ids outside 0..MaxKindId-1 are ignored. Data type 3 is stored as 4 and read back as 3; a
    // negative type is stored as 0 and reads back as -1.
    if(iId < 0 || iId >= MaxKindId)
        return;
    // Stored plus one, so that the zeroed table means "none".
    myExpectedKinds[static_cast<size_t>(iId)].store(static_cast<signed char>(iDataType < 0 ? 0 : iDataType + 1),
                                                     std::memory_order_relaxed);
}

int PropertyMapper::getExpectedKind(int iId) const
{
    if(iId < 0 || iId >= MaxKindId)
        return -1;
    // -1 means no kind was set or the id is out of range.
    return myExpectedKinds[static_cast<size_t>(iId)].load(std::memory_order_relaxed) - 1;
}

void PropertyMapper::setStoresTextUnder(std::string_view svNodeName, int iId)
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Linear scan; an existing pair is not added twice.
    for(const auto& [strNode, iStored] : myTextUnderNodes)
        if(iStored == iId && strNode == svNodeName)
            return;
    myTextUnderNodes.emplace_back(std::string(svNodeName), iId);
}

bool PropertyMapper::getStoresTextUnder(std::string_view svNodeName, int iId) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return std::any_of(myTextUnderNodes.begin(), myTextUnderNodes.end(),
                       [&](const std::pair<std::string, int>& rPair) { return rPair.second == iId && rPair.first == svNodeName; });
}

std::string PropertyMapper::findNearestPropertyName(std::string_view svName) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Compares against every registered property name while holding the lock.
    return StringUtils::findNearestName(svName, myIdsByName, [](const auto& rEntry) -> std::string_view { return rEntry.first; });
}

std::vector<int> PropertyMapper::getRegisteredPropertyIds() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    std::vector<int> vecIds;
    // Ids come out in myNamesById's iteration order.
    vecIds.reserve(myNamesById.size());
    for(const auto& rEntry : myNamesById)
        vecIds.push_back(rEntry.first);
    return vecIds;
}

bool PropertyMapper::registerCollection(const char* pcsName, int iId, CollectionRoleType eRole)
{
    if(!pcsName || !*pcsName)
    {
        Logger::log(LogLevelError, "PropertyMapper: refused to register an empty collection name for id %d", iId);
        return false;
    }
    std::lock_guard<std::mutex> lock(myMutex);
    auto itId = myCollections.find(iId);
    // The same id with the same name and role is accepted again; the same id with anything else is
    // refused. Names must also be unique across ids, which the scan below checks.
    if(itId != myCollections.end())
    {
        if(itId->second.myName == pcsName && itId->second.myRole == eRole)
            return true;
        Logger::log(LogLevelError, "PropertyMapper: refused to register collection '%s' as %d: the id is already registered to '%s'",
                    pcsName, iId, itId->second.myName.c_str());
        return false;
    }
    for(const auto& rEntry : myCollections)
    {
        if(rEntry.second.myName == pcsName)
        {
            Logger::log(LogLevelError, "PropertyMapper: refused to register collection '%s' as %d: the name is already registered as %d",
                        pcsName, iId, rEntry.first);
            return false;
        }
    }
    myCollections.emplace(iId, SCollectionInfo{iId, pcsName, eRole});
    return true;
}

int PropertyMapper::mapCollection(std::string_view svName) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Linear scan by name; -1 when no collection has that name.
    for(const auto& rEntry : myCollections)
        if(rEntry.second.myName == svName)
            return rEntry.first;
    return -1;
}

bool PropertyMapper::getCollectionInfo(int iId, SCollectionInfo& rOut) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    auto it = myCollections.find(iId);
    if(it == myCollections.end())
        return false;
    // Copied out under the lock; on false rOut is left untouched.
    rOut = it->second;
    return true;
}

std::vector<SCollectionInfo> PropertyMapper::getRegisteredCollections() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    std::vector<SCollectionInfo> vecResult;
    for(const auto& rEntry : myCollections)
        vecResult.push_back(rEntry.second);
    return vecResult;
}

SPropAdder::SPropAdder(const char* pcsName, int iId)
{
    // The result is ignored, so a refused registration is only logged.
    PropertyMapper::getInstance().registerProperty(pcsName, iId);
}

SCollectionAdder::SCollectionAdder(const char* pcsName, int iId, CollectionRoleType eRole)
{
    PropertyMapper::getInstance().registerCollection(pcsName, iId, eRole);
}

} // namespace VeltoCore
