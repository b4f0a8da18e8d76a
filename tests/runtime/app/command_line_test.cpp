/*
 * Checks how a list of flags becomes launch settings, how a bad list becomes an error, and what
 * the usage text names. The parsing tests go through one helper, which gives back either the
 * settings or nothing plus a message in the caller's string.
 */
#include "runtime/app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::app::CommandLine;

// The list holds flags alone, with no program name in front. An empty result means failure, and
// the reason is then in error.
std::optional<CommandLine> parse(std::vector<std::string_view> args, std::string& error) {
  return rt::app::parseCommandLine(args, error);
}

TEST(CommandLine, ReadsEveryFlag) {
  std::string error;
  // Values come both as the next argument and after an equals sign. The seed is 2^64 - 1, the
  // largest 64-bit value, and the upper-case ending shows that the .png check ignores case.
  auto cl = parse({"--assets", "/data/tree", "--window=800x600", "--fullscreen", "--headless", "--frames",
                   "30", "--screenshot", "out.PNG", "--input=smoke.txt", "--seed", "18446744073709551615"},
                  error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->assets, "/data/tree");
  EXPECT_EQ(cl->width, 800);
  EXPECT_EQ(cl->height, 600);
  EXPECT_TRUE(cl->fullscreen);
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 30);
  EXPECT_EQ(cl->screenshot, "out.PNG");
  EXPECT_EQ(cl->input, "smoke.txt");
  EXPECT_EQ(cl->seed, 18446744073709551615ull);

  auto plain = parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->width, 1024);
  EXPECT_EQ(plain->height, 683);
  EXPECT_FALSE(plain->headless);
  EXPECT_FALSE(plain->seed);
  EXPECT_TRUE(parse({"--help"}, error)->help);
}

TEST(CommandLine, BadFlagsGiveOneLineErrors) {
  struct Case {
    std::vector<std::string_view> args;
    const char* expected;
  };
  // The rows sit at the edges of what is accepted: a zero width, a third window number, zero
  // frames, and 2^64 as a seed, one past the largest that fits.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\" (try --help)"},
      {{"assets"}, "unknown option \"assets\""},
      {{"--assets"}, "--assets needs a value"},
      {{"--assets="}, "--assets needs a value"},
      {{"--window", "800"}, "--window takes WIDTHxHEIGHT"},
      {{"--window", "0x600"}, "--window takes WIDTHxHEIGHT"},
      {{"--window", "800x600x2"}, "--window takes WIDTHxHEIGHT"},
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--frames", "ten"}, "--frames takes a whole number"},
      {{"--frames", "0"}, "--frames takes a whole number"},
      {{"--screenshot", "out.jpg"}, "--screenshot takes a file name ending in .png"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0"},
      {{"--seed", "12x"}, "--seed takes a whole number from 0"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.args, error)) << c.args[0];
    // A search, not an equality, so a row may give just part of the message, as the "assets" row
    // does without the help hint.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace

// --help names every flag and every environment variable the program reads,
// the asset tree's own setting first when the program has one.
TEST(CommandLine, TheHelpListsTheFlagsAndTheEnvironment) {
  const std::string withSetting = rt::app::usage("zandermoor", "ZANDERMOOR_ASSETS");
  for (const char* word :
       {"--assets", "--window", "--fullscreen", "--headless", "--frames", "--screenshot", "--input", "--seed",
        "ZANDERMOOR_ASSETS", "ZM_DATA_DIR", "XDG_DATA_HOME", "SDL_AUDIODRIVER"})
    EXPECT_NE(withSetting.find(word), std::string::npos) << word;
  // Compares the offsets of the first mentions, so moving either name within the text can break
  // this.
  EXPECT_LT(withSetting.find("ZANDERMOOR_ASSETS"), withSetting.find("ZM_DATA_DIR"));
  const std::string without = rt::app::usage("tool");
  EXPECT_EQ(without.find("ZANDERMOOR_ASSETS"), std::string::npos);
  EXPECT_NE(without.find("ZM_DATA_DIR"), std::string::npos);
}
