/*
 * Reports GL errors to the engine log. CheckGlErrors drains the pending error flags after a call
 * and logs each with its place in the source, while LogErrorOnce filters repeated messages through
 * a set shared by all callers.
 */
#include "platform/gfx/gl_api.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/engine/log.h"

namespace Gfx::detail {

const char* GlErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

void LogErrorOnce(const std::string& message) {
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    {
        // The lock covers only the lookup and insertion, and the logging happens after it is
        // released. Once 1024 messages are held, a new one is no longer remembered and is logged
        // on each call.
        std::lock_guard lock(mutex);
        if (seen.count(message)) return;
        // Bounded, so varying messages cannot grow it without end.
        if (seen.size() < 1024) seen.insert(message);
    }
    Engine::Log::Error(message);
}

bool CheckGlErrors(std::string_view call, const char* file, int line) {
    bool any = false;
    // A lost context keeps reporting errors; a bound keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        // Each glGetError call returns one flag and clears it, so several pending errors need
        // several calls. Flags stay set until read, which is why the check belongs directly after
        // the call it names.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        any = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", error);
        Engine::Log::Error("[gfx] GL error " + std::string(GlErrorName(error)) + " (" + code +
                           ") after " + std::string(call) + " at " + file + ":" +
                           std::to_string(line));
    }
    return any;
}

}  // namespace Gfx::detail
