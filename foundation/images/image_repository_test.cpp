/*
 * Runs ImageRepository and ImageSaveLoader against real files in a temporary directory that stands
 * for the three application folders. The tests follow an image through save, load and delete, then
 * cover the refusals: unknown types, roots and modes, a blocked folder, and deleting a whole root.
 * Failure cases check both sides of the contract, that the disk is unchanged and that the caller
 * still has its texture. The last tests use the loader directly, for the in-memory mode and for an
 * unknown mode.
 */
#include "foundation/images/image_repository.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/save_system/persistence_paths.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo::SaveSystem {
namespace {

namespace fs = std::filesystem;

// The paths in PersistencePaths are process-wide, so they are set before each test and reset after
// it. A repository must be constructed after SetUp has stored them, because its constructor reads
// the root path.
class ImageRepositoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Engine::MakeTempDirectory("mirelo-images");
        // These three folders are the baseline of 3 entries that later tests expect when nothing
        // else was written under the root.
        for (const char* folder : {"streaming", "persistent", "cache"})
            fs::create_directories(fs::path(root) / folder);
        PersistencePaths::SetStreamingAssetsPath(root + "/streaming");
        PersistencePaths::SetPersistentDataPath(root + "/persistent");
        PersistencePaths::SetTemporaryCachePath(root + "/cache");
    }
    void TearDown() override {
        PersistencePaths::Reset();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // 4 x 3 pixels, each of its own colour and alpha.
    static std::shared_ptr<Gfx::Texture2D> Picture() {
        auto texture = std::make_shared<Gfx::Texture2D>(4, 3);
        // All values fit a byte: the far corner (3, 2) gets 180, 160, 200 - 90 = 110 and 255 - 80
        // = 175. Differing pixels let a swapped row, column or channel show up in a comparison.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                texture->SetPixel32(x, y,
                                    {uint8_t(60 * x), uint8_t(80 * y), uint8_t(200 - 30 * x),
                                     uint8_t(255 - 40 * y)});
        return texture;
    }

    // An unreadable file gives empty bytes, so a missing file shows up as a mismatch with the
    // expected bytes instead of a crash.
    static Bytes FileBytes(const fs::path& path) {
        auto bytes = Engine::ReadFileBytes(path.string());
        return bytes ? *bytes : Bytes{};
    }

    // Counts folders as well as files, at every depth, so even an empty folder left behind is
    // noticed.
    static size_t EntriesUnder(const fs::path& path) {
        size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(path);
             it != fs::recursive_directory_iterator(); ++it)
            ++count;
        return count;
    }

    std::string root;
};

TEST_F(ImageRepositoryTest, SavesLoadsAndDeletesUnderEachRootAsJpegAndPng) {
    struct Root {
        SaveRootOption option;
        const char* folder;
    } roots[] = {{SaveRootOption::StreamingAssetsPath, "streaming"},
                 {SaveRootOption::PersistentDataPath, "persistent"},
                 {SaveRootOption::TemporaryCachePath, "cache"}};
    for (const Root& r : roots) {
        for (std::string type : {"jpg", "png"}) {
            SCOPED_TRACE(std::string(r.folder) + " " + type);
            // Both types use the name "3" in the same folder; they stay apart because the type is
            // part of the file name.
            ImageRepository repository(r.option, "screenshots/island");
            const fs::path file = fs::path(root) / r.folder / "screenshots/island" / ("3." + type);
            EXPECT_EQ(repository.GetSaveFilePath("3", type), file.string());

            std::shared_ptr<Gfx::Texture2D> texture = Picture();
            // Pixels and expected encoding are taken before the save, since SaveImage resets the
            // pointer on success.
            const std::vector<uint8_t> pixels = texture->pixelData();
            const Bytes expected =
                type == "jpg" ? texture->EncodeToJPG(75) : texture->EncodeToPNG();
            // A weak pointer can tell whether the repository kept a hidden reference; the reset of
            // the caller's pointer alone would not show that.
            std::weak_ptr<Gfx::Texture2D> watch = texture;

            auto save = repository.SaveImage("3", type, texture);
            ASSERT_TRUE(save.IsSucceeded()) << Engine::Log::Describe(save.Error());
            // The repository destroyed the texture it was given.
            EXPECT_EQ(texture, nullptr);
            EXPECT_TRUE(watch.expired());

            const Bytes written = FileBytes(file);
            EXPECT_EQ(written, expected) << "JPEG at quality 75, PNG as encoded";
            auto decoded = Gfx::DecodeImage(written, file.string());
            EXPECT_EQ(decoded.width, 4);
            EXPECT_EQ(decoded.height, 3);
            // Pixels are compared for PNG alone, because JPEG is lossy and would not give them
            // back exactly.
            if (type == "png") {
                EXPECT_EQ(decoded.pixels, pixels);
            }

            auto load = repository.LoadImage("3", type);
            ASSERT_TRUE(load.IsSucceeded());
            EXPECT_EQ(load.Result(), written);

            ASSERT_TRUE(repository.Delete("3", type).IsSucceeded());
            EXPECT_FALSE(fs::exists(file));
            // After the delete, loading still succeeds and yields empty bytes, the same answer as
            // for a file that never existed.
            EXPECT_TRUE(repository.LoadImage("3", type).Result().empty());
        }
    }
}

