#pragma once
// A text value that owns a copy of its bytes. Texts of up to 15 bytes live
// inside the object; longer ones go to an allocated buffer of length + 1 bytes
// that is kept and reused for any later text it can hold, so rewriting a key
// in place does not allocate again. Hash-map text keys are stored as SString.
//
// c_str() is never null and always ends with a zero byte. Text is bytes: a
// zero byte inside a text given with an explicit length is kept, but c_str()
// readers stop there.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace VeltoCore
{

class SString
{
public:
    static constexpr size_t InlineCapacity = 15;

    SString() noexcept;
    // A null pointer gives the empty text and marks the copy as rejected
    // (see wasNullRejected).
    SString(const char* pcsText);
    SString(const char* pcsText, size_t iLength);
    SString(std::string_view svText);
    SString(const std::string& strText);
    SString(const SString& rOther);
    SString(SString&& rOther) noexcept;
    ~SString();

    SString& operator=(const SString& rOther);
    // Takes the other's buffer when it has one; otherwise copies its bytes
    // (keeping this object's own buffer). The other is left empty.
    SString& operator=(SString&& rOther) noexcept;
    SString& operator=(const char* pcsText);
    SString& operator=(std::string_view svText);
    SString& operator=(const std::string& strText);

    // Copies the text. A null pointer leaves the empty text, marks the copy
    // as rejected and returns false.
    bool assign(const char* pcsText);
    void assign(const char* pcsText, size_t iLength);
    void assign(std::string_view svText);

    // The empty text; an allocated buffer is kept for reuse.
    void clear() noexcept;

    const char* c_str() const noexcept { return myHeap ? myHeap : myInline; }
    const char* data() const noexcept { return c_str(); }
    size_t length() const noexcept { return myLength; }
    size_t size() const noexcept { return myLength; }
    bool empty() const noexcept { return myLength == 0; }
    // The most bytes the current storage holds without allocating.
    size_t capacity() const noexcept { return myHeap ? myHeapCapacity : InlineCapacity; }
    bool isHeapAllocated() const noexcept { return myHeap != nullptr; }
    // True when the last copy was asked for a null pointer (and refused it).
    bool wasNullRejected() const noexcept { return myNullRejected; }

    std::string_view view() const noexcept { return std::string_view(c_str(), myLength); }
    operator std::string_view() const noexcept { return view(); }
    std::string toString() const { return std::string(c_str(), myLength); }
    char operator[](size_t iIndex) const noexcept { return c_str()[iIndex]; }

    // Byte-wise comparisons; a null const char* compares as the empty text.
    friend bool operator==(const SString& rA, const SString& rB) noexcept { return rA.view() == rB.view(); }
    friend bool operator==(const SString& rA, std::string_view svB) noexcept { return rA.view() == svB; }
    friend bool operator==(const SString& rA, const char* pcsB) noexcept { return rA.view() == viewOf(pcsB); }
    friend bool operator==(const SString& rA, const std::string& strB) noexcept { return rA.view() == strB; }
    friend std::strong_ordering operator<=>(const SString& rA, const SString& rB) noexcept
    {
        return compareViews(rA.view(), rB.view());
    }
    friend std::strong_ordering operator<=>(const SString& rA, std::string_view svB) noexcept
    {
        return compareViews(rA.view(), svB);
    }
    friend std::strong_ordering operator<=>(const SString& rA, const char* pcsB) noexcept
    {
        return compareViews(rA.view(), viewOf(pcsB));
    }
    friend std::strong_ordering operator<=>(const SString& rA, const std::string& strB) noexcept
    {
        return compareViews(rA.view(), strB);
    }

private:
    static std::string_view viewOf(const char* pcsText) noexcept
    {
        return pcsText ? std::string_view(pcsText) : std::string_view();
    }
    static std::strong_ordering compareViews(std::string_view svA, std::string_view svB) noexcept
    {
        int iResult = svA.compare(svB);
        return iResult < 0 ? std::strong_ordering::less
                           : (iResult > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
    void releaseHeap() noexcept;

    char* myHeap = nullptr;
    size_t myHeapCapacity = 0;
    size_t myLength = 0;
    char myInline[InlineCapacity + 1] = {};
    bool myNullRejected = false;
};

} // namespace VeltoCore

template<>
struct std::hash<VeltoCore::SString>
{
    size_t operator()(const VeltoCore::SString& rText) const noexcept
    {
        return std::hash<std::string_view>()(rText.view());
    }
};
