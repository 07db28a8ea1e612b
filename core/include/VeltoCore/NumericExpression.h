#pragma once
// A numeric expression ("=2*(3+4)", "math:width/2"), evaluated with muparser.
// Identifiers that are not muparser functions or constants are variables,
// read from the expression's context at each evaluation. A result that is
// infinite or not a number counts as an error. See docs/expressions.md.

#include "VeltoCore/IExpression.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mu
{
class Parser;
}

namespace VeltoCore
{

class NumericExpression : public IExpression
{
public:
    static constexpr const char* TypeName = "math";

    // The prefix as written ("=" or "math:") and the source after it.
    NumericExpression(std::string_view svPrefix, std::string_view svBody);
    ~NumericExpression() override;
    NumericExpression(const NumericExpression&) = delete;
    NumericExpression& operator=(const NumericExpression&) = delete;

    double getResultAsNumber() override;
    bool getResultAsBool() override;
    std::string getResultAsString() override;

    std::string getRawExpressionWithPrefix() const override;
    const std::string& getRawExpression() const override;
    const char* getTypeName() const override;
    const std::string& getErrorText() const override;

    bool updateWithText(const char* pcsText, bool bSkipPrefix) override;

    void setContext(IExpressionContext* pContext) override;
    const IExpressionContext* getContext() const override;
    void clearContext() override;

    IExpression* clone() const override;

    // The shortest text that reads back as exactly this number ("14",
    // "0.30000000000000004", "1e+300"); negative zero reads "0".
    static std::string numberToText(double dValue);

private:
    // Evaluates now; false (and the error text set) when it does not.
    bool evaluate(double& rResult);
    // Builds the parser for the current source once; false on a syntax error.
    bool ensureParsed();
    void setError(std::string strError);
    static double* createVariable(const char* pcsName, void* pUserData);

    std::string myPrefix;
    std::string myBody;
    std::unique_ptr<IExpressionContext> myContext;

    // Built on the first evaluation, so that loading many expressions stays
    // cheap; rebuilt after the source changes.
    std::unique_ptr<mu::Parser> myParser;
    bool myIsParsed = false;
    std::string mySyntaxError;
    // Storage the parser binds each variable to (node addresses never move),
    // and the variables the source uses, filled from the context before each
    // evaluation.
    std::map<std::string, double> myVariableStorage;
    std::vector<std::pair<std::string, double*>> myUsedVariables;

    std::string myErrorText;
    // The last error written to the log, so that an expression read every
    // frame logs its fault once, not every frame.
    std::string myLastLoggedError;
};

} // namespace VeltoCore
