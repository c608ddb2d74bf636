/*
 * Converts between PNG or JPEG file bytes and raw pixel buffers whose bottom row comes first.
 * DecodeImage picks the decoder by signature; both decoders produce RGBA and leave the reduction
 * to one channel to ToFormat. The encoders first verify the buffer size, because the libraries
 * read rows through a bare pointer. JPEG work is split in two: the raw functions talk to libjpeg
 * and leave error text in a JpegState, and their callers turn that into an ImageError.
 */
#include "platform/gfx/image_codec.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/gfx_error.h"

namespace Gfx {

namespace {

std::string Name(std::string_view assetName) {
    return assetName.empty() ? std::string("<unnamed>") : std::string(assetName);
}

// The range test comes before the multiplication, since a negative size would wrap to a huge
// size_t. At the limit, 16384 x 16384 pixels of 4 bytes make 2^30 bytes, which even a 32-bit
// size_t holds. The size must match exactly, so a longer buffer is refused too: 3 x 2 RGBA8 pixels
// need 24 bytes.
void CheckBuffer(std::span<const uint8_t> pixels, int width, int height, TextureFormat format,
                 std::string_view assetName) {
    if (width < 1 || height < 1 || width > kMaxImageSize || height > kMaxImageSize) {
        throw ImageError(Name(assetName), "cannot encode an image of " + std::to_string(width) +
                                              " x " + std::to_string(height) + " pixels");
    }
    size_t needed = size_t(width) * size_t(height) * size_t(BytesPerPixel(format));
    if (pixels.size() != needed) {
        throw ImageError(Name(assetName), "pixel buffer holds " + std::to_string(pixels.size()) +
                                              " bytes, the image needs " + std::to_string(needed));
    }
}

std::string SizeText(unsigned width, unsigned height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// RGBA rows to the requested format.
std::vector<uint8_t> ToFormat(std::vector<uint8_t> rgba, TextureFormat format) {
    // Callers move their buffer in, so RGBA8 passes through without copying the pixels. Any other
    // format is treated as one byte per pixel: 8 input bytes give 2 values, taken from offsets 0
    // and 4.
    if (format == TextureFormat::RGBA8) return rgba;
    std::vector<uint8_t> red(rgba.size() / 4);
    for (size_t i = 0; i < red.size(); ++i)
        red[i] = rgba[i * 4];
    return red;
}

// ---- PNG -----------------------------------------------------------------

DecodedImage DecodePng(std::span<const uint8_t> bytes, std::string_view assetName,
                       TextureFormat format) {
    png_image image;
    // The simplified libpng API requires a zeroed struct with only the version set before reading
    // begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ImageError(Name(assetName), "broken PNG: " + reason);
    }
    if (image.width < 1 || image.height < 1 || image.width > unsigned(kMaxImageSize) ||
        image.height > unsigned(kMaxImageSize)) {
        png_image_free(&image);
        throw ImageError(Name(assetName),
                         "PNG of " + SizeText(image.width, image.height) + " pixels is too large");
    }
    // The format must be set before the two size macros below, which compute from it. A 10 pixel
    // wide image then has a stride of 40 bytes, whatever the file's own pixel layout.
    image.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A negative stride stores the bottom row first.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), -stride, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ImageError(Name(assetName), "broken PNG: " + reason);
    }
    DecodedImage out{int(image.width), int(image.height), format, {}};
    png_image_free(&image);
    out.pixels = ToFormat(std::move(rgba), format);
    return out;
}

// ---- JPEG ----------------------------------------------------------------

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the setjmp in the calling function. Those functions keep only
// trivially destructible locals, and everything they read after the jump
// lives in this struct.
struct JpegState {
    // This must remain the first member: libjpeg hands the callbacks a pointer to it, and they
    // cast that pointer back to the whole JpegState.
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    char warning[JMSG_LENGTH_MAX] = {};
    int warnings = 0;
    // Starting as null tells jpeg_mem_dest to allocate the output itself. The memory comes from
    // malloc, so EncodeJpeg releases it with std::free after copying the bytes out.
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
};

// The text is formatted before the jump because the code at the landing point destroys the libjpeg
// object that holds its parameters.
void JpegErrorExit(j_common_ptr info) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    (*info->err->format_message)(info, state->message);
    std::longjmp(state->jump, 1);
}

// Corrupt or truncated data only warns in libjpeg (it pads the image with grey);
// the first warning is kept so the decode can be refused.
void JpegEmitMessage(j_common_ptr info, int level) {
    // libjpeg uses level -1 for warnings and 0 or above for trace messages, which are dropped
    // here.
    if (level >= 0) return;
    auto* state = reinterpret_cast<JpegState*>(info->err);
    if (state->warnings++ == 0) (*info->err->format_message)(info, state->warning);
}

