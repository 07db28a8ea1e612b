#pragma once
// Colour channels as bits, with their list index and their texts. A channel
// table is six texts in the order red, green, blue, intensity, alpha, custom.

#include <string>

namespace VeltoUI
{

enum ChannelType : int
{
    ChannelRed = 1,
    ChannelGreen = 2,
    ChannelBlue = 4,
    // All colour channels together.
    ChannelIntensity = 8,
    ChannelAlpha = 16,
    ChannelCustom = 32,
};

// "idRed", "idGreen", "idBlue", "idRGB", "idAlpha", "idCustom".
extern const char* const g_pcsChannelIdStrings[6];
// "Red", "Green", "Blue", "Intensity", "Alpha", "Custom".
extern const char* const g_pcsChannelNames[6];

// List index 1..5 gives green..custom; any other index gives red.
ChannelType mapIndexToChannelType(int iIndex);
// The inverse; red and any value that is not a single channel give 0.
int mapChannelTypeToIndex(ChannelType eType);
// The channel's entry of the table (null: the id texts); the output is empty
// for a value that is not a single channel.
void mapChannelTypeToIdString(ChannelType eType, const char* const* pcsTable, std::string& strOut);
// The channel whose entry of the table (null: the names) equals the text;
// custom for a null text and for any text that is not one of the first five.
ChannelType mapStringToChannelType(const char* pcsText, const char* const* pcsTable = nullptr);

} // namespace VeltoUI
