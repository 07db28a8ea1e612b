/*
 * Checks how text becomes an expression and how NumericExpression evaluates it with muparser.
 * ExpressionTypeManager recognizes a leading "=" or "math:" prefix; createExpressionFrom returns
 * null for plain text, or else an expression that keeps the raw text with and without its prefix.
 * Results are computed when read, using the variables of an ExpressionVariables context that the
 * expression owns. A failure reads as 0, an empty string and false, sets the error text and logs
 * once per new fault. Later tests cover contexts, cloning, updateWithText and hostile input.
 */
#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/ExpressionVariables.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/NumericExpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace VeltoCore;

namespace
{
std::unique_ptr<IExpression> makeExpression(const char* pcsText)
{
    // The caller owns the new expression, which is null when the text has no known prefix.
    return std::unique_ptr<IExpression>(IExpression::createExpressionFrom(pcsText));
}
} // namespace

TEST(ExpressionType, PrefixesAndPlainText)
{
    struct SCase
    {
        const char* myText;
        const char* myType;
        size_t myPrefixLength;
    };
    // Prefix matching is exact: case matters, no leading space is skipped, and "math" needs its
    // colon. A bare prefix still makes an expression, whose raw text is then empty.
    const SCase aCases[] = {
        {"=2*(3+4)", "math", 1},
        {"math:2*(3+4)", "math", 5},
        {"math:", "math", 5},
        {"=", "math", 1},
        {"math", "", 0},
        {"Math:1", "", 0},
        {" =1", "", 0},
        {"2*(3+4)", "", 0},
        {"", "", 0},
        {"mathematics:1", "", 0},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myText);
        EXPECT_STREQ(ExpressionTypeManager::getExpressionType(rCase.myText), rCase.myType);
        EXPECT_EQ(ExpressionTypeManager::getPrefixLength(rCase.myText), rCase.myPrefixLength);
        std::unique_ptr<IExpression> pExpr = makeExpression(rCase.myText);
        // An expression is made exactly when a type was recognized.
        EXPECT_EQ(pExpr != nullptr, rCase.myType[0] != '\0');
        if(pExpr)
        {
            EXPECT_STREQ(pExpr->getTypeName(), "math");
            EXPECT_EQ(pExpr->getRawExpressionWithPrefix(), rCase.myText);
            EXPECT_EQ(pExpr->getRawExpression(), std::string(rCase.myText + rCase.myPrefixLength));
        }
    }
    EXPECT_STREQ(ExpressionTypeManager::getExpressionType(nullptr), "");
    EXPECT_EQ(IExpression::createExpressionFrom(nullptr), nullptr);
}

TEST(NumericExpression, EvaluatesWithMuparser)
{
    struct SCase
    {
        const char* myText;
        double myNumber;
        const char* myString;
        bool myBool;
    };
    // The string form carries enough digits to read back the same double, so 0.1 + 0.2 shows all
    // 17. The bool is true for any nonzero result, and 0 * -1, a negative zero, prints "0" and
    // reads false.
    const SCase aCases[] = {
        {"=2*(3+4)", 14, "14", true},
        {"math:2^10", 1024, "1024", true},
        {"=0.1+0.2", 0.1 + 0.2, "0.30000000000000004", true},
        {"=1/3", 1.0 / 3.0, "0.3333333333333333", true},
        {"=-2.5", -2.5, "-2.5", true},
        {"=0*-1", 0, "0", false},
        {"=1e300*10", 1e301, "1e+301", true},
        {"=sin(_pi/2)", 1, "1", true},
        {"=max(3, 7, 5) + min(2, 1)", 8, "8", true},
        {"=1 < 2 && 3 > 2", 1, "1", true},
        {"=2 > 3 ? 10 : 20", 20, "20", true},
        {"=sqrt(16) + abs(-1)", 5, "5", true},
        {"=3-3", 0, "0", false},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myText);
        std::unique_ptr<IExpression> pExpr = makeExpression(rCase.myText);
        ASSERT_NE(pExpr, nullptr);
        EXPECT_EQ(pExpr->getResultAsNumber(), rCase.myNumber);
        EXPECT_EQ(pExpr->getResultAsString(), rCase.myString);
        EXPECT_EQ(pExpr->getResultAsBool(), rCase.myBool);
        EXPECT_EQ(pExpr->getErrorText(), "");
    }
}

