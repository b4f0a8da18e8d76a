// The challenge games of the pack. Sections: helpers · Harper's hot dog ·
// the notebooks (Van De Peer, Echo) · Sally's toy · Burle's back · the
// vector movies · the list of layers and the generator.
#include "tools/standin/chal_games.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/chalgames/chalgame_screens.h"
#include "game/zm_areas.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/movie_writer.h"
#include "tools/standin/painter.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// ---- Helpers --------------------------------------------------------------------

using Add = std::function<int(PicturePtr)>;

// Sally's "Wound!" line is painted in this colour too, so a change here reaches more than the
// hints.
const Colour kHintColour{1, 0.92, 0.55};

// The label is 760 wide, so starting at x -380 centres it on x 0. A layer that already has words
// near the top passes its own `y`.
void hintLabel(ClipBuilder& b, const Add& add, const std::string& text, double y = -290) {
  b.image(ClipBuilder::kMain, 1, add(paintLabel(760, 34, text, kHintColour)), "hint", -380, y, false);
}

// Centres every layer of that name on the main timeline on its position.
void centrePivots(VrimClip& clip, const std::string& name, double w, double h) {
  // Works on a finished clip, so it can only run after `finish()`. Empty frame and layer slots are
  // skipped, a name that matches nothing changes nothing, and layers inside nested timelines are
  // not reached. `at` throws if the clip has no main timeline.
  for (const auto& frame : clip.timelineLibrary.at(ClipBuilder::kMain)->frames) {
    if (!frame) continue;
    for (const auto& layer : frame->layers) {
      if (layer && layer->instanceName == name) {
        layer->pivotX = w / 2;
        layer->pivotY = h / 2;
      }
    }
  }
}

// A column of four, from the top, `step` apart.
std::vector<rt::Point> column(double x, double top, double step) {
  // The callers index the result by picture number without a check, so a game with more than four
  // pictures needs a longer column here.
  std::vector<rt::Point> out;
  for (int i = 0; i < 4; ++i) out.push_back({x, top + step * i});
  return out;
}

