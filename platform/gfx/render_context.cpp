/*
 * Turns draw requests into OpenGL calls, and keeps the surrounding GL state intact by taking a
 * snapshot on construction and writing it back on destruction. BeginView chooses the target and
 * viewport that later draws and null target switches rely on. The mesh methods and recorded
 * command buffers both end in Draw, which checks the request, binds mesh and program, then applies
 * material state and uniforms before issuing the call. Program, blend and depth settings are
 * cached between draws, so code that changes one of them directly must also reset its cached
 * value. The attachment list at the end selects the buffers to replay through a context for a
 * camera event.
 */
#include "platform/gfx/render_context.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

using Engine::Matrix4x4;
using Engine::Vector4;

namespace {

// Save and Restore both loop over this many units, starting at unit 0, and cover only the 2D
// texture binding of each.
constexpr int kSavedTextureUnits = 8;

std::string MaterialName(const Material& material) {
    return material.name().empty() ? std::string("<unnamed>") : material.name();
}

}  // namespace

// Everything a context may change, read back when it is made.
struct RenderContext::SavedState {
    GLint program = 0, vertexArray = 0, arrayBuffer = 0;
    // Two bindings are kept because GL_FRAMEBUFFER, which BindTarget uses, sets the draw and the
    // read framebuffer together, while the caller may have had different ones.
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissorBox[4] = {0, 0, 0, 0};
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE, scissor = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint blendSrcRgb = GL_ONE, blendDstRgb = GL_ZERO, blendSrcAlpha = GL_ONE,
          blendDstAlpha = GL_ZERO;
    GLint blendEquationRgb = GL_FUNC_ADD, blendEquationAlpha = GL_FUNC_ADD;
    GLint depthFunc = GL_LESS;
    GLfloat clearColor[4] = {0, 0, 0, 0};
    GLfloat clearDepth = 1.0f;
    GLint activeTexture = GL_TEXTURE0;
    GLint textures[kSavedTextureUnits] = {};

    // Must run before the context changes any state, since these values are what Restore puts
    // back.
    void Save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        // Read before the loop below, which has to switch units because a texture binding can only
        // be queried for the active one. The line after the loop selects this unit again, so
        // saving leaves the state as it was.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        for (int unit = 0; unit < kSavedTextureUnits; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures[unit]);
        }
        glActiveTexture(GLenum(activeTexture));
    }

    void Restore() const {
        auto enable = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        glUseProgram(GLuint(program));
        // The index buffer binding is part of the vertex array, so it comes back with this call.
        // The array buffer binding is not, which is why it is saved and restored separately.
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        enable(GL_BLEND, blend);
        enable(GL_DEPTH_TEST, depthTest);
        enable(GL_CULL_FACE, cullFace);
        enable(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha),
                            GLenum(blendDstAlpha));
        glBlendEquationSeparate(GLenum(blendEquationRgb), GLenum(blendEquationAlpha));
        glDepthFunc(GLenum(depthFunc));
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glClearDepthf(clearDepth);
        for (int unit = 0; unit < kSavedTextureUnits; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, GLuint(textures[unit]));
        }
        // Comes last because the loop above leaves the highest saved unit active.
        glActiveTexture(GLenum(activeTexture));
    }
};

RenderContext::RenderContext() : RenderContext(detail::RequireDevice("RenderContext")) {}

// The device check runs first, so a failure throws before any GL state has been touched. Save
// follows CollectGarbage, so the snapshot holds whatever bindings the collection leaves, and it
// precedes every state change made below.
RenderContext::RenderContext(Device& device) : _device(device), _saved(new SavedState) {
    detail::RequireDevice("RenderContext");
    _device.CollectGarbage();
    _saved->Save();
    // 2D drawing: both faces, no scissor except for clears, all channels written.
    glDisable(GL_CULL_FACE);
    // ClearRenderTarget relies on this being the resting state: it turns the scissor on only for a
    // partial clear and off again afterwards.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With LEQUAL a fragment at exactly the stored depth passes, so of two depth-tested draws in
    // the same plane the later one shows.
    glDepthFunc(GL_LEQUAL);
    // The screen, whole and not cleared, until a view says otherwise.
    ViewParams initial;
    initial.clearFlags = ClearFlags::Nothing;
    BeginView(initial);
}

