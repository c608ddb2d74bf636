// Internal to the gfx module: scopes that bind a GL object or change a piece
// of GL state and put back what was there before, so uploads and read-backs
// done in the middle of a frame leave the renderer's state as it was.
// Main thread only.
#pragma once

#include "platform/gfx/gl_api.h"

namespace Gfx::detail {

// Binds a 2D texture on unit 0 (the upload unit) and restores the unit and its binding.
class ScopedTexture2D {
  public:
    explicit ScopedTexture2D(GLuint texture) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &_unit);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_previous);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~ScopedTexture2D() {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_previous));
        glActiveTexture(static_cast<GLenum>(_unit));
    }
    ScopedTexture2D(const ScopedTexture2D&) = delete;
    ScopedTexture2D& operator=(const ScopedTexture2D&) = delete;

  private:
    GLint _unit = GL_TEXTURE0;
    GLint _previous = 0;
};

// Binds a buffer to a target and restores the previous binding.
class ScopedBuffer {
  public:
    ScopedBuffer(GLenum target, GLuint buffer) : _target(target) {
        glGetIntegerv(
            target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING,
            &_previous);
        glBindBuffer(target, buffer);
    }
    ~ScopedBuffer() { glBindBuffer(_target, static_cast<GLuint>(_previous)); }
    ScopedBuffer(const ScopedBuffer&) = delete;
    ScopedBuffer& operator=(const ScopedBuffer&) = delete;

  private:
    GLenum _target;
    GLint _previous = 0;
};

// Binds a vertex array and restores the previous one.
class ScopedVertexArray {
  public:
    explicit ScopedVertexArray(GLuint vao) {
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &_previous);
        glBindVertexArray(vao);
    }
    ~ScopedVertexArray() { glBindVertexArray(static_cast<GLuint>(_previous)); }
    ScopedVertexArray(const ScopedVertexArray&) = delete;
    ScopedVertexArray& operator=(const ScopedVertexArray&) = delete;

  private:
    GLint _previous = 0;
};

// Binds a framebuffer (draw and read) and restores both bindings.
class ScopedFramebuffer {
  public:
    explicit ScopedFramebuffer(GLuint framebuffer) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_read);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    ~ScopedFramebuffer() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(_read));
    }
    ScopedFramebuffer(const ScopedFramebuffer&) = delete;
    ScopedFramebuffer& operator=(const ScopedFramebuffer&) = delete;

  private:
    GLint _draw = 0;
    GLint _read = 0;
};

// Sets a pixel-store parameter (pack or unpack alignment) and restores it.
class ScopedPixelStore {
  public:
    ScopedPixelStore(GLenum parameter, GLint value) : _parameter(parameter) {
        glGetIntegerv(parameter, &_previous);
        glPixelStorei(parameter, value);
    }
    ~ScopedPixelStore() { glPixelStorei(_parameter, _previous); }
    ScopedPixelStore(const ScopedPixelStore&) = delete;
    ScopedPixelStore& operator=(const ScopedPixelStore&) = delete;

  private:
    GLenum _parameter;
    GLint _previous = 4;
};

}  // namespace Gfx::detail
