// MindsScreen. Sections: the remark lines; construction and the hooks; the
// items (pressing, dragging, dropping, gliding); confirm and the sentence;
// remarks and hints; the win and the unlock page; the case-file button; the
// lip sync and the eyes.
#include "framework/screens/minds/minds_screen.h"

#include <algorithm>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/area/central_box.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/menu_info_screen.h"
#include "library/assets/asset_manager.h"
#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/app/application.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/core/trace.h"
#include "runtime/display/stage.h"

using rt::display::DisplayObjectContainer;
using rt::display::Event;
using rt::display::EventType;
using rt::display::MovieClip;

namespace {

// The deduction graphic as the deductions see it (handleSpecifics).
class ClipMindGraphic final : public MindGraphic {
 public:
  // Holds a plain reference, so it must not outlive the clip; enterStart makes one for a single
  // call.
  explicit ClipMindGraphic(MovieClip& clip) : clip_(clip) {}
  void gotoAndStopChild(std::string_view childName, int frame) override {
    // A name the graphic lacks is ignored, so a deduction may address children that exist only in
    // some frames.
    if (auto child = clip_.child<MovieClip>(childName)) child->gotoAndStop(frame);
  }

 private:
  MovieClip& clip_;
};

// The whole GPU display list, when there is an application to draw it.
void showGpuList(bool shown) {
  if (auto* app = rt::app::current()) app->gpu().setShown(shown);
}

// The answer's digit at a position, -1 where it has none.
int answerDigit(const std::string& answer, std::size_t at) {
  // With the answer "0213", position 1 gives 2 and position 4 gives -1. As -1 equals no filled
  // slot, an answer that is too short can never be matched by chance.
  if (at >= answer.size() || answer[at] < '0' || answer[at] > '9') return -1;
  return answer[at] - '0';
}

const std::string& entryAt(const std::vector<std::string>& list, int index) {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::string none;
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                     : none;
}

bool near(rt::Point a, rt::Point b, double radius) {
  // Compares squares and so needs no root. The edge itself is outside: an offset of 30 and 40 is
  // not near at a radius of 50.
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < radius * radius;
}

// A reel never starts on the right statement: it is drawn again until it
// shows another one, as long as the reel has another one to show.
constexpr int kReelStarts = 4;
// Bounds the draws in startReel, so that a run of bad luck cannot hold up the entry.
constexpr int kMostDraws = 64;
// An unsolvable deduction (none set, or its movie missing) goes back this
// long after it arrives.
constexpr double kLeaveUnsolvableMs = 1;

}  // namespace

// ---- the remark lines ----

const std::array<MindsScreen::RemarkLine, MindsScreen::NUM_REMARK_PAGES>& MindsScreen::remarkLines() {
  static const std::array<RemarkLine, NUM_REMARK_PAGES> lines = {{
      // 1-5: the sentence is wrong.
      {"nothatsnotit", "No, that's not it."},
      {"thatdoesntaddup", "That doesn't add up."},
      {"wrongthinkagain", "Wrong. Think again."},
      {"thatmakesnosenseatall", "That makes no sense at all."},
      {"imgettingnowherewiththat", "I'm getting nowhere with that."},
      // 6-8: one part of it is wrong.
      {"closebutnotquite", "Close, but not quite."},
      {"imnearlythere", "I'm nearly there."},
      {"almostonepartiswrong", "Almost. One part is wrong."},
      // 9-15: the tutorial.
      {"timetothinkthisthrough", "Time to think this through."},
      {"thesearemystraythoughts", "These are my stray thoughts."},
      {"draganytwoofthemintotheslotsatthebottom", "Drag any two of them into the slots at the bottom."},
      {"thenflickthroughtheconnectingstatementsinbetween",
       "Then flick through the connecting statements in between."},
      {"togethertheymakeasentence", "Together they make a sentence."},
      {"whenitsoundsrighttapconfirmtotryitout", "When it sounds right, tap confirm to try it out."},
      {"ifigetstuckillgivemyselfahint", "If I get stuck, I'll give myself a hint."},
  }};
  return lines;
}

