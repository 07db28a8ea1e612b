#pragma once
// A number with a unit (UnitType). Lengths convert through inches at a
// resolution in dots per inch: 1 in = 2.54 cm = 25.4 mm = 72 pt = dpi px.
//
// Percentages convert only against a base: the length, in pixels, that 100%
// stands for. Callers without one pass FLT_MAX ("no base"); a conversion
// between % and a length is then impossible and leaves the number alone.
// A dpi that is not a finite number above 0 (FLT_MAX included) reads as 72.
// UnitNone means a plain number: converting to or from it never changes
// the value.

#include "VeltoCore/UnitType.h"

#include <string>

namespace VeltoCore
{

struct SUnitNumber
{
    float myValue = 0.0f;
    UnitType myUnit = UnitNone;

    static constexpr float DefaultDpi = 72.0f;

    constexpr SUnitNumber() = default;
    constexpr SUnitNumber(float fValue, UnitType eUnit) : myValue(fValue), myUnit(eUnit) { }

    constexpr bool operator==(const SUnitNumber& rOther) const
    {
        return myValue == rOther.myValue && myUnit == rOther.myUnit;
    }
    constexpr bool operator!=(const SUnitNumber& rOther) const { return !(*this == rOther); }

    // A unit outside the enumeration is stored as UnitNone.
    void set(float fValue, UnitType eUnit);
    float getValue() const { return myValue; }
    UnitType getUnit() const { return myUnit; }

    // The value expressed in another unit (see the header comment); the
    // stored value unchanged when either unit is UnitNone or a percentage
    // has no base.
    float getConvertedValue(UnitType eUnit, float fPercentBase, float fDpi) const;
    // Converts the number into the unit and answers true. A number without
    // unit just takes the unit; converting to UnitNone keeps the value and
    // drops the unit. A conversion between % and a length without a base is
    // refused: false, nothing changes.
    bool convertTo(UnitType eUnit, float fPercentBase, float fDpi);

    // Reads a number followed by an optional unit word: "12.5mm", "3 in",
    // "-4.5e1pt", "50%", "7". Spaces may surround the number and the unit;
    // unit words are matched without regard to case. A text without a unit
    // keeps the current unit. Anything else (no number, an unknown word,
    // extra text, NaN or infinity) answers false and changes nothing; the
    // caller decides whether that is an error worth reporting.
    bool setFromString(const char* pcsText);

    // Formats the value with a printf format holding exactly one conversion
    // of d, i, f, F, e, E, g or G (flags, a width and a precision of up to two
    // digits each, and "%%" are allowed): for d and i the value is rounded to
    // the nearest integer. With bShowUnits the unit word follows ("12.5mm",
    // "50%"). A null, empty or unusable format falls back to the shortest
    // exact form of the value.
    void toStringUsingFormat(const char* pcsFormat, bool bShowUnits, std::string& rOut) const;
    // The shortest text that reads back to the same number and unit.
    std::string toString(bool bShowUnits = true) const;
};

} // namespace VeltoCore
