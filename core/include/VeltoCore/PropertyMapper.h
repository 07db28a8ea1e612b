#pragma once
// The registry of property names and collection names. Names are registered
// while the program's static objects are constructed (see SPropAdder and
// SCollectionAdder), so the mapper is built on first use, never before.
// All operations are thread safe.

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VeltoCore
{

// The core framework's own property ids.
constexpr int PropertyId = 3072;
constexpr int PropertyTags = 3073;
constexpr int PropertyOldId = 3074;
constexpr int PropertyUnknown = 3075;
// Stands for "no property" where a property id is optional; never registered.
constexpr int PropertyNone = 4096;

enum CollectionRoleType : int
{
    CollectionRoleGraphics = 0,
    CollectionRoleUI = 1,
    CollectionRoleGeneric = 2,
};

struct SCollectionInfo
{
    int myId = -1;
    std::string myName;
    CollectionRoleType myRole = CollectionRoleGeneric;
};

class PropertyMapper
{
public:
    static PropertyMapper& getInstance();

    // The id of a registered name; PropertyUnknown for a null or unknown name.
    int mapProperty(const char* pcsName) const;
    int mapProperty(std::string_view svName) const;
    // The registered name of an id; null when the id has no name.
    const char* getPropertyString(int iId) const;
    bool isPropertyRegistered(int iId) const;

    // Registers a property. A repeated pair changes nothing; a name or id that
    // is already registered with another partner is refused with a log line.
    bool registerProperty(const char* pcsName, int iId);

    // The registered name closest to a misspelt one (for error messages), or
    // "" when nothing is close.
    std::string findNearestPropertyName(std::string_view svName) const;

    // The kind of value a property must be readable as (a PropertyDataType
    // of ResourceValue.h: number, bool, colour or 64-bit integer), so that a
    // file giving it a text no read understands ("wide" for a width) is
    // reported as it loads. -1 when no kind is set (texts, lists, ids
    // outside 0..4095); setting one for such an id does nothing.
    void setExpectedKind(int iId, int iDataType);
    int getExpectedKind(int iId) const;
    // Items of one node name that keep plain text under a property whose
    // expected kind is set (entries "layout" of a layout index name their
    // file with PropertySource, which skins read as a colour): their values
    // are not reported, whatever collection the items are read into.
    void setStoresTextUnder(std::string_view svNodeName, int iId);
    bool getStoresTextUnder(std::string_view svNodeName, int iId) const;

    // Every registered property id, ascending.
    std::vector<int> getRegisteredPropertyIds() const;

    // Collections: same rules as properties.
    bool registerCollection(const char* pcsName, int iId, CollectionRoleType eRole);
    // -1 for an unknown name.
    int mapCollection(std::string_view svName) const;
    // False when the id is not registered; the output is then untouched.
    bool getCollectionInfo(int iId, SCollectionInfo& rOut) const;
    // Registered collections, ascending by id.
    std::vector<SCollectionInfo> getRegisteredCollections() const;

private:
    PropertyMapper() = default;

    mutable std::mutex myMutex;
    std::unordered_map<std::string, int> myIdsByName;
    // The id's name lives in the map's node, which never moves.
    std::map<int, const std::string*> myNamesById;
    std::map<int, SCollectionInfo> myCollections;
    // Few pairs, read only when a value is about to be reported.
    std::vector<std::pair<std::string, int>> myTextUnderNodes;
    // Read on every loaded text value: no lock.
    static constexpr int MaxKindId = 4096;
    std::array<std::atomic<signed char>, MaxKindId> myExpectedKinds{};
};

// File-level registration objects: constructing one registers its name.
struct SPropAdder
{
    SPropAdder(const char* pcsName, int iId);
};

struct SCollectionAdder
{
    SCollectionAdder(const char* pcsName, int iId, CollectionRoleType eRole);
};

} // namespace VeltoCore
