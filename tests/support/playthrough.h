#pragma once
// Playthrough: the whole game, headless, played the way a person plays it
// (docs/playthrough.md). It runs the real GameSession on a headless
// application over an asset tree (the stand-in pack), with a save store of
// its own, and offers the steps of a script:
//
//   zmtest::Playthrough play({.assets = pack, .name = "new-game"});
//   ASSERT_TRUE(play.waitForScreen<TitleScreen>());
//   play.shot("title");
//   ASSERT_TRUE(play.tap("playButton"));       // a Vrim button of the title
//   ASSERT_TRUE(play.tap("saveSlot1"));        // a slot timeline: any image in it
//   ...
//   ASSERT_TRUE(play.tap("yesButton"));        // a named child on the vector list
//
// An object is named by its instance path. The vector list is searched
// first (it lies above the GPU list): the path's first piece names the
// topmost shown object of that name, each further piece a child of the one
// before. Otherwise the path is a Vrim path in one of the players the top
// screen shows (playerSources() says which a screen shows): an image, the
// looks of a Vrim button, or a timeline, whose drawn images are taken
// together. The tap lands at the middle of what was found.
//
// Every failing step says what it waited for or could not find (a test
// failure) and returns false, so a script stops with ASSERT_TRUE.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/data/areas/area_examine_data.h"
#include "game/game_session.h"
#include "library/screens/screen_manager.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/app/expansion_files.h"
#include "runtime/app/headless.h"
#include "runtime/core/geom.h"
#include "runtime/display/display_object.h"
#include "tests/support/contact_sheet.h"
#include "tests/support/scratch_store.h"

namespace zmtest {

class Playthrough {
 public:
  struct Options {
    // The asset tree the game mounts.
    std::filesystem::path assets;
    // The script's name: its pictures go to build/shots/<name>/.
    std::string name = "playthrough";
    int width = 1024;
    int height = 683;
    // The program's manual clock when the test has one (a CoreFixture's);
    // none: the driver installs its own.
    std::shared_ptr<rt::ManualClock> clock;
    // Every picture also goes small onto one sheet, written as
    // build/shots/<name>/contact-sheet.png when the run ends.
    bool contactSheet = false;
    // The seed of the program's randomness for the run; the run's input
    // goes to build/shots/<name>/input.txt, which the program plays again
    // with --seed and --input.
    std::uint64_t seed = 1234;
  };

  // Where an object was found: the list that holds it and its rectangle in
  // design units (origin at the screen's centre).
  struct Found {
    enum class List { Vector, Gpu } list;
    rt::Rectangle design;
    rt::Point middle() const { return {design.x + design.width / 2, design.y + design.height / 2}; }
  };

  // The Vrim players a screen shows, topmost last.
  using PlayerSource = std::function<std::vector<std::shared_ptr<VrimPlayer>>(AbstractScreen&)>;
  // The sources asked, in order, for the top screen; each gives nothing for
  // a screen it does not know. A screen task adds its own.
  static std::vector<PlayerSource>& playerSources();

  // Starts the application and the session; the save store lives in a
  // fresh temporary folder. The stack is still empty afterwards: wait for
  // the first screen.
  explicit Playthrough(Options options);
  ~Playthrough();
  Playthrough(const Playthrough&) = delete;
  Playthrough& operator=(const Playthrough&) = delete;

  // ---- Time.
  // Runs n frames.
  void wait(int frames);
  // Runs frames until `done` holds (checked before each), at most `most`.
  // False, with a failure naming `what`, when it never does.
  bool waitUntil(const std::string& what, const std::function<bool()>& done, int most = 600);
  // Until a screen of that class is on top and no swap is under way; the
  // screen, or null (a failure).
  template <class Screen>
  std::shared_ptr<Screen> waitForScreen(int most = 600) {
    std::shared_ptr<Screen> found;
    waitUntil(
        std::string("a ") + typeid(Screen).name() + " on top",
        [&] {
          found = settled() ? std::dynamic_pointer_cast<Screen>(top()) : nullptr;
          return found != nullptr;
        },
        most);
    return found;
  }
  // Until the screen is on top and no swap is under way.
  bool waitForScreen(const std::shared_ptr<AbstractScreen>& screen, int most = 600);
  // The same, then ten frames for its arrival to settle, and its picture as
  // `step`.
  bool settleOn(const std::shared_ptr<AbstractScreen>& screen, std::string_view step, int most = 600);

