/*
 * A string that keeps short text in the inline buffer myInline and longer text in the heap buffer
 * myHeap sized by myHeapCapacity, with myLength counting bytes and the active buffer always
 * null-terminated. Constructors and assignments funnel into assign(const char*, size_t), which
 * picks the buffer. Once a heap buffer exists it is reused for any text that fits, and it is freed
 * only through releaseHeap. myNullRejected records that the last assignment came from a null
 * pointer, and any later assign clears it.
 */
#include "VeltoCore/SString.h"

#include <cstring>

namespace VeltoCore
{

SString::SString() noexcept = default;

SString::SString(const char* pcsText)
{
    assign(pcsText);
}

SString::SString(const char* pcsText, size_t iLength)
{
    assign(pcsText, iLength);
}

SString::SString(std::string_view svText)
{
    assign(svText);
}

SString::SString(const std::string& strText)
{
    assign(strText.data(), strText.size());
}

SString::SString(const SString& rOther)
{
    assign(rOther.view());
    // assign resets myNullRejected, so the flag has to be copied after it.
    myNullRejected = rOther.myNullRejected;
}

SString::SString(SString&& rOther) noexcept
{
    *this = std::move(rOther);
}

SString::~SString()
{
    releaseHeap();
}

SString& SString::operator=(const SString& rOther)
{
    if(this != &rOther)
    {
        assign(rOther.view());
        myNullRejected = rOther.myNullRejected;
    }
    return *this;
}

SString& SString::operator=(SString&& rOther) noexcept
{
    if(this == &rOther)
        return *this;
    // A heap buffer is taken over outright, and rOther falls back to an empty inline string.
    if(rOther.myHeap)
    {
        releaseHeap();
        myHeap = rOther.myHeap;
        myHeapCapacity = rOther.myHeapCapacity;
        myLength = rOther.myLength;
        rOther.myHeap = nullptr;
        rOther.myHeapCapacity = 0;
    }
    else
    {
        // Fits inline, so this never allocates: our own buffer (if any) is
        // at least 16 bytes.
        char* pDest = myHeap ? myHeap : myInline;
        std::memcpy(pDest, rOther.myInline, rOther.myLength);
        pDest[rOther.myLength] = '\0';
        myLength = rOther.myLength;
    }
    myNullRejected = rOther.myNullRejected;
    rOther.myLength = 0;
    rOther.myInline[0] = '\0';
    rOther.myNullRejected = false;
    return *this;
}

SString& SString::operator=(const char* pcsText)
{
    assign(pcsText);
    return *this;
}

SString& SString::operator=(std::string_view svText)
{
    assign(svText);
    return *this;
}

SString& SString::operator=(const std::string& strText)
{
    assign(strText.data(), strText.size());
    return *this;
}

bool SString::assign(const char* pcsText)
{
    if(!pcsText)
    {
        clear();
        // The flag is set after clear, because clear resets it.
        myNullRejected = true;
        return false;
    }
    assign(pcsText, std::strlen(pcsText));
    return true;
}

void SString::assign(std::string_view svText)
{
    assign(svText.data(), svText.size());
}

void SString::assign(const char* pcsText, size_t iLength)
{
    myNullRejected = false;
    if(!pcsText)
        iLength = 0;
    // Example: a string holding 40 bytes on the heap keeps its 40-byte capacity when 10 bytes are
    // assigned; it does not return to inline storage.
    if(myHeap && iLength <= myHeapCapacity)
    {
        // memmove: the source may be a part of this very text.
        if(iLength)
            std::memmove(myHeap, pcsText, iLength);
        myHeap[iLength] = '\0';
    }
    else if(!myHeap && iLength <= InlineCapacity)
    {
        if(iLength)
            std::memmove(myInline, pcsText, iLength);
        myInline[iLength] = '\0';
    }
    else
    {
        // Copy before freeing the old buffer, which may hold the source.
        char* pNew = new char[iLength + 1];
        std::memcpy(pNew, pcsText, iLength);
        pNew[iLength] = '\0';
        releaseHeap();
        myHeap = pNew;
        // The new buffer is exact-sized, so capacity equals length; growing from 40 to 41 bytes
        // allocates again.
        myHeapCapacity = iLength;
        myInline[0] = '\0';
    }
    myLength = iLength;
}

void SString::clear() noexcept
{
    myLength = 0;
    // clear keeps any heap buffer so that it can be reused.
    if(myHeap)
        myHeap[0] = '\0';
    myInline[0] = '\0';
    myNullRejected = false;
}

void SString::releaseHeap() noexcept
{
    delete[] myHeap;
    myHeap = nullptr;
    myHeapCapacity = 0;
}

} // namespace VeltoCore
