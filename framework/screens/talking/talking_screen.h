#pragma once
// TalkingScreen: the conversation screen, a vector screen over the area. One
// shared instance (GameScreens::TALKING); callers set the character first,
// then the conversation and the other fields, and push it without a
// transition:
//
//   auto talk = GameScreens::TALKING();
//   talk->setChar(ZMChars::HARPER);   // first: it turns challenge mode off
//   talk->conversation = Conversations::OPTION_2;
//   talk->isReplaying = true;
//   screenManager->pushScreen(talk);
//
// The character's talk movie ("movies/talk/" + name + ".json") holds one
// conversation clip per frame of its main clip; the character table gives
// the frame of each conversation. The clip's frame labels drive it: spoken
// lines, questions, branches, requests to present a clue, a profile or an
// area, games, music, title cards (docs/conversations.md).
//
// While the screen waits on a picker or a game it stays loaded under it
// (runInBackground) and comes back where it stopped. A game that leaves
// without reporting (its back button, files it cannot read, a journey by
// the map) ends the wait: the game's onComplete is cleared and the
// conversation is left as by its back button, or unloaded with the screens
// under the map.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/chars/char.h"
#include "framework/screens/talking/conversation_labels.h"
#include "framework/screens/talking/game_result.h"
#include "library/screens/screens/vector_screen.h"
#include "runtime/display/movie_clip.h"

class TalkingScreen : public VectorScreen {
 public:
  // Chime levels of title cards.
  static constexpr int TITLE_NORMAL = 1;
  static constexpr int TITLE_DRAMATIC = 2;
  static constexpr int TITLE_INTENSE = 3;

  // Music piece of challenge conversations, by music-table id. The case's
  // music table sets it to 0, an id that names no piece, so a challenge
  // conversation keeps the music that is playing.
  inline static int challengeMusicID = 0;

  // Where the clip and the replay button stand, in design units.
  static constexpr double CLIP_Y = 40;
  static constexpr double CLIP_SCALE = 1.07;
  static constexpr double REPLAY_BUTTON_X = -182;    // times the clip's scale
  static constexpr double REPLAY_BUTTON_INSET = 20;  // above the viewport's bottom
  // Music and ambience: volumes and seconds.
  static constexpr double MUSIC_VOLUME = 0.3;
  static constexpr double CHALLENGE_MUSIC_VOLUME = 0.5;
  static constexpr double MUSIC_CROSSFADE = 0.7;
  static constexpr double LABEL_MUSIC_VOLUME = 0.5;
  static constexpr double LABEL_MUSIC_FADE = 0.4;
  static constexpr double TITLE_MUSIC_FADE = 0.5;
  static constexpr double AMBIENT_VOLUME = 0.7;
  static constexpr double AREA_AMBIENT_VOLUME = 1.5;
  static constexpr double AMBIENT_FADE = 0.7;
  // Pickers slide in from the left and back out to it.
  static constexpr double PICKER_SLIDE = 0.5;
  // The play control's frames.
  static constexpr int PLAY_CONTROL_PLAYING = 1;
  static constexpr int PLAY_CONTROL_PAUSING = 3;
  static constexpr int PLAY_CONTROL_RESUMED = 4;

  TalkingScreen();
  ~TalkingScreen() override;

  // The character whose movie plays. Setting it turns challenge mode off,
  // so callers set the character before `challenge`.
  void setChar(std::shared_ptr<Char> character) {
    char_ = std::move(character);
    challenge = false;
  }
  const std::shared_ptr<Char>& getChar() const { return char_; }

  // Conversation id; its entry in the character's conversations is the
  // frame of the movie that holds the conversation clip.
  std::uint32_t conversation = 0;
  bool challenge = false;
  // The end only pops. Reset once the screen has left.
  bool alwaysPop = false;
  // Chime of title cards. Reset to TITLE_NORMAL once the screen has left.
  int titleLevel = TITLE_NORMAL;
  // Heard before: the replay back button shows. Reset once the screen has left.
  bool isReplaying = false;
  // Conversations the three options of a branch frame switch to.
  std::uint32_t branch1 = 0;
  std::uint32_t branch2 = 0;
  std::uint32_t branch3 = 0;
  // Told the raw label of the current frame on every frame that has one.
  std::function<void(const std::string& label)> frameIDHandler;
  // The player left through a back button or answered a challenge wrongly;
  // cleared at every arrival.
  bool backOut = false;

  // The asset path of a character's talk movie.
  static std::string moviePath(std::string_view charName);

  void load() override;
  // Unloaded while kept in the background (the stack was cleared under a
  // picker or a game), the screen forgets its clip: it arrives fresh next.
  void unload() override;
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

  // --- reached by other screens -------------------------------------------
  // The report-back of a game this screen opened: pops the game and plays
  // on. Ignored (traced) when the screen is not waiting for a game.
  void onCompleteMinigame(const std::optional<GameResult>& result, ScreenManager& screenManager);
  // The picker callbacks of a presentation: pop the picker and play on.
  void onSelectInfo(int id, ScreenManager& screenManager);
  void onBackInfo(ScreenManager& screenManager);
  // Leaving early, through any back button of the screen.
  void onClickBack(rt::display::Event& e);

