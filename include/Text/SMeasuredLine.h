#pragma once
// One laid-out line of a SMeasuredString: the measured indices of its first
// and last character (the break that ends it included) and its index.

#include <cstdint>

namespace VeltoUI
{

struct SMeasuredLine
{
    int32_t myFirst = 0;
    int32_t myLast = 0;
    int32_t myLineIndex = 0;
};

} // namespace VeltoUI
