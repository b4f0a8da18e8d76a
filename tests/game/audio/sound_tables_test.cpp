// The case's sound tables: their shape, and how they sound through tracks.
#include <gtest/gtest.h>

#include <set>

#include "framework/audio/sfx.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"

namespace {

// An ordered set lets a test compare all ids in one EXPECT_EQ, whatever order the list keeps them
// in.
std::set<unsigned> idsOf(const AudioList& list) {
  std::set<unsigned> ids;
  for (const auto& [id, entry] : list.audio()) ids.insert(id);
  return ids;
}

// Only for ids known to be in the table with a file path as their entry: at() and std::get throw
// for anything else, which fails the test.
const std::string& pathOf(const AudioList& list, unsigned id) {
  return std::get<std::string>(list.audio().at(id));
}

// Every list volume, with the ids whose volume is not 1 named in `others`.
void expectVolumes(const AudioList& list, const std::map<unsigned, double>& others) {
  // Levels are compared exactly, not with a tolerance, because the table stores the same literals
  // that the tests name.
  for (const auto& [id, volume] : list.volumes()) {
    auto it = others.find(id);
    EXPECT_EQ(volume, it == others.end() ? 1.0 : it->second) << "id " << id;
  }
  // The loop above sees only ids the list has, so an id expected in `others` but missing from the
  // list would go unnoticed without this second pass.
  for (const auto& [id, volume] : others) EXPECT_TRUE(list.volumes().count(id)) << "id " << id;
}

void expectPathsUnder(const AudioList& list, const std::string& folder) {
  for (const auto& [id, entry] : list.audio()) {
    const auto* path = std::get_if<std::string>(&entry);
    // ASSERT leaves only this helper, not the calling test: the remaining ids go unchecked, but
    // the test carries on and is marked as failed.
    ASSERT_NE(path, nullptr) << "id " << id;
    EXPECT_TRUE(path->starts_with(folder) && path->ends_with(".mp3")) << *path;
    // The 4 is the length of ".mp3". A bare "audio/sfx/.mp3" passes the prefix and suffix checks,
    // but its 14 characters are not more than 10 + 4, so it fails here.
    EXPECT_GT(path->size(), folder.size() + 4) << "id " << id;
  }
}

TEST(SoundTables, EffectsTable) {
  ZMSfx sfx;
  std::set<unsigned> expected;
  // The ids run from 1 to 46 with gaps at 7, 10, 12 and 19, which leaves the 42 entries counted
  // below.
  for (unsigned id = 1; id <= 46; ++id)
    if (id != 7 && id != 10 && id != 12 && id != 19) expected.insert(id);
  EXPECT_EQ(sfx.audio().size(), 42u);
  EXPECT_EQ(idsOf(sfx), expected);
  EXPECT_EQ(sfx.volumes().size(), 42u);
  expectPathsUnder(sfx, "audio/sfx/");
  // Sixteen ids differ from 1. Since the list holds 42 volumes, the other 26 must be stored as
  // exactly 1.
  expectVolumes(sfx, {{1, 1.2}, {2, 0.7}, {3, 0.7}, {4, 1.3}, {5, 0.6}, {20, 0.7}, {21, 0.7},
                      {22, 0.7}, {23, 0.7}, {24, 0.7}, {25, 0.7}, {28, 0.6}, {29, 0.6},
                      {30, 0.6}, {31, 0.6}, {45, 2}});
  for (unsigned id : {Sfx::CLICK, Sfx::TALKING_CHOICE, Sfx::MAP_SELECT, Sfx::INFO_SELECT,
                      Sfx::MOVE_DIRECTION_SELECT})
    EXPECT_EQ(pathOf(sfx, id), "audio/sfx/click 1.mp3");
  EXPECT_EQ(pathOf(sfx, Sfx::CHALLENGE_LOCKED), "audio/sfx/CHALLENGE CHAIN TAP.mp3");
  EXPECT_EQ(pathOf(sfx, Sfx::MIND_TURN), "audio/sfx/turn connectingstatements.mp3");
  // The constant exists although its id is one of the gaps, so looking it up gives null instead of
  // a sound.
  EXPECT_EQ(Sfx::PAGE_TURN_3, 19u);
  EXPECT_EQ(sfx.entry(Sfx::PAGE_TURN_3), nullptr);
}

TEST(SoundTables, MusicTable) {
  // A value other than 0 is set first, so that the 0 found below can only come from constructing
  // ZMMusic.
  TalkingScreen::challengeMusicID = 5;
  ZMMusic music;
  EXPECT_EQ(TalkingScreen::challengeMusicID, 0);
  EXPECT_EQ(music.entry(0), nullptr);  // so a challenge conversation changes no music

  EXPECT_EQ(idsOf(music), (std::set<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  expectPathsUnder(music, "audio/music/");
  // The "0" in front of the number is fixed text, so this pattern holds only for ids of one digit.
  for (unsigned id = 1; id <= 9; ++id)
    EXPECT_TRUE(pathOf(music, id).starts_with("audio/music/Track 0" + std::to_string(id) + " - "));
  EXPECT_EQ(pathOf(music, ZMMusic::ACTION_TIME), "audio/music/Track 08 - Action Time!.mp3");
  expectVolumes(music, {{ZMMusic::DETECTIVE_THEME, 1.2}});

  EXPECT_EQ(music.audioNames().size(), 9u);
  // Ids are gathered in a set to find duplicates: if two of the nine names shared a piece, the set
  // would be smaller than the table's ids.
  std::set<unsigned> named;
  for (const auto& [name, id] : music.audioNames()) named.insert(id);
  EXPECT_EQ(named, idsOf(music));  // one name per piece
  EXPECT_EQ(music.idOf("FUNTHM"), ZMMusic::FUN_THEME);
  EXPECT_EQ(music.idOf("FUNTHM"), 7u);
  EXPECT_EQ(music.idOf("DETTHM"), 2u);
  EXPECT_EQ(music.idOf("CREDITS"), 9u);
  // An unknown name gives 0, which no piece uses, so playing the result changes nothing. The next
  // check shows that names are case-sensitive.
  EXPECT_EQ(music.idOf("SILENT"), 0u);
  EXPECT_EQ(music.idOf("funthm"), 0u);
}

TEST(SoundTables, AmbienceTable) {
  ZMEnvironment ambience;
  std::set<unsigned> expected{101, 201, 203, 207, 208, 212, 213};
  // These fourteen ids join the seven above, for 21 loops in all.
  for (unsigned id = 0; id <= 13; ++id) expected.insert(id);
  EXPECT_EQ(idsOf(ambience), expected);
  expectPathsUnder(ambience, "audio/ambient/");
  expectVolumes(ambience, {{13, 0.7}, {208, 0.7}});
  // Close-ups and minigames share the loop of the area they belong to.
  const std::pair<unsigned, unsigned> sameLoop[] = {{9, 101}, {8, 201}, {7, 203}, {1, 207},
                                                    {13, 208}, {12, 212}, {11, 213}};
  for (auto [area, screen] : sameLoop) EXPECT_EQ(pathOf(ambience, area), pathOf(ambience, screen));
  EXPECT_EQ(pathOf(ambience, 8), "audio/ambient/cafe.mp3");
  EXPECT_EQ(pathOf(ambience, 11), "audio/ambient/outsideoffice.mp3");
}

// The tracks as the entry class makes them, over files that all exist.
class SoundTablesPlayTest : public zmtest::CoreFixture {
 protected:
  SoundTablesPlayTest() : assets(std::make_shared<zmtest::MemoryAssetSource>()) {
    // The tracks are static and outlive a test, so whatever an earlier test left is dropped before
    // the three are made.
    Audio::reset();
    Audio::sfx = std::make_shared<AudioTrack>(std::make_shared<ZMSfx>());
    Audio::music = std::make_shared<AudioTrack>(std::make_shared<ZMMusic>(), 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(std::make_shared<ZMEnvironment>(), 0.4);
    // Each path in the three tables is registered in the memory source, so a sound that does not
    // start points to the table or the track, never to a missing file.
    for (const auto& track : {Audio::sfx, Audio::music, Audio::ambient})
      for (const auto& [id, entry] : track->audioList()->audio())
        assets->add(std::get<std::string>(entry));
    AssetManager::setAssetSource(assets);
  }
  // Both the tracks and the asset source are static. They are cleared here so that the next test
  // does not play through this fixture's source.
  ~SoundTablesPlayTest() override {
    Audio::reset();
    AssetManager::setAssetSource(nullptr);
  }
  // An area screen's entry: its ambience at 1.5 with a 2 s cross-fade.
  static void enterArea(unsigned areaID) {
    Audio::ambient->playLongAudioID(static_cast<int>(areaID), 1.5, 2);
  }
  static void steps(int n) {
    // One update moves the fades by 1/30 s, so the 2 s cross-fade takes 60 updates and the tests
    // use 61 to be past its end.
    for (int i = 0; i < n; ++i) Audio::update();
  }
  zmtest::RecordingMixer& mixer() { return *sound.mixer; }

  zmtest::FakeSoundService sound;
  std::shared_ptr<zmtest::MemoryAssetSource> assets;
};

TEST_F(SoundTablesPlayTest, EffectLevels) {
  // An id without an entry returns null and must not reach the mixer, as the empty play list below
  // confirms.
  for (unsigned absent : {7u, 10u, 12u, 19u}) EXPECT_EQ(Audio::sfx->playShortAudioID(absent), nullptr);
  EXPECT_TRUE(mixer().plays.empty());

  ASSERT_NE(Audio::sfx->playShortAudioID(Sfx::ANSWER_WRONG), nullptr);
  EXPECT_EQ(mixer().last().volume(), 2);  // passed on above 1
  EXPECT_EQ(mixer().last().soundText(), "audio/sfx/answer wrong.mp3");
  Audio::sfx->setVolume(0.5);
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  // The click's own level of 1.2 times the track's 0.5.
  EXPECT_DOUBLE_EQ(mixer().last().volume(), 0.6);
}

TEST_F(SoundTablesPlayTest, AmbienceLevels) {
  // The level is the call's 1.5 times the track's 0.4 times the table's volume: 0.6 for a loop at
  // 1, and 1.5 × 0.4 × 0.7 = 0.42 for areas 13 and 208.
  struct Case {
    unsigned area;
    double level;
  } cases[] = {{0, 0.6}, {13, 0.42}, {208, 0.42}, {201, 0.6}};
  for (const auto& c : cases) {
    enterArea(c.area);
    steps(61);
    EXPECT_NEAR(mixer().last().volume(), c.level, 1e-12) << "area " << c.area;
  }
}

TEST_F(SoundTablesPlayTest, BinAfterCafeStartsTheSameLoopAnew) {
  enterArea(8);
  steps(61);
  // The café loop is moved 40 s in, so that a new play which took over its position would show up
  // in startMs.
  mixer().last().position = 40000;
  enterArea(201);
  ASSERT_EQ(mixer().plays.size(), 2u);
  // Both references point into the list of plays, so they are taken only after the size has been
  // asserted.
  auto& cafe = *mixer().plays[0];
  auto& bin = *mixer().plays[1];
  EXPECT_EQ(bin.soundText(), "audio/ambient/cafe.mp3");
  EXPECT_EQ(bin.startMs, 0);
  steps(61);
  // The cross-fade has ended: the old play is silent and the new one stands at 1.5 × 0.4 = 0.6.
  EXPECT_EQ(cafe.volume(), 0);
  EXPECT_NEAR(bin.volume(), 0.6, 1e-12);
}

TEST_F(SoundTablesPlayTest, ScreensWithoutALoopKeepTheOneThatPlays) {
  enterArea(8);
  steps(61);
  const auto levels = mixer().last().levels;
  // The first four ids have no ambience entry and 8 is already playing. Neither case may start a
  // play, stop the current one or touch its level.
  for (unsigned screen : {102u, 103u, 104u, 301u, 8u}) enterArea(screen);
  steps(5);
  ASSERT_EQ(mixer().plays.size(), 1u);
  EXPECT_EQ(mixer().last().levels, levels);
  EXPECT_FALSE(mixer().last().stopped);
}

TEST_F(SoundTablesPlayTest, ConversationMusicByName) {
  Audio::music->playLongAudioID(ZMMusic::MYSTERIOUS_BACKGROUND, 1, 2);
  // The unknown name becomes id 0, and the challenge id on the next line is 0 too. Neither has an
  // entry, so the first piece plays on.
  Audio::music->playLongAudioID(static_cast<int>(Audio::music->audioList()->idOf("NOSUCH")), 0.5, 0.4);
  Audio::music->playLongAudioID(TalkingScreen::challengeMusicID, 0.5, 0.7);
  EXPECT_EQ(mixer().plays.size(), 1u);  // neither names a piece
  Audio::music->playLongAudioID(static_cast<int>(Audio::music->audioList()->idOf("DETTHM")), 0.5, 0.4);
  ASSERT_EQ(mixer().plays.size(), 2u);
  // The 0.4 s fade takes 12 updates, and the thirteenth is past its end. The level is then 0.5 ×
  // 0.7 × 1.2 = 0.42.
  steps(13);
  EXPECT_NEAR(mixer().last().volume(), 0.5 * 0.7 * 1.2, 1e-12);
}

}  // namespace
