// Music and ambience on arrival: the music's place is kept for a later
// return, the same piece plays on, and an area without an ambience row
// leaves the ambience that plays going on.
#include <gtest/gtest.h>

#include "tests/framework/screens/area/area_screen_fixture.h"

namespace zmtest {
namespace {

class AreaAudio : public AreaScreenTest {
 protected:
  AreaAudio() {
    // dock: the harbour (id 4); area1 and area2: the woods (id 5).
    areas->byID(1)->musicID = 5;
    areas->byID(2)->musicID = 5;
  }
  // The plays of a file, in order.
  std::vector<FakeChannel*> playsOf(const std::string& path) {
    std::vector<FakeChannel*> out;
    for (auto& p : sound.mixer->plays)
      if (p->soundText() == path) out.push_back(p.get());
    return out;
  }
  std::string harbour() { return music->getMP3Path("harbour"); }
  std::string woods() { return music->getMP3Path("woods"); }
  std::string waves() { return ambience->getMP3Path("waves"); }
};

TEST_F(AreaAudio, arrivalPlaysTheAreasMusicEndlesslyAndItsAmbience) {
  push(dock());
  ASSERT_EQ(playsOf(harbour()).size(), 1u);
  EXPECT_EQ(playsOf(harbour())[0]->loops, AreaScreen::kMusicLoops);
  ASSERT_EQ(playsOf(waves()).size(), 1u);
  EXPECT_TRUE(Audio::music->isPlayingLongAudio());
  EXPECT_TRUE(Audio::ambient->isPlayingLongAudio());
}

TEST_F(AreaAudio, theMusicResumesWhereItWasLeft) {
  push(screenFor(1));
  ASSERT_EQ(playsOf(woods()).size(), 1u);
  playsOf(woods())[0]->position = 1500;
  replace(dock());  // the woods' place is stored as the harbour starts
  playsOf(harbour())[0]->position = 700;
  replace(screenFor(2));
  const auto woodsPlays = playsOf(woods());
  ASSERT_EQ(woodsPlays.size(), 2u);
  EXPECT_EQ(woodsPlays[1]->startMs, 1500);
  replace(dock());
  ASSERT_EQ(playsOf(harbour()).size(), 2u);
  EXPECT_EQ(playsOf(harbour())[1]->startMs, 700);
}

TEST_F(AreaAudio, theSamePieceAndTheSameAmbiencePlayOn) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"walking to an area of the same piece", [&] { replace(screenFor(2)); }},
      {"a menu over the area and back",
       [&] {
         push(menu());
         pop();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearStage();
    Audio::reset();
    Audio::music = std::make_shared<AudioTrack>(music, 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(ambience, 0.4);
    sound.mixer->plays.clear();
    push(screenFor(1));
    const std::size_t plays = sound.mixer->plays.size();
    c.leave();
    EXPECT_EQ(sound.mixer->plays.size(), plays) << "nothing started again";
    ASSERT_EQ(playsOf(woods()).size(), 1u);
    EXPECT_FALSE(playsOf(woods())[0]->stopped);
  }
}

TEST_F(AreaAudio, anAreaWithoutAnAmbienceRowKeepsTheAmbienceThatPlays) {
  push(dock());
  ASSERT_EQ(playsOf(waves()).size(), 1u);
  replace(screenFor(1));  // area 1 has no ambience row
  ASSERT_EQ(playsOf(waves()).size(), 1u);
  EXPECT_FALSE(playsOf(waves())[0]->stopped);
  EXPECT_TRUE(Audio::ambient->isPlayingLongAudio());
  EXPECT_EQ(playsOf(woods()).size(), 1u) << "the music changed";
}

}  // namespace
}  // namespace zmtest
