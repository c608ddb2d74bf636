/*
 * Turns textures into image files and hands the bytes to an ImageSaveLoader, which owns the folder
 * path and the storage. File name and type are joined into one relative name, so saving, loading
 * and deleting must be given the same pair to reach the same file. Saving encodes first, then
 * writes, and gives up the texture only after the write has succeeded.
 */
#include "foundation/images/image_repository.h"

#include <stdexcept>

#include "platform/gfx/texture_2d.h"

namespace Mirelo::SaveSystem {

namespace {

constexpr int kJpegQuality = 75;

// The type is compared exactly, so "JPG" reaches the throw; SaveImage turns that throw into a
// failed task.
Bytes Encode(const Gfx::Texture2D& image, const std::string& imageType) {
    if (imageType == ImageType::JPG) return image.EncodeToJPG(kJpegQuality);
    if (imageType == ImageType::PNG) return image.EncodeToPNG();
    throw std::invalid_argument("Unknown image type '" + imageType +
                                "': images are saved as \"jpg\" or \"png\"");
}

}  // namespace

ImageRepository::ImageRepository(SaveRootOption rootOption, std::optional<std::string> folder)
    : _saveLoader(rootOption, SavingMode::File, std::move(folder)) {}

std::string ImageRepository::FileName(const std::string& fileName, const std::string& imageType) {
    return fileName + "." + imageType;
}

std::string ImageRepository::GetSaveFilePath(const std::string& fileName,
                                             const std::string& imageType) const {
    return _saveLoader.Path() + "/" + FileName(fileName, imageType);
}

Async::Task<Bytes> ImageRepository::LoadImage(const std::string& fileName,
                                              const std::string& imageType) {
    return _saveLoader.Load(FileName(fileName, imageType));
}

Async::Task<> ImageRepository::SaveImage(const std::string& fileName, const std::string& imageType,
                                         std::shared_ptr<Gfx::Texture2D>& image) {
    Bytes encoded;
    // Faults raised before the write become a failed task, so the caller has one place to look for
    // errors. Nothing has been stored or released at this point.
    try {
        if (!image) throw std::invalid_argument("SaveImage was given no texture");
        encoded = Encode(*image, imageType);
    } catch (...) {
        return Async::Task<>::FromException(std::current_exception());
    }
    Async::Task<> write = _saveLoader.Save(FileName(fileName, imageType), encoded);
    // The stores finish before they return, so the write's outcome is known here.
    if (write.IsSucceeded()) {
        // Release acts on the texture itself, so other holders of the shared pointer lose its GL
        // memory too; the reset below drops just the caller's reference.
        image->Release();
        image.reset();
    }
    return write;
}

Async::Task<> ImageRepository::Delete(const std::string& fileName, const std::string& imageType) {
    return _saveLoader.DeleteSaveData(FileName(fileName, imageType));
}

Async::Task<> ImageRepository::DeleteAll() {
    return _saveLoader.DeleteAllSaveData();
}

}  // namespace Mirelo::SaveSystem
