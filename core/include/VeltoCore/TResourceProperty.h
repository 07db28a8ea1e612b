#pragma once
// One property of a resource item: a ResourceValue kept in the item's table
// under a key of type K (stored as KS). The key types only say which table the
// property belongs to: TResourceProperty<int, int> lives in items keyed by
// property id, TResourceProperty<char const*, SString> in items keyed by
// name. Every operation is ResourceValue's.

#include "VeltoCore/ResourceValue.h"

#include <utility>

namespace VeltoCore
{

template<class K, class KS>
class TResourceProperty : public ResourceValue
{
public:
    using ResourceValue::ResourceValue;
    TResourceProperty() noexcept = default;
    TResourceProperty(const ResourceValue& rValue) : ResourceValue(rValue) { }
    TResourceProperty(ResourceValue&& rValue) noexcept : ResourceValue(std::move(rValue)) { }
};

} // namespace VeltoCore
