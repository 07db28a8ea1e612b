#pragma once
// Counts the draw calls a benchmark program makes: glDrawArrays is
// interposed here and passed on to the real one. Include in exactly one
// source of a benchmark program.

#include <GL/gl.h>
#include <dlfcn.h>

namespace VeltoBench
{
inline long long g_iDrawCalls = 0;
} // namespace VeltoBench

extern "C" GLAPI void GLAPIENTRY glDrawArrays(GLenum eMode, GLint iFirst, GLsizei iCount)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    static DrawArrays pfnNext = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    VeltoBench::g_iDrawCalls++;
    if(pfnNext)
        pfnNext(eMode, iFirst, iCount);
}
