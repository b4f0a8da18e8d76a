// The pack's deduction files through the game's own deduction screen, on a
// fresh case of the real tables: every deduction's frame holds what the
// screen takes, every clip it may speak is in the pack, and each answer
// spoken there wins. Pictures go to build/test-shots/standin/.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/data/game_data.h"
#include "framework/screens/area/central_box.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/minds/minds_screen.h"
#include "game/minds/zm_mind.h"
#include "game/zm_chars.h"
#include "tests/framework/screens/menu/menu_fixture.h"
#include "tests/game/tables/tables_fixture.h"
#include "tests/tools/standin/standin_movies.h"

namespace {

using namespace zmtest;
using rt::display::MovieClip;

// The half height of the shortest viewport: what a player taps lies within.
constexpr double kShortestHalfHeight = 683 / 2.0;

class StandinMinds : public MenuFixture {
 protected:
  StandinMinds() {
    GameScreens::reset();
    addMovies(standinPack().string());
    clearCase();
    game = buildCase();
    Audio::speech = std::make_shared<AudioTrack>(std::make_shared<TestAudioList>());
    rt::random().seed(7);
    showBase();
  }
  ~StandinMinds() override {
    manager->clear();
    GameScreens::reset();
    clearCase();
  }

  const std::shared_ptr<MindsScreen>& screen() const { return GameScreens::MIND(); }
  std::shared_ptr<ZMMind> deduction(std::uint32_t id) const {
    return std::dynamic_pointer_cast<ZMMind>(game.minds->byID(id));
  }

  // Every clip the deduction may speak: lead-ins, both item lists, the
  // statements and the unlock line.
  static std::vector<std::string> clipsOf(const ZMMind& mind) {
    std::vector<std::string> out = mind.hintAudio;
    for (const auto* list : {&mind.mainItemAudio(), &mind.joiner1Audio, &mind.joiner2Audio})
      out.insert(out.end(), list->begin(), list->end());
    if (const auto* alternate = dynamic_cast<const ZMAlternateItemMind*>(&mind))
      out.insert(out.end(), alternate->alternateItemAudio().begin(), alternate->alternateItemAudio().end());
    if (!mind.challengeUnlockedAudio.empty())
      out.push_back(MindsScreen::UNLOCK_FOLDER + mind.challengeUnlockedAudio + ".mp3");
    return out;
  }
  // The clips the pack holds become files of the asset source, so the
  // screen plays exactly those.
  void offerClipsOf(const ZMMind& mind) {
    for (const std::string& clip : clipsOf(mind))
      if (fs::exists(standinPack() / clip)) assets->add(clip);
  }

  void open(std::uint32_t id) {
    const auto mind = deduction(id);
    ASSERT_TRUE(mind);
    offerClipsOf(*mind);
    screen()->mind = mind;
    manager->pushScreen(screen());
    settle();
    ASSERT_EQ(manager->currentScreen(), screen());
    ASSERT_TRUE(screen()->deductionGraphic());
  }
  rt::display::DisplayObjectPtr part(const std::string& name) const {
    return screen()->deductionGraphic()->getChildByName(name);
  }

  // A drag of an item from its middle to a design point, and its glide.
  void drag(int id, rt::Point to) {
    const auto& item = screen()->item(id);
    press(centreOf(*item));
    pointer(rt::PointerInput::Kind::Move, stagePoint(to.x, to.y));
    runFrames(1);
    release(stagePoint(to.x, to.y));
    runFrames(8);
  }
  // Lets the clips of the spoken sentence play out, one after the other.
  void speak() {
    for (int i = 0; i < 4 && screen()->speaking(); ++i) {
      FakeChannel* sounding = nullptr;
      for (const auto& p : sound.mixer->plays)
        if (p->playing() && p->soundText().rfind("audio/mind/minds/", 0) == 0) sounding = p.get();
      if (!sounding) break;
      sounding->finish();
    }
  }

