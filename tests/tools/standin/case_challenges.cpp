// The whole case's chapter-3 talks (case_script.h): every suspect heard out
// where they stand and challenged, until the chapter-3 gate opens chapter 4.
//
// Sections: the screens and where the suspects stand; what a conversation
// waits for (an item to present, a game, a challenge deduction); the talk
// menu; the stretch; its development test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>

#include "framework/data/clues/clue.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tests/tools/standin/case_script.h"
#include "tests/tools/standin/challenge_steps.h"

namespace zmtest {

namespace {

using A = ZMAreas;
using C = ZMChars;
using V = Conversations;

// ---- The screens and where the suspects stand.

std::shared_ptr<TalkingScreen> talk() { return GameScreens::TALKING(); }
std::shared_ptr<TalkingOptionsScreen> menu() { return GameScreens::TALKING_OPTIONS(); }

// In the order they are visited: Van De Peer's first topic gives what
// Burle's challenge needs, Burle's first topic what Harper's needs.
struct Stand {
  std::uint32_t charID;
  std::uint32_t areaID;
};
constexpr Stand kStands[] = {
    {C::ID_VANDEPEER, A::ID_AREA_E_Clearing},  {C::ID_BURLE, A::ID_AREA_E_Clearing},
    {C::ID_HARPER, A::ID_AREA_I_Cafe},         {C::ID_SALLY, A::ID_AREA_J_Giftshop},
    {C::ID_ECHO, A::ID_AREA_D_Protest},        {C::ID_FOLDER, A::ID_AREA_N_Museum},
    {C::ID_WEYBRIDGE, A::ID_AREA_K_Treehouse},
};
constexpr int kTopics = 4;

// The challenge-game area whose screen is on top (0: none).
std::uint32_t gameOnTop(CaseScript& s) {
  for (std::uint32_t id : {A::ID_CHALGAME_Burle, A::ID_CHALGAME_Echo, A::ID_CHALGAME_Harper,
                           A::ID_CHALGAME_Sally, A::ID_CHALGAME_VanDePeer, A::ID_CHALGAME_Weybridge}) {
    const auto game = GameData::areaList->byID(id);
    if (game && game->screen == s.play->top()) return id;
  }
  return 0;
}

bool heardOut(const Char& suspect) {
  return suspect.hasTalkedAllOptions() && suspect.challengeStatus == Char::CHAL_SOLVED;
}

// ---- What a conversation waits for.

// The present button of the frame the conversation waits on, its picker,
// and the path of a held item's button on that picker.
struct Request {
  const char* button;
  std::shared_ptr<AbstractScreen> picker;
  std::function<std::string(std::uint32_t)> itemPath;  // empty: the item is not held
};
std::optional<Request> requestOnTop(CaseScript& s) {
  const auto& clip = talk()->convo();
  if (!s.play->settled() || s.play->top() != talk() || !clip) return std::nullopt;
  if (clip->getChildByName("presentClueBtn"))
    return Request{"presentClueBtn", GameScreens::CLUE_SELECT(), [](std::uint32_t id) {
                     const auto clue = GameData::clueList->byID(id);
                     return clue && clue->hasFound ? "clue" + std::to_string(id) : std::string();
                   }};
  if (clip->getChildByName("presentCharBtn"))
    return Request{"presentCharBtn", GameScreens::PROFILE_SELECT(), [](std::uint32_t id) {
                     const auto who = GameData::charList->byID(id);
                     return who && who->hasFound ? who->name : std::string();
                   }};
  if (clip->getChildByName("presentAreaBtn"))
    return Request{"presentAreaBtn", GameScreens::NOTES_SELECT(), [](std::uint32_t id) {
                     const auto area = GameData::areaList->byID(id);
                     return area && area->hasFound ? "locations." + area->name : std::string();
                   }};
  return std::nullopt;
}

// The conversation waits for something to be shown: the present button, its
// picker, the first accepted item the player holds; the conversation plays
// on once the picker has slid away.
bool presentWhatItAsks(CaseScript& s, const Request& request, const std::string& step) {
  std::string item;
  for (const std::int64_t id : talk()->correctInfo())
    if (item.empty() && id >= 0) item = request.itemPath(static_cast<std::uint32_t>(id));
  if (item.empty()) {
    ADD_FAILURE() << step << ": nothing held that the conversation accepts";
    return false;
  }
  if (!s.play->tap(request.button) || !s.play->waitForScreen(request.picker)) return false;
  s.play->shot(step + " shows " + item);
  if (!s.play->tap(item)) return false;
  return s.play->waitForScreen(talk());
}

// Plays on from a conversation on top, as a player does, until `done`
// holds: every line, the first option, a title card's continue, whatever
// it asks to be shown, the game it opens won, and the challenge deduction
// a conversation's end brings solved.
bool playOn(CaseScript& s, const std::string& step, const std::function<bool()>& done) {
  const auto waiting = [&] {
    return done() || requestOnTop(s) || gameOnTop(s) != 0 || (s.play->settled() && s.play->top() != talk());
  };
  for (int turn = 0; turn < 20; ++turn) {
    if (done()) return true;
    if (const auto request = requestOnTop(s)) {
      if (!presentWhatItAsks(s, *request, step)) return false;
    } else if (const std::uint32_t game = gameOnTop(s)) {
      s.play->wait(5);
      s.play->shot(step + " game");
      if (!winChallengeGame(s, game)) return false;
      if (!s.play->waitForScreen(talk())) return false;
    } else if (s.play->settled() && s.play->top() == GameScreens::MIND()) {
      if (!s.solveDeduction(step + " deduction")) return false;
    } else if (s.play->settled() && s.play->top() == talk()) {
      if (!s.playConversation(waiting)) return false;
    } else if (!s.play->settled()) {
      if (!s.play->waitUntil(
              step + ": the swap", [&] { return s.play->settled(); }, 300))
        return false;
    } else {
      break;
    }
  }
  const bool ok = done();
  const auto top = s.play->top();
  EXPECT_TRUE(ok) << step << " never ended; on top: " << (top ? typeid(*top).name() : "nothing");
  return ok;
}

// ---- The talk menu.

bool onTheMenu(CaseScript& s) { return s.play->settled() && s.play->top() == menu(); }

// A topic of the menu on top, heard to its end and back on the menu.
bool hearTopic(CaseScript& s, const Char& suspect, int n) {
  const std::string step = suspect.name + " topic " + std::to_string(n);
  if (!s.play->tap("option" + std::to_string(n))) return false;
  if (!s.play->waitForScreen(talk(), 10)) return false;
  EXPECT_EQ(talk()->conversation, V::OPTION_1 + static_cast<unsigned>(n - 1)) << step;
  s.play->wait(10);
  s.play->shot(step);
  return playOn(s, step, [&] { return onTheMenu(s); });
}

// The challenge button: conversation 2 in challenge mode, always the first
// option, its game won; the challenge solved at its end.
bool challenge(CaseScript& s, const Char& suspect) {
  const std::string step = suspect.name + " challenge";
  if (!s.play->tap("challenge") || !s.play->waitForScreen(talk(), 10)) return false;
  EXPECT_TRUE(talk()->challenge) << step;
  EXPECT_EQ(talk()->conversation, V::CHALLENGE) << step;
  s.play->wait(10);
  s.play->shot(step);
  if (!playOn(s, step, [&] { return onTheMenu(s); })) return false;
  s.play->shot(step + " solved");
  EXPECT_EQ(suspect.challengeStatus, Char::CHAL_SOLVED) << step;
  return suspect.challengeStatus == Char::CHAL_SOLVED;
}

// On the menu of a suspect: the topics not yet heard; while the challenge
// is still locked and a deduction is due, a topic again (its end brings the
// deduction); the challenge once it is open.
bool talkItThrough(CaseScript& s, const Char& suspect) {
  for (int n = 1; n <= kTopics; ++n) {
    EXPECT_TRUE(GameData::story->isTalkOptionUnlocked(static_cast<unsigned>(n))) << "topic " << n;
    if (!suspect.hasTalkedOptions.get(static_cast<std::size_t>(n - 1)) && !hearTopic(s, suspect, n))
      return false;
  }
  for (int again = 0; again < 7 && suspect.challengeStatus == Char::CHAL_NOT_FOUND &&
                      GameData::charList->getCharChallengeConditionMet();
       ++again)
    if (!hearTopic(s, suspect, 1)) return false;
  return suspect.challengeStatus != Char::CHAL_FOUND || challenge(s, suspect);
}

// From a main area: by the map to where the suspect stands (unless there
// already), a tap on them, the talk menu (after their first meeting and the
// deduction it brings, when they are new), everything they can be asked,
// and back to the area, where the story check may start the next chapter.
bool visit(CaseScript& s, const Stand& stand) {
  const auto suspect = GameData::charList->byID(stand.charID);
  const auto area = GameData::areaList->byID(stand.areaID);
  if (!suspect || !area) {
    ADD_FAILURE() << "no suspect " << stand.charID << " or area " << stand.areaID;
    return false;
  }
  if (s.play->top() != area->screen && s.travelTo(area->id) != area) {
    ADD_FAILURE() << "the map did not lead to " << area->name;
    return false;
  }
  for (int tries = 0; tries < 3 && !onTheMenu(s); ++tries) {
    if (!s.play->tap(suspect->name)) return false;
    if (!s.play->waitUntil(
            "a talk after the tap on " + suspect->name,
            [&] { return s.play->settled() && s.play->top() != area->screen; }, 60))
      return false;
    if (!playOn(s, suspect->name + " met",
                [&] { return onTheMenu(s) || (s.play->settled() && s.play->top() == area->screen); }))
      return false;
  }
  if (!onTheMenu(s)) return false;
  s.play->wait(5);
  s.play->shot(suspect->name + " talk menu");
  if (!talkItThrough(s, *suspect)) return false;
  // The story check comes 1 ms after the arrival: the chapter's
  // conversation may be on top before the area has settled.
  const auto backIn = [&] { return s.play->settled() && s.play->top() == area->screen; };
  if (!s.play->tap("back") ||
      !s.play->waitUntil(
          "back in " + area->name, [&] { return backIn() || s.play->top() == talk(); }, 120))
    return false;
  if (backIn()) s.play->wait(3);
  if (s.play->top() == talk()) {
    EXPECT_EQ(talk()->conversation, V::special(C::QUORVELL_CHAPTER_4));
    s.play->wait(20);
    s.play->shot("the chapter conversation");
    if (!playOn(s, "the chapter conversation", backIn)) return false;
  }
  s.play->wait(5);
  s.play->shot("back in " + area->name);
  return true;
}

}  // namespace

// ---- The stretch.

bool CaseScript::chapterThreeTalks() {
  // A suspect whose challenge waits on another's facts is visited again.
  for (int round = 0; round < 2; ++round) {
    for (const Stand& stand : kStands) {
      const auto suspect = GameData::charList->byID(stand.charID);
      if (suspect && !heardOut(*suspect) && !visit(*this, stand)) return false;
    }
  }
  EXPECT_EQ(GameData::story->chapter, 4) << "the chapter-3 gate";
  return GameData::story->chapter == 4;
}

// ---- Its development test.

namespace {

// A character's record in a slot on disk (slots keep records by row).
const SavedObject* savedChar(const SaveData& slot, std::uint32_t charID) {
  for (std::size_t row = 0; slot.charData && row < slot.charData->size(); ++row) {
    const auto record = GameData::charList->itemAt(row);
    if (record && record->id == charID) return &(*slot.charData)[row];
  }
  return nullptr;
}

}  // namespace

TEST_F(CaseScript, everySuspectHeardOutAndChallengedOpensChapterFour) {
  ASSERT_TRUE(newGameToTheDock());
  // STANDING IN for the stretches before: chapter 3 with the finds it
  // takes ("lunqmaw3"), every place visited with its notes, the outside
  // office's among them ("pimbrule"), typed over the Dock; and what the
  // shortcuts leave out: the suspects' visit to the clearing, the facts of
  // Echo's and Weybridge's first meetings, every clue's page looked at, the
  // chemistry's facts of the leggings and the poker, the journal shown to
  // Weybridge.
  play->type("lunqmaw3");
  play->type("pimbrule");
  ASSERT_EQ(GameData::story->chapter, 3);
  ZMChars::QUORVELL->info.set(1);
  for (const auto& [who, fact] : {std::pair{C::ID_ECHO, 0u}, {C::ID_ECHO, 1u}, {C::ID_WEYBRIDGE, 0u}})
    GameData::charList->findInfo(who, fact);
  for (const auto& item : GameData::clueList->items()) {
    auto clue = std::static_pointer_cast<Clue>(item);
    if (clue->hasFound) clue->hasLookedAt = true;
  }
  for (const auto& [clue, fact] : {std::pair{ZMClues::ID_BLACK_LEGGINGS, 2u},
                                   {ZMClues::ID_FIREPLACE_POKER, 1u},
                                   {ZMClues::ID_BLACK_LEGGINGS, 4u}})
    GameData::clueList->findInfo(clue, fact);
  ZMChars::WEYBRIDGE->hasShownClue.set(ZMClues::ID_EXPLORERS_JOURNAL);
  // The map, found by the shortcut, is on from the next arrival.
  ASSERT_TRUE(walkTo(GameData::areaList->byID(A::ID_AREA_B_Entrance)->name));

  ASSERT_TRUE(chapterThreeTalks());

  EXPECT_EQ(GameData::story->chapter, 4);
  ASSERT_TRUE(std::dynamic_pointer_cast<AreaScreen>(play->top())) << "a main area on top";
  EXPECT_TRUE(play->settled());
  const auto slot = slotOnDisk(1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->storyChapter, 4);
  EXPECT_EQ(slot->challenges, 7u);
  for (const Stand& stand : kStands) {
    const auto suspect = GameData::charList->byID(stand.charID);
    SCOPED_TRACE(suspect->name);
    EXPECT_EQ(suspect->challengeStatus, Char::CHAL_SOLVED);
    const SavedObject* saved = savedChar(*slot, stand.charID);
    ASSERT_TRUE(saved);
    const SavedValue* status = saved->find("challengeStatus");
    ASSERT_TRUE(status && std::holds_alternative<std::uint32_t>(*status));
    EXPECT_EQ(std::get<std::uint32_t>(*status), Char::CHAL_SOLVED) << "on disk";
    const SavedValue* topics = saved->find("hasTalkedOptions");
    ASSERT_TRUE(topics && std::holds_alternative<BoolList>(*topics));
    for (std::size_t n = 0; n < kTopics; ++n) {
      EXPECT_TRUE(suspect->hasTalkedOptions.get(n)) << "topic " << n + 1;
      EXPECT_TRUE(std::get<BoolList>(*topics).get(n)) << "topic " << n + 1 << " on disk";
    }
  }
}

}  // namespace zmtest
