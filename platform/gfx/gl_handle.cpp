/*
 * Creates GL object names and gives them back to the Device that owns them. Make and Adopt stamp a
 * handle with the generation of the current Device, and ReleaseGlObject later compares that stamp
 * with whichever Device is current then. Depending on the match and the calling thread, the name
 * is forgotten, deleted at once or queued for the main thread.
 */
#include "platform/gfx/gl_handle.h"

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gl_api.h"

namespace Gfx::detail {

// Defined in device.cpp: guards the current device against a release racing
// its destruction.
std::mutex& DeviceMutex();

void DeleteGlObject(GlKind kind, GLuint name) {
    switch (kind) {
        case GlKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case GlKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case GlKind::Program:
            glDeleteProgram(name);
            break;
    }
}

void ReleaseGlObject(GlKind kind, GLuint name, uint64_t generation) {
    // The lock is held to the end so the Device cannot be destroyed between the test and its use.
    // QueueRelease therefore runs with this mutex held and must not lock it again.
    std::lock_guard lock(DeviceMutex());
    // Names are small numbers that a later context can hand out again. If a handle of generation 1
    // holds texture 5 and generation 2 is current, deleting 5 would destroy an unrelated texture.
    Device* device = Device::TryCurrent();
    // The context that owned the name is gone, and the name with it.
    if (!device || device->generation() != generation) return;
    if (device->IsMainThread()) {
        DeleteGlObject(kind, name);
    } else {
        // GL calls need the context that is current on the main thread, so another thread may only
        // leave the name for later.
        device->QueueRelease(kind, name);
    }
}

GlHandle GlHandle::Make(GlKind kind) {
    Device& device = RequireDevice("GL object creation");
    GLuint name = 0;
    switch (kind) {
        case GlKind::Texture:
            glGenTextures(1, &name);
            break;
        case GlKind::Buffer:
            glGenBuffers(1, &name);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &name);
            break;
        case GlKind::Program:
            name = glCreateProgram();
            break;
    }
    // GL uses 0 for no object, and the handle treats it as empty, so a failed creation must not
    // pass for an owned name.
    if (name == 0) throw GfxError("GL could not make an object name");
    GlHandle handle;
    handle._kind = kind;
    handle._name = name;
    handle._generation = device.generation();
    return handle;
}

// The name must come from the context of the current Device, since that generation is recorded. A
// name of 0 gives an empty handle that releases nothing.
GlHandle GlHandle::Adopt(GlKind kind, GLuint name) {
    Device& device = RequireDevice("GL object creation");
    GlHandle handle;
    handle._kind = kind;
    handle._name = name;
    handle._generation = device.generation();
    return handle;
}

}  // namespace Gfx::detail
