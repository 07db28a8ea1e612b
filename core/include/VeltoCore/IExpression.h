#pragma once
// Expression values: a property of kind 7 holds an IExpression, evaluated each
// time the property is read. The text of an expression starts with a type
// prefix (see docs/expressions.md and ExpressionTypeManager); a text without a
// known prefix is plain text, not an expression.

#include <string>

namespace VeltoCore
{

// Variables an expression may read while it evaluates. Owned by the
// expression that holds it (see IExpression::setContext).
class IExpressionContext
{
public:
    virtual ~IExpressionContext() = default;
    // The value of a named variable; false when the context does not know it.
    virtual bool getVariable(const char* pcsName, double& dOut) const = 0;
    // A new context with the same variables; the caller owns it.
    virtual IExpressionContext* clone() const = 0;
};

// An expression is not safe to use from two threads at once: reads evaluate
// and update the error text.
class IExpression
{
public:
    virtual ~IExpression() = default;

    // A new expression for a text that starts with a known type prefix, else
    // null (plain text, or a null text). The caller owns the result.
    static IExpression* createExpressionFrom(const char* pcsTextWithPrefix);

    // Results of evaluating now. An expression that does not evaluate (also
    // one whose result is infinite or not a number) gives 0, false and "" and
    // sets its error text.
    virtual double getResultAsNumber() = 0;
    virtual bool getResultAsBool() = 0;
    virtual std::string getResultAsString() = 0;

    // The source as written, with and without its type prefix.
    virtual std::string getRawExpressionWithPrefix() const = 0;
    virtual const std::string& getRawExpression() const = 0;
    // The expression type's name (the prefix's meaning), never empty.
    virtual const char* getTypeName() const = 0;
    // Empty while the expression evaluates; else what went wrong, with the
    // position in the source when known. Updated by every evaluation.
    virtual const std::string& getErrorText() const = 0;

    // Replaces the source with a text of the same type (prefix optional when
    // bSkipPrefix is true). Returns false, leaving the expression unchanged,
    // when the text is of another type.
    virtual bool updateWithText(const char* pcsText, bool bSkipPrefix) = 0;

    // Evaluation context: taken over (owned) by the expression; null for none.
    virtual void setContext(IExpressionContext* pContext) = 0;
    virtual const IExpressionContext* getContext() const = 0;
    // Drops the context; variables then read as unknown.
    virtual void clearContext() = 0;

    // A copy with the same source and a copy of the context; caller owns it.
    virtual IExpression* clone() const = 0;
};

} // namespace VeltoCore
