// The module's PNG writer, on libpng's simplified interface.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>

extern "C" __attribute__((visibility("default"))) bool arena_write_png(const char* path, const uint8_t* rgba,
                                                                       int width, int height,
                                                                       std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path, 0, rgba, width * 4, nullptr)) return true;
    if (error) *error = std::string("cannot write ") + path + ": " + image.message;
    png_image_free(&image);
    return false;
}