// A timeline of `frames` frames showing a picture that slides from `from`
// to `to`.
int slide(ClipBuilder& b, int picture, const std::string& name, int frames, rt::Point from, rt::Point to) {
  // The new timeline is not shown anywhere yet: the caller hangs it under a parent with `child`,
  // using the returned id.
  const int tl = b.timeline(frames);
  for (int f = 1; f <= frames; ++f) {
    // Dividing by `frames - 1` puts frame 1 exactly on `from` and the last frame exactly on `to`:
    // with 11 frames, frame 6 gives 5 / 10 = 0.5. A single frame would divide by zero, so it stays
    // at `from`.
    const double t = frames > 1 ? double(f - 1) / (frames - 1) : 0;
    b.image(tl, f, picture, name, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  return tl;
}

}  // namespace

// ---- Harper's hot dog -----------------------------------------------------------------

// Clear of the menu bar, whose bottom row comes up to y 259 on a 683-unit
// viewport.
std::vector<rt::Point> harperPictureHomes() { return column(-470, -235, 120); }
// These are the centres of the ideas, since the notebook layers move the pivots; Harper's homes
// are upper left corners. The rows fall at y -205, -80, 45 and 170, which leaves 25 units between
// ideas 100 high.
std::vector<rt::Point> vanDePeerPictureHomes() { return column(430, -205, 125); }
std::vector<rt::Point> echoPictureHomes() { return column(-430, -205, 125); }

namespace {

// With homes 120 apart, a height of 110 leaves a gap of 10. The last bottle runs from y 125 to
// 235, still short of the menu bar at 259, so a taller bottle needs new homes as well.
constexpr int kBottleW = 120, kBottleH = 110;

std::shared_ptr<VrimClip> harperLayer(const Add& add) {
  using H = ChalHarperMinigame;
  ClipBuilder b;
  constexpr int kDogW = 300, kDogH = 140;
  // The target is the middle of the dog, but pictures are placed by their upper left corner, hence
  // half the size off: 150 left and 70 up.
  const rt::Point dog{H::kTarget.x - kDogW / 2.0, H::kTarget.y - kDogH / 2.0};
  const int plain = add(paintCard(kDogW, kDogH, hsv(0.08, 0.55, 0.8), {"Hot dog", "pour a topping on it"}));
  // The timeline is only as long as the last entry of `kFrames`, so that entry has to be the
  // highest frame number. The same holds for the notebook pages below.
  const int hotdog = b.timeline(H::kFrames.back());
  b.image(hotdog, 1, plain, "dog", dog.x, dog.y);
  for (std::size_t i = 0; i < H::kPictures.size(); ++i) {
    const int frame = H::kFrames[i];
    // The bottles further down repeat this hue formula, which is what makes a sauce match its
    // bottle. Change both together.
    const Colour colour = hsv(0.02 + 0.2 * double(i), 0.7, 0.75);
    b.image(hotdog, frame,
            add(paintCard(kDogW, kDogH, hsv(0.08, 0.55, 0.8),
                          {"Hot dog", std::string("with ") + H::kPictures[i]})),
            "dog", dog.x, dog.y);
    // The topping pours down onto the dog over the first 30 frames and
    // would run off it after.
    const int sauce = add(paintCard(200, 40, colour, {H::kPictures[i]}));
    // The slide runs 10 frames past the stop frame, so the sauce is still moving when the stop is
    // reached. With a stop of 30 it has 40 frames and ends at dog.y + 73.3; on frame 30 it is at
    // about dog.y + 23.8. Writing 40.0 keeps the division from dropping the fraction.
    const int topping = slide(b, sauce, "sauce", H::kToppingStopFrame + 10, {dog.x + 50, dog.y - 120},
                              {dog.x + 50, dog.y + 60 + 40.0 * 10 / H::kToppingStopFrame});
    // `kTopping` is a full path that starts with `kHotdog` and one separator; cutting both off
    // leaves the child's own name. Each topping hangs under that same name on its own frame, so
    // one path finds whichever is showing.
    b.child(hotdog, frame, topping, std::string(H::kTopping).substr(std::string(H::kHotdog).size() + 1));
  }
  b.child(ClipBuilder::kMain, 1, hotdog, H::kHotdog);
  const auto homes = harperPictureHomes();
  for (std::size_t i = 0; i < H::kPictures.size(); ++i) {
    // Each bottle carries its picture's name as instance name and sits directly on the main
    // timeline, outside the hot dog, so it can be moved on its own.
    b.image(ClipBuilder::kMain, 1,
            add(paintCard(kBottleW, kBottleH, hsv(0.02 + 0.2 * double(i), 0.7, 0.75),
                          {H::kPictures[i], "bottle"})),
            H::kPictures[i], homes[i].x, homes[i].y);
  }
  hintLabel(b, add, std::string("Stand-in hint: pour the ") + H::kRightPicture + " on the hot dog");
  return b.finish();
}

// ---- The notebooks ---------------------------------------------------------------------

constexpr int kIdeaW = 130, kIdeaH = 100;

// The detective's arm, the notebook (its page per idea, each with the pop
// at `popPath` under "drawing"), the four ideas centred on their homes.
std::shared_ptr<VrimClip> notebookLayer(const Add& add, const std::array<const char*, 4>& pictures,
                                        const std::array<std::int32_t, 4>& frames, rt::Point target,
                                        const std::vector<rt::Point>& homes, const std::string& popPath,
                                        const std::string& hint, ClipBuilder& b) {
  using D = ChalDrawingMinigame;
  // The arm has one picture for resting and one for drawing. The timeline ends at the drawing
  // frame, so the rest frame must come before it.
  const int arm = b.timeline(D::kDrawingFrame);
  b.image(arm, D::kRestFrame, add(paintCard(180, 90, hsv(0.6, 0.3, 0.6), {"The detective", "pencil down"})),
          "arm", -90, -245);
  b.image(arm, D::kDrawingFrame, add(paintCard(180, 90, hsv(0.6, 0.5, 0.8), {"The detective", "drawing..."})),
          "arm", -90, -245);
  b.child(ClipBuilder::kMain, 1, arm, D::kQuorDraw);

  constexpr int kPageW = 340, kPageH = 250;
  const rt::Point page{target.x - kPageW / 2.0, target.y - kPageH / 2.0};
  const int drawing = b.timeline(frames.back());
  b.image(drawing, D::kRestFrame,
          add(paintCard(kPageW, kPageH, hsv(0.1, 0.3, 0.55), {"Notebook", "drop an idea here"})), "page",
          page.x, page.y);
  // The pop: a sparkle over the page for 20 frames.
  std::vector<int> sparkles;
  // The sparkles are painted once and shared by the pops of all four pages. The phase runs from 0
  // on the first to 1 on the last, which needs `kPopStop` to be above 1.
  for (int f = 0; f < D::kPopStop; ++f)
    sparkles.push_back(add(paintSparkle(60, f / double(D::kPopStop - 1))));
  const auto popLeaves = [&](const std::string& leafPath) {
    // "pop", or "inner.pop": the pop under a one-frame "inner".
    const int pop = b.timeline(D::kPopStop);
    // Frames count from 1 but the vector from 0, hence `f - 1`.
    for (int f = 1; f <= D::kPopStop; ++f)
      b.image(pop, f, sparkles[f - 1], "sparkle", page.x + kPageW - 70, page.y + 10);
    const auto dot = leafPath.find('.');
    // Both returns must give the same pair type, an int and a string, because the lambda's return
    // type is deduced from them.
    if (dot == std::string::npos) return std::pair{pop, leafPath};
    // Only the first dot splits the path: "inner.pop" gives a timeline to be named "inner" holding
    // a child "pop".
    const int inner = b.timeline(1);
    b.child(inner, 1, pop, leafPath.substr(dot + 1));
    return std::pair{inner, leafPath.substr(0, dot)};
  };
  const std::string leaf = popPath.substr(std::string(D::kDrawing).size() + 1);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    b.image(drawing, frames[i],
            add(paintCard(kPageW, kPageH, hsv(0.1, 0.3, 0.55),
                          {"Notebook", std::string("drawn: ") + pictures[i]})),
            "page", page.x, page.y);
    // Every page gets a fresh pop timeline on the same frame as its picture, so the sparkle
    // belongs to the page just drawn.
    const auto [tl, name] = popLeaves(leaf);
    b.child(drawing, frames[i], tl, name);
  }
  b.child(ClipBuilder::kMain, 1, drawing, D::kDrawing);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    b.image(ClipBuilder::kMain, 1,
            add(paintCard(kIdeaW, kIdeaH, hsv(0.15 * double(i) + 0.5, 0.45, 0.8), {pictures[i], "an idea"})),
            pictures[i], homes[i].x, homes[i].y);
  hintLabel(b, add, hint);
  // The result is what was added to `b`, not this null. The clip is left unfinished so that a
  // caller can add more, as Echo does with its confirm button, before calling `finishNotebook`.
  return nullptr;
}

// The pivots can only be set once the clip exists, so this must be the last step. It relies on the
// ideas having been painted at `kIdeaW` by `kIdeaH` and named after their pictures.
std::shared_ptr<VrimClip> finishNotebook(ClipBuilder& b, const std::array<const char*, 4>& pictures) {
  auto clip = b.finish();
  for (const char* picture : pictures) centrePivots(*clip, picture, kIdeaW, kIdeaH);
  return clip;
}

std::shared_ptr<VrimClip> vanDePeerLayer(const Add& add) {
  using V = ChalVanDePeerMinigame;
  ClipBuilder b;
  notebookLayer(add, V::kPictures, V::kFrames, V::kTarget, vanDePeerPictureHomes(), V::kPop,
                std::string("Stand-in hint: draw the ") + V::kRightPicture + " in the notebook", b);
  return finishNotebook(b, V::kPictures);
}

std::shared_ptr<VrimClip> echoLayer(const Add& add) {
  using E = ChalEchoMinigame;
  ClipBuilder b;
  notebookLayer(add, E::kPictures, E::kFrames, E::kTarget, echoPictureHomes(), E::kPop,
                "Stand-in hint: draw any idea in the notebook, then confirm it", b);
  int looks[3];
  for (int look = 0; look < 3; ++look)
    looks[look] = add(paintPlate(180, 70, hsv(0.33, 0.6, 0.5), "CONFIRM", "the idea drawn", look));
  // The button is placed on the shown frame only. Nothing is put on the hidden frame, which just
  // sets the timeline's length and so must not come before the shown one.
  const int buttons = b.timeline(E::kConfirmHidden);
  b.button(buttons, E::kConfirmShown, b.buttonSymbol(looks[0], looks[1], looks[2]),
           std::string(E::kConfirm).substr(std::string(E::kButtons).size() + 1), 230, 170);
  b.child(ClipBuilder::kMain, 1, buttons, E::kButtons);
  return finishNotebook(b, E::kPictures);
}

// ---- Sally's toy ------------------------------------------------------------------------

std::shared_ptr<VrimClip> sallyLayer(const Add& add) {
  using S = ChalSallyMinigame;
  ClipBuilder b;
  constexpr int kToyW = 220, kToyH = 200;
  const rt::Point toy{-kToyW / 2.0, -kToyH / 2.0};
  const auto inner = std::string(S::kBoggyInner).substr(std::string(S::kBoggy).size() + 1);
  // Boggy has three states, resting, winding and walking, each on its own frame with its own
  // timeline. All three hang under the name `inner`, so the path `kBoggyInner` holds in every
  // state. The walking frame sets the length and must be the highest.
  const int boggy = b.timeline(S::kWalkingFrame);
  const int still = b.timeline(1);
  b.image(still, 1,
          add(paintCard(kToyW, kToyH, hsv(0.1, 0.5, 0.7), {"Wind-up Boggy", "hold me to wind me up"})), "toy",
          toy.x, toy.y);
  b.child(boggy, S::kRestFrame, still, inner);
  // Winding: the toy shakes a little, frame after frame, past the wound frame.
  const int wound = add(paintCard(kToyW, kToyH, hsv(0.1, 0.7, 0.85), {"Wind-up Boggy", "winding..."}));
  const int winding = b.timeline(S::kWindFrames + 10);
  for (int f = 1; f <= S::kWindFrames + 10; ++f)
    b.image(winding, f, wound, "toy", toy.x + (f % 2 ? -3 : 3), toy.y);
  b.child(boggy, S::kWindingFrame, winding, inner);
  // The toy covers its 300 units only on the last frame, 10 past `kWalkEnd`, so it is still on the
  // move when that frame is reached.
  const int walking =
      slide(b, add(paintCard(kToyW, kToyH, hsv(0.3, 0.6, 0.8), {"Wind-up Boggy", "walking off"})), "toy",
            S::kWalkEnd + 10, toy, {toy.x + 300, toy.y});
  b.child(boggy, S::kWalkingFrame, walking, inner);
  b.child(ClipBuilder::kMain, 1, boggy, S::kBoggy);
  // Lower than the usual hint, because the instructions from `sallyBack` start at y -300 and are
  // 40 high.
  hintLabel(b, add, "Stand-in hint: hold the toy for three seconds, then let go", -240);
  return b.finish();
}

void sallyBack(ClipBuilder& b, const Add& add) {
  using S = ChalSallyMinigame;
  // Two texts in the same place, one per frame: the switch to the wound frame swaps the words.
  const int instructions = b.timeline(S::kInstructionsWound);
  b.image(instructions, S::kRestFrame,
          add(paintLabel(600, 40, "Hold the toy to wind it up", Colour{1, 1, 1})), "words", -300, -300);
  b.image(instructions, S::kInstructionsWound, add(paintLabel(600, 40, "Wound! Now let go", kHintColour)),
          "words", -300, -300);
  b.child(ClipBuilder::kMain, 1, instructions, S::kInstructions);
}

// ---- Burle's back -------------------------------------------------------------------------

// The developed photo, under the cover the vector movie lays over it.
void burleBack(ClipBuilder& b, const Add& add) {
  // The photo takes the cover's size after scaling, and both use the same corner constants, so
  // they line up. The cast cuts off any fraction, which leaves the photo at most a hair smaller
  // than its cover, never larger.
  const int w = static_cast<int>(kBurleCoverWidth * kBurleCoverScale),
            h = static_cast<int>(kBurleCoverHeight * kBurleCoverScale);
  b.image(ClipBuilder::kMain, 1,
          add(paintCard(w, h, hsv(0.55, 0.35, 0.85),
                        {"The developed photo", "Burle at the bog, the night of the murder"})),
          "photo", kBurleCoverX, kBurleCoverY);
}

}  // namespace

