/*
 * Shows one character's talk menu and turns each tap into a conversation, a picker or the way
 * back. Arriving builds the buttons from the case state; a tap sets up the shared conversation
 * screen and pushes it, or opens a picker whose choice comes back here through onSelect and ends
 * in the same push or in a screen that answers the clue. Callers set char_ before the push. A
 * tapped topic is remembered with its character and settled on the next arrival, before the topic
 * buttons are drawn. Leaving first drops the listeners and then, once gone, hands the movie back.
 */
#include "framework/screens/talking/talking_options_screen.h"

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/talking/presented_clue_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "framework/ui/press_look.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

namespace {

// Topics count from 1 and this table from 0: topic 3 is entry 2, "option3", conversation OPTION_1
// + 2 and mark 2 of hasTalkedOptions.
const char* const kTopicButtons[] = {"option1", "option2", "option3", "option4"};

// A menu with nothing to tap gives the player no way back: it leaves again
// this long after it has arrived.
constexpr double kLeaveEmptyMenuMs = 1;

}  // namespace

// ---- construction and the hooks ----

TalkingOptionsScreen::TalkingOptionsScreen() { shouldLoad = true; }

// The listeners are registered under this screen and the clips may be held elsewhere too, so they
// are taken off even if no exit hook ran.
TalkingOptionsScreen::~TalkingOptionsScreen() { removeButtons(); }

// The key filed here is the one enterStart fetches the clip by and exitFinish returns it under;
// the three must agree.
void TalkingOptionsScreen::load() {
  _assetsToLoad[MOVIE_KEY] = AssetManager::moviePath(MOVIE);
  VectorScreen::load();
}

// The clip goes up before the character is checked, so that a menu without a character still has
// its back button. Without the movie nothing is built, and enterFinish then finds no back button
// and leaves.
void TalkingOptionsScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  _menu = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(MOVIE_KEY));
  if (!_menu) {
    rt::trace("[TalkingOptionsScreen.enterStart] the menu movie is not loaded:", MOVIE);
    return;
  }
  // The clip's origin sits on the viewport's bottom edge: y -20 and height 640 put it at 620.
  const rt::Rectangle& view = ResizableStage::viewport;
  _menu->setY(view.y + view.height);
  graphic->addChild(_menu);

  ZM_CONTRACT(char_ != nullptr, "[TalkingOptionsScreen.enterStart]", "no character set");
  if (!char_) return;  // only the back button then
  // This must precede topicState, which reads the heard marks; otherwise the topic just played
  // would still be drawn as new.
  markTopicHeard();
  for (unsigned topic = 1; topic <= 4; ++topic)
    createButton(kTopicButtons[topic - 1], topicState(topic), [this, topic] { onClickTopic(topic); });
  // The present buttons have no state of their own; the seen frame serves as their resting look.
  createButton("presentClue", STATE_SEEN, [this] { onClickPresentClue(); });
  createButton("presentProfile", STATE_SEEN, [this] { onClickPresentProfile(); });
  createButton(
      "challenge", challengeState(), [this] { onClickChallenge(); }, [this] { onClickChallengeLocked(); });
  showPortraitAndHint();
}

// The back button is wired here and not in enterStart, so it cannot pop the screen while it is
// still arriving. It is kept apart from _buttons, so buttonState("back") gives 0.
void TalkingOptionsScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  _back = menuChild("back");
  if (_back) {
    _back->setMouseChildren(false);
    _back->addEventListener(EventType::Click, this, [this](Event&) { onClickBack(); });
  }
  // Saved after enterStart has settled the pending topic, so the new heard mark is in the save.
  GameData::saveToSlot();
  if (!_back) {
    rt::trace("[TalkingOptionsScreen.enterFinish] no back button; going back");
    // The pop waits for a timer so that it does not run inside the arrival itself. By then the
    // screen may have stopped or lost its manager, hence the second check.
    rt::setTimeout(
        kLeaveEmptyMenuMs,
        [this] {
          if (isRunning && screenManager) screenManager->popScreen();
        },
        lifetime().token());
  }
}