  // ---- Input.
  // Where the object of an instance path is drawn now, if it is.
  std::optional<Found> find(std::string_view path) const;
  // The shown object of an instance path on the vector list (a menu's clip,
  // to read its frame), or null.
  rt::display::DisplayObjectPtr vectorObject(std::string_view path) const;
  // Taps the object at its middle and runs two frames (the tap's press and
  // release come in the first). False (a failure) when nothing is found.
  bool tap(std::string_view path);
  // A tap at a design point, then two frames.
  void tapAt(rt::Point design);
  // Types the text as key-downs, then runs a frame.
  void type(std::string_view text);

  // ---- Drags. A drag is a press, the pointer moved a frame a step, and the
  // release at the end, then two frames (the release's glide or snap goes on
  // by itself: wait for it).
  // The pieces, for a script that does something while the press is held.
  void press(rt::Point design);
  void moveTo(rt::Point design);
  void release(rt::Point design);
  // From the middle of what `from` names to a point (or to the middle of
  // what `to` names) in a straight line over `frames` frames. False (a
  // failure) when either is not found.
  bool drag(std::string_view from, rt::Point to, int frames = 4);
  bool drag(std::string_view from, std::string_view to, int frames = 4);
  void drag(rt::Point from, rt::Point to, int frames = 4);
  // A press held still for `frames` frames, then released.
  void hold(rt::Point at, int frames);
  // A press at the first point, the pointer through each further one
  // (`framesPerLeg` frames from one to the next, in a straight line), held
  // `holdAtEnd` frames at the last, then released there. Nothing for an
  // empty list.
  void dragAlong(const std::vector<rt::Point>& points, int framesPerLeg = 1, int holdAtEnd = 0);
  // `steps` + 1 points on the arc round `centre` from one angle to another
  // (radians, clockwise on the screen since y points down), both ends in:
  // a handle turned or a reel wound.
  static std::vector<rt::Point> arc(rt::Point centre, double radius, double from, double to, int steps);

  // ---- Hotspots, from the area's own examine grid (its back-layer units,
  // which are design units while the back layer is unmoved).
  struct Hotspot {
    std::size_t number;                // its index in the grid's page lists
    std::vector<std::uint32_t> pages;  // the pages it opens
    rt::Point middle;                  // the middle of its cells
  };
  // Every hotspot of the grid, in its numbering.
  static std::vector<Hotspot> hotspotsOf(const AreaExamineData& grid);
  // The middle of the hotspot of that area that opens exactly `pages`
  // (a failure when there is none, or no such area or grid).
  static std::optional<rt::Point> hotspotOf(std::uint32_t areaID, const std::vector<std::uint32_t>& pages);

  // ---- Pictures.
  // Saves the stage as build/shots/<name>/NN-<step>.png (NN counts the
  // shots of the run) and gives its path.
  std::filesystem::path shot(std::string_view step);

  // ---- What the run read. Every file the game asked for in the asset tree
  // (and the cutscenes under the install directory's "assets-vid-flv/",
  // named as the pack names them), as relative paths: those it found and
  // those that were not there.
  const std::set<std::string>& assetsRead() const { return assetsRead_; }
  const std::set<std::string>& assetsMissed() const { return assetsMissed_; }

  // ---- What is there.
  ScreenManager& manager() const;
  std::shared_ptr<AbstractScreen> top() const;
  // No swap is under way.
  bool settled() const;
  GameSession& session() const { return *session_; }
  rt::app::HeadlessDriver& driver() const { return *driver_; }
  const std::filesystem::path& shotFolder() const { return shots_; }
  // The store's folder (the save slots' file lies in it).
  const std::filesystem::path& storeFolder() const { return store_->folder(); }

 private:
  std::optional<Found> findOnVector(std::string_view path) const;
  std::optional<Found> findOnGpu(std::string_view path) const;
  rt::Point windowToDesign(rt::Point window) const;
  void recordOpen(const std::filesystem::path& file, bool found);
  // Writes the input the run was given as an input script, input.txt
  // beside its pictures.
  void writeInput() const;

  Options options_;
  std::filesystem::path shots_;
  std::unique_ptr<ScratchStore> store_;
  int shotCount_ = 0;
  std::set<std::string> assetsRead_, assetsMissed_;
  // Where recorded files lie, each with the folder its files are named in.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> recordedRoots_;
  std::unique_ptr<ContactSheet> sheet_;
  std::unique_ptr<rt::app::HeadlessDriver> driver_;
  std::unique_ptr<rt::app::ExpansionFiles> files_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace zmtest
