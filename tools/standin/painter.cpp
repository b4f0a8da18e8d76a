/*
 * Draws the pack's placeholder pictures with cairo and Pango. Each paint function makes a fresh
 * Picture, draws on its context and returns it, so nothing carries over from one picture to the
 * next. They share a few helpers: hsv and shade derive colours, roundedRect lays down a path for
 * the caller to fill or stroke, and centred places text and shrinks it towards a given width. A
 * new cairo image starts out transparent, so whatever a function leaves unpainted stays
 * see-through. Later drawing covers earlier drawing, which makes the order of steps within a
 * function matter.
 */
#include "tools/standin/painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace standin {

// Sections: colours · pictures · text · the pictures of the pack.

// ---- Colours ----------------------------------------------------------------

Colour Colour::shade(double amount) const {
  // A positive amount moves each channel that share of the way to 1, a negative one scales it
  // towards 0: 0.6 becomes 0.7 at 0.25 and 0.42 at -0.3. Channels stay within 0 to 1 as long as
  // amount stays within -1 to 1. Alpha is left alone.
  auto mix = [&](double c) { return amount >= 0 ? c + (1 - c) * amount : c * (1 + amount); };
  return {mix(r), mix(g), mix(b), a};
}

// Hue is counted in turns, not degrees, and wraps, so callers may add offsets freely: 1.05 equals
// 0.05 and -0.25 equals 0.75. Example: hsv(0.5, 0.35, 0.8) gives sector 3 with f 0 and p 0.52,
// hence {0.52, 0.8, 0.8}.
Colour hsv(double hue, double s, double v, double alpha) {
  const double h = (hue - std::floor(hue)) * 6;
  // The remainder matters for a tiny negative hue, whose wrapped value can round up to 1: that
  // gives sector 6, which must count as sector 0.
  const int i = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 30 x 20
  // box asked for 14 gets 10.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point, for instance one
  // set for text, to the first corner. The straight sides come from cairo joining each arc to the
  // one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

namespace {

const Colour kInk{0.12, 0.10, 0.09};
const Colour kPaper{0.98, 0.96, 0.90};

void set(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// ---- Text -------------------------------------------------------------------

PangoLayout* layoutOf(cairo_t* cr, const std::string& s, double size, bool bold) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  // An absolute size is in device units, so size means pixels and does not depend on a font
  // resolution.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  // The layout keeps its own copy of the description, so this one can be freed at once.
  pango_font_description_free(font);
  pango_layout_set_text(layout, s.c_str(), -1);
  return layout;
}

// One line of text centred on (cx, cy), made smaller when it is wider than
// `width`.
void centred(cairo_t* cr, const std::string& s, double size, double cx, double cy, double width, Colour c,
             bool bold = false) {
  PangoLayout* layout = layoutOf(cr, s, size, bold);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // Scales by the measured overshoot with 2% to spare: size 40 measuring 800 for a width of 700
  // becomes 34.3. The floor of 6 means a very long text can still stick out. Testing w > 0 avoids
  // dividing by zero when the text is empty and a tiny box has made width negative.
  if (w > width && w > 0) {
    g_object_unref(layout);
    layout = layoutOf(cr, s, std::max(6.0, size * width / w * 0.98), bold);
    pango_layout_get_pixel_size(layout, &w, &h);
  }
  // Pango draws from the layout's top left corner, so half the measured size is taken off the
  // centre.
  cairo_move_to(cr, cx - w / 2.0, cy - h / 2.0);
  set(cr, c);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// Gives "page 4" for one page and "pages 4, 7" for two; an empty list leaves just "pages ".
std::string pageList(const std::vector<std::uint32_t>& pages) {
  std::string out = pages.size() == 1 ? "page " : "pages ";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(pages[i]);
  }
  return out;
}

}  // namespace

// ---- Pictures ---------------------------------------------------------------

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // cairo reports failure through a status and not a null pointer, so a bad size or a lack of
  // memory has to be asked for here. cr_ is made from surface_, which therefore must be declared
  // first in the class.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a picture of " + std::to_string(width) + " x " +
                             std::to_string(height));
  }
}