// The buttons go dead as the exit begins; a second tap during a transition would otherwise push
// another screen.
void TalkingOptionsScreen::exitStart(const Ptr& newScreen) {
  VectorScreen::exitStart(newScreen);
  removeButtons();
}

void TalkingOptionsScreen::exitFinish(const Ptr& newScreen) {
  VectorScreen::exitFinish(newScreen);
  rt::trace("[TalkingOptionsScreen.exitFinish]");
  removeButtons();
  // The parent is checked because the clip may no longer hang on this graphic. Dropping the
  // pointer afterwards makes menuClip() report none until the next arrival.
  if (_menu) {
    if (_menu->parent() == graphic.get()) graphic->removeChild(_menu);
    returnLoadedMovie(MOVIE_KEY, _menu);
    _menu.reset();
  }
}

// ---- the buttons ----

int TalkingOptionsScreen::buttonState(std::string_view name) const {
  for (const auto& b : _buttons)
    if (b.name == name) return b.state;
  return 0;
}

std::shared_ptr<MovieClip> TalkingOptionsScreen::menuChild(std::string_view name) const {
  auto clip = _menu ? _menu->child<MovieClip>(name) : nullptr;
  if (_menu && !clip) rt::trace("[TalkingOptionsScreen.menuChild] no clip in the menu:", name);
  return clip;
}

// Cheating opens a topic but does not get round the second test: without a frame to play it stays
// locked. With no story loaded, topics are locked unless cheating.
int TalkingOptionsScreen::topicState(unsigned topic) {
  const bool open =
      AbstractMenuScreen::isCheating || (GameData::story && GameData::story->isTalkOptionUnlocked(topic));
  if (!open) return STATE_LOCKED;
  if (!hasFrame(Conversations::OPTION_1 + topic - 1)) {
    // Nothing to play (a character met through its own script talks only
    // in specials): a topic that cannot be heard is not offered.
    if (tracedMissing_.insert({char_->id, topic}).second)
      rt::trace("[TalkingOptionsScreen.topicState]", char_->name, "has no conversation for topic", topic,
                "; it is shown locked");
    return STATE_LOCKED;
  }
  return char_->hasTalkedOptions.get(topic - 1) ? STATE_SEEN : STATE_NEW;
}

void TalkingOptionsScreen::markTopicHeard() {
  const unsigned topic = pendingTopic_;
  // Moving the pointer out clears the pending pair on every path, so an early return cannot leave
  // a topic to be credited on a later visit.
  const auto chosenBy = std::move(pendingChar_);
  pendingTopic_ = 0;
  if (topic == 0 || chosenBy != char_) return;
  // The conversation screen zeroes lastPlayed on a fresh arrival and sets it once the clip is
  // running, so an unplayable topic stays unheard. A branch taken on the way does not change it,
  // so the topic still counts.
  const auto& talking = GameScreens::TALKING();
  if (talking && talking->lastPlayed() == Conversations::OPTION_1 + topic - 1)
    char_->hasTalkedOptions.set(topic - 1);
}

int TalkingOptionsScreen::challengeState() const {
  if (AbstractMenuScreen::isCheating) return STATE_NEW;
  switch (char_->challengeStatus) {
    case Char::CHAL_FOUND:
      return STATE_NEW;
    case Char::CHAL_SOLVED:
      return STATE_DONE;
    default:  // no challenge, or still locked
      return STATE_LOCKED;
  }
}

