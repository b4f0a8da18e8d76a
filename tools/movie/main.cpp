// movie-check FILE... : checks movie files (docs/movie-format.md) the way the
// game reads them, files they name included. `movie-check --builtin` checks
// the movie compiled into the program. Exit status 1 when any file is bad.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/display/movie_file.h"

namespace {

using namespace rt::display;

int report(const MovieResult& r, const std::string& file) {
  if (!r.library) {
    std::printf("%s\n", r.error.c_str());
    return 1;
  }
  std::printf("%s: ok, %zu symbols, main clip \"%s\" of %d frames\n", file.c_str(), r.library->symbols.size(),
              r.library->main->name.c_str(), r.library->main->totalFrames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: movie-check FILE... | --builtin\n");
    return 2;
  }
  int bad = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--builtin") {
      const std::string_view j = builtinMovieJson();
      bad |= report(parseMovie({reinterpret_cast<const std::uint8_t*>(j.data()), j.size()}, "built-in movie", {}),
                    "built-in movie");
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    if (!in) {
      std::printf("%s: cannot be opened\n", arg.c_str());
      bad = 1;
      continue;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string folder = std::filesystem::path(arg).parent_path().string();
    bad |= report(parseMovie(bytes, arg, folderReader(folder.empty() ? "." : folder)), arg);
  }
  return bad;
}
