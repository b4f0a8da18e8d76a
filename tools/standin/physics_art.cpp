// The gate and door puzzles of the pack (docs/standin-pack.md, "The gate and
// the door"): their game layers, drawn with the walls and bolts of their
// physics layouts, the layouts and the sounds. One table of shapes serves
// the layouts and the pictures, so what the player sees is where the bodies
// are. Sections: the shapes; drawing; the gate's layer; the door's layer;
// the layout files; what the pack calls.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/screens/area/area_physics_data.h"
#include "framework/screens/area/physics/physics_layout.h"
#include "game/screens/minigames/door_minigame.h"
#include "game/screens/minigames/gate_minigame.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_areas.h"
#include "library/vrim/data/vrim_clip.h"
#include "runtime/amf/amf.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/painter.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

using AddPicture = std::function<int(PicturePtr)>;

using G = GateMinigame;
using D = DoorMinigame;
constexpr double kPi = std::numbers::pi;

// ---- The shapes (game-layer units, y down, degrees clockwise).

// The latches' origins; the chain of seven links sags between them.
const rt::physics::Vec kLeftLatch{-110, -150}, kRightLatch{110, -150};

// The left side's walls, each a box from its corner: a stop outside the
// slider, a ledge rising 10° inwards (the slider rests against the stop), a
// floor falling inwards below it and a wall at its inner end, so that a
// slider pulled in off the ledge comes to rest with its latch at about
// (−23, 212), inside the winning region. The right side is its mirror.
const std::vector<PhysicsBox> kLeftWalls{
    {-183, -200, 10, 62, 0},
    {-185, -138.5, 75, 10, -10},
    {-200, 180, 137, 10, 18.3},
    {-70, 100, 10, 140, 0},
};

// The same rectangle mirrored about x = 0.
PhysicsBox mirrored(const PhysicsBox& b) {
  const double a = layoutRadians(b.rot);
  return {-b.x - b.w * std::cos(a), b.y + b.w * std::sin(a), b.w, b.h, -b.rot};
}

std::vector<PhysicsBox> gateWalls() {
  std::vector<PhysicsBox> all = kLeftWalls;
  for (const auto& b : kLeftWalls) all.push_back(mirrored(b));
  return all;
}

// The door: each handle an arm from its pivot with a knob on it, starting
// outside its goal; each bolt a block on the side a handle must not turn to.
struct HandleRow {
  const char* name;
  double x, y, startDegrees;
};
const HandleRow kHandleRows[]{{"handle1", -300, 60, 150}, {"handle2", 0, 60, 0}, {"handle3", 300, 60, -170}};
constexpr PhysicsBox kArm{50, 0, 110, 24, 0};
constexpr PhysicsCirc kKnob{0, 0, 18};
// Each bolt lies 80 units from its handle's pivot, this far round from the
// handle's start, against the turn the goal asks for.
constexpr double kBoltReach = 80, kBoltSide = 20;
const double kBoltTurns[]{25, 25, -25};

struct BoltRow {
  std::string name;
  double x, y;
};
std::vector<BoltRow> bolts() {
  std::vector<BoltRow> out;
  for (std::size_t i = 0; i < 3; ++i) {
    const HandleRow& h = kHandleRows[i];
    const double a = layoutRadians(h.startDegrees + kBoltTurns[i]);
    out.push_back({D::kBolts[i], h.x + kBoltReach * std::cos(a), h.y + kBoltReach * std::sin(a)});
  }
  return out;
}

// ---- Drawing.

Colour kWallColour{0.45, 0.42, 0.38}, kIron{0.25, 0.27, 0.3}, kBrass{0.78, 0.62, 0.25};

