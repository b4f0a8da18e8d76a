#pragma once
// TalkingOptionsScreen: the talk menu of a met character (docs/conversations.md).
// One shared instance (GameScreens::TALKING_OPTIONS); callers set the
// character and push it.
//
// The menu is the main clip of "talk/TalkingTreeGraphic", a fresh copy on
// every arrival, standing on the viewport's bottom edge. Its buttons
// (option1 to option4, presentClue, presentProfile, challenge) show one of
// five state frames, rebuilt from the case state on every arrival: 1 locked,
// 2 new, 3 seen, 4 pressed (a finger is down on an open button), 5 done. A
// topic opens its conversation on the conversation screen; the present
// buttons open the clue or profile picker and the choice opens the answer
// (the character's own, else the next generic reply, or a screen that
// answers the clue, see PresentedClueScreen); the challenge opens the
// challenge conversation, or plays the locked animation; back pops. A topic
// whose conversation the character does not have is locked (traced once).
// A topic is marked heard once its conversation has begun to play (seen on
// the return here); the shown marks are set when the choice is made. Every
// arrival saves the game.
//
// Sections: construction and the hooks; the buttons; the actions; the
// picker choices.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/chars/char.h"
#include "library/screens/screens/vector_screen.h"
#include "runtime/display/movie_clip.h"

class AbstractMenuScreen;
class ScreenManager;

class TalkingOptionsScreen : public VectorScreen {
 public:
  // The movie: movie folder + MOVIE + movie extension, under the asset key.
  static constexpr const char* MOVIE = "talk/TalkingTreeGraphic";
  static constexpr const char* MOVIE_KEY = "talkingOptions";
  // Button state frames.
  static constexpr int STATE_LOCKED = 1;
  static constexpr int STATE_NEW = 2;
  static constexpr int STATE_SEEN = 3;
  static constexpr int STATE_PRESSED = 4;
  static constexpr int STATE_DONE = 5;
  // The `inner` clip of a locked button rests on this frame; the locked tap
  // of the challenge plays it from the other.
  static constexpr int INNER_LOCKED_FRAME = 20;
  static constexpr int INNER_PLAY_FROM = 2;
  // The pickers slide in from the left.
  static constexpr double PICKER_SLIDE_SECONDS = 0.5;
  // The character whose clue picker shows the slime overlays.
  static constexpr std::uint32_t SLIME_CHAR_ID = 9;

  TalkingOptionsScreen();
  ~TalkingOptionsScreen() override;

  // The character talked to; callers set it before the push.
  std::shared_ptr<Char> char_;

  void load() override;
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

  // The pickers' choices (their onSelect): the picker is popped without
  // showing this menu, and the answer is pushed straight over the picker.
  void onSelectClue(int clueID, ScreenManager& screenManager);
  void onSelectChar(int charID, ScreenManager& screenManager);

  // While shown: the menu clip (none when the movie did not load), and the
  // state frame of a button (0 for a button the clip lacks).
  const std::shared_ptr<rt::display::MovieClip>& menuClip() const { return _menu; }
  int buttonState(std::string_view name) const;

 private:
  struct Button {
    std::string name;
    std::shared_ptr<rt::display::MovieClip> clip;
    int state = STATE_LOCKED;
  };

  // Shows the state frame and wires the finger and the tap; a locked button
  // runs `lockedTap` (when given) and shows no pressed frame.
  void createButton(const std::string& name, int state, std::function<void()> tap,
                    std::function<void()> lockedTap = {});
  void removeButtons();
  std::shared_ptr<rt::display::MovieClip> menuChild(std::string_view name) const;
  int topicState(unsigned topic);
  int challengeState() const;
  void showPortraitAndHint();

  void onClickTopic(unsigned topic);
  void onClickPresentClue();
  void onClickPresentProfile();
  void onClickChallenge();
  void onClickChallengeLocked();
  void onClickBack();
  // A picker set to report to a choice, slid in from the left.
  using Choice = void (TalkingOptionsScreen::*)(int id, ScreenManager& screenManager);
  void pushPicker(const std::shared_ptr<AbstractMenuScreen>& picker, Choice choice);

  // The conversation screen set to this character and a conversation,
  // pushed without a transition.
  void pushConversation(ScreenManager& manager, std::uint32_t conversation, bool isReplaying,
                        bool challenge = false);
  // Whether the character's entry for a conversation is a frame.
  bool hasFrame(std::uint32_t conversation) const;
  // Pops the picker unshown; with nothing to show (no character, a bad id)
  // pops it back to this menu instead and gives false.
  bool leavePicker(const char* where, int id, ScreenManager& manager);
  // The conversation answering an item shown: the replay flag is the item's
  // shown mark, read before it is set; the character's own answer when it
  // has a frame, else the next generic one.
  void answer(ScreenManager& manager, BoolList& shownTo, std::uint32_t id, std::uint32_t conversation,
              unsigned (*nextGeneric)());

  // The topic chosen last, marked heard on the return once the
  // conversation screen has played it.
  void markTopicHeard();

  std::shared_ptr<rt::display::MovieClip> _menu;
  unsigned pendingTopic_ = 0;
  std::shared_ptr<Char> pendingChar_;
  // Characters and topics whose missing conversation was traced.
  std::set<std::pair<std::uint32_t, unsigned>> tracedMissing_;
  std::vector<Button> _buttons;
  std::shared_ptr<rt::display::MovieClip> _back;
};
