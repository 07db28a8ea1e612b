/*
 * Maps UI element type numbers to their names and back through one table, indexed by type and
 * ended by a null entry. getUiElemTypeName answers nullptr for any number outside 0 to
 * UiElemLastType - 1. findUiElemType walks the names in order and answers the first exact match,
 * or -1.
 */
#include "App/UiElemTypes.h"

#include <cstring>

namespace VeltoUI
{

const char* const g_pcsUiElemTypes[UiElemLastType + 1] = {
    "static",
    "button",
    "table",
    "horizontalTable",
    "tableCell",
    "progress",
    "slider",
    "zoomWindow",
    "textField",
    "expressionTextField",
    "expressionEditTextField",
    "multilineTextField",
    "solidColor",
    "checkbox",
    "menu",
    "splitter",
    "tabWindow",
    "grid",
    "fixedGrid",
    "colorSwatch",
    "imageDropdown",
    "dropdown",
    "dropdownTextPart",
    "dropdownMenu",
    "unitedNumeric",
    "gradientEdit",
    "roundSlider",
    "roundProgress",
    "popup",
    "thumbnailGrid",
    "histogram",
    "curveEditor",
    "slidingStopsEdit",
    "colorList",
    "richText",
    "colorPalette",
    "recentColorsPalette",
    "colorPicker",
    "user",
    nullptr,
};

const char* getUiElemTypeName(int iType)
{
    if(iType < 0 || iType >= UiElemLastType)
        return nullptr;
    return g_pcsUiElemTypes[iType];
}

int findUiElemType(const char* pcsName)
{
    if(!pcsName)
        return -1;
    for(int iType = 0; g_pcsUiElemTypes[iType]; iType++)
    {
        if(std::strcmp(g_pcsUiElemTypes[iType], pcsName) == 0)
            return iType;
    }
    return -1;
}

} // namespace VeltoUI
