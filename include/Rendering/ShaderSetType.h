#pragma once
// The shader sets of a shader-based pipeline, each with its own dirty flags
// in the render state manager. ShaderSetNone indexes no flag.

namespace VeltoUI
{

enum ShaderSetType : int
{
    ShaderSet0 = 0,
    ShaderSet1 = 1,
    ShaderSet2 = 2,
    ShaderSet3 = 3,
    ShaderSetNone = 4,
};

inline constexpr int g_iNumShaderSets = 4;

} // namespace VeltoUI
