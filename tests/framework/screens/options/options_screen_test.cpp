// The options screen: the widgets shown from the settings, the changes they
// make, and the way back to the title.
#include "framework/screens/options/options_screen.h"

#include <gtest/gtest.h>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/save/save_data.h"
#include "library/screens/transitions/slide_in.h"
#include "runtime/display/text_field.h"
#include "tests/framework/screens/menu/menu_fixture.h"

namespace zmtest {
namespace {

using rt::display::EventType;
using rt::display::MovieClip;

// The fixture clip's geometry: bars 400 wide, knobs 40 wide (the switch:
// 120 and 30).
constexpr double kStart = 40 * 0.57;
// The distance the middle of a knob can travel: 400 less 22.8 at either end, or 354.4. A volume of
// 0.75 therefore lies at 22.8 + 265.8 = 288.6 along the bar.
constexpr double kLength = 400 - 2 * kStart;
constexpr double kSwitchStart = 30 * 0.57;
// The same sum for the switch: 120 less 17.1 at either end leaves 85.8 between off and on.
constexpr double kSwitchLength = 120 - 2 * kSwitchStart;

// One number stands in both audio lists but names a different file in each, so a play of "music/6"
// can't be mistaken for one of "ambience/6".
constexpr int kLongPiece = 6;

// Puts the static settings, tracks and title factory into a known state before a test and clears
// the shared data again afterwards. The statics outlive the fixture, so a value left behind would
// reach the next test.
class OptionsScreenTest : public MenuFixture {
 protected:
  OptionsScreenTest() {
    AreaScreen::showHints = true;
    GameData::reset();
    SaveData::reset();
    for (auto* list : {musicList.get(), ambientList.get()}) {
      list->addAudioFile(kLongPiece, list == musicList.get() ? "music/6" : "ambience/6");
    }
    assets->add("music/6");
    assets->add("ambience/6");
    // New tracks for each test: a volume set, or a piece left playing, by one test is gone in the
    // next.
    Audio::music = std::make_shared<AudioTrack>(musicList, 0.7);
    Audio::ambient = std::make_shared<AudioTrack>(ambientList, 0.4);
    Audio::speech = std::make_shared<AudioTrack>();
    // The factory counts its calls and hands out the one title held by the fixture, so a test can
    // check both how often it ran and that its screen came on top.
    OptionsScreen::makeTitleScreen = [this] {
      ++titlesMade;
      return title;
    };
  }
  ~OptionsScreenTest() override {
    // The factory's lambda holds a pointer to this fixture and must not outlive it.
    OptionsScreen::makeTitleScreen = nullptr;
    AreaScreen::showHints = true;
    GameData::reset();
    SaveData::reset();
  }