std::vector<std::string> MindsScreen::remarkClips() {
  std::vector<std::string> out;
  // Keeps the table's order, because the remark box is given these clips by position and reports
  // page numbers back. Moving a line in the table changes what a page number says.
  for (const RemarkLine& r : remarkLines()) out.emplace_back(r.clip);
  return out;
}

std::string MindsScreen::movieKey(std::string_view movie) {
  // The key is the last part of the path plus the extension: "a/b" is kept under "b", and a name
  // without a slash is used whole.
  const std::size_t slash = movie.rfind('/');
  return std::string(slash == std::string_view::npos ? movie : movie.substr(slash + 1)) +
         std::string(AssetManager::kMovieExtension);
}

std::string MindsScreen::moviePath(std::string_view movie) {
  return AssetManager::moviePath(movie);
}

// ---- construction and the hooks ----

MindsScreen::MindsScreen() { shouldLoad = true; }

// Needed when the screen goes without an exitFinish. releaseAll can run a second time without
// harm, as it clears each pointer it has dealt with.
MindsScreen::~MindsScreen() { releaseAll(); }

void MindsScreen::load() {
  // The same movieKey calls in enterStart and exitFinish fetch and return the movies, so all three
  // places have to agree on the key.
  _assetsToLoad[movieKey(MOVIE)] = moviePath(MOVIE);
  _assetsToLoad[movieKey(BOX_MOVIE)] = moviePath(BOX_MOVIE);
  VectorScreen::load();
}

void MindsScreen::enterStart(const Ptr& oldScreen) {
  VectorScreen::enterStart(oldScreen);
  // Stays hidden for the whole visit, even without a deduction to show; exitFinish brings it back.
  showGpuList(false);
  // Two lifetimes are opened here. shownLife_ covers items, drags and remark pages and lasts until
  // releaseAll; sentenceLife_ covers the spoken sentence and already ends in exitStart.
  shownLife_.renew();
  sentenceLife_.renew();
  _onUnlockPage = _speaking = _talking = false;
  _quietFrames = 0;
  // A fresh entry (not a return from the case file) starts on the first hint.
  if (!AbstractMenuScreen::isMenu(oldScreen.get())) _currentHint = 0;

  _mindsGraphic = std::dynamic_pointer_cast<MovieClip>(getLoadedMovie(movieKey(MOVIE)));
  if (!mind || !_mindsGraphic) {
    rt::trace("[MindsScreen.enterStart]",
              !mind ? "no deduction set" : "the deduction movie is not loaded:", moviePath(MOVIE));
    // A null graphic is how enterFinish and update recognise that there is nothing to solve, even
    // when the movie did load but no deduction was set.
    _mindsGraphic.reset();
    return;
  }
  // The frame is chosen before any child is looked up, since the reels, items and buttons are
  // taken from the frame on show.
  _mindsGraphic->gotoAndStop(static_cast<int>(mind->mindScreenFrame));
  graphic->addChild(_mindsGraphic);

  _centralBoxClip = getLoadedMovie(movieKey(BOX_MOVIE));
  if (!_centralBoxClip)
    rt::trace("[MindsScreen.enterStart] the remark box movie is not loaded:", moviePath(BOX_MOVIE));
  ClipMindGraphic specifics(*_mindsGraphic);
  mind->handleSpecifics(specifics);

  // Follows handleSpecifics, so reels and items are taken up after the deduction has set its own
  // children.
  buildReels();
  registerItems();
  if (_centralBoxClip) {
    _centralBox = std::make_shared<CentralBox>(
        _centralBoxClip, remarkClips(), REMARK_FOLDER,
        [this, alive = shownLife_.token()](std::uint32_t page) {
          // A page reported after the screen has been released is dropped, as its handler would
          // work on cleared members.
          if (!alive.expired()) onRemarkPage(page);
        },
        [] {});
  }

  takeParts();
  stopAt(_mouth, 1);
  stopAt(_eyes, 1);
  stopAt(_hints, 1);
  // Hint and bubble stay out of sight until playHint shows them, which happens in enterFinish or
  // after the tutorial's last page.
  setShown(_hints, false);
  setShown(_bubble, false);
  listenToButtons();
}

