// The drag puzzles' files read back by the game's own readers: each game
// layer holds every path its screen reads (with the mix labels, the pops and
// their frames), draws only pictures its atlas has, and every sound the
// puzzles play by path is in the pack.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/screens/area/area_vrim_data.h"
#include "game/screens/minigames/chem_minigame.h"
#include "game/screens/minigames/costume_minigame.h"
#include "game/screens/minigames/hands_minigame.h"
#include "game/zm_areas.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/amf/amf.h"
#include "runtime/gpu/atlas.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;

// Plays a place's game layer with its own atlas, so that a test can ask two things of a path:
// whether it is a timeline with enough frames, and whether it is an image with a texture behind
// it.
class StandinDragPuzzles : public StandinFixture {
 protected:
  StandinDragPuzzles() : areas(std::make_shared<ZMAreas>()) {}

  // The game layer of a place, played.
  std::shared_ptr<VrimPlayer> gameLayer(std::uint32_t areaID) {
    const std::string name = areas->byID(areaID)->name;
    const std::string stem = "img/areas/" + name + "/" + name;
    auto record = rt::amf::decodeAs<AreaVrimData>(bytesOf(stem + "Vrim.amf"), {.source = name});
    // The failure is recorded here with the place's name, but the test runs on, so each caller
    // asserts the player before using it.
    if (!record || !*record || !(*record)->game) {
      ADD_FAILURE() << name << ": no game layer";
      return nullptr;
    }
    std::string error;
    auto atlas = rt::gpu::TextureAtlas::load(bytesOf(stem + "Back.png"), stem + "Back.png",
                                             AssetManager::getStringFromBytes(stem + "Back.xml"),
                                             stem + "Back.xml", &error);
    EXPECT_TRUE(atlas) << error;
    auto cache =
        atlas ? std::make_shared<TextureCache>(atlas, std::vector<std::string>{"b", "a", "f"}) : nullptr;
    auto player = std::make_shared<VrimPlayer>((*record)->game, cache, "f");
    // Rendered once before it is handed out, so images can be asked for straight away; a test that
    // moves a timeline and then wants its images renders again.
    player->render();
    return player;
  }
  static bool timeline(VrimPlayer& p, const std::string& path, std::int32_t atLeast) {
    // The cast gives null both for a path without a state and for one that is not a timeline, so
    // either counts as false. atLeast is a minimum: extra frames do no harm.
    auto* t = dynamic_cast<VrimPlayerTimelineState*>(p.getState(path));
    return t && t->totalFrames >= atLeast;
  }
  static bool drawn(VrimPlayer& p, const std::string& path) {
    auto image = p.getImage(path);
    return image && image->texture();
  }

  std::shared_ptr<ZMAreas> areas;
};

