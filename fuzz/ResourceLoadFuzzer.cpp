// Fuzzes the resource text loader: any bytes, loaded into an id-keyed or a
// name-keyed collection (replacing or appending), must never crash, must load
// alike with the format's own reader and with pugixml alone, and what a load
// leaves must save, load again without fault and save to the same bytes. Every crashing input found is kept in tests/fixtures/malformed/,
// which a normal test replays.

#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceTextFormat.h"
#include "VeltoCore/TResourceCollection.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace VeltoCore;

namespace
{
template<class Collection>
void fuzzResourceRoundTrip(std::string_view svText, bool bAppend)
{
    // The format's own reader and pugixml must load the text alike.
    std::string strFirst;
    bool abLoaded[2] = {};
    std::string astrSaved[2];
    for(int iDirect = 0; iDirect < 2; iDirect++)
    {
        ResourceTextFormat::setDirectReading(iDirect == 1);
        Collection collection;
        if(bAppend)
            collection.loadFromString("<_defaults for='a' PropertyWidth='1'/><a id='base'/>", "base");
        abLoaded[iDirect] = collection.loadFromString(svText, "fuzz", bAppend);
        collection.saveToString(astrSaved[iDirect]);
    }
    if(abLoaded[0] != abLoaded[1] || astrSaved[0] != astrSaved[1])
        std::abort();
    strFirst = astrSaved[1];
    Collection again;
    if(!again.loadFromString(strFirst, "again"))
        std::abort();
    std::string strSecond;
    again.saveToString(strSecond);
    if(strFirst != strSecond)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Logger::setSink([](int, std::string_view) {});
    static const SPropAdder aAdders[] = { { "PropertyId", PropertyId },     { "PropertyTags", PropertyTags },
                                          { "PropertyOldId", PropertyOldId }, { "PropertyWidth", 1303 },
                                          { "PropertyText", 1109 },           { "PropertyBackColor", 1350 },
                                          { "PropertyKmgrKeys", 1040 } };
    (void)aAdders;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(iSize == 0)
        return 0;
    uint8_t uiMode = pData[0];
    std::string_view svText(reinterpret_cast<const char*>(pData + 1), iSize - 1);
    if(uiMode & 1)
        fuzzResourceRoundTrip<TResourceCollection<const char*, SString>>(svText, (uiMode & 2) != 0);
    else
        fuzzResourceRoundTrip<TResourceCollection<int, int>>(svText, (uiMode & 2) != 0);
    return 0;
}
