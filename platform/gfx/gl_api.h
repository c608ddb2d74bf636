// Internal to the gfx module: the GL ES 3.0 headers and the debug-build error
// check that follows GL calls. Main thread only, like every GL call.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace Gfx::detail {

// Logs every pending GL error with the call that raised it; returns whether
// there was one. Debug builds call it through MIRELO_GL_CHECK.
bool CheckGlErrors(std::string_view call, const char* file, int line);
const char* GlErrorName(GLenum error);

// Logs an error line the first time it is seen, so a fault that repeats every
// frame is reported once rather than flooding the log.
void LogErrorOnce(const std::string& message);

}  // namespace Gfx::detail

#ifdef NDEBUG
#define MIRELO_GL_CHECK(call) ((void)0)
#else
#define MIRELO_GL_CHECK(call) ::Gfx::detail::CheckGlErrors(call, __FILE__, __LINE__)
#endif
