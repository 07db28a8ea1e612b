#pragma once
// Counts the draw calls and texture binds a benchmark program makes:
// glDrawArrays and glBindTexture are interposed here and passed on to the
// real ones. Include in exactly one source of a benchmark program.

#include <GL/gl.h>
#include <dlfcn.h>

#include <set>

namespace VeltoBench
{
inline long long g_iDrawCalls = 0;
inline long long g_iTextureBinds = 0;
// When set, every texture bound (other than 0) is added to it.
inline std::set<GLuint>* g_pBoundTextures = nullptr;
} // namespace VeltoBench

extern "C" GLAPI void GLAPIENTRY glDrawArrays(GLenum eMode, GLint iFirst, GLsizei iCount)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    static DrawArrays pfnNext = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    VeltoBench::g_iDrawCalls++;
    if(pfnNext)
        pfnNext(eMode, iFirst, iCount);
}

extern "C" GLAPI void GLAPIENTRY glBindTexture(GLenum eTarget, GLuint iTexture)
{
    using BindTexture = void (*)(GLenum, GLuint);
    static BindTexture pfnNext = reinterpret_cast<BindTexture>(dlsym(RTLD_NEXT, "glBindTexture"));
    VeltoBench::g_iTextureBinds++;
    if(VeltoBench::g_pBoundTextures && iTexture != 0)
        VeltoBench::g_pBoundTextures->insert(iTexture);
    if(pfnNext)
        pfnNext(eTarget, iTexture);
}
