#pragma once
// MindsScreen: the deduction screen (docs/deduction.md). One shared instance
// (GameScreens::MIND); callers set the deduction and push (or replace with)
// it without a transition:
//
//   GameScreens::MIND()->mind = GameData::mindList->byID(ZMMinds::ID_CHAPTER_1_TO_2);
//   screenManager->pushScreen(GameScreens::MIND());
//
// The player drags two of the eight items ("item1" to "item8" of the
// deduction graphic) into the two slots and turns the two reels ("joiner1",
// "joiner2"); confirm speaks the four-part sentence (item, first statement,
// item, second statement) on the speech track and compares it with the
// answer: no differing digit wins, one is near, more fail. A miss shows a
// remark in the remark box; every third closed remark brings the next hint.
// A story deduction's win pops the screen; a challenge deduction's win shows
// its unlock page and unlocks the suspect's challenge, and confirm then pops.
// The case-file button opens the case file; on return the screen is built
// afresh, keeping the hint and the miss count.
//
// The graphic is the main clip of "minds/MindsGraphic", one frame per
// deduction and one unlock frame per challenge deduction; the remark box is
// a CentralBox over the main clip of "centralboxes/CentralBoxMindGame",
// whose pages 1-5 are failure remarks, 6-8 near remarks and 9-15 the
// tutorial. While the screen is shown the GPU display list is hidden.
//
// Sections of the .cpp: the remark lines; construction and the hooks; the
// items (pressing, dragging, dropping, gliding); confirm and the sentence;
// remarks and hints; the win and the unlock page; the case-file button; the
// lip sync and the eyes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/minds/mind.h"
#include "framework/screens/minds/sentence_selector.h"
#include "library/screens/screens/vector_screen.h"
#include "runtime/core/geom.h"
#include "runtime/core/lifetime.h"
#include "runtime/core/tween.h"
#include "runtime/display/movie_clip.h"

class CentralBox;

class MindsScreen : public VectorScreen {
 public:
  // The movies: movie folder + stem + movie extension, each under its file
  // name (stem without folder, with the extension) as the asset key.
  static constexpr const char* MOVIE = "minds/MindsGraphic";
  static constexpr const char* BOX_MOVIE = "centralboxes/CentralBoxMindGame";
  static std::string movieKey(std::string_view movie);
  static std::string moviePath(std::string_view movie);

  static constexpr int NUM_ITEMS = 8;
  // The slot points in the deduction graphic's space, and how near an item
  // must be dropped to one (strictly) to land in it.
  static constexpr rt::Point SLOT_1{-344, 300};
  static constexpr rt::Point SLOT_2{97, 300};
  static constexpr double DROP_RADIUS = 100;
  // Every glide, home or into a slot (quadratic in and out).
  static constexpr double GLIDE_SECONDS = 0.2;

  // The remark box: its pages' clips lie in REMARK_FOLDER (+ name + ".mp3").
  static constexpr const char* REMARK_FOLDER = "audio/mind/centralbox/";
  static constexpr std::uint32_t NUM_REMARK_PAGES = 15;
  static constexpr std::uint32_t FIRST_FAILURE_PAGE = 1;
  static constexpr std::uint32_t NUM_FAILURE_PAGES = 5;
  static constexpr std::uint32_t FIRST_NEAR_PAGE = 6;
  static constexpr std::uint32_t NUM_NEAR_PAGES = 3;
  // The unlock clip: UNLOCK_FOLDER + the deduction's unlock clip + ".mp3".
  static constexpr const char* UNLOCK_FOLDER = "audio/mind/challenge/";
  // A hint every this many closed remarks.
  static constexpr unsigned MISSES_PER_HINT = 3;
  static constexpr double CASE_FILE_SLIDE_SECONDS = 0.5;

  // The lip sync: while talking, this many frames in a row below the quiet
  // level close the mouth; not talking, a level above the talk level opens
  // it.
  static constexpr double QUIET_LEVEL = 0.1;
  static constexpr double TALK_LEVEL = 0.5;
  static constexpr int QUIET_FRAMES = 2;
  static constexpr int MOUTH_SHUT = 3;
  static constexpr int MOUTH_OPEN = 6;
  static constexpr int EYES_FRAMES = 7;
  static constexpr double BLINK_CHANCE = 0.02;

