// The title screen: entering it, its pages and buttons, the web sites,
// deleting a slot behind the question, and where opening a slot leads.
#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/screens/cutscenes/chapter1_video_screen.h"
#include "game/screens/cutscenes/rarad_intro_screen.h"
#include "game/zm_chars.h"
#include "runtime/app/headless.h"
#include "runtime/app/notice.h"
#include "tests/game/title/title_fixture.h"

namespace zmtest {
namespace {

using titletest::kSlotX;

// The helpers reach the players and the dialogue through `title`, so a test assigns it, usually
// from showTitle(), before calling them.
class TitleScreenTest : public TitleFixture {
 protected:
  VrimPlayer& player() const { return *title->title()->player; }
  VrimPlayer& background() const { return *title->background()->player; }
  // The label names the look a slot has now. Slot 2 is read from the clip "saveSlot2", and the
  // tests expect "empty", "create", "newSaveUp" or "saveUp" there.
  std::string label(int n) const { return player().getCurrentFrameLabel("saveSlot" + std::to_string(n)); }
  void showSlots() {
    // Goes to the page directly instead of pressing play. The frame after it lets the slots be
    // drawn before a tap is aimed at them.
    title->gotoFrame(TitleScreen::FRAME_SLOTS);
    runFrames(1);
  }
  // A tap on a button of the open question.
  void answer(const char* button) {
    auto box = title->deleteDialogue();
    // An ASSERT that fails here ends this helper but not the test that called it, so the test's
    // own checks still run. The same holds in openSlot and passHeadphones.
    ASSERT_TRUE(box && box->box());
    tap(*box->box()->getChildByName(button));
  }
  // Opens slot n from the save-slot page: a tap, and for an empty slot the
  // creation and a second tap.
  void openSlot(int n) {
    showSlots();
    tapSlot(n);
    // Looked at after the first tap. A filled slot is on its way to the headphones by then, while
    // an empty one has merely begun its creation and needs 30 frames before it takes the opening
    // tap.
    if (SaveData::slots[static_cast<std::size_t>(n)] == nullptr && !headphones()) {
      runFrames(30);
      tapSlot(n);
    }
    ASSERT_TRUE(headphones());
  }
  // The headphones' OK, and frames until the next screen has arrived.
  void passHeadphones() {
    ASSERT_TRUE(headphones());
    runFrames(1);
    // tapButton adds half of the 60 × 30 look, so the press lands at (0, 115), in the middle of
    // the OK button.
    tapButton(-30, 100);
    settle();
  }