Picture::~Picture() {
  // The context holds a reference of its own to the surface, so both have to be released before
  // the pixels are freed.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// ---- The pictures of the pack -----------------------------------------------

PicturePtr paintScene(const SceneArt& art) {
  auto p = std::make_unique<Picture>(1024, 768);
  cairo_t* cr = p->cr();
  // Sky to ground, in the place's hue.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
  // The two ends of the sky come from one hue, the lower end slightly shifted, more saturated and
  // darker.
  const Colour top = hsv(art.hue, 0.35, 0.80), bottom = hsv(art.hue + 0.05, 0.55, 0.45);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A horizon of soft hills, so that it reads as a place.
  set(cr, hsv(art.hue + 0.1, 0.45, 0.55, 0.6));
  cairo_move_to(cr, 0, 520);
  // The ridge swings between y 474 and 526. The hue also shifts the wave, so places of different
  // hue can differ in outline as well as in colour.
  for (int x = 0; x <= 1024; x += 32) cairo_line_to(cr, x, 500 + 26 * std::sin(x / 97.0 + art.hue * 20));
  cairo_line_to(cr, 1024, 768);
  cairo_line_to(cr, 0, 768);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The place's name, large and faint, behind everything.
  centred(cr, art.title, 40, 512, 592, 700, Colour{1, 1, 1, 0.55}, true);
  centred(cr, art.subtitle, 17, 512, 626, 700, Colour{1, 1, 1, 0.6});
  // The hotspots: outlined, numbered, with the pages they open.
  for (const HotspotArt& h : art.hotspots) {
    // Hotspot rectangles are measured from the picture's centre, so half of 1024 x 768 is added: a
    // rectangle at (-512, -384) starts in the top left corner.
    const double x = h.rect.x + 512, y = h.rect.y + 384, w = h.rect.width, ht = h.rect.height;
    roundedRect(cr, x, y, w, ht, 12);
    set(cr, Colour{1, 1, 1, 0.16});
    // Keeps the path so that the dashed outline below follows the same shape.
    cairo_fill_preserve(cr);
    const double dash[] = {10, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    set(cr, kPaper);
    cairo_stroke(cr);
    // Returns to solid lines, as the dash setting would otherwise stay on the context.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The badge grows with the hotspot up to 34 pixels: a height of 60 gives 25.2. It sits 6
    // pixels in from the corner, and the page list goes lower down, at 62% of the height.
    const double badge = std::min(34.0, ht * 0.42);
    cairo_arc(cr, x + badge * 0.5 + 6, y + badge * 0.5 + 6, badge / 2, 0, 2 * M_PI);
    set(cr, kInk.shade(0.15));
    cairo_fill(cr);
    centred(cr, std::to_string(h.number), badge * 0.55, x + badge * 0.5 + 6, y + badge * 0.5 + 6, badge * 0.9,
            kPaper, true);
    centred(cr, pageList(h.pages), std::min(24.0, ht * 0.24), x + w / 2, y + ht * 0.62, w - 12, kPaper, true);
  }
  return p;
}

PicturePtr paintPlate(int width, int height, Colour fill, const std::string& label, const std::string& small,
                      int look) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  // look 1 is lighter, 2 is darker, and any other value keeps the plain fill.
  const Colour face = look == 1 ? fill.shade(0.25) : look == 2 ? fill.shade(-0.3) : fill;
  // 1.5 is half the line width, which keeps the outline inside the picture. The larger inset makes
  // the plate of look 2 slightly smaller as well as darker.
  const double inset = look == 2 ? 3 : 1.5;
  roundedRect(cr, inset, inset, width - 2 * inset, height - 2 * inset, 14);
  set(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  set(cr, kPaper);
  cairo_stroke(cr);
  if (small.empty()) {
    centred(cr, label, height * 0.42, width / 2.0, height / 2.0, width - 20, kPaper, true);
  } else {
    centred(cr, label, height * 0.38, width / 2.0, height * 0.38, width - 20, kPaper, true);
    centred(cr, small, height * 0.22, width / 2.0, height * 0.74, width - 20, kPaper.shade(-0.1));
  }
  return p;
}

PicturePtr paintFigure(int width, int height, Colour fill, const std::string& name, bool tapped) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  // The proportions hang on head and label, each bounded by the height. At 200 x 300, head is 36
  // and label 22: the head spans y 7.2 to 79.2, the body 82.8 to 264.8, and the name plate starts
  // just below, at 267.
  const double cx = width / 2.0, head = std::min(width * 0.18, height * 0.13);
  const double label = std::min(22.0, height * 0.12);
  const double feet = height - label * 1.6;
  const Colour body = tapped ? fill.shade(0.35) : fill;
  // Body and head.
  roundedRect(cr, cx - width * 0.22, head * 2.3, width * 0.44, feet - head * 2.3, width * 0.12);
  set(cr, body);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  set(cr, kInk);
  cairo_stroke(cr);
  cairo_arc(cr, cx, head * 1.2, head, 0, 2 * M_PI);
  set(cr, kPaper.shade(-0.05));
  cairo_fill_preserve(cr);
  set(cr, kInk);
  cairo_stroke(cr);
  // Arms: down when idle, up when tapped.
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double shoulder = head * 2.9, reach = width * 0.38;
  // Both arms are gathered into one path and stroked together, in the ink colour still set from
  // the head's outline. With head 36 the shoulders are at y 104.4, and the hands at 183.6 when
  // idle or 46.8 when tapped.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx + side * width * 0.2, shoulder);
    cairo_line_to(cr, cx + side * reach, tapped ? shoulder - head * 1.6 : shoulder + head * 2.2);
  }
  cairo_stroke(cr);
  if (tapped) centred(cr, "!", head * 1.6, cx + width * 0.36, head, width * 0.3, kInk, true);
  // The name plate under the feet.
  roundedRect(cr, 2, height - label * 1.5, width - 4, label * 1.45, 8);
  set(cr, kInk.shade(0.1));
  cairo_fill(cr);
  centred(cr, name, label, cx, height - label * 0.78, width - 10, kPaper, true);
  return p;
}

