// The close-ups' and the photo and sound puzzles' files in the stand-in
// pack: the game layers hold every path their screens read, the photo's
// pieces stand in the solved formation, the sounds decode and the cart's
// video is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/screens/area/area_vrim_data.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/clues/film_footage_clue.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
#include "game/zm_areas.h"
#include "game/zm_game_and.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/amf/amf.h"
#include "runtime/sound/source.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;

// Serves the three tests below: gameLayer reads a place's record through the asset source that
// StandinFixture has set to the pack, and the sound test asks for its files directly.
class StandinCloseups : public StandinFixture {
 protected:
  // The game layer of a place of the pack, through the game's own reader.
  std::shared_ptr<VrimClip> gameLayer(std::uint32_t id) {
    const auto area = areas.byID(id);
    const std::string stem = "img/areas/" + area->name + "/" + area->name;
    AreaVrimData::registerClassAlias();
    auto r = rt::amf::decodeAs<AreaVrimData>(bytesOf(stem + "Vrim.amf"), {.source = area->name});
    // Null stands alike for a failed decoding, an empty record and a record without a game layer,
    // so a caller that needs the clip has to check for it first.
    return r && *r ? (*r)->game : nullptr;
  }
  ZMAreas areas;
};

TEST_F(StandinCloseups, gameLayersHoldEveryPathTheirScreensRead) {
  struct Case {
    std::uint32_t place;
    std::vector<std::string> paths;
  };
  // The paths come from the screens' own constants and path functions, so a part renamed there is
  // at once looked for under its new name here.
  std::vector<std::string> desk, photo, sound;
  for (const auto& r : DeskCloseup::readings()) desk.emplace_back(r.path);
  for (int n = 1; n <= DeskCloseup::kPapers; ++n) desk.push_back(DeskCloseup::paperPath(n));
  for (int n = 1; n <= PhotoMinigame::kPieces; ++n) photo.push_back(PhotoMinigame::piecePath(n));
  for (int n = 1; n <= SoundMinigame::kCards; ++n) sound.push_back(SoundMinigame::cardPath(n));
  // The film footage clue's buttons are looked up in the sound puzzle's layer, beside its cards.
  for (const auto& s : FilmFootageClue::kSounds) sound.emplace_back(s.button);
  const Case cases[] = {{ZMAreas::ID_CLOSEUP_Desk, desk},
                        {ZMAreas::ID_MINIGAME_Photo, photo},
                        {ZMAreas::ID_MINIGAME_Sound, sound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    const auto clip = gameLayer(c.place);
    ASSERT_TRUE(clip);
    VrimPlayer player(clip);
    for (const auto& path : c.paths) EXPECT_TRUE(player.contains(path)) << path;
  }
  EXPECT_FALSE(gameLayer(ZMAreas::ID_CLOSEUP_Cart)) << "a close-up without parts has no game layer";
}

TEST_F(StandinCloseups, photoPiecesAreDrawnInTheSolvedGrid) {
  const auto clip = gameLayer(ZMAreas::ID_MINIGAME_Photo);
  ASSERT_TRUE(clip);
  // Each piece's place: its layer's translation (the image's point is its
  // registration point).
  std::map<std::string, rt::Point> at;
  const VrimFrame* frame = clip->timelineLibrary.at(0)->frameAt(1);
  ASSERT_TRUE(frame);
  for (const auto& l : frame->layers)
    at[l->instanceName] = {l->matrix.tx, l->matrix.ty};
  // at() throws for a piece without a layer, where operator[] would quietly compare a point at
  // zero.
  const rt::Point first = at.at(PhotoMinigame::piecePath(1));
  const rt::Point second = at.at(PhotoMinigame::piecePath(2));
  // One spacing, taken from the first two pieces, serves both axes. It has to be positive: with a
  // side of 0, pieces all stacked on one point would pass the loop below.
  const double side = second.x - first.x;
  EXPECT_GT(side, 0);
  for (int n = 1; n <= PhotoMinigame::kPieces; ++n) {
    const rt::Point p = at.at(PhotoMinigame::piecePath(n));
    // Pieces run row by row from 1. With 4 columns, piece 6 would give 5 % 4 = 1 and 5 / 4 = 1:
    // one side right of the first piece and one side below it.
    EXPECT_DOUBLE_EQ(p.x - first.x, ((n - 1) % PhotoMinigame::kColumns) * side) << n;
    EXPECT_DOUBLE_EQ(p.y - first.y, ((n - 1) / PhotoMinigame::kColumns) * side) << n;
  }
}

TEST_F(StandinCloseups, soundsDecodeAndTheCartsVideoIsThere) {
  std::vector<std::string> paths;
  for (const auto& s : FilmFootageClue::kSounds) paths.push_back(FilmFootageClue::soundPath(s));
  for (int n = 1; n <= 3; ++n) {
    paths.push_back(PhotoMinigame::dropSoundPath(n));
    paths.push_back(DeskCloseup::paperSoundPath(n));
  }
  for (const auto& path : paths) {
    auto sound = rt::sound::makeMp3Sound(bytesOf(path));
    EXPECT_TRUE(sound && sound->lengthMs() > 100) << path;
  }
  const auto video = standinPack() / (std::string(ZMGameAnd::VIDEO_FOLDER) + CartCloseup::kHeadVideo +
                                      ZMGameAnd::VIDEO_EXTENSION);
  // file_size throws when the file is missing, which fails the test too; the video's content is
  // not decoded.
  EXPECT_GT(std::filesystem::file_size(video), 1000u);
}

}  // namespace
