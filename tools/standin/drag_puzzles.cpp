// The drag puzzles' files: the game layers of the chemistry test, the hands
// display and the costume pad (each place written again with its layer),
// and the sounds they play by path. Every path, label, point and sound name
// comes from the puzzle's screen class (docs/standin-pack.md, "The drag
// puzzles").
//
// Sections: pictures and centring; the chemistry test; the hands; the
// costume; the generator.
#include "tools/standin/drag_puzzles.h"

#include <cmath>
#include <map>
#include <string>

#include "game/screens/minigames/chem_minigame.h"
#include "game/screens/minigames/costume_minigame.h"
#include "game/screens/minigames/hands_minigame.h"
#include "game/zm_areas.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// ---- Pictures and centring.

// Parts are drawn centred on their points (their pivot is their middle), so
// a part's live point, a slot's x or a drop target is the middle of what the
// player sees.
class Layout {
 public:
  Layout(ClipBuilder& b, const std::function<int(PicturePtr)>& add) : b_(b), add_(add) {}

  int picture(PicturePtr p) {
    const int w = p->width(), h = p->height();
    const int id = add_(std::move(p));
    sizes_[id] = {w, h};
    return id;
  }
  // The image centred on (x, y) of the timeline: placed there, its pivot
  // (set by finish) at its middle.
  void centred(int tl, int frame, int id, const std::string& name, double x, double y) {
    b_.image(tl, frame, id, name, x, y);
  }
  // The clip, every image's pivot at the middle of its picture.
  std::shared_ptr<VrimClip> finish() {
    auto clip = b_.finish();
    for (auto& tl : clip->timelineLibrary)
      for (auto& f : tl->frames) {
        if (!f) continue;
        for (auto& l : f->layers) {
          const auto size = sizes_.find(l->libraryID);
          if (l->type != VrimLayer::IMAGE || size == sizes_.end()) continue;
          l->pivotX = size->second.first / 2.0;
          l->pivotY = size->second.second / 2.0;
        }
      }
    return clip;
  }

 private:
  ClipBuilder& b_;
  const std::function<int(PicturePtr)>& add_;
  std::map<int, std::pair<int, int>> sizes_;
};

Colour mixColour(const std::string& mix) {
  if (mix == "b") return {0.20, 0.30, 0.85};
  if (mix == "r") return {0.80, 0.15, 0.15};
  if (mix == "y") return {0.95, 0.85, 0.15};
  if (mix == "br") return {0.50, 0.20, 0.60};
  if (mix == "by") return {0.25, 0.65, 0.25};
  if (mix == "ry") return {0.95, 0.55, 0.10};
  if (mix == "bry") return {0.45, 0.30, 0.15};
  return {0.85, 0.90, 0.95, 0.6};  // clear water
}

// A timeline of `frames` frames whose liquid rises from nothing to full in
// a glass `w` wide and `h` high, centred on (0, 0).
int risingLiquid(ClipBuilder& b, Layout& l, Colour c, int w, int h, int frames, const std::string& label) {
  const int tl = b.timeline(frames);
  for (int f = 1; f <= frames; ++f) {
    const int level = std::max(4, h * (f - 1) / (frames - 1));
    const int id = l.picture(paintCard(w, level, c, {f == frames ? label : ""}));
    l.centred(tl, f, id, "level", 0, (h - level) / 2.0);
  }
  return tl;
}

// ---- The chemistry test.

constexpr int kLiquidFrames = 10, kTapFrames = 8;
const rt::Point kTap{ChemMinigame::CAULDRON_X, -290};
// The sample lies just below the cauldron's reach (y > 65.5 at its x), as
// high as that allows, so that it shows over the examine box; the beakers
// stand clear of the box and the menu bar.
constexpr double kSampleY = 80, kBeakerY = 0;

