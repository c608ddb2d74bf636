/*
 * Runs the share models against a scripted bridge, a fake localization and a share manager that
 * records instead of opening a sheet. A temporary folder stands in as the cache, so the tests look
 * at real files there. They cover the file written for each image type, a write that fails, and
 * the record that reaches the share manager.
 */
#include "ui/views/ui_share_image_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "core/startup/i_localization_manager.h"
#include "foundation/save_system/persistence_paths.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "host_link/dialogs/share_manager.h"
#include "host_link/request/async_request_manager.h"
#include "platform/engine/file_util.h"
#include "platform/engine/world.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo::Utility {
namespace {

namespace fs = std::filesystem;

// Returns the key itself behind "text:", so a test can tell which key was asked for.
class FakeLocalization : public ILocalizationManager {
  public:
    void UpdateCurrentLanguageCode(const std::string&) override {}
    std::string GetLocalizedString(const std::string& key) override { return "text:" + key; }
};

// Answers every share as the host's sheet would, keeping the records.
class RecordingShareManager : public ShareManager {
  public:
    using ShareManager::ShareManager;
    std::vector<Json::Value> shared;
    Rx::Observable<bool> Share(const Utility::Share& share) override {
        // Stored as JSON because the share is only a reference, and the caller's record is a
        // local.
        shared.push_back(share.ToJson());
        return Rx::Return(true);
    }
};

class JpgShareModel : public UIShareImageViewModel {
  public:
    using UIShareImageViewModel::UIShareImageViewModel;

  protected:
    bool _saveJPG() const override { return true; }
};

class DevelopmentShareModel : public UIDevelopmentShareViewModel {
  public:
    using UIDevelopmentShareViewModel::UIDevelopmentShareViewModel;

  protected:
    // A fixed id, which shows up in the expected title key.
    int CurrentIslandId() override { return 3; }
};

// Wires a private container with the bridge, localization and share manager, and points the global
// cache path at a new folder.
struct ShareViewModelTest : Testing::BridgeFixture {
    std::string cache = Engine::MakeTempDirectory("mirelo-share");
    AsyncRequestManager requests{holder->host()};
    // Stays null until the container first makes the manager, which happens when a model shares.
    RecordingShareManager* shares = nullptr;
    DIContainer container;

    ShareViewModelTest() {
        // Set before any model exists, since a model makes its repository from this path on first
        // use.
        SaveSystem::PersistencePaths::SetTemporaryCachePath(cache);
        bridge->Answer("getLocalizedDateString", "1 May 2024, Wednesday");
        container.Register<Bridge::BridgeHolder>([this] {
            // An aliasing pointer with an empty owner: it points at the fixture's holder but never
            // deletes it.
            return std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get());
        });
        container.Register<ILocalizationManager>(
            [] { return std::make_shared<FakeLocalization>(); });
        container.Register<ShareManager>([this] {
            auto made = std::make_shared<RecordingShareManager>(requests);
            shares = made.get();
            return made;
        });
    }
    ~ShareViewModelTest() override {
        // The cache path is global, so it is reset before its folder goes, and later tests do not
        // inherit it.
        SaveSystem::PersistencePaths::Reset();
        std::error_code ec;
        // The overload with an error code reports a failed clean-up there instead of throwing from
        // the destructor.
        fs::remove_all(cache, ec);
    }

    template <class T>
    T& Model() {
        return Engine::World::Current().CreateGameObject("share").AddComponent<T>(container);
    }
    static std::shared_ptr<Gfx::Texture2D> Picture() {
        auto texture = std::make_shared<Gfx::Texture2D>(4, 2);
        texture->SetPixel32(1, 1, {10, 200, 30, 255});
        return texture;
    }
    // Reads bytes 1 to 3, since a PNG file starts with a non-text byte followed by "PNG". A
    // missing file, or one under four bytes, gives an empty string.
    static std::string Magic(const std::string& path) {
        auto bytes = Engine::ReadFileBytes(path);
        if (!bytes || bytes->size() < 4) return {};
        return std::string(bytes->begin() + 1, bytes->begin() + 4);
    }
};

TEST_F(ShareViewModelTest, WritesTheShareFileOfItsTypeInTheCache) {
    struct Case {
        const char* name;
        // A factory rather than a model, so each component is made inside its own case.
        std::function<UIShareImageViewModel&()> make;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"jpg", [this]() -> UIShareImageViewModel& { return Model<JpgShareModel>(); }, "share.jpg"},
        {"development",
         [this]() -> UIShareImageViewModel& { return Model<DevelopmentShareModel>(); },
         "share.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIShareImageViewModel& model = c.make();
        // The path is known before anything has been written.
        EXPECT_EQ(model.GetShareScreenshotPath(), cache + "/" + c.file);

        auto picture = Picture();
        int written = 0;
        bool completed = false;
        model.SaveShareScreenshot(picture).Subscribe([&](const Rx::Unit&) { ++written; },
                                                     [&] { completed = true; });
        // No frame is run in between: the write has finished by the time Subscribe returns.
        EXPECT_EQ(written, 1);
        EXPECT_TRUE(completed);
        EXPECT_TRUE(fs::exists(cache + "/" + c.file));
    }
    // Checks the content too, as the file name alone would not show which format was written.
    EXPECT_EQ(Magic(cache + "/share.png"), "PNG");
}

TEST_F(ShareViewModelTest, AFailedWriteIsAnErrorOfTheStream) {
    // The cache path names a file, so no folder can be made there.
    std::string blocked = cache + "/not-a-folder";
    Engine::WriteFileAtomically(blocked, "x");
    // Replaces the fixture's path before the model is made, so its repository starts from the
    // blocked one.
    SaveSystem::PersistencePaths::SetTemporaryCachePath(blocked);
    auto& model = Model<DevelopmentShareModel>();
    bool failed = false;
    // The failure has to arrive through the error callback; a value would fail the test, and so
    // would an exception leaving the call.
    model.SaveShareScreenshot(Picture()).Subscribe([](const Rx::Unit&) { ADD_FAILURE(); },
                                                   [&](const Rx::Error&) { failed = true; });
    EXPECT_TRUE(failed);
}

// Nothing is saved first: sharing passes on the path without needing the file.
TEST_F(ShareViewModelTest, SharesTheDevelopmentPictureWithIslandNameAndTodaysDate) {
    auto& model = Model<DevelopmentShareModel>();
    int answered = 0;
    model.ShareImage("sub", "desc").Subscribe([&](const Rx::Unit&) { ++answered; });
    EXPECT_EQ(answered, 1);
    // Stops here if the manager was never made, before the pointer is used.
    ASSERT_TRUE(shares);
    ASSERT_EQ(shares->shared.size(), 1u);
    const Json::Value& record = shares->shared.front();
    EXPECT_EQ(record["type"], "development");
    EXPECT_EQ(record["imageUri"], cache + "/share.png");
    // Id 3 became the key "island_3_name", and the fake put its prefix in front.
    EXPECT_EQ(record["title"], "text:island_3_name");
    EXPECT_EQ(record["subhead"], "sub");
    EXPECT_EQ(record["description"], "desc");
    EXPECT_EQ(record["footer"], "1 May 2024, Wednesday");

    auto dates = bridge->CallsTo("getLocalizedDateString");
    ASSERT_EQ(dates.size(), 1u);
    // Arguments 1 and 2 are the year and day-of-week flags, both on by default.
    EXPECT_TRUE(dates[0].args.at(1).Get<bool>());
    EXPECT_TRUE(dates[0].args.at(2).Get<bool>());
}

}  // namespace
}  // namespace Mirelo::Utility
