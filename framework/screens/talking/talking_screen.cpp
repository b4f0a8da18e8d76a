// The conversation screen.
//   1. construction, statics
//   2. the hooks: loading, arriving, leaving
//   3. setting up the conversation clip
//   4. the end of a conversation and leaving early
//   5. the hand-offs: games and presentations
//   6. the label interpreter: each frame, fact markers, taps
//   7. options, title cards, music, the play control, the two jumps
//   8. listeners
#include "framework/screens/talking/talking_screen.h"

#include <algorithm>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "framework/screens/minds/minds_screen.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_in.h"
#include "library/screens/transitions/slide_out.h"
#include "library/utils/functions/shuffle_array.h"
#include "runtime/core/trace.h"
#include "runtime/display/movie_file.h"
#include "runtime/display/stage.h"

using rt::display::DisplayObject;
using rt::display::DisplayObjectPtr;
using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

namespace {

// Instance names looked up in the conversation clips; the option buttons' names are built in
// startOptions. The last constant differs: it names a built-in symbol to instantiate.
constexpr std::string_view kBubble = "bubble";
constexpr std::string_view kPlayControl = "playControl";
constexpr std::string_view kBackButton = "backBtn";
constexpr std::string_view kContinueButton = "continueBtn";
constexpr std::string_view kReplayButtonSymbol = "DialogueBack";

// Area falls to the default, so callers must pass one of the three present kinds.
std::string_view presentButtonOf(LabelKind kind) {
  switch (kind) {
    case LabelKind::Clue:
      return "presentClueBtn";
    case LabelKind::Char:
      return "presentCharBtn";
    default:
      return "presentAreaBtn";
  }
}

// Games are left out on purpose of the caller's flow: a fast-forward pauses on the frame before a
// game, and the next tap opens it through actOnLabelAhead.
bool isPresentKind(LabelKind kind) {
  return kind == LabelKind::Clue || kind == LabelKind::Char || kind == LabelKind::Area;
}

// Gives null when the screen is gone or is of another class, so callbacks kept by clips, pickers
// and games can outlive this screen.
template <class Screen>
std::shared_ptr<TalkingScreen> lockTalking(const std::weak_ptr<Screen>& weak) {
  return std::dynamic_pointer_cast<TalkingScreen>(weak.lock());
}

}  // namespace

// --- 1. construction, statics -------------------------------------------------

TalkingScreen::TalkingScreen() { shouldLoad = true; }

// The stage, the static replay button and the clip can outlive this screen, so everything
// registered on them is taken back here, including the script on the clip's last frame.
TalkingScreen::~TalkingScreen() {
  detachReplayButton();
  detachTap();
  detachClipHandlers();
  stopWaiting();
  if (_convo) _convo->clearFrameScript(_convo->totalFrames());
}

std::string TalkingScreen::moviePath(std::string_view charName) {
  return AssetManager::moviePath("talk/" + std::string(charName));
}

// The replay button is shared by all instances. It leaves its parent before the pointer is
// dropped, and the next replay creates a new one.
void TalkingScreen::resetStatics() {
  if (replayButton_)
    if (auto parent = replayButton_->parentShared()) parent->removeChild(replayButton_);
  replayButton_.reset();
}

// --- 2. the hooks ---------------------------------------------------------------

void TalkingScreen::load() {
  // The key is kept for the whole showing: leave() must return the movie under the name it was
  // loaded by, even if char_ has been changed since.
  movieKey_ = char_ ? char_->name : std::string();
  if (char_)
    _assetsToLoad[movieKey_] = moviePath(movieKey_);
  else
    rt::trace("[TalkingScreen.load] no character is set; nothing to load");
  VectorScreen::load();
}

void TalkingScreen::unload() {
  VectorScreen::unload();
  // Unloaded while kept in the background (the stack was cleared or the
  // screen dropped under another): the next arrival is a fresh one.
  if (!runInBackground) return;
  runInBackground = false;
  // Taking the callback off the game keeps a later end of that game from reporting to a
  // conversation that no longer exists.
  if (waiting_ == Waiting::Game) giveUpGame("[TalkingScreen.unload]", "was dropped from under the game");
  waiting_ = Waiting::Nothing;
  stopWaiting();
  detachClipHandlers();
  // The base unload has already run, so the movie is dropped and not handed back.
  leave(false);
}

void TalkingScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  backOut = false;
  // This flag separates a return from a fresh arrival, and waiting_ tells how the return came
  // about. Whoever takes a result sets waiting_ to Nothing before popping; still finding Game here
  // therefore means that no report came.
  if (runInBackground) {
    if (waiting_ == Waiting::Game) {
      // The game left without reporting (its back button, files it could
      // not read): the conversation is left as by its own back button.
      giveUpGame("[TalkingScreen.enterStart]", "is back while the game it opened has not reported");
      leaveEarly();
      return;
    }
    // Back from a picker or a game. The clip may play at once (a picker
    // slides away for half a second before this screen has arrived), so its
    // labels and markers are followed from now on.
    if (waiting_ == Waiting::Nothing) attachClipHandlers();
    return;
  }
  // Reset before the first check that can fail. An abandoned arrival then leaves lastPlayed_ at 0,
  // so the talk menu does not mark the topic heard, and arrived_ false, so exitStart leaves the
  // ambient sound alone.
  arrived_ = false;
  lastPlayed_ = 0;
  leaving_ = false;
  waiting_ = Waiting::Nothing;
  paused_ = optionMode_ = playControlPaused_ = false;
  if (!char_) {
    abandon("[TalkingScreen.enterStart]", "no character is set");
    return;
  }
  auto main = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(movieKey_));
  if (!main) {
    abandon("[TalkingScreen.enterStart]", moviePath(movieKey_) + " is not loaded");
    return;
  }
  // Done before any sound is touched, so a conversation that cannot be played leaves the music and
  // ambience as they were.
  if (!setConversationClip(main)) {
    abandon("[TalkingScreen.enterStart]",
            "conversation " + std::to_string(conversation) + " cannot be played");
    return;
  }
  // The position must be stored before the next line puts on the conversation's own music.
  Audio::music->storeLongAudioPosition();
  playConversationMusic();
  Audio::ambient->fadeLongAudio(AMBIENT_VOLUME, AMBIENT_FADE);
  arrived_ = true;
  // Branches and failure replies change `conversation` later but not this, so it keeps the number
  // the conversation was opened with, which the talk menu compares.
  lastPlayed_ = conversation;
  _currentChoice.reset();
  _correctChoice = false;
  // endConversation compares this with the value at the end to tell whether a clue was found on
  // the way.
  _lastClueFound = GameData::clueList ? GameData::clueList->lastFound : 0;
  if (isReplaying) {
    // Created on the first replay and then reused. Its x follows the clip's scale, so it keeps its
    // place beside the artwork; its listener waits for enterFinish.
    if (!replayButton_) replayButton_ = rt::display::instantiateBuiltin(kReplayButtonSymbol);
    if (replayButton_) {
      replayButton_->setX(REPLAY_BUTTON_X * _convo->scaleX());
      replayButton_->setY(ResizableStage::viewport.bottom() - REPLAY_BUTTON_INSET);
      graphic->addChild(replayButton_);
    }
  }
}

void TalkingScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  // The clip may already have run into a game or a present button while a picker slid away. Then
  // waiting_ is set, and the tap and clip handlers stay off.
  if (waiting_ == Waiting::Nothing) {
    attachTap();
    attachClipHandlers();
  }
  attachReplayButton();
  paused_ = false;
  // From here on a departure is final unless a picker or a game sets the flag again; the exit
  // hooks clean up when it is false.
  runInBackground = false;
}

void TalkingScreen::exitStart(const Ptr& newScreen) {
  VectorScreen::exitStart(newScreen);
  detachReplayButton();
  detachTap();
  detachClipHandlers();
  // Under a picker or a game the clip, its labels and waiting_ are kept for the return; just the
  // listeners are off.
  if (runInBackground) return;
  leaving_ = true;
  stopWaiting();
  waiting_ = Waiting::Nothing;
  if (_convo) {
    // The script goes before the clip is stopped for good, so that a clip on its way out cannot
    // end the conversation a second time.
    _convo->clearFrameScript(_convo->totalFrames());
    _convo->stopAll();
  }
  // The ambience was lowered after a successful arrival, so it is raised again in that case alone.
  if (arrived_) Audio::ambient->fadeLongAudio(AREA_AMBIENT_VOLUME, AMBIENT_FADE);
}

void TalkingScreen::exitFinish(const Ptr& newScreen) {
  VectorScreen::exitFinish(newScreen);
  if (!runInBackground) leave(true);
}

// Takes the clip off the display, then lets go of the movie. The settings alwaysPop, titleLevel
// and isReplaying last for one showing and return to their defaults, so callers set them before
// each push. `conversation` and `challenge` are not reset here.
void TalkingScreen::leave(bool returnMovie) {
  if (_convo)
    if (auto parent = _convo->parentShared()) parent->removeChild(_convo);
  if (main_ && returnMovie) returnLoadedMovie(movieKey_, main_);
  _convo.reset();
  main_.reset();
  playControl_.reset();
  labels_.clear();
  convoFrame_ = 0;
  if (replayButton_ && replayButton_->parent() == graphic.get()) graphic->removeChild(replayButton_);
  alwaysPop = false;
  titleLevel = TITLE_NORMAL;
  isReplaying = false;
  arrived_ = false;
}

// --- 3. the conversation clip ---------------------------------------------------

