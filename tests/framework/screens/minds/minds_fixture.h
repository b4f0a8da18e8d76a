#pragma once
// The deduction screen's fixture: the case-file fixture (a small case, the
// case-file movies, so the case-file button opens the real overview) with
// the deduction movies of data/movies, every clip a test deduction speaks,
// the fifteen remark clips and the unlock clip as files, and the base screen
// shown.
//
// The test movie "minds/MindsGraphic" (data/movies/minds/MindsGraphic.json):
//   frame 1 a story deduction, frame 2 a challenge deduction, frame 3 its
//   unlock frame (an "unlocked" text; no slots or reels);
//   item1 to item8  80 × 60 plates centred on their homes (-420 + 120·i,
//                   -120), two frames (the second a deduction's alternate),
//                   on all three frames;
//   joiner1, joiner2 the reel of data/reels.json at (-124, 280) and (317, 280),
//                   frames 1 and 2;
//   confirm         120 × 60 at (420, 120); caseFileBtn 80 × 80 at
//                   (-460, -330); all three frames;
//   quorvell        at (-330, -280), with "mouth" (6 frames) and "eyes" (7);
//   bubble, hints   the bubble and the hint text near the portrait: three
//                   hints and an empty fourth frame, which no hint shows.
// "centralboxes/CentralBoxMindGame": a 640 × 180 panel centred on (0, 0),
// "centralBox" of fifteen pages and "next" 60 × 40 at (270, 55).
//
// The test deductions answer "5010" unless told otherwise: item6 in slot 1,
// statement 0, item2 in slot 2, statement 0.
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/area/central_box.h"
#include "framework/screens/minds/minds_screen.h"
#include "tests/framework/screens/info/info_fixture.h"

namespace zmtest {

class MindsFixture : public InfoFixture {
 protected:
  static constexpr std::uint32_t kSuspect = 3;  // "ada", with a locked challenge
  static constexpr const char* kClips = "audio/mind/minds/Test/";
  static constexpr const char* kUnlockClip = "ada unlocked";

  MindsFixture() {
    addMovies(ZM_TEST_DATA_DIR);
    for (const std::string& clip : MindsScreen::remarkClips())
      assets->add(MindsScreen::REMARK_FOLDER + clip + ".mp3");
    assets->add(std::string(MindsScreen::UNLOCK_FOLDER) + kUnlockClip + ".mp3");
    rt::random().seed(20);
    showBase();
  }
  ~MindsFixture() override { manager->clear(); }

  enum class Kind { Story, Challenge, Tutorial };

  // A deduction of the test movie, every clip of it a file.
  std::shared_ptr<Mind> makeMind(Kind kind = Kind::Story, const std::string& answer = "5010") {
    auto mind = std::make_shared<Mind>();
    mind->name = "Test";
    mind->winningSentence = answer;
    mind->mindScreenFrame = kind == Kind::Challenge ? 2 : 1;
    if (kind == Kind::Challenge) {
      mind->mindScreenUnlockFrame = 3;
      mind->challengeCharID = kSuspect;
      mind->challengeUnlockedAudio = kUnlockClip;
    }
    if (kind == Kind::Tutorial) mind->centralFrames = std::vector<std::uint32_t>{9, 10, 11, 12, 13, 14, 15};
    std::vector<std::string> items;
    for (int i = 1; i <= 8; ++i) items.push_back(clip("variables/item" + std::to_string(i)));
    mind->setItemAudio(items);
    for (int i = 1; i <= 3; ++i) mind->hintAudio.push_back(clip("lead-ins/hint" + std::to_string(i)));
    for (int i = 1; i <= 4; ++i) {
      mind->joiner1Text.push_back("first statement " + std::to_string(i));
      mind->joiner1Audio.push_back(clip("connecting statements/1/first" + std::to_string(i)));
      mind->joiner2Text.push_back("second statement " + std::to_string(i));
      mind->joiner2Audio.push_back(clip("connecting statements/2/second" + std::to_string(i)));
    }
    return mind;
  }
  // A clip path of the test deductions; the file exists.
  std::string clip(const std::string& name) {
    std::string path = kClips + name + ".mp3";
    assets->add(path);
    return path;
  }

  const std::shared_ptr<MindsScreen>& screen() const { return GameScreens::MIND(); }
  void openDeduction(const std::shared_ptr<Mind>& mind) {
    screen()->mind = mind;
    manager->pushScreen(screen());
    settle();
    ASSERT_EQ(manager->currentScreen(), screen());
    ASSERT_TRUE(screen()->deductionGraphic());
  }

  rt::display::DisplayObjectPtr part(const std::string& name) const {
    return screen()->deductionGraphic()->getChildByName(name);
  }
  std::shared_ptr<rt::display::MovieClip> portraitPart(const std::string& name) const {
    return clipAt(*screen()->deductionGraphic(), "quorvell." + name);
  }
  int hintsFrame() const { return frameOf(*screen()->deductionGraphic(), "hints"); }
  bool shown(const std::string& name) const { return part(name) && part(name)->visible(); }

  rt::Point itemAt(int id) const {
    const auto& item = screen()->item(id);
    return {item->x(), item->y()};
  }
  // Presses an item at its centre and moves it to a design point, one frame
  // of following the pointer; the pointer is still down.
  void hold(int id, rt::Point to) {
    const rt::Point at = itemAt(id);
    press(stagePoint(at.x, at.y));
    pointer(rt::PointerInput::Kind::Move, stagePoint(to.x, to.y));
    runFrames(1);
  }
  // A whole drag: hold, release there, and the glide that follows.
  void drag(int id, rt::Point to) {
    hold(id, to);
    release(stagePoint(to.x, to.y));
    runFrames(8);
  }
  // Items into the slots and the reels at their statements.
  void compose(int slot1, int option1, int slot2, int option2) {
    if (screen()->slotOccupant(1) != slot1) drag(slot1, MindsScreen::SLOT_1);
    if (screen()->slotOccupant(2) != slot2) drag(slot2, MindsScreen::SLOT_2);
    screen()->reel1()->setOption(option1);
    screen()->reel2()->setOption(option2);
  }
  void tapConfirm() { tap(*part("confirm")); }
  // Lets each clip of the spoken sentence play out, in turn.
  void speak() {
    for (int i = 0; i < 4 && screen()->speaking(); ++i) {
      FakeChannel* sounding = nullptr;
      for (const auto& p : sound.mixer->plays)
        if (p->playing() && p->soundText().rfind(kClips, 0) == 0) sounding = p.get();
      if (!sounding) break;
      sounding->finish();
    }
  }
  // A near (one statement wrong) or failed (both wrong) sentence, spoken,
  // its remark shown.
  void miss(bool nearly) {
    compose(5, nearly ? 0 : 2, 1, 3);
    tapConfirm();
    speak();
  }
  std::uint32_t remarkPage() const { return screen()->remarkBox()->currentPage(); }
  void closeRemark() {
    tap(*screen()->remarkBox()->nextButton());
    runFrames(1);
  }
  // Remark after remark, each closed.
  void missTimes(int n) {
    for (int i = 0; i < n; ++i) {
      miss(i % 2 == 0);
      closeRemark();
    }
  }
  std::vector<std::string> speech() const { return soundsUnder("audio/mind/"); }
};

}  // namespace zmtest
