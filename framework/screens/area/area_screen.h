#pragma once
// AreaScreen: the screen on which the player explores an area, a close-up, a
// minigame or a challenge game. The area table makes one per place and links
// it to its record; the screen knows the record weakly.
//
// It reads the area's animation record and texture atlases when it loads
// and, on every arrival, builds seven Vrim layers over one another (bottom
// first: scenery, ambient animation, characters, puzzle parts, hint
// sparkles, walk arrows, the menu bar), which it advances and draws every
// frame while it runs. When a conversation, the talk menu, a menu or the
// deduction screen (vector screens) covers it, a darkened snapshot of the
// GPU stage stands in for it behind them. docs/area-screen.md has the files,
// the layers, the menu-bar rule, the snapshot and the life cycle.
//
// Sections of the class: constants and statics; the record and its fields;
// the map button and walk mode; the life cycle; drawing and the snapshot;
// the touch, examine, walk and story operations; the fields.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/areas/area.h"
#include "framework/data/chars/char.h"
#include "framework/screens/area/area_vrim_data.h"
#include "framework/screens/area/central_box.h"
#include "library/screens/screens/gpu_screen.h"
#include "library/texture/texture_cache.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/core/geom.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_clip.h"
#include "runtime/gpu/atlas.h"
#include "runtime/gpu/touch.h"

class ScreenManager;

class AreaScreen : public GpuScreen {
 public:
  // ---- Constants and statics.

  // Screen types: which atlases an area reads and which layer draws from
  // which of them.
  static constexpr std::int32_t TYPE_ALL_IN_ONE = 1;
  static constexpr std::int32_t TYPE_SEPARATE = 2;
  static constexpr std::int32_t TYPE_ANIM_IN_BACK = 3;
  static constexpr std::int32_t TYPE_ANIM_IN_FORE = 4;
  static constexpr std::int32_t TYPE_FORE_IN_BACK = 5;

  // The map clue's id in the case's clue table: the map button is there once
  // it has been found. The framework cannot see the case's table, so the id
  // is kept here and the table's constant must equal it.
  static constexpr std::uint32_t kMapClueID = 2;
  // The texture prefixes of the back layer, the anim layer and the others.
  static constexpr const char* kBackPrefix = "b";
  static constexpr const char* kAnimPrefix = "a";
  static constexpr const char* kForePrefix = "f";
  // The menu bar is authored for a viewport this many units high.
  static constexpr double kMenuBarHeight = 768;
  // "title" sits this much higher than the other bottom items.
  static constexpr double kTitleLift = 20;
  // How far a menu button moves out of sight.
  static constexpr double kMenuAway = 1000;
  static constexpr double kFogFramerate = 10;
  static constexpr double kHintFramerate = 30;
  static constexpr int kHintSparkles = 6;
  // Character poses: idle and tapped.
  static constexpr std::int32_t kCharIdleFrame = 1;
  static constexpr std::int32_t kCharTappedFrame = 40;
  // Music and ambience: cross-fade in seconds, loops, ambience volume.
  static constexpr double kAudioCrossFade = 2;
  static constexpr int kMusicLoops = 2147483647;
  static constexpr double kAmbienceVolume = 1.5;
  // The snapshot's darkening before the area's own brightness.
  static constexpr double kSnapshotDarkening = 0.45;
  // The snapshot's colour adjustment: brightness, contrast, saturation, hue.
  static constexpr double kSnapshotBrightness = 2, kSnapshotContrast = -4, kSnapshotSaturation = -66,
                          kSnapshotHue = 0;
  // From arrival, or a box closing, to the story check.
  static constexpr double kStoryCheckDelayMs = 1;
  // From a hotspot tap to its box; from a character tap to the talk screen;
  // from a box closing to touch returning.
  static constexpr double kExamineBoxDelayMs = 250;
  static constexpr double kTalkDelayMs = 1000;
  static constexpr double kReEnableDelayMs = 100;
  // The examine sounds take turns: EXAMINE_1 .. EXAMINE_4.
  static constexpr unsigned kExamineSounds = 4;
  static constexpr double kCharClickVolume = 1.5;
  // The walk button's frames.
  static constexpr std::int32_t kWalkOffFrame = 1;
  static constexpr std::int32_t kWalkOnFrame = 2;
  // The conversation of a first meeting.
  static constexpr std::uint32_t kFirstMeeting = 1;
  // The menus slide in over this; travel by map fades out, pauses and fades
  // in over this each.
  static constexpr double kMenuSlideSeconds = 0.5;
  static constexpr double kMapFadeSeconds = 0.5;

