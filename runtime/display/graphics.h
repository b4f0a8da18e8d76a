#pragma once
// Vector drawing of a shape or sprite: fills and strokes of rectangles,
// ellipses and paths, replayed with cairo when the object is drawn.
//
//   g.beginFill(0x336699, 0.8).lineStyle(2, 0x000000).drawRoundRect(0, 0, 200, 80, 16, 16).endFill();
//
// Colours are 0xRRGGBB with a separate alpha (0..1). A beginFill or a change
// of line style ends the path drawn so far.
#include <cstdint>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/display/types.h"

typedef struct _cairo cairo_t;

namespace rt::display {

class DisplayObject;

class Graphics {
 public:
  explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  // Takes over another drawing (a symbol's) and keeps this owner.
  void copyFrom(const Graphics& o);

  Graphics& clear();
  Graphics& beginFill(std::uint32_t rgb, double alpha = 1);
  Graphics& endFill();
  // A thickness below 0 (or not a number) means no line.
  Graphics& lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1);
  Graphics& moveTo(double x, double y);
  Graphics& lineTo(double x, double y);
  // A quadratic curve through the control point.
  Graphics& curveTo(double cx, double cy, double x, double y);
  Graphics& cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  Graphics& closePath();
  Graphics& drawRect(double x, double y, double w, double h);
  Graphics& drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
  Graphics& drawCircle(double x, double y, double r);
  Graphics& drawEllipse(double x, double y, double w, double h);

  bool empty() const;
  // Bounds of everything drawn, strokes included, in the owner's space.
  Rectangle bounds() const;
  // Paints into cr in its current user space. coverage: every fill and stroke
  // opaque white (the area the drawing covers).
  void replay(cairo_t* cr, const ColorTransform& ct, bool coverage) const;
  // Whether a fill or stroke covers the point.
  bool hit(Point p) const;

 private:
  enum class Op : std::uint8_t { Move, Line, Cubic, Close };
  struct Segment {
    Op op;
    double p[6];
  };
  struct Item {
    bool filled = false;
    std::uint32_t fillRgb = 0;
    double fillAlpha = 1;
    double lineWidth = -1;  // < 0: no stroke
    std::uint32_t lineRgb = 0;
    double lineAlpha = 1;
    std::vector<Segment> path;
  };
  Item& current();
  void startItem();
  void addPath(cairo_t* cr, const Item& item) const;
  void changed();

  DisplayObject* owner_;
  std::vector<Item> items_;
  bool open_ = false;  // the last item still takes segments
  bool filling_ = false;
  std::uint32_t fillRgb_ = 0;
  double fillAlpha_ = 1;
  double lineWidth_ = -1;
  std::uint32_t lineRgb_ = 0;
  double lineAlpha_ = 1;
  Point pen_{}, start_{};
};

}  // namespace rt::display