// Contexts can nest if they are destroyed in reverse order of creation. The inner one then puts
// back the program, blend and depth state that the outer one's cached values describe, so the
// outer one can go on skipping redundant calls.
RenderContext::~RenderContext() {
    _saved->Restore();
    MIRELO_GL_CHECK("RenderContext");
}

// The view is copied, so its matrices and time stay in use for each draw until the next BeginView.
// Its target is kept as a plain pointer and must outlive that use. The target is bound before
// clearing because the clear acts on the current target and viewport.
void RenderContext::BeginView(const ViewParams& view) {
    _view = view;
    _viewTarget = view.target ? view.target : &_device.screen();
    BindTarget(_viewTarget, true);
    switch (view.clearFlags) {
        case ClearFlags::SolidColor:
            ClearRenderTarget(true, true, view.backgroundColor);
            break;
        // The colour is passed only to fill the parameter; with clearColor false it is not read.
        case ClearFlags::Depth:
            ClearRenderTarget(true, false, view.backgroundColor);
            break;
        case ClearFlags::Nothing:
            break;
    }
}

void RenderContext::SetRenderTarget(RenderTexture* target) {
    if (target) {
        BindTarget(target, false);
    } else {
        BindTarget(_viewTarget, true);
    }
}

// Makes a target current and records whether it can be drawn to. The flag selects the viewport:
// true takes the view's pixel rectangle for this target's size, false covers the whole target.
void RenderContext::BindTarget(RenderTexture* target, bool useViewViewport) {
    _target = target;
    // A target without a framebuffer still becomes the current one, but this flag makes Draw and
    // ClearRenderTarget return early. Without it they would land in the framebuffer that is still
    // bound from before.
    _targetUsable = target && target->GlFramebuffer() != 0;
    ++_device.stats().renderTargetChanges;
    if (!_targetUsable) {
        // The target itself remembers that it was reported, so a released target used every frame
        // does not fill the log.
        if (target && target->TakeFirstReport()) {
            Engine::Log::Error("[gfx] render target '" + target->name() +
                               "' has been released; its draws are skipped");
        }
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->GlFramebuffer());
    _viewport = useViewViewport ? _view.PixelRect(target->width(), target->height())
                                : RectInt{0, 0, target->width(), target->height()};
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
}

void RenderContext::ClearRenderTarget(bool clearDepth, bool clearColor, Engine::Color color,
                                      float depth) {
    if (!_targetUsable || (!clearDepth && !clearColor)) return;
    // A depth request on a target without a depth buffer is dropped. If nothing else was asked
    // for, the mask stays 0 and the method returns before glClear.
    clearDepth = clearDepth && _target->hasDepth();
    GLbitfield mask = 0;
    if (clearColor) {
        glClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        glClearDepthf(depth);
        // glClear obeys the depth mask, so after a material that does not write depth the clear
        // would have no effect without this.
        glDepthMask(GL_TRUE);
        // The mask was changed behind the cache. Marking it unknown makes the next draw set it
        // again; a stale 0 would let a material with depth writes off skip the call and write
        // depth anyway.
        _depthWrite = -1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask == 0) return;
    // A clear ignores the viewport; the scissor keeps it inside.
    const bool partial = _viewport.x != 0 || _viewport.y != 0 ||
                         _viewport.width != _target->width() ||
                         _viewport.height != _target->height();
    // For example, on an 800 by 600 target a viewport at x 400 with size 400 by 600 is partial,
    // and the scissor keeps the left half untouched. A viewport equal to the target needs no
    // scissor.
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    }
    glClear(mask);
    if (partial) glDisable(GL_SCISSOR_TEST);
    MIRELO_GL_CHECK("glClear");
}

