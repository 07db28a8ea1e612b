#include "VeltoCore/IBaseObject.h"

namespace VeltoCore
{

// Out of line, so that the class's type information lives in one place.
IBaseObject::~IBaseObject() = default;

} // namespace VeltoCore
