#pragma once
// TitleScreen: the first screen of the game and the one every game returns
// to (docs/title.md). Two stand-alone animations on the GPU list: the
// background ("img/menus/titleBG/titleBG", textures "t", with the fog
// timelines "fog1" and "fog2" and the logo "title") and the title itself
// ("img/menus/title/title", textures "i"), whose main timeline holds the
// pages:
//
//   frame  page         buttons
//   1      main page    playButton, mwdButton (maker's site),
//                       stavrinButton (sponsor's site), creditsButton
//   2-5    credits      backButton, moreButton
//   6      save slots   backButton; the slots saveSlot1..3 (SaveSlot) with
//                       their delete buttons delete1..3
//
// Opening a slot builds the case's tables afresh (the set-up operation),
// chooses the slot and goes through the headphones notice: a new game on to
// the intro video and the opening, a saved one on to the area it was in.
// Deleting asks first.
//
// A title that cannot be built has nothing to go back to: it tells the
// player which file is at fault and why (a desktop message box in a window,
// stderr always) and ends the game with exit code 1.
//
//   manager.pushScreen(std::make_shared<TitleScreen>(ZMGameAnd::setupGameData));
//   ...
//   manager.pushScreen(std::make_shared<TitleScreen>());   // keeps the operation
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/ui/dialogue_box.h"
#include "game/screens/title/save_slot.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/vrim/player/vrim_solo.h"

class TitleScreen : public GpuScreen {
 public:
  using SetupOperation = std::function<void()>;

  static constexpr const char* BACKGROUND_PATH = "img/menus/titleBG/titleBG";
  static constexpr const char* BACKGROUND_PREFIX = "t";
  static constexpr const char* TITLE_PATH = "img/menus/title/title";
  static constexpr const char* TITLE_PREFIX = "i";

  static constexpr int FRAME_MAIN = 1;
  static constexpr int FRAME_CREDITS_FIRST = 2;
  static constexpr int FRAME_CREDITS_LAST = 5;
  static constexpr int FRAME_SLOTS = 6;

  static constexpr const char* INTRO_VIDEO = "Intro pan down Cutscene";
  // The title's ambience is the woods' loop.
  static constexpr int TITLE_AMBIENCE = 6;
  static constexpr double TITLE_AMBIENCE_VOLUME = 1.5;
  static constexpr double TITLE_AMBIENCE_CROSSFADE = 2;
  static constexpr double HANDOVER_FADE_SECONDS = 1;
  // From the delete question's answer to the title taking touches again.
  static constexpr double TOUCHES_BACK_MS = 100;
  // What the player is told when the title cannot be built, then the file
  // and why.
  static constexpr const char* CANNOT_GO_ON_TITLE = "The game cannot go on";
  static constexpr const char* CANNOT_GO_ON_TEXT =
      "The title screen cannot be built, so the game ends; saved games are kept. The file at fault: ";

  // The web sites the two buttons of the main page open; settings of the
  // build (docs/title.md), set by the entry. Empty: the button does nothing.
  inline static std::string makerSiteAddress;
  inline static std::string sponsorSiteAddress;

  // Given an operation, keeps it for this and every later title screen;
  // made without one, the screen uses the one kept.
  explicit TitleScreen(SetupOperation setupGameData = nullptr);
  ~TitleScreen() override;

  static std::string deleteMessage(int slot);

  // Shows a page of the title animation and wires its buttons.
  void gotoFrame(int frame);
  // The page shown; 0 while none is.
  int frame() const { return _frame; }
  // The slot widget of slot 1 to 3 while the save-slot page is shown.
  const std::shared_ptr<SaveSlot>& saveSlot(int n) const;
  VrimSolo* background() const { return _background.get(); }
  VrimSolo* title() const { return _title.get(); }
  // The file the last load could not use and why; empty when both
  // animations were made.
  const std::string& failure() const { return _failure; }
  // The open delete question, if any.
  std::shared_ptr<DialogueBox> deleteDialogue() const { return _deleteBox.lock(); }

  void load() override;
  void unload() override;
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void update() override;
  void exitFinish(const Ptr& newScreen) override;

  // The operation kept, and none again (tests, the end of a session).
  static const SetupOperation& setupOperation() { return _setupGameData; }
  static void resetStatics();

 protected:
  // The screen a game goes on to when it has no area yet: a new opening
  // sequence (RaradIntroScreen), which ends in the Dock; none without a
  // Dock to end in.
  static std::shared_ptr<AbstractScreen> openingScreen();

  void onPlay();
  void onSlotsBack();
  void onCredits();
  void onCreditsBack();
  void onMore();
  void onMakerSite();
  void onSponsorSite();
  void onLoadSlot(int n);
  void onDeleteSlot(int n);

 private:
  // A button of a page and what a touch on it does.
  struct PageButton {
    const char* path;
    void (TitleScreen::*handler)();
  };
  // The buttons of a page (frame); none for a frame without a page.
  static std::span<const PageButton> buttonsOf(int frame);
  void unwirePage();
  void openWebSite(const std::string& address, const char* which);
  void startNewGame(int n);
  void continueGame(int n, const SaveData& record);
  void handOver(std::shared_ptr<AbstractScreen> next);
  void touchesBackLater();
  // A question whose movie could not be shown calls nothing back: the title
  // takes touches again at once.
  void watchDeleteQuestion();
  // The title could not be built: the player is told and the game ends.
  void endTheGame();

  inline static SetupOperation _setupGameData;
  std::unique_ptr<VrimSolo> _background;
  std::unique_ptr<VrimSolo> _title;
  std::string _failure;
  int _frame = 0;
  std::array<std::shared_ptr<SaveSlot>, 3> _slots;
  std::weak_ptr<DialogueBox> _deleteBox;
  bool _asking = false;
};