PicturePtr paintArrow(int width, int height, int dx, int dy, const std::string& label, int look) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  // look is numbered as in paintPlate: 1 lighter, 2 darker, anything else plain.
  const Colour face = look == 1   ? Colour{0.98, 0.80, 0.25}
                      : look == 2 ? Colour{0.75, 0.55, 0.10}
                                  : Colour{0.95, 0.70, 0.15};
  roundedRect(cr, 2, 2, width - 4, height - 4, 16);
  set(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  set(cr, kInk);
  cairo_stroke(cr);
  // The head at the end it points to (the left end for up and down), the
  // destination beside it.
  const double s = height * 0.32;
  const double ax = dx > 0 ? width - s - 10 : s + 10, ay = height / 2.0;
  // Expects one of dx and dy to be 1 or -1 and the other 0. Swapping the two components gives the
  // sideways direction for the base corners, which holds only for such straight directions.
  const double ux = dx, uy = dy;  // the way it points
  // For a 200 x 50 arrow pointing right, s is 16 and the centre is (174, 25): the tip lands at
  // (190, 25) and the base corners at (161.2, 41) and (161.2, 9).
  cairo_move_to(cr, ax + ux * s, ay + uy * s);
  cairo_line_to(cr, ax - ux * s * 0.8 + uy * s, ay - uy * s * 0.8 + ux * s);
  cairo_line_to(cr, ax - ux * s * 0.8 - uy * s, ay - uy * s * 0.8 - ux * s);
  cairo_close_path(cr);
  set(cr, kInk);
  cairo_fill(cr);
  // The space left beside the head. In the same 200 x 50 picture it is 138 wide, from x 10 to 148
  // when pointing right and from 52 to 190 otherwise.
  const double textWidth = width - 2 * s - 30;
  const double textLeft = dx > 0 ? 10 : 2 * s + 20;
  centred(cr, label, height * 0.3, textLeft + textWidth / 2, height / 2.0, textWidth, kInk, true);
  return p;
}

PicturePtr paintSparkle(int size, double phase) {
  auto p = std::make_unique<Picture>(size, size);
  cairo_t* cr = p->cr();
  // The star's reach goes from 55% of the half size at phase 0 to the full half size at 0.5 and
  // back at 1, so phases from 0 to 1 loop without a jump. The glow behind it does not change.
  const double c = size / 2.0, r = c * (0.55 + 0.45 * std::sin(phase * M_PI));
  cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.8, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_move_to(cr, c, c - r);
  // Both control points of each curve lie on the centre, which pulls the sides inwards and leaves
  // four thin points.
  cairo_curve_to(cr, c, c, c, c, c + r, c);
  cairo_curve_to(cr, c, c, c, c, c, c + r);
  cairo_curve_to(cr, c, c, c, c, c - r, c);
  cairo_curve_to(cr, c, c, c, c, c, c - r);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  return p;
}

PicturePtr paintMist(int width, int height) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  // Seven overlapping puffs with centres from 8% to 92% of the width. The sine and the remainder
  // vary height and radius in a fixed way, so the same size gives the same mist on every run.
  for (int i = 0; i < 7; ++i) {
    const double cx = width * (0.08 + 0.14 * i), cy = height * (0.5 + 0.15 * std::sin(i * 1.7));
    const double r = height * (0.45 + 0.1 * (i % 3));
    cairo_pattern_t* puff = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(puff, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(puff, 1, 1, 1, 1, 0);
    cairo_set_source(cr, puff);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(puff);
  }
  return p;
}