void MindsScreen::enterFinish(const Ptr& oldScreen) {
  VectorScreen::enterFinish(oldScreen);
  if (!_mindsGraphic) {
    // Nothing to solve and nothing to tap: the player would be stuck on an
    // empty screen, so it goes back (what is under it goes on).
    rt::trace("[MindsScreen.enterFinish] nothing to solve; going back");
    rt::setTimeout(
        kLeaveUnsolvableMs,
        [this] {
          // The pop waits for a timer instead of happening inside the entry hook, and is skipped
          // if the screen has stopped running by then.
          if (isRunning && screenManager) screenManager->popScreen();
        },
        lifetime().token());
    return;
  }
  if (_centralBox) _centralBox->enable();
  if (AbstractMenuScreen::isMenu(oldScreen.get())) {
    // Coming back from the case file shows the current hint again without speaking it, and does
    // not repeat the tutorial.
    playHint(_currentHint, true);
  } else if (mind->centralFrames && !mind->centralFrames->empty()) {
    showPages(*mind->centralFrames);  // the tutorial; its last page brings the hint
  } else {
    playHint(_currentHint);
  }
}

void MindsScreen::exitStart(const Ptr& newScreen) {
  VectorScreen::exitStart(newScreen);
  // A sentence still being spoken has no result on a leaving screen, and no
  // hold outlives the screen: a held item or reel stops following the
  // pointer here, before anything of the screen is released.
  sentenceLife_.end();
  if (_centralBox) _centralBox->disable();
  stopListeningToButtons();
  endDrag();
  if (_joiner1) _joiner1->endHold();
  if (_joiner2) _joiner2->endHold();
}

void MindsScreen::exitFinish(const Ptr& newScreen) {
  VectorScreen::exitFinish(newScreen);
  // The box is destroyed before its clip is taken off and returned, so it no longer works on a
  // clip that may be handed out again.
  if (_centralBox) _centralBox->destroy();
  _centralBox.reset();
  if (_centralBoxClip) {
    // Only showPages puts the box clip on the display list, so on a visit without remarks it has
    // no parent to leave.
    if (auto parent = _centralBoxClip->parentShared()) parent->removeChild(_centralBoxClip);
    returnLoadedMovie(movieKey(BOX_MOVIE), _centralBoxClip);
  }
  if (_mindsGraphic) {
    graphic->removeChild(_mindsGraphic);
    returnLoadedMovie(movieKey(MOVIE), _mindsGraphic);
  }
  releaseAll();
  showGpuList(true);
}

void MindsScreen::releaseAll() {
  // Comes first because _dragged is an index into _items, which is emptied below.
  endDrag();
  _slot1 = _slot2 = -1;
  for (Item& item : _items) {
    item.glide.stop();
    // Removed by hand, as the clip goes back to the loaded movies and may live on after the items
    // are cleared.
    if (item.clip) item.clip->removeEventListener(EventType::MouseDown, this);
  }
  _items.clear();
  if (_joiner1) _joiner1->destroy();
  if (_joiner2) _joiner2->destroy();
  _joiner1.reset();
  _joiner2.reset();
  // Has to run before the pointers below are cleared, or the buttons would keep handlers that
  // capture this.
  stopListeningToButtons();
  _confirm = _caseFileBtn = _bubble = nullptr;
  _hints = _mouth = _eyes = nullptr;
  _centralBoxClip.reset();
  _mindsGraphic.reset();
  // Expires the tokens held by the item, drag and remark handlers, so a late call does nothing.
  shownLife_.end();
}

