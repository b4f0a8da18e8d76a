// Fuzzes the movie reader: the JSON before the input's first NUL byte is the
// movie, and every file it names (bitmaps, sounds) reads as the bytes after
// it. A movie that reads is instantiated and sent to its last frame and to
// each label, as a player would.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/display/movie_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zmfuzz::quietTraces();
  const auto [movie, file] = zmfuzz::splitAtNul(data, size);
  const std::vector<std::uint8_t> contents(file.begin(), file.end());
  const rt::display::FileReader reader = [&](const std::string& path) {
    if (contents.empty()) return rt::files::Read::refused(rt::files::Fault::Missing, path + ": no such file");
    return rt::files::Read{contents};
  };
  const rt::display::MovieResult r = rt::display::parseMovie(movie, "fuzz.movie.json", reader);
  if (!r.library) return 0;
  auto clip = std::dynamic_pointer_cast<rt::display::MovieClip>(r.library->main->instantiate());
  if (!clip) std::abort();  // a main clip that instantiates as something else
  clip->gotoAndStop(clip->totalFrames());
  for (const auto& label : r.library->main->labels) clip->gotoAndStop(label.name);
  for (const auto& [name, symbol] : r.library->symbols) r.library->instantiate(name);
  return 0;
}