TEST(NumericExpression, ErrorsReadAsZeroWithMessage)
{
    struct SCase
    {
        const char* myText;
        const char* myError;
    };
    // Infinite and NaN results count as errors and the message names which one; parse errors carry
    // muparser's message and position.
    const SCase aCases[] = {
        {"=", "Expression is empty."},
        {"=   ", "Expression is empty."},
        {"=2*(3", "Missing parenthesis at position 5"},
        {"=3 +* 4", "Unexpected operator \"*\" found at position 3"},
        {"=3 4", "Unexpected value \"4\" found at position 2"},
        {"=1/0", "The result is not a finite number (inf)"},
        {"=-1/0", "The result is not a finite number (-inf)"},
        {"=sqrt(-1)", "The result is not a finite number (nan)"},
        {"=1e308*10", "The result is not a finite number (inf)"},
        {"=sum()", "Too few parameters for function \"sum\" at expression position 5"},
        {"=width*2", "Unknown variable \"width\""},
        {"=\xC3\xA9+1", "Unexpected token \"\xC3\xA9+1 \" found at position 0."},
    };
    Logger::Capture capture;
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myText);
        std::unique_ptr<IExpression> pExpr = makeExpression(rCase.myText);
        ASSERT_NE(pExpr, nullptr);
        // The error text stays empty until the first read, so evaluation happens on demand and not
        // at construction.
        EXPECT_EQ(pExpr->getErrorText(), "");
        EXPECT_EQ(pExpr->getResultAsNumber(), 0.0);
        EXPECT_EQ(pExpr->getErrorText(), rCase.myError);
        EXPECT_FALSE(pExpr->getResultAsBool());
        EXPECT_EQ(pExpr->getResultAsString(), "");
        EXPECT_EQ(pExpr->getErrorText(), rCase.myError);
        // Each message reaches the log as well as getErrorText.
        EXPECT_TRUE(capture.contains(rCase.myError));
    }
}

