#pragma once
// A plain table of named numbers to evaluate expressions with.

#include "VeltoCore/IExpression.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace VeltoCore
{

class ExpressionVariables : public IExpressionContext
{
public:
    // Adds the variable or changes its value.
    void setVariable(std::string_view svName, double dValue);
    // False when there was no such variable.
    bool removeVariable(std::string_view svName);

    bool getVariable(const char* pcsName, double& dOut) const override;
    IExpressionContext* clone() const override;

private:
    std::map<std::string, double, std::less<>> myValues;
};

} // namespace VeltoCore
