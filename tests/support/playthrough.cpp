/*
 * Plays the game without a window for a test: it steps frames, looks up shown objects by dotted
 * name, and sends taps, drags and text at the places found. Lookups try the vector stage first and
 * then the animation players of the screen on top, and both answer in design coordinates, which
 * the input calls take. While it runs, it notes which assets were opened or missed and saves
 * numbered pictures. Its destruction writes the contact sheet and the recorded input while the
 * driver still exists, then takes the game down. A failed wait, lookup by tap or drag, or picture
 * is reported as a test failure without stopping the run.
 */
#include "tests/support/playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "framework/data/game_data.h"
#include "framework/screens/area/area_screen.h"
#include "game/screens/title/headphones_screen.h"
#include "game/screens/title/title_screen.h"
#include "runtime/core/random.h"
#include "runtime/display/stage.h"
#include "runtime/files/files.h"
#include "tests/support/game_statics.h"

namespace zmtest {

namespace fs = std::filesystem;

namespace {

std::vector<std::shared_ptr<VrimPlayer>> playersOf(std::initializer_list<VrimSolo*> solos) {
  std::vector<std::shared_ptr<VrimPlayer>> out;
  for (VrimSolo* solo : solos)
    if (solo && solo->player) out.push_back(solo->player);
  return out;
}

// An empty first rectangle means nothing has been gathered yet, so the second is returned alone;
// starting from a zero rectangle would pull the result towards the origin.
rt::Rectangle unite(const std::optional<rt::Rectangle>& a, const rt::Rectangle& b) {
  if (!a) return b;
  const double x = std::min(a->x, b.x), y = std::min(a->y, b.y);
  return {x, y, std::max(a->x + a->width, b.x + b.width) - x, std::max(a->y + a->height, b.y + b.height) - y};
}

// The object and every timeline above it are on the current frames and
// not hidden.
bool shownPath(const VrimPlayer& player, std::string_view path) {
  // Checks each dotted prefix in turn: for "a.b.c" it asks about "a", "a.b" and "a.b.c". An empty
  // path has no prefix to check and passes, which lets a search begin at the player's root.
  for (std::size_t end = 0;; ++end) {
    end = path.find('.', end);
    const std::string_view prefix = path.substr(0, end);
    if (!prefix.empty()) {
      auto* state = player.getState(prefix);
      if (!state || !state->visible) return false;
    }
    if (end == std::string_view::npos) return true;
  }
}

bool shownOnGpu(const rt::gpu::DisplayObject& object) {
  for (const rt::gpu::DisplayObject* o = &object; o; o = o->parent().get())
    if (!o->visible()) return false;
  return true;
}

// The GPU-stage rectangle of everything drawn under a Vrim path.
std::optional<rt::Rectangle> drawnUnder(const VrimPlayer& player, const std::string& path, int depth = 0) {
  // The depth limit ends the recursion through nested timelines after 32 levels below the start.
  if (depth > 32 || !shownPath(player, path)) return std::nullopt;
  auto* state = player.getState(path);
  if (!state) return std::nullopt;
  std::optional<rt::Rectangle> rect;
  auto addImage = [&](const std::string& imagePath) {
    // An image counts only if it and all its GPU parents are visible, so one that the player holds
    // but does not show adds nothing to the rectangle.
    if (auto image = player.getImage(imagePath); image && shownOnGpu(*image))
      rect = unite(rect, image->bounds(nullptr));
  };
  switch (state->kind()) {
    case VrimPlayerAbstractState::Kind::Image:
      addImage(path);
      break;
    case VrimPlayerAbstractState::Kind::Button: {
      const auto& buttons = player.vrimClip()->buttonLibrary;
      // A negative id turns into a huge unsigned number here and so fails the range check below.
      const auto id = static_cast<std::size_t>(state->libraryID);
      if (id < buttons.size() && buttons[id]) {
        // All three looks are tried; addImage drops those not shown, so the rectangle covers just
        // the look on display.
        for (const auto& look :
             {buttons[id]->upFrameLayer, buttons[id]->overFrameLayer, buttons[id]->downFrameLayer})
          if (look) addImage(path + "." + look->instanceName);
      }
      break;
    }
    default:
      // Any other kind is taken as a container: its rectangle is the union of what its children
      // draw, and it stays empty if none of them draws anything.
      if (auto names = player.getChildrenNames(path)) {
        for (const auto& name : *names) {
          // A child without a name cannot be reached by a dotted path.
          if (name.empty()) continue;
          if (auto child = drawnUnder(player, path.empty() ? name : path + "." + name, depth + 1))
            rect = unite(rect, *child);
        }
      }
  }
  return rect;
}

bool shownOnVector(const rt::display::DisplayObject& object) {
  // An object taken off the stage may still have visible set, so being on the stage is tested
  // first.
  if (!object.stage()) return false;
  for (const rt::display::DisplayObject* o = &object; o; o = o->parent())
    if (!o->visible() || o->alpha() <= 0) return false;
  return true;
}

// Depth first in drawing order; the last match is the topmost.
void findNamed(const rt::display::DisplayObjectPtr& object, std::string_view name,
               rt::display::DisplayObjectPtr& topmost) {
  // A later match replaces an earlier one, and children are visited after their container, so a
  // shown child of the same name wins over its parent.
  if (object->name() == name && shownOnVector(*object)) topmost = object;
  if (auto container = std::dynamic_pointer_cast<rt::display::DisplayObjectContainer>(object))
    for (const auto& child : container->children()) findNamed(child, name, topmost);
}

// The seven layers of an area screen, bottom first. They are the screen's
// own (protected); the harness reads them as a subclass may.
struct AreaLayers : AreaScreen {
  // Naming the members through AreaLayers satisfies the rule for protected access, while the
  // pointers themselves still have type member of AreaScreen. They therefore work on a plain
  // AreaScreen without a cast. Layers that are null are left out, so the result can be shorter
  // than the list.
  static std::vector<std::shared_ptr<VrimPlayer>> of(AreaScreen& screen) {
    std::vector<std::shared_ptr<VrimPlayer>> out;
    for (auto member : {&AreaLayers::_backPlayer, &AreaLayers::_animPlayer, &AreaLayers::_charPlayer,
                        &AreaLayers::_gamePlayer, &AreaLayers::_hintPlayer, &AreaLayers::_movePlayer,
                        &AreaLayers::_menuPlayer})
      if (const auto& player = screen.*member) out.push_back(player);
    return out;
  }
};

}  // namespace

// The list is one static shared by all runs and returned by reference, so a source added to it
// stays for later runs in the same program. A source returns an empty list for a screen that is
// not its kind, and lists its players bottom first, as findOnGpu searches them from the end.
std::vector<Playthrough::PlayerSource>& Playthrough::playerSources() {
  static std::vector<PlayerSource> sources{
      [](AbstractScreen& screen) {
        auto* title = dynamic_cast<TitleScreen*>(&screen);
        return title ? playersOf({title->background(), title->title()})
                     : std::vector<std::shared_ptr<VrimPlayer>>{};
      },
      [](AbstractScreen& screen) {
        auto* notice = dynamic_cast<HeadphonesScreen*>(&screen);
        return notice ? playersOf({notice->animation()}) : std::vector<std::shared_ptr<VrimPlayer>>{};
      },
      [](AbstractScreen& screen) {
        auto* area = dynamic_cast<AreaScreen*>(&screen);
        return area ? AreaLayers::of(*area) : std::vector<std::shared_ptr<VrimPlayer>>{};
      },
  };
  return sources;
}

Playthrough::Playthrough(Options options) : options_(std::move(options)) {
  resetGameStatics();
  shots_ = fs::path(ZM_BINARY_DIR) / "shots" / options_.name;
  // Pictures left by an earlier run of the same name are removed, so the folder holds this run's
  // files alone.
  fs::remove_all(shots_);
  fs::create_directories(shots_);
  store_ = std::make_unique<ScratchStore>("zm-playthrough");
  rt::app::HeadlessOptions headless;
  headless.width = options_.width;
  headless.height = options_.height;
  // Only the pictured steps are drawn (shot()).
  headless.drawWhenRead = true;
  // The run's input, kept so the program itself can play it again.
  headless.recordInput = true;
  driver_ = std::make_unique<rt::app::HeadlessDriver>(headless, options_.clock);
  if (options_.contactSheet) sheet_ = std::make_unique<ContactSheet>(ContactSheet::Options{});
  // The asset tree, and the cutscenes, which are played from copies under
  // the install directory and named as the pack names them.
  recordedRoots_ = {
      {options_.assets.lexically_normal(), {}},
      {(driver_->app().installDirectory() / "assets-vid-flv").lexically_normal(), "assets-vid-flv"}};
  // Set before the expansion files and the session are made, so that what they open while starting
  // is recorded too. The callback keeps a pointer to this object, and the destructor has to clear
  // it.
  rt::files::watchOpens([this](const fs::path& root, std::string_view relative, bool found) {
    recordOpen(root / relative, found);
  });
  files_ = std::make_unique<rt::app::ExpansionFiles>(options_.assets);
  // As the program's --seed does: the recorded input plays again under it.
  rt::random().seed(options_.seed);
  GameSession::Options session;
  session.audioDevice = false;
  session_ = std::make_unique<GameSession>(driver_->app(), *files_, std::move(session));
}

Playthrough::~Playthrough() {
  // Cleared first, since the callback writes into members that are about to go.
  rt::files::watchOpens({});
  // A run that failed half-way leaves its sheet too.
  std::string error;
  if (sheet_ && sheet_->size() > 0 && !sheet_->write(shots_ / "contact-sheet.png", error))
    ADD_FAILURE() << error;
  // Needs the driver, which supplies the frame count and the recorded input, so it must run before
  // the resets below.
  writeInput();
  // The session was built on the driver's application and on the expansion files, so it goes
  // before both.
  session_.reset();
  files_.reset();
  driver_.reset();
  resetGameStatics();
  store_.reset();
}

// ---- What the run was given.

void Playthrough::writeInput() const {
  std::ofstream out(shots_ / "input.txt", std::ios::binary);
  out << "# " << options_.name << ": the input the run was given, for --input\n"
      << "# played again by: zandermoor --headless --frames " << driver_->app().frames() << " --seed "
      << options_.seed << " --input input.txt --assets <the pack>\n"
      << rt::app::writeInputScript(driver_->recordedInput());
  if (!out) ADD_FAILURE() << "cannot write " << (shots_ / "input.txt").string();
}

// ---- What the run read.

void Playthrough::recordOpen(const fs::path& file, bool found) {
  const fs::path normal = file.lexically_normal();
  // The first root that contains the file decides its name, and a file outside every root is not
  // recorded. Under the asset root, ui/a.png is kept as "ui/a.png"; a file b.flv in the cutscene
  // folder is kept as "assets-vid-flv/b.flv".
  for (const auto& [root, asNamed] : recordedRoots_) {
    const fs::path relative = normal.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") continue;
    (found ? assetsRead_ : assetsMissed_).insert((asNamed / relative).generic_string());
    return;
  }
}

// ---- Time.

void Playthrough::wait(int frames) { driver_->step(frames); }

bool Playthrough::waitUntil(const std::string& what, const std::function<bool()>& done, int most) {
  // The condition is tested once more than frames are stepped: with most = 2 it is tested before
  // the first frame, after it and after the second. A most of 0 tests the present state without
  // stepping.
  for (int i = 0; i <= most; ++i) {
    if (done()) return true;
    if (i < most) wait(1);
  }
  ADD_FAILURE() << "waited " << most << " frames for " << what
                << "; on top: " << (top() ? top()->traceName() : std::string("nothing"));
  return false;
}

// Being on top is not enough: the manager must also have no operation under way, so a screen still
// being brought in does not count.
bool Playthrough::waitForScreen(const std::shared_ptr<AbstractScreen>& screen, int most) {
  return waitUntil((screen ? screen->traceName() : std::string("no screen")) + " on top",
                   [&] { return settled() && top() == screen; }, most);
}

bool Playthrough::settleOn(const std::shared_ptr<AbstractScreen>& screen, std::string_view step, int most) {
  // On a timeout the failure is already reported, and no picture is taken under this step's name.
  if (!waitForScreen(screen, most)) return false;
  wait(10);
  shot(step);
  return true;
}

// ---- What is there.

ScreenManager& Playthrough::manager() const {
  // Throws where top() and settled() answer null or false, so those two can be polled before the
  // game has started and this one cannot.
  ScreenManager* manager = session_->game()->screenManager();
  if (!manager) throw std::logic_error("the game has not started: no screen manager yet");
  return *manager;
}

std::shared_ptr<AbstractScreen> Playthrough::top() const {
  ScreenManager* manager = session_->game()->screenManager();
  return manager ? manager->currentScreen() : nullptr;
}

bool Playthrough::settled() const {
  ScreenManager* manager = session_->game()->screenManager();
  return manager && manager->currentOperation() == ScreenManager::NONE;
}

// ---- Input.

rt::Point Playthrough::windowToDesign(rt::Point window) const {
  // Inverts the driver's mapping by measuring it: the image of (0, 0) gives the offset and the
  // image of (1, 0) the scale. This relies on one scale for both axes and no rotation. With offset
  // (100, 0) and scale 2, the window point (300, 50) becomes (100, 25).
  const rt::Point origin = driver_->designToStage({0, 0});
  const double s = driver_->designToStage({1, 0}).x - origin.x;
  return {(window.x - origin.x) / s, (window.y - origin.y) / s};
}

rt::display::DisplayObjectPtr Playthrough::vectorObject(std::string_view path) const {
  const std::size_t dot = path.find('.');
  rt::display::DisplayObjectPtr object;
  // Only the first name is looked for in the whole tree; each later name must be a direct child of
  // the object before it.
  findNamed(session_->stage(), path.substr(0, dot), object);
  for (std::size_t at = dot; object && at != std::string_view::npos;) {
    // For the last name next is npos, and the oversized length passed to substr is cut at the end
    // of the path.
    const std::size_t next = path.find('.', at + 1);
    auto container = std::dynamic_pointer_cast<rt::display::DisplayObjectContainer>(object);
    object = container ? container->getChildByName(path.substr(at + 1, next - at - 1)) : nullptr;
    // The first name was matched among shown objects only; the rest of the path is held to the
    // same rule.
    if (object && !shownOnVector(*object)) object = nullptr;
    at = next;
  }
  return object;
}

std::optional<Playthrough::Found> Playthrough::findOnVector(std::string_view path) const {
  const auto object = vectorObject(path);
  if (!object) return std::nullopt;
  const rt::Rectangle b = object->getBounds(nullptr);
  // Two opposite corners are converted and the size is taken from their difference, so the scale
  // applies to the size as well.
  const rt::Point a = windowToDesign({b.x, b.y}), z = windowToDesign({b.x + b.width, b.y + b.height});
  return Found{Found::List::Vector, {a.x, a.y, z.x - a.x, z.y - a.y}};
}

std::optional<Playthrough::Found> Playthrough::findOnGpu(std::string_view path) const {
  auto screen = top();
  if (!screen || !driver_->gpu().shown()) return std::nullopt;
  std::vector<std::shared_ptr<VrimPlayer>> players;
  for (const auto& source : playerSources())
    for (auto& p : source(*screen)) players.push_back(std::move(p));
  const rt::Matrix toWindow = driver_->gpu().stageToWindow();
  // Players were gathered bottom first, so going backwards lets the topmost layer that draws
  // something under this path win.
  for (auto it = players.rbegin(); it != players.rend(); ++it) {
    if (!(*it)->graphic || !shownOnGpu(*(*it)->graphic)) continue;
    if (auto rect = drawnUnder(**it, std::string(path))) {
      const rt::Point a = windowToDesign(toWindow.transform({rect->x, rect->y}));
      const rt::Point z = windowToDesign(toWindow.transform({rect->x + rect->width, rect->y + rect->height}));
      return Found{Found::List::Gpu, {a.x, a.y, z.x - a.x, z.y - a.y}};
    }
  }
  return std::nullopt;
}

std::optional<Playthrough::Found> Playthrough::find(std::string_view path) const {
  // If both lists show the name, the vector object is the one returned.
  if (auto found = findOnVector(path)) return found;
  return findOnGpu(path);
}

bool Playthrough::tap(std::string_view path) {
  const auto found = find(path);
  if (!found) {
    ADD_FAILURE() << "nothing named \"" << path
                  << "\" is shown; on top: " << (top() ? top()->traceName() : std::string("nothing"));
    return false;
  }
  tapAt(found->middle());
  return true;
}

void Playthrough::tapAt(rt::Point design) {
  // The two frames stepped afterwards let the game run on the tap before the test looks again.
  driver_->tap(design.x, design.y);
  wait(2);
}

void Playthrough::type(std::string_view text) {
  driver_->type(text);
  wait(1);
}

// ---- Drags.

void Playthrough::press(rt::Point design) {
  // The pointer is moved to the spot before it goes down, and both are given ahead of the single
  // step.
  driver_->pointerMove(design.x, design.y);
  driver_->pointerDown(design.x, design.y);
  wait(1);
}

void Playthrough::moveTo(rt::Point design) {
  driver_->pointerMove(design.x, design.y);
  wait(1);
}

void Playthrough::release(rt::Point design) {
  driver_->pointerUp(design.x, design.y);
  wait(2);
}

bool Playthrough::drag(std::string_view from, rt::Point to, int frames) {
  const auto found = find(from);
  if (!found) {
    ADD_FAILURE() << "nothing named \"" << from
                  << "\" to drag; on top: " << (top() ? top()->traceName() : std::string("nothing"));
    return false;
  }
  drag(found->middle(), to, frames);
  return true;
}

bool Playthrough::drag(std::string_view from, std::string_view to, int frames) {
  // The target's middle is read once, before the press, so a target that moves during the drag is
  // not followed.
  const auto target = find(to);
  if (!target) {
    ADD_FAILURE() << "nothing named \"" << to << "\" to drag to";
    return false;
  }
  return drag(from, target->middle(), frames);
}

void Playthrough::drag(rt::Point from, rt::Point to, int frames) { dragAlong({from, to}, frames); }

// A single point makes no legs, so the pointer goes down, stays for the given frames and comes up
// at the same place.
void Playthrough::hold(rt::Point at, int frames) { dragAlong({at}, 1, frames); }

void Playthrough::dragAlong(const std::vector<rt::Point>& points, int framesPerLeg, int holdAtEnd) {
  if (points.empty()) return;
  press(points.front());
  // At least one move per leg is made; with none, the release would come at a point the pointer
  // had not been moved to.
  const int legs = std::max(framesPerLeg, 1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const rt::Point a = points[i - 1], b = points[i];
    // Counting from 1 skips the point where the pointer already is, and the last step lands on b:
    // from x = 0 to 100 in 4 steps it visits 25, 50, 75 and 100.
    for (int step = 1; step <= legs; ++step)
      moveTo({a.x + (b.x - a.x) * step / legs, a.y + (b.y - a.y) * step / legs});
  }
  if (holdAtEnd > 0) wait(holdAtEnd);
  release(points.back());
}

// Gives steps + 1 points with both ends included, angles in radians. Around (0, 0) with radius 10,
// from 0 to pi in 2 steps, the points are close to (10, 0), (0, 10) and (-10, 0).
std::vector<rt::Point> Playthrough::arc(rt::Point centre, double radius, double from, double to, int steps) {
  std::vector<rt::Point> out;
  const int n = std::max(steps, 1);
  for (int i = 0; i <= n; ++i) {
    const double angle = from + (to - from) * i / n;
    out.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return out;
}

// ---- Hotspots.

std::vector<Playthrough::Hotspot> Playthrough::hotspotsOf(const AreaExamineData& grid) {
  std::vector<Hotspot> out;
  // Index 0 is passed over, so lookup cells holding 0 belong to no hotspot here.
  for (std::size_t k = 1; k < grid.examineFrames.size(); ++k) {
    // A hotspot without pages has nothing to show.
    if (!grid.examineFrames[k] || grid.examineFrames[k]->empty()) continue;
    double sx = 0, sy = 0;
    int cells = 0;
    for (std::size_t column = 0; column < grid.examineLookup.size(); ++column) {
      const auto& rows = grid.examineLookup[column].bytes();
      for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row] == k) sx += static_cast<double>(column), sy += static_cast<double>(row), ++cells;
    }
    // An entry that no cell refers to has no place to tap, and going on would divide by zero.
    if (cells == 0) continue;
    // The middle is the mean cell position scaled to design units: with offset 10, fidelity 4 and
    // cells in columns 2 and 3, x is 10 + 2.5 * 4 = 20.
    out.push_back({k,
                   *grid.examineFrames[k],
                   {grid.examineOffsetX + sx / cells * grid.examineFidelity,
                    grid.examineOffsetY + sy / cells * grid.examineFidelity}});
  }
  return out;
}