  CaseBuild game;
};

TEST_F(StandinMinds, everyDeductionFrameHoldsWhatTheScreenTakes) {
  for (std::uint32_t id = 1; id <= game.minds->size(); ++id) {
    SCOPED_TRACE("deduction " + std::to_string(id));
    ASSERT_NO_FATAL_FAILURE(open(id));
    const auto& mind = *deduction(id);
    EXPECT_EQ(screen()->deductionGraphic()->currentFrame(), static_cast<int>(mind.mindScreenFrame));
    std::set<std::pair<double, double>> homes;
    for (int n = 0; n < MindsScreen::NUM_ITEMS; ++n) {
      const auto& item = screen()->item(n);
      ASSERT_TRUE(item) << "item" << n + 1;
      const rt::Point home = screen()->home(n);
      homes.insert({home.x, home.y});
      // A home far from both slots: an item let go at home never lands in one.
      for (const rt::Point slot : {MindsScreen::SLOT_1, MindsScreen::SLOT_2})
        EXPECT_GT(std::hypot(home.x - slot.x, home.y - slot.y), MindsScreen::DROP_RADIUS) << "item" << n + 1;
      const rt::Rectangle b = item->getBounds(screen()->deductionGraphic().get());
      EXPECT_GT(b.y, -kShortestHalfHeight);
      EXPECT_LT(b.bottom(), kShortestHalfHeight);
    }
    EXPECT_EQ(homes.size(), 8u) << "every item has a place of its own";
    for (SentenceSelector* reel : {screen()->reel1(), screen()->reel2()}) {
      ASSERT_TRUE(reel);
      EXPECT_FALSE(reel->inert());
      EXPECT_EQ(reel->numOptions(), 4);
      EXPECT_LE(120, 2 * reel->optionHeight()) << "the window is at most two rows high: no gap at the wrap";
    }
    for (const char* name : {"confirm", "caseFileBtn", "bubble"}) {
      ASSERT_TRUE(part(name)) << name;
      const rt::Rectangle b = part(name)->getBounds(screen()->deductionGraphic().get());
      EXPECT_GT(b.y, -kShortestHalfHeight) << name;
      EXPECT_LT(b.bottom(), kShortestHalfHeight) << name;
    }
    const auto hints = screen()->deductionGraphic()->child<MovieClip>("hints");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->totalFrames(), static_cast<int>(mind.hintAudio.size()));
    const auto portrait = screen()->deductionGraphic()->child<MovieClip>("quorvell");
    ASSERT_TRUE(portrait);
    ASSERT_TRUE(portrait->child<MovieClip>("mouth"));
    ASSERT_TRUE(portrait->child<MovieClip>("eyes"));
    EXPECT_EQ(portrait->child<MovieClip>("mouth")->totalFrames(), MindsScreen::MOUTH_OPEN);
    EXPECT_EQ(portrait->child<MovieClip>("eyes")->totalFrames(), MindsScreen::EYES_FRAMES);
    // The remark box: fifteen pages and its button.
    ASSERT_TRUE(screen()->remarkBox());
    EXPECT_TRUE(screen()->remarkBox()->nextButton());
    manager->popScreen();
    settle();
  }
}

TEST_F(StandinMinds, everyClipADeductionMaySpeakIsInThePack) {
  std::vector<std::string> clips;
  for (std::uint32_t id = 1; id <= game.minds->size(); ++id) {
    const auto found = clipsOf(*deduction(id));
    clips.insert(clips.end(), found.begin(), found.end());
  }
  for (const std::string& remark : MindsScreen::remarkClips())
    clips.push_back(MindsScreen::REMARK_FOLDER + remark + ".mp3");
  // 11 × (3 + 8 + 4 + 4) + 4 alternates + 7 unlock lines + 15 remarks.
  EXPECT_EQ(std::set<std::string>(clips.begin(), clips.end()).size(), 11u * 19 + 4 + 7 + 15);
  for (const std::string& clip : clips) EXPECT_TRUE(fs::is_regular_file(standinPack() / clip)) << clip;
}

