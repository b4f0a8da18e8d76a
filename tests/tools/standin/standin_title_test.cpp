// The title's part of the stand-in pack read back by the game's own code:
// the three animations through VrimSolo with the screens' prefixes and the
// slot widget on the real slot art, the menu movies through the movie reader
// and the widgets that stand on them, the intro video through the video
// stream, and the title's ambience.
#include <gtest/gtest.h>

#include <set>

#include "framework/screens/options/options_screen.h"
#include "framework/ui/dialogue_box.h"
#include "framework/ui/slider.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/save_slot.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_environment.h"
#include "game/zm_game_and.h"
#include "library/vrim/player/state/vrim_player_button_state.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"
#include "library/vrim/player/vrim_solo.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/text_field.h"
#include "runtime/video/video.h"
#include "tests/support/recording_mixer.h"
#include "tests/tools/standin/standin_fixture.h"

namespace {

using namespace zmtest;

// Every test here builds its own solo or movie clip from the pack through these static helpers, so
// no display state passes from one test to the next. The helpers record load failures without
// stopping the test, and callers check the returned clip or the solo's player before they
// dereference it.
class StandinTitle : public StandinFixture {
 protected:
  // A solo as the screen makes it, loaded from the pack.
  static std::unique_ptr<VrimSolo> solo(const char* path, const char* prefix) {
    auto s = std::make_unique<VrimSolo>(path, prefix);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded and the solo still comes back.
    EXPECT_TRUE(s->load()) << path;
    return s;
  }
  // dynamic_cast gives null for a null state as well as for a state of another kind, so false
  // covers both.
  static bool isButton(VrimPlayer& p, const std::string& path) {
    return dynamic_cast<VrimPlayerButtonState*>(p.getState(path)) != nullptr;
  }
  // The path is dotted from the root, and an empty path means the root timeline itself. A state
  // that is not a timeline counts as 0 frames, so a lower bound on the result also proves that the
  // timeline exists.
  static int framesOf(VrimPlayer& p, const std::string& path) {
    auto* t = dynamic_cast<VrimPlayerTimelineState*>(p.getState(path));
    return t ? t->totalFrames : 0;
  }
  // Every image a clip draws has a texture under the prefix.
  static void servesEveryImage(const VrimSolo& s) {
    // A set, so an image drawn on many frames is looked up once. Frame entries may be null and are
    // skipped, and only image layers contribute an ID.
    std::set<int> ids;
    for (const auto& t : s.player->vrimClip()->timelineLibrary)
      for (const auto& f : t->frames)
        if (f)
          for (const auto& l : f->layers)
            if (l->type == VrimLayer::IMAGE) ids.insert(l->libraryID);
    // Button layers are taken without the type check used above: whatever a button shows in its
    // up, over and down states must have a texture.
    for (const auto& b : s.player->vrimClip()->buttonLibrary)
      for (const auto& l : {b->upFrameLayer, b->overFrameLayer, b->downFrameLayer}) ids.insert(l->libraryID);
    for (int id : ids)
      EXPECT_TRUE(s.cache->getTexture(s.prefix(), id)) << s.path() << " " << s.prefix() << id;
  }
  // Returns null when parsing fails or the main symbol does not instantiate as a movie clip, so
  // callers assert on the result first.
  static std::shared_ptr<rt::display::MovieClip> movie(const std::string& stem) {
    const std::string path = std::string(AssetManager::kMovieFolder) + "menus/" + stem +
                             std::string(AssetManager::kMovieExtension);
    auto parsed = rt::display::parseMovie(bytesOf(path), path, rt::display::folderReader(standinPack()));
    EXPECT_TRUE(parsed.library) << parsed.error;
    return parsed.library ? std::dynamic_pointer_cast<rt::display::MovieClip>(
                                parsed.library->instantiate(parsed.library->main->name))
                          : nullptr;
  }
};

TEST_F(StandinTitle, theThreeAnimationsLoadWithTheirScreensPrefixes) {
  const std::pair<const char*, const char*> solos[] = {
      {TitleScreen::BACKGROUND_PATH, TitleScreen::BACKGROUND_PREFIX},
      {TitleScreen::TITLE_PATH, TitleScreen::TITLE_PREFIX},
      {HeadphonesScreen::ANIMATION_PATH, HeadphonesScreen::ANIMATION_PREFIX}};
  for (const auto& [path, prefix] : solos) {
    SCOPED_TRACE(path);
    auto s = solo(path, prefix);
    // The image check below reads the clip through the player, so a missing player has to end the
    // test here.
    ASSERT_TRUE(s->player);
    servesEveryImage(*s);
  }
}

TEST_F(StandinTitle, eachTitlePageCarriesItsButtons) {
  const struct {
    int frame;
    std::vector<std::string> buttons;
  } pages[] = {
      {1, {"playButton", "mwdButton", "stavrinButton", "creditsButton"}},
      {2, {"backButton", "moreButton"}},
      {5, {"backButton", "moreButton"}},
      {6, {"backButton", "delete1", "delete2", "delete3"}},
  };
  auto title = solo(TitleScreen::TITLE_PATH, TitleScreen::TITLE_PREFIX);
  ASSERT_TRUE(title->player);
  VrimPlayer& p = *title->player;
  // The slot page is the last frame of the root timeline, so its number equals the frame count.
  EXPECT_EQ(framesOf(p, ""), TitleScreen::FRAME_SLOTS);
  for (const auto& page : pages) {
    SCOPED_TRACE(page.frame);
    // The zero update passes no time but lets the player settle on the new page. Without it,
    // playButton from page 1 could still be found on page 2, where the check below expects it
    // gone.
    p.stopAtFrame(page.frame);
    p.update(0);  // the objects of the page left go
    for (const auto& b : page.buttons) EXPECT_TRUE(isButton(p, b)) << b;
    // Comparing with the page number tests both directions: the slot must be there on its own page
    // and missing on the other three.
    EXPECT_EQ(p.contains("saveSlot1"), page.frame == TitleScreen::FRAME_SLOTS);
    EXPECT_EQ(p.contains("playButton"), page.frame == TitleScreen::FRAME_MAIN);
  }
}

TEST_F(StandinTitle, theSlotWidgetShowsEveryValueAndCreatesOnTheSlotArt) {
  auto title = solo(TitleScreen::TITLE_PATH, TitleScreen::TITLE_PREFIX);
  ASSERT_TRUE(title->player);
  VrimPlayer& p = *title->player;
  // The slot clips exist only on this page, so the player has to stand on it before a SaveSlot is
  // built on them.
  p.stopAtFrame(TitleScreen::FRAME_SLOTS);
  // The largest values a record holds still have frames of their own.
  auto full = std::make_shared<SaveData>();
  full->percentage = 100;
  full->challenges = 7;
  full->areaCurrent = 13;
  // Counted values start at zero while frames start at 1, so each shows one frame further on: 100
  // percent on frame 101, 7 challenges on 8, area 13 on 14. The slot number has no zero and maps
  // straight, 3 to 3. Matching frame counts prove that the largest value uses the last frame.
  SaveSlot saved(title->player, "saveSlot3", "delete3", 3, full);
  EXPECT_EQ(p.getCurrentFrame("saveSlot3.percentage"), 101);
  EXPECT_EQ(framesOf(p, "saveSlot3.percentage"), 101);
  EXPECT_EQ(p.getCurrentFrame("saveSlot3.challenges"), 8);
  EXPECT_EQ(framesOf(p, "saveSlot3.challenges"), 8);
  EXPECT_EQ(p.getCurrentFrame("saveSlot3.area"), 14);
  EXPECT_EQ(framesOf(p, "saveSlot3.area"), 14);
  EXPECT_EQ(p.getCurrentFrame("saveSlot3.slotNum"), 3);

  // An empty slot plays its creation to frame 20 and stops on newSaveUp.
  auto sfx = std::make_shared<FakeSoundService>();
  // Built without a record, which is what makes the widget show its empty label.
  SaveSlot empty(title->player, "saveSlot1", "delete1", 1);
  ASSERT_EQ(p.getCurrentFrameLabel("saveSlot1"), SaveSlot::LABEL_EMPTY);
  p.render();
  rt::gpu::Touch press;
  press.phase = rt::gpu::TouchPhase::Began;
  // The press is dispatched under the path of the slot's face, so the test needs no screen
  // position.
  p.onTouch.dispatch("saveSlot1.face", press);
  ASSERT_EQ(p.getCurrentFrameLabel("saveSlot1"), SaveSlot::LABEL_CREATE);
  // The loop ends on the first update that leaves the create label. The cap of 40 steps, 40 × 34 =
  // 1360 in all, turns a creation that never finishes into a failed check instead of a hang.
  for (int i = 0; i < 40 && p.getCurrentFrameLabel("saveSlot1") == SaveSlot::LABEL_CREATE; ++i) p.update(34);
  EXPECT_EQ(p.getCurrentFrameLabel("saveSlot1"), SaveSlot::LABEL_NEW_SAVE_UP);
  EXPECT_EQ(p.getCurrentFrame("saveSlot1"), SaveSlot::CREATED_FRAME + 1);
  EXPECT_EQ(p.getCurrentFrame("saveSlot1.slotNum"), 1);
}

TEST_F(StandinTitle, theBackgroundHasItsFogsAndItsLogo) {
  auto bg = solo(TitleScreen::BACKGROUND_PATH, TitleScreen::BACKGROUND_PREFIX);
  ASSERT_TRUE(bg->player);
  // A missing fog counts as 0 frames and fails here too.
  EXPECT_GE(framesOf(*bg->player, "fog1"), 2);
  // Strictly more than 200, so that playing from frame 200 has at least one further frame to move
  // to.
  EXPECT_GT(framesOf(*bg->player, "fog2"), 200) << "the title plays it from frame 200";
  EXPECT_TRUE(bg->player->contains("title"));
  auto notice = solo(HeadphonesScreen::ANIMATION_PATH, HeadphonesScreen::ANIMATION_PREFIX);
  ASSERT_TRUE(notice->player);
  EXPECT_TRUE(isButton(*notice->player, HeadphonesScreen::BUTTON_PATH));
}

TEST_F(StandinTitle, theOptionsMovieHoldsItsWidgetsWithUsableGeometry) {
  auto options = movie(OptionsScreen::MOVIE_STEM);
  ASSERT_TRUE(options);
  for (auto [bar, knob] : {std::pair{"musicVolume", "musicKnob"}, std::pair{"speechVolume", "speechKnob"},
                           std::pair{"sfxVolume", "sfxKnob"}, std::pair{"ambientVolume", "ambientKnob"},
                           std::pair{"hintsBar", "hintsKnob"}}) {
    SCOPED_TRACE(bar);
    auto b = options->getChildByName(bar);
    auto k = options->getChildByName(knob);
    ASSERT_TRUE(b && k);
    // The real widget is built on the movie's own bar and knob, so a positive length shows that
    // their placement leaves the knob room to travel.
    Slider slider(b, k);
    EXPECT_GT(slider.length(), 0);
    EXPECT_LT(b->x(), 0) << "it hangs from the right edge";
    slider.destroy();
  }
  // The lookup returns a plain display object, so the cast is needed to reach the frame count.
  auto hints = std::dynamic_pointer_cast<rt::display::MovieClip>(options->getChildByName("hintsKnob"));
  ASSERT_TRUE(hints);
  EXPECT_EQ(hints->totalFrames(), 2);
  EXPECT_TRUE(options->getChildByName("quitButton"));
}

TEST_F(StandinTitle, theDialogueMovieAsksOnFrameOneAndSaysOkOnFrameTwo) {
  auto box = movie(DialogueBox::MOVIE_STEM);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->totalFrames(), 2);
  const struct {
    int frame;
    std::vector<const char*> shown, absent;
  } frames[] = {{DialogueBox::FRAME_YES_NO, {"yesButton", "noButton"}, {"okButton"}},
                {DialogueBox::FRAME_OK, {"okButton"}, {"yesButton", "noButton"}}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    // The children change with the frame, so they are looked up again after each jump. The absent
    // list catches a button that stays on from the other frame.
    box->gotoAndStop(f.frame);
    EXPECT_TRUE(box->child<rt::display::TextField>("message"));
    for (const char* n : f.shown) EXPECT_TRUE(box->getChildByName(n)) << n;
    for (const char* n : f.absent) EXPECT_FALSE(box->getChildByName(n)) << n;
    // A backing over the largest stage keeps presses from the screen below.
    const rt::Rectangle b = box->getBounds(box.get());
    // The bounds are in the box's own space, so the four limits ask for at least 2048 by 1536
    // spread around its origin. A backing of that size with its left edge at 0 would fail.
    EXPECT_LE(b.x, -1024);
    EXPECT_GE(b.x + b.width, 1024);
    EXPECT_LE(b.y, -768);
    EXPECT_GE(b.y + b.height, 768);
  }
}

