/*
 * Covers the life of a Device: creation, failed creation, the one-at-a-time rule, thread checks
 * and the release of GL objects that outlive it or are dropped elsewhere. Devices are local to
 * each test, or owned by a Runtime that is, so a test starts with none current and must leave none
 * behind. The failure cases run as a parameterised suite, and the DeviceService test covers both
 * the owned and the borrowed Device.
 */
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/runtime.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"

namespace Gfx {
namespace {

using Testing::MakeQuad;
using Testing::SolidTexture;

TEST(DeviceTest, MakesAnEs3ContextAndAScreenOfTheChosenSize) {
    Device device({.screenWidth = 108, .screenHeight = 234});

    EXPECT_EQ(&Device::Current(), &device);
    EXPECT_NE(device.glVersion().find("OpenGL ES 3"), std::string::npos) << device.glVersion();
    EXPECT_EQ(device.screenWidth(), 108);
    EXPECT_EQ(device.screenHeight(), 234);
    auto capture = device.CaptureScreen();
    EXPECT_EQ(capture->width(), 108);
    EXPECT_EQ(capture->height(), 234);
}

TEST(DeviceTest, OnlyOneDeviceAtATime) {
    Device first({.screenWidth = 8, .screenHeight = 8});
    // The refused constructor throws before it touches the current pointer, so `first` stays
    // current.
    EXPECT_THROW(Device({.screenWidth = 8, .screenHeight = 8}), GfxError);
    EXPECT_EQ(Device::TryCurrent(), &first);
}

struct FailureCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    std::string label;
    DeviceOptions options;
    int eglError;
    // Only a part of the error text, looked up with find().
    std::string message;
};

class DeviceFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DeviceFailureTest, ThrowsWithTheEglErrorAndLeavesNoDevice) {
    const FailureCase& c = GetParam();
    try {
        Device device(c.options);
        // FAIL() also returns from the test, so the checks after the try block run only when the
        // constructor threw.
        FAIL() << "made a device";
    } catch (const DeviceError& error) {
        EXPECT_EQ(error.eglError(), c.eglError);
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(Device::TryCurrent(), nullptr);
    // Nothing is left half made: a good device can follow.
    Device good({.screenWidth = 8, .screenHeight = 8});
    EXPECT_EQ(Device::TryCurrent(), &good);
}

// The two cases fail at different depths: an unknown platform yields no display at all, while
// version 9.0 is refused by eglCreateContext, when the display is already initialised and has to
// be torn down again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFailureTest,
    ::testing::Values(
        FailureCase{"UnknownPlatform", {.eglPlatform = 0x1234}, 0x300C, "EGL_BAD_PARAMETER"},
        FailureCase{"NoSuchGlesVersion", {.glesMajorVersion = 9}, 0x3009, "OpenGL ES 9.0"}),
    [](const auto& info) { return info.param.label; });

TEST(DeviceTest, GlObjectsNeedADevice) {
    // With a Device left over from another test the constructors below would succeed, so stop here
    // in that case.
    ASSERT_EQ(Device::TryCurrent(), nullptr);
    EXPECT_THROW(RenderTexture(4, 4), NoDeviceError);
    EXPECT_THROW(Shader::Find("Unlit/Color"), NoDeviceError);
    // CPU textures do not.
    auto texture = SolidTexture(2, 2, {1, 2, 3, 255});
    EXPECT_FALSE(texture->EncodeToPNG().empty());
}