bool TalkingScreen::setConversationClip(std::shared_ptr<MovieClip> main) {
  // The old clip is taken down first, its end script included, so it cannot end the conversation
  // that follows. The new clip and labels are stored once every check has passed; on failure
  // _convo is empty and the callers abandon the screen. Called without a movie, as for branches
  // and failure replies, it goes on with main_.
  const auto previous = _convo;
  const int previousFrame = convoFrame_;
  stopWaiting();
  if (_convo) {
    _convo->stop();
    _convo->clearFrameScript(_convo->totalFrames());
    detachClipHandlers();
    if (auto parent = _convo->parentShared()) parent->removeChild(_convo);
  }
  _convo.reset();
  playControl_.reset();
  labels_.clear();
  convoFrame_ = 0;
  if (main) main_ = std::move(main);
  const std::string where = moviePath(movieKey_) + ": conversation " + std::to_string(conversation);
  if (!main_ || !char_) {
    rt::trace("[TalkingScreen.setConversationClip]", where, "has no movie to play");
    return false;
  }
  const Char::Conversation* entry = char_->conversation(conversation);
  const std::uint32_t* frame = entry ? std::get_if<std::uint32_t>(entry) : nullptr;
  // Frames count from 1: in a movie of 12 frames, entries 1 to 12 are accepted and 0 or 13 is
  // refused.
  if (!frame || *frame < 1 || static_cast<int>(*frame) > main_->totalFrames()) {
    rt::trace("[TalkingScreen.setConversationClip]", where, "has no frame in the movie");
    return false;
  }
  const int at = static_cast<int>(*frame);
  std::shared_ptr<MovieClip> clip;
  // The same conversation again (a branch to itself): the clip taken off the
  // main clip's frame is not put back there, so it is played again.
  const bool reused = previous && previousFrame == at && main_->currentFrame() == at;
  if (reused) {
    clip = previous;
  } else {
    // Stopping on the frame puts its children in place; the conversation clip is the lowest of
    // them.
    main_->gotoAndStop(at);
    clip = std::dynamic_pointer_cast<MovieClip>(main_->getChildAt(0));
  }
  const std::string onFrame = where + " (frame " + std::to_string(at) + ")";
  if (!clip) {
    rt::trace("[TalkingScreen.setConversationClip]", onFrame, "holds no conversation clip");
    return false;
  }
  LabelTables tables;
  tables.build(clip->currentLabels(), clip->totalFrames());
  // Checked on a local table, so a refused clip leaves labels_ empty.
  if (auto why = tables.problem()) {
    rt::trace("[TalkingScreen.setConversationClip]", onFrame + ": " + *why + "; it is not played");
    return false;
  }
  labels_ = std::move(tables);
  _convo = clip;
  convoFrame_ = at;
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  // The normal way a conversation ends: the clip reaches its last frame. The script is held by the
  // clip, so it refers to the screen weakly.
  _convo->setFrameScript(_convo->totalFrames(), [weak] {
    if (auto self = lockTalking(weak)) self->endConversation();
  });
  // Attached before the clip starts, so that labels and fact markers at its beginning are not
  // missed.
  attachClipHandlers();
  _convo->setY(CLIP_Y);
  if (!reused) {
    // The vertical scale is used for both axes. A clip played again already carries the factor:
    // applying 0.5 twice would shrink it to 0.25.
    const double scale = _convo->scaleY() * CLIP_SCALE;
    _convo->setScaleX(scale);
    _convo->setScaleY(scale);
  }
  _convo->gotoAndPlay(1);
  graphic->addChild(_convo);
  readPlayControl();
  // Speech is part of the clip, so the volume is set on each clip: speech 0.8 and master 0.5 give
  // 0.4.
  _convo->setSoundVolume(Audio::speech->volume() * Audio::masterVolume);
  return true;
}

void TalkingScreen::playConversationMusic() {
  if (challenge)
    Audio::music->playLongAudioID(challengeMusicID, CHALLENGE_MUSIC_VOLUME, MUSIC_CROSSFADE);
  else
    Audio::music->playLongAudioID(char_ ? static_cast<int>(char_->musicID) : 0, MUSIC_VOLUME,
                                  MUSIC_CROSSFADE);
}

// --- 4. the end and leaving early -------------------------------------------------

void TalkingScreen::endConversation() {
  paused_ = false;
  ScreenManager* manager = screenManager;
  if (!manager || !char_) {
    rt::trace("[TalkingScreen.endConversation] not shown; nothing to end");
    return;
  }
  // Popping or replacing the screen may drop the last other reference to it while this method
  // still runs.
  const auto keep = shared_from_this();
  // The story state is updated before the next screen is chosen, so it counts even with alwaysPop.
  // After that the first match wins: a deduction that opens a challenge, the talk menu after a
  // first meeting, the clue found last, and else a plain pop. A deduction or clue that cannot be
  // looked up falls through to the next case.
  if (challenge) char_->challengeStatus = Char::CHAL_SOLVED;
  bool firstMeeting = false;
  if (!char_->hasFound && GameData::charList) firstMeeting = GameData::charList->meetChar(char_->id);
  if (alwaysPop) {
    manager->popScreen();
    return;
  }
  if (auto opened = GameData::charList ? GameData::charList->getCharChallengeConditionMet() : nullptr) {
    auto mind = GameData::mindList ? GameData::mindList->byID(opened->challengeMindID) : nullptr;
    if (mind) {
      GameScreens::MIND()->mind = mind;
      manager->replaceScreen(GameScreens::MIND());
      return;
    }
    rt::trace("[TalkingScreen.endConversation] no deduction", opened->challengeMindID, "for the challenge of",
              opened->name);
  }
  if (firstMeeting && !AbstractMenuScreen::isCheating) {
    GameScreens::TALKING_OPTIONS()->char_ = char_;
    manager->replaceScreen(GameScreens::TALKING_OPTIONS());
    return;
  }
  // If lastFound was 5 on arrival and is 8 now, clue 8 is shown. With several clues found in one
  // conversation, that is the last of them.
  if (GameData::clueList && GameData::clueList->lastFound != _lastClueFound) {
    auto found = GameData::clueList->byID(static_cast<std::uint32_t>(GameData::clueList->lastFound));
    if (found) {
      // The screen below is not shown, because the clue slides in straight away. The local
      // `manager` is used on, as the pop may clear the member.
      manager->popScreen(nullptr, false);
      GameScreens::CLUE()->clue = found;
      manager->pushScreen(GameScreens::CLUE(), std::make_shared<SlideIn>(PICKER_SLIDE, true));
      return;
    }
  }
  manager->popScreen();
}

void TalkingScreen::onClickBack(Event& e) {
  // The stage listens for taps too; without this the same tap would go on to onClick.
  e.stopPropagation();
  Audio::sfx->playShortAudioID(Sfx::TALKING_CHOICE);
  leaveEarly();
}

void TalkingScreen::abandon(std::string_view where, std::string_view why) {
  rt::trace(where, why, "; the conversation is left");
  leaveEarly();
}

