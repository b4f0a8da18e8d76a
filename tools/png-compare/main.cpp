// png-compare A.png B.png [--tolerance N] [--outliers FRACTION]
//
// Tells whether two pictures are the same within a tolerance: of the same
// size, and with no more than FRACTION of the pixels (default 0.001) having
// a channel (alpha, red, green or blue) more than N apart (default 8 of 255).
// Screenshots drawn by two renderers differ a little in their blends; a
// wrong picture differs in much more. Prints one line saying how far apart
// the two are. Exit status: 0 the same, 1 different, 2 a bad command line or
// a file that is not a readable PNG.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gpu/bitmap.h"
#include "tools/common/files.h"

namespace {

const char* kUsage = "usage: png-compare A.png B.png [--tolerance N] [--outliers FRACTION]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool load(const std::string& path, rt::gpu::Bitmap& out) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!tools::readFile(path, bytes))
    error = path + ": cannot read the file";
  else if (rt::gpu::decodePng(bytes, path, out, error))
    return true;
  if (error.empty()) error = path + ": not a PNG picture";
  std::fprintf(stderr, "png-compare: %s\n", error.c_str());
  return false;
}

int channelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (int shift = 0; shift < 32; shift += 8)
    gap = std::max(gap,
                   std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return gap;
}

template <class T>
bool parse(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  int tolerance = 8;
  double outliers = 0.001;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--tolerance") {
      if (!hasValue || !parse(argv[++i], tolerance) || tolerance < 0 || tolerance > 255) return usage();
    } else if (arg == "--outliers") {
      if (!hasValue || !parse(argv[++i], outliers) || !(outliers >= 0 && outliers <= 1)) return usage();
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) return usage();

  rt::gpu::Bitmap a, b;
  if (!load(files[0], a) || !load(files[1], b)) return 2;
  if (a.width != b.width || a.height != b.height) {
    std::printf("different: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  int largest = 0;
  std::size_t beyond = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const int gap = channelGap(a.pixels[i], b.pixels[i]);
    largest = std::max(largest, gap);
    beyond += gap > tolerance ? 1 : 0;
  }
  const bool same = static_cast<double>(beyond) <= outliers * static_cast<double>(a.pixels.size());
  std::printf("%s: largest difference %d of 255, %zu of %zu pixels more than %d apart\n",
              same ? "same" : "different", largest, beyond, a.pixels.size(), tolerance);
  return same ? 0 : 1;
}
