#pragma once
// VrimPlayer: plays one VrimClip on the GPU display list (docs/vrim.md).
//
// It keeps one state for every object on the current frames, keyed by
// instance path ("" is the main timeline, "walk.inner.back" an object three
// levels down), advances the timelines when VrimPlayerController steps it,
// and draws into a fixed pool of GPU images held by `graphic`.
//
//   auto player = std::make_shared<VrimPlayer>(clip, cache, "f");
//   stageLayer->addChild(player->graphic);
//   player->graphic->setTransformationMatrix(clip->originalTransform);
//   player->stopAtLabel("idle", "sally");
//   ... each frame: VrimPlayerController::timeStep(); player->render();
//
// Make players with std::make_shared: touch dispatch holds the player while
// it runs, so a listener may call destroy() and drop the last reference.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/texture/texture_cache.h"
#include "library/vrim/data/vrim_clip.h"
#include "library/vrim/player/i_vrim_player.h"
#include "library/vrim/player/state/vrim_player_button_state.h"
#include "library/vrim/player/state/vrim_player_image_state.h"
#include "library/vrim/player/state/vrim_player_timeline_button_state.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"
#include "runtime/core/geom.h"
#include "runtime/core/signal.h"
#include "runtime/gpu/display.h"
#include "runtime/gpu/touch.h"

class VrimPlayer : public IVrimPlayer, public std::enable_shared_from_this<VrimPlayer> {
 public:
  static constexpr std::int32_t LOOPING_LOOP = 1;
  static constexpr std::int32_t LOOPING_RESET = 2;
  static constexpr std::int32_t LOOPING_NONE = 3;
  // The shared matrix pool's size when it is made.
  static constexpr std::size_t kMatrixPoolSize = 5000;
  // Nesting deeper than this is not walked or drawn (a clip whose timelines
  // place each other in a loop).
  static constexpr int kMaxDepth = 64;
  // Timelines one walk or draw goes through at most: a library whose
  // timelines each place the next twice would otherwise be gone through
  // 2^64 times.
  static constexpr std::size_t kMaxTimelinesWalked = 65535;

  using Listener = std::function<void(const std::string& path)>;

  VrimPlayer(std::shared_ptr<VrimClip> clip, std::shared_ptr<TextureCache> textureCache = nullptr,
             std::string prefix = "i");
  ~VrimPlayer() override;
  VrimPlayer(const VrimPlayer&) = delete;
  VrimPlayer& operator=(const VrimPlayer&) = delete;

  // While false, update does nothing.
  bool enabled = true;
  // The image pool's size: the main timeline's maxImages.
  std::int32_t maxImages = 0;
  // Holds the pooled images; starts untouchable. The owner places it and
  // sets its transform (usually the clip's originalTransform).
  std::shared_ptr<rt::gpu::Container> graphic;
  // Another symbol at a path restarts its timeline at frame 1; when false,
  // the frame is wrapped into the new symbol's frames instead.
  bool resetTimelineOnSwitch = true;
  // Render draws only after a change (and the first time).
  bool onlyRenderWhenDirty = true;
  // Every touch event on graphic that touches a drawn image, with the path
  // that image was last drawn for (after enableTouch).
  rt::Signal<const std::string&, const rt::gpu::Touch&> onTouch;

  // ---- Textures.
  // Unless replacing, the old pool leaves graphic and a new one of maxImages
  // images is made; with replace, each pooled image takes the new cache's
  // texture for its image id.
  void setTextureCache(std::shared_ptr<TextureCache> cache, bool replace = false);
  const std::shared_ptr<TextureCache>& getTextureCache() const { return cache_; }
  const std::shared_ptr<VrimClip>& vrimClip() const { return clip_; }

  // ---- Timelines by path ("" is the main timeline). A path without a state
  // of the needed kind changes nothing and gives false, -1, "" or none.
  void play(std::string_view path = {});
  void stop(std::string_view path = {});
  void stopAll();
  bool playFromFrame(std::int32_t frame, std::string_view path = {}, bool force = false);
  bool stopAtFrame(std::int32_t frame, std::string_view path = {}, bool force = false);
  bool playFromLabel(std::string_view label, std::string_view path = {}, bool force = false);
  bool stopAtLabel(std::string_view label, std::string_view path = {}, bool force = false);
  std::int32_t getCurrentFrame(std::string_view path = {}) const;
  // The label of the timeline's last label jump ("" before the first).
  std::string getCurrentFrameLabel(std::string_view path = {}) const;
  bool hasFrameLabel(std::string_view label, std::string_view path = {}) const;
  // Sets, or with an empty function clears, the one-shot listener of a frame.
  void addFrameListener(Listener listener, std::int32_t frame, std::string_view path = {});
  void setFramerate(double fps, std::string_view path = {});
  void setLooping(std::int32_t type, std::string_view path = {});

  // ---- Any object by path.
  bool contains(std::string_view path) const;
  // The pooled image last drawn for the path (it may show something else by now).
  std::shared_ptr<rt::gpu::Image> getImage(std::string_view path) const;
  // The instance names on the timeline's current frame, in layer order.
  std::optional<std::vector<std::string>> getChildrenNames(std::string_view path = {}) const;
  VrimPlayerAbstractState* getState(std::string_view path) const;
  void setTransform(std::shared_ptr<rt::Matrix> matrix, std::string_view path = {});
  std::shared_ptr<rt::Matrix> getTransform(std::string_view path = {}) const;
  void setOverridePosition(std::shared_ptr<rt::Point> point, std::string_view path);
  std::shared_ptr<rt::Point> getOverridePosition(std::string_view path) const;
  void setVisible(bool visible, std::string_view path = {});