  // A member of this class, so it is released before the base fixture's destructor drops the
  // manager. That lets a test look at a title the manager no longer shows.
  std::shared_ptr<TitleScreen> title;
};

TEST_F(TitleScreenTest, enteringShowsTheMainPageOverTheFogAndPlaysTheWoods) {
  // Set up before the title is made, since the lines checked first are written while it loads and
  // enters.
  rt::TraceCapture traces;
  title = showTitle();
  EXPECT_TRUE(traces.contains("[TitleScreen.load]"));
  EXPECT_TRUE(traces.contains("[TitleScreen.enterStart]"));
  EXPECT_TRUE(traces.contains("[TitleScreen.createFrame] ~~~~~~~~~~~~~~~~~~~~"));
  EXPECT_EQ(title->frame(), TitleScreen::FRAME_MAIN);
  EXPECT_EQ(player().getCurrentFrame(), 1);
  EXPECT_EQ(manager->display().gpuView->childAt(0), title->graphic);
  ASSERT_EQ(title->graphic->numChildren(), 2u);
  EXPECT_EQ(title->graphic->childAt(0), background().graphic) << "the background lies below";
  EXPECT_EQ(title->graphic->childAt(1), player().graphic);
  EXPECT_TRUE(player().graphic->touchable());
  EXPECT_TRUE(background().getState("title")->visible);
  // The second fog starts far into its loop and runs at its own rate.
  EXPECT_GE(background().getCurrentFrame("fog2"), 200);
  // Only the difference counts, so the test does not depend on where the fog starts. Thirty test
  // frames make one second here, which moves the clip 10 frames on, give or take one for rounding.
  const int fog1 = background().getCurrentFrame("fog1");
  runFrames(30);
  EXPECT_NEAR(background().getCurrentFrame("fog1") - fog1, 10, 1) << "10 frames a second";
  auto woods = playsOf("ambience/6");
  // Exactly one play, so entering must not start the loop a second time.
  ASSERT_EQ(woods.size(), 1u);
  EXPECT_TRUE(Audio::ambient->isPlayingLongAudio());
}

// One tap on one page. `from` and `to` are frame numbers of the title's movie, and an empty
// `sounds` means the tap must be silent.
struct PageCase {
  const char* what;
  int from;
  double x, y;  // the button's place
  std::vector<unsigned> sounds;
  int to;
};

TEST_F(TitleScreenTest, eachPageWiresOnlyItsButtons) {
  // Frame 1 is the main page, 2 to 5 are the credits and 6 holds the save slots. The last two rows
  // tap where a different page has its button and expect neither a sound nor a page change, which
  // shows that buttons of other pages are not left wired.
  const PageCase cases[] = {
      {"play", 1, -300, 0, {Sfx::START_GAME}, 6},
      {"credits", 1, 300, 0, {Sfx::CLICK}, 2},
      {"the maker's site", 1, -100, 0, {}, 1},
      {"more", 2, 300, 200, {Sfx::CLICK}, 3},
      {"more from the last credits page", 5, 300, 200, {Sfx::CLICK}, 6},
      {"credits back", 4, -300, 200, {Sfx::CLICK}, 1},
      {"slots back", 6, -300, 200, {Sfx::CLICK}, 1},
      {"where play is, on a credits page", 3, -300, 0, {}, 3},
      {"where more is, on the slots page", 6, 300, 200, {}, 6},
  };
  title = showTitle();
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row sets its own starting page, so the rows share one title without depending on their
    // order.
    title->gotoFrame(c.from);
    runFrames(1);
    // Counted after the page jump, so the comparison below sees just the sounds of the tap itself.
    const auto before = effects().size();
    tapAndDraw(c.x, c.y);
    EXPECT_EQ(title->frame(), c.to);
    EXPECT_EQ(player().getCurrentFrame(), c.to);
    const auto played = effects();
    EXPECT_EQ(std::vector<unsigned>(played.begin() + static_cast<long>(before), played.end()), c.sounds);
    EXPECT_EQ(background().getState("title")->visible, c.to == 1) << "the logo shows on the main page only";
    // saveSlot(1) is null away from the slots page, so a caller has to allow for that after a page
    // change.
    EXPECT_EQ(title->saveSlot(1) != nullptr, c.to == 6);
  }
}

TEST_F(TitleScreenTest, theBrowserButtonsOpenTheirSettingsThroughTheRuntime) {
  rt::app::HeadlessDriver app({}, clock);  // the runtime's browser call, headless
  TitleScreen::makerSiteAddress = "https://maker.example/games";
  TitleScreen::sponsorSiteAddress = "file:///etc/passwd";
  title = showTitle();
  rt::TraceCapture traces;
  tapAndDraw(-100, 0);
  EXPECT_TRUE(traces.contains("[Application.openUrl] headless: not opening https://maker.example/games"));
  tapAndDraw(100, 0);
  // The runtime traces each address it is given while headless, so the absence of this line shows
  // that the title turned the address down before passing it on.
  EXPECT_FALSE(traces.contains("not opening file:///etc/passwd")) << "only web addresses are handed on";
  // Cleared while the title is already up. The address is looked up at the tap, so the change
  // counts without a new title, and clearing the traces ties the next line to the third tap.
  TitleScreen::makerSiteAddress.clear();
  traces.clear();
  tapAndDraw(-100, 0);
  EXPECT_TRUE(traces.contains("[TitleScreen.openWebSite] no address set for the maker's site"));
  EXPECT_EQ(title->frame(), 1);
}

// --- Deleting --------------------------------------------------------------

TEST_F(TitleScreenTest, deletingAsksWithTheExactQuestionAndYesEmptiesTheSlotInTheStore) {
  // storeSlots writes the file and then empties the memory, so the title has to read these records
  // from the store itself. It must therefore run before showTitle.
  storeSlots({{1, record(20, 1, 2)}, {2, record(60, 4, 9)}});
  title = showTitle();
  showSlots();
  tapDelete(2);
  runFrames(1);  // the question's movie arrives
  auto box = title->deleteDialogue();
  ASSERT_TRUE(box && box->box());
  EXPECT_EQ(box->message(), "Are you sure you want to DELETE save slot 2?");
  EXPECT_EQ(box->graphic->parent(), manager->display().vectorView.get());
  EXPECT_EQ(effects().back(), Sfx::ALERT);
  EXPECT_FALSE(title->graphic->touchable()) << "the title takes no touches while asking";
  // Slot 1 is filled, so if touches still got through, this one tap would lead to the headphones.
  tapSlot(1);
  EXPECT_FALSE(headphones());

  answer("yesButton");
  EXPECT_EQ(SaveData::slots[2], nullptr);
  // Index 0 of the array is unused, so the single true stands for slot 1: the other record must
  // survive the deletion.
  EXPECT_EQ(slotsInTheStore(), (std::array<bool, 4>{false, true, false, false})) << "written at once";
  EXPECT_EQ(label(2), "empty");
  EXPECT_FALSE(player().getState("delete2")->visible);
  EXPECT_EQ(effects().back(), Sfx::DELETE);
  EXPECT_FALSE(title->graphic->touchable());
  // At 30 frames a second two frames are about 67 ms and four about 133 ms, one on each side of
  // the 100 ms wait.
  runFrames(2);
  EXPECT_FALSE(title->graphic->touchable()) << "not before 100 ms";
  runFrames(2);
  EXPECT_TRUE(title->graphic->touchable());

  // An emptied slot behaves like one that was never used: the tap starts its creation instead of
  // opening it. The set-up count stays 0 because the tables are built on opening a slot.
  tapSlot(2);
  EXPECT_EQ(label(2), "create") << "the next tap creates again";
  EXPECT_EQ(setups, 0);
}

TEST_F(TitleScreenTest, noKeepsTheSlotAndGivesTheTouchesBack) {
  storeSlots({{3, record(20, 1, 2)}});
  title = showTitle();
  showSlots();
  tapDelete(3);
  runFrames(1);
  answer("noButton");
  EXPECT_TRUE(SaveData::slots[3]);
  EXPECT_EQ(label(3), "saveUp");
  // Four frames outlast the wait after an answer. The tap further down then proves that touches
  // really arrive, and a single one opens the slot because its record was kept.
  runFrames(4);
  EXPECT_TRUE(title->graphic->touchable());
  EXPECT_FALSE(title->deleteDialogue());
  tapSlot(3);
  EXPECT_TRUE(headphones());
}

TEST_F(TitleScreenTest, aCreatedSlotDeletedBeforeItIsOpenedStaysEmptyInTheStore) {
  title = showTitle();
  showSlots();
  tapSlot(1);
  runFrames(30);
  // "newSaveUp" marks a slot that has been created but not opened. No record has reached the store
  // at this point, and deleting must not put one there.
  ASSERT_EQ(label(1), "newSaveUp");
  tapDelete(1);
  runFrames(1);
  answer("yesButton");
  EXPECT_EQ(slotsInTheStore(), (std::array<bool, 4>{}));
  EXPECT_EQ(label(1), "empty");
}

TEST_F(TitleScreenTest, aQuestionWhoseMovieIsMissingGivesTheTouchesBack) {
  storeSlots({{2, record(60, 4, 9)}});
  // Without its movie the box has no buttons to answer with, so the title must notice the failure
  // itself or it would stay deaf to touches.
  assets->files.erase(DialogueBox::moviePath());
  title = showTitle();
  showSlots();
  rt::TraceCapture traces;
  tapDelete(2);
  runFrames(2);
  // Touches are back within two frames here, whereas an answered question holds them for 100 ms.
  EXPECT_TRUE(title->graphic->touchable());
  EXPECT_TRUE(traces.contains("[TitleScreen.update] the delete question could not be shown"));
  EXPECT_EQ(manager->display().vectorView->numChildren(), 0) << "no empty box left behind";
  EXPECT_TRUE(SaveData::slots[2]) << "nothing deleted";
  tapSlot(2);
  EXPECT_TRUE(headphones()) << "the slot opens";
}

// --- Opening a slot -----------------------------------------------------------

TEST_F(TitleScreenTest, aNewGameGoesThroughTheHeadphonesAndTheIntroVideoToTheOpening) {
  title = showTitle();
  rt::TraceCapture traces;
  openSlot(1);
  EXPECT_EQ(setups, 1);
  EXPECT_TRUE(traces.contains("[TitleScreen.onLoadSlot] New Slot"));
  ASSERT_TRUE(SaveData::slots[1]);
  EXPECT_EQ(*SaveData::slots[1], SaveData{}) << "a new record, in memory";
  // slotsInTheStore reloads the file into SaveData::slots for its check and then puts the records
  // in memory back, so it can be called in the middle of a game.
  EXPECT_EQ(slotsInTheStore(), (std::array<bool, 4>{})) << "the store is written by the first save";
  EXPECT_EQ(effects().back(), Sfx::CONTINUE_GAME);
  EXPECT_EQ(manager->stackLength(), 1u) << "the title is replaced";
  // The change to the headphones is made without a transition.
  EXPECT_EQ(manager->lastTransition(), nullptr);
  auto video = std::dynamic_pointer_cast<VideoScreen>(headphones()->nextScreen());
  ASSERT_TRUE(video);
  EXPECT_EQ(video->videoPath(),
            VideoScreen::videoSource + "Intro pan down Cutscene" + VideoScreen::videoExtension);
  // The woods fade out and stop.
  fadeFrames(35);
  EXPECT_FALSE(Audio::ambient->isPlayingLongAudio());

  passHeadphones();
  EXPECT_EQ(effects().back(), Sfx::TITLE_CONTINUE);
  EXPECT_EQ(manager->currentScreen(), video);
  runFrames(60);  // no stream here: the video ends at once, after its guard
  settle();
  ASSERT_GE(manager->stackLength(), 1u);
  // The opening puts its briefing on top of itself, so it is looked for at the bottom of the
  // stack, not as the current screen.
  const auto opening = std::dynamic_pointer_cast<RaradIntroScreen>(manager->screenStack().front());
  ASSERT_TRUE(opening) << "the opening follows the video";
  EXPECT_GE(opening->step(), 1u) << "it has arrived";
}

TEST_F(TitleScreenTest, aNewGameCarriesOverTheSettingsOfTheGamePlayedBefore) {
  // These four settings are changed from their usual values before the title exists, so finding
  // them again later shows that opening an empty slot did not reset them.
  Audio::music->setVolume(0.3);
  Audio::sfx->setVolume(0.6);
  AreaScreen::showHints = false;
  GameData::shownTut.set(2);
  title = showTitle();
  openSlot(2);
  EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.3);
  EXPECT_DOUBLE_EQ(Audio::sfx->volume(), 0.6);
  EXPECT_FALSE(AreaScreen::showHints);
  // Takes no slot number: it writes to the slot opened last, here 2, and also to the store, as the
  // last check confirms.
  GameData::saveToSlot();  // the game's first save
  ASSERT_TRUE(SaveData::slots[2]);
  EXPECT_DOUBLE_EQ(SaveData::slots[2]->musicVol, 0.3);
  EXPECT_FALSE(SaveData::slots[2]->hintsOn);
  EXPECT_TRUE(SaveData::slots[2]->shownTut.get(2));
  EXPECT_EQ(SaveData::slots[2]->areaCurrent, -1) << "no area entered yet";
  EXPECT_EQ(slotsInTheStore(), (std::array<bool, 4>{false, false, true, false}));
}