  // Hint sparkles are shown. The options screen's switch sets it and the
  // save slot stores it.
  inline static bool showHints = true;

  // The examine-tap clip all area screens share (made by the first one);
  // none before. It stops and leaves its parent on its last frame.
  static const std::shared_ptr<rt::display::MovieClip>& examineTapAnimation() { return _examineTapAnimation; }
  // The snapshot bitmap all area screens share (made by the first load);
  // none before.
  static const std::shared_ptr<rt::display::Bitmap>& drawnBmp() { return _drawnBmp; }
  // Tests: hints on, map off, walk mode off, no tap clip, no snapshot, no
  // last area built, and the aliases to be registered again by the next
  // construction.
  static void resetStatics();

  // ---- The record.

  AreaScreen();
  ~AreaScreen() override;

  // The record shown; set by the area table.
  std::weak_ptr<Area> area;
  // Take the snapshot on the next departure, whatever the next screen is.
  bool forceDrawToBackground = false;

  // ---- The map button and walk mode.

  bool mapEnabled() const { return _mapEnabled; }
  // Stores the flag and, when the menu bar holds "map", places the map
  // button by it.
  virtual void setMapEnabled(bool enabled);
  virtual bool selectingMove() const { return _selectingMove; }
  // Walk mode. Stores the shared flag, places the menu buttons for it and
  // plays its sound (on every set, also one that changes nothing). On: the
  // walk button on frame 2, the arrows shown, examines and characters off.
  // Off: frame 1, the arrows hidden, examines on when the area has a grid,
  // characters on when it has some.
  virtual void setSelectingMove(bool selecting);

  // ---- The life cycle (docs/area-screen.md lists the steps).

  // Reads the record and the atlases and queues the box movie. A missing or
  // damaged file leaves the screen unbuilt (traced): its arrival then goes
  // back (pushed: to the screen below; in another's place: to the screen it
  // replaced or the last area built).
  void load() override;
  // Releases the box movie, the atlases and the record.
  void unload() override;
  // Builds the layers and the menu bar, starts music and ambience.
  void enterStart(const Ptr& oldScreen) override;
  // Shows the menu, marks the area visited, saves, enables touch and
  // schedules the story check.
  void enterFinish(const Ptr& oldScreen) override;
  // Decides whether to stay loaded, unhooks touches, takes or shows the
  // snapshot.
  void exitStart(const Ptr& newScreen) override;
  // Destroys the layers and the examine box.
  void exitFinish(const Ptr& newScreen) override;

  // ---- Drawing and the snapshot.

  // Renders each existing layer, bottom to top.
  virtual void renderAll();
  // Makes one layer on top of the others, or none for a null clip.
  virtual std::shared_ptr<VrimPlayer> addVrimPlayer(const std::shared_ptr<VrimClip>& clip,
                                                    const std::shared_ptr<TextureCache>& cache,
                                                    const std::string& prefix, double x = 0, double y = 0);
  // While running: one step of the shared animation clock, then renderAll.
  void update() override;
  // Takes the darkened snapshot of the GPU stage into the shared bitmap,
  // shows it in the vector back layer and hides the GPU layer. The flag is
  // what the callers pass (false); the snapshot does not depend on it.
  virtual void drawToBackground(bool flag = false);
  // Shows the snapshot already taken, unchanged, and hides the GPU layer,
  // through this screen's manager or, once the screen has left, `sm`.
  virtual void showDrawnBackground(ScreenManager* sm = nullptr);

