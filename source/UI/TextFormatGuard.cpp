#include "UI/TextFormatGuard.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace VeltoUI
{

TextFormatGuard::ArgKindType TextFormatGuard::classify(const char* pcsFormat, char* pConversion)
{
    if(pConversion)
        *pConversion = '\0';
    if(!pcsFormat)
        return ArgKindRefused;
    char cConversion = '\0';
    for(const char* pc = pcsFormat; *pc; pc++)
    {
        if(*pc != '%')
            continue;
        pc++;
        if(*pc == '%')
            continue;
        if(cConversion)
            return ArgKindRefused;
        while(*pc && std::strchr("-+ #0", *pc))
            pc++;
        for(int i = 0; *pc >= '0' && *pc <= '9'; i++, pc++)
            if(i == 3)
                return ArgKindRefused;
        if(*pc == '.')
        {
            pc++;
            for(int i = 0; *pc >= '0' && *pc <= '9'; i++, pc++)
                if(i == 3)
                    return ArgKindRefused;
        }
        if(!*pc || !std::strchr("sdiufFeEgG", *pc))
            return ArgKindRefused;
        cConversion = *pc;
    }
    if(pConversion)
        *pConversion = cConversion;
    if(!cConversion)
        return ArgKindNone;
    return cConversion == 's' ? ArgKindText : ArgKindNumber;
}

bool TextFormatGuard::formatText(const char* pcsFormat, const char* pcsText, std::string& rOut)
{
    if(classify(pcsFormat) != ArgKindText)
        return false;
    if(!pcsText)
        pcsText = "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int iLength = std::snprintf(nullptr, 0, pcsFormat, pcsText);
    if(iLength < 0)
        return false;
    std::vector<char> vecBuffer(static_cast<size_t>(iLength) + 1);
    std::snprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, pcsText);
#pragma GCC diagnostic pop
    rOut.assign(vecBuffer.data(), static_cast<size_t>(iLength));
    return true;
}

} // namespace VeltoUI
