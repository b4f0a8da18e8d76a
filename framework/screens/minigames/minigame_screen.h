#pragma once
// MinigameScreen: the base of every puzzle, every challenge game and the
// desk close-up. It is an area screen that adds dragging - images of the
// game layer are picked up and moved, dropped on target points, kept inside
// a rectangle and made to sound when they start moving - and a way to end
// the game: report a result to whoever opened it, or go back to the area it
// belongs to. It does not autosave on arrival and runs no story check.
//
// A part is named by the instance path of its image on the game layer.
// Its live position is a point the game layer draws the image at on every
// render, so moving a part means changing its point; a return tween moves
// the point itself. Positions, targets, the radius and the bounds are in the
// space of the images' parent (the game layer's own space).
// docs/minigames.md has the contract a subclass follows and a worked example.
//
// Sections of the class: constants; the result callback and the end; the
// life cycle; registering parts; the touch hooks; the operations; the
// fields.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/screens/area/area_screen.h"
#include "framework/screens/minigames/minigame_result.h"
#include "runtime/core/geom.h"
#include "runtime/core/tween.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/touch.h"

class ScreenManager;

class MinigameScreen : public AreaScreen, public GameResultReporter {
 public:
  // ---- Constants.

  // A held part is drawn this much larger and tinted this grey.
  static constexpr double kGrabScale = 1.04;
  static constexpr std::uint32_t kGrabTint = 0xD6D6D6;
  static constexpr std::uint32_t kNoTint = 0xFFFFFF;
  // A part dropped away from its targets slides home over this many seconds.
  static constexpr double kReturnSeconds = 0.6;
  // The direction test keeps this many of the last steps.
  static constexpr std::size_t kMoveSteps = 10;
  // A step turns back when its dot product with the mean of the last steps
  // (both of length 1) is below this.
  static constexpr double kTurnDot = -0.3;
  // The movie folder's subfolder (AssetManager::kMovieFolder) of the games
  // drawn on the vector display list: the padlock and the challenge games
  // that draw their own boards.
  static constexpr const char* kVectorPuzzleFolder = "puzzles/";

  // ---- The result callback and the end.
  //
  // `onComplete` (from GameResultReporter, a plain public field of type
  // std::function<void(const std::optional<MinigameResult>&, ScreenManager&)>)
  // is set by whoever opened the game to hear how it ended; endMinigame
  // calls it with the result and the screen manager. The caller decides
  // what comes next (a conversation pops the game and plays on). The game
  // never clears it.

  MinigameScreen() = default;
  ~MinigameScreen() override;

  // The game's last departure went back by its menu bar's back button to the
  // screen it was opened over; cleared at every arrival. What the game was
  // opened over reads it to tell a game given up from one played out.
  bool leftByBackButton() const { return _leftByBackButton; }

  // ---- The life cycle.

  // The area's arrival, then the game layer takes touches.
  void enterFinish(const Ptr& oldScreen) override;
  // The area's departure, then the game layer stops taking touches and
  // forgets its touch listeners. A part still held is let go where it is.
  void exitStart(const Ptr& newScreen) override;
  // The area's teardown, then every part is forgotten and its return
  // tween stopped.
  void exitFinish(const Ptr& newScreen) override;
  // The area's animation and drawing, then, while running with bounds set,
  // the bounds pull.
  void update() override;
  // Nothing: arriving at a game does not autosave. What the game finds is
  // saved when its parent area is entered again.
  void saveGame() override;

 protected:
  // Nothing: a game runs no story check.
  void checkForStoryProgression() override;

  // Ends the game: onComplete with the data and the manager when it is set;
  // otherwise a game opened over other screens is popped back to them;
  // otherwise the parent area's screen replaces this one without a
  // transition; without a parent (or its screen) the game is popped.
  virtual void endMinigame(std::optional<MinigameResult> data = std::nullopt);
  // The menu bar's back button. A game opened over other screens (by a
  // conversation, or by the talk menu as the chemistry test is) goes back
  // the way it came: it is popped, and the screen below takes over (a
  // conversation still waiting for it is left as by its own back button).
  // A game in its area's place goes to the parent area, as an area does.
  void onClickBack() override;

  // ---- Registering parts.

  // Drop targets of a part; none: the part has no targets (its release
  // calls onReleaseDragable), an empty list misses every drop.
  using Targets = std::optional<std::vector<rt::Point>>;

  // Registers the game layer's image at the path (valid once the layer has
  // rendered): its drawn x and y become its live position and its home, and
  // the layer draws the image at the live position from now on. Again for a
  // registered path: it starts afresh from where it is drawn.
  virtual void addDraggable(const std::string& path, Targets targets = std::nullopt, std::any data = {},
                            bool moveToTop = false);
  // Forgets the part: its position, targets, data, raise flag and home; a
  // return under way stops, and a part held is let go. The image stays
  // where it was last drawn.
  virtual void removeDraggable(const std::string& path);

