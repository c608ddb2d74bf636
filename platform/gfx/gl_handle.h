// Internal to the gfx module: owning handle of one GL object name. The name is
// deleted when the handle goes away, provided the Device that made it still
// exists; a handle dropped on another thread has its name deleted by the
// Device on the main thread later (Device::CollectGarbage). A handle that
// outlives its Device just forgets the name: the context took it along.
#pragma once

#include <cstdint>

namespace Gfx::detail {

enum class GlKind { Texture, Buffer, Framebuffer, Renderbuffer, VertexArray, Program };

// Deletes a GL name of the given device generation now (main thread) or later.
void ReleaseGlObject(GlKind kind, unsigned name, uint64_t generation);
// Deletes a name right away; main thread, current context.
void DeleteGlObject(GlKind kind, unsigned name);

class GlHandle {
  public:
    GlHandle() = default;
    // Makes a new name of that kind; needs the current Device on the main thread.
    static GlHandle Make(GlKind kind);
    // Takes ownership of an existing name (programs come from glCreateProgram).
    static GlHandle Adopt(GlKind kind, unsigned name);

    GlHandle(GlHandle&& o) noexcept : _kind(o._kind), _name(o._name), _generation(o._generation) {
        o._name = 0;
    }
    GlHandle& operator=(GlHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            _kind = o._kind;
            _name = o._name;
            _generation = o._generation;
            o._name = 0;
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    ~GlHandle() { Reset(); }

    void Reset() {
        if (_name != 0) ReleaseGlObject(_kind, _name, _generation);
        _name = 0;
    }
    unsigned get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    uint64_t generation() const { return _generation; }

  private:
    GlKind _kind = GlKind::Buffer;
    unsigned _name = 0;
    uint64_t _generation = 0;
};

}  // namespace Gfx::detail