TEST_F(StandinTitle, theIntroVideoPlaysAndTheTitleAmbienceIsThere) {
  FakeSoundService sound;
  // The video services are pointed at the pack before the stream is made, so the intro's path
  // resolves inside it.
  rt::video::installDefaultServices(standinPack().string());
  auto stream = rt::video::makeStream();
  ASSERT_TRUE(stream);
  std::vector<rt::video::Status> reports;
  double duration = 0;
  // Both handlers are attached before play so that the first report is not missed. They write to
  // locals by reference, so the stream must not report after those are gone.
  stream->onStatus.add([&](const rt::video::Report& r) { reports.push_back(r.status); });
  stream->onMetadata.add([&](const rt::video::Metadata& m) { duration = m.duration; });
  stream->play(std::string(ZMGameAnd::VIDEO_FOLDER) + TitleScreen::INTRO_VIDEO + ZMGameAnd::VIDEO_EXTENSION);
  runFrames(10);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), rt::video::Status::PlayStarted);
  // The duration starts at 0 and only the metadata handler sets it, so this also fails when no
  // metadata arrives.
  EXPECT_GT(duration, 1.5) << "longer than the player's end guard, so it ends by itself";
  EXPECT_GT(stream->width(), 0);
  stream->close();
  // Locals are destroyed in reverse order, so reports and duration would go before the stream.
  // Letting go of it here drops this reference while what its handlers captured is still alive.
  stream.reset();
  // The factory is set globally, not on the stream, so it is emptied to keep later tests from
  // inheriting this one.
  rt::video::setStreamFactory({});

  const ZMEnvironment ambience;
  const auto& entry = ambience.audio().at(TitleScreen::TITLE_AMBIENCE);
  // The entry is a variant, and std::get throws if it holds anything but a path string, which
  // fails the test as well.
  EXPECT_FALSE(bytesOf(std::get<std::string>(entry)).empty());
}

}  // namespace