TEST_F(TitleScreenTest, continuingOpensTheMainAreaEnteredLastEvenFromAMinigame) {
  // A game saved inside the gear puzzle, entered from the Protest.
  setup()();
  GameData::setSaveSlotID(3);
  GameData::areaList->visitArea(ZMAreas::ID_AREA_A_Dock);
  GameData::areaList->visitArea(ZMAreas::ID_AREA_D_Protest);
  // Visited last, yet the save must name the Protest: a minigame does not replace the main area to
  // return to.
  GameData::areaList->visitArea(ZMAreas::ID_MINIGAME_Cogs);
  GameData::story->chapter = 2;
  Audio::music->setVolume(0.4);
  GameData::saveToSlot();
  ASSERT_EQ(SaveData::slots[3]->areaCurrent, static_cast<std::int32_t>(ZMAreas::ID_AREA_D_Protest));
  const auto oldTables = GameData::areaList;
  // The argument holds its own shared pointer to the record, which keeps it alive when storeSlots
  // empties the slots before filling them again.
  storeSlots({{3, SaveData::slots[3]}});
  // Moved away from the saved 0.4, so that finding 0.4 after opening can come only from the slot.
  Audio::music->setVolume(1);
  GameData::reset();
  setups = 0;

  title = showTitle();
  Audio::music->playLongAudioID(static_cast<int>(kWoods));
  // Fades the music to silence before the slot is opened, so the later volume check shows that
  // opening brought it back up.
  Audio::music->fadeLongAudio(0, 0.1);
  fadeFrames(5);
  openSlot(3);
  EXPECT_EQ(setups, 1);
  EXPECT_NE(GameData::areaList, oldTables) << "fresh tables";
  EXPECT_EQ(GameData::story->chapter, 2) << "the slot is laid over them";
  EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.4);
  // Fetched after opening, because the set-up gives the area a new screen each time it runs.
  const auto protest = GameData::areaList->byID(ZMAreas::ID_AREA_D_Protest)->screen;
  EXPECT_EQ(headphones()->nextScreen(), protest);
  fadeFrames(35);
  EXPECT_TRUE(Audio::ambient->isPlayingLongAudio()) << "faded back to full, not stopped";
  // The factors are the finished fade, the slot's music volume and the track's own level from the
  // fixture: 1 × 0.4 × 0.7 = 0.28.
  EXPECT_DOUBLE_EQ(playsOf("music/6").back()->volume(), 1 * 0.4 * 0.7) << "the music faded back to full";

  passHeadphones();
  EXPECT_EQ(manager->currentScreen(), protest);
  EXPECT_EQ(manager->stackLength(), 1u);
}

