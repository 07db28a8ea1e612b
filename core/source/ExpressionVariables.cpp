/*
 * Keeps named double values for expressions to read, as an IExpressionContext. Lookups take names
 * as string views, and a name is copied into an owned string only when it is first stored.
 */
#include "VeltoCore/ExpressionVariables.h"

namespace VeltoCore
{

void ExpressionVariables::setVariable(std::string_view svName, double dValue)
{
    auto it = myValues.find(svName);
    if(it == myValues.end())
        myValues.emplace(std::string(svName), dValue);
    else
        it->second = dValue;
}

bool ExpressionVariables::removeVariable(std::string_view svName)
{
    auto it = myValues.find(svName);
    if(it == myValues.end())
        return false;
    myValues.erase(it);
    return true;
}

// A null name is reported as missing, and dOut is written only when the name is found.
bool ExpressionVariables::getVariable(const char* pcsName, double& dOut) const
{
    if(!pcsName)
        return false;
    auto it = myValues.find(std::string_view(pcsName));
    if(it == myValues.end())
        return false;
    dOut = it->second;
    return true;
}

IExpressionContext* ExpressionVariables::clone() const
{
    return new ExpressionVariables(*this);
}

} // namespace VeltoCore
