#pragma once
// One value of a resource property, with its kind. Resource items keep one per
// property in their tables (TResourceProperty is this value under the item's
// key types); the resource text format reads and writes it through
// ResourceValueText.
//
// Every read converts: a number reads as text, a text as a number, and an
// expression (kind 7) is evaluated at each read. Reads never fail: what has no
// sensible conversion reads as 0, false or "" (getStringValue never answers
// null), and a list read past its end gives 0 or "".
//
// Lists: a scalar counts as a list of one value, "none" as an empty list.
// Adding to a list converts as little as it must: a number added to a text
// list is appended as its text; a text added to a non-empty number list turns
// it into a text list (numbers become their texts); an empty list takes the
// kind of its first value.
//
// Text is bytes and ends at the first zero byte (values are read as C texts).

#include "VeltoCore/TColor.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{

class IExpression;
class ResourceArena;
class ResourceTextFormat;

enum PropertyDataType : int
{
    PropertyDataNumber = 0,      // float
    PropertyDataString = 1,      // text
    PropertyDataBool = 2,
    PropertyDataColor = 3,       // TColor<float, 1>
    PropertyDataStringList = 4,
    PropertyDataNumberList = 5,  // floats
    PropertyDataDouble = 6,
    PropertyDataExpression = 7,  // IExpression, evaluated at each read
    PropertyDataLong = 8,        // signed 64-bit integer
    PropertyDataNone = 9,        // the explicit "none" value
};

class ResourceValue
{
public:
    // A new value is the number 0.
    ResourceValue() noexcept : myWords{ 0, 0 } { }
    ~ResourceValue()
    {
        // Most values own nothing; only those that do pay for the call.
        if(ownsMemory())
            release();
    }
    ResourceValue(const ResourceValue& rOther);
    // Moves leave the source the number 0. Inline: tables move values on
    // every insert.
    ResourceValue(ResourceValue&& rOther) noexcept
        : myWords{ rOther.myWords[0], rOther.myWords[1] }, myKind(rOther.myKind), myFlags(rOther.myFlags)
    {
        rOther.myKind = PropertyDataNumber;
        rOther.myFlags = 0;
        rOther.myWords[0] = rOther.myWords[1] = 0;
    }
    ResourceValue& operator=(const ResourceValue& rOther);
    ResourceValue& operator=(ResourceValue&& rOther) noexcept
    {
        if(this != &rOther)
        {
            if(ownsMemory())
                release();
            myWords[0] = rOther.myWords[0];
            myWords[1] = rOther.myWords[1];
            myKind = rOther.myKind;
            myFlags = rOther.myFlags;
            rOther.myKind = PropertyDataNumber;
            rOther.myFlags = 0;
            rOther.myWords[0] = rOther.myWords[1] = 0;
        }
        return *this;
    }

    PropertyDataType getPropertyDataType() const noexcept { return static_cast<PropertyDataType>(myKind); }

    // Writes. Each replaces the value and its kind.
    void setNum(float fValue);
    void setDouble(double dValue);
    void setBool(bool bValue);
    // A null text stores the empty text.
    void setString(const char* pcsText);
    void setString(std::string_view svText);
    void setAsLong(int64_t iValue);
    // Without bIncludeAlpha the colour is stored opaque (alpha 1).
    void setAsColor(const TColor<float, 1>& rColor, bool bIncludeAlpha = true);
    void setNone();
    // Stores an expression when the text starts with an expression prefix
    // (see ExpressionTypeManager) and answers true; any other text is stored
    // as plain text and answers false.
    bool setExpression(const char* pcsText);
    // Takes ownership of the expression; null stores the empty text.
    void setExpressionObject(IExpression* pExpression);
    // Stores a value written in the resource text format (see
    // docs/resource-format.md): "12" a number, "true" a bool, "'12" the text
    // 12, "[1, 2]" a number list, "=a*2" an expression, and so on. A value
    // whose typed form is malformed ("[1, 2", "rgba(1)") is stored as the
    // plain text it is, and the answer is false with the reason in pErrorOut.
    bool setFromString(std::string_view svText, std::string* pErrorOut = nullptr);
    // With bAsEmptyList: an empty list (a number list that becomes a text
    // list when a text is added first). Otherwise the number 0. iReserve
    // values are reserved for a list.
    void reset(bool bAsEmptyList = false, int iReserve = 0);
    void copyFrom(const ResourceValue& rOther) { *this = rOther; }