// The common way out for the back buttons, failed setups and games that did not report. The flags
// are cleared before the pop, since the exit hooks read runInBackground to decide whether to clean
// up.
void TalkingScreen::leaveEarly() {
  stopWaiting();
  optionMode_ = paused_ = false;
  backOut = true;
  // The screen leaves for good, so it is not kept in the background.
  runInBackground = false;
  waiting_ = Waiting::Nothing;
  if (screenManager) screenManager->popScreen();
}

// --- 5. games and presentations ------------------------------------------------------

void TalkingScreen::playMinigame(std::int64_t areaID) {
  if (!_convo) return;
  std::shared_ptr<Area> area;
  // The range is checked before the cast: -1 would turn into 4294967295 and larger numbers would
  // wrap round to some other area's id.
  if (GameData::areaList && areaID >= 0 && areaID <= UINT32_MAX)
    area = GameData::areaList->byID(static_cast<std::uint32_t>(areaID));
  const std::shared_ptr<AbstractScreen> screen = area ? area->screen : nullptr;
  auto* game = dynamic_cast<GameResultReporter*>(screen.get());
  if (!game || !screenManager) {
    rt::trace("[TalkingScreen.playMinigame] area", areaID,
              "has no game that reports back; the conversation plays on");
    // The clip stands on the game's own frame here, so playing on means the next one.
    playFrom(_convo->currentFrame() + 1);
    return;
  }
  // Set before the push, whose exit hooks would otherwise tear the conversation down.
  runInBackground = true;
  holdFor(Waiting::Game);
  game_ = screen;
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  const std::weak_ptr<AbstractScreen> weakGame = screen;
  // The game stores this function, so a strong pointer to the game inside it would keep the game
  // alive for good.
  game->onComplete = [weak, weakGame](const std::optional<GameResult>& result, ScreenManager& manager) {
    const auto self = lockTalking(weak);
    const auto reporter = std::dynamic_pointer_cast<GameResultReporter>(weakGame.lock());
    if (self) self->onCompleteMinigame(result, manager);
    // One report: opened again from its own area, the game takes its own
    // way out. This lets go of the function running now, so nothing of it
    // is touched after.
    if (reporter) reporter->onComplete = nullptr;
  };
  screenManager->pushScreen(screen);
}

void TalkingScreen::onCompleteMinigame(const std::optional<GameResult>& result, ScreenManager& manager) {
  // A late or repeated report finds waiting_ changed and is dropped.
  if (waiting_ != Waiting::Game || !_convo) {
    rt::trace("[TalkingScreen.onCompleteMinigame] not waiting for a game; the report is ignored");
    return;
  }
  // Cleared before the pop: enterStart would take a return with Game still set for a game that
  // left without reporting.
  waiting_ = Waiting::Nothing;
  game_.reset();
  const auto keep = shared_from_this();
  manager.popScreen();
  if (!_convo) return;
  if (!result) {
    // The clip goes on after the frame it was held on: a game on frame 40 leads to frame 41.
    playFrom(waitFrame_ + 1);
  } else {
    // Comparing the optional with false makes none and true both count as right; an explicit false
    // alone is wrong.
    _correctChoice = result->correct != false;
    if (!result->choice) {
      playFrom(waitFrame_ + 1);
    } else {
      _currentChoice = *result->choice;
      // Frame numbers start at 1, so 0 can stand for no such segment.
      if (const int at = labels_.frameOfChoice(*result->choice)) {
        playFrom(at);
      } else {
        rt::trace("[TalkingScreen.onCompleteMinigame] no segment", *result->choice,
                  "in the clip; it goes on at the next line");
        jumpToNextLine();
      }
    }
  }
  // jumpToNextLine may have ended the conversation or failed to set up a reply, leaving no clip to
  // update.
  if (!_convo) return;
  readPlayControl();
  playPlayControl();
}

// The pointer is locked before it is cleared, for the trace and to take the callback off. A game
// already destroyed is traced as gone.
void TalkingScreen::giveUpGame(std::string_view where, std::string_view what) {
  const auto screen = game_.lock();
  game_.reset();
  rt::trace(where, "the conversation", what, screen ? screen->traceName() : std::string("(gone)"),
            "; it waits no more");
  // Opened later from its own area, the game takes its own way out.
  if (auto* game = dynamic_cast<GameResultReporter*>(screen.get())) game->onComplete = nullptr;
}

void TalkingScreen::selectInfo(LabelKind kind, const std::string& label) {
  if (!_convo) return;
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  // The clip must already stand on the labelled frame, where the button is. Without one the player
  // could not go on, so the clip plays past the frame.
  if (!listenTo(presentButtonOf(kind), [weak, kind](Event&) {
        if (auto self = lockTalking(weak)) self->onClickPresent(kind);
      })) {
    const int at = _convo->currentFrame();
    rt::trace("[TalkingScreen.selectInfo] no", presentButtonOf(kind), "on frame", at, "of", label,
              "; the conversation plays on");
    playFrom(at + 1);
    return;
  }
  // "clue7$13" gives 7 and 13; onSelectInfo accepts either.
  _correctInfo = presentedIDsOf(label);
  holdFor(Waiting::PresentButton);
}

// Called with the clip stopped on the frame that waits; that frame is kept so the result can
// continue from it. With the listeners off, a tap elsewhere cannot resume the clip, and waiting_
// keeps enterFinish from attaching them again.
void TalkingScreen::holdFor(Waiting what) {
  pausePlayControl();
  detachTap();
  detachClipHandlers();
  waiting_ = what;
  waitFrame_ = _convo->currentFrame();
}