  // ---- Examining, walking and the story: what scripts and other screens
  // call.
  // Autosave: writes the open slot (every arrival, after the visit).
  virtual void saveGame();
  // Opens the examine box at the first of the pages: menu hidden, screen
  // untouchable, examines off until the box closes. Nothing in an area
  // without a box.
  virtual void showExamineBox(const std::vector<std::uint32_t>& pages);
  // Hides a character's timeline on the character layer.
  virtual void hideChar(std::uint32_t charID);
  // The path sound of that way on the ambience track, then the area's
  // screen replaces this one through a WalkingTransition.
  virtual void handleWalkToNewArea(const std::shared_ptr<Area>& newArea);

  // The screen's files could not be read: it is not built and goes back.
  bool loadFailed() const { return loadFailed_; }

 protected:
  // ---- What touches, the examine box, the map and the story check drive.
  // The story check, 1 ms after each arrival and each box closing, and only
  // while the screen runs: in a main area a clue found since the last look
  // opens its page (and nothing else happens); otherwise, when the
  // chapter's gate is met, the chapter conversation is pushed (under its
  // deduction, when the chapter has one) and the chapter goes up by one.
  virtual void checkForStoryProgression();
  // The clue's page slides in from the left.
  virtual void handleNewClue(std::uint32_t clueID);
  // The menu-bar buttons: the map and the options slide in from the right,
  // the case file from the left; walk toggles walk mode; back goes to the
  // parent area without a transition.
  virtual void onClickMap();
  virtual void onClickCaseFiles();
  virtual void onClickOptions();
  virtual void onClickWalk();
  virtual void onClickBack();
  // The map's pick, with the map's manager (the area has left by then): the
  // area the player is in changes nothing; another drops every screen under
  // the map (this area and whatever lay below it) and replaces the map
  // through a cover fade.
  virtual void onSelectMapLocation(int areaID, ScreenManager& sm);
  // Touches of the back layer: a press on a hotspot while examines are on
  // opens its pages; any press in walk mode ends it.
  virtual void onClickBackground(const std::string& path, const rt::gpu::Touch& touch);
  // A walk arrow; the path is the neighbour's name.
  virtual void onClickDirection(const std::string& path);
  // Touches of the character layer: a press on a character with a record
  // while characters are on poses it, plays its sounds and talks; any
  // press in walk mode ends it.
  virtual void onClickChar(const std::string& path, const rt::gpu::Touch& touch);
  // A hotspot tap: its pages and the point in the back layer's space. The
  // screen goes untouchable, the examine sound plays (they take turns), the
  // tap clip plays and the box opens 250 ms later.
  virtual void handleTouchScreen(const std::vector<std::uint32_t>& pages, rt::Point point);
  // The examine box's page handler: a hint page clears its sparkle.
  virtual void handleExamine(std::uint32_t page);
  // The box's end handler: menu back, walk mode off, touch back 100 ms
  // later, the story check 1 ms later.
  virtual void handleExamineEnd();
  virtual void reEnableExamines();
  // Untouchable; 1000 ms later the talk menu (a met character) or the
  // first meeting's conversation.
  virtual void handleTalkToChar(const std::shared_ptr<Char>& character);

  // Places the menu bar for the viewport's height and the map button and
  // walk-mode rule.
  void placeMenuBar();
  // The map, case-file and options buttons' x by the map and walk flags.
  void placeMenuButtons();
  // The map button's x by the map and walk flags.
  void placeMapButton();
  // The menu bar's extra transform of a path, made when it has none; null
  // when there is no menu layer or it lacks the path.
  rt::Matrix* menuTransform(const std::string& path);
  // The extra transform a layer applies to a path after its own, made when
  // it has none; null without the layer or when it lacks the path.
  static rt::Matrix* extraTransform(VrimPlayer* layer, const std::string& path);
  // Whether the case's map clue has been found.
  static bool mapClueFound();
  bool hasExamineGrid() const;
  // The record's parent area; none for a main area, an id the table lacks
  // or no record.
  std::shared_ptr<Area> parentArea() const;
  // There is a character layer and the area has characters.
  bool hasCharacters() const;
  // The story check 1 ms later, bound to the screen and run only while it
  // still runs.
  void scheduleStoryCheck();

  // ---- Statics.
  inline static bool _mapEnabled = false;
  inline static bool _selectingMove = false;
  inline static std::shared_ptr<rt::display::MovieClip> _examineTapAnimation;
  inline static std::shared_ptr<rt::display::Bitmap> _drawnBmp;
  inline static bool _aliasesRegistered = false;

