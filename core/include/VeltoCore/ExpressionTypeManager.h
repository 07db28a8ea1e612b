#pragma once
// Recognises expression texts by their type prefix and creates the matching
// expression. A type has a name; its prefix is the name followed by ':'
// ("math:2*(3+4)"), which is also how an expression editor writes a type name
// and an edited source back. A type may also have a short prefix for texts
// written by hand ("=2*(3+4)" is the same as "math:2*(3+4)").
// Prefixes are matched at the very first byte and case-sensitively.

#include <cstddef>
#include <string_view>

namespace VeltoCore
{

class IExpression;

class ExpressionTypeManager
{
public:
    // The name of the expression type of a text; "" for plain text and for a
    // null text. Never null.
    static const char* getExpressionType(const char* pcsText);

    // The number of bytes of the text's type prefix; 0 for plain text.
    static size_t getPrefixLength(const char* pcsText);
    // The same for a text that need not end with a zero byte.
    static size_t getPrefixLength(std::string_view svText);

    // True when the text starts with a prefix of the named type.
    static bool hasPrefixOfType(const char* pcsText, const char* pcsTypeName);

    // A new expression for the text, or null for plain text. Caller owns it.
    static IExpression* createExpression(const char* pcsText);
    // The same for a text that need not end with a zero byte (it ends at
    // its first zero byte if it holds one).
    static IExpression* createExpression(std::string_view svText);
};

} // namespace VeltoCore