void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Colour c) {
  roundedRect(cr, x, y, w, h, r);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_fill_preserve(cr);
  const Colour edge = c.shade(-0.5);
  cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// A box centred on (x, y), in a picture whose top-left corner lies at
// `origin`.
void fillCentredBox(cairo_t* cr, const PhysicsBox& b, rt::physics::Vec origin, Colour c) {
  cairo_save(cr);
  cairo_translate(cr, b.x - origin.x, b.y - origin.y);
  cairo_rotate(cr, layoutRadians(b.rot));
  cairo_translate(cr, -b.w / 2, -b.h / 2);
  fillRoundRect(cr, 0, 0, b.w, b.h, 2, c);
  cairo_restore(cr);
}

// Sets the pivot of an image placed by the builder on frame 1 of a
// timeline, and its angle: the image's (x, y) is where the pivot lands.
void pivot(VrimClip& clip, int timeline, const std::string& name, double px, double py, double angle) {
  auto& layers = clip.timelineLibrary.at(static_cast<std::size_t>(timeline))->frames.at(1)->layers;
  for (auto& layer : layers) {
    if (layer->instanceName != name) continue;
    const double x = layer->matrix.tx, y = layer->matrix.ty;
    layer->matrix = rt::Matrix{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), x, y};
    layer->pivotX = px;
    layer->pivotY = py;
  }
}

// ---- The gate's layer.

// The picture of a link, as its body is drawn (a half turn from the body):
// the link runs from its pivot along the picture's −y.
PicturePtr paintLink(bool odd, double& pivotX, double& pivotY) {
  const double hw = (odd ? G::kOddHalfWidth : G::kEvenHalfWidth) + 2;
  const double top = (odd ? G::kOddTop : G::kEvenTop) - 2,
               bottom = (odd ? G::kOddBottom : G::kEvenBottom) + 2;
  const int w = static_cast<int>(2 * hw), h = static_cast<int>(bottom - top);
  auto p = std::make_unique<Picture>(w, h);
  fillRoundRect(p->cr(), 1, 1, w - 2, h - 2, hw - 1, odd ? kIron : kIron.shade(0.3));
  pivotX = hw;
  pivotY = bottom;
  return p;
}

PicturePtr paintLatch(double side, double& pivotX) {
  auto p = std::make_unique<Picture>(84, 30);
  fillRoundRect(p->cr(), 1, 1, 82, 28, 8, kBrass);
  // The slider's knob, 55 outwards.
  pivotX = side < 0 ? 70 : 14;
  cairo_arc(p->cr(), pivotX + side * G::kSliderOffset, 15, G::kSliderRadius, 0, 2 * kPi);
  cairo_set_source_rgb(p->cr(), 0.2, 0.2, 0.2);
  cairo_fill(p->cr());
  return p;
}

// One wall, unturned, with a margin of 2 round it: its pivot is its
// corner, so that placed at the box's corner and turned by its angle it
// lies where the box does.
constexpr double kWallMargin = 2;
PicturePtr paintWall(const PhysicsBox& b) {
  auto p = std::make_unique<Picture>(static_cast<int>(std::ceil(b.w + 2 * kWallMargin)),
                                     static_cast<int>(std::ceil(b.h + 2 * kWallMargin)));
  fillRoundRect(p->cr(), kWallMargin, kWallMargin, b.w, b.h, 2, kWallColour);
  return p;
}

std::shared_ptr<VrimClip> gateGameLayer(const AddPicture& add) {
  ClipBuilder b;
  const int gameplay = b.timeline(1);
  const auto walls = gateWalls();
  for (std::size_t i = 0; i < walls.size(); ++i)
    b.image(ClipBuilder::kMain, 1, add(paintWall(walls[i])), "wall" + std::to_string(i + 1), walls[i].x,
            walls[i].y);
  struct Placed {
    std::string name;
    double px, py, angle;
  };
  std::vector<Placed> placed;
  const auto latch = [&](const char* path, rt::physics::Vec at, double side) {
    double px = 0;
    const std::string name = std::string(path).substr(std::string("gameplay.").size());
    b.image(gameplay, 1, add(paintLatch(side, px)), name, at.x, at.y);
    placed.push_back({name, px, 15, 0});
  };
  latch(G::kLinkLeftImage, kLeftLatch, -1);
  latch(G::kLinkRightImage, kRightLatch, 1);
  // The chain: three links down, one across, three up, reaching the right
  // latch exactly.
  double length = 0;
  for (int n = 1; n <= 3; ++n) length += n % 2 ? G::kOddNext : G::kEvenNext;
  const double slope = std::acos((kRightLatch.x - kLeftLatch.x - G::kEvenNext) / (2 * length));
  rt::physics::Vec at = kLeftLatch;
  for (int n = 1; n <= G::kLinks; ++n) {
    const double dir = n < 4 ? slope : n == 4 ? 0 : -slope;
    // The body's +y runs along the chain; its picture is drawn a half turn
    // from the body.
    const double bodyAngle = dir - kPi / 2;
    double px = 0, py = 0;
    const std::string name = "link" + std::to_string(n);
    b.image(gameplay, 1, add(paintLink(n % 2 == 1, px, py)), name, at.x, at.y);
    placed.push_back({name, px, py, bodyAngle - kPi});
    const double len = n % 2 ? G::kOddNext : G::kEvenNext;
    at = {at.x + len * std::cos(dir), at.y + len * std::sin(dir)};
  }
  b.child(ClipBuilder::kMain, 1, gameplay, "gameplay");
  auto clip = b.finish();
  for (const auto& p : placed) pivot(*clip, gameplay, p.name, p.px, p.py, p.angle);
  for (std::size_t i = 0; i < walls.size(); ++i)
    pivot(*clip, ClipBuilder::kMain, "wall" + std::to_string(i + 1), kWallMargin, kWallMargin,
          layoutRadians(walls[i].rot));
  return clip;
}