// A button missing from the movie is skipped and gets no entry in _buttons. The state frame is
// shown before `inner` is looked up, since the children depend on the frame. A locked button
// returns before the press look is wired, so `tap` cannot reach it.
void TalkingOptionsScreen::createButton(const std::string& name, int state, std::function<void()> tap,
                                        std::function<void()> lockedTap) {
  auto clip = menuChild(name);
  if (!clip) return;
  _buttons.push_back({name, clip, state});
  clip->setMouseChildren(false);  // taps go to the button as a whole
  clip->gotoAndStop(state);
  if (state == STATE_LOCKED) {
    if (auto inner = clip->child<MovieClip>("inner")) inner->gotoAndStop(INNER_LOCKED_FRAME);
    if (lockedTap) clip->addEventListener(EventType::Click, this, [lockedTap](Event&) { lockedTap(); });
    return;
  }
  wirePressLook(*clip, this, STATE_PRESSED, state, [tap](Event&) { tap(); });
}

// Both exit hooks and the destructor call this; emptying the list and _back makes a repeated call
// do nothing.
void TalkingOptionsScreen::removeButtons() {
  for (const auto& b : _buttons) unwirePressLook(*b.clip, this);
  _buttons.clear();
  if (_back) _back->removeEventListener(EventType::Click, this);
  _back.reset();
}

// The portrait is picked by a frame label equal to the character's name, the hint by a frame
// number.
void TalkingOptionsScreen::showPortraitAndHint() {
  if (auto portrait = menuChild("character")) portrait->gotoAndStop(char_->name);
  if (auto hints = menuChild("hints")) {
    if (GameData::story)
      hints->gotoAndStop(static_cast<int>(GameData::story->getDialogueFrame(*char_)));
    else
      rt::trace("[TalkingOptionsScreen.enterStart] no story for the hint frame");
  }
}

// ---- the actions ----

void TalkingOptionsScreen::onClickTopic(unsigned topic) {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  // Read before the conversation runs: the mark is set on the return, so a first hearing is not
  // flagged as a replay.
  const bool heard = char_->hasTalkedOptions.get(topic - 1);
  pendingTopic_ = topic;
  pendingChar_ = char_;
  pushConversation(*screenManager, Conversations::OPTION_1 + topic - 1, heard);
}

void TalkingOptionsScreen::onClickPresentClue() {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  const auto& picker = GameScreens::CLUE_SELECT();
  // The picker is one shared instance, so its marks and overlay are set for this character at each
  // opening; those of the last character would otherwise remain.
  picker->fadeOuts = char_->hasShownClue;
  picker->showSlime = char_->id == SLIME_CHAR_ID;
  pushPicker(picker, &TalkingOptionsScreen::onSelectClue);
}

void TalkingOptionsScreen::onClickPresentProfile() {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  const auto& picker = GameScreens::PROFILE_SELECT();
  picker->fadeOuts = char_->hasShownChar;
  pushPicker(picker, &TalkingOptionsScreen::onSelectChar);
}

// The picker keeps onSelect after it closes, so the callback holds this screen weakly and does
// nothing once it is gone. The member pointer lets one function serve both pickers.
void TalkingOptionsScreen::pushPicker(const std::shared_ptr<AbstractMenuScreen>& picker, Choice choice) {
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  picker->onSelect = [weak, choice](int id, ScreenManager& manager) {
    if (auto self = std::dynamic_pointer_cast<TalkingOptionsScreen>(weak.lock()))
      ((*self).*choice)(id, manager);
  };
  screenManager->pushScreen(picker, std::make_shared<SlideIn>(PICKER_SLIDE_SECONDS, true));
}

void TalkingOptionsScreen::onClickChallenge() {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  Audio::sfx->playShortAudioID(Sfx::TITLE_CHIME_NORMAL);
  // A solved challenge is still open to taps; it plays again as a replay.
  pushConversation(*screenManager, Conversations::CHALLENGE, char_->challengeStatus == Char::CHAL_SOLVED,
                   true);
}

