// Including the registry here makes the library register the vocabulary when
// it is loaded, even in a program that includes no framework header itself.
#include "App/PropertyRegistry.h"

#include "VeltoCore/ResourceValue.h"

#include <string_view>

namespace VeltoUI
{

namespace
{
const SPropertyEntry g_aVocabularyProperties[] = {
#define VELTO_CORE_PROPERTY(name, id, ...) {#name, (id)},
#define VELTO_PROPERTY(name, id, ...) {#name, (id)},
#include "App/PropertyList.inc"
};

// The kind a documented property is read as (its second documentation
// string); undocumented ones expect nothing.
constexpr const char* vocabularyKind()
{
    return "";
}
constexpr const char* vocabularyKind(const char*, const char* pcsKind, const char*, const char*)
{
    return pcsKind;
}

struct SPropertyKindEntry
{
    int myId;
    const char* myKind;
};

const SPropertyKindEntry g_aVocabularyKinds[] = {
#define VELTO_CORE_PROPERTY(name, id, ...) {(id), vocabularyKind(__VA_ARGS__)},
#define VELTO_PROPERTY(name, id, ...) {(id), vocabularyKind(__VA_ARGS__)},
#include "App/PropertyList.inc"
};

// Lets the collection loader report a value no read understands (see
// VeltoCore::PropertyMapper::setExpectedKind). Texts and lists are not
// checked: any text is a text, and lists read loosely by design.
struct SKindRegistration
{
    SKindRegistration()
    {
        VeltoCore::PropertyMapper& rMapper = VeltoCore::PropertyMapper::getInstance();
        for(const SPropertyKindEntry& rEntry : g_aVocabularyKinds)
        {
            // The bounds of sliders and numeric fields may be texts that the
            // application's window turns into numbers
            // (Window::substituteVariables): they are checked once it has,
            // as the element reads them (UIElement::readNumberWithVariables).
            if(rEntry.myId == PropertyMin || rEntry.myId == PropertyMax)
                continue;
            std::string_view svKind(rEntry.myKind);
            if(svKind == "number")
                rMapper.setExpectedKind(rEntry.myId, VeltoCore::PropertyDataNumber);
            else if(svKind == "64-bit integer")
                rMapper.setExpectedKind(rEntry.myId, VeltoCore::PropertyDataLong);
            else if(svKind == "bool")
                rMapper.setExpectedKind(rEntry.myId, VeltoCore::PropertyDataBool);
            else if(svKind == "colour")
                rMapper.setExpectedKind(rEntry.myId, VeltoCore::PropertyDataColor);
        }
        // A layout index (UILayoutManager) names each layout's file in the
        // property that skins read as a colour to replace.
        rMapper.setStoresTextUnder("layout", PropertySource);
    }
};
const SKindRegistration g_kindRegistration;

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