  // ---- The touch hooks.

  // Every touch of the game layer. A registered path goes by phase to the
  // grab ("began"), the drag ("moved") or the release ("ended"); other
  // paths are passed over. Override it to react to taps on other images.
  virtual void onTouchDraggable(const std::string& path, const rt::gpu::Touch& touch);
  // The grab, while dragging is enabled and no part is held: a return under
  // way stops, the part is raised when it moves to the top, drawn 1.04
  // times larger and tinted grey; the grab offset is taken.
  virtual void onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch);
  // The drag of the held part: its position follows the touch, and the
  // step goes to checkForMove.
  virtual void onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch);
  // The release of the held part: its look comes back, then onHitTarget,
  // onMissTarget or, for a part without targets, onReleaseDragable.
  virtual void onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch);
  // A part without targets was released; nothing here.
  virtual void onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path);
  // A part was released near one of its targets; nothing here.
  virtual void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                           rt::Point target);
  // A part was released away from its targets: it slides home over 0.6 s
  // (quadratic ease in and out).
  virtual void onMissTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path);
  // A held part has started to move, with the step's length; nothing here.
  virtual void playMoveSound(double speed);

  // ---- The operations.

  // The first of the part's targets, in list order, that lies strictly
  // less than _targetRadius from where the image was last drawn; none.
  virtual std::optional<rt::Point> hasHitTarget(const std::shared_ptr<rt::gpu::Image>& image,
                                                const std::string& path);
  // The straight-line distance from the image's position to the point.
  virtual double imageToPointDist(const rt::gpu::Image& image, double x, double y);
  // Move-sound hysteresis over the step's squared length s: a moving part
  // whose s falls below _minSpeedSqr becomes still; a still part whose s
  // rises above _maxSpeedSqr becomes moving and playMoveSound(√s) runs.
  virtual void checkForMove(double dx, double dy);
  // Whether the step turns back against the last steps (at most 10 kept):
  // the dot product of the unit mean of the kept steps and the unit step is
  // below −0.3. The step is kept afterwards. With no steps kept, or a zero
  // step, there is no direction and the answer is false.
  virtual bool moveChangingDirection(double mx, double my);
  // Slides the part's live point to `to` over `seconds` (quadratic ease in
  // and out); the tween ends with the screen's lifetime or once the point
  // is forgotten, and calls `done` when it reaches the end. An empty handle
  // for a path that is not registered.
  rt::TweenHandle slidePart(const std::string& path, rt::Point to, double seconds,
                            std::function<void()> done = {});

  // ---- Fields.

  template <class V>
  using PathMap = std::map<std::string, V, std::less<>>;

  // The grab offset: touch point minus the held image's position.
  double _touchX = 0, _touchY = 0;
  // The last touch point of the drag.
  double _prevX = 0, _prevY = 0;
  // Squared step lengths below which a moving part is still and above
  // which a still part starts moving.
  double _minSpeedSqr = 4;
  double _maxSpeedSqr = 16;
  bool _isMoving = false;
  // The held part: its image and its path; none between drags.
  std::shared_ptr<rt::gpu::Image> _currentDraggable;
  std::optional<std::string> _currentDraggablePath;
  // A touch may pick a part up.
  bool _draggingEnabled = true;
  // A drop counts for a target less than this far away.
  double _targetRadius = 50;
  // Stray parts are pulled back into this rectangle; none: no pull.
  std::optional<rt::Rectangle> _bounds;

  std::set<std::string, std::less<>> _draggables;
  // The live point the game layer draws each part at.
  PathMap<std::shared_ptr<rt::Point>> _positionLookup;
  // Where each part was registered: its home.
  PathMap<rt::Point> _startLookup;
  PathMap<Targets> _targetsLookup;
  PathMap<std::any> _dataLookup;
  PathMap<bool> _moveToTopLookup;
  // The running return tween of each part.
  PathMap<rt::TweenHandle> _tweenLookup;
  // The last steps given to moveChangingDirection.
  std::vector<double> _moveXList, _moveYList;

 private:
  // Slides the part's live point home; the tween ends with the screen's
  // lifetime, with the point, or when the part is grabbed or removed.
  void returnHome(const std::string& path);
  void stopReturn(const std::string& path);
  // Scales how the game layer draws the part, keeping it through redraws.
  void scaleDrawing(const std::string& path, rt::gpu::Image& image, double factor);
  // Gives up the held part: its look comes back and nothing is held.
  void letGo();
  void pullIntoBounds();
  bool _leftByBackButton = false;
  // Pops the game when other screens lie under it on the stack; false
  // (nothing done) when it stands alone in its area's place.
  bool goBackTheWayItCame();
  bool isHeld(const std::string& path) const {
    return _currentDraggablePath && *_currentDraggablePath == path;
  }
};