  // The options over a screen that is not a menu, as an area opens them.
  void open() {
    // The push takes a transition, so the screen is ready for taps only once settle() has run.
    // Tests call showBase() first, which puts the screen underneath.
    manager->pushScreen(options, std::make_shared<SlideIn>(0.5, false));
    settle();
  }
  // Gives null while the options have no movie. The tests dereference the result directly in most
  // places, so the options must be open by then.
  rt::display::DisplayObjectPtr child(const char* name) const {
    return options->menuGraphic() ? options->menuGraphic()->getChildByName(name) : nullptr;
  }
  // A point on a bar, in its own units, on the stage.
  rt::Point onBar(const char* bar, double localX) const { return child(bar)->localToGlobal({localX, 0}); }
  void clickQuit() {
    tap(*child("quitButton"));
    runFrames(2);  // the question's movie arrives
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the test's own checks
  // still run after it.
  void answer(const char* buttonName) {
    auto box = options->quitDialogue();
    ASSERT_TRUE(box && box->box());
    tap(*box->box()->getChildByName(buttonName));
  }
  std::shared_ptr<TestAudioList> musicList = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAudioList> ambientList = std::make_shared<TestAudioList>();
  std::shared_ptr<OptionsScreen> options = std::make_shared<OptionsScreen>();
  std::shared_ptr<VScreen> title = std::make_shared<VScreen>("title", log, std::vector<std::string>{});
  int titlesMade = 0;
};

TEST_F(OptionsScreenTest, isAnchoredRightWithItsBackButtonAtTheBottom) {
  showBase();
  // Pushed without a transition, unlike open(), since only the resting positions matter here.
  manager->pushScreen(options);
  settle();
  ASSERT_TRUE(options->menuGraphic());
  EXPECT_DOUBLE_EQ(options->menuGraphic()->x(), 512);
  EXPECT_DOUBLE_EQ(AbstractMenuScreen::backButton()->x(), 452);
  EXPECT_DOUBLE_EQ(AbstractMenuScreen::backButton()->y(), 324);
  EXPECT_TRUE(options->firstLayer());
}

TEST_F(OptionsScreenTest, showsTheSettingsAndWritesNothingBack) {
  // The same screen object is opened for both values, so the second round also shows that nothing
  // from the first is kept.
  for (const bool hints : {false, true}) {
    SCOPED_TRACE(hints ? "hints on" : "hints off");
    manager->clear();
    showBase();
    // Four different values, both ends of the range among them, so a slider tied to the wrong
    // track shows up. Music at 0.25 puts its knob 22.8 + 88.6 = 111.4 to the right of the bar's x.
    const double volumes[] = {0.25, 1, 0, 0.6};
    Audio::music->setVolume(volumes[0]);
    Audio::speech->setVolume(volumes[1]);
    Audio::sfx->setVolume(volumes[2]);
    Audio::ambient->setVolume(volumes[3]);
    Audio::music->playLongAudioID(kLongPiece);
    // Taken with the long piece already playing and before the options open: had opening them
    // written a volume back, the levels could differ afterwards.
    const auto levelsBefore = sound.mixer->last().levels;
    AreaScreen::showHints = hints;
    open();

    const char* bars[] = {"musicVolume", "speechVolume", "sfxVolume", "ambientVolume"};
    const char* knobs[] = {"musicKnob", "speechKnob", "sfxKnob", "ambientKnob"};
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_TRUE(options->volumeSlider(i));
      EXPECT_DOUBLE_EQ(options->volumeSlider(i)->value(), volumes[i]);
      EXPECT_NEAR(child(knobs[i])->x(), child(bars[i])->x() + kStart + kLength * volumes[i], 1e-9);
    }
    EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.25);
    EXPECT_EQ(sound.mixer->last().levels, levelsBefore);  // the long piece was not re-levelled
    EXPECT_EQ(AreaScreen::showHints, hints);
    ASSERT_TRUE(options->hintSwitch());
    EXPECT_EQ(options->hintSwitch()->on(), hints);
    auto knob = std::dynamic_pointer_cast<MovieClip>(child("hintsKnob"));
    EXPECT_EQ(knob->currentFrame(), hints ? 2 : 1);
    // The knob stands 17.1 from the bar's x when off and 17.1 + 85.8 = 102.9 when on.
    EXPECT_NEAR(knob->x(), child("hintsBar")->x() + kSwitchStart + (hints ? kSwitchLength : 0), 1e-9);
  }
}

TEST_F(OptionsScreenTest, eachSliderSetsItsTrackAtOnce) {
  struct Case {
    const char* bar;
    // Points at the static itself, so the check reads whichever track Audio holds at that moment.
    std::shared_ptr<AudioTrack>* track;
  };
  showBase();
  open();
  for (const Case c : {Case{"musicVolume", &Audio::music}, Case{"speechVolume", &Audio::speech},
                       Case{"sfxVolume", &Audio::sfx}, Case{"ambientVolume", &Audio::ambient}}) {
    SCOPED_TRACE(c.bar);
    press(onBar(c.bar, kStart + kLength * 0.75));
    // Checked while the pointer is still down: the press alone sets the volume, without waiting
    // for the release.
    EXPECT_DOUBLE_EQ((*c.track)->volume(), 0.75);
    // Far past the end of a bar 400 wide, so the value has to stop at 1 instead of growing with
    // the distance.
    pointer(rt::PointerInput::Kind::Move, onBar(c.bar, 1000));
    runFrames(1);
    EXPECT_DOUBLE_EQ((*c.track)->volume(), 1);
    // Ends the drag before the next bar is pressed.
    release(onBar(c.bar, 1000));
    runFrames(1);
  }
}

TEST_F(OptionsScreenTest, theHintSwitchChangesTheOptionOnlyWhenLetGo) {
  showBase();
  AreaScreen::showHints = true;
  open();
  press(onBar("hintsBar", 0));  // the far side from "on"
  // Frames pass with the pointer held down, to show that waiting does not change the option
  // either.
  runFrames(3);
  EXPECT_TRUE(AreaScreen::showHints);
  release(onBar("hintsBar", 0));
  EXPECT_FALSE(AreaScreen::showHints);
  // The tap lands on the "off" end again, yet turns the hints on: where it lands does not choose
  // the side.
  tap(onBar("hintsBar", 0));  // a tap toggles wherever it lands
  EXPECT_TRUE(AreaScreen::showHints);
}

TEST_F(OptionsScreenTest, openingTwiceLeavesOnePressListenerOnEachBar) {
  const char* bars[] = {"musicVolume", "speechVolume", "sfxVolume", "ambientVolume", "hintsBar"};
  showBase();
  open();
  // Holding the old bars keeps them alive after the options close. They can still be asked for
  // listeners, and a new bar can't turn up at the address of an old one.
  std::vector<rt::display::DisplayObjectPtr> firstBars;
  for (const char* b : bars) firstBars.push_back(child(b));
  goBack();
  ASSERT_EQ(stackNames(), std::vector<std::string>{"base"});
  open();

  for (std::size_t i = 0; i < firstBars.size(); ++i) {
    SCOPED_TRACE(bars[i]);
    EXPECT_FALSE(firstBars[i]->hasEventListener(EventType::MouseDown));
    EXPECT_NE(child(bars[i]), firstBars[i]);  // a fresh copy of the movie
    EXPECT_TRUE(child(bars[i])->hasEventListener(EventType::MouseDown));
  }
  int changes = 0;
  // Added after the second opening, to the slider in use now. Were two press listeners left on the
  // bar, one tap could count twice.
  options->volumeSlider(0)->onChange.add([&] { ++changes; });
  tap(onBar("musicVolume", kStart + kLength / 2));
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(Audio::music->volume(), 0.5);
}

TEST_F(OptionsScreenTest, quitAsksWithTheExactQuestion) {
  showBase();
  open();
  clickQuit();
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::CLICK, Sfx::ALERT}));
  auto box = options->quitDialogue();
  ASSERT_TRUE(box && box->box());
  // The question hangs in the fore layer of the display, not inside the options' own movie.
  EXPECT_EQ(box->graphic->parent(), manager->display().vectorFore.get());
  EXPECT_EQ(box->box()->currentFrame(), DialogueBox::FRAME_YES_NO);
  auto message = box->box()->child<rt::display::TextField>("message");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->htmlText(),
            "Are you sure you want to QUIT to the title menu?<font size='4'><br/><br/></font><font size='30' "
            "color='#555555'>This game autosaves, it is<br/>safe to quit anytime.</font>");
}

