// A conversation played through on the stand-in pack as a player plays it:
// from a new game through the park to the clearing, where Burle stands; his
// first meeting (paused by a tap on the way), the talk menu, every topic
// open in chapter 1, and the police file he asks for, shown through the clue
// picker after a wrong clue first. A picture of every step under
// build/shots/<script>/ (docs/playthrough.md).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/data/story/conversations.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/playthrough_script.h"
#include "tools/standin/area_art.h"
#include "tools/standin/fact_table.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/place.h"

namespace {

using namespace zmtest;
using standin::Fact;
using standin::FactList;

class TalkPlaythrough : public PlaythroughScript {
 protected:
  static std::shared_ptr<TalkingScreen> talk() { return GameScreens::TALKING(); }
  static std::shared_ptr<TalkingOptionsScreen> menu() { return GameScreens::TALKING_OPTIONS(); }

  // The fact as the live case knows it.
  static bool known(const Fact& f) {
    std::shared_ptr<DataItem> record;
    if (f.list == FactList::Clue) record = GameData::clueList->byID(f.id);
    if (f.list == FactList::Char) record = GameData::charList->byID(f.id);
    if (f.list == FactList::Note) record = GameData::areaList->byID(f.id);
    return record && record->info.get(f.number - 1);
  }
  static std::string named(const Fact& f) { return standin::markerName(f); }

  // A character's record in a slot on disk (slots keep records by row).
  static const SavedObject* savedChar(const SaveData& slot, std::uint32_t charID) {
    if (!slot.charData) return nullptr;
    for (std::size_t row = 0; row < GameData::charList->size() && row < slot.charData->size(); ++row)
      if (GameData::charList->itemAt(row)->id == charID) return &(*slot.charData)[row];
    return nullptr;
  }
  static bool savedFlag(const SavedObject* saved, const std::string& field) {
    const SavedValue* v = saved ? saved->find(field) : nullptr;
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
  }
  static bool savedEntry(const SavedObject* saved, const std::string& field, std::size_t index) {
    const SavedValue* v = saved ? saved->find(field) : nullptr;
    return v && std::holds_alternative<BoolList>(*v) && std::get<BoolList>(*v).get(index);
  }

  // "#rrggbb" of a picture's pixel (0xAARRGGBB).
  static std::string hexOf(std::uint32_t argb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", static_cast<unsigned>(argb & 0xFFFFFF));
    return out;
  }

  bool waitingForAClue() const {
    return play->settled() && play->top() == talk() && talk()->convo() &&
           talk()->convo()->getChildByName("presentClueBtn");
  }

  // The talk menu's button as it shows now.
  static int stateOf(const std::string& button) {
    const auto clip = menu()->menuClip();
    const auto child =
        clip ? std::dynamic_pointer_cast<rt::display::MovieClip>(clip->getChildByName(button)) : nullptr;
    return child ? child->currentFrame() : 0;
  }