// Runs on entry and again for the unlock frame, replacing every pointer with what the current
// frame holds. A missing part is traced and left null, which setShown, stopAt and the listener
// methods accept.
void MindsScreen::takeParts() {
  const auto part = [this](const char* name) {
    auto found = _mindsGraphic->getChildByName(name);
    if (!found) rt::trace("[MindsScreen.enterStart] the deduction graphic has no", name);
    return found;
  };
  _confirm = part("confirm");
  _caseFileBtn = part("caseFileBtn");
  _hints = std::dynamic_pointer_cast<MovieClip>(part("hints"));
  _bubble = part("bubble");
  const auto portrait = std::dynamic_pointer_cast<DisplayObjectContainer>(part("quorvell"));
  _mouth = portrait ? portrait->child<MovieClip>("mouth") : nullptr;
  _eyes = portrait ? portrait->child<MovieClip>("eyes") : nullptr;
  if (portrait && (!_mouth || !_eyes))
    rt::trace("[MindsScreen.enterStart] the portrait lacks its mouth or eyes");
}

void MindsScreen::listenToButtons() {
  if (_confirm)
    _confirm->addEventListener(EventType::Click, this, [this](Event&) {
      // Taps during a transition are ignored; the buttons are already wired in enterStart, before
      // the screen runs.
      if (isRunning) onClickConfirm();
    });
  if (_caseFileBtn)
    _caseFileBtn->addEventListener(EventType::Click, this, [this](Event&) {
      if (isRunning) onClickCaseFile();
    });
}

void MindsScreen::stopListeningToButtons() {
  if (_confirm) _confirm->removeEventListener(EventType::Click, this);
  if (_caseFileBtn) _caseFileBtn->removeEventListener(EventType::Click, this);
}

void MindsScreen::buildReels() {
  _joiner1 =
      std::make_unique<SentenceSelector>(_mindsGraphic->child<MovieClip>("joiner1"), mind->joiner1Text);
  _joiner2 =
      std::make_unique<SentenceSelector>(_mindsGraphic->child<MovieClip>("joiner2"), mind->joiner2Text);
  // The answer is four digits in speaking order: first item, first joiner, second item, second
  // joiner. That puts the joiners at positions 1 and 3.
  startReel(*_joiner1, answerDigit(mind->winningSentence, 1));
  startReel(*_joiner2, answerDigit(mind->winningSentence, 3));
}

void MindsScreen::startReel(SentenceSelector& reel, int answer) {
  for (int draws = 0;; ++draws) {
    reel.setOption(rt::random().nextInt(kReelStarts));
    // Compares the option the reel reports, not the number drawn, because the reel may hold fewer
    // statements than the draw covers. An answer of -1 leaves nothing to avoid.
    if (reel.option() != answer) return;
    if (reel.numOptions() < 2) {
      rt::trace("[MindsScreen.enterStart] a reel with one statement can only start on the answer");
      return;
    }
    if (draws == kMostDraws) {
      // Gives up on chance and takes the statement after the answer; the reel has at least two
      // here.
      reel.setOption(answer + 1);
      return;
    }
  }
}

void MindsScreen::registerItems() {
  _items.clear();
  // Sized once before the loop, so references and indexes stay good. An item without a clip keeps
  // its place, so that ids still match the answer's digits.
  _items.resize(NUM_ITEMS);
  for (int id = 0; id < NUM_ITEMS; ++id) {
    Item& item = _items[static_cast<std::size_t>(id)];
    item.id = id;
    // Clips count from 1 and ids from 0: "item1" is id 0.
    const std::string name = "item" + std::to_string(id + 1);
    item.clip = _mindsGraphic->child<DisplayObjectContainer>(name);
    if (!item.clip) {
      rt::trace("[MindsScreen.enterStart] the deduction graphic has no", name);
      continue;
    }
    // The authored position becomes the place an item glides back to after a missed drop or when
    // another takes its slot.
    item.home = {item.clip->x(), item.clip->y()};
    item.clip->setMouseChildren(false);
    item.clip->addEventListener(EventType::MouseDown, this, [this, id, alive = shownLife_.token()](Event&) {
      if (!alive.expired() && isRunning) pressItem(id);
    });
  }
}