TEST_F(OptionsScreenTest, aSecondQuitTapWhileAskingOpensNoSecondQuestion) {
  showBase();
  open();
  tap(*child("quitButton"));
  // No frame runs between the two taps, so the question has been asked for but can't be answered
  // yet. The sounds below show that the second tap adds neither a click nor an alert.
  tap(*child("quitButton"));  // before the question's movie has come
  runFrames(2);
  EXPECT_EQ(manager->display().vectorFore->numChildren(), 1);
  EXPECT_EQ(effects(), (std::vector<unsigned>{Sfx::CLICK, Sfx::ALERT}));
}

TEST_F(OptionsScreenTest, yesGoesToOneNewTitleOnAClearedStackAndSavesNothing) {
  GameData::setSaveSlotID(1);
  const auto record = std::make_shared<SaveData>();
  // The test keeps its own pointer to the record, so it can tell a replaced slot from one whose
  // record was written to.
  SaveData::slots[1] = record;
  Audio::music->playLongAudioID(kLongPiece);
  Audio::ambient->playLongAudioID(kLongPiece);
  showBase();
  open();
  tap(onBar("musicVolume", kStart));  // a change, then quitting
  // The start of the travel is volume 0, which differs from the record's 1. If quitting saved the
  // settings, musicVol would show it.
  ASSERT_DOUBLE_EQ(Audio::music->volume(), 0);
  rt::TraceCapture traces;
  clickQuit();
  answer("yesButton");

  EXPECT_EQ(titlesMade, 1);
  EXPECT_EQ(stackNames(), std::vector<std::string>{"title"});
  EXPECT_EQ(manager->currentScreen(), title);
  EXPECT_EQ(manager->display().vectorFore->numChildren(), 0);
  EXPECT_FALSE(options->volumeSlider(0));  // the options have left
  EXPECT_FALSE(traces.contains("[GameData.saveToSlot]"));
  EXPECT_EQ(SaveData::slots[1], record);
  EXPECT_DOUBLE_EQ(record->musicVol, 1);

  // Both long pieces fade out over a second and stop.
  fadeFrames(45);
  EXPECT_FALSE(Audio::music->isPlayingLongAudio());
  EXPECT_FALSE(Audio::ambient->isPlayingLongAudio());
  for (const char* file : {"music/6", "ambience/6"}) {
    auto plays = playsOf(file);
    // Exactly one play per file: neither opening the options nor quitting started the piece again.
    ASSERT_EQ(plays.size(), 1u) << file;
    EXPECT_TRUE(plays[0]->stopped) << file;
  }
  // The title's own ambience starts anew, even with the same piece.
  Audio::ambient->playLongAudioID(kLongPiece);
  // A second play shows that the track no longer counts the stopped piece as the current one.
  EXPECT_EQ(playsOf("ambience/6").size(), 2u);
}

