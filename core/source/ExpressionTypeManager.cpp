#include "VeltoCore/ExpressionTypeManager.h"

#include "VeltoCore/NumericExpression.h"

#include <cstring>
#include <string_view>

namespace VeltoCore
{

namespace
{
struct SExpressionTypeEntry
{
    const char* myName;
    // Without the ':' that always follows the name.
    const char* myShortPrefix;
    IExpression* (*myCreate)(std::string_view svPrefix, std::string_view svBody);
};

IExpression* exprTypeCreateNumeric(std::string_view svPrefix, std::string_view svBody)
{
    return new NumericExpression(svPrefix, svBody);
}

const SExpressionTypeEntry g_exprTypeEntries[] = {
    {NumericExpression::TypeName, "=", &exprTypeCreateNumeric},
};

// The matching type and the length of its prefix in the text, or null.
const SExpressionTypeEntry* exprTypeFind(const char* pcsText, size_t& rPrefixLength)
{
    rPrefixLength = 0;
    if(!pcsText)
        return nullptr;
    // Compared byte by byte up to the prefix's length (strncmp stops at the
    // text's end): every resource text value is checked here, and most are
    // long texts with no prefix, not worth measuring.
    for(const SExpressionTypeEntry& rEntry : g_exprTypeEntries)
    {
        size_t iNameLength = std::strlen(rEntry.myName);
        if(std::strncmp(pcsText, rEntry.myName, iNameLength) == 0 && pcsText[iNameLength] == ':')
        {
            rPrefixLength = iNameLength + 1;
            return &rEntry;
        }
        if(rEntry.myShortPrefix)
        {
            size_t iShortLength = std::strlen(rEntry.myShortPrefix);
            if(std::strncmp(pcsText, rEntry.myShortPrefix, iShortLength) == 0)
            {
                rPrefixLength = iShortLength;
                return &rEntry;
            }
        }
    }
    return nullptr;
}
} // namespace

const char* ExpressionTypeManager::getExpressionType(const char* pcsText)
{
    size_t iPrefixLength = 0;
    const SExpressionTypeEntry* pEntry = exprTypeFind(pcsText, iPrefixLength);
    return pEntry ? pEntry->myName : "";
}

size_t ExpressionTypeManager::getPrefixLength(const char* pcsText)
{
    size_t iPrefixLength = 0;
    exprTypeFind(pcsText, iPrefixLength);
    return iPrefixLength;
}

bool ExpressionTypeManager::hasPrefixOfType(const char* pcsText, const char* pcsTypeName)
{
    size_t iPrefixLength = 0;
    const SExpressionTypeEntry* pEntry = exprTypeFind(pcsText, iPrefixLength);
    return pEntry && pcsTypeName && std::strcmp(pEntry->myName, pcsTypeName) == 0;
}

IExpression* ExpressionTypeManager::createExpression(const char* pcsText)
{
    size_t iPrefixLength = 0;
    const SExpressionTypeEntry* pEntry = exprTypeFind(pcsText, iPrefixLength);
    if(!pEntry)
        return nullptr;
    std::string_view svText(pcsText);
    return pEntry->myCreate(svText.substr(0, iPrefixLength), svText.substr(iPrefixLength));
}

} // namespace VeltoCore
