#pragma once
// The text syntax of one resource value, as attribute values of the resource
// text format use it (docs/resource-format.md has the full description):
//
//   120  -0.5  1e-05  inf  nan     number (float)
//   0.1d                           double
//   1234567890123L                 64-bit integer
//   true  false                    bool
//   none                           the "none" value
//   rgba(1, 0.5, 0, 1)  #FF8000    colour (written as rgba)
//   [1, 2.5]  []                   number list
//   ['a', 'it\'s']                 text list
//   =width/2   math:width/2        expression (any expression type prefix)
//   'text                          text: a leading quote forces text
//   anything else                  text, as it is
//
// Formatting then parsing gives back the same kind and value, and parsing a
// value in its written form then formatting it gives back the same bytes.

#include "VeltoCore/TColor.h"

#include <string>
#include <string_view>

namespace VeltoCore
{

class ResourceArena;
class ResourceValue;

class ResourceValueText
{
public:
    // Reads a value. A value whose typed form is malformed ("[1, 2",
    // "rgba(1, 2)", "1e99") is stored as the plain text it is; the answer is
    // then false and rError says what was expected.
    // Texts and colours take their blocks from pArena when one is given
    // (see ResourceArena).
    static bool parse(std::string_view svText, ResourceValue& rOut, std::string& rError, ResourceArena* pArena = nullptr);

    // Appends the written form of a value.
    static void format(const ResourceValue& rValue, std::string& rOut);

    // True when a plain text would not read back as that text without the
    // leading quote.
    static bool needsTextQuote(std::string_view svText);

    // Shortest texts that read back to exactly the same number.
    static void appendNumber(float fValue, std::string& rOut);
    static void appendNumber(double dValue, std::string& rOut);
    // "rgba(r, g, b, a)" with shortest numbers.
    static void appendColor(const TColor<float, 1>& rColor, std::string& rOut);
    // A text list element: quoted, with \ and ' escaped.
    static void appendQuotedText(std::string_view svText, std::string& rOut);

    // "rgba(r, g, b, a)" (spaces optional) or "#RRGGBB" / "#RRGGBBAA". False,
    // rOut unchanged, for anything else.
    static bool parseColor(std::string_view svText, TColor<float, 1>& rOut);
    // The number a text starts with (after blanks; an optional '+'), as
    // loose reads of texts want it: "12px" gives 12. False when the text
    // does not start with a number. pTail, when given, receives what follows
    // the number ("px").
    static bool parseLeadingNumber(std::string_view svText, double& rOut, std::string_view* pTail = nullptr);
    // True when the whole text is a number literal of the format (no suffix).
    static bool isNumberLiteral(std::string_view svText);
};

} // namespace VeltoCore