AreaPhysicsData gateLayout() {
  auto group = std::make_shared<PhysicsGroup>();
  AreaPhysicsData::registerClasses();
  const auto* binding = rt::amf::registry().bindingOf(rt::amf::typeKey<PhysicsBox>());
  for (const auto& box : gateWalls())
    group->physicsShapes.emplace_back(
        rt::amf::Record{std::make_shared<PhysicsBox>(box), binding, rt::amf::typeKey<PhysicsBox>()});
  AreaPhysicsData data;
  data.physicsGroups[G::kLayoutGroup] = group;
  return data;
}

std::vector<std::uint8_t> gateLayoutFile() {
  AreaPhysicsData::registerClasses();
  return rt::amf::encodeRecord(gateLayout());
}

// ---- The door's layer.

// A handle's picture: the arm along +x from the pivot with the knob on the
// pivot; turned a half turn for the handles drawn so (all but the first).
PicturePtr paintHandle(bool turned, double& pivotX) {
  const double back = kKnob.rad + 2, reach = kArm.x + kArm.w / 2 + 2;
  auto p = std::make_unique<Picture>(static_cast<int>(back + reach), 40);
  cairo_t* cr = p->cr();
  if (turned) {
    cairo_translate(cr, reach + back, 0);
    cairo_scale(cr, -1, 1);
  }
  fillRoundRect(cr, back + kArm.x - kArm.w / 2, 20 - kArm.h / 2, kArm.w, kArm.h, 6, kBrass);
  cairo_arc(cr, back, 20, kKnob.rad, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.35, 0.25, 0.1);
  cairo_fill(cr);
  pivotX = turned ? reach : back;
  return p;
}

constexpr rt::physics::Vec kDoorCorner{-450, -160};

