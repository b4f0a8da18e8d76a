/*
 * Checks how the asset tree is located, reported and, when absent, refused. A root is chosen from
 * several sources, a service built on it answers status queries from what is on disk, and a
 * download request ends in a failure signal during a later frame.
 */
#include "runtime/app/expansion_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"

namespace {

using rt::app::ExpansionFiles;
namespace fs = std::filesystem;

// Gives each test a real, empty directory. The path's initialiser runs before the constructor
// body, so it is set by the time the directory is created.
class Expansion : public zmtest::CoreFixture {
 protected:
  Expansion() { fs::create_directories(dir); }
  ~Expansion() override { fs::remove_all(dir); }
  fs::path dir = fs::temp_directory_path() / ("zm-tree-" + std::to_string(::getpid()));
};

TEST_F(Expansion, TheRootComesFromTheFlagThenTheSettingThenBesideTheProgram) {
  const fs::path install = "/opt/game";
  // The first source present wins. An empty setting counts as unset, just like a null one, and
  // falls through to "assets" beside the program.
  EXPECT_EQ(ExpansionFiles::resolveMainRoot("/flag", "/setting", install), "/flag");
  EXPECT_EQ(ExpansionFiles::resolveMainRoot(std::nullopt, "/setting", install), "/setting");
  EXPECT_EQ(ExpansionFiles::resolveMainRoot(std::nullopt, "", install), "/opt/game/assets");
  EXPECT_EQ(ExpansionFiles::resolveMainRoot(std::nullopt, nullptr, install), "/opt/game/assets");
}

TEST_F(Expansion, MainVersionOneIsThePresentDirectory) {
  ExpansionFiles files(dir.string() + "/");
  const auto s = files.status(1, 1);
  EXPECT_TRUE(s.mainPresent);
  EXPECT_FALSE(s.patchPresent);
  EXPECT_EQ(s.text, "Present");
  EXPECT_EQ(files.mountRoot(), dir.string());  // without the trailing "/"
  // The directory stands for version 1 only, so asking for version 2 finds nothing.
  EXPECT_FALSE(files.status(2, 1).mainPresent);

  ExpansionFiles missing(dir / "nowhere");
  EXPECT_FALSE(missing.status(1, 1).mainPresent);
  EXPECT_EQ(missing.status(1, 1).text, "Missing");
  EXPECT_EQ(missing.mountRoot(), "");
  const fs::path file = dir / "a-file";
  std::ofstream(file) << "x";
  EXPECT_FALSE(ExpansionFiles(file).status(1, 1).mainPresent);  // a file is not a tree
}

TEST_F(Expansion, ADownloadFailsInALaterFrameWithAReason) {
  ExpansionFiles files(dir / "nowhere");
  std::vector<std::string> states;
  files.onState.add(this, [&](std::string s) { states.push_back(s); });
  files.download("a public key");
  // The listener must not be called from inside download(); the report waits for the next frame.
  EXPECT_TRUE(states.empty());
  runFrames(1);
  EXPECT_EQ(states, (std::vector<std::string>{"Failed"}));
  EXPECT_NE(files.failureReason().find("--assets DIR"), std::string::npos);
  // The key passed in must not turn up in the message.
  EXPECT_EQ(files.failureReason().find("a public key"), std::string::npos);

  // A service that has gone reports nothing.
  auto gone = std::make_unique<ExpansionFiles>(dir / "nowhere");
  int late = 0;
  gone->onState.add(this, [&](std::string) { ++late; });
  gone->resume();
  // Destroyed with a report still pending, before the frame that would have delivered it.
  gone.reset();
  runFrames(1);
  EXPECT_EQ(late, 0);
}

}  // namespace
