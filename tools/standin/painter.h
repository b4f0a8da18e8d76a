#pragma once
// The stand-in art, drawn with cairo and Pango: plain shapes in one colour
// scheme per place, with text that says what each thing is. One texture
// pixel is one design unit.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/geom.h"

namespace standin {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
  // The same hue lighter (amount > 0) or darker (< 0), amount in -1..1.
  Colour shade(double amount) const;
};

// A colour of the wheel: hue in turns (0..1), with saturation and value.
Colour hsv(double hue, double saturation, double value, double alpha = 1);

// One picture: a premultiplied ARGB32 cairo surface and a context on it.
class Picture {
 public:
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};
using PicturePtr = std::unique_ptr<Picture>;

// One outlined hotspot of a scene: its rectangle in design units (the
// scene's top-left corner is (-512, -384)), its number and its pages.
struct HotspotArt {
  rt::Rectangle rect;
  int number = 0;
  std::vector<std::uint32_t> pages;
};

struct SceneArt {
  std::string title;     // "Area B Entrance"
  std::string subtitle;  // "areaB · place 1 · Back"
  double hue = 0;
  std::vector<HotspotArt> hotspots;
};

// Adds a rounded rectangle to the path (the radius at most half a side).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// The scenery: 1024 × 768 design units, centred on (0, 0).
PicturePtr paintScene(const SceneArt& art);
// A plate with a label (menu buttons, the title); `look` 0 up, 1 over, 2 down.
PicturePtr paintPlate(int width, int height, Colour fill, const std::string& text, const std::string& small,
                      int look);
// A standing figure with its name; `tapped` raises its arms and says so.
PicturePtr paintFigure(int width, int height, Colour fill, const std::string& name, bool tapped);
// A walk arrow pointing along (dx, dy) (one of the four directions) with the
// name of where it leads.
PicturePtr paintArrow(int width, int height, int dx, int dy, const std::string& text, int look);
// A four-pointed sparkle; `phase` 0..1 sets its size and glow.
PicturePtr paintSparkle(int size, double phase);
// A soft band of mist, and a small glowing mote.
PicturePtr paintMist(int width, int height);
PicturePtr paintMote(int size, Colour colour);
// A card: a rounded plate of `fill` with lines of text centred on it, the
// first larger and bold (the title's pages, the slots, the notice).
PicturePtr paintCard(int width, int height, Colour fill, const std::vector<std::string>& lines);
// One line of text on a clear picture, centred (numbers, names, the logo).
PicturePtr paintLabel(int width, int height, const std::string& text, Colour colour, bool bold = true);
// A night sky over dark hills: the title's backdrop.
PicturePtr paintBackdrop(int width, int height);
// A ring drawn around a pressed toggle.
PicturePtr paintRing(int width, int height, Colour colour, const std::string& text);

}  // namespace standin
