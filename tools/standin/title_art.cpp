// The title's three animations (docs/title.md, docs/standin-pack.md): the
// background with its fog and logo, the title with its six pages and three
// save slots, and the headphones notice. Each is a Vrim clip with an atlas,
// written as path + ".amf", ".png" and ".xml" for VrimSolo.
//
// Sections: drawing helpers · the background · the title · the notice.
#include <string>
#include <vector>

#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/save_slot.h"
#include "game/screens/title/title_screen.h"
#include "game/zm_areas.h"
#include "library/vrim/export/vrim_formatter.h"
#include "tools/standin/atlas_builder.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/place.h"

namespace standin {

namespace {

// ---- Drawing helpers ------------------------------------------------------------

const Colour kButton = hsv(0.08, 0.55, 0.55);
const Colour kSlot = hsv(0.58, 0.45, 0.42);
const Colour kCard = hsv(0.62, 0.35, 0.28, 0.92);
const Colour kText{0.98, 0.96, 0.90};

// One animation being made: its clip and its atlas, under one prefix.
struct Solo {
  // `mainFrames` is the length of the main timeline. One frame is enough for a still screen; the
  // title passes the number of its last page, which gives it a frame per page.
  explicit Solo(std::string prefix_, int mainFrames = 1) : prefix(std::move(prefix_)), clip(mainFrames) {}

  // The id returned here is what the clip's image and button calls take, so a picture has to be
  // added to this atlas before the clip can place it. An id belongs to the Solo that made it and
  // means nothing in another one.
  int picture(PicturePtr p) { return atlas.add(prefix, std::move(p)); }
  // A Vrim button whose three looks are plates saying `label`.
  int plateButton(int width, int height, Colour fill, const std::string& label) {
    // The last argument picks the look: 0 for up, 1 for over, 2 for down. Size, fill and label
    // stay the same, so the button keeps its outline when its look changes.
    const int up = picture(paintPlate(width, height, fill, label, "", 0));
    const int over = picture(paintPlate(width, height, fill, label, "", 1));
    const int down = picture(paintPlate(width, height, fill, label, "", 2));
    return clip.buttonSymbol(up, over, down);
  }
  // A timeline of one frame per text, each the text as a label.
  int labels(const std::vector<std::string>& texts, int width, int height, Colour colour) {
    // Frames count from 1 and texts from 0, so text i lands on frame i + 1: of three texts the
    // last is on frame 3. Code that picks a frame by value relies on this shift.
    const int tl = clip.timeline(static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int id = picture(paintLabel(width, height, texts[i], colour));
      clip.image(tl, static_cast<int>(i) + 1, id, "text", 0, 0);
    }
    return tl;
  }
  // Comes last, once the pictures and timelines are in place. The sheet and its XML are taken from
  // one packing, so that the regions in the XML match the picture beside it.
  void write(Pack& pack, const std::string& path) {
    const auto packed = atlas.pack();
    pack.write(path + ".png", packed.png);
    pack.write(path + ".xml", packed.xml);
    pack.write(path + ".amf", VrimFormatter::getAmfFile(*clip.finish()));
  }