// The door plate with its bolts, and for each handle a mark at its goal.
PicturePtr paintDoor() {
  auto p = std::make_unique<Picture>(900, 360);
  cairo_t* cr = p->cr();
  fillRoundRect(cr, 1, 1, 898, 358, 20, Colour{0.36, 0.22, 0.14});
  const double goals[]{D::kHandle1Below, D::kHandle2Below, D::kHandle3Above};
  for (std::size_t i = 0; i < 3; ++i) {
    const HandleRow& h = kHandleRows[i];
    const double a = layoutRadians(goals[i]);
    cairo_move_to(cr, h.x - kDoorCorner.x, h.y - kDoorCorner.y);
    cairo_line_to(cr, h.x - kDoorCorner.x + 120 * std::cos(a), h.y - kDoorCorner.y + 120 * std::sin(a));
    cairo_set_source_rgba(cr, 0.3, 0.9, 0.4, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  for (const BoltRow& bolt : bolts())
    fillCentredBox(cr, {bolt.x, bolt.y, kBoltSide, kBoltSide, 45}, kDoorCorner, kIron);
  return p;
}

std::shared_ptr<VrimClip> doorGameLayer(const AddPicture& add) {
  ClipBuilder b;
  b.image(ClipBuilder::kMain, 1, add(paintDoor()), "door", kDoorCorner.x, kDoorCorner.y);
  const int handles = b.timeline(1);
  std::vector<std::pair<double, double>> pivots;
  for (std::size_t i = 0; i < 3; ++i) {
    double px = 0;
    const HandleRow& h = kHandleRows[i];
    b.image(handles, 1, add(paintHandle(i > 0, px)), h.name, h.x, h.y);
    pivots.emplace_back(px, layoutRadians(h.startDegrees) + (i > 0 ? kPi : 0));
  }
  const std::string timeline = std::string(D::kHandleImagePrefix);
  b.child(ClipBuilder::kMain, 1, handles, timeline.substr(0, timeline.size() - 1));
  auto clip = b.finish();
  for (std::size_t i = 0; i < 3; ++i)
    pivot(*clip, handles, kHandleRows[i].name, pivots[i].first, 20, pivots[i].second);
  return clip;
}

AreaPhysicsData doorLayout() {
  AreaPhysicsData::registerClasses();
  const auto& r = rt::amf::registry();
  const auto record = [&r](auto shape) {
    using S = decltype(shape);
    return rt::amf::Value(rt::amf::Record{std::make_shared<S>(shape), r.bindingOf(rt::amf::typeKey<S>()),
                                          rt::amf::typeKey<S>()});
  };
  AreaPhysicsData data;
  for (const HandleRow& h : kHandleRows) {
    auto g =
        std::make_shared<PhysicsGroup>(PhysicsGroup{h.x, h.y, h.startDegrees, {record(kArm), record(kKnob)}});
    data.physicsGroups[h.name] = g;
  }
  for (const BoltRow& bolt : bolts()) {
    data.physicsGroups[bolt.name] = std::make_shared<PhysicsGroup>(
        PhysicsGroup{bolt.x, bolt.y, 45, {record(PhysicsBox{0, 0, kBoltSide, kBoltSide, 0})}});
  }
  return data;
}

// ---- The layout files.

// A record as a generic typed object with its members in order.
rt::amf::Value generic(const PhysicsBox& b) {
  return rt::amf::Object::typed(std::string(PhysicsBox::ALIAS),
                                {{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}, {"rot", b.rot}});
}
rt::amf::Value generic(const PhysicsCirc& c) {
  return rt::amf::Object::typed(std::string(PhysicsCirc::ALIAS), {{"x", c.x}, {"y", c.y}, {"rad", c.rad}});
}

std::vector<std::uint8_t> doorLayoutFile() {
  auto groups = rt::amf::Object::typed("vector.utils.Dictionary", {}, true);
  for (const auto& [name, group] : doorLayout().physicsGroups) {
    auto shapes = std::make_shared<rt::amf::VectorObject>();
    shapes->typeName = "Object";
    for (const auto& b : group->boxes()) shapes->items.push_back(generic(*b));
    for (const auto& c : group->circles()) shapes->items.push_back(generic(*c));
    groups->set(name,
                rt::amf::Object::typed(
                    std::string(PhysicsGroup::ALIAS),
                    {{"x", group->x}, {"y", group->y}, {"rot", group->rot}, {"physicsShapes", shapes}}));
  }
  return rt::amf::encode(
      rt::amf::Object::typed(std::string(AreaPhysicsData::ALIAS), {{"physicsGroups", groups}}));
}

}  // namespace

std::vector<GameLayerArt> physicsPuzzleLayers() {
  return {{ZMAreas::ID_MINIGAME_Gate, gateGameLayer}, {ZMAreas::ID_MINIGAME_Door, doorGameLayer}};
}

void writePhysicsPuzzles(Pack& pack) {
  pack.write(G::kLayoutPath, gateLayoutFile());
  pack.write(D::kLayoutPath, doorLayoutFile());
  std::vector<ToneJob> sounds;
  std::size_t pitch = 0;
  for (const std::string& stem :
       {std::string(G::kAudioPath) + G::kLatchSound, DoorMinigame{}.audioPath() + D::kDoorSound})
    for (int n = 1; n <= kSoundVariants; ++n)
      sounds.push_back({variantSoundPath(stem, n), effectTune(pitch++)});
  writeTunes(pack, sounds);
}

}  // namespace standin