TEST_F(OptionsScreenTest, noClosesTheQuestionAndTheOptionsStay) {
  showBase();
  open();
  rt::TraceCapture traces;
  clickQuit();
  // Held from before the answer, so the closed box can still be examined afterwards.
  auto box = options->quitDialogue();
  answer("noButton");
  runFrames(3);
  EXPECT_TRUE(traces.contains("[DialogueBox.onClickNo]"));
  EXPECT_TRUE(box->closed());
  EXPECT_FALSE(box->graphic->parent());
  EXPECT_EQ(titlesMade, 0);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "OptionsScreen"}));
  EXPECT_EQ(manager->currentScreen(), options);
  EXPECT_TRUE(options->isRunning);
  EXPECT_TRUE(options->volumeSlider(0));
}

TEST_F(OptionsScreenTest, withNoTitleToGoToQuittingLeavesEverythingAsItWas) {
  // Replaces the fixture's factory before the quit button is used; the trace below comes from the
  // "yes" that finds none.
  OptionsScreen::makeTitleScreen = nullptr;
  Audio::music->playLongAudioID(kLongPiece);
  showBase();
  open();
  rt::TraceCapture traces;
  clickQuit();
  answer("yesButton");
  // As long as the fade after a successful quit is given, so music that had begun to fade would
  // have stopped by the last check.
  fadeFrames(45);
  EXPECT_TRUE(traces.contains("[OptionsScreen.onQuitYes] no title screen to quit to"));
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "OptionsScreen"}));
  EXPECT_TRUE(options->isRunning);
  EXPECT_TRUE(Audio::music->isPlayingLongAudio());
}

TEST_F(OptionsScreenTest, aMissingQuestionMovieShowsNothingAndCallsNothing) {
  // Taken away before the options open, so the question's movie can't have been loaded earlier in
  // the test.
  assets->files.erase(DialogueBox::moviePath());
  showBase();
  open();
  clickQuit();
  runFrames(30);
  const auto box = options->quitDialogue();
  // Passes both when there is no dialogue and when there is one whose movie never came.
  EXPECT_FALSE(box && box->box());
  const auto& fore = manager->display().vectorFore;
  // An empty holder may remain in the layer; what counts is that nothing was put into it.
  for (int i = 0; i < fore->numChildren(); ++i)
    EXPECT_EQ(std::dynamic_pointer_cast<rt::display::Sprite>(fore->getChildAt(i))->numChildren(), 0);
  tap(stagePoint(-150, 100));  // where yes would be
  tap(stagePoint(150, 100));   // and no
  runFrames(5);
  EXPECT_EQ(titlesMade, 0);
  EXPECT_EQ(stackNames(), (std::vector<std::string>{"base", "OptionsScreen"}));
}

}  // namespace
}  // namespace zmtest