PicturePtr paintMote(int size, Colour colour) {
  auto p = std::make_unique<Picture>(size, size);
  cairo_t* cr = p->cr();
  const double c = size / 2.0;
  cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
  // The colour stays strong to 35% of the radius and then fades to nothing at the edge, leaving
  // the corners clear. Only red, green and blue are taken from colour; its alpha has no effect.
  cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, colour.r, colour.g, colour.b, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  return p;
}

PicturePtr paintRing(int width, int height, Colour colour, const std::string& label) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  // Only the outline is stroked, so whatever lies behind shows through the middle. The inset of 3
  // is half the line width and keeps the line inside the picture.
  roundedRect(cr, 3, 3, width - 6, height - 6, 20);
  cairo_set_line_width(cr, 6);
  set(cr, colour);
  cairo_stroke(cr);
  if (!label.empty()) {
    roundedRect(cr, 8, 6, width - 16, height * 0.26, 8);
    set(cr, kInk.shade(0.1));
    cairo_fill(cr);
    centred(cr, label, height * 0.15, width / 2.0, 6 + height * 0.13, width - 24, colour, true);
  }
  return p;
}

PicturePtr paintCard(int width, int height, Colour fill, const std::vector<std::string>& lines) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  roundedRect(cr, 2, 2, width - 4, height - 4, 18);
  set(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  set(cr, kPaper.shade(-0.15));
  cairo_stroke(cr);
  // Has to come before the layout below, which reads lines[0] and subtracts one from an unsigned
  // count.
  if (lines.empty()) return p;
  // The first line takes a share of the height and the rest split the remainder.
  const double first = std::min(height * 0.22, 44.0);
  // A single line gets 0 here, which avoids a division by zero and centres that line alone.
  const double rest = lines.size() > 1 ? std::min((height - first * 1.8) / (lines.size() - 1), 30.0) : 0;
  // Centres the block of lines, y being the middle of the current one. For height 200 and four
  // lines, first is 44 and rest 30: the block is 66 + 117 = 183 high, the first line sits at 41.5
  // and the others at 101.5, 140.5 and 179.5.
  double y = height / 2.0 - (first * 1.5 + rest * 1.3 * (lines.size() - 1)) / 2 + first * 0.75;
  centred(cr, lines[0], first, width / 2.0, y, width - 30, kPaper, true);
  y += first * 0.75 + rest * 0.9;
  for (std::size_t i = 1; i < lines.size(); ++i, y += rest * 1.3)
    centred(cr, lines[i], rest * 0.8, width / 2.0, y, width - 30, kPaper.shade(-0.08));
  return p;
}

// Text alone on a transparent ground, for laying over another picture.
PicturePtr paintLabel(int width, int height, const std::string& text, Colour colour, bool bold) {
  auto p = std::make_unique<Picture>(width, height);
  centred(p->cr(), text, height * 0.7, width / 2.0, height / 2.0, width - 4, colour, bold);
  return p;
}

PicturePtr paintBackdrop(int width, int height) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.07, 0.16);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.16, 0.20, 0.32);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.22, 0.24, 0.30);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A moon and two rows of hills.
  cairo_arc(cr, width * 0.9, height * 0.1, height * 0.05, 0, 2 * M_PI);
  set(cr, Colour{0.95, 0.93, 0.80, 0.9});
  cairo_fill(cr);
  for (int row = 0; row < 2; ++row) {
    // The rows rest at 72% and 84% of the height and swing by 6%, so the back ridge stays at or
    // above 78% and the front one at or below it. The darker front row is drawn second, over the
    // back one, with its own wavelength and shift so that the ridges do not run in parallel.
    const double base = height * (0.72 + 0.12 * row);
    cairo_move_to(cr, 0, height);
    for (int x = 0; x <= width; x += 16)
      cairo_line_to(cr, x, base - height * 0.06 * std::sin(x * (0.006 + 0.004 * row) + row * 2.0));
    // Runs down to the bottom corner so that the fill covers everything below the ridge.
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    set(cr, row == 0 ? Colour{0.10, 0.14, 0.16} : Colour{0.05, 0.08, 0.09});
    cairo_fill(cr);
  }
  return p;
}

}  // namespace standin
