#include "tools/standin/unused.h"

namespace standin {

const std::vector<UnusedFile>& unusedFiles() {
  static const std::vector<UnusedFile> list{};
  return list;
}

const UnusedFile* unusedFile(std::string_view path) {
  for (const UnusedFile& entry : unusedFiles()) {
    const bool folder = !entry.path.empty() && entry.path.back() == '/';
    if (folder ? path.starts_with(entry.path) : path == entry.path) return &entry;
  }
  return nullptr;
}

}  // namespace standin