TEST_F(StandinDragPuzzles, theChemistryLayerHoldsEveryPartTheTestReadsAndALabelPerMix) {
  using C = ChemMinigame;
  auto game = gameLayer(ZMAreas::ID_MINIGAME_Chem);
  ASSERT_TRUE(game);
  for (const char* path : {C::LIQUID, C::BERRIES, C::BEANS, C::FLOWER, C::ARROW, C::TAP_TARGET})
    EXPECT_TRUE(drawn(*game, path)) << path;
  EXPECT_TRUE(timeline(*game, C::TOP_BOX, 5));
  for (const C::Sample& s : C::SAMPLES) {
    // The box has to stand on the sample's frame and be rendered before its panel is looked up, so
    // each sample is checked for a picture of its own.
    EXPECT_TRUE(game->stopAtFrame(s.topBoxFrame, C::TOP_BOX, true)) << s.clueID;
    game->render();
    EXPECT_TRUE(drawn(*game, std::string(C::TOP_BOX) + ".panel")) << "a sample for clue " << s.clueID;
  }
  for (const char* path : {C::TAP, C::BEAKER_SAMPLE, C::BEAKER_SAMPLE_LIQUID, C::BEAKER_TEST,
                           C::BEAKER_COLOUR, C::BEAKER_COLOUR_LIQUID, C::BOTTOM_BOX})
    EXPECT_TRUE(timeline(*game, path, 1)) << path;
  // The loop above accepts a single frame; a tap that plays needs at least two.
  EXPECT_TRUE(timeline(*game, C::TAP, 2)) << "the tap plays";
  for (const char* mix : C::MIX_LABELS) {
    SCOPED_TRACE(mix);
    EXPECT_TRUE(game->hasFrameLabel(mix, C::BEAKER_COLOUR));
    // The liquid is looked up with the beaker stopped at this mix, so each label has to lead to a
    // liquid of two frames or more, not just one of them.
    EXPECT_TRUE(game->stopAtLabel(mix, C::BEAKER_COLOUR, true));
    EXPECT_TRUE(timeline(*game, C::BEAKER_COLOUR_LIQUID, 2)) << "the mix's liquid rises";
  }
  // Where the pack puts the parts: the sample and the ingredients outside
  // the cauldron, the tap's ring over the tap.
  game->render();
  // These are the places before any drag, judged by the puzzle's own inCauldron, so the test
  // follows if the cauldron's area changes.
  for (const char* path : {C::LIQUID, C::BERRIES, C::BEANS, C::FLOWER}) {
    auto image = game->getImage(path);
    ASSERT_TRUE(image);
    EXPECT_FALSE(C::inCauldron(image->x(), image->y())) << path;
  }
}

TEST_F(StandinDragPuzzles, theHandsAndCostumeLayersHoldTheirPartsPoseAndPops) {
  auto hands = gameLayer(ZMAreas::ID_MINIGAME_Hands);
  ASSERT_TRUE(hands);
  for (int n = 1; n <= HandsMinigame::HANDS; ++n) EXPECT_TRUE(drawn(*hands, HandsMinigame::handPath(n))) << n;

  using K = CostumeMinigame;
  auto costume = gameLayer(ZMAreas::ID_MINIGAME_Costume);
  ASSERT_TRUE(costume);
  // A frame number serves as the least count here: frame DRAWING_FRAME can be shown only if the
  // timeline is at least that long.
  EXPECT_TRUE(timeline(*costume, K::QUORVELL, K::DRAWING_FRAME));
  for (const K::Part& p : K::PARTS) {
    SCOPED_TRACE(p.path);
    EXPECT_TRUE(drawn(*costume, p.path));
    // The pop is a child of the drawing and is looked up with the drawing on SHOWN_FRAME. A
    // drawing that cannot stop there ends the test, as the check of its pop would mean nothing.
    ASSERT_TRUE(costume->stopAtFrame(K::SHOWN_FRAME, p.drawing));
    EXPECT_TRUE(timeline(*costume, std::string(p.drawing) + K::POP, K::POP_END_FRAME));
  }
}

TEST_F(StandinDragPuzzles, everySoundThePuzzlesPlayByPathIsThere) {
  // The names are put together from the puzzles' own constants: one drop sound, the hands'
  // variants numbered from 1, and one sound for each costume part by the part's number.
  std::vector<std::string> files{std::string(ChemMinigame::AUDIO_PATH) + ChemMinigame::DROP_SOUND};
  for (int n = 1; n <= HandsMinigame::SOUND_VARIANTS; ++n)
    files.push_back(std::string(HandsMinigame::AUDIO_PATH) + HandsMinigame::SOUND_STEM + std::to_string(n) +
                    ".mp3");
  for (const auto& p : CostumeMinigame::PARTS)
    files.push_back(std::string(CostumeMinigame::AUDIO_PATH) + CostumeMinigame::SOUND_STEM +
                    std::to_string(p.number) + CostumeMinigame::SOUND_TAIL);
  // bytesOf gives an empty vector when no file is found, so a missing file and an empty one both
  // fail; the sounds are not decoded here.
  for (const auto& f : files) EXPECT_FALSE(bytesOf(f).empty()) << f;
}

}  // namespace