  // --- what it shows ---------------------------------------------------------
  const std::shared_ptr<rt::display::MovieClip>& convo() const { return _convo; }
  const std::shared_ptr<rt::display::MovieClip>& playControl() const { return playControl_; }
  const LabelTables& labels() const { return labels_; }
  bool isPaused() const { return paused_; }
  // The conversation that last arrived and began to play (0 when the last
  // one could not be played): the talk menu marks a topic heard by it.
  std::uint32_t lastPlayed() const { return lastPlayed_; }
  // Waiting for an option, continue or back button.
  bool inOptionMode() const { return optionMode_; }
  const std::optional<std::string>& currentChoice() const { return _currentChoice; }
  bool choiceIsRight() const { return _correctChoice; }
  // The ids the present frame being answered accepts.
  const std::vector<std::int64_t>& correctInfo() const { return _correctInfo; }
  // The shared replay back button (none before the first replayed
  // conversation).
  static const rt::display::DisplayObjectPtr& replayButton() { return replayButton_; }
  // Tests: no replay button.
  static void resetStatics();

 protected:
  // --- the screen around the clip --------------------------------------------
  // Shows the conversation clip of `conversation`, from `main` or, without
  // it, from the main clip already shown. False (traced) when there is none
  // to show or the clip cannot be played.
  bool setConversationClip(std::shared_ptr<rt::display::MovieClip> main = nullptr);
  void endConversation();
  void playMinigame(std::int64_t areaID);
  void selectInfo(LabelKind kind, const std::string& label);

  // --- the label interpreter ---------------------------------------------------
  void onEnterFrame();
  void onFrameConstructed();
  void onClick(rt::display::Event& e);
  void startOptions();
  void onClickOption(int option, rt::display::Event& e);
  void startTitle();
  void onClickContinue(rt::display::Event& e);
  void playMusic(std::string_view label);
  void pausePlayControl();
  void resumePlayControl();
  void playPlayControl();
  void jumpToNextLine();
  void replayLastLine();

 private:
  enum class Waiting { Nothing, PresentButton, Picker, Game };

  // Acts on the label of the frame after the current one: each frame while
  // playing, or once when a tap resumes a paused clip.
  void actOnLabelAhead(const std::shared_ptr<rt::display::MovieClip>& clip, bool byTap);
  void resumeByTap();
  void fastForward();
  void continueTitle();
  void onClickPresent(LabelKind kind);
  void playConversationMusic();
  void readPlayControl();
  void handleMarker();
  void playFrom(int frame);
  // Stops following the clip (its labels, markers and taps) while the
  // screen waits on a present button or a game, from the frame shown.
  void holdFor(Waiting what);
  // The screen cannot play the conversation: it leaves as a back button
  // would, without the sound.
  void abandon(std::string_view where, std::string_view why);
  // backOut set, nothing waiting, popped; none of the end steps run.
  void leaveEarly();
  // Stops waiting for the game it opened, which left without a report:
  // traced, and the game's onComplete cleared.
  void giveUpGame(std::string_view where, std::string_view what);
  // Stops the clip on a frame; false when that ended the conversation.
  bool stopOn(const std::shared_ptr<rt::display::MovieClip>& clip, int frame);
  // The clip is still the one shown and the screen is not leaving.
  bool live(const std::shared_ptr<rt::display::MovieClip>& clip) const {
    return clip && _convo == clip && !leaving_;
  }
  // Lets go of the clip (giving the main clip back to its movie while it is
  // still loaded) and resets the fields of one visit.
  void leave(bool returnMovie);
  void attachClipHandlers();
  void detachClipHandlers();
  void attachTap();
  void detachTap();
  void attachReplayButton();
  void detachReplayButton();
  // Listens to taps on a child of the clip for the wait under way; false
  // when the clip has no child of that name.
  bool listenTo(std::string_view name, std::function<void(rt::display::Event&)> fn);
  void stopWaiting();

  std::shared_ptr<Char> char_;
  // The movie's main clip and the conversation clip shown.
  std::shared_ptr<rt::display::MovieClip> main_;
  std::shared_ptr<rt::display::MovieClip> _convo;
  int convoFrame_ = 0;  // the main clip's frame it came from
  std::string movieKey_;
  // The label tables (_frames and _frameIDs by frame).
  LabelTables labels_;
  std::shared_ptr<rt::display::MovieClip> playControl_;
  bool paused_ = false;
  bool optionMode_ = false;
  bool playControlPaused_ = false;
  std::optional<std::string> _currentChoice;
  bool _correctChoice = false;
  std::int32_t _lastClueFound = 0;
  std::vector<std::int64_t> _correctInfo;
  // The music and ambience were changed by this visit.
  std::uint32_t lastPlayed_ = 0;
  bool arrived_ = false;
  // Left for good (exitStart outside background mode) until the next arrival.
  bool leaving_ = false;
  Waiting waiting_ = Waiting::Nothing;
  int waitFrame_ = 0;                   // the frame a presentation or a game stopped on
  std::weak_ptr<AbstractScreen> game_;  // the game waited for
  std::vector<std::weak_ptr<rt::display::DisplayObject>> waitButtons_;
  std::weak_ptr<rt::display::DisplayObject> stage_;
  std::weak_ptr<rt::display::DisplayObject> lastMarker_;
  inline static rt::display::DisplayObjectPtr replayButton_;
};