std::shared_ptr<VrimClip> chemLayer(const std::function<int(PicturePtr)>& add) {
  using C = ChemMinigame;
  ClipBuilder b;
  Layout l(b, add);
  const int main = ClipBuilder::kMain;

  // The sample's panel: a frame per presented clue.
  const int top = b.timeline(5);
  for (const C::Sample& s : C::SAMPLES) {
    const int id =
        l.picture(paintCard(220, 200, Colour{0.85, 0.80, 0.65},
                            {"Sample", "clue " + std::to_string(s.clueID), "drag it to the cauldron"}));
    l.centred(top, s.topBoxFrame, id, "panel", C::LIQUID_OFFSET, kSampleY - 40);
  }
  b.child(main, 1, top, C::TOP_BOX);

  const int cauldron = l.picture(
      paintCard(260, 170, Colour{0.25, 0.25, 0.28}, {"Cauldron", "drop the sample and the ingredients"}));
  l.centred(main, 1, cauldron, "cauldron", C::CAULDRON_X, C::CAULDRON_Y + 10);

  // The sample beaker and the test beaker, each with its liquid.
  const int sample = b.timeline(1);
  l.centred(sample, 1, l.picture(paintCard(84, 124, Colour{0.9, 0.95, 1, 0.35}, {"sample"})), "glass", 0, 0);
  b.child(sample, 1, risingLiquid(b, l, mixColour(C::RIGHT_MIX), 70, 100, kLiquidFrames, ""), "liquid");
  b.child(main, 1, sample, C::BEAKER_SAMPLE, -60, kBeakerY);

  const int colours = b.timeline(1 + static_cast<int>(C::MIX_LABELS.size()));
  b.child(colours, 1, risingLiquid(b, l, mixColour(""), 70, 100, kLiquidFrames, ""), "liquid");
  for (std::size_t i = 0; i < C::MIX_LABELS.size(); ++i) {
    const int f = 2 + static_cast<int>(i);
    b.child(colours, f,
            risingLiquid(b, l, mixColour(C::MIX_LABELS[i]), 70, 100, kLiquidFrames, C::MIX_LABELS[i]),
            "liquid");
    b.label(colours, C::MIX_LABELS[i], f);
  }
  const int test = b.timeline(1);
  l.centred(test, 1, l.picture(paintCard(84, 124, Colour{0.9, 0.95, 1, 0.35}, {"test"})), "glass", 0, 0);
  b.child(test, 1, colours, "liquidColour");
  b.child(main, 1, test, C::BEAKER_TEST, -160, kBeakerY);

  // The tap: a drip falls while it plays; the ring asks for a tap.
  const int tap = b.timeline(kTapFrames);
  const int spout = l.picture(paintCard(90, 56, Colour{0.6, 0.6, 0.65}, {"tap"}));
  const int drip = l.picture(paintMote(18, Colour{0.3, 0.6, 0.9}));
  for (int f = 1; f <= kTapFrames; ++f) {
    l.centred(tap, f, spout, "spout", kTap.x, kTap.y);
    if (f > 1) l.centred(tap, f, drip, "drip", kTap.x, kTap.y + 20 + 10 * f);
  }
  b.child(main, 1, tap, C::TAP);
  l.centred(main, 1, l.picture(paintRing(130, 86, Colour{1, 0.85, 0.3}, "tap the tap")), C::TAP_TARGET,
            kTap.x, kTap.y);

  // The ingredients' panel, drawn over what is left of the sample's.
  const int bottom = b.timeline(1);
  l.centred(
      bottom, 1,
      l.picture(paintCard(424, 600, Colour{0.70, 0.82, 0.62}, {"Ingredients", "match the sample's colour"})),
      "panel", -306, 0);
  b.child(main, 1, bottom, C::BOTTOM_BOX);

  l.centred(main, 1, l.picture(paintLabel(240, 40, "drop it in the cauldron \u2192", Colour{1, 1, 0.6})),
            C::ARROW, 0, -150);
  l.centred(main, 1, l.picture(paintCard(90, 90, mixColour(C::RIGHT_MIX), {"liquid"})), C::LIQUID,
            C::LIQUID_OFFSET, kSampleY);
  double y = -170;
  for (const C::Ingredient& i : C::INGREDIENTS) {
    l.centred(
        main, 1,
        l.picture(paintCard(120, 110, mixColour(i.colour), {i.path, std::string("colour ") + i.colour})),
        i.path, C::INGREDIENT_OFFSET, y);
    y += 170;
  }
  return l.finish();
}

// ---- The hands.

std::shared_ptr<VrimClip> handsLayer(const std::function<int(PicturePtr)>& add) {
  using H = HandsMinigame;
  ClipBuilder b;
  Layout l(b, add);
  l.centred(ClipBuilder::kMain, 1,
            l.picture(paintCard(
                880, 240, Colour{0.35, 0.25, 0.20},
                {"", "", "", "", "", "3 and 4 in the middle; 1 and 2 at one end, 5 and 6 at the other"})),
            "display", 0, H::SLIDE_Y + 20);
  for (int n = 1; n <= H::HANDS; ++n) {
    const Colour pair = hsv(0.05 + 0.3 * ((n - 1) / 2), 0.5, 0.9);
    l.centred(ClipBuilder::kMain, 1,
              l.picture(paintCard(120, 160, pair, {"hand " + std::to_string(n), "glove"})), H::handPath(n),
              H::posToX(n - 1), H::SLIDE_Y);
  }
  return l.finish();
}