    // Reads.
    float getAsNumber() const;
    double getAsDouble() const;
    // A text is true when it reads "true" or "yes" (any case) or a non-zero
    // number.
    bool getAsBool() const;
    // Numbers are truncated toward zero and clamped to the 64-bit range; NaN
    // reads 0.
    int64_t getAsLong() const;
    // A colour, a text in colour syntax ("rgba(1, 0, 0, 1)", "#FF0000"), a
    // list of 3 or 4 numbers, or an expression whose result text is one of
    // those. Anything else answers false and leaves rOut unchanged.
    bool getAsColor(TColor<float, 1>& rOut) const;
    // The value as text: a text as it is, numbers in their shortest exact
    // form, bools as true/false, other kinds in their resource-format
    // syntax, an expression's result. Never null; valid until the value is
    // written again or read again as text.
    const char* getStringValue() const;
    // The same into rOut. With a printf format holding one numeric
    // conversion (such as "%.2f" or "%d"), numbers and expression results are
    // written with it; any other format is ignored.
    void getAsString(std::string& rOut, const char* pcsFormat = nullptr) const;
    // The explicit "none" value, or the text "none".
    bool getIsNone() const;
    bool isList() const noexcept
    {
        return myKind == PropertyDataStringList || myKind == PropertyDataNumberList;
    }
    // The expression of a kind 7 value, else null. Owned by the value.
    IExpression* getExpression() const noexcept;

    // Lists.
    int getNumEnumValues() const;
    // "" past the end (or before the start).
    const char* getEnumValue(int iIndex) const;
    // 0 past the end (or before the start).
    float getNumericEnumValue(int iIndex) const;
    void addEnumValue(const char* pcsText);
    void addNumericEnumValue(float fValue);
    // Replaces the value at an index; an index past the end grows the list
    // with "" (or 0) up to it. A negative index changes nothing and answers
    // false.
    bool setEnumValue(int iIndex, const char* pcsText);
    bool setNumericEnumValue(int iIndex, float fValue);
    // False when the index is outside the list.
    bool removeEnumValue(int iIndex);
    // The first index holding the value, -1 when none.
    int findStringInEnumValues(const char* pcsText) const;
    int findNumInEnumValues(float fValue) const;

    // Exact comparison of kind and value (expressions by their source).
    bool isEqualTo(const ResourceValue& rOther) const;

private:
    friend class ResourceValueText;
    friend class ResourceTextFormat;

    // Allocated payloads. Each keeps room for the value's text form, made
    // when the value is read as text.
    //
    // Texts and colours never change in place, so copies share them and
    // count their owners (elements copy every value of their definition): a
    // text is this header followed by its bytes; a colour shares its text
    // form too, which is the same for every owner. The counts are atomic,
    // as values of one item may be copied on two threads at once. Their top
    // bit marks a block a load carved from a ResourceArena (given back there
    // by its last owner); the owners are counted below it.
    struct STextBlock
    {
        std::atomic<uint32_t> myRefs;
    };
    struct SColorBlock
    {
        float myRgba[4];
        char* myText;
        std::atomic<uint32_t> myRefs;
    };
    struct STextsBlock
    {
        std::vector<std::string> myValues;
        char* myText = nullptr;
    };
    struct SNumbersBlock
    {
        std::vector<float> myValues;
        char* myText = nullptr;
    };
    struct SExpressionBlock
    {
        IExpression* myExpression;
        char* myText;
    };
    // A number, bool or none that has been read as text moves here.
    struct SScalarBlock
    {
        uint32_t myWords[2];
        char* myText;
    };