void TalkingOptionsScreen::onClickChallengeLocked() {
  for (const auto& b : _buttons)
    if (b.name == "challenge")
      if (auto inner = b.clip->child<MovieClip>("inner")) inner->gotoAndPlay(INNER_PLAY_FROM);
  Audio::sfx->playShortAudioID(Sfx::CHALLENGE_LOCKED);
}

void TalkingOptionsScreen::onClickBack() {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::BACK);
  screenManager->popScreen();
}

// The conversation screen is shared and reads these fields when it arrives, so all of them are set
// before the push.
void TalkingOptionsScreen::pushConversation(ScreenManager& manager, std::uint32_t conversation,
                                            bool isReplaying, bool challenge) {
  const auto& talking = GameScreens::TALKING();
  talking->setChar(char_);  // first: it turns challenge mode off
  talking->conversation = conversation;
  talking->isReplaying = isReplaying;
  talking->challenge = challenge;
  manager.pushScreen(talking);
}

// False both for no entry and for an entry that is a screen; answer() then falls back to a generic
// reply.
bool TalkingOptionsScreen::hasFrame(std::uint32_t conversation) const {
  const Char::Conversation* entry = char_->conversation(conversation);
  return entry && std::holds_alternative<std::uint32_t>(*entry);
}

// ---- the picker choices ----

bool TalkingOptionsScreen::leavePicker(const char* where, int id, ScreenManager& manager) {
  // Checked before the callers cast the id to unsigned, where -1 would become 4294967295. Id 0
  // passes.
  if (!char_ || id < 0) {
    rt::trace(where, "nothing to show:", id);
    manager.popScreen();  // back to this menu
    return false;
  }
  // The picker goes without this menu showing; the answer swaps straight
  // from the picker.
  manager.popScreen(nullptr, false);
  return true;
}

void TalkingOptionsScreen::answer(ScreenManager& manager, BoolList& shownTo, std::uint32_t id,
                                  std::uint32_t conversation, unsigned (*nextGeneric)()) {
  // Read before it is set; the other way round, every first showing would count as a replay.
  const bool shown = shownTo.get(id);
  shownTo.set(id);
  // Only a generic answer moves the rotation on.
  pushConversation(manager, hasFrame(conversation) ? conversation : nextGeneric(), shown);
}

void TalkingOptionsScreen::onSelectClue(int clueID, ScreenManager& manager) {
  if (!leavePicker("[TalkingOptionsScreen.onSelectClue]", clueID, manager)) return;
  const auto id = static_cast<std::uint32_t>(clueID);
  const std::uint32_t convo = Conversations::clue(id);
  const Char::Conversation* entry = char_->conversation(convo);
  const auto* screen = entry ? std::get_if<std::shared_ptr<AbstractScreen>>(entry) : nullptr;
  // A frame, a missing entry and an empty screen pointer all take the ordinary route through
  // answer().
  if (!screen || !*screen) {
    answer(manager, char_->hasShownClue, id, convo, &Conversations::clueGenericNext);
    return;
  }
  // This route bypasses answer(), so the shown mark is set here.
  char_->hasShownClue.set(id);
  // An unknown clue is passed on as none, which also clears the clue left from an earlier showing.
  auto clue = GameData::clueList ? GameData::clueList->byID(id) : nullptr;
  if (!clue) rt::trace("[TalkingOptionsScreen.onSelectClue] no clue", id);
  if (auto* taker = dynamic_cast<PresentedClueScreen*>(screen->get()))
    taker->clue = std::move(clue);
  else
    rt::trace("[TalkingOptionsScreen.onSelectClue] the screen answering", convo, "takes no clue");
  manager.pushScreen(*screen);
}

void TalkingOptionsScreen::onSelectChar(int charID, ScreenManager& manager) {
  if (!leavePicker("[TalkingOptionsScreen.onSelectChar]", charID, manager)) return;
  const auto id = static_cast<std::uint32_t>(charID);
  answer(manager, char_->hasShownChar, id, Conversations::profile(id), &Conversations::profileGenericNext);
}