TEST(NumericExpression, LogsEachNewFaultOnce)
{
    Logger::Capture capture;
    std::unique_ptr<IExpression> pExpr = makeExpression("=x+1");
    // The test never deletes pVars; setContext leaves it to the expression.
    ExpressionVariables* pVars = new ExpressionVariables();
    pExpr->setContext(pVars);
    for(int i = 0; i < 5; i++)
        pExpr->getResultAsNumber();
    // Five failing reads of the same fault give a single warning.
    ASSERT_EQ(capture.linesAtLeast(LogLevelWarning).size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Expression \"=x+1\" does not evaluate: Unknown variable \"x\"");

    // Once the variable exists, the next read succeeds and clears the error without adding a line.
    pVars->setVariable("x", 1);
    EXPECT_EQ(pExpr->getResultAsNumber(), 2);
    EXPECT_EQ(pExpr->getErrorText(), "");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(NumericExpression, ContextVariablesAreReadAtEachEvaluation)
{
    std::unique_ptr<IExpression> pExpr = makeExpression("=width/2 + margin");
    ExpressionVariables* pVars = new ExpressionVariables();
    pVars->setVariable("width", 100);
    pVars->setVariable("margin", 4);
    pVars->setVariable("unused", 1);
    pExpr->setContext(pVars);
    EXPECT_EQ(pExpr->getContext(), pVars);
    EXPECT_EQ(pExpr->getResultAsNumber(), 54);
    pVars->setVariable("width", 10);
    EXPECT_EQ(pExpr->getResultAsNumber(), 9);

    // Setting the same context again must not free it.
    pExpr->setContext(pVars);
    EXPECT_EQ(pExpr->getResultAsNumber(), 9);

    // An assignment inside the source does not outlive the evaluation.
    std::unique_ptr<IExpression> pAssign = makeExpression("=width=3");
    // "=width=3" assigns and yields 3, yet a clone of that context still reads width as 10, so the
    // assignment is never written into the context.
    pAssign->setContext(pVars->clone());
    EXPECT_EQ(pAssign->getResultAsNumber(), 3);
    std::unique_ptr<IExpression> pRead = makeExpression("=width");
    pRead->setContext(pAssign->getContext()->clone());
    EXPECT_EQ(pRead->getResultAsNumber(), 10);

    // Without a context every variable is unknown, which reads as 0 with an error.
    pExpr->clearContext();
    EXPECT_EQ(pExpr->getContext(), nullptr);
    Logger::Capture capture;
    EXPECT_EQ(pExpr->getResultAsNumber(), 0);
    EXPECT_NE(pExpr->getErrorText().find("Unknown variable"), std::string::npos);
}

TEST(NumericExpression, UpdateWithText)
{
    std::unique_ptr<IExpression> pExpr = makeExpression("=1+1");
    EXPECT_EQ(pExpr->getResultAsNumber(), 2);

    // The second argument decides whether text without a prefix is accepted; text with a prefix is
    // taken either way.
    EXPECT_TRUE(pExpr->updateWithText("math:3*3", false));
    EXPECT_EQ(pExpr->getResultAsNumber(), 9);
    EXPECT_EQ(pExpr->getRawExpressionWithPrefix(), "math:3*3");

    // Without a prefix, only when told to skip it; the prefix form is kept.
    EXPECT_FALSE(pExpr->updateWithText("4*4", false));
    EXPECT_EQ(pExpr->getRawExpressionWithPrefix(), "math:3*3");
    // Accepted text without a prefix gets "math:" added, while "=5" below keeps its own prefix.
    EXPECT_TRUE(pExpr->updateWithText("4*4", true));
    EXPECT_EQ(pExpr->getRawExpressionWithPrefix(), "math:4*4");
    EXPECT_EQ(pExpr->getRawExpression(), "4*4");
    EXPECT_EQ(pExpr->getResultAsNumber(), 16);
    EXPECT_TRUE(pExpr->updateWithText("=5", true));
    EXPECT_EQ(pExpr->getRawExpressionWithPrefix(), "=5");

    // Null text is refused, and the previous source still evaluates.
    EXPECT_FALSE(pExpr->updateWithText(nullptr, true));
    EXPECT_EQ(pExpr->getResultAsNumber(), 5);

    // A broken source, then a good one: the error goes away.
    Logger::Capture capture;
    // A source that fails to parse is still accepted; its error shows only when a result is read.
    EXPECT_TRUE(pExpr->updateWithText("=2*(", false));
    EXPECT_EQ(pExpr->getResultAsNumber(), 0);
    EXPECT_FALSE(pExpr->getErrorText().empty());
    EXPECT_TRUE(pExpr->updateWithText("=2*(1)", false));
    EXPECT_EQ(pExpr->getErrorText(), "");
    EXPECT_EQ(pExpr->getResultAsNumber(), 2);

    // Variables of an older source do not linger.
    ExpressionVariables* pVars = new ExpressionVariables();
    pVars->setVariable("a", 7);
    pExpr->setContext(pVars);
    EXPECT_TRUE(pExpr->updateWithText("=a", false));
    EXPECT_EQ(pExpr->getResultAsNumber(), 7);
    // b is not in the context, so the read must fail with its own name and not reuse anything from
    // "=a".
    EXPECT_TRUE(pExpr->updateWithText("=b", false));
    EXPECT_EQ(pExpr->getResultAsNumber(), 0);
    EXPECT_EQ(pExpr->getErrorText(), "Unknown variable \"b\"");
}

TEST(NumericExpression, CloneIsIndependent)
{
    std::unique_ptr<IExpression> pExpr = makeExpression("=k*2");
    ExpressionVariables* pVars = new ExpressionVariables();
    pVars->setVariable("k", 3);
    pExpr->setContext(pVars);
    EXPECT_EQ(pExpr->getResultAsNumber(), 6);

    // The clone gets its own copy of the context, so later changes to pVars reach only the
    // original, and the clone keeps working after the original is destroyed.
    std::unique_ptr<IExpression> pCopy(pExpr->clone());
    ASSERT_NE(pCopy->getContext(), nullptr);
    EXPECT_NE(pCopy->getContext(), pExpr->getContext());
    EXPECT_EQ(pCopy->getRawExpressionWithPrefix(), "=k*2");
    EXPECT_EQ(pCopy->getResultAsNumber(), 6);

    pVars->setVariable("k", 10);
    EXPECT_EQ(pExpr->getResultAsNumber(), 20);
    EXPECT_EQ(pCopy->getResultAsNumber(), 6);

    pExpr.reset();
    EXPECT_EQ(pCopy->getResultAsNumber(), 6);
    // The clone's context still holds k = 3, so "=k+1" gives 4.
    EXPECT_TRUE(pCopy->updateWithText("=k+1", false));
    EXPECT_EQ(pCopy->getResultAsNumber(), 4);
}

TEST(NumericExpression, BadInputStaysSafe)
{
    Logger::Capture capture;
    // Longer than muparser accepts.
    std::string strHuge = "=" + std::string(100000, '1');
    std::unique_ptr<IExpression> pHuge = makeExpression(strHuge.c_str());
    EXPECT_EQ(pHuge->getResultAsNumber(), 0);
    EXPECT_EQ(pHuge->getErrorText(), "Expression too long.");
    // The log line quotes the start of the source only.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_LT(capture.lines()[0].size(), 300u);

    // 5000 nested parentheses must still evaluate to 1.
    std::string strDeep = "=" + std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(makeExpression(strDeep.c_str())->getResultAsNumber(), 1);

    std::string strLong = "=1";
    for(int i = 0; i < 3000; i++)
        strLong += "+1";
    EXPECT_EQ(makeExpression(strLong.c_str())->getResultAsNumber(), 3001);

    // Each junk source must give a finite value without crashing; "=1e999999" is beyond the double
    // range.
    const char* apcsJunk[] = {"=)(", "=,,,", "=\"text\"", "=?:", "=1?", "=abs(", "=sin(1,2)", "=a b c", "=\x01\x02", "=1e999999", "=====",
                              "=_pi=3"};
    for(const char* pcsJunk : apcsJunk)
    {
        SCOPED_TRACE(pcsJunk);
        std::unique_ptr<IExpression> pExpr = makeExpression(pcsJunk);
        double dValue = pExpr->getResultAsNumber();
        EXPECT_TRUE(std::isfinite(dValue));
        // The error text is empty exactly when a real result came out: a nonzero value, or a zero
        // whose string form is "0", since a failure reads as 0 with an empty string.
        EXPECT_EQ(pExpr->getErrorText().empty(), dValue != 0.0 || pExpr->getResultAsString() == "0");
    }
}

TEST(NumericExpression, NumberText)
{
    // Negative zero prints without a sign, 1e21 switches to exponent form while 123456789 stays
    // plain, and the smallest subnormal double keeps its exponent.
    EXPECT_EQ(NumericExpression::numberToText(-0.0), "0");
    EXPECT_EQ(NumericExpression::numberToText(1e21), "1e+21");
    EXPECT_EQ(NumericExpression::numberToText(123456789), "123456789");
    EXPECT_EQ(NumericExpression::numberToText(5e-324), "5e-324");
}