TEST_F(StandinMinds, eachAnswerDraggedAndSpokenOnThePackWins) {
  for (std::uint32_t id = 1; id <= game.minds->size(); ++id) {
    SCOPED_TRACE("deduction " + std::to_string(id));
    const auto mind = deduction(id);
    if (mind->centralFrames) mind->centralFrames.reset();  // the tutorial is read in the playthrough
    ASSERT_NO_FATAL_FAILURE(open(id));
    const std::string& answer = mind->winningSentence;
    drag(answer[0] - '0', MindsScreen::SLOT_1);
    drag(answer[2] - '0', MindsScreen::SLOT_2);
    ASSERT_EQ(screen()->slotOccupant(1), answer[0] - '0');
    ASSERT_EQ(screen()->slotOccupant(2), answer[2] - '0');
    screen()->reel1()->setOption(answer[1] - '0');
    screen()->reel2()->setOption(answer[3] - '0');
    const std::size_t before = sound.mixer->plays.size();
    tap(*part("confirm"));
    speak();
    // The four clips came from the pack, in the sentence's order.
    std::vector<std::string> spoken;
    for (std::size_t i = before; i < sound.mixer->plays.size(); ++i)
      if (sound.mixer->plays[i]->soundText().rfind("audio/mind/minds/", 0) == 0)
        spoken.push_back(sound.mixer->plays[i]->soundText());
    const auto& items = mind->itemAudio();
    EXPECT_EQ(spoken,
              (std::vector<std::string>{items[answer[0] - '0'], mind->joiner1Audio[answer[1] - '0'],
                                        items[answer[2] - '0'], mind->joiner2Audio[answer[3] - '0']}));
    runFrames(2);
    if (mind->mindScreenUnlockFrame == 0) {
      settle();
      EXPECT_NE(manager->currentScreen(), screen()) << "a story deduction's win closes it";
      continue;
    }
    ASSERT_TRUE(screen()->onUnlockPage());
    EXPECT_EQ(screen()->deductionGraphic()->currentFrame(), static_cast<int>(mind->mindScreenUnlockFrame));
    EXPECT_EQ(game.chars->byID(mind->challengeCharID)->challengeStatus, Char::CHAL_FOUND);
    ASSERT_TRUE(part("confirm"));
    ASSERT_TRUE(part("confirm")->visible());
    if (id == 4) savePicture(*stage, "deduction-unlock-page");
    tap(*part("confirm"));
    settle();
    EXPECT_NE(manager->currentScreen(), screen()) << "the unlock page's button closes it";
  }
}

TEST_F(StandinMinds, aWrongSentenceShowsItsRemarkPageWithTheLine) {
  ASSERT_NO_FATAL_FAILURE(open(2));
  savePicture(*stage, "deduction-2");
  // Two thoughts of the answer swapped: a failure, with a remark of 1 to 5.
  drag(1, MindsScreen::SLOT_1);
  drag(5, MindsScreen::SLOT_2);
  screen()->reel1()->setOption(0);
  screen()->reel2()->setOption(0);
  tap(*part("confirm"));
  speak();
  runFrames(2);
  const auto& box = screen()->remarkBox();
  ASSERT_TRUE(box);
  const std::uint32_t page = box->currentPage();
  ASSERT_GE(page, MindsScreen::FIRST_FAILURE_PAGE);
  ASSERT_LT(page, MindsScreen::FIRST_NEAR_PAGE);
  savePicture(*stage, "deduction-2-remark");
  // The page shows its own line, and the remark's clip is the pack's.
  bool shown = false;
  const auto pages = std::dynamic_pointer_cast<rt::display::DisplayObjectContainer>(box->graphic());
  ASSERT_TRUE(pages);
  for (int i = 0; i < pages->numChildren(); ++i)
    if (auto text = std::dynamic_pointer_cast<rt::display::TextField>(pages->getChildAt(i)))
      shown = shown || text->text() == MindsScreen::remarkLines()[page - 1].line;
  EXPECT_TRUE(shown) << "page " << page;
  EXPECT_TRUE(fs::exists(standinPack() / (MindsScreen::REMARK_FOLDER +
                                          std::string(MindsScreen::remarkLines()[page - 1].clip) + ".mp3")));
}

}  // namespace
