/*
 * Converts channel types to and from table indices 0 to 5 and id or display strings. The index
 * mappings are inverse for the six types, and unknown input falls back to Red or 0. String lookups
 * use the built-in tables when the caller passes null.
 */
#include "Basic/ChannelType.h"

#include <cstring>

namespace VeltoUI
{

// Both tables follow the order Red, Green, Blue, Intensity, Alpha, Custom, which matches
// mapChannelTypeToIndex.
const char* const g_pcsChannelIdStrings[6] = {"idRed", "idGreen", "idBlue", "idRGB", "idAlpha", "idCustom"};
const char* const g_pcsChannelNames[6] = {"Red", "Green", "Blue", "Intensity", "Alpha", "Custom"};

ChannelType mapIndexToChannelType(int iIndex)
{
    switch(iIndex)
    {
    case 1: return ChannelGreen;
    case 2: return ChannelBlue;
    case 3: return ChannelIntensity;
    case 4: return ChannelAlpha;
    case 5: return ChannelCustom;
    // Any index outside 1 to 5, negatives included, gives Red.
    default: return ChannelRed;
    }
}

int mapChannelTypeToIndex(ChannelType eType)
{
    switch(eType)
    {
    case ChannelGreen: return 1;
    case ChannelBlue: return 2;
    case ChannelIntensity: return 3;
    case ChannelAlpha: return 4;
    case ChannelCustom: return 5;
    default: return 0;
    }
}

void mapChannelTypeToIdString(ChannelType eType, const char* const* pcsTable, std::string& strOut)
{
    if(!pcsTable)
        pcsTable = g_pcsChannelIdStrings;
    int iEntry = -1;
    switch(eType)
    {
    case ChannelRed: iEntry = 0; break;
    case ChannelGreen: iEntry = 1; break;
    case ChannelBlue: iEntry = 2; break;
    case ChannelIntensity: iEntry = 3; break;
    case ChannelAlpha: iEntry = 4; break;
    case ChannelCustom: iEntry = 5; break;
    }
    // An unlisted type or a null table entry gives an empty string.
    if(iEntry < 0 || !pcsTable[iEntry])
        strOut.clear();
    else
        strOut = pcsTable[iEntry];
}

ChannelType mapStringToChannelType(const char* pcsText, const char* const* pcsTable)
{
    if(!pcsTable)
        pcsTable = g_pcsChannelNames;
    if(!pcsText)
        return ChannelCustom;
    // Only the first five entries are compared, case-sensitively. Example: "Alpha" matches entry 4
    // and gives ChannelAlpha; any unmatched or null text gives ChannelCustom.
    static const ChannelType s_eChannelTypesInTableOrder[5] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelIntensity, ChannelAlpha};
    for(int iEntry = 0; iEntry < 5; iEntry++)
    {
        if(pcsTable[iEntry] && std::strcmp(pcsTable[iEntry], pcsText) == 0)
            return s_eChannelTypesInTableOrder[iEntry];
    }
    return ChannelCustom;
}

} // namespace VeltoUI