  // From the request of a clue: the present button, the picker, the clue's
  // button. Leaves the picker sliding out.
  bool presentThroughThePicker(std::uint32_t clueID, const std::string& step) {
    if (!play->tap("presentClueBtn")) return false;
    if (!play->waitForScreen<MenuClueSelectScreen>()) return false;
    play->wait(5);
    play->shot(step + " picker");
    return play->tap("clue" + std::to_string(clueID));
  }
};

TEST_F(TalkPlaythrough, meetBurleAskHisTopicsAndShowHimTheFileHeAsksFor) {
  using C = ZMChars;
  using V = Conversations;
  ASSERT_TRUE(newGameToTheDock());
  const auto burle = GameData::charList->byID(C::ID_BURLE);
  ASSERT_FALSE(burle->hasFound);

  // Through the park to the clearing, where Burle stands once the outside
  // office's note has brought the suspects.
  const auto clearing = toTheClearing();
  ASSERT_TRUE(clearing);
  EXPECT_TRUE(clearing->hasFound) << "visited";
  EXPECT_EQ(GameData::areaList->currentAreaID, static_cast<std::int32_t>(clearing->id));
  // The figure to tap is drawn in the colour he has in the conversation and
  // the case file.
  {
    const auto figure = play->find(burle->name);
    ASSERT_TRUE(figure);
    const rt::Point at = play->driver().designToStage(figure->middle());
    const std::uint32_t drawn =
        play->driver().screenshot().at(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_EQ(hexOf(drawn), standin::characterColour(burle->id)) << "his body in the clearing";
  }

  // The clearing's page 2 finds the black-and-white photo: the clue to show
  // him wrongly later. The new clue's page opens after the box; back.
  const auto photo = standin::markerOnPage(clearing->id, 2);
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->id, ZMClues::ID_BW_PHOTO);
  const auto pageTwo = Playthrough::hotspotOf(clearing->id, {2});
  ASSERT_TRUE(pageTwo);
  play->tapAt(*pageTwo);
  play->wait(15);
  play->shot("clearing page 2");
  EXPECT_TRUE(known(*photo)) << named(*photo);
  ASSERT_TRUE(play->tap("next"));
  ASSERT_TRUE(play->waitForScreen<MenuClueScreen>());
  play->wait(20);
  play->shot("the photo's page");
  ASSERT_TRUE(play->tap("backButton"));
  ASSERT_TRUE(play->waitForScreen(clearing->screen));
  play->wait(5);

  // A tap on Burle: his first meeting, a second later.
  ASSERT_TRUE(play->tap(burle->name));
  ASSERT_TRUE(play->waitForScreen<TalkingScreen>(60));
  EXPECT_EQ(talk()->getChar(), burle);
  EXPECT_EQ(talk()->conversation, V::INTRO);
  ASSERT_TRUE(talk()->convo());
  const auto meeting = standin::markersInTalk(C::ID_BURLE, V::INTRO);
  ASSERT_FALSE(meeting.empty());
  play->wait(2);
  play->shot("first meeting");
  ASSERT_FALSE(known(meeting.front())) << "said half a second into the line";

  // A tap early in the first line fast-forwards to the frame before the
  // next label, finding the fact said on the frames it passes.
  tapAnywhere();
  {
    const auto& clip = talk()->convo();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(talk()->isPaused());
    EXPECT_TRUE(talk()->labels().has(clip->currentFrame() + 1)) << "stopped on " << clip->currentFrame();
    EXPECT_TRUE(known(meeting.front())) << named(meeting.front()) << " passed on the way";
    ASSERT_TRUE(talk()->playControl());
    EXPECT_EQ(talk()->playControl()->currentFrame(), TalkingScreen::PLAY_CONTROL_PAUSING);
  }
  play->shot("first meeting paused");
  // Another tap goes on; the meeting plays to its end and hands over to
  // the talk menu.
  tapAnywhere();
  EXPECT_FALSE(talk()->isPaused());
  const auto onTheMenu = [this] { return play->settled() && play->top() == menu(); };
  ASSERT_TRUE(playConversation(onTheMenu));
  play->wait(5);
  play->shot("talk menu");

  // Met, with the meeting's facts, and the menu's arrival saved it.
  EXPECT_TRUE(burle->hasFound);
  for (const Fact& f : meeting) EXPECT_TRUE(known(f)) << named(f);
  {
    const auto slot = slotOnDisk(1);
    ASSERT_TRUE(slot);
    const SavedObject* saved = savedChar(*slot, C::ID_BURLE);
    EXPECT_TRUE(savedFlag(saved, "hasFound")) << "met, on disk";
    for (const Fact& f : meeting)
      EXPECT_TRUE(savedEntry(saved, "info", f.number - 1)) << named(f) << " on disk";
  }
  const auto portrait =
      std::dynamic_pointer_cast<rt::display::MovieClip>(menu()->menuClip()->getChildByName("character"));
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->currentFrameLabel(), burle->name);