// ---- The vector movies ---------------------------------------------------------------------

std::string weybridgeMovie() {
  using W = ChalWeybridgeMinigame;
  MovieWriter m("Weybridge");
  m.shape("PaperFront", {Rect(-150, -190, 300, 380, ink::kPaper).outlined(3, ink::kInk)});
  m.shape("PaperBack", {Rect(-150, -190, 300, 380, "#d8c8a0").outlined(3, ink::kInk)});
  m.text("FrontWords", TextSpec(260, 120)
                           .plain("The missing page\n(front)\n\nDrag sideways to turn it over")
                           .wrapped()
                           .sized(20)
                           .coloured(ink::kText)
                           .aligned("center"));
  m.text("BackWords", TextSpec(260, 120)
                          .plain("The back of the page:\na map of the bog, marked in ink")
                          .wrapped()
                          .sized(20)
                          .coloured(ink::kText)
                          .aligned("center"));
  // Front and back each live on a single frame, and the clip stops on each, so the page shows one
  // side until it is told to change. The front words span x -130 to 130; the back words start at
  // 130 and, scaled by -1, run back to -130, covering the same area.
  m.clip("Page",
         ClipSpec(W::kBackFrame)
             .stopsEverywhere()
             .place(Placement("PaperFront").onFrames(W::kFrontFrame, W::kFrontFrame))
             .place(Placement("FrontWords").onDepth(1).onFrames(W::kFrontFrame, W::kFrontFrame).at(-130, -80))
             .place(Placement("PaperBack").onDepth(2).onFrames(W::kBackFrame, W::kBackFrame))
             // Mirrored, so that it reads right once the page is turned over.
             .place(Placement("BackWords")
                        .onDepth(3)
                        .onFrames(W::kBackFrame, W::kBackFrame)
                        .at(130, -80)
                        .scaled(-1, 1)));
  m.clip("Weybridge", ClipSpec().place(Placement("Page").named(W::kPageName).at(0, -30)));
  return m.json();
}