  // One page of the remark box: its clip name (the spoken line in lower
  // case, without spaces and punctuation) and the line.
  struct RemarkLine {
    const char* clip;
    const char* line;
  };
  static const std::array<RemarkLine, NUM_REMARK_PAGES>& remarkLines();
  // The clip names by page - 1, as the remark box takes them.
  static std::vector<std::string> remarkClips();

  MindsScreen();
  ~MindsScreen() override;

  // The deduction to solve; set by the caller before each push.
  std::shared_ptr<Mind> mind;

  void load() override;
  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;
  // The lip sync and the eyes, while running.
  void update() override;

  // --- what the screen shows (while it is shown) ---
  const std::shared_ptr<rt::display::MovieClip>& deductionGraphic() const { return _mindsGraphic; }
  const std::shared_ptr<CentralBox>& remarkBox() const { return _centralBox; }
  SentenceSelector* reel1() const { return _joiner1.get(); }
  SentenceSelector* reel2() const { return _joiner2.get(); }
  // Item 0 to 7 ("item1" to "item8"); none when the graphic lacks it.
  std::shared_ptr<rt::display::DisplayObjectContainer> item(int id) const;
  rt::Point home(int id) const;
  // The item id in slot 1 or 2, -1 when empty; the item held, -1 for none.
  int slotOccupant(int slot) const;
  int draggedItem() const { return _dragged; }
  // The current hint index and the closed remarks since the last hint.
  unsigned currentHint() const { return _currentHint; }
  unsigned missCount() const { return _missCount; }
  bool onUnlockPage() const { return _onUnlockPage; }
  // Confirm was tapped and the spoken sentence has not ended.
  bool speaking() const { return _speaking; }
  bool talking() const { return _talking; }
  int quietFrames() const { return _quietFrames; }

 private:
  struct Item {
    int id = 0;
    std::shared_ptr<rt::display::DisplayObjectContainer> clip;
    rt::Point home;
    rt::TweenHandle glide;
    bool removed = false;
  };

  void takeParts();
  void listenToButtons();
  void stopListeningToButtons();
  void buildReels();
  void startReel(SentenceSelector& reel, int answerDigit);
  void registerItems();
  void releaseAll();

  // Items.
  bool atRest(const Item& item) const;
  void pressItem(int id);
  void dragStep();
  void dropItem();
  void endDrag();
  void glide(Item& item, rt::Point to);
  int& slotOf(int slot) { return slot == 1 ? _slot1 : _slot2; }

  // Confirm and the sentence.
  void onClickConfirm();
  void onSentenceSpoken(int differences);
  std::vector<std::string> spokenList() const;
  int differences() const;

  // Remarks and hints.
  void showRemark(std::uint32_t firstPage, std::uint32_t pages);
  void showPages(const std::vector<std::uint32_t>& pages);
  void onRemarkPage(std::uint32_t page);
  void playHint(unsigned hint, bool silent = false);
  void stopTalking();

  // The win.
  void win();
  void showUnlockPage();

  void onClickCaseFile();
  void setShown(const std::shared_ptr<rt::display::DisplayObject>& part, bool shown);
  void stopAt(const std::shared_ptr<rt::display::MovieClip>& clip, int frame);

  std::shared_ptr<rt::display::MovieClip> _mindsGraphic;
  rt::display::DisplayObjectPtr _centralBoxClip;
  std::shared_ptr<CentralBox> _centralBox;
  std::unique_ptr<SentenceSelector> _joiner1, _joiner2;
  std::vector<Item> _items;
  rt::display::DisplayObjectPtr _confirm, _caseFileBtn;
  std::shared_ptr<rt::display::MovieClip> _hints, _mouth, _eyes;
  rt::display::DisplayObjectPtr _bubble;

  int _slot1 = -1, _slot2 = -1;
  int _dragged = -1;
  rt::Point _grabOffset;
  std::weak_ptr<rt::display::DisplayObject> _dragStage;

  unsigned _currentHint = 0;
  unsigned _missCount = 0;
  bool _onUnlockPage = false;
  bool _speaking = false;
  bool _talking = false;
  int _quietFrames = 0;

  // Ended when the screen starts to leave: the spoken sentence's result
  // never reaches a leaving screen.
  rt::Lifetime sentenceLife_;
  // Ended when the screen has left: glides and remark handlers.
  rt::Lifetime shownLife_;
};
