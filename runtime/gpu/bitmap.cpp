/*
 * Turns PNG data into 32-bit pixels and back, and converts single pixels between premultiplied and
 * straight alpha. Reading uses libpng's simplified image calls, which report failure by return
 * value. Writing uses its older writer, which reports failure by longjmp, so that part is kept in
 * a small function of its own. Saving to disk first encodes the picture in memory, then writes the
 * bytes out. Neither direction changes the alpha form, so premultiplied pixels need unpremultiply
 * before they are encoded.
 */
#include "runtime/gpu/bitmap.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace rt::gpu {

bool decodePng(std::span<const std::uint8_t> bytes, Bitmap& out, std::string& reason) {
  // The length test comes first so that the signature check never reads past a short or empty
  // buffer.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    reason = "not a PNG file";
    return false;
  }
  png_image image;
  // libpng expects a zeroed struct with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    reason = std::string("damaged PNG (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > MAX_PICTURE_SIDE ||
      image.height > MAX_PICTURE_SIDE) {
    reason = "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
             " pixels is out of range (1 to " + std::to_string(MAX_PICTURE_SIDE) + " a side)";
    // A successful begin leaves read state held by the image, so leaving before the finish call
    // has to free it.
    png_image_free(&image);
    return false;
  }
  // Decoded straight into the bitmap's 32-bit pixels (0xAARRGGBB: B, G, R,
  // A in memory on a little-endian machine), so a picture is never held
  // twice while it is read.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  image.format = PNG_FORMAT_ARGB;
#else
  image.format = PNG_FORMAT_BGRA;
#endif
  // Both sides are now known to be 1 to 8192, so the casts cannot overflow.
  Bitmap decoded(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means tightly packed rows, which is how Bitmap stores them.
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    reason = std::string("damaged PNG (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  // Assigned only on success: a failed decode leaves the caller's bitmap as it was.
  out = std::move(decoded);
  return true;
}

bool decodePng(std::span<const std::uint8_t> bytes, std::string_view fileName, Bitmap& out,
               std::string& error) {
  // `error` first receives the bare reason, then gets the file name in front, as in "dock.png: not
  // a PNG file".
  if (decodePng(bytes, out, error)) return true;
  error = std::string(fileName) + ": " + error;
  return false;
}

namespace {

// Where libpng's writer puts its bytes, and why it stopped.
struct PngSink {
  std::vector<std::uint8_t>* out;
  char message[128];
};

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  try {
    sink->out->insert(sink->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

// Needed although it does nothing: given no flush function, libpng may use its default, which
// treats the sink pointer as a FILE.
void flushNothing(png_structp) {}

// libpng requires that an error handler not return. The text is copied, cut to 127 characters if
// longer, before the jump back to the setjmp in writeRgbaRows.
void keepPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// One pass of libpng's writer over rows already in RGBA order. Only plain
// data lives in this frame: an error leaves it by longjmp. Pictures here are
// screenshots and generated art, written often and read by people: the
// fastest deflate level with one cheap filter keeps them a fraction of the
// cost of the default at a somewhat larger file.
bool writeRgbaRows(png_bytep* rows, png_uint_32 width, png_uint_32 height, PngSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, keepPngError, ignorePngWarning);
  if (!png) {
    std::snprintf(sink.message, sizeof sink.message, "%s", "cannot start the PNG writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Reached a second time, with 1, when a later call fails; keepPngError has filled the message by
  // then. `png` and `info` are not changed after setjmp, so both can still be destroyed here.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(sink.message, sizeof sink.message, "%s", "cannot start the PNG writer");
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &sink, appendPngBytes, flushNothing);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& out, std::string& error) {
  if (bitmap.empty()) {
    error = "nothing to write (empty picture)";
    return false;
  }
  // `pixels` must hold width x height values, since the row pointers below are computed from those
  // sides.
  std::vector<std::uint8_t> rgba(bitmap.pixels.size() * 4);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    const std::uint32_t v = bitmap.pixels[i];
    // Shifts give R, G, B, A on any byte order: 0x80FF4020 becomes FF 40 20 80.
    rgba[i * 4 + 0] = static_cast<std::uint8_t>(v >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(v);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.height));
  const std::size_t stride = static_cast<std::size_t>(bitmap.width) * 4;
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * stride;
  out.clear();
  // Only a first guess at the compressed size; the vector grows if needed.
  out.reserve(rgba.size() / 4);
  PngSink sink{&out, {}};
  if (!writeRgbaRows(rows.data(), static_cast<png_uint_32>(bitmap.width),
                     static_cast<png_uint_32>(bitmap.height), sink)) {
    error = std::string("cannot encode PNG (") + sink.message + ")";
    out.clear();
    return false;
  }
  return true;
}

bool writePng(const std::filesystem::path& path, const Bitmap& bitmap, std::string& error) {
  // Encoding comes before fopen, so a picture that cannot be encoded does not truncate an existing
  // file.
  std::vector<std::uint8_t> bytes;
  if (!encodePng(bitmap, bytes, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts too. The file is also
  // closed after a short write.
  if (f && std::fclose(f) != 0) {
    error = path.string() + ": cannot write the file";
    return false;
  }
  if (!ok) error = path.string() + ": cannot write the file";
  return ok;
}

std::uint32_t unpremultiply(std::uint32_t v) {
  const std::uint32_t a = v >> 24;
  if (a == 255) return v;
  if (a == 0) return 0;
  // Rounds to nearest: alpha 128 and channel 64 give (16320 + 64) / 128 = 128. A channel above its
  // alpha would pass 255, hence the limit.
  auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
}

std::uint32_t premultiply(std::uint32_t v) {
  const std::uint32_t a = v >> 24;
  if (a == 255) return v;
  // The way back: alpha 128 and channel 128 give (16384 + 127) / 255 = 64.
  auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
}

}  // namespace rt::gpu
