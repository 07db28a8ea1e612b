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
// Every resource text value is checked here, most of them long texts with
// no prefix: only the prefix's length is compared.
const SExpressionTypeEntry* exprTypeFind(std::string_view svText, size_t& rPrefixLength)
{
    rPrefixLength = 0;
    if(svText.empty())
        return nullptr;
    for(const SExpressionTypeEntry& rEntry : g_exprTypeEntries)
    {
        // Most texts differ at the first byte already.
        if(svText[0] != rEntry.myName[0] && (!rEntry.myShortPrefix || svText[0] != rEntry.myShortPrefix[0]))
            continue;
        std::string_view svName(rEntry.myName);
        if(svText.size() > svName.size() && svText.compare(0, svName.size(), svName) == 0 && svText[svName.size()] == ':')
        {
            rPrefixLength = svName.size() + 1;
            return &rEntry;
        }
        if(rEntry.myShortPrefix)
        {
            std::string_view svShort(rEntry.myShortPrefix);
            if(svText.compare(0, svShort.size(), svShort) == 0)
            {
                rPrefixLength = svShort.size();
                return &rEntry;
            }
        }
    }
    return nullptr;
}

const SExpressionTypeEntry* exprTypeFind(const char* pcsText, size_t& rPrefixLength)
{
    rPrefixLength = 0;
    return pcsText ? exprTypeFind(std::string_view(pcsText), rPrefixLength) : nullptr;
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

size_t ExpressionTypeManager::getPrefixLength(std::string_view svText)
{
    size_t iPrefixLength = 0;
    exprTypeFind(svText, iPrefixLength);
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
    return pcsText ? createExpression(std::string_view(pcsText)) : nullptr;
}

IExpression* ExpressionTypeManager::createExpression(std::string_view svText)
{
    // A text ends at its first zero byte, as a C text would.
    svText = svText.substr(0, svText.find('\0'));
    size_t iPrefixLength = 0;
    const SExpressionTypeEntry* pEntry = exprTypeFind(svText, iPrefixLength);
    if(!pEntry)
        return nullptr;
    return pEntry->myCreate(svText.substr(0, iPrefixLength), svText.substr(iPrefixLength));
}

} // namespace VeltoCore