    // The kinds whose payload is allocated.
    static constexpr unsigned g_uiHeapKinds = (1u << PropertyDataString) | (1u << PropertyDataColor) |
                                              (1u << PropertyDataStringList) | (1u << PropertyDataNumberList) |
                                              (1u << PropertyDataExpression);
    static constexpr uint8_t g_uiFlagScalarBlock = 1;
    // An expression block carved from a ResourceArena (expressions are not
    // shared, so the mark sits in the value).
    static constexpr uint8_t g_uiFlagArenaBlock = 2;
    static constexpr uint32_t g_uiRefsArenaBit = 0x80000000u;

    bool ownsMemory() const noexcept { return ((g_uiHeapKinds >> myKind) & 1u) || (myFlags & g_uiFlagScalarBlock); }
    void release() noexcept;

    template<class T>
    static T loadFrom(const uint32_t* pWords) noexcept
    {
        T tValue;
        std::memcpy(&tValue, pWords, sizeof(T));
        return tValue;
    }
    template<class T>
    void storeWords(T tValue) noexcept
    {
        myWords[0] = 0;
        myWords[1] = 0;
        std::memcpy(myWords, &tValue, sizeof(T));
    }
    template<class T>
    T* block() const noexcept
    {
        return loadFrom<T*>(myWords);
    }
    // The words of a scalar, wherever they live.
    const uint32_t* scalarWords() const noexcept
    {
        return (myFlags & g_uiFlagScalarBlock) ? block<SScalarBlock>()->myWords : myWords;
    }
    float getFloat() const noexcept { return loadFrom<float>(scalarWords()); }
    double getDouble() const noexcept { return loadFrom<double>(scalarWords()); }
    int64_t getLong() const noexcept { return loadFrom<int64_t>(scalarWords()); }
    bool getBool() const noexcept { return loadFrom<bool>(scalarWords()); }
    const char* getText() const noexcept { return reinterpret_cast<const char*>(block<STextBlock>() + 1); }
    const float* getColor() const noexcept { return block<SColorBlock>()->myRgba; }
    std::vector<std::string>& getTexts() const noexcept { return block<STextsBlock>()->myValues; }
    std::vector<float>& getNumbers() const noexcept { return block<SNumbersBlock>()->myValues; }
    IExpression* getExpressionObject() const noexcept { return block<SExpressionBlock>()->myExpression; }

    // Keeps a text form of a value that is not a text; valid until the value
    // changes or is read as text again.
    const char* cacheText(std::string_view svText) const;
    // Forgets a kept text form (lists drop it when they change).
    void dropTextCache() noexcept;
    void convertToTextList();
    void makeEmptyList(PropertyDataType eKind, int iReserve);
    void copyPayloadFrom(const ResourceValue& rOther);
    // A text block holding a copy of the bytes, with one owner; from the
    // arena when one is given and the text fits there.
    static STextBlock* makeTextBlock(std::string_view svText, ResourceArena* pArena = nullptr);
    // Stores a text or a colour whose block comes from the arena when one is
    // given (the resource text format's loader passes its own).
    void setString(std::string_view svText, ResourceArena* pArena);
    void setAsColor(const TColor<float, 1>& rColor, ResourceArena* pArena);
    void setExpressionObject(IExpression* pExpression, ResourceArena* pArena);

    // Eight payload bytes, aligned as a pointer: an allocated payload's
    // pointer must sit where leak checkers and debuggers look for pointers,
    // or every live item would read as a leak at exit.
    alignas(8) mutable uint32_t myWords[2];
    uint8_t myKind = PropertyDataNumber;
    mutable uint8_t myFlags = 0;
};

} // namespace VeltoCore
