/*
 * Evaluates a prefixed numeric formula with muparser against variables supplied by an attached
 * context. updateWithText stores the prefix and body and drops any parsed state. ensureParsed then
 * builds the parser lazily, once per source, collecting the variables it uses into storage the
 * parser reads from. evaluate copies each variable's value from the context into that storage
 * before calling Eval. Each getResult method calls evaluate, so every read evaluates again;
 * failures give 0, false or an empty string and leave an error text, which is logged only when it
 * differs from the last one logged.
 */
#include "VeltoCore/NumericExpression.h"

#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/Logger.h"

#include <muParser.h>

#include <charconv>
#include <cmath>
#include <exception>

namespace VeltoCore
{

namespace
{
// Long sources are cut in log lines; the error text itself never quotes them.
constexpr size_t g_iNumExprMaxLoggedSource = 160;

// For example, a message "Unexpected operator" at position 4 becomes "Unexpected operator at
// position 4", while a message that already mentions "position" is left as it is.
std::string numExprFormatParserError(const mu::ParserError& rError)
{
    std::string strText = rError.GetMsg();
    // Some of muparser's messages already name the position, others do not;
    // a source that is too long has no meaningful position.
    if(rError.GetPos() >= 0 && rError.GetCode() != mu::ecEXPRESSION_TOO_LONG && strText.find("position") == std::string::npos)
        strText += " at position " + std::to_string(rError.GetPos());
    return strText;
}
} // namespace

NumericExpression::NumericExpression(std::string_view svPrefix, std::string_view svBody)
    : myPrefix(svPrefix), myBody(svBody)
{
}

NumericExpression::~NumericExpression() = default;

double NumericExpression::getResultAsNumber()
{
    double dResult = 0.0;
    // On failure the result is 0.0, which cannot be told apart from a formula that evaluates to 0;
    // getErrorText is empty only after a success.
    return evaluate(dResult) ? dResult : 0.0;
}

bool NumericExpression::getResultAsBool()
{
    double dResult = 0.0;
    // A failure reads as false; any nonzero finite result, for example -0.5, counts as true.
    return evaluate(dResult) && dResult != 0.0;
}

std::string NumericExpression::getResultAsString()
{
    double dResult = 0.0;
    // An empty string marks a failure; a successful result is rendered by numberToText.
    if(!evaluate(dResult))
        return std::string();
    return numberToText(dResult);
}

std::string NumericExpression::getRawExpressionWithPrefix() const
{
    // Prefix and body are joined, so the text reads back as it was given to updateWithText.
    return myPrefix + myBody;
}

const std::string& NumericExpression::getRawExpression() const
{
    return myBody;
}

const char* NumericExpression::getTypeName() const
{
    return TypeName;
}

const std::string& NumericExpression::getErrorText() const
{
    return myErrorText;
}

// Text starting with this type's prefix is split into prefix and body. With bSkipPrefix, text with
// no recognised type prefix is taken as a body only. Null text or another type's prefix returns
// false and changes nothing.
bool NumericExpression::updateWithText(const char* pcsText, bool bSkipPrefix)
{
    if(!pcsText)
        return false;
    std::string_view svText(pcsText);
    if(ExpressionTypeManager::hasPrefixOfType(pcsText, TypeName))
    {
        size_t iPrefixLength = ExpressionTypeManager::getPrefixLength(pcsText);
        myPrefix.assign(svText.substr(0, iPrefixLength));
        myBody.assign(svText.substr(iPrefixLength));
    }
    else if(bSkipPrefix && ExpressionTypeManager::getExpressionType(pcsText)[0] == '\0')
    {
        // A bare source keeps the prefix this expression was written with.
        myBody.assign(svText);
    }
    else
        return false;

    // A new source invalidates the parser, its variable bindings and the syntax error, so the next
    // evaluation parses again. myLastLoggedError is kept, so an unchanged error message is not
    // logged a second time.
    myParser.reset();
    myIsParsed = false;
    mySyntaxError.clear();
    myUsedVariables.clear();
    myVariableStorage.clear();
    myErrorText.clear();
    return true;
}

void NumericExpression::setContext(IExpressionContext* pContext)
{
    // Setting the same pointer again must return here, because reset would otherwise destroy the
    // context that is being handed in; any other pointer is taken over and the old context
    // released.
    if(pContext == myContext.get())
        return;
    myContext.reset(pContext);
}

const IExpressionContext* NumericExpression::getContext() const
{
    return myContext.get();
}

void NumericExpression::clearContext()
{
    myContext.reset();
}

// The copy gets the same prefix, body and a cloned context, but no parser or error text, so it
// parses on first use.
IExpression* NumericExpression::clone() const
{
    NumericExpression* pCopy = new NumericExpression(myPrefix, myBody);
    if(myContext)
        pCopy->setContext(myContext->clone());
    return pCopy;
}

// Zero, including -0.0, is written as "0". Other values use the shortest form that reads back
// exactly, for example 0.1 gives "0.1" and 1e21 gives "1e+21".
std::string NumericExpression::numberToText(double dValue)
{
    if(dValue == 0.0)
        return "0";
    char acBuffer[64];
    std::to_chars_result result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), dValue);
    if(result.ec != std::errc())
        return std::string();
    return std::string(acBuffer, result.ptr);
}

