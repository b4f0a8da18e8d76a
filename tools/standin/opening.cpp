// The opening's backdrop: the atlas "img/reziruzov/reziruzov" (.png, .xml)
// that RaradLoop reads, textures "intro_layer_1" … "intro_layer_6"
// (docs/standin-pack.md, "The opening"). Layer 1 is a dusk sky stretched
// over the whole backdrop; layers 2 to 6 are bands in front of it (clouds,
// mountains, hills, trees, reeds), each drawn so that it repeats every
// RaradLoop::LOOP_PERIOD units and wide enough that the loop shows no seam.
#include <cmath>
#include <functional>
#include <string>

#include "game/screens/cutscenes/rarad_loop.h"
#include "library/vrim/player/vrim_solo.h"
#include "tools/standin/atlas_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/painter.h"

namespace standin {

namespace {

constexpr double kPeriod = RaradLoop::LOOP_PERIOD;
// A layer starts at the viewport's left edge, half a viewport left of what
// shows (the sprite is drawn at twice its size), and jumps back a period
// later: it must cover a period and one and a half viewport halves. This
// covers viewports up to twice as wide as they are high (683 units).
constexpr int kLayerWidth = AtlasBuilder::kMaxWidth;

struct Band {
  int height;
  const char* what;
  // Draws one period's worth of the band with its left end at x.
  std::function<void(cairo_t*, double x)> draw;
};

void fill(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_fill(cr);
}

// A ridge from the left to the right end of a period: `peaks` tops between
// `low` and `high`, down to the band's foot.
void ridge(cairo_t* cr, double x, int height, int peaks, double low, double high, Colour colour) {
  cairo_move_to(cr, x, height);
  for (int i = 0; i <= peaks * 2; ++i) {
    const double px = x + kPeriod * i / (peaks * 2.0);
    const double py = i % 2 ? high + (low - high) * 0.3 * ((i / 2) % 3) / 2.0 : low;
    cairo_line_to(cr, px, py);
  }
  cairo_line_to(cr, x + kPeriod, height);
  cairo_close_path(cr);
  fill(cr, colour);
}

const Band kBands[] = {
    {300, "clouds",
     [](cairo_t* cr, double x) {
       for (int i = 0; i < 4; ++i) {
         cairo_save(cr);
         cairo_translate(cr, x + 120 + i * kPeriod / 4, 70 + 30 * (i % 2));
         cairo_scale(cr, 110, 26);
         cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
         cairo_restore(cr);
         fill(cr, Colour{1, 0.93, 0.9, 0.45});
       }
     }},
    {340, "mountains", [](cairo_t* cr, double x) { ridge(cr, x, 340, 3, 260, 150, hsv(0.66, 0.30, 0.42)); }},
    {400, "hills",
     [](cairo_t* cr, double x) {
       cairo_move_to(cr, x, 400);
       for (int i = 0; i <= 64; ++i) {
         const double px = x + kPeriod * i / 64;
         cairo_line_to(cr, px, 262 + 26 * std::sin(2 * M_PI * 2 * i / 64));
       }
       cairo_line_to(cr, x + kPeriod, 400);
       cairo_close_path(cr);
       fill(cr, hsv(0.30, 0.45, 0.32));
     }},
    {240, "trees",
     [](cairo_t* cr, double x) {
       for (int i = 0; i < 7; ++i) {
         const double cx = x + 40 + i * kPeriod / 7;
         cairo_move_to(cr, cx - 28, 240);
         cairo_line_to(cr, cx, 120 + 18 * (i % 3));
         cairo_line_to(cr, cx + 28, 240);
         cairo_close_path(cr);
         fill(cr, hsv(0.36, 0.55, 0.22));
       }
     }},
    {400, "reeds",
     [](cairo_t* cr, double x) {
       cairo_rectangle(cr, x, 372, kPeriod, 28);
       fill(cr, hsv(0.12, 0.40, 0.20));
       for (int i = 0; i < 28; ++i) {
         const double cx = x + 10 + i * kPeriod / 28;
         cairo_rectangle(cr, cx, 330 + 6 * (i % 4), 4, 50);
         fill(cr, hsv(0.14, 0.50, 0.30));
       }
     }},
};

// Layer n: its band once a period across the picture, and its name, so a
// picture of the opening shows which layer moves how.
PicturePtr paintLayer(int n, const Band& band) {
  auto p = std::make_unique<Picture>(kLayerWidth, band.height);
  cairo_t* cr = p->cr();
  const auto label = paintLabel(300, 22, "stand-in backdrop: layer " + std::to_string(n) + ", " + band.what,
                                Colour{1, 1, 1, 0.7}, false);
  for (double x = -kPeriod; x < kLayerWidth; x += kPeriod) {
    band.draw(cr, x);
    cairo_set_source_surface(cr, label->surface(), x + 300, band.height - 30);
    cairo_paint(cr);
  }
  return p;
}

// The still sky: a dusk gradient, stretched over the backdrop.
PicturePtr paintSky() {
  auto p = std::make_unique<Picture>(128, 128);
  cairo_t* cr = p->cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 128);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.12, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 0.6, 0.55, 0.35, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.62, 0.38);
  cairo_rectangle(cr, 0, 0, 128, 128);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return p;
}

}  // namespace

void writeOpening(Pack& pack) {
  AtlasBuilder atlas;
  atlas.addNamed(RaradLoop::layerTexture(1), paintSky());
  for (int n = 2; n <= RaradLoop::LAYER_COUNT; ++n)
    atlas.addNamed(RaradLoop::layerTexture(n), paintLayer(n, kBands[n - 2]));
  const auto packed = atlas.pack();
  const std::string stem = RaradLoop::ATLAS_PATH;
  pack.write(stem + VrimSolo::kTextureExtension, packed.png);
  pack.write(stem + ".xml", packed.xml);
}

}  // namespace standin
