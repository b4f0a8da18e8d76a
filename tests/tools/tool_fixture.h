#pragma once
// Runs one of the command-line tools as a player would, in a scratch folder
// of its own, and collects its exit status and what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zmtest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ToolTest : public ::testing::Test {
 protected:
  struct Result {
    int status;
    std::string out, err;
  };

  // `tool` is the program's path below the build folder, e.g. "tools/vrim/vrim".
  explicit ToolTest(std::string tool) : tool_(std::move(tool)) {
    char tmpl[] = "/tmp/zm-tool-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~ToolTest() override { fs::remove_all(dir); }

  Result run(const std::string& args) {
    const std::string cmd = std::string(ZM_BINARY_DIR) + "/" + tool_ + " " + args + " >" +
                            (dir / "out").string() + " 2>" + (dir / "err").string();
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
  }
  fs::path put(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
    return dir / name;
  }
  fs::path put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return put(name, std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::uint8_t> bytesOf(const fs::path& p) {
    const std::string s = slurp(p);
    return {s.begin(), s.end()};
  }

  fs::path dir;

 private:
  std::string tool_;
};

}  // namespace zmtest
