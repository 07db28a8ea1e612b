#pragma once
// One pointer sample as the host layer hands it to windows, planes and
// elements: window pixels from the top-left corner of the view (y grows
// downwards) and the id of the contact (the mouse is always 1). Handlers
// receive them as std::vector<STouchInfo>&; only the first entry gives the
// pointer position.

#include <cstdint>

namespace VeltoUI
{

struct STouchInfo
{
    float x = 0.0f;
    float y = 0.0f;
    int64_t id = 1;
};

} // namespace VeltoUI