  // ---- Buttons and touch.
  void enableTouch();
  void disableTouch();
  // The click listener of the Vrim button at the path; empty removes it.
  void setButtonTouchListener(Listener listener, std::string_view path = {});
  // Turns the plain timeline at the path into a button showing frame up,
  // over or down, touched through the image at imagePath.
  void makeTimelineButton(Listener listener, std::string imagePath = {}, std::string_view path = {},
                          std::int32_t up = 1, std::int32_t over = 2, std::int32_t down = 3);

  // ---- Driving.
  void update(double ms) override;
  void render();
  // States back to their pools, the clip, lists and cache dropped, touch
  // off, onTouch cleared, unregistered. The graphic stays with its owner.
  void destroy();
  bool destroyed() const { return destroyed_; }

  // ---- The shared matrix pool.
  static rt::Matrix* getMatrix();
  static void returnMatrix(rt::Matrix* m);
  static std::size_t matrixPoolSize();

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using PathMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

  // One pooled image and what the player last did with it.
  struct Slot {
    std::shared_ptr<rt::gpu::Image> image;
    std::string path;         // the path it was last drawn for
    bool drawn = false;       // drawn at least once
    bool touchable = true;    // the touchability the player last gave it
    bool underButton = false; // last drawn under a timeline button
  };

  VrimPlayerAbstractState* find(std::string_view path) const;
  VrimPlayerTimelineState* timelineAt(std::string_view path) const;
  void store(VrimPlayerAbstractState* state);
  // Child path of the walk and the draw, built in pathBuf_.
  std::size_t pushPath(std::string_view name);
  void popPath(std::size_t mark) { pathBuf_.resize(mark); }

  void walk(bool trim);
  void updateTimelineState(std::int32_t id, bool referencable, int depth);
  // An image or button state at the path: the one there, or a new one.
  template <class State>
  void updateLeafState(std::int32_t id, VrimPlayerAbstractState::Kind kind,
                       std::vector<std::unique_ptr<State>>& list);
  void trimStates();
  void forget(VrimPlayerAbstractState* state);

  bool frameJump(std::int32_t frame, std::string_view path, bool force, bool play);
  bool labelJump(std::string_view label, std::string_view path, bool force, bool play);

  void renderTimeline(std::int32_t id, const rt::Matrix& parent, VrimPlayerTimelineButtonState* enclosing,
                      int depth);
  rt::gpu::Image* renderImage(std::int32_t id, rt::Matrix& m, double pivotX, double pivotY,
                              VrimPlayerTimelineButtonState* enclosing, bool buttonImage);
  void renderButton(std::int32_t id, rt::Matrix& m);

  void buildPool();
  void clearPool();
  Slot* slotOf(const rt::gpu::DisplayObject* image);
  void noteTouchability();
  bool touchableFor(const Slot& slot) const;
  // Makes the image carry only the touch handler of `key`, made by `handler`
  // when it is not there already, or no listener at all.
  template <class Handler>
  void keepHandler(rt::gpu::Image& image, const void* key, Handler&& handler);
  void keepNoHandler(rt::gpu::Image& image);
  void dropHandler(const std::shared_ptr<rt::gpu::Image>& image, const void* key, bool untouchable);
  void onGraphicTouch(rt::gpu::TouchEvent& e);
  std::shared_ptr<rt::gpu::Texture> textureFor(std::int32_t id);
  void traceOnce(bool& flag, std::string_view head, std::string_view what);

  std::shared_ptr<VrimClip> clip_;
  std::shared_ptr<TextureCache> cache_;
  std::string prefix_;
  bool containsButtons_ = false;
  bool dirty_ = false;
  bool firstRenderDone_ = false;
  bool destroyed_ = false;
  bool updating_ = false;

  // Path to state; an entry whose state has gone holds null (the key stays,
  // so an object that comes back costs no allocation).
  PathMap<VrimPlayerAbstractState*> displayList_;
  std::vector<std::unique_ptr<VrimPlayerTimelineState>> timelineStates_;
  std::vector<std::unique_ptr<VrimPlayerImageState>> imageStates_;
  std::vector<std::unique_ptr<VrimPlayerButtonState>> buttonStates_;
  std::vector<std::shared_ptr<VrimPlayerTimelineButtonState>> timelineButtonStates_;

  std::vector<Slot> slots_;
  std::size_t cursor_ = 0;
  // Path to the slot last drawn for it.
  PathMap<std::size_t> pathToSlot_;
  // Touchability a caller gave an image, by the path it was drawn for.
  PathMap<bool> touchableByPath_;
  std::string pathBuf_;
  std::vector<std::int32_t> missingTextures_;
  bool tracedPoolFull_ = false, tracedDepth_ = false, tracedNoState_ = false, tracedBadId_ = false;
  bool tracedWide_ = false;
  std::size_t timelinesWalked_ = 0;  // by the walk or draw under way
};