TEST_F(ImageRepositoryTest,
       AShareImageWithoutFolderSitsDirectlyUnderItsRootAndAPathTouchesNothing) {
    ImageRepository share(SaveRootOption::TemporaryCachePath);
    EXPECT_EQ(share.GetSaveFilePath("share", "png"), root + "/cache/share.png");
    // Neither the constructor nor GetSaveFilePath may create anything, so the cache folder is
    // still empty here.
    EXPECT_EQ(EntriesUnder(fs::path(root) / "cache"), 0u);

    std::shared_ptr<Gfx::Texture2D> texture = Picture();
    ASSERT_TRUE(share.SaveImage("share", "jpg", texture).IsSucceeded());
    EXPECT_TRUE(fs::is_regular_file(fs::path(root) / "cache/share.jpg"));
}

TEST_F(ImageRepositoryTest, AMissingImageLoadsAsEmptyBytes) {
    ImageRepository screenshots(SaveRootOption::PersistentDataPath, "screenshots/island");
    auto load = screenshots.LoadImage("5", "jpg");
    ASSERT_TRUE(load.IsSucceeded());
    EXPECT_TRUE(load.Result().empty());
    // Deleting is idempotent: there was no such file, nor even its folder, and the task still
    // succeeds.
    EXPECT_TRUE(screenshots.Delete("5", "jpg").IsSucceeded());
}

TEST_F(ImageRepositoryTest, DeleteAllRemovesTheFolderAndTheNextSaveMakesItAgain) {
    ImageRepository screenshots(SaveRootOption::PersistentDataPath, "screenshots/island");
    const fs::path folder = fs::path(root) / "persistent/screenshots/island";
    for (const char* name : {"1", "2"}) {
        auto texture = Picture();
        ASSERT_TRUE(screenshots.SaveImage(name, "jpg", texture).IsSucceeded());
    }
    ASSERT_TRUE(screenshots.DeleteAll().IsSucceeded());
    EXPECT_FALSE(fs::exists(folder));
    // Just the last part of "screenshots/island" belongs to the repository, so the parent
    // "screenshots" stays.
    EXPECT_TRUE(fs::exists(folder.parent_path()));
    EXPECT_TRUE(screenshots.DeleteAll().IsSucceeded()) << "a missing folder is no error";

    // A fresh texture is needed, as each successful save consumed the one it was given.
    auto texture = Picture();
    ASSERT_TRUE(screenshots.SaveImage("1", "jpg", texture).IsSucceeded());
    EXPECT_TRUE(fs::is_regular_file(folder / "1.jpg"));
}

TEST_F(ImageRepositoryTest, AnImageTypeOtherThanJpgOrPngFailsWritesNothingAndKeepsTheTexture) {
    ImageRepository screenshots(SaveRootOption::PersistentDataPath, "screenshots/island");
    // "JPG" and "Png" differ from the accepted types in case alone, which pins the exact
    // comparison.
    for (std::string type : {"JPG", "Png", "bmp", ""}) {
        std::shared_ptr<Gfx::Texture2D> texture = Picture();
        const std::vector<uint8_t> pixels = texture->pixelData();
        auto save = screenshots.SaveImage("3", type, texture);
        ASSERT_TRUE(save.IsFaulted()) << type;
        // The message has to name the refused type in quotes, so the caller can see which value
        // was wrong.
        EXPECT_NE(Engine::Log::Describe(save.Error()).find("'" + type + "'"), std::string::npos)
            << Engine::Log::Describe(save.Error());
        EXPECT_FALSE(fs::exists(fs::path(root) / "persistent/screenshots/island" / ("3." + type)));
        ASSERT_NE(texture, nullptr);
        // Equal pixels show that the texture was left whole, not merely that the pointer is still
        // set.
        EXPECT_EQ(texture->pixelData(), pixels);
    }
    std::shared_ptr<Gfx::Texture2D> none;
    EXPECT_TRUE(screenshots.SaveImage("3", "png", none).IsFaulted());
    // Even the parent folder is absent, which shows that every refusal in this test came before
    // the store was asked to write.
    EXPECT_FALSE(fs::exists(fs::path(root) / "persistent/screenshots"));
}