TEST_F(TitleScreenTest, aSlotSavedDuringTheOpeningRunsTheOpeningAgain) {
  // The -1 stands for no area entered yet. The chapter and the volume are set so the slot differs
  // from a new game.
  auto saved = record(4, 0, -1);
  saved->storyChapter = 1;
  saved->musicVol = 0.5;
  storeSlots({{1, saved}});
  title = showTitle();
  rt::TraceCapture traces;
  openSlot(1);
  EXPECT_TRUE(traces.contains(
      "[TitleScreen.onLoadSlot] slot 1 has no area to open (areaCurrent -1): the opening runs again"));
  EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.5) << "the slot is loaded";
  const auto opening = std::dynamic_pointer_cast<RaradIntroScreen>(headphones()->nextScreen());
  ASSERT_TRUE(opening) << "straight to the opening, without the intro video";
  fadeFrames(35);
  EXPECT_FALSE(Audio::ambient->isPlayingLongAudio());
  passHeadphones();
  EXPECT_EQ(manager->currentScreen(), opening);
  EXPECT_EQ(opening->step(), 1u);
  // Its first briefing comes as in a new game, over the slot as it was saved.
  bool briefed = false;
  // The briefing comes some frames after the opening, so the loop steps one frame at a time, stops
  // as soon as it is on top and gives up after ten.
  for (int i = 0; i < 10 && !briefed; ++i) {
    runFrames(1);
    briefed = manager->screenStack().back() == GameScreens::TALKING();
  }
  EXPECT_TRUE(briefed);
  EXPECT_EQ(GameScreens::TALKING()->getChar(), ZMChars::OFFICER_RARAD);
  EXPECT_EQ(GameScreens::TALKING()->conversation, Conversations::special(ZMChars::RARAD_INTRO_1));
  EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.5);
}

