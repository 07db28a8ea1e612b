#pragma once
// Checks printf formats that come from resource data (PropertyTextFormat)
// before anything is formatted with them, so that a format can never read an
// argument that is not there or write through one: a format is accepted
// only when it holds at most one conversion, of the kind the caller has a
// value for. Flags ("-+ #0"), a width and a precision of up to three digits
// each, and "%%" are allowed; '*', '$', length modifiers and any other
// conversion letter are refused.

#include <string>

namespace VeltoUI
{

class TextFormatGuard
{
public:
    enum ArgKindType : int
    {
        // No conversion: the format prints as its own text.
        ArgKindNone = 0,
        // One %s.
        ArgKindText = 1,
        // One of d, i, u, f, F, e, E, g, G.
        ArgKindNumber = 2,
        // Anything else: more than one conversion, or one nothing safe fills.
        ArgKindRefused = 3,
    };

    // The kind of the format's conversion; ArgKindRefused for a null format.
    // pConversion, when given, receives the conversion letter ('\0' when
    // there is none).
    static ArgKindType classify(const char* pcsFormat, char* pConversion = nullptr);
    // The text put into a format of kind ArgKindText. False, rOut unchanged,
    // for any other format.
    static bool formatText(const char* pcsFormat, const char* pcsText, std::string& rOut);
    // The number put into a format of kind ArgKindNumber (d, i and u take
    // the number truncated toward zero and held within the int range; the
    // other letters take it as a double) or ArgKindNone (the format's own
    // text). False, rOut unchanged, for any other format.
    static bool formatNumber(const char* pcsFormat, double dValue, std::string& rOut);
};

} // namespace VeltoUI