// ---- The costume.

std::shared_ptr<VrimClip> costumeLayer(const std::function<int(PicturePtr)>& add) {
  using K = CostumeMinigame;
  ClipBuilder b;
  Layout l(b, add);
  const int main = ClipBuilder::kMain;
  l.centred(main, 1, l.picture(paintCard(380, 460, Colour{0.95, 0.93, 0.85}, {"Drawing pad"})), "pad", 0, 70);
  for (const K::Part& p : K::PARTS)
    for (const rt::Point& t : p.targets)
      l.centred(main, 1, l.picture(paintRing(90, 70, Colour{0.5, 0.5, 0.8}, std::string(p.path).substr(7))),
                std::string("spot") + std::to_string(p.number) + "_" + std::to_string(&t - p.targets.data()),
                t.x, t.y);

  const int pose = b.timeline(2);
  const Colour coat{0.35, 0.30, 0.55};
  l.centred(pose, K::IDLE_FRAME, l.picture(paintFigure(120, 200, coat, K::QUORVELL, false)), "pose", 330, 20);
  l.centred(pose, K::DRAWING_FRAME, l.picture(paintFigure(120, 200, coat, "drawing", true)), "pose", 330, 20);
  b.child(main, 1, pose, K::QUORVELL);

  constexpr int kPhases = 6;
  std::vector<int> sparks;
  for (int k = 0; k < kPhases; ++k) sparks.push_back(l.picture(paintSparkle(60, k / double(kPhases - 1))));
  double y = -200;
  for (const K::Part& p : K::PARTS) {
    const rt::Point at = p.targets[0];
    const int pop = b.timeline(K::POP_END_FRAME);
    for (int f = 1; f <= K::POP_END_FRAME; ++f)
      l.centred(pop, f, sparks[static_cast<std::size_t>(std::min(f - 1, kPhases - 1))], "spark", at.x, at.y);
    const int drawing = b.timeline(2);
    l.centred(drawing, K::SHOWN_FRAME,
              l.picture(paintCard(110, 80, Colour{0.2, 0.2, 0.2, 0.15},
                                  {std::string(p.drawing).substr(7), "drawn"})),
              "sketch", at.x, at.y);
    b.child(drawing, K::SHOWN_FRAME, pop, std::string(K::POP).substr(1));
    b.child(main, 1, drawing, p.drawing);
  }
  for (const K::Part& p : K::PARTS) {
    l.centred(
        main, 1,
        l.picture(paintCard(120, 96, Colour{0.75, 0.55, 0.35}, {std::string(p.path).substr(7), "clue"})),
        p.path, -410, y);
    y += 130;
  }
  return l.finish();
}

// ---- The generator.


}  // namespace

std::vector<GameLayerArt> dragPuzzleLayers() {
  return {{ZMAreas::ID_MINIGAME_Chem, chemLayer},
          {ZMAreas::ID_MINIGAME_Hands, handsLayer},
          {ZMAreas::ID_MINIGAME_Costume, costumeLayer}};
}

void writeDragPuzzles(Pack& pack) {
  std::vector<ToneJob> sounds{
      {std::string(ChemMinigame::AUDIO_PATH) + ChemMinigame::DROP_SOUND, effectTune(3)}};
  for (int n = 1; n <= HandsMinigame::SOUND_VARIANTS; ++n)
    sounds.push_back(
        {std::string(HandsMinigame::AUDIO_PATH) + HandsMinigame::SOUND_STEM + std::to_string(n) + ".mp3",
         effectTune(5 + static_cast<std::size_t>(n))});
  for (const auto& p : CostumeMinigame::PARTS)
    sounds.push_back({std::string(CostumeMinigame::AUDIO_PATH) + CostumeMinigame::SOUND_STEM +
                          std::to_string(p.number) + CostumeMinigame::SOUND_TAIL,
                      examineTune(static_cast<std::size_t>(p.number))});
  writeTunes(pack, sounds);
}

}  // namespace standin