  std::string prefix;
  ClipBuilder clip;
  AtlasBuilder atlas;
};

// ---- The background ---------------------------------------------------------------

// The fog timelines are long: the title plays the second from frame 200.
constexpr int kFogFrames = 240;

// The origin is the middle of the stage: the sky is 1024 by 768 and starts at -512, -384, half its
// size up and left. The logo is centred across in the same way, 640 wide from -320.
void writeBackground(Pack& pack) {
  Solo bg(TitleScreen::BACKGROUND_PREFIX);
  const int sky = bg.picture(paintBackdrop(1024, 768));
  const int mist = bg.picture(paintMist(1200, 130));
  const int logo =
      bg.picture(paintCard(640, 170, kCard, {"Zandermoor", "a detective adventure", "stand-in title"}));
  bg.clip.image(ClipBuilder::kMain, 1, sky, "sky", -512, -384);
  // Two bands of mist drifting at their own pace.
  const double fogY[] = {120, 210};
  const char* fogName[] = {"fog1", "fog2"};
  for (int i = 0; i < 2; ++i) {
    // Each band gets a timeline of its own, nested in the single main frame, so the mist can run
    // through 240 frames while the main timeline stays on frame 1.
    const int fog = bg.clip.timeline(kFogFrames);
    for (int f = 1; f <= kFogFrames; ++f) {
      // The bands drift in opposite directions, 0.6 a frame. The first goes right, from -599.4 on
      // frame 1 to -456 on frame 240; the second goes left, from -456.6 to -600.
      const double x = -600 + (i == 0 ? f : kFogFrames - f) * 0.6;
      bg.clip.image(fog, f, mist, "mist", x, 0);
    }
    bg.clip.child(ClipBuilder::kMain, 1, fog, fogName[i], 0, fogY[i]);
  }
  bg.clip.image(ClipBuilder::kMain, 1, logo, "title", -320, -310);
  bg.write(pack, TitleScreen::BACKGROUND_PATH);
}

// ---- The title ---------------------------------------------------------------------

// The save-slot page: three slots side by side, their delete buttons below.
constexpr double kSlotX[] = {-465, -140, 185};
constexpr double kSlotY = -210;
constexpr int kSlotW = 280, kSlotH = 220;
// The delete button is 160 wide, so an offset of 60 centres it under a slot of 280. Slots end at y
// 10 (-210 + 220), which leaves a gap of 20 above the button.
constexpr double kDeleteDX = 60, kDeleteY = 30;
// The slot timeline: "empty" 1, "create" 2 to 20, "newSaveUp" 21, "saveUp" 22.
constexpr int kCreateFrom = 2, kNewSaveUp = SaveSlot::CREATED_FRAME + 1, kSaveUp = kNewSaveUp + 1;

// The widget's number clips: the record's value v shows frame v + 1.
int percentageTimeline(Solo& t) {
  std::vector<std::string> texts;
  for (int v = 0; v <= 100; ++v) texts.push_back(std::to_string(v) + "% complete");
  return t.labels(texts, kSlotW, 44, kText);
}

// Builds the one timeline that all three slots place, and returns its id. What differs between
// slots sits in nested timelines (number, percentage, challenges, area) with a frame per possible
// value, so a slot is filled in by choosing frames.
int slotTimeline(Solo& t, const ZMAreas& areas) {
  std::vector<std::string> numbers, challenges, names;
  for (int n = 1; n <= 3; ++n) numbers.push_back("Slot " + std::to_string(n));
  // Eight texts, since a count of 0 has its own frame: 3 challenges are on frame 4.
  for (int c = 0; c <= 7; ++c) challenges.push_back(std::to_string(c) + " of 7 challenges");
  // The main areas, by id: a record's areaCurrent is one of them.
  for (std::uint32_t id = ZMAreas::ID_AREA_A_Dock; id <= ZMAreas::ID_AREA_N_Museum; ++id) {
    // An id without an area still gets a text. Skipping it would move the later names one frame
    // down, and an id would no longer match its frame, id - ID_AREA_A_Dock + 1.
    const auto area = areas.byID(id);
    names.push_back(area ? titleOf(*area) : "area " + std::to_string(id));
  }
  const int slotNum = t.labels(numbers, kSlotW, 36, kText);
  const int challengesTl = t.labels(challenges, kSlotW, 30, kText.shade(-0.1));
  const int percentage = percentageTimeline(t);
  const int area = t.labels(names, kSlotW, 32, kText.shade(-0.1));

  const int empty = t.picture(paintCard(kSlotW, kSlotH, kSlot.shade(-0.35), {"", "Empty", "tap to create"}));
  const int creating = t.picture(paintCard(kSlotW, kSlotH, kSlot, {"", "Creating", "a new game"}));
  const int spark = t.picture(paintMote(28, Colour{1, 0.9, 0.5}));
  const int created =
      t.picture(paintCard(kSlotW, kSlotH, kSlot.shade(0.1), {"", "New game", "tap to begin"}));
  const int saved = t.picture(paintCard(kSlotW, kSlotH, kSlot, {}));
  const int hint = t.picture(paintLabel(kSlotW, 26, "tap to continue", kText.shade(-0.2), false));

  const int slot = t.clip.timeline(kSaveUp);
  t.clip.label(slot, SaveSlot::LABEL_EMPTY, 1);
  t.clip.label(slot, SaveSlot::LABEL_CREATE, kCreateFrom);
  t.clip.label(slot, SaveSlot::LABEL_NEW_SAVE_UP, kNewSaveUp);
  t.clip.label(slot, SaveSlot::LABEL_SAVE_UP, kSaveUp);
  for (int f = 1; f <= kSaveUp; ++f) {
    const bool creatingFrame = f >= kCreateFrom && f <= SaveSlot::CREATED_FRAME;
    // By frame: 1 is empty, then creating up to CREATED_FRAME, then created on the next frame, and
    // saved on the last.
    const int face = f == 1 ? empty : creatingFrame ? creating : f == kNewSaveUp ? created : saved;
    t.clip.image(slot, f, face, "face", 0, 0);
    // The slot's number is placed again on each frame, because a frame lists its own content; left
    // off one, it would vanish there.
    t.clip.child(slot, f, slotNum, "slotNum", 0, 12);
    if (creatingFrame) {
      // `run` goes from 0 on the first creating frame to 1 on CREATED_FRAME. The spark, 28 wide,
      // so moves from x 20 to 232 and stops 20 short of the right edge, since 68 is 20 + 28 + 20.
      // The cast matters: whole-number division would hold it at 0 until the last frame.
      const double run = static_cast<double>(f - kCreateFrom) / (SaveSlot::CREATED_FRAME - kCreateFrom);
      t.clip.image(slot, f, spark, "spark", 20 + run * (kSlotW - 68), kSlotH - 50);
    }
  }
  // The details of a record are placed on the "saveUp" frame alone. Their rows start at 62, 112,
  // 150 and 186 and are 44, 30, 32 and 26 high, so they don't overlap and end at 212, inside the
  // slot's 220.
  t.clip.child(slot, kSaveUp, percentage, "percentage", 0, 62);
  t.clip.child(slot, kSaveUp, challengesTl, "challenges", 0, 112);
  t.clip.child(slot, kSaveUp, area, "area", 0, 150);
  t.clip.image(slot, kSaveUp, hint, "hint", 0, 186);
  return slot;
}

// Page n of the title is frame n of the main timeline, so turning a page means going to another
// frame. All pages share one clip and one atlas, which lets a button made once serve several of
// them.
void writeTitlePages(Pack& pack) {
  const ZMAreas& areas = pack.areas();
  Solo t(TitleScreen::TITLE_PREFIX, TitleScreen::FRAME_SLOTS);
  const int kMain = ClipBuilder::kMain;

  // Page 1: play and the credits in the middle, the two web sites below.
  const int play = t.plateButton(260, 72, kButton.shade(0.1), "Play");
  const int credits = t.plateButton(260, 60, kButton, "Credits");
  const int maker = t.plateButton(220, 56, kButton.shade(-0.2), "Maker's site");
  const int sponsor = t.plateButton(220, 56, kButton.shade(-0.2), "Sponsor's site");
  t.clip.button(kMain, TitleScreen::FRAME_MAIN, play, "playButton", -130, 10);
  t.clip.button(kMain, TitleScreen::FRAME_MAIN, credits, "creditsButton", -130, 105);
  t.clip.button(kMain, TitleScreen::FRAME_MAIN, maker, "mwdButton", -470, 250);
  t.clip.button(kMain, TitleScreen::FRAME_MAIN, sponsor, "stavrinButton", 250, 250);

  // Pages 2 to 5: the credits.
  const int back = t.plateButton(180, 56, kButton, "Back");
  const int more = t.plateButton(180, 56, kButton, "More");
  const std::vector<std::vector<std::string>> creditPages{
      {"Credits", "A point-and-click detective adventure", "for touch screens", "page 1 of 4"},
      {"Story and cases", "Fourteen places, seven suspects,", "four chapters", "page 2 of 4"},
      {"Art and sound", "These pictures and tones are stand-ins,",
       "drawn by tools/standin from the game's tables", "page 3 of 4"},
      {"Thank you for playing", "More leads to the save slots", "", "page 4 of 4"},
  };
  // The page number less FRAME_CREDITS_FIRST is the index into `creditPages`. The list needs an
  // entry for each page up to FRAME_CREDITS_LAST, or the lookup runs past its end.
  for (int page = TitleScreen::FRAME_CREDITS_FIRST; page <= TitleScreen::FRAME_CREDITS_LAST; ++page) {
    const auto& lines = creditPages[static_cast<std::size_t>(page - TitleScreen::FRAME_CREDITS_FIRST)];
    t.clip.image(kMain, page, t.picture(paintCard(700, 360, kCard, lines)), "credits", -350, -240);
    t.clip.button(kMain, page, back, "backButton", -470, 250);
    t.clip.button(kMain, page, more, "moreButton", 290, 250);
  }

  // Page 6: the save slots.
  const int heading = t.picture(paintLabel(500, 50, "Choose a save slot", kText));
  // Takes `t` itself, so that the slot's pictures and timelines get ids in this clip and can be
  // placed on its main timeline.
  const int slot = slotTimeline(t, areas);
  const int del = t.plateButton(160, 48, hsv(0.0, 0.55, 0.5), "Delete");
  t.clip.image(kMain, TitleScreen::FRAME_SLOTS, heading, "heading", -250, -300);
  t.clip.button(kMain, TitleScreen::FRAME_SLOTS, back, "backButton", -470, 250);
  for (int n = 1; n <= 3; ++n) {
    const double x = kSlotX[n - 1];
    // The slots share one timeline and are told apart by instance name, "saveSlot1" to
    // "saveSlot3", paired with "delete1" to "delete3".
    t.clip.child(kMain, TitleScreen::FRAME_SLOTS, slot, "saveSlot" + std::to_string(n), x, kSlotY);
    t.clip.button(kMain, TitleScreen::FRAME_SLOTS, del, "delete" + std::to_string(n), x + kDeleteDX,
                  kDeleteY);
  }
  t.write(pack, TitleScreen::TITLE_PATH);
}

// ---- The notice ----------------------------------------------------------------------

void writeHeadphones(Pack& pack) {
  Solo h(HeadphonesScreen::ANIMATION_PREFIX);
  const int backing = h.picture(paintBackdrop(1024, 768));
  const int notice =
      h.picture(paintCard(600, 300, kCard,
                          {"Best with headphones", "Voices, music and the sounds of each place",
                           "tell you much of the story.", "Put on headphones for the best of it."}));
  const int ok = h.plateButton(220, 64, kButton.shade(0.1), "Continue");
  h.clip.image(ClipBuilder::kMain, 1, backing, "backing", -512, -384);
  h.clip.image(ClipBuilder::kMain, 1, notice, "notice", -300, -230);
  // The button's name comes from the screen's own constant, so the two cannot drift apart. It sits
  // 40 below the notice, which ends at y 70.
  h.clip.button(ClipBuilder::kMain, 1, ok, HeadphonesScreen::BUTTON_PATH, -110, 110);
  h.write(pack, HeadphonesScreen::ANIMATION_PATH);
}

}  // namespace

// The three parts share nothing but the pack: each builds its own clip and atlas and writes its
// three files before the next begins.
void writeTitle(Pack& pack) {
  writeBackground(pack);
  writeTitlePages(pack);
  writeHeadphones(pack);
}

}  // namespace standin