void TalkingScreen::onClickPresent(LabelKind kind) {
  // The button's listener goes first, so a quick second tap cannot push the picker twice.
  if (waiting_ != Waiting::PresentButton) return;
  stopWaiting();
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  std::shared_ptr<AbstractMenuScreen> picker;
  if (kind == LabelKind::Clue)
    picker = GameScreens::CLUE_SELECT();
  else if (kind == LabelKind::Char)
    picker = GameScreens::PROFILE_SELECT();
  else
    picker = GameScreens::NOTES_SELECT();
  const std::weak_ptr<AbstractScreen> weak = weak_from_this();
  // The pickers are shared with other screens, so both callbacks are set at each opening.
  picker->onSelect = [weak](int id, ScreenManager& manager) {
    if (auto self = lockTalking(weak)) self->onSelectInfo(id, manager);
  };
  picker->onBack = [weak](ScreenManager& manager) {
    if (auto self = lockTalking(weak)) self->onBackInfo(manager);
  };
  if (kind == LabelKind::Area) GameScreens::NOTES_SELECT()->showHere = false;
  if (!screenManager) return;
  // Kept loaded under the picker from now on only: until the button is
  // tapped a back tap leaves the conversation for good.
  runInBackground = true;
  waiting_ = Waiting::Picker;
  screenManager->pushScreen(picker, std::make_shared<SlideIn>(PICKER_SLIDE, true));
}

void TalkingScreen::onSelectInfo(int id, ScreenManager& manager) {
  if (waiting_ != Waiting::Picker) {
    rt::trace("[TalkingScreen.onSelectInfo] not waiting for a picker; the choice is ignored", id);
    return;
  }
  // Cleared before the pop, so that enterStart attaches the clip handlers again and the clip is
  // followed while the picker slides away.
  waiting_ = Waiting::Nothing;
  const auto keep = shared_from_this();
  manager.popScreen(std::make_shared<SlideOut>(PICKER_SLIDE, true));
  // With 7 and 13 wanted, 13 is accepted and 8 is not. The list can be emptied after a wrong
  // choice too: the replayed line leads back to the same label, and selectInfo fills it again.
  const bool accepted = std::find(_correctInfo.begin(), _correctInfo.end(), id) != _correctInfo.end();
  _correctInfo.clear();
  if (!_convo) return;
  // The clip plays while the picker slides away: the interpreter follows it.
  paused_ = false;
  if (accepted) {
    Audio::sfx->playShortAudioID(Sfx::ANSWER_RIGHT);
    playFrom(waitFrame_ + 1);
    readPlayControl();
    playPlayControl();
  } else {
    Audio::sfx->playShortAudioID(Sfx::ANSWER_WRONG);
    replayLastLine();
  }
}

// Going back counts as no answer: the line plays again as after a wrong choice, without the sound
// for one.
void TalkingScreen::onBackInfo(ScreenManager& manager) {
  if (waiting_ != Waiting::Picker) {
    rt::trace("[TalkingScreen.onBackInfo] not waiting for a picker; ignored");
    return;
  }
  waiting_ = Waiting::Nothing;
  const auto keep = shared_from_this();
  manager.popScreen(std::make_shared<SlideOut>(PICKER_SLIDE, true));
  _correctInfo.clear();
  if (!_convo) return;
  paused_ = false;
  replayLastLine();
}

// --- 6. the label interpreter -------------------------------------------------------

void TalkingScreen::onEnterFrame() {
  // The local pointer keeps the clip alive while a label swaps or drops _convo, and lets later
  // checks tell whether it is still the one being played.
  const auto clip = _convo;
  if (!live(clip)) return;
  if (!paused_) {
    const int at = clip->currentFrame();
    // Music is acted on when its own frame is reached. Other labels are read one frame early: with
    // "options" on frame 20, the clip is caught on 19 and put on 20.
    if (labels_.kind(at) == LabelKind::Music) playMusic(labels_.text(at));
    actOnLabelAhead(clip, false);
  }
  // The frame is read afresh, because acting on the label may have moved the clip or replaced it.
  // The handler is called while paused as well.
  if (frameIDHandler && live(_convo)) {
    const int at = _convo->currentFrame();
    if (labels_.has(at)) frameIDHandler(labels_.text(at));
  }
}

// Serves both the running clip and a tap that resumes a stopped one. The running clip needs no
// push into an ordinary frame, while a tap has to start it again. Past the last frame the kind is
// None and the default applies.
void TalkingScreen::actOnLabelAhead(const std::shared_ptr<MovieClip>& clip, bool byTap) {
  const int next = clip->currentFrame() + 1;
  const LabelKind kind = labels_.kind(next);
  switch (kind) {
    case LabelKind::Speech:
      // A line of speech marks the end of an option's segment. With a choice still set,
      // jumpToNextLine clears it or, after a wrong challenge answer, moves to a failure reply.
      if (_currentChoice)
        jumpToNextLine();
      else if (byTap)
        playFrom(next);
      break;
    case LabelKind::Options:
    case LabelKind::Branch:
      if (stopOn(clip, next)) startOptions();
      break;
    case LabelKind::Minigame:
      if (stopOn(clip, next)) playMinigame(minigameAreaOf(labels_.text(next)));
      break;
    case LabelKind::Title:
      // A tap resumes before a title card by playing on: the card then
      // comes up as the clip reaches it.
      if (!byTap) {
        if (stopOn(clip, next)) startTitle();
      } else {
        clip->play();
      }
      break;
    case LabelKind::Clue:
    case LabelKind::Char:
    case LabelKind::Area:
      if (stopOn(clip, next)) selectInfo(kind, std::string(labels_.text(next)));
      break;
    case LabelKind::Choice:
      // With "choice3" chosen, a "choice4" ahead belongs to another option and is skipped up to
      // the next speech; "choice3" plays on. With no choice set, any segment is skipped.
      if (_currentChoice != labels_.kindName(next))
        jumpToNextLine();
      else if (byTap)
        playFrom(next);
      break;
    default:
      if (!byTap && kind == LabelKind::Other && isChimeLabel(labels_.text(next)))
        Audio::sfx->playShortAudioID(Sfx::TITLE_CONTINUE);
      if (byTap) clip->play();
      break;
  }
}