  // ---- Fields.
  std::shared_ptr<rt::gpu::TextureAtlas> _backAtlas, _animAtlas, _foreAtlas;
  std::shared_ptr<TextureCache> _backCache, _animCache, _foreCache;
  std::shared_ptr<AreaVrimData> _vrimData;
  std::shared_ptr<VrimPlayer> _backPlayer, _animPlayer, _charPlayer, _gamePlayer, _hintPlayer, _movePlayer,
      _menuPlayer;
  // The box clip borrowed from the loaded box movie, and the box over it.
  rt::display::DisplayObjectPtr _examineBoxGraphic;
  std::shared_ptr<CentralBox> _examineBox;
  bool _charsEnabled = false;
  bool _examinesEnabled = false;
  // Rotation of the examine sound, 0 to 3.
  unsigned _examineSoundID = 0;
  // The clue list's lastFound, remembered at departure and when a box opens.
  std::int32_t _lastClueFound = 0;
  // A character tap also plays a surprised clip.
  bool _charSurprised = true;

 private:
  // A screen type's atlases and the atlas each layer draws from.
  struct TypeRow;
  static const TypeRow* typeRow(std::int32_t screenType);

  static void setUpOnce();
  // The seven layer fields, bottom first: what is rendered, destroyed and
  // dropped in that order.
  std::array<std::shared_ptr<VrimPlayer>*, 7> layers() {
    return {&_backPlayer, &_animPlayer, &_charPlayer, &_gamePlayer, &_hintPlayer, &_movePlayer, &_menuPlayer};
  }
  // The chapter gate of the story check.
  void openChapterGate();
  void playExamineTap(rt::Point point);
  // The missing examine box was traced (once a screen).
  bool noBoxTraced_ = false;
  void pushMenu(const Ptr& menu, bool fromLeft);
  // Reads the record and the atlases; false (traced) when one is missing
  // or damaged, with nothing kept.
  bool readAreaFiles(const Area& record);
  void releaseAreaFiles();
  void buildLayers(const Area& record);
  void hookMenuBar();
  void placeHintSparkles(const Area& record);
  void startAudio(const Area& record);
  void destroyLayers();
  // The cache of an atlas the screen type names.
  std::shared_ptr<TextureCache> cacheOf(int atlas) const;
  // The shared bitmap, made or remade at that size of pixels.
  static void fitDrawnBmp(int width, int height);
  // Scales and places it over the viewport for the stage's scale.
  static void placeDrawnBmp();
  // Puts the shared bitmap into a manager's vector back layer, over the
  // viewport, and hides the GPU layer.
  static void putDrawnBmpOnDisplay(ScreenManager& sm);

  // An area that cannot be built goes back: pushed, to the screen below;
  // in another's place, to the screen it replaced when that is an area, else
  // the last area built, else the screen it replaced (never a menu, nor an
  // area that could not be built either, and a screen that is no area once
  // until an area is built); with none of these and nothing below, to a new
  // title (OptionsScreen::makeTitleScreen); traced with the file.
  void goBackUnbuilt(const Ptr& oldScreen);
  Ptr screenToGoBackTo(const Ptr& oldScreen) const;
  // False when no title can be made.
  bool goBackToTitle(const std::string& why);

  // The id of the last area whose screen was built.
  inline static std::optional<std::uint32_t> lastBuiltAreaID_;
  // An unbuilt area went back to a screen that is no area since the last
  // area was built: the next one does not.
  inline static bool wentBackToOther_ = false;
  bool loadFailed_ = false;
  // The file that could not be read ("" when all were).
  std::string failedFile_;
  // The x and y offset the back layer is made with (addVrimPlayer's; none
  // here). A hotspot tap is looked up, and its ring placed, at the touch in
  // the back layer's own units plus this offset.
  rt::Point backOffset_{};
  // The box movie's name in the asset list ("" without one).
  std::string boxMovieName_;
  // The screen type's row (atlases and layer sources), set by load.
  const TypeRow* type_ = nullptr;
};
