// Including the registry here makes the library register the vocabulary when
// it is loaded, even in a program that includes no framework header itself.
#include "App/PropertyRegistry.h"

namespace VeltoUI
{

namespace
{
const SPropertyEntry g_aVocabularyProperties[] = {
#define VELTO_CORE_PROPERTY(name, id, ...) {#name, (id)},
#define VELTO_PROPERTY(name, id, ...) {#name, (id)},
#include "App/PropertyList.inc"
};

const SCollectionEntry g_aVocabularyCollections[] = {
#define VELTO_COLLECTION(name, id, role) {#name, (id), VeltoCore::role},
#include "App/PropertyList.inc"
};
} // namespace

std::span<const SPropertyEntry> getVocabularyProperties()
{
    return g_aVocabularyProperties;
}

std::span<const SCollectionEntry> getVocabularyCollections()
{
    return g_aVocabularyCollections;
}

} // namespace VeltoUI