// muparser calls this for each unknown identifier while parsing; pUserData is the this pointer
// given to SetVarFactory, and the returned slot is created on first use of the name.
double* NumericExpression::createVariable(const char* pcsName, void* pUserData)
{
    NumericExpression* pThis = static_cast<NumericExpression*>(pUserData);
    return &pThis->myVariableStorage[pcsName];
}

bool NumericExpression::ensureParsed()
{
    // A cached failure returns false again without parsing the same source a second time.
    if(myIsParsed)
        return mySyntaxError.empty();
    myIsParsed = true;
    mySyntaxError.clear();
    myUsedVariables.clear();
    myVariableStorage.clear();
    // Reset before the try, so a failed parse leaves myParser empty; evaluate reaches Eval only
    // after this returned true.
    myParser.reset();
    try
    {
        std::unique_ptr<mu::Parser> pParser = std::make_unique<mu::Parser>();
        pParser->SetVarFactory(&NumericExpression::createVariable, this);
        pParser->SetExpr(myBody);
        // Parses the source; every identifier that is not a function or a
        // constant becomes a variable in myVariableStorage.
        const mu::varmap_type& rUsed = pParser->GetUsedVar();
        for(const auto& rEntry : rUsed)
            myUsedVariables.emplace_back(rEntry.first, rEntry.second);
        // The parser is kept only once GetUsedVar has succeeded.
        myParser = std::move(pParser);
    }
    catch(const mu::ParserError& rError)
    {
        mySyntaxError = numExprFormatParserError(rError);
    }
    catch(const std::exception& rError)
    {
        mySyntaxError = std::string("The expression could not be parsed: ") + rError.what();
    }
    catch(...)
    {
        mySyntaxError = "The expression could not be parsed";
    }
    if(!mySyntaxError.empty())
    {
        myUsedVariables.clear();
        myVariableStorage.clear();
    }
    return mySyntaxError.empty();
}

bool NumericExpression::evaluate(double& rResult)
{
    if(!ensureParsed())
    {
        setError(mySyntaxError);
        return false;
    }
    // Values are copied in on every call, so changes in the context between calls take effect. A
    // variable the context does not supply fails the whole evaluation, for example with Unknown
    // variable "x".
    for(auto& [strName, pValue] : myUsedVariables)
    {
        double dValue = 0.0;
        if(!myContext || !myContext->getVariable(strName.c_str(), dValue))
        {
            setError("Unknown variable \"" + strName + "\"");
            return false;
        }
        *pValue = dValue;
    }

    double dValue = 0.0;
    try
    {
        dValue = myParser->Eval();
    }
    catch(const mu::ParserError& rError)
    {
        setError(numExprFormatParserError(rError));
        return false;
    }
    catch(const std::exception& rError)
    {
        setError(std::string("The expression could not be evaluated: ") + rError.what());
        return false;
    }
    catch(...)
    {
        setError("The expression could not be evaluated");
        return false;
    }

    // A result of NaN or infinity that Eval returns without throwing is reported as an error
    // instead of being passed on.
    if(!std::isfinite(dValue))
    {
        setError(std::string("The result is not a finite number (") + (std::isnan(dValue) ? "nan" : dValue > 0 ? "inf" : "-inf") +
                 ")");
        return false;
    }
    // Success clears the error text but not the last logged message, so the same error recurring
    // after a success is not logged again.
    setError(std::string());
    rResult = dValue;
    return true;
}

// Logs a warning only for a non-empty text that differs from the last one logged, so an expression
// failing the same way on every evaluation logs once; the quoted source is cut to 160 characters
// plus "...".
void NumericExpression::setError(std::string strError)
{
    myErrorText = std::move(strError);
    if(myErrorText.empty() || myErrorText == myLastLoggedError)
        return;
    myLastLoggedError = myErrorText;
    std::string strSource = getRawExpressionWithPrefix();
    if(strSource.size() > g_iNumExprMaxLoggedSource)
    {
        strSource.resize(g_iNumExprMaxLoggedSource);
        strSource += "...";
    }
    Logger::log(LogLevelWarning, "Expression \"%s\" does not evaluate: %s", strSource.c_str(), myErrorText.c_str());
}

} // namespace VeltoCore