std::optional<rt::Point> Playthrough::hotspotOf(std::uint32_t areaID,
                                                const std::vector<std::uint32_t>& pages) {
  const auto area = GameData::areaList ? GameData::areaList->byID(areaID) : nullptr;
  if (area && area->examineData)
    for (const Hotspot& spot : hotspotsOf(*area->examineData))
      if (spot.pages == pages) return spot.middle;
  std::string wanted;
  for (std::uint32_t page : pages) wanted += (wanted.empty() ? "" : ", ") + std::to_string(page);
  ADD_FAILURE() << "no hotspot of area " << areaID << " opens [" << wanted << "]";
  return std::nullopt;
}

// ---- Pictures.

fs::path Playthrough::shot(std::string_view step) {
  char number[16];
  // The count goes up even if the picture then fails, so later files keep their step's number. Two
  // digits are the minimum width: 1 gives "01-" and 100 gives "100-".
  std::snprintf(number, sizeof number, "%02d-", ++shotCount_);
  const fs::path file = shots_ / (number + std::string(step) + ".png");
  std::string error;
  const rt::gpu::Bitmap picture = driver_->screenshot();
  if (picture.empty() || !rt::gpu::writePng(file, picture, error))
    ADD_FAILURE() << "no picture " << file << ": " << (picture.empty() ? "cannot read the stage" : error);
  if (sheet_) sheet_->add(picture);
  return file;
}

}  // namespace zmtest
