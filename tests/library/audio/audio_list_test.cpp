/*
 * Checks the table that maps audio ids to a file path or an embedded sound, with a volume and an
 * optional name. Paths are built from the asset folder, the unchanged stem and an ending. Adding
 * an id again replaces its entry, while a name given earlier still leads to it.
 */
#include <gtest/gtest.h>

#include "tests/library/audio/audio_fixture.h"

namespace {

using zmtest::TestAudioList;

TEST(AudioList, PathBuildersKeepNamesAsTheyAre) {
  TestAudioList list;
  struct Case {
    std::string built;
    const char* expected;
  } cases[] = {
      {list.getMP3Path("click 1"), "audio/test/click 1.mp3"},
      {list.getOGGPath("Heavy Click"), "audio/test/Heavy Click.ogg"},
      {list.getM4APath("Track 08 - Action Time!"), "audio/test/Track 08 - Action Time!.m4a"},
      {list.getWAVPath("raw"), "audio/test/raw.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(AudioList, ReAddingAnIdReplacesItsEntryAndKeepsItsName) {
  TestAudioList list;
  list.addAudioFile(3, "a.mp3", 0.5, "THEME");
  list.addAudioFile(3, "b.mp3", 0.8);
  list.addAudioFile(4, "b.mp3", 1.3, "OTHER");  // two ids may share one file

  ASSERT_NE(list.entry(3), nullptr);
  EXPECT_EQ(std::get<std::string>(*list.entry(3)), "b.mp3");
  EXPECT_DOUBLE_EQ(list.volume(3), 0.8);
  EXPECT_EQ(std::get<std::string>(*list.entry(4)), "b.mp3");
  EXPECT_DOUBLE_EQ(list.volume(4), 1.3);
  EXPECT_EQ(list.idOf("THEME"), 3u);
  EXPECT_EQ(list.idOf("OTHER"), 4u);
  // Three additions leave two entries, because the second one reused id 3.
  EXPECT_EQ(list.audio().size(), 2u);
}

TEST(AudioList, UnknownNamesAndIdsNameNothing) {
  TestAudioList list;
  list.addAudioFile(7, "fun.mp3", 1, "FUNTHM");
  list.addAudioClass(8, std::make_shared<zmtest::FakeSound>("x", rt::sound::Encoding::Mp3), 0.4);
  EXPECT_EQ(list.idOf("FUNTHM"), 7u);
  EXPECT_EQ(list.idOf("funthm"), 0u);  // names are exact
  // An unknown name gives 0, and entry(0) is null as long as no entry uses id 0, so a failed
  // lookup can be passed on to entry.
  EXPECT_EQ(list.idOf(""), 0u);
  EXPECT_EQ(list.entry(0), nullptr);
  EXPECT_EQ(list.entry(9), nullptr);
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<rt::sound::Sound>>(*list.entry(8)));
  EXPECT_EQ(list.audioNames().size(), 1u);  // an entry added without a name adds none
}

}  // namespace
