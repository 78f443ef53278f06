/*
 * Converts between RGBA8 pictures in memory and PNG files through libpng. Both directions follow
 * libpng's fixed order: create the structs, set the error jump, bind the file, handle the header,
 * then the rows from the top, then the end. Errors inside libpng come back through setjmp, where
 * the structs are destroyed by hand, while the file handle is closed by its owner on return.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng would print to stderr; a failure is reported through our log instead.
[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    // libpng requires an error handler not to return; this jumps to the setjmp of the running
    // call, which then sees 1.
    png_longjmp(png, 1);
}
// Left empty so that warnings are dropped and the operation carries on.
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace

bool WritePng(const std::filesystem::path& path, const PngImage& image) {
    // Widening the first factor makes the whole product std::size_t, so it is not computed in int.
    // The sign tests below come before the size comparison.
    const auto expected = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        LogError("Png: no picture to write to " + path.string());
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        LogError("Png: cannot write " + path.string());
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    // A failed first step leaves info null as well, so one test covers both; the destroy call
    // accepts a null png.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first reached and nonzero after an error. It must be set before the calls
    // below, which may jump here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        LogError("Png: writing " + path.string() + " failed");
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + static_cast<std::size_t>(y) * stride);
    // The null info means no further metadata is written after the rows, just the end of the file.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<PngImage> ReadPng(const std::filesystem::path& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    PngImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds comes out as 8-bit RGBA.
    png_set_expand(png);
    // Reduces 16-bit channels to 8, since the buffer has one byte per channel.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha to pictures without one. Transparency stored as a separate chunk has
    // already become real alpha through the expand step.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Makes the row layout reflect the conversions above, so it has to come before the first row
    // is read.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const auto stride = static_cast<std::size_t>(image.width) * 4;
    // Four bytes a pixel holds only because of those conversions: a picture 3 wide has 12-byte
    // rows, and row 2 starts at byte 24.
    image.rgba.resize(stride * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, image.rgba.data() + static_cast<std::size_t>(y) * stride, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace engine