// ---- the items ----

std::shared_ptr<DisplayObjectContainer> MindsScreen::item(int id) const {
  return id >= 0 && id < static_cast<int>(_items.size()) ? _items[static_cast<std::size_t>(id)].clip
                                                         : nullptr;
}

rt::Point MindsScreen::home(int id) const {
  return id >= 0 && id < static_cast<int>(_items.size()) ? _items[static_cast<std::size_t>(id)].home
                                                         : rt::Point{};
}

// Gives -1 for an empty slot and also for a slot number other than 1 or 2.
int MindsScreen::slotOccupant(int slot) const { return slot == 1 ? _slot1 : slot == 2 ? _slot2 : -1; }

bool MindsScreen::atRest(const Item& item) const {
  // The comparison is exact, which works because glides aim at these same three points. An item
  // still on its way matches none of them and so cannot be picked up. The item must have a clip.
  const rt::Point at{item.clip->x(), item.clip->y()};
  return at == item.home || at == SLOT_1 || at == SLOT_2;
}

void MindsScreen::pressItem(int id) {
  Item& item = _items[static_cast<std::size_t>(id)];
  if (_dragged >= 0 || item.removed || !atRest(item)) return;
  auto* stage = item.clip->stage();
  // Without a stage there is nothing to hear the release on, so no drag may begin.
  if (!stage) return;
  item.glide.stop();  // an earlier occupant just sent home rests on its slot still
  // Raised above its siblings, so the held item is not drawn behind others.
  _mindsGraphic->setChildIndex(item.clip.get(), _mindsGraphic->numChildren() - 1);
  // The item keeps its place under the pointer while it follows it.
  _grabOffset = {_mindsGraphic->mouseX() - item.clip->x(), _mindsGraphic->mouseY() - item.clip->y()};
  _dragged = id;
  // The same item is never in both slots: picking it up empties its slot.
  if (_slot1 == id) _slot1 = -1;
  if (_slot2 == id) _slot2 = -1;
  // Remembers the stage itself, so endDrag can unwire it even if the item has left the display
  // list. The weak pointer does not keep it alive.
  _dragStage = stage->weak_from_this();
  const rt::LifeToken alive = shownLife_.token();
  // Listens on the stage rather than the item, as a fast pointer can leave the item behind and the
  // release may come anywhere.
  stage->addEventListener(EventType::EnterFrame, this, [this, alive](Event&) {
    if (!alive.expired()) dragStep();
  });
  stage->addEventListener(EventType::MouseUp, this, [this, alive](Event&) {
    if (!alive.expired()) dropItem();
  });
  Audio::sfx->playShortAudioID(Sfx::MIND_PICKUP);
}

void MindsScreen::dragStep() {
  if (_dragged < 0 || !_mindsGraphic) return;
  const auto& clip = _items[static_cast<std::size_t>(_dragged)].clip;
  // Grabbed with the pointer at 110 and the item at 100, the offset is 10; a pointer at 150 then
  // puts the item at 140.
  clip->setX(_mindsGraphic->mouseX() - _grabOffset.x);
  clip->setY(_mindsGraphic->mouseY() - _grabOffset.y);
}

void MindsScreen::dropItem() {
  if (_dragged < 0) return;
  Item& item = _items[static_cast<std::size_t>(_dragged)];
  // Resets _dragged, so the item is fetched before it. The reference stays good because _items
  // itself is not changed.
  endDrag();
  // Judges the place where the last dragStep left the item, not the pointer.
  const rt::Point at{item.clip->x(), item.clip->y()};
  // The slots lie further apart than twice the radius: a drop is near one at
  // most. Slot 1 is tried first.
  int slot = 0;
  if (near(at, SLOT_1, DROP_RADIUS))
    slot = 1;
  else if (near(at, SLOT_2, DROP_RADIUS))
    slot = 2;
  if (slot == 0) {
    glide(item, item.home);
    return;
  }
  // A reference to the slot's own member, so the assignment below fills the slot.
  int& occupant = slotOf(slot);
  if (occupant >= 0 && occupant != item.id) {
    Item& earlier = _items[static_cast<std::size_t>(occupant)];
    // The earlier occupant loses the slot at once, although its clip still has to travel home.
    glide(earlier, earlier.home);
  }
  occupant = item.id;
  Audio::sfx->playShortAudioID(Sfx::MIND_DROP);
  glide(item, slot == 1 ? SLOT_1 : SLOT_2);
}