TEST(DeviceTest, ObjectsThatOutliveTheirDeviceLeaveTheNextDeviceAlone) {
    std::shared_ptr<Texture2D> oldTexture;
    std::shared_ptr<Mesh> oldMesh;
    {
        // Both objects are sent to GL while `first` lives; without GL names to release, dropping
        // them later would prove nothing.
        Device first({.screenWidth = 8, .screenHeight = 8});
        oldTexture = SolidTexture(2, 2, {255, 0, 0, 255});
        oldTexture->Apply();
        oldMesh = MakeQuad(1);
        oldMesh->UploadMeshData();
    }
    Device second({.screenWidth = 8, .screenHeight = 8});
    auto texture = SolidTexture(2, 2, {0, 255, 0, 255});
    // A new context hands out names afresh, so this number can equal the one the old texture still
    // holds. Device::generation() differs between the two Devices even then.
    const GLuint name = texture->GlTexture();

    // The old texture's name may be the same number; dropping it must not delete the new one.
    oldTexture.reset();
    oldMesh.reset();
    EXPECT_TRUE(glIsTexture(name));
}

TEST(DeviceTest, ObjectsDroppedOnAnotherThreadAreDeletedOnTheMainThread) {
    Device device({.screenWidth = 8, .screenHeight = 8});
    auto target = std::make_shared<RenderTexture>(4, 4);
    // Taken before the move, since `target` is null afterwards.
    const GLuint framebuffer = target->GlFramebuffer();

    // The lambda holds the only reference, so reset() destroys the texture on that thread; it must
    // be mutable to change its capture. join() makes sure this has happened before the checks.
    std::thread([moved = std::move(target)]() mutable { moved.reset(); }).join();
    EXPECT_TRUE(glIsFramebuffer(framebuffer)) << "deleted off the main thread";

    device.CollectGarbage();
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
}

TEST(DeviceTest, GlCallsOffTheMainThreadAreRefused) {
    Device device({.screenWidth = 8, .screenHeight = 8});
    bool refused = false;
    std::thread([&] {
        // The exception has to be caught inside the thread: one that leaves a std::thread's
        // function ends the program.
        try {
            RenderTexture target(4, 4);
        } catch (const GfxError&) {
            refused = true;
        }
    }).join();
    // Reading the plain bool is well ordered because join() has returned.
    EXPECT_TRUE(refused);
}

TEST(DeviceTest, RuntimeServiceMakesADeviceOrBorrowsTheCurrentOne) {
    Engine::ManualClock clock;
    {
        Engine::Runtime runtime({.clock = &clock});
        // Must come before the first Service<DeviceService>() call, which makes the Device with
        // the options set at that moment.
        DeviceService::SetDefaultOptions({.screenWidth = 20, .screenHeight = 30});
        Device& device = runtime.Service<DeviceService>().device();
        EXPECT_EQ(&device, Device::TryCurrent());
        EXPECT_EQ(device.screenHeight(), 30);
    }
    EXPECT_EQ(Device::TryCurrent(), nullptr) << "the runtime's own device ends with it";

    Device mine({.screenWidth = 8, .screenHeight = 8});
    {
        Engine::Runtime runtime({.clock = &clock});
        // `mine` exists already, so the service borrows it and the default size of 20 by 30 plays
        // no part.
        EXPECT_EQ(&runtime.Service<DeviceService>().device(), &mine);
    }
    EXPECT_EQ(Device::TryCurrent(), &mine);
    // The defaults are shared by the whole process, so they are put back for later tests.
    DeviceService::SetDefaultOptions({});
}

TEST(DeviceTest, GlErrorsAreLoggedWithTheCall) {
#ifdef NDEBUG
    GTEST_SKIP() << "GL errors are checked in debug builds";
#else
    Device device({.screenWidth = 8, .screenHeight = 8});
    Engine::LogCapture log;
    glBindTexture(0x1234, 0);  // not a texture target
    // GL keeps the error from the bad bind until it is read, so this call still finds it. The file
    // and line are made up, which fixes the text expected below.
    EXPECT_TRUE(detail::CheckGlErrors("glBindTexture", "here.cpp", 7));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error,
                     "GL error GL_INVALID_ENUM (0x0500) after glBindTexture at here.cpp:7"));
#endif
}

}  // namespace
}  // namespace Gfx