std::string burleMovie() {
  using B = ChalBurleMinigame;
  MovieWriter m("Burle");
  // The brush: a faint dab centred on the pointer (the game draws it the
  // brush offset right of and below the pointer).
  m.shape("Dab", {Circle(-B::kBrushOffset, -B::kBrushOffset, kBurleBrushRadius, "#6a4a2a").alpha(0.05)});
  m.clip("Fluid", ClipSpec().place(Placement("Dab")));
  // Drawn from its own corner at 0, 0, unlike the centred paper of the other movie, so that
  // placing it at the cover position matches the corner of the photo behind it.
  m.shape("CoverPaper", {Rect(0, 0, kBurleCoverWidth, kBurleCoverHeight, "#4a3f36")});
  m.text("CoverWords", TextSpec(kBurleCoverWidth - 20, 60)
                           .plain("Undeveloped photo: brush the developer over it")
                           .wrapped()
                           .sized(13)
                           .coloured("#e8e0d0")
                           .aligned("center"));
  m.clip("Cover",
         ClipSpec().place(Placement("CoverPaper")).place(Placement("CoverWords").onDepth(1).at(10, 40)));
  // The names are how the game's code can find the fluid and the cover. The cover is placed with
  // the same position and scale constants that `burleBack` uses for the photo.
  m.clip("Burle", ClipSpec()
                      .place(Placement("Fluid").named(B::kFluidName))
                      .place(Placement("Cover")
                                 .named(B::kCoverName)
                                 .onDepth(1)
                                 .at(kBurleCoverX, kBurleCoverY)
                                 .scaled(kBurleCoverScale, kBurleCoverScale)));
  return m.json();
}