void MindsScreen::endDrag() {
  // Can be called with no drag under way: the stage pointer is then empty and only the reset
  // happens. Drop, exit, release and the unlock page all rely on that.
  if (auto stage = _dragStage.lock()) {
    stage->removeEventListener(EventType::EnterFrame, this);
    stage->removeEventListener(EventType::MouseUp, this);
  }
  _dragStage.reset();
  _dragged = -1;
}

void MindsScreen::glide(Item& item, rt::Point to) {
  using rt::display::DisplayObject;
  // Two glides on one item would both write its position, so the earlier one ends first. The new
  // one starts from wherever the item is.
  item.glide.stop();
  item.glide =
      rt::tweens().to({rt::prop(item.clip, &DisplayObject::x, &DisplayObject::setX),
                       rt::prop(item.clip, &DisplayObject::y, &DisplayObject::setY)},
                      {to.x, to.y}, GLIDE_SECONDS, rt::Ease::QuadInOut, {.life = shownLife_.token()});
}

// ---- confirm and the sentence ----

void MindsScreen::onClickConfirm() {
  // On the unlock page the confirm button serves to leave, so this test precedes the one for
  // filled slots, which would block it there.
  if (_onUnlockPage) {
    if (screenManager) screenManager->popScreen();
    return;
  }
  if (_speaking || _slot1 < 0 || _slot2 < 0) return;
  std::vector<AudioTrack::ShortAudioItem> spoken;
  for (std::string& clip : spokenList()) spoken.emplace_back(std::move(clip));
  // Counted before the sentence is spoken and captured by value, so turning a reel meanwhile does
  // not alter the result.
  const int missed = differences();
  rt::trace("[MindsScreen.onClickConfirm]", _slot1, _joiner1->option(), _slot2, _joiner2->option(), "against",
            mind->winningSentence, "differences", missed);
  Audio::sfx->playShortAudioID(Sfx::MIND_CONFIRM);
  setShown(_confirm, false);
  setShown(_caseFileBtn, false);
  // Set before playback starts, because the end callback may run inside that call and clears it
  // again.
  _speaking = true;
  if (missed == 0) Audio::sfx->playShortAudioID(Sfx::ANSWER_RIGHT);
  // A clip that cannot be played ends the list at once, within this call;
  // the result follows either way, so nothing may come after this.
  const auto spokenEnd = [this, alive = sentenceLife_.token(), missed] {
    if (!alive.expired()) onSentenceSpoken(missed);
  };
  if (Audio::speech)
    Audio::speech->playShortAudioList(std::move(spoken), 1, spokenEnd);
  else
    spokenEnd();
}

std::vector<std::string> MindsScreen::spokenList() const {
  const std::vector<std::string>& items = mind->itemAudio();
  // Must follow the order of the answer's digits. An index without a clip yields an empty name
  // instead of shortening the list, so the sentence always has four entries.
  return {entryAt(items, _slot1), entryAt(mind->joiner1Audio, _joiner1->option()), entryAt(items, _slot2),
          entryAt(mind->joiner2Audio, _joiner2->option())};
}

int MindsScreen::differences() const {
  const int said[4] = {_slot1, _joiner1->option(), _slot2, _joiner2->option()};
  int missed = 0;
  // Compares place by place, so two right items in each other's slots count as two misses. Against
  // "0213", saying 0, 2, 1, 1 misses one and 1, 2, 0, 3 misses two.
  for (std::size_t i = 0; i < 4; ++i) missed += answerDigit(mind->winningSentence, i) == said[i] ? 0 : 1;
  return missed;
}

