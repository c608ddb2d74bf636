// ImageRepository: image files ("<name>.<type>", JPEG or PNG) under one
// application folder and an optional sub-folder of it, e.g. the island
// screenshots in "<persistent data>/screenshots/island/<islandId>.jpg" or the
// share picture "<temporary cache>/share.png". Saving encodes a texture and
// then destroys it; loading gives the encoded bytes back (decoding is the
// caller's step). Every operation does its work before it returns and hands
// back a completed task, failed when the work failed.
//
// Main thread (saving frees the texture's GL memory).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/images/image_save_loader.h"
#include "foundation/images/image_type.h"
#include "foundation/images/save_root_option.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::SaveSystem {

class ImageRepository {
  public:
    // Throws as ImageSaveLoader's constructor does (file mode).
    explicit ImageRepository(SaveRootOption rootOption,
                             std::optional<std::string> folder = std::nullopt);

    // "<folder path>/<fileName>.<imageType>"; touches no file.
    std::string GetSaveFilePath(const std::string& fileName, const std::string& imageType) const;

    // The file's bytes; empty when there is no such file.
    Async::Task<Bytes> LoadImage(const std::string& fileName, const std::string& imageType);

    // Encodes `image` (JPEG at quality 75 for "jpg", PNG for "png"), writes it
    // (creating the folder, replacing the file) and then destroys the texture:
    // its GL memory is freed and `image` is reset, so a texture that only the
    // caller held is gone. Any other type, a null image, or an encoding or
    // write fault fails the task, writes nothing new and leaves `image` as it
    // was.
    Async::Task<> SaveImage(const std::string& fileName, const std::string& imageType,
                            std::shared_ptr<Gfx::Texture2D>& image);

    // A missing file is no error.
    Async::Task<> Delete(const std::string& fileName, const std::string& imageType);
    // Deletes the folder with everything in it; a missing one is no error. A
    // repository without a folder fails instead (ImageSaveLoader).
    Async::Task<> DeleteAll();

  private:
    static std::string FileName(const std::string& fileName, const std::string& imageType);

    ImageSaveLoader _saveLoader;
};

}  // namespace Mirelo::SaveSystem