// At this event the children of the new frame are in place, so its marker can be read.
void TalkingScreen::onFrameConstructed() { handleMarker(); }

void TalkingScreen::handleMarker() {
  if (!_convo) return;
  // Fact markers are recognised by the clip's lowest child. It is compared by ownership and not by
  // address, so a new object that reuses the memory of a destroyed one still counts as new.
  const DisplayObjectPtr lowest = _convo->getChildAt(0);
  if (!lowest) return;
  // The same object as the frame before is passed once: the registry
  // ignores the marker it handled last anyway.
  if (!lastMarker_.owner_before(lowest) && !lowest.owner_before(lastMarker_)) return;
  lastMarker_ = lowest;
  GameData::handleUpdate(lowest);
}

void TalkingScreen::onClick(Event&) {
  // Taps on the stage count while a speech bubble is up. On options and title cards the buttons
  // take them.
  if (optionMode_ || !live(_convo) || !_convo->getChildByName(kBubble)) return;
  if (paused_)
    resumeByTap();
  else
    fastForward();
}

void TalkingScreen::resumeByTap() {
  const auto clip = _convo;
  Audio::sfx->playShortAudioID(Sfx::TALKING_UNPAUSE);
  paused_ = false;
  // paused_ is already false here, so a label that stops the clip, such as options, can set it
  // again. If the clip was replaced on the way, the new one has its own play control.
  actOnLabelAhead(clip, true);
  if (!live(clip)) return;
  readPlayControl();
  resumePlayControl();
}

// Skips to the end of the current line and pauses there. From frame 10 with speech on 20, the clip
// is stepped frame by frame up to 19, so no fact marker is missed; the next tap then plays from
// 20.
void TalkingScreen::fastForward() {
  const auto clip = _convo;
  const int last = clip->totalFrames();
  int f = clip->currentFrame();
  while (true) {
    // To the frame before the next label, handing on every marker passed.
    while (!labels_.has(f) && f < last) {
      ++f;
      clip->gotoAndStop(f - 1);
      handleMarker();
    }
    // With no label left, a clip of 100 frames stops on 98: reaching the last frame would run the
    // script that ends the conversation. Very short clips stop on frame 1.
    if (!stopOn(clip, f >= last ? std::max(1, last - 2) : std::max(1, f - 1))) return;
    paused_ = true;
    const LabelKind kind = labels_.kind(f);
    const bool chime = kind == LabelKind::Other && isChimeLabel(labels_.text(f));
    if ((chime || kind == LabelKind::Music) && f < last) {
      // Passed on the way: the chime sounds or the music changes, and the
      // fast-forward goes on after it.
      paused_ = false;
      if (chime) {
        Audio::sfx->playShortAudioID(Sfx::TITLE_CONTINUE);
      } else {
        if (!stopOn(clip, f)) return;
        playMusic(labels_.text(f));
      }
      // Step past the label, or the loop would find the same one again: music on 20 puts the clip
      // on 21 and the search goes on from there.
      ++f;
      if (!stopOn(clip, f)) return;
      continue;
    }
    // These kinds need the player at once, so the clip moves onto the labelled frame, where the
    // buttons are. Before other labels it stays one frame short.
    if (kind == LabelKind::Options || kind == LabelKind::Branch) {
      if (stopOn(clip, f)) startOptions();
    } else if (kind == LabelKind::Title) {
      if (stopOn(clip, f)) startTitle();
    } else if (isPresentKind(kind)) {
      if (stopOn(clip, f)) selectInfo(kind, std::string(labels_.text(f)));
    }
    break;
  }
  // The label just handled may have left the screen or swapped the clip; the pause sound and look
  // would then be out of place.
  if (!live(clip)) return;
  Audio::sfx->playShortAudioID(Sfx::TALKING_PAUSE);
  readPlayControl();
  pausePlayControl();
}

// Moving the clip can run code, such as the end script on the last frame, that closes the
// conversation. On false the caller must return and leave the clip alone.
bool TalkingScreen::stopOn(const std::shared_ptr<MovieClip>& clip, int frame) {
  clip->gotoAndStop(frame);
  return live(clip);
}

// --- 7. options, title cards, music, the play control, jumps ----------------------------

void TalkingScreen::startOptions() {
  stopWaiting();
  if (!_convo) return;
  std::vector<DisplayObjectPtr> buttons;
  // Fewer than three buttons are fine; the missing ones are skipped and each handler keeps its own
  // number.
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "option" + std::to_string(n);
    if (listenTo(name, [this, n](Event& e) { onClickOption(n, e); }))
      buttons.push_back(_convo->getChildByName(name));
  }
  if (buttons.empty()) {
    rt::trace("[TalkingScreen.startOptions] no option buttons on frame", _convo->currentFrame(),
              "; the conversation plays on");
    stopWaiting();
    playFrom(_convo->currentFrame() + 1);
    return;
  }
  listenTo(kBackButton, [this](Event& e) { onClickBack(e); });
  // Option mode makes onClick ignore taps outside the buttons, so the player has to choose or go
  // back.
  optionMode_ = true;
  paused_ = true;
  if (!challenge) return;
  // So that the right answer is not always in the same place.
  std::vector<double> ys;
  for (const auto& b : buttons) ys.push_back(b->y());
  // The heights alone are dealt out again and each button keeps its number: 100, 160, 220 may
  // become 220, 100, 160, and option 1, now at 220, is still the right answer.
  ys = shuffleArray(ys);
  for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->setY(ys[i]);
}