void RenderContext::DrawMesh(Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                             int subMesh, int pass, const MaterialPropertyBlock* properties) {
    DrawRequest request;
    request.mesh = &mesh;
    request.subMesh = subMesh;
    request.material = &material;
    request.pass = pass;
    request.properties = properties;
    request.matrix = matrix;
    Draw(request);
}

void RenderContext::DrawMeshInstanced(Mesh& mesh, int subMesh, const Material& material, int pass,
                                      std::span<const Matrix4x4> matrices, int count,
                                      const MaterialPropertyBlock* properties) {
    // A negative count is raised to 0 before the conversion to size_t, where -1 would become a
    // huge number and select every matrix. With 100 matrices, a count of 30 draws 30, 200 draws
    // 100 and -1 draws none.
    size_t n = std::min(matrices.size(), size_t(std::max(count, 0)));
    if (n == 0) return;
    DrawRequest request;
    request.mesh = &mesh;
    request.subMesh = subMesh;
    request.material = &material;
    request.pass = pass;
    request.properties = properties;
    request.instances = matrices.first(n);
    request.instanced = true;
    Draw(request);
}

// Returns true only when a draw call was issued. The checks run from cheap to costly, and those on
// target, shader and pass come before any GL state is changed. The caller's pointers and spans are
// used only during the call.
bool RenderContext::Draw(const DrawRequest& request) {
    if (!_targetUsable || !request.mesh || !request.material) return false;
    const Material& material = *request.material;
    const Shader* shader = material.shader().get();
    if (!shader) {
        if (material.TakeFirstReport()) {
            Engine::Log::Error("[gfx] material '" + MaterialName(material) +
                               "' has no shader; it draws nothing");
        }
        return false;
    }
    if (request.pass < 0 || request.pass >= shader->passCount()) {
        detail::LogErrorOnce("[gfx] shader '" + shader->name() + "' has no pass " +
                             std::to_string(request.pass) + " (material '" +
                             MaterialName(material) + "'); draw skipped");
        return false;
    }
    try {
        size_t offset = 0, count = 0;
        // Yields the sub-mesh's position and length, both counted in indices. A false result skips
        // the draw before program or material state is touched.
        if (!request.mesh->BindForDraw(request.subMesh, offset, count)) return false;
        if (request.indexCount > 0) {
            // The range is relative to the sub-mesh, so it is checked against the sub-mesh's count
            // and only then added to its offset. For a sub-mesh at offset 300 with 600 indices,
            // first index 36 and count 12 give offset 336 and count 12.
            if (request.firstIndex + request.indexCount > count) {
                detail::LogErrorOnce("[gfx] draw range past the end of mesh '" +
                                     request.mesh->name() + "'; draw skipped");
                return false;
            }
            offset += request.firstIndex;
            count = request.indexCount;
        }

        // The cache starts at 0, which GL never gives out as a program name, so the first draw
        // always binds. This has to come before the uniform calls below, because glUniform writes
        // to the program in use.
        if (_program != shader->GlProgram()) {
            _program = shader->GlProgram();
            glUseProgram(_program);
        }
        ApplyMaterialState(material);

        const Shader::Builtins& builtins = shader->builtins();
        // Instanced draws carry their matrices in vertex attributes, so the uniform is set to
        // identity. Otherwise a shader that multiplies by both would also apply the matrix left by
        // an earlier draw.
        const Matrix4x4 model = request.instanced ? Matrix4x4::identity() : request.matrix;
        // A negative location means the shader does not use that built-in, and its upload is
        // skipped. For matrixVP this also avoids computing the product.
        if (builtins.objectToWorld >= 0) {
            glUniformMatrix4fv(builtins.objectToWorld, 1, GL_FALSE, model.m);
        }
        if (builtins.matrixV >= 0) glUniformMatrix4fv(builtins.matrixV, 1, GL_FALSE, _view.view.m);
        if (builtins.matrixP >= 0) {
            glUniformMatrix4fv(builtins.matrixP, 1, GL_FALSE, _view.projection.m);
        }
        if (builtins.matrixVP >= 0) {
            Matrix4x4 vp = _view.viewProjection();
            glUniformMatrix4fv(builtins.matrixVP, 1, GL_FALSE, vp.m);
        }
        if (builtins.time >= 0) glUniform1f(builtins.time, _view.time);
        ApplyProperties(*shader, request);

        // With a bound index buffer GL takes this pointer as a byte offset into it. Index 336
        // becomes byte 1344, at four bytes per index.
        const void* indices = reinterpret_cast<const void*>(offset * sizeof(uint32_t));
        if (request.instanced) {
            const size_t bytes = request.instances.size() * sizeof(Matrix4x4);
            // glVertexAttribPointer records the array buffer bound at the time of the call, so the
            // instance buffer must be bound before the attributes are set up.
            glBindBuffer(GL_ARRAY_BUFFER, _device.InstanceBuffer());
            // New storage each draw, so the driver need not wait for earlier draws.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), request.instances.data(),
                         GL_STREAM_DRAW);
            // A matrix attribute takes four consecutive locations, here 3 to 6, one per column.
            // The columns start at bytes 0, 16, 32 and 48 of each matrix, and the stride steps to
            // the next matrix. The divisor of 1 advances them once per instance instead of once
            // per vertex.
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(3 + column);
                glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                      reinterpret_cast<const void*>(column * 4 * sizeof(float)));
                glVertexAttribDivisor(3 + column, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, indices,
                                    GLsizei(request.instances.size()));
            // The mesh's vertex array keeps no instance arrays between draws.
            for (GLuint column = 0; column < 4; ++column) {
                glVertexAttribDivisor(3 + column, 0);
                glDisableVertexAttribArray(3 + column);
            }
            ++_device.stats().instancedDrawCalls;
            // Counts triangles over all instances: 36 indices drawn 10 times add 12 * 10 = 120.
            _device.stats().triangles += int64_t(count / 3) * int64_t(request.instances.size());
        } else {
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, indices);
            _device.stats().triangles += int64_t(count / 3);
        }
        MIRELO_GL_CHECK("draw");
        ++_drawCalls;
        ++_device.stats().drawCalls;
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error("[gfx] draw of mesh '" + request.mesh->name() + "' with material '" +
                           MaterialName(material) + "' failed: " + error.what());
        return false;
    }
}