// ---- The list of layers and the generator ------------------------------------------------------

std::vector<GameLayerArt> chalGameLayers() {
  // Sally and Burle also have a painter for the back. Burle's front painter returns null because
  // the vector movie supplies what lies over the photo. Weybridge has no entry, as it is drawn
  // wholly by its movie.
  return {
      {ZMAreas::ID_CHALGAME_Harper, harperLayer},
      {ZMAreas::ID_CHALGAME_VanDePeer, vanDePeerLayer},
      {ZMAreas::ID_CHALGAME_Echo, echoLayer},
      {ZMAreas::ID_CHALGAME_Sally, sallyLayer, sallyBack},
      {ZMAreas::ID_CHALGAME_Burle, [](const Add&) { return std::shared_ptr<VrimClip>(); }, burleBack},
  };
}

// Each tune is picked by the number of jobs queued before it, so the sounds get indexes 0, 1, 2
// and so on across all three loops. Adding or moving a sound shifts the tune of every one after
// it.
void writeChalGames(Pack& pack) {
  pack.write(ChalWeybridgeMinigame::moviePath(), weybridgeMovie());
  pack.write(ChalBurleMinigame::moviePath(), burleMovie());
  std::vector<ToneJob> jobs;
  for (const char* sound : ChalHarperMinigame::kSounds)
    jobs.push_back({std::string(ChalHarperMinigame::kAudioPath) + sound, effectTune(jobs.size())});
  // These paths depend only on the picture's index, so there is one set of idea sounds rather than
  // one per notebook.
  for (std::size_t i = 0; i < ChalDropMinigame::kPictureCount; ++i)
    jobs.push_back({ChalDrawingMinigame::soundPath(i), effectTune(jobs.size())});
  for (const char* sound : {ChalSallyMinigame::kWindupSound, ChalSallyMinigame::kReleaseSound})
    jobs.push_back({std::string(ChalSallyMinigame::kAudioPath) + sound, effectTune(jobs.size())});
  writeTunes(pack, jobs);
}

}  // namespace standin
