#pragma once
// The fixed table of element type names. An element reports the index of its
// type in this table (getElemType); code that needs the name of a type from
// that index reads the table. The order is fixed and differs from the order in
// which the built-in types are registered with the allocator.

namespace VeltoUI
{

enum UiElemType : int
{
    UiElemStatic = 0,
    UiElemButton,
    UiElemTable,
    UiElemHorizontalTable,
    UiElemTableCell,
    UiElemProgress,
    UiElemSlider,
    UiElemZoomWindow,
    UiElemTextField,
    UiElemExpressionTextField,
    UiElemExpressionEditTextField,
    UiElemMultilineTextField,
    UiElemSolidColor,
    UiElemCheckbox,
    UiElemMenu,
    UiElemSplitter,
    UiElemTabWindow,
    UiElemGrid,
    UiElemFixedGrid,
    UiElemColorSwatch,
    UiElemImageDropdown,
    UiElemDropdown,
    UiElemDropdownTextPart,
    UiElemDropdownMenu,
    UiElemUnitedNumeric,
    UiElemGradientEdit,
    UiElemRoundSlider,
    UiElemRoundProgress,
    UiElemPopup,
    UiElemThumbnailGrid,
    UiElemHistogram,
    UiElemCurveEditor,
    UiElemSlidingStopsEdit,
    UiElemColorList,
    UiElemRichText,
    UiElemColorPalette,
    UiElemRecentColorsPalette,
    UiElemColorPicker,
    // The index that element types defined by the host or by scripts report.
    UiElemUser,
    UiElemLastType
};

// UiElemLastType names followed by a null entry.
extern const char* const g_pcsUiElemTypes[UiElemLastType + 1];

// The name of a type index; null for an index outside the table.
const char* getUiElemTypeName(int iType);
// The index of a type name; -1 for a null or unknown name.
int findUiElemType(const char* pcsName);

} // namespace VeltoUI