// Applies the blend and depth settings that differ from the last ones set. Draw calls this only
// with a usable target, which is why _target can be dereferenced here.
void RenderContext::ApplyMaterialState(const Material& material) {
    const int blend = int(material.blendMode());
    if (blend != _blend) {
        _blend = blend;
        if (material.blendMode() == BlendMode::Opaque) {
            // The blend factors are left as they were. That is harmless because a later switch to
            // a blended mode differs from the cached one and sets equation and factors anew.
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            switch (material.blendMode()) {
                case BlendMode::Alpha:
                    // Alpha has its own source factor of one, so that coverage adds up properly.
                    // Drawing alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; using the
                    // source alpha as the factor would give 0.25 + 0.5 = 0.75 and leave the target
                    // partly transparent.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Premultiplied:
                    // The source colour already contains its alpha, so it is added unscaled and
                    // only the destination is dimmed.
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Additive:
                    glBlendFunc(GL_ONE, GL_ONE);
                    break;
                case BlendMode::Multiply:
                    // The result is source times destination, so 0.5 drawn over 0.8 gives 0.4 and
                    // white leaves the target unchanged.
                    glBlendFunc(GL_DST_COLOR, GL_ZERO);
                    break;
                case BlendMode::Opaque:
                    break;
            }
        }
    }
    // Depends on the target as well as the material, and is worked out for each draw. The same
    // material can therefore move between targets with and without depth without the cache being
    // reset in BindTarget.
    const int depthTest = material.depthTest() && _target->hasDepth() ? 1 : 0;
    if (depthTest != _depthTest) {
        _depthTest = depthTest;
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    const int depthWrite = material.depthWrite() ? 1 : 0;
    if (depthWrite != _depthWrite) {
        _depthWrite = depthWrite;
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
}

// Walks the uniforms the shader declares rather than the values that were set, so a property the
// shader does not know is simply ignored. The program must already be in use. For values the block
// wins over the material, and the material over the shader's defaults.
void RenderContext::ApplyProperties(const Shader& shader, const DrawRequest& request) {
    const Material& material = *request.material;
    for (const ShaderUniform& uniform : shader.properties()) {
        if (uniform.type == GL_SAMPLER_2D) {
            Texture* texture = nullptr;
            if (request.mainTexture && uniform.name == "_MainTex") {
                texture = request.mainTexture;
            } else {
                const PropertyValue* value =
                    request.properties ? request.properties->Find(uniform.name) : nullptr;
                // The material is asked only when the block has no entry at all. A block entry
                // that is null or not a texture therefore hides the material's texture, and the
                // white one is bound.
                if (!value) value = material.Find(uniform.name);
                if (auto t = value ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr) {
                    texture = t->get();
                }
            }
            // Samplers do not consult the shader's defaults. White is neutral for a shader that
            // multiplies the sample with a colour, so an untextured material keeps its plain
            // colour.
            if (!texture) texture = _device.whiteTexture().get();
            texture->Bind(unsigned(uniform.textureUnit));
            continue;
        }

        const PropertyValue* value =
            request.properties ? request.properties->Find(uniform.name) : nullptr;
        if (!value) value = material.Find(uniform.name);
        if (!value) value = shader.defaults().Find(uniform.name);

        // Unset values are written as zero: uniforms belong to the program,
        // so a value left from another material's draw must not show through.
        const GLint location = uniform.location;
        const int size = uniform.arraySize;
        switch (uniform.type) {
            case GL_FLOAT: {
                float scalar = 0.0f;
                if (auto array = value ? std::get_if<std::vector<float>>(value) : nullptr) {
                    // Limited to what the uniform holds: 10 values for an array of 8 upload 8. An
                    // empty array leaves this branch without a break and reaches the single write
                    // of zero below.
                    GLsizei n = GLsizei(std::min<size_t>(array->size(), size_t(size)));
                    if (n > 0) {
                        glUniform1fv(location, n, array->data());
                        break;
                    }
                } else if (auto f = value ? std::get_if<float>(value) : nullptr) {
                    scalar = *f;
                } else if (auto v = value ? std::get_if<Vector4>(value) : nullptr) {
                    scalar = v->x;
                }
                glUniform1f(location, scalar);
                break;
            }
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                const int components = uniform.type == GL_FLOAT_VEC2   ? 2
                                       : uniform.type == GL_FLOAT_VEC3 ? 3
                                                                       : 4;
                Vector4 v;
                if (auto array = value ? std::get_if<std::vector<Vector4>>(value) : nullptr) {
                    size_t n = std::min<size_t>(array->size(), size_t(size));
                    if (n > 0) {
                        // The glUniform calls for arrays expect tightly packed elements, so unused
                        // components must be dropped. Two vectors for a vec3 array become six
                        // floats, x y z x y z; passing the Vector4 data directly would shift the
                        // second element by one float.
                        std::vector<float> packed;
                        packed.reserve(n * size_t(components));
                        for (size_t i = 0; i < n; ++i) {
                            const float c[4] = {(*array)[i].x, (*array)[i].y, (*array)[i].z,
                                                (*array)[i].w};
                            packed.insert(packed.end(), c, c + components);
                        }
                        if (components == 2) glUniform2fv(location, GLsizei(n), packed.data());
                        if (components == 3) glUniform3fv(location, GLsizei(n), packed.data());
                        if (components == 4) glUniform4fv(location, GLsizei(n), packed.data());
                        break;
                    }
                } else if (auto vec = value ? std::get_if<Vector4>(value) : nullptr) {
                    v = *vec;
                } else if (auto f = value ? std::get_if<float>(value) : nullptr) {
                    v = {*f, 0, 0, 0};
                }
                if (components == 2) glUniform2f(location, v.x, v.y);
                if (components == 3) glUniform3f(location, v.x, v.y, v.z);
                if (components == 4) glUniform4f(location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_FLOAT_MAT4: {
                Matrix4x4 m;
                if (auto mat = value ? std::get_if<Matrix4x4>(value) : nullptr) m = *mat;
                glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
                break;
            }
            case GL_INT:
            case GL_BOOL: {
                float f = 0.0f;
                if (auto fv = value ? std::get_if<float>(value) : nullptr) f = *fv;
                // The conversion drops the fraction, so 2.9 becomes 2. For a bool, 0.5 becomes 0
                // and reads as false. Only float properties are accepted here; other types give 0.
                glUniform1i(location, GLint(f));
                break;
            }
            default:
                detail::LogErrorOnce("[gfx] shader '" + shader.name() + "' property '" +
                                     uniform.name + "' has a type materials cannot set");
                break;
        }
    }
}

// Replays the commands through the same methods direct callers use, so their checks and state
// caching apply here too. A command that is skipped or fails does not stop the ones after it.
void RenderContext::Execute(const CommandBuffer& buffer) {
    RenderTexture* previous = _target;
    // Noted before the loop because a target alone does not tell which viewport goes with it: the
    // view's target uses the view's rectangle, any other target its full size.
    const bool previousWasView = _target == _viewTarget;
    for (const CommandBuffer::Command& command : buffer.commands()) {
        if (auto set = std::get_if<CommandBuffer::SetTarget>(&command)) {
            SetRenderTarget(set->target.get());
        } else if (auto clear = std::get_if<CommandBuffer::ClearTarget>(&command)) {
            ClearRenderTarget(clear->clearDepth, clear->clearColor, clear->color, clear->depth);
        } else if (auto draw = std::get_if<CommandBuffer::Draw>(&command)) {
            if (!draw->mesh || !draw->material) continue;
            DrawRequest request;
            request.mesh = draw->mesh.get();
            request.subMesh = draw->subMesh;
            request.material = draw->material.get();
            request.pass = draw->pass;
            // Points at the block held inside the command, so the buffer has to stay unchanged
            // while it runs. The instance span below views the command's data in the same way.
            request.properties = draw->properties ? &*draw->properties : nullptr;
            request.matrix = draw->matrix;
            request.instanced = draw->instanced;
            request.instances = draw->instances;
            Draw(request);
        }
    }
    // Rebinding does not clear, so what was drawn earlier stays. When the buffer ends on the
    // target it started with, no rebind takes place.
    if (_target != previous) {
        if (previousWasView) {
            SetRenderTarget(nullptr);
        } else {
            BindTarget(previous, false);
        }
    }
}

// Null buffers are dropped here, which lets Run dereference each entry unchecked. Duplicates are
// kept: a buffer added twice at one event runs twice.
void CommandBufferAttachments::Add(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer) _attached.emplace_back(event, std::move(buffer));
}

// Removes every entry with this pair of event and buffer, including duplicates. The same buffer
// attached at other events stays.
void CommandBufferAttachments::Remove(CameraEvent event, const CommandBuffer* buffer) {
    std::erase_if(_attached, [&](const auto& entry) {
        return entry.first == event && entry.second.get() == buffer;
    });
}

void CommandBufferAttachments::RemoveAll(CameraEvent event) {
    std::erase_if(_attached, [&](const auto& entry) { return entry.first == event; });
}

// The returned pointers share ownership, so the buffers stay alive as long as the result does,
// even if they are detached meanwhile.
std::vector<std::shared_ptr<CommandBuffer>> CommandBufferAttachments::At(CameraEvent event) const {
    std::vector<std::shared_ptr<CommandBuffer>> out;
    for (const auto& [at, buffer] : _attached) {
        if (at == event) out.push_back(buffer);
    }
    return out;
}

// A buffer detached during the run still executes this time, and one attached during it waits for
// the next run.
void CommandBufferAttachments::Run(CameraEvent event, RenderContext& context) const {
    // A snapshot: a buffer's owner may detach buffers while they run.
    for (const auto& buffer : At(event))
        context.Execute(*buffer);
}

}  // namespace Gfx