void MindsScreen::onSentenceSpoken(int missed) {
  // Cleared for every result, so a wrong sentence can be followed by another try.
  _speaking = false;
  if (missed == 0) {
    win();
    return;
  }
  stopTalking();
  // One wrong part draws a remark from the near pages, two to four from the failure pages. Either
  // kind counts as a miss once onRemarkPage hears of it.
  if (missed == 1)
    showRemark(FIRST_NEAR_PAGE, NUM_NEAR_PAGES);
  else
    showRemark(FIRST_FAILURE_PAGE, NUM_FAILURE_PAGES);
  setShown(_confirm, true);
  setShown(_caseFileBtn, true);
}

// ---- remarks and hints ----

void MindsScreen::showRemark(std::uint32_t firstPage, std::uint32_t pages) {
  // With first page 6 and 3 pages, a draw of 2 shows page 8.
  showPages({firstPage + static_cast<std::uint32_t>(rt::random().nextInt(static_cast<int>(pages)))});
}

void MindsScreen::showPages(const std::vector<std::uint32_t>& pages) {
  if (!_centralBox) {
    // Without the box the remarks go unseen, but they still count.
    rt::trace("[MindsScreen.showPages] no remark box; the pages pass unseen:", pages.size());
    // Reports the pages at once, so misses still lead to hints and the tutorial's last page still
    // brings its hint.
    for (std::uint32_t page : pages) onRemarkPage(page);
    return;
  }
  graphic->addChild(_centralBoxClip);  // on top
  _centralBox->show(pages);
}

void MindsScreen::onRemarkPage(std::uint32_t page) {
  if (!mind) return;
  // One range covers both kinds of miss and needs the near pages to follow directly on the failure
  // pages.
  if (page >= FIRST_FAILURE_PAGE && page < FIRST_NEAR_PAGE + NUM_NEAR_PAGES) {
    // Only every MISSES_PER_HINT-th miss goes further; the count then starts over and the hint
    // moves on by one.
    if (++_missCount < MISSES_PER_HINT) return;
    _missCount = 0;
    ++_currentHint;
    // The index may run past the last hint; from then on misses play nothing new and the bubble
    // stays as it was.
    if (_currentHint < mind->hintAudio.size()) playHint(_currentHint);
  } else if (mind->centralFrames && !mind->centralFrames->empty() && page == mind->centralFrames->back()) {
    playHint(_currentHint);  // the end of the tutorial
  }
}

void MindsScreen::playHint(unsigned hint, bool silent) {
  const std::size_t count = mind->hintAudio.size();
  if (!silent) {
    // An index past the end gives an empty name, which is traced, not played. The bubble below is
    // shown all the same.
    const std::string& clip = entryAt(mind->hintAudio, static_cast<int>(hint));
    if (clip.empty() || !Audio::speech || !Audio::speech->playShortAudioFile(clip))
      rt::trace("[MindsScreen.playHint] no clip for hint", hint, clip);
  }
  setShown(_hints, true);
  setShown(_bubble, true);
  // Once every hint has been given the index lies past the last one: the
  // bubble keeps showing the last hint.
  const std::size_t shown = count == 0 ? 0 : std::min<std::size_t>(hint, count - 1);
  // Hints count from 0 and frames from 1. With 3 hints, index 1 shows frame 2 and index 3 is held
  // to frame 3; with none, frame 1 is shown.
  stopAt(_hints, static_cast<int>(shown) + 1);
}

void MindsScreen::stopTalking() {
  // Leaves the eyes on one of their first two frames, picked by chance.
  stopAt(_eyes, 1 + rt::random().nextInt(2));
  stopAt(_mouth, MOUTH_SHUT);
  _talking = false;
  _quietFrames = 0;
}

// ---- the win and the unlock page ----