TEST_F(TitleScreenTest, aSlotNamingNoAreaRunsTheOpeningToo) {
  // No area in the tables has the number 99, so the slot is treated like one with -1 instead of
  // failing on the lookup.
  storeSlots({{2, record(4, 0, 99)}});
  title = showTitle();
  openSlot(2);
  EXPECT_TRUE(std::dynamic_pointer_cast<RaradIntroScreen>(headphones()->nextScreen()));
}

TEST_F(TitleScreenTest, aLaterTitleKeepsTheSetUpOperation) {
  title = showTitle();
  // Made without a set-up operation. The one passed to the first title must still be in use, or
  // opening the slot would build no tables and `setups` would stay 0.
  auto later = std::make_shared<TitleScreen>();
  manager->clear();
  manager->pushScreen(later);
  settle();
  // The helpers work on `title`, so it has to point at the screen now shown.
  title = later;
  openSlot(1);
  EXPECT_EQ(setups, 1);
}

TEST_F(TitleScreenTest, theHeadphonesNoticeStandsStillUntilItsButton) {
  title = showTitle();
  openSlot(1);
  // Kept in a local pointer so the notice can still be examined after it has left the stack.
  auto notice = headphones();
  runFrames(10);
  EXPECT_EQ(manager->currentScreen(), notice) << "it waits for the button";
  const auto count = effects().size();
  passHeadphones();
  EXPECT_EQ(effects().size(), count + 1);
  EXPECT_FALSE(notice->animation()) << "its animation goes when it has left";
  EXPECT_EQ(notice->graphic->numChildren(), 0u);
}

