// Fuzzes the PNG loaders: the GPU texture's and the vector display list's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/gpu/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  std::string error;
  auto texture = rt::gpu::Texture::fromPng({data, size}, "fuzz.png", &error);
  if (!texture && error.empty()) std::abort();  // a refusal always says why
  if (texture && (texture->width() < 1 || texture->height() < 1)) std::abort();
  std::string why;
  rt::display::BitmapData::fromPng({data, size}, &why);
  return 0;
}