  // Every topic: the open ones played through, the locked ones do nothing.
  int asked = 0;
  for (int n = 1; n <= 4; ++n) {
    const std::string button = "option" + std::to_string(n);
    SCOPED_TRACE(button);
    const bool open = GameData::story->isTalkOptionUnlocked(static_cast<unsigned>(n));
    ASSERT_EQ(stateOf(button), open ? TalkingOptionsScreen::STATE_NEW : TalkingOptionsScreen::STATE_LOCKED);
    ASSERT_TRUE(play->tap(button));
    if (!open) {
      play->wait(10);
      EXPECT_EQ(play->top(), menu()) << "a locked topic does nothing";
      EXPECT_FALSE(burle->hasTalkedOptions.get(static_cast<std::size_t>(n - 1)));
      continue;
    }
    ++asked;
    const std::uint32_t convo = V::OPTION_1 + static_cast<std::uint32_t>(n - 1);
    ASSERT_TRUE(play->waitForScreen<TalkingScreen>(10));
    EXPECT_EQ(talk()->conversation, convo);
    EXPECT_FALSE(talk()->isReplaying);
    play->wait(20);
    play->shot("topic " + std::to_string(n));
    const auto facts = standin::markersInTalk(C::ID_BURLE, convo);
    ASSERT_TRUE(
        playConversation([this] { return waitingForAClue() || (play->settled() && play->top() != talk()); }));
    if (waitingForAClue()) {
      // The police file is asked for: the last fact comes with the answer.
      ASSERT_FALSE(facts.empty());
      const Fact answered = facts.back();
      const int request = talk()->convo()->currentFrame();
      const auto accepted = talk()->correctInfo();
      EXPECT_EQ(accepted, std::vector<std::int64_t>{ZMClues::ID_POLICE_FILE});
      EXPECT_FALSE(known(answered)) << named(answered) << " before the answer";
      int lastLine = request;
      while (lastLine > 1 && talk()->labels().kind(lastLine) != LabelKind::Speech) --lastLine;
      play->shot("topic " + std::to_string(n) + " asks for a clue");

      // The wrong clue: the line before the request again, and no fact.
      ASSERT_TRUE(
          presentThroughThePicker(ZMClues::ID_BW_PHOTO, "topic " + std::to_string(n) + " wrong clue"));
      {
        const int at = talk()->convo()->currentFrame();
        EXPECT_GE(at, lastLine) << "replays the last line";
        EXPECT_LT(at, request) << "replays the last line";
      }
      ASSERT_TRUE(play->waitForScreen(talk()));
      play->wait(3);
      play->shot("topic " + std::to_string(n) + " wrong clue: the line again");
      EXPECT_FALSE(known(answered)) << named(answered) << " after a wrong clue";
      ASSERT_TRUE(playConversation([this] { return waitingForAClue(); }));
      EXPECT_EQ(talk()->convo()->currentFrame(), request) << "the same request again";

      // The right clue: the answer plays from the frame after the request
      // and says its fact.
      ASSERT_TRUE(
          presentThroughThePicker(ZMClues::ID_POLICE_FILE, "topic " + std::to_string(n) + " right clue"));
      EXPECT_GT(talk()->convo()->currentFrame(), request) << "plays on past the request";
      ASSERT_TRUE(play->waitForScreen(talk()));
      ASSERT_TRUE(playConversation([&] { return known(answered); }));
      play->shot("topic " + std::to_string(n) + " the answer");
    }
    ASSERT_TRUE(playConversation(onTheMenu));
    play->wait(5);
    play->shot("talk menu after topic " + std::to_string(n));
    for (const Fact& f : facts) EXPECT_TRUE(known(f)) << named(f);
    EXPECT_EQ(stateOf(button), TalkingOptionsScreen::STATE_SEEN);
    const auto slot = slotOnDisk(1);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(
        savedEntry(savedChar(*slot, C::ID_BURLE), "hasTalkedOptions", static_cast<std::size_t>(n - 1)))
        << "heard, on disk";
  }
  EXPECT_EQ(asked, 2) << "chapter 1 opens topics 1 and 2";

  // Back to the clearing.
  ASSERT_TRUE(play->tap("back"));
  ASSERT_TRUE(play->waitForScreen(clearing->screen));
  play->wait(10);
  play->shot("back in the clearing");
}

}  // namespace
