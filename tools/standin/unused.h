#pragma once
// The files of the stand-in pack that the whole case, played through, does
// not read, each with the reason (docs/standin-pack.md, "Files the case
// does not read"). A test plays the case and checks that every other file
// of the pack was read.
#include <string_view>
#include <vector>

namespace standin {

struct UnusedFile {
  // A file of the pack, which the case must not read, or a folder of it
  // ending in "/": a set of files a run reads only part of (each page's
  // clip, sounds picked at random), every file below it.
  std::string_view path;
  std::string_view why;
};

const std::vector<UnusedFile>& unusedFiles();
// The entry that covers a file of the pack, or null.
const UnusedFile* unusedFile(std::string_view path);

}  // namespace standin
