// The gear puzzle of the pack. Sections: the board; the pictures; the
// layer; the generator.
//
// The board: the handle (large) drives cog1 (large), which drives cog3
// (small), on the left; cog2 (small) drives the latch above it and cog4
// (small) beside it, on the right. The spares close the gap: handle, spare1
// (pin 3), spare3 (pin 6), spare4 (pin 7), spare2 (pin 5), cog2, the latch,
// six meshes, so the latch turns the way the handle does, 88 / 40 as far.
// Once seated every cog turns with the handle and no cog is reached twice.
#include "tools/standin/cogs_board.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/zm_areas.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

// ---- The board ------------------------------------------------------------------

const std::array<rt::Point, kCogCount>& cogCentres() {
  static const std::array<rt::Point, kCogCount> centres{{
      {-145.6, -55.75},  // cog1, meshing with the handle
      {337.1, -172.6},   // cog2, under the latch
      {-239.6, 38.3},    // cog3, meshing with cog1
      {238.6, -172.6},   // cog4, meshing with cog2
      {-420, -240},      // spare1
      {-290, -240},      // spare2
      {-400, 200},       // spare3
      {-190, 200},       // spare4
      {21.9, -55.75},    // the handle
      {337.1, -257.6},   // the latch
  }};
  return centres;
}

const std::array<SpareSeat, 4>& cogsSolution() {
  static const std::array<SpareSeat, 4> seats{{{4, 2}, {5, 4}, {6, 5}, {7, 6}}};
  return seats;
}

rt::Point pinCentre(std::size_t pin) {
  const rt::Point listed = CogsMinigame::kPinsListed[pin];
  return {listed.x + CogsMinigame::kPinShift.x, listed.y + CogsMinigame::kPinShift.y};
}

