// The standin command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "game/zm_music.h"
#include "tests/tools/tool_fixture.h"

namespace {

using zmtest::fs::exists;

class StandinTool : public zmtest::ToolTest {
 protected:
  StandinTool() : ToolTest("tools/standin/standin") {}
};

TEST_F(StandinTool, refusesABadCommandLineWithItsUsage) {
  // An empty command line, an unknown option, one argument too many and an option without its
  // value. Status 2 is for misuse of the command line; the failed run further down gives 1.
  for (const char* args : {"", "--frobnicate out", "one two", "--only"}) {
    const auto r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: standin"), std::string::npos) << args;
  }
}

TEST_F(StandinTool, namesItsGenerators) {
  const auto r = run("--list");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("areas\t"), std::string::npos);
  EXPECT_NE(r.out.find("sounds\t"), std::string::npos);
}

TEST_F(StandinTool, failsOnAGeneratorItDoesNotHaveAndWritesNothing) {
  // The name listed first is one the tool has. The missing img folder then shows that no generator
  // ran before the unknown name was noticed.
  const auto r = run("--only areas,posters " + (dir / "pack").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no generator named \"posters\""), std::string::npos) << r.err;
  EXPECT_FALSE(exists(dir / "pack" / "img"));
}

TEST_F(StandinTool, writesOnlyTheGeneratorsItIsAskedFor) {
  const auto r = run("--only sounds " + (dir / "pack").string());
  ASSERT_EQ(r.status, 0) << r.err;
  const ZMMusic music;
  // The expected files come from the game's own music table, so an entry added there is looked for
  // here without a change to this test.
  for (const auto& [id, entry] : music.audio()) {
    EXPECT_TRUE(exists(dir / "pack" / std::get<std::string>(entry))) << id;
  }
  EXPECT_TRUE(exists(dir / "pack" / "standin-pack.txt"));
  EXPECT_FALSE(exists(dir / "pack" / "img"));
}

// The docs show where the facts are as the tool has it: the table the tool
// prints is in docs/standin-pack.md word for word.
TEST_F(StandinTool, printsTheFactTableTheDocsShow) {
  const auto r = run("--fact-table");
  ASSERT_EQ(r.status, 0) << r.err;
  // An empty output would be found in any text, so this known row has to be there for the
  // comparison with the docs to mean something.
  EXPECT_NE(r.out.find("| clue 9 bwPhoto | **1** Area E Clearing page 2"), std::string::npos) << r.out;
  std::ifstream in(ZM_SOURCE_DIR "/docs/standin-pack.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string docs = text.str();
  EXPECT_NE(docs.find(r.out), std::string::npos)
      << "docs/standin-pack.md does not hold the table; paste the output of standin --fact-table";
}

}  // namespace