void TalkingScreen::onClickOption(int option, Event& e) {
  e.stopPropagation();
  if (!_convo) return;
  Audio::sfx->playShortAudioID(Sfx::TALKING_CHOICE);
  stopWaiting();
  optionMode_ = paused_ = false;
  const int at = _convo->currentFrame();
  if (labels_.kind(at) == LabelKind::Branch) {
    // A branch leads to another conversation in the same movie, so no choice segment is looked
    // for.
    conversation = option == 1 ? branch1 : option == 2 ? branch2 : branch3;
    if (!setConversationClip())
      abandon("[TalkingScreen.onClickOption]",
              "branch conversation " + std::to_string(conversation) + " cannot be played");
    return;
  }
  // The segments are numbered on from the label right after the options: with "choice4" there,
  // option 3 gives 4 + 3 - 1, "choice6".
  const auto first =
      labels_.kind(at + 1) == LabelKind::Choice ? choiceNumberOf(labels_.kindName(at + 1)) : std::nullopt;
  if (!first) {
    rt::trace("[TalkingScreen.onClickOption] no choice label after the options on frame", at,
              "; the conversation plays on");
    playFrom(at + 1);
  } else {
    const bool right = option == 1;
    const std::string chosen = "choice" + std::to_string(*first + option - 1);
    if (challenge) {
      backOut = !right;
      Audio::sfx->playShortAudioID(right ? Sfx::ANSWER_RIGHT : Sfx::ANSWER_WRONG);
    }
    // Set before the clip plays on, because actOnLabelAhead skips segments that do not match the
    // current choice.
    _currentChoice = chosen;
    _correctChoice = right;
    if (const int segment = labels_.frameOfChoice(chosen)) {
      playFrom(segment);
    } else {
      rt::trace("[TalkingScreen.onClickOption] no segment", chosen,
                "in the clip; it goes on at the next line");
      jumpToNextLine();
    }
  }
  if (!_convo) return;
  readPlayControl();
  playPlayControl();
}

// Holds the clip on the card until its continue button is tapped. The music fades out under the
// chime for titleLevel; a level outside the three plays none. Without a continue button the card
// would hold the player for good, so it goes on by itself.
void TalkingScreen::startTitle() {
  stopWaiting();
  if (!_convo) return;
  optionMode_ = true;
  paused_ = true;
  const bool canContinue = listenTo(kContinueButton, [this](Event& e) { onClickContinue(e); });
  listenTo(kBackButton, [this](Event& e) { onClickBack(e); });
  rt::trace("[TalkingScreen.startTitle]", titleLevel);
  Audio::music->fadeOutAndStopLongAudio(TITLE_MUSIC_FADE);
  if (titleLevel == TITLE_NORMAL)
    Audio::sfx->playShortAudioID(Sfx::TITLE_CHIME_NORMAL);
  else if (titleLevel == TITLE_DRAMATIC)
    Audio::sfx->playShortAudioID(Sfx::TITLE_CHIME_DRAMATIC);
  else if (titleLevel == TITLE_INTENSE)
    Audio::sfx->playShortAudioID(Sfx::TITLE_CHIME_INTENSE);
  if (!canContinue) {
    rt::trace("[TalkingScreen.startTitle] no", kContinueButton, "on frame", _convo->currentFrame(),
              "; the title card goes on by itself");
    continueTitle();
  }
}

void TalkingScreen::onClickContinue(Event& e) {
  e.stopPropagation();
  continueTitle();
}

void TalkingScreen::continueTitle() {
  if (!_convo) return;
  Audio::sfx->playShortAudioID(Sfx::TITLE_CONTINUE);
  stopWaiting();
  optionMode_ = paused_ = false;
  playFrom(_convo->currentFrame() + 1);
  if (_convo) {
    readPlayControl();
    playPlayControl();
  }
  // The fade begun by startTitle may still be running, so the old track is stopped outright before
  // the conversation's music starts again.
  Audio::music->stopLongAudio();
  playConversationMusic();
}

void TalkingScreen::playMusic(std::string_view label) {
  // "music" has five characters. The rest is traced as written: "musicDETTHM2" gives "DETTHM2"
  // here and the piece name "DETTHM" below.
  const std::string_view raw = label.size() > 5 ? label.substr(5) : std::string_view();
  rt::trace("[TalkingScreen.playMusic]", raw);
  const std::string_view name = musicNameOf(label);
  rt::trace("[TalkingScreen.playMusic]", name);
  if (name == "SILENT") {
    Audio::music->fadeOutAndStopLongAudio(LABEL_MUSIC_FADE);
    return;
  }
  const auto& list = Audio::music->audioList();
  // Without a music list the id is 0.
  const unsigned id = list ? list->idOf(name) : 0u;
  Audio::music->playLongAudioID(static_cast<int>(id), LABEL_MUSIC_VOLUME, LABEL_MUSIC_FADE);
}

void TalkingScreen::readPlayControl() {
  // The control sits inside the speech bubble, which can be another object on another frame, so it
  // is looked up again after each jump.
  playControl_.reset();
  if (!_convo) return;
  if (auto bubble = _convo->child<rt::display::DisplayObjectContainer>(kBubble))
    playControl_ = bubble->child<MovieClip>(kPlayControl);
  if (playControl_) playControl_->gotoAndStop(PLAY_CONTROL_PLAYING);
}