TEST_F(ImageRepositoryTest, ASaveThatCannotWriteFailsAndKeepsTheTexture) {
    // A file where the folder should be.
    Engine::WriteFileAtomically(root + "/persistent/screenshots", std::string("not a folder"));
    // The constructor succeeds despite the blocked path, because it only builds the path; the
    // fault appears with the first write.
    ImageRepository screenshots(SaveRootOption::PersistentDataPath, "screenshots/island");
    std::shared_ptr<Gfx::Texture2D> texture = Picture();
    // Encoding a valid texture as "png" works, so the failure comes from the write, the branch
    // where SaveImage must skip releasing the texture.
    EXPECT_TRUE(screenshots.SaveImage("3", "png", texture).IsFaulted());
    EXPECT_NE(texture, nullptr);
}

TEST_F(ImageRepositoryTest, AnUnknownRootOptionThrowsBeforeTouchingAnyFile) {
    PersistencePaths::Reset();  // no path lookup is needed to refuse it
    try {
        // The cast makes a value that matches no case in RootPath, which throws while the loader's
        // members are still being initialised. Had a path been looked up first, the cleared paths
        // would raise std::logic_error, which the handler below does not catch.
        ImageRepository repository(SaveRootOption(7), "screenshots/island");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Can not get path of option 7");
    }
    // The three folders made by SetUp, and nothing more.
    EXPECT_EQ(EntriesUnder(root), 3u);
    EXPECT_THROW(ImageSaveLoader(SaveRootOption(-1), SavingMode::File, std::nullopt),
                 std::invalid_argument);
}

TEST_F(ImageRepositoryTest, ARepositoryWithoutFolderRefusesToDeleteItsWholeRoot) {
    // Stands for other data kept in the same root, which a recursive delete of the repository's
    // path would take along.
    Engine::WriteFileAtomically(root + "/persistent/Mirelo.SaveSystem.UserSaveData/1.json",
                                std::string("{}"));
    ImageRepository share(SaveRootOption::PersistentDataPath);
    auto texture = Picture();
    ASSERT_TRUE(share.SaveImage("share", "jpg", texture).IsSucceeded());

    EXPECT_TRUE(share.DeleteAll().IsFaulted());
    EXPECT_TRUE(fs::exists(root + "/persistent/Mirelo.SaveSystem.UserSaveData/1.json"));
    EXPECT_TRUE(fs::exists(root + "/persistent/share.jpg"));
    // Deleting one named file remains possible, and is the way to clean up in a repository without
    // a folder.
    EXPECT_TRUE(share.Delete("share", "jpg").IsSucceeded());
    EXPECT_FALSE(fs::exists(root + "/persistent/share.jpg"));
}

// Covers the mode that ImageRepository does not use, since it always asks for files. The folder
// path decides which loaders share their contents: two loaders with equal paths see the same
// images, and a third with another path sees its own.
TEST_F(ImageRepositoryTest, InMemoryImagesAreSharedByFolderAndClearedByFolder) {
    ImageSaveLoader screenshots(SaveRootOption::PersistentDataPath, SavingMode::InMemory,
                                "screenshots/island");
    ImageSaveLoader sameFolder(SaveRootOption::PersistentDataPath, SavingMode::InMemory,
                               "screenshots/island");
    ImageSaveLoader other(SaveRootOption::PersistentDataPath, SavingMode::InMemory, "other");
    EXPECT_EQ(screenshots.Path(), root + "/persistent/screenshots/island");

    ASSERT_TRUE(screenshots.Save("1.jpg", Bytes{1, 2, 3}).IsSucceeded());
    ASSERT_TRUE(other.Save("1.jpg", Bytes{9}).IsSucceeded());
    // Saved through one loader and read through another with the same path, so the data cannot
    // live in the loader object.
    EXPECT_EQ(sameFolder.Load("1.jpg").Result(), (Bytes{1, 2, 3}));
    EXPECT_TRUE(sameFolder.Load("2.jpg").Result().empty());

    ASSERT_TRUE(sameFolder.DeleteAllSaveData().IsSucceeded());
    EXPECT_TRUE(screenshots.Load("1.jpg").Result().empty());
    // The same file name under another folder survives, so clearing goes by folder and not by file
    // name.
    EXPECT_EQ(other.Load("1.jpg").Result(), (Bytes{9}));
    EXPECT_EQ(EntriesUnder(root), 3u) << "nothing reaches the disk";
    ASSERT_TRUE(other.DeleteSaveData("1.jpg").IsSucceeded());
    EXPECT_TRUE(other.Load("1.jpg").Result().empty());
}

TEST_F(ImageRepositoryTest, AnUnknownSavingModeThrowsNamingIt) {
    try {
        ImageSaveLoader loader(SaveRootOption::PersistentDataPath, SavingMode(2), "x");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        // The expected text is built with SavingModeName, as the constructor does, so the test
        // does not fix how an unknown mode is written.
        EXPECT_STREQ(error.what(), ("Unknow SavingMode" + SavingModeName(SavingMode(2))).c_str());
    }
}

}  // namespace
}  // namespace Mirelo::SaveSystem