void MindsScreen::win() {
  stopTalking();
  // Frame 0 means the deduction has no unlock page, so a win leaves the screen straight away.
  if (mind->mindScreenUnlockFrame == 0) {
    if (screenManager) screenManager->popScreen();
    return;
  }
  showUnlockPage();
}

void MindsScreen::showUnlockPage() {
  endDrag();
  for (Item& item : _items) {
    // Makes pressItem refuse the item from now on, in addition to the listener removed below.
    item.removed = true;
    item.glide.stop();
    if (!item.clip) continue;
    item.clip->removeEventListener(EventType::MouseDown, this);
    item.clip->setVisible(false);
  }
  Audio::sfx->playShortAudioID(Sfx::TITLE_CHIME_NORMAL);
  // The unlock frame may hold its own buttons and portrait.
  stopListeningToButtons();
  // The order matters: the old frame's buttons are unwired while their pointers are still held,
  // then the frame changes, and only then are the new parts taken and wired.
  _mindsGraphic->gotoAndStop(static_cast<int>(mind->mindScreenUnlockFrame));
  takeParts();
  listenToButtons();
  setShown(_caseFileBtn, false);
  const std::string clip = UNLOCK_FOLDER + mind->challengeUnlockedAudio + ".mp3";
  if (mind->challengeUnlockedAudio.empty() || !Audio::speech || !Audio::speech->playShortAudioFile(clip))
    rt::trace("[MindsScreen.showUnlockPage] no unlock clip", clip);
  _onUnlockPage = true;
  // onClickConfirm hid the button while the sentence was spoken; here it has to show again, as it
  // is the way out of this page.
  setShown(_confirm, true);
  // Saved with the next autosave of another screen.
  auto suspect = GameData::charList ? GameData::charList->byID(mind->challengeCharID) : nullptr;
  if (suspect)
    suspect->challengeStatus = Char::CHAL_FOUND;
  else
    rt::trace("[MindsScreen.showUnlockPage] no character", mind->challengeCharID);
}

// ---- the case-file button ----

void MindsScreen::onClickCaseFile() {
  if (!screenManager) return;
  Audio::sfx->playShortAudioID(Sfx::INFO_OPEN);
  Audio::sfx->playShortAudioID(Sfx::CLICK);
  // On the way back the case file arrives as oldScreen, and isMenu then makes enterStart keep the
  // current hint.
  screenManager->pushScreen(GameScreens::INFO(), std::make_shared<SlideIn>(CASE_FILE_SLIDE_SECONDS, true));
}

void MindsScreen::setShown(const std::shared_ptr<rt::display::DisplayObject>& part, bool shown) {
  if (part) part->setVisible(shown);
}

void MindsScreen::stopAt(const std::shared_ptr<MovieClip>& clip, int frame) {
  if (clip) clip->gotoAndStop(frame);
}

// ---- the lip sync and the eyes ----

void MindsScreen::update() {
  VectorScreen::update();
  if (!isRunning || !_mindsGraphic) return;
  const double level = Audio::speech ? Audio::speech->currentShortAudioLevel() : 0;
  if (_talking) {
    // Counts quiet frames in a row; a single louder frame sets the count back to 0, so short gaps
    // between words do not shut the mouth.
    _quietFrames = level < QUIET_LEVEL ? _quietFrames + 1 : 0;
    // Strictly more than the limit: with a limit of 5, the sixth quiet frame in a row shuts the
    // mouth. Opening tests its own level, so the mouth does not flicker around one threshold.
    if (_quietFrames > QUIET_FRAMES) {
      _talking = false;
      stopAt(_mouth, MOUTH_SHUT);
    }
  } else if (level > TALK_LEVEL) {
    _quietFrames = 0;
    _talking = true;
    stopAt(_mouth, MOUTH_OPEN);
  }
  // Rolled anew on each update whether or not anything is spoken, so the eyes change at irregular
  // intervals. The frame drawn may be the one already shown.
  if (rt::random().next() < BLINK_CHANCE) stopAt(_eyes, 1 + rt::random().nextInt(EYES_FRAMES));
}
