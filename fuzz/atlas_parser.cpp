// Fuzzes the texture atlas description over a 256 x 256 picture; each name
// it gives is looked up.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "runtime/gpu/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  static const auto picture =
      rt::gpu::Texture::fromBitmap(rt::gpu::Bitmap(256, 256, 0xFF000000u), "fuzz.png");
  std::string error;
  auto atlas = rt::gpu::TextureAtlas::fromTexture(picture, zmfuzz::textOf({data, size}), "fuzz.xml", &error);
  if (!atlas) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const auto& name : atlas->names()) {
    if (!atlas->texture(name)) std::abort();
  }
  return 0;
}
