#pragma once
// The framework's property and collection vocabulary, generated from
// App/PropertyList.inc:
// - one integer constant per property, named as its registered name
//   (VeltoUI::PropertyWidth is 1303); the core framework's four properties
//   are VeltoCore's constants, also visible in VeltoUI;
// - one constant per standard collection (VeltoUI::ResourceAnimations is 205);
// - one registration object per name, with internal linkage, so that every
//   unit including this header registers the whole vocabulary with the
//   property mapper when the library is loaded, before any framework code
//   runs. Order within a unit: the core properties, the framework's
//   properties by id, the collections by id. Registering a pair again (once
//   per unit) leaves the mapping unchanged.
// Code never spells a property by its text; it uses these constants.

#include "VeltoCore/PropertyMapper.h"

#include <span>

namespace VeltoUI
{

#define VELTO_CORE_PROPERTY(name, id, ...)                                                                                                 \
    static_assert(VeltoCore::name == (id), "core property id differs from the list");                                                     \
    using VeltoCore::name;
#define VELTO_PROPERTY(name, id, ...) constexpr int name = (id);
#define VELTO_COLLECTION(name, id, role) constexpr int name = (id);
#include "App/PropertyList.inc"

struct SPropertyEntry
{
    const char* myName;
    int myId;
};

struct SCollectionEntry
{
    const char* myName;
    int myId;
    VeltoCore::CollectionRoleType myRole;
};

// Every property of the vocabulary in list order (the core framework's four
// first, then the framework's by id): 325 entries.
std::span<const SPropertyEntry> getVocabularyProperties();
// The standard collections by id: 7 entries.
std::span<const SCollectionEntry> getVocabularyCollections();

} // namespace VeltoUI

// Registration objects. The core framework's own names belong to its
// namespace and are registered first.
namespace VeltoCore
{
#define VELTO_CORE_PROPERTY(name, id, ...) static const SPropAdder name##_adder(#name, (id));
#include "App/PropertyList.inc"
} // namespace VeltoCore

namespace VeltoUI
{
#define VELTO_PROPERTY(name, id, ...) static const VeltoCore::SPropAdder name##_adder(#name, (id));
#define VELTO_COLLECTION(name, id, role) static const VeltoCore::SCollectionAdder name##_adder(#name, (id), VeltoCore::role);
#include "App/PropertyList.inc"
} // namespace VeltoUI