// The flag keeps a second pause from restarting the pausing look. It is set even when the frame
// has no control, so pause and resume stay in step.
void TalkingScreen::pausePlayControl() {
  if (!playControlPaused_ && playControl_) playControl_->gotoAndStop(PLAY_CONTROL_PAUSING);
  playControlPaused_ = true;
}

void TalkingScreen::resumePlayControl() {
  if (playControlPaused_ && playControl_) playControl_->gotoAndStop(PLAY_CONTROL_RESUMED);
  playControlPaused_ = false;
}

// Like resumePlayControl but without the resumed look: used when the clip goes on by itself after
// an answer, a game or a card.
void TalkingScreen::playPlayControl() {
  if (playControlPaused_ && playControl_) playControl_->gotoAndStop(PLAY_CONTROL_PLAYING);
  playControlPaused_ = false;
}

void TalkingScreen::playFrom(int frame) {
  if (_convo) _convo->gotoAndPlay(frame);
}

void TalkingScreen::jumpToNextLine() {
  if (!_convo) return;
  const int last = _convo->totalFrames();
  int line = 0;
  // The search begins at the current frame and leaves out the last one. With no speech ahead, the
  // chosen segment was the end of the conversation.
  for (int f = _convo->currentFrame(); f < last; ++f)
    if (labels_.kind(f) == LabelKind::Speech) {
      line = f;
      break;
    }
  if (!line) {
    endConversation();
    return;
  }
  if (challenge && _currentChoice && !_correctChoice) {
    // A wrong answer: the rest is the next of the failure replies.
    _currentChoice.reset();
    // With this off, the end of the failure reply does not mark the challenge solved in
    // endConversation.
    challenge = false;
    conversation = Conversations::failureGenericNext();
    if (!setConversationClip())
      abandon("[TalkingScreen.jumpToNextLine]",
              "failure reply " + std::to_string(conversation) + " cannot be played");
    return;
  }
  playFrom(line);
  _currentChoice.reset();
}

void TalkingScreen::replayLastLine() {
  if (!_convo) return;
  // Searches backwards: held on frame 45 with the last speech label on 30, the clip plays again
  // from 30. With no speech before it, it starts from frame 1.
  int line = _convo->currentFrame();
  while (line > 1 && labels_.kind(line) != LabelKind::Speech) --line;
  playFrom(std::max(line, 1));
  _currentChoice.reset();
  // The line plays again, and so does the play control.
  readPlayControl();
  playPlayControl();
}

// --- 8. listeners --------------------------------------------------------------------

void TalkingScreen::attachClipHandlers() {
  if (!_convo) return;
  // Removing first keeps one pair of listeners, however often this is called; a setup and an
  // arrival can both attach to the same clip.
  detachClipHandlers();
  // The handlers use a bare `this`, so each checks the token first, in case an event is still
  // being delivered when the screen is destroyed.
  const rt::LifeToken alive = lifetime().token();
  _convo->addEventListener(EventType::EnterFrame, this, [this, alive](Event&) {
    if (!alive.expired()) onEnterFrame();
  });
  _convo->addEventListener(EventType::FrameConstructed, this, [this, alive](Event&) {
    if (!alive.expired()) onFrameConstructed();
  });
}

void TalkingScreen::detachClipHandlers() {
  if (!_convo) return;
  _convo->removeEventListener(EventType::EnterFrame, this);
  _convo->removeEventListener(EventType::FrameConstructed, this);
}

void TalkingScreen::attachTap() {
  detachTap();
  // The graphic has a stage while it is on display. The stage is remembered weakly, so detachTap
  // can still reach it after the graphic has been taken off.
  DisplayObject* stage = graphic->stage();
  if (!stage) return;
  stage_ = stage->weak_from_this();
  const rt::LifeToken alive = lifetime().token();
  stage->addEventListener(EventType::Click, this, [this, alive](Event& e) {
    if (!alive.expired()) onClick(e);
  });
}

void TalkingScreen::detachTap() {
  if (auto stage = stage_.lock()) stage->removeEventListener(EventType::Click, this);
  stage_.reset();
}

void TalkingScreen::attachReplayButton() {
  // The button is shared and kept after a replay, so it is wired when it hangs on this screen's
  // graphic and not otherwise.
  if (!replayButton_ || replayButton_->parent() != graphic.get()) return;
  const rt::LifeToken alive = lifetime().token();
  replayButton_->addEventListener(EventType::Click, this, [this, alive](Event& e) {
    if (!alive.expired()) onClickBack(e);
  });
}

void TalkingScreen::detachReplayButton() {
  if (replayButton_) replayButton_->removeEventListener(EventType::Click, this);
}

// Gives false when the current frame has no such child, and the caller picks a way on. An earlier
// listener is replaced, so a tap runs one handler. The button is noted for stopWaiting.
bool TalkingScreen::listenTo(std::string_view name, std::function<void(Event&)> fn) {
  const DisplayObjectPtr button = _convo ? _convo->getChildByName(name) : nullptr;
  if (!button) return false;
  const rt::LifeToken alive = lifetime().token();
  button->removeEventListener(EventType::Click, this);
  button->addEventListener(EventType::Click, this, [fn = std::move(fn), alive](Event& e) {
    if (!alive.expired()) fn(e);
  });
  waitButtons_.push_back(button);
  return true;
}

void TalkingScreen::stopWaiting() {
  // Buttons may be gone with their frame, so they are held weakly and skipped when expired.
  // Calling this with nothing noted does nothing.
  for (const auto& weak : waitButtons_)
    if (auto button = weak.lock()) button->removeEventListener(EventType::Click, this);
  waitButtons_.clear();
}