namespace {

// ---- The pictures -----------------------------------------------------------------

constexpr double kToothPitch = 22;
// The teeth are drawn shallower than a full tooth depth, so that two cogs
// that mesh (overlapping by less than one depth) look engaged.
constexpr double kDrawnDepth = 12;
constexpr int kPinSize = 30;

void fillWith(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Puts a picture on another, centred on (cx, cy).
void stamp(cairo_t* cr, const Picture& picture, double cx, double cy) {
  cairo_set_source_surface(cr, picture.surface(), cx - picture.width() / 2.0, cy - picture.height() / 2.0);
  cairo_paint(cr);
}

Colour colourOf(const CogsMinigame::CogRow& row) {
  const std::string_view path = row.path;
  if (path == CogsMinigame::kHandlePath) return {0.72, 0.30, 0.22};
  if (path == CogsMinigame::kLatchPath) return {0.25, 0.42, 0.72};
  return row.spare ? Colour{0.36, 0.62, 0.32} : Colour{0.70, 0.60, 0.34};
}

// A toothed wheel of the row's radius (teeth included), a spoke pointing
// along its angle 0 (to the right) so that its turn shows, and its name.
PicturePtr paintCog(const CogsMinigame::CogRow& row) {
  const int side = static_cast<int>(std::ceil(2 * row.radius)) + 2;
  auto p = std::make_unique<Picture>(side, side);
  cairo_t* cr = p->cr();
  const double c = side / 2.0, outer = row.radius, inner = row.radius - kDrawnDepth;
  const int teeth = std::max(8, static_cast<int>(std::lround(2 * M_PI * outer / kToothPitch)));
  for (int t = 0; t < teeth; ++t) {
    const double a = 2 * M_PI * t / teeth, step = 2 * M_PI / teeth;
    const double corners[][2] = {{a, inner},
                                 {a + step * 0.15, outer},
                                 {a + step * 0.5, outer},
                                 {a + step * 0.65, inner},
                                 {a + step, inner}};
    for (const auto& [angle, r] : corners)
      cairo_line_to(cr, c + r * std::cos(angle), c + r * std::sin(angle));
  }
  cairo_close_path(cr);
  const Colour body = colourOf(row);
  fillWith(cr, body);
  cairo_fill_preserve(cr);
  fillWith(cr, body.shade(-0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, inner * 0.55, 0, 2 * M_PI);
  fillWith(cr, body.shade(0.35));
  cairo_fill(cr);
  cairo_move_to(cr, c, c);
  cairo_line_to(cr, c + inner - 2, c);
  fillWith(cr, body.shade(-0.6));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 6, 0, 2 * M_PI);
  cairo_fill(cr);
  const auto name = paintLabel(static_cast<int>(inner * 1.1), 22, row.path, Colour{0.1, 0.08, 0.06});
  stamp(cr, *name, c, c - inner * 0.3);
  return p;
}

// A pin: a dark ring with its number (1 to 7, as the board lists them).
PicturePtr paintPin(std::size_t pin) {
  auto p = std::make_unique<Picture>(kPinSize, kPinSize);
  cairo_t* cr = p->cr();
  cairo_arc(cr, kPinSize / 2.0, kPinSize / 2.0, kPinSize / 2.0 - 2, 0, 2 * M_PI);
  fillWith(cr, Colour{0.15, 0.12, 0.10, 0.85});
  cairo_fill_preserve(cr);
  fillWith(cr, Colour{0.95, 0.85, 0.45});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const auto number = paintLabel(kPinSize - 8, 18, std::to_string(pin + 1), Colour{1, 1, 1});
  stamp(cr, *number, kPinSize / 2.0, kPinSize / 2.0);
  return p;
}

}  // namespace

// ---- The layer ----------------------------------------------------------------------

std::shared_ptr<VrimClip> cogsGameLayer(const std::function<int(PicturePtr)>& add) {
  ClipBuilder b;
  const auto caption = add(
      paintLabel(520, 26, "Seat the spare cogs on the pins, then turn the red handle", Colour{1, 0.95, 0.8}));
  b.image(ClipBuilder::kMain, 1, caption, "caption", -260, -332, false);
  for (std::size_t i = 0; i < std::size(CogsMinigame::kPinsListed); ++i) {
    const rt::Point at = pinCentre(i);
    b.image(ClipBuilder::kMain, 1, add(paintPin(i)), "pin" + std::to_string(i + 1), at.x - kPinSize / 2.0,
            at.y - kPinSize / 2.0, false);
  }
  std::vector<double> pivots;
  for (std::size_t i = 0; i < kCogCount; ++i) {
    const auto& row = CogsMinigame::kCogs[i];
    auto picture = paintCog(row);
    pivots.push_back(picture->width() / 2.0);
    b.image(ClipBuilder::kMain, 1, add(std::move(picture)), row.path, cogCentres()[i].x, cogCentres()[i].y);
  }
  auto clip = b.finish();
  // Each cog is placed by its centre and turns about it.
  auto& layers = clip->timelineLibrary.at(ClipBuilder::kMain)->frames.at(1)->layers;
  const std::size_t first = layers.size() - kCogCount;
  for (std::size_t i = 0; i < kCogCount; ++i) {
    layers[first + i]->pivotX = pivots[i];
    layers[first + i]->pivotY = pivots[i];
  }
  return clip;
}

// ---- The generator ---------------------------------------------------------------------

std::vector<GameLayerArt> cogsLayers() { return {{ZMAreas::ID_MINIGAME_Cogs, cogsGameLayer}}; }

void writeCogs(Pack& pack) {
  const std::string folder = CogsMinigame::kAudioPath;
  std::vector<ToneJob> jobs;
  for (const char* name : {CogsMinigame::kTurningSound, CogsMinigame::kDoorhandleOpen,
                           CogsMinigame::kDoorhandleForward, CogsMinigame::kDoorhandleBack})
    jobs.push_back({folder + name, effectTune(jobs.size())});
  for (const char* name : CogsMinigame::kPutDownSounds)
    jobs.push_back({folder + name, effectTune(jobs.size())});
  writeTunes(pack, jobs);
}

}  // namespace standin
