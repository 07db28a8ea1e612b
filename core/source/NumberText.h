#pragma once
// Private helpers of the core's value types for their text forms: numbers
// are written in the shortest form that reads back to the same value
// (std::to_chars) and read with std::from_chars, independent of the locale.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace VeltoCore::NumberText
{

inline void appendFloat(std::string& rOut, float fValue)
{
    char acBuffer[32];
    std::to_chars_result rResult = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), fValue);
    rOut.append(acBuffer, rResult.ptr);
}

inline void appendInt64(std::string& rOut, long long llValue)
{
    char acBuffer[24];
    std::to_chars_result rResult = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), llValue);
    rOut.append(acBuffer, rResult.ptr);
}

// Reads a whole field as a finite float ("+" allowed, no spaces, no NaN or
// infinity). False leaves rValue untouched.
inline bool parseFiniteFloat(std::string_view svText, float& rValue)
{
    if(!svText.empty() && svText.front() == '+')
        svText.remove_prefix(1);
    if(svText.empty() || svText.front() == '+')
        return false;
    float fValue = 0.0f;
    std::from_chars_result rResult = std::from_chars(svText.data(), svText.data() + svText.size(), fValue);
    if(rResult.ec != std::errc() || rResult.ptr != svText.data() + svText.size() || !std::isfinite(fValue))
        return false;
    rValue = fValue;
    return true;
}

// Reads a whole field as a decimal integer ("+" allowed).
inline bool parseInt64(std::string_view svText, long long& rValue)
{
    if(!svText.empty() && svText.front() == '+')
        svText.remove_prefix(1);
    if(svText.empty() || svText.front() == '+')
        return false;
    long long llValue = 0;
    std::from_chars_result rResult = std::from_chars(svText.data(), svText.data() + svText.size(), llValue);
    if(rResult.ec != std::errc() || rResult.ptr != svText.data() + svText.size())
        return false;
    rValue = llValue;
    return true;
}

// Splits at every separator; empty fields are kept.
inline std::vector<std::string_view> split(std::string_view svText, char cSeparator)
{
    std::vector<std::string_view> vecFields;
    size_t iStart = 0;
    while(true)
    {
        size_t iEnd = svText.find(cSeparator, iStart);
        if(iEnd == std::string_view::npos)
        {
            vecFields.push_back(svText.substr(iStart));
            return vecFields;
        }
        vecFields.push_back(svText.substr(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
}

// The text with spaces, tabs and line breaks removed from both ends.
inline std::string_view trim(std::string_view svText)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while(!svText.empty() && isSpace(svText.front()))
        svText.remove_prefix(1);
    while(!svText.empty() && isSpace(svText.back()))
        svText.remove_suffix(1);
    return svText;
}

// A short excerpt of a text for log lines (at most 60 bytes, marked when cut).
inline std::string excerpt(std::string_view svText)
{
    if(svText.size() <= 60)
        return std::string(svText);
    return std::string(svText.substr(0, 57)) + "...";
}

} // namespace VeltoCore::NumberText
