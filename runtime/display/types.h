#pragma once
// Value types of the vector display list: colour transforms, filters, blend
// modes, the projective transform that carries a perspective rotationY, and
// the display events.
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "runtime/core/geom.h"

namespace rt::display {

class DisplayObject;

// Colour change applied to everything an object draws: each channel c
// (0..255, not premultiplied) becomes c × multiplier + offset, clamped.
// An object's alpha is its colour transform's alpha multiplier.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
           alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
           alphaOffset == 0;
  }
  // Touches alpha only, by a multiplier (the cheap case when drawing).
  bool alphaOnly() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // This transform applied first, then `outer` (a child's inside its parent's).
  ColorTransform then(const ColorTransform& outer) const;
  // Transforms one unpremultiplied 0xAARRGGBB colour.
  std::uint32_t apply(std::uint32_t argb) const;
  friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

// A 4 × 5 colour matrix, row-major: each output channel (R, G, B, A) is the
// dot product of its row with (r, g, b, a, 1), unpremultiplied 0..255.
struct ColorMatrixFilter {
  std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  friend bool operator==(const ColorMatrixFilter&, const ColorMatrixFilter&) = default;
};

// A box blur of blurX × blurY pixels, repeated `quality` times (1 to 15).
struct BlurFilter {
  double blurX = 4, blurY = 4;
  int quality = 1;
  friend bool operator==(const BlurFilter&, const BlurFilter&) = default;
};

using Filter = std::variant<ColorMatrixFilter, BlurFilter>;

// How BitmapData::draw combines the drawn object with the pixels under it.
enum class BlendMode {
  Normal,  // painted over
  Alpha,   // where the object draws, the pixels' alpha is multiplied by its alpha
};

// A 3 × 3 projective transform of the plane. Affine for everything but an
// object turned with rotationY, which is drawn in perspective.
struct Homography {
  // Row-major: x' = (m0 x + m1 y + m2) / w, y' = (m3 x + m4 y + m5) / w,
  // w = m6 x + m7 y + m8.
  std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  static Homography fromMatrix(const Matrix& a) { return {{a.a, a.c, a.tx, a.b, a.d, a.ty, 0, 0, 1}}; }
  bool isAffine() const { return m[6] == 0 && m[7] == 0 && m[8] == 1; }
  Matrix affine() const { return {m[0], m[3], m[1], m[4], m[2], m[5]}; }
  Point apply(Point p) const;
  // This transform first, then `next`.
  Homography then(const Homography& next) const;
  Homography inverted() const;
  // The bounding box of a rectangle's mapped corners (a projective map sends
  // the rectangle to a convex quadrilateral while every w stays positive).
  Rectangle mapRect(const Rectangle& r) const;
};

enum class EventType : std::uint8_t {
  EnterFrame,        // every frame, to every listener, on the display or not
  FrameConstructed,  // every frame, after the playheads have moved
  ExitFrame,         // every frame, after the frame scripts
  Added,             // an object was added to a container (bubbles)
  Removed,           // an object is being removed from its container (bubbles)
  AddedToStage,
  RemovedFromStage,
  MouseDown,
  MouseUp,
  Click,
  MouseMove,
  MouseOver,
  MouseOut,
  RollOver,
  RollOut,
  Count_
};
inline constexpr int EVENT_TYPE_COUNT = static_cast<int>(EventType::Count_);
const char* eventTypeName(EventType t);

enum class EventPhase : std::uint8_t { None, Capturing, AtTarget, Bubbling };

// One event as its listeners see it. Mouse events carry the pointer in stage
// pixels; localPoint() gives it in the current target's space.
class Event {
 public:
  Event(EventType t, bool bubbling) : type(t), bubbles(bubbling) {}
  EventType type;
  bool bubbles;
  DisplayObject* target = nullptr;
  DisplayObject* currentTarget = nullptr;
  EventPhase phase = EventPhase::None;
  double stageX = 0, stageY = 0;
  bool buttonDown = false;

  // The event goes on to the other listeners of the current object, no further.
  void stopPropagation() { stopped_ = true; }
  // No other listener sees the event, not even on the current object.
  void stopImmediatePropagation() { stopped_ = immediate_ = true; }
  bool propagationStopped() const { return stopped_; }
  bool immediateStopped() const { return immediate_; }
  Point localPoint() const;

 private:
  bool stopped_ = false, immediate_ = false;
};

}  // namespace rt::display