// --- Art that cannot be built ------------------------------------------------

// How a file of the title's or the notice's art is damaged.
struct Damage {
  const char* file;
  const char* bytes;  // null: the file is missing
  const char* named;  // how the reason begins: the file at fault
};
// One row for each kind of damage: an undecodable picture, broken XML, broken movie data and a
// missing file. `named` is compared as a prefix, so the position after "line " or "byte " and the
// rest of the reason stay open.
const Damage kDamages[] = {
    {"img/menus/title/title.png", "not a picture", "img/menus/title/title.png: "},
    {"img/menus/title/title.xml", "<atlas><texture", "img/menus/title/title.xml: line "},
    {"img/menus/titleBG/titleBG.amf", "\x0a\x0b\x01", "img/menus/titleBG/titleBG.amf: byte "},
    {"img/menus/titleBG/titleBG.png", nullptr, "img/menus/titleBG/titleBG.png: missing or unreadable"},
};

// The notices the player is told, in place of the message box.
class Notices {
 public:
  Notices() {
    // The sink holds a pointer to this object, so the object must stay where it is until the
    // destructor has replaced the sink.
    rt::app::setNoticeSink(
        [this](const std::string& title, const std::string& text) { told.push_back(title + "|" + text); });
  }
  ~Notices() { rt::app::setNoticeSink({}); }
  // Each entry is the title and the text joined by "|", so one comparison covers both as well as
  // the number of notices.
  std::vector<std::string> told;
};

TEST_F(TitleScreenTest, aTitleThatCannotBeBuiltNamesTheFileToThePlayerAndEndsTheGameWithOne) {
  const auto intact = assets->files;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.file);
    // Puts all files back first, so that each round has a single damaged file and the reason can
    // name no other.
    assets->files = intact;
    if (d.bytes)
      assets->files[d.file] = d.bytes;
    else
      assets->files.erase(d.file);
    // A new driver each round, so the exit request and the exit code of the round before do not
    // count.
    rt::app::HeadlessDriver app({}, clock);
    Notices notices;
    rt::TraceCapture traces;
    ::testing::internal::CaptureStderr();
    title = showTitle();
    // Ends the capture before the checks, so their own failure messages are not swallowed by it.
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(title->failure().starts_with(d.named)) << title->failure();
    const std::string text = std::string(TitleScreen::CANNOT_GO_ON_TEXT) + title->failure();
    EXPECT_EQ(notices.told,
              (std::vector<std::string>{std::string(TitleScreen::CANNOT_GO_ON_TITLE) + "|" + text}));
    EXPECT_NE(err.find(text), std::string::npos) << err;
    EXPECT_TRUE(traces.contains("[TitleScreen.enterStart] the title cannot be built (" + title->failure() +
                                "); the game ends"));
    EXPECT_TRUE(app.app().exitRequested());
    EXPECT_EQ(app.app().exitCode(), 1);
    EXPECT_FALSE(Audio::ambient->isPlayingLongAudio()) << "nothing of the title starts";
    // Empties the stack, so the next round's title is again the first screen.
    manager->clear();
  }
  // Intact, the same title runs and ends nothing.
  assets->files = intact;
  rt::app::HeadlessDriver app({}, clock);
  Notices notices;
  title = showTitle();
  EXPECT_EQ(title->failure(), "");
  EXPECT_EQ(notices.told, std::vector<std::string>{});
  EXPECT_FALSE(app.app().exitRequested());
  EXPECT_EQ(title->frame(), TitleScreen::FRAME_MAIN);
}