// Returns false with the reason in state->message. True only means that libjpeg reached the end:
// the caller must still look at state->warnings. The pixel vector belongs to the caller, so a jump
// out of libjpeg skips no destructor.
bool DecodeJpegRaw(const uint8_t* data, size_t size, JpegState* state, std::vector<uint8_t>* rgba,
                   int* width, int* height) {
    jpeg_decompress_struct info;
    // jpeg_std_error fills the whole table, so the two overrides must follow it. The handlers and
    // the jump target must both be ready before jpeg_create_decompress, which can itself report an
    // error.
    info.err = jpeg_std_error(&state->errors);
    state->errors.error_exit = JpegErrorExit;
    state->errors.emit_message = JpegEmitMessage;
    // setjmp returns 0 when called directly and 1 when JpegErrorExit jumps back, so this branch
    // handles every fatal error raised below.
    if (setjmp(state->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header has been parsed but decompression has not started, so an oversized image is
    // refused before libjpeg sets up its decoding buffers.
    if (info.image_width > unsigned(kMaxImageSize) || info.image_height > unsigned(kMaxImageSize)) {
        std::snprintf(state->message, sizeof state->message, "JPEG of %u x %u pixels is too large",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg cannot convert CMYK or YCCK to RGBA. Testing here gives a message that names the
    // colour space.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        std::snprintf(state->message, sizeof state->message,
                      "unsupported JPEG colour space %d (CMYK?)", int(info.jpeg_color_space));
        jpeg_destroy_decompress(&info);
        return false;
    }
    // jpeg_read_header chooses a default output space, so this has to come after it and before
    // jpeg_start_decompress, which fixes the conversion and computes the output size read below.
    // The libjpeg-turbo extension format also fills the alpha bytes with 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    const size_t stride = size_t(info.output_width) * 4;
    // Running out of memory here throws a C++ exception that bypasses the setjmp branch. The
    // libjpeg struct has no destructor, so its memory must be released by hand before the
    // exception travels on.
    try {
        rgba->assign(stride * info.output_height, 0);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the
    // target row. For a height of 3, file rows 0, 1 and 2 land in buffer rows 2, 1 and 0.
    while (info.output_scanline < info.output_height) {
        // File rows run top down; the buffer's bottom row comes first.
        JSAMPROW row = rgba->data() + (info.output_height - 1 - info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes, std::string_view assetName,
                        TextureFormat format) {
    JpegState state;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!DecodeJpegRaw(bytes.data(), bytes.size(), &state, &rgba, &width, &height)) {
        throw ImageError(Name(assetName), std::string("broken JPEG: ") + state.message);
    }
    // Decoding ran to the end but libjpeg had to patch over damaged data, so the pixels are
    // discarded and the first warning becomes the reason.
    if (state.warnings > 0) {
        throw ImageError(Name(assetName), std::string("broken JPEG: ") + state.warning);
    }
    return {width, height, format, ToFormat(std::move(rgba), format)};
}

bool EncodeJpegRaw(const uint8_t* pixels, int width, int height, bool grey, int quality,
                   JpegState* state) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&state->errors);
    state->errors.error_exit = JpegErrorExit;
    state->errors.emit_message = JpegEmitMessage;
    if (setjmp(state->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &state->encoded, &state->encodedSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // The four-component layout matches RGBA8 in memory, so no RGB copy is needed; libjpeg-turbo
    // skips the fourth byte.
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_RGBA;
    // The defaults depend on in_color_space, so that must be set already. They also install a
    // standard quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * size_t(info.input_components);
    // The buffer is walked from its last row to its first, because the file starts with the top
    // row. The const_cast only satisfies libjpeg's row type, as the compressor reads the samples
    // without changing them.
    while (info.next_scanline < info.image_height) {
        auto row =
            const_cast<JSAMPROW>(pixels + (info.image_height - 1 - info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// The length tests come before the bytes are touched, so short or empty input is Unknown. Only the
// signature is examined: a PNG cut off after 8 bytes still counts as Png and fails later in the
// decoder.
ImageFileType DetectImageType(std::span<const uint8_t> bytes) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, bytes.begin())) {
        return ImageFileType::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFileType::Jpeg;
    }
    return ImageFileType::Unknown;
}

DecodedImage DecodeImage(std::span<const uint8_t> bytes, std::string_view assetName,
                         TextureFormat format) {
    // Empty input gets its own message instead of being reported as an unknown format of 0 bytes.
    if (bytes.empty()) throw ImageError(Name(assetName), "no image bytes");
    switch (DetectImageType(bytes)) {
        case ImageFileType::Png:
            return DecodePng(bytes, assetName, format);
        case ImageFileType::Jpeg:
            return DecodeJpeg(bytes, assetName, format);
        case ImageFileType::Unknown:
            break;
    }
    throw ImageError(Name(assetName), "not a PNG or JPEG file (" + std::to_string(bytes.size()) +
                                          " bytes of unknown format)");
}

std::vector<uint8_t> EncodePng(std::span<const uint8_t> pixels, int width, int height,
                               TextureFormat format, std::string_view assetName) {
    CheckBuffer(pixels, width, height, format, assetName);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format == TextureFormat::R8 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    // As in decoding, the macro reads the width and format set above. The stride is negated in
    // both calls below so that the bottom-first buffer is written top row first.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // Given no output memory, libpng encodes the image just to count the bytes. The encoding thus
    // runs twice, and the buffer below is allocated at the size the second pass needs.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), -stride, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ImageError(Name(assetName), "PNG encoding failed: " + reason);
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), -stride, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ImageError(Name(assetName), "PNG encoding failed: " + reason);
    }
    png_image_free(&image);
    // The second pass stores the number of bytes it wrote in size, so the result holds exactly the
    // file.
    out.resize(size);
    return out;
}

std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> pixels, int width, int height,
                                TextureFormat format, int quality, std::string_view assetName) {
    CheckBuffer(pixels, width, height, format, assetName);
    JpegState state;
    // R8 selects the one-component grey path, and other formats are read as four bytes per pixel.
    // A quality of 0 becomes 1 and 150 becomes 100.
    bool ok = EncodeJpegRaw(pixels.data(), width, height, format == TextureFormat::R8,
                            std::clamp(quality, 1, 100), &state);
    std::vector<uint8_t> out;
    if (ok) out.assign(state.encoded, state.encoded + state.encodedSize);
    std::free(state.encoded);
    if (!ok)
        throw ImageError(Name(assetName), std::string("JPEG encoding failed: ") + state.message);
    return out;
}

}  // namespace Gfx
