/*
 * Creating an expression from prefixed text is left to ExpressionTypeManager, which picks the type
 * by its prefix.
 */
#include "VeltoCore/IExpression.h"

#include "VeltoCore/ExpressionTypeManager.h"

namespace VeltoCore
{

IExpression* IExpression::createExpressionFrom(const char* pcsTextWithPrefix)
{
    return ExpressionTypeManager::createExpression(pcsTextWithPrefix);
}

} // namespace VeltoCore