// The notice is a courtesy: one that cannot be built is skipped, so the
// player still reaches the game.
TEST_F(TitleScreenTest, aNoticeThatCannotBeBuiltGoesStraightOnToTheGame) {
  struct Case {
    const char* how;
    // Null leaves the slot empty, which makes it a new game; otherwise the slot is continued.
    std::shared_ptr<SaveData> record;
    std::function<bool(const AbstractScreen&)> next;
  };
  const Case cases[] = {
      {"a new game", nullptr,
       [](const AbstractScreen& s) { return dynamic_cast<const VideoScreen*>(&s) != nullptr; }},
      {"a game continued", record(10, 1, static_cast<std::int32_t>(ZMAreas::ID_AREA_D_Protest)),
       [](const AbstractScreen& s) { return s.traceName() == "protest"; }},
  };
  assets->files["img/menus/headphones/headphones.xml"] = "<atlas><texture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    storeSlots({{1, c.record}});
    title = showTitle();
    rt::TraceCapture traces;
    showSlots();
    tapSlot(1);
    // openSlot is not used here because it ends by requiring the headphones, which may be passed
    // over in this test. The two taps for an empty slot are therefore written out.
    if (!c.record) {
      runFrames(30);
      tapSlot(1);
    }
    // Taken after the opening tap, so the count must stay equal: moving on by itself plays no
    // button sound.
    const auto count = effects().size();
    settle();
    ASSERT_TRUE(manager->currentScreen());
    EXPECT_TRUE(c.next(*manager->currentScreen())) << manager->currentScreen()->traceName();
    EXPECT_EQ(manager->stackLength(), 1u);
    EXPECT_TRUE(
        traces.contains("[HeadphonesScreen.enterStart] the notice cannot be built "
                        "(img/menus/headphones/headphones.xml: line "))
        << testing::PrintToString(traces.lines());
    EXPECT_EQ(effects().size(), count) << "no button was pressed";
    manager->clear();
  }
  // Made with nowhere to go on to, it goes to a title.
  manager->pushScreen(std::make_shared<HeadphonesScreen>(nullptr));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<TitleScreen>(manager->currentScreen()));
  EXPECT_EQ(manager->stackLength(), 1u);
}

// The opening ends in the Dock; a Dock whose files cannot be read sends the
// player back to the chapter video once, then to the title: never a blank
// screen.
TEST_F(TitleScreenTest, aNewGameWhoseDockCannotBeBuiltEndsOnTheTitle) {
  // resetCase sets this hook to null before and after each test, so it has to be filled here and
  // needs no cleaning up.
  OptionsScreen::makeTitleScreen = [] { return std::make_shared<TitleScreen>(); };
  ZMGameAnd::setupGameData();  // the real tables: the Dock's files are not here
  auto dock = GameData::areaList->byID(ZMAreas::ID_AREA_A_Dock)->screen;
  auto video = std::make_shared<Chapter1VideoScreen>(dock);
  rt::TraceCapture traces;
  manager->pushScreen(video);
  // Two rounds on the same video object: the first press leads to the Dock and back to the video,
  // the second ends on the title.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Waits up to 120 frames for the button and stops early once it shows. The checks after the
    // loop tell a button that came from a wait that ran out.
    for (int i = 0; i < 120 && !video->buttonShown(); ++i) runFrames(1);
    ASSERT_EQ(manager->currentScreen(), video);
    ASSERT_TRUE(video->buttonShown());
    runFrames(30);  // its fade
    tap(*video->startButton());
    settle();
  }
  const auto lines = traces.lines();
  EXPECT_TRUE(
      traces.contains("[AreaScreen.enterStart] the area's files could not be read "
                      "(img/areas/areaA/areaAVrim.amf); back to"))
      << testing::PrintToString(lines);
  EXPECT_TRUE(traces.contains("(img/areas/areaA/areaAVrim.amf); no way back: to the title from"));
  title = std::dynamic_pointer_cast<TitleScreen>(manager->currentScreen());
  ASSERT_TRUE(title);
  EXPECT_EQ(manager->stackLength(), 1u);
  // The title must be running on its main page, not merely on the stack, for the player to be able
  // to go on.
  EXPECT_TRUE(title->isRunning);
  EXPECT_EQ(title->frame(), TitleScreen::FRAME_MAIN);
}

}  // namespace
}  // namespace zmtest
