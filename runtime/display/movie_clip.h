#pragma once
// Timeline clips and buttons, and the symbols they are made from.
//
// A clip symbol is data: frames, labels, authored stop frames, placements
// (an instance of a symbol at a depth over a range of frames) and sound cues.
// A MovieClip plays it. Rules (docs/display.md):
//   - go-to is synchronous: the new frame's children exist when it returns;
//   - a placement is one object over its whole range of frames; a placement
//     that ends and starts again (another range) gives a new object;
//   - only clips on a stage move their playheads; the frame loop advances them
//     once a frame, then dispatches FrameConstructed, then runs the frame
//     scripts of the frames entered;
//   - a go-to called outside the frame loop's advance step runs the landing
//     frame's script before it returns;
//   - stream sounds start, stop and resume with the playhead, event sounds
//     start when the playhead plays into their frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/display_object.h"
#include "runtime/sound/sound.h"

namespace rt::display {

class BitmapData;
struct TextFormat;

class Symbol : public std::enable_shared_from_this<Symbol> {
 public:
  virtual ~Symbol() = default;
  std::string name;
  // A fresh object of this symbol.
  virtual DisplayObjectPtr instantiate() const = 0;
};
using SymbolPtr = std::shared_ptr<const Symbol>;

class ShapeSymbol final : public Symbol {
 public:
  Graphics graphics;
  DisplayObjectPtr instantiate() const override;
};

class BitmapSymbol final : public Symbol {
 public:
  std::shared_ptr<BitmapData> data;  // shared by every instance
  bool smoothing = true;
  DisplayObjectPtr instantiate() const override;
};

class TextSymbol final : public Symbol {
 public:
  TextSymbol();
  ~TextSymbol() override;
  double width = 100, height = 20;
  bool wordWrap = false;
  bool html = true;
  std::string text;
  std::unique_ptr<TextFormat> format;
  DisplayObjectPtr instantiate() const override;
};

class SoundSymbol final : public Symbol {
 public:
  std::vector<std::uint8_t> bytes;
  sound::Encoding encoding = sound::Encoding::Mp3;
  // Made on first use through rt::sound::makeSound (nullptr: cannot play).
  std::shared_ptr<sound::Sound> sound() const;
  DisplayObjectPtr instantiate() const override { return nullptr; }

 private:
  mutable std::shared_ptr<sound::Sound> sound_;
  mutable bool tried_ = false;
};

// Where a placement's instance stands from a frame on.
struct PlacementKey {
  int frame = 1;
  Matrix matrix;
  ColorTransform color;
  bool tween = false;  // values move linearly to the next key
};

struct Placement {
  int depth = 0;
  std::string name;
  SymbolPtr symbol;
  int firstFrame = 1, lastFrame = 1;
  Matrix matrix;
  ColorTransform color;
  bool visible = true;
  // Optional movement: keys in frame order within the range. Without keys
  // the timeline sets the transform once, when it makes the instance.
  std::vector<PlacementKey> keys;

  bool contains(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
  void transformAt(int frame, Matrix& m, ColorTransform& c) const;
};

struct FrameLabel {
  std::string name;
  int frame = 1;
};

struct SoundCue {
  std::shared_ptr<const SoundSymbol> sound;
  int frame = 1;
  bool stream = true;  // tied to the playhead; false: an event sound
  int frames = 0;      // frames a stream lasts (0: the sound's length)
  int loops = 1;       // event sounds
};

class ClipSymbol final : public Symbol {
 public:
  int totalFrames = 1;
  std::vector<FrameLabel> labels;  // frame order
  std::vector<int> stopFrames;     // the clip stops on reaching these
  std::vector<Placement> placements;
  std::vector<SoundCue> sounds;
  DisplayObjectPtr instantiate() const override;
  bool isStopFrame(int frame) const;
};

class ButtonSymbol final : public Symbol {
 public:
  // The placements of each state (their frames are not used).
  std::vector<Placement> up, over, down, hit;
  DisplayObjectPtr instantiate() const override;
};

class MovieClip : public Sprite {
 public:
  // A clip playing `symbol` (an empty one-frame clip without), on frame 1.
  static std::shared_ptr<MovieClip> create(std::shared_ptr<const ClipSymbol> symbol = nullptr);
  ~MovieClip() override;

  int currentFrame() const { return current_; }
  int totalFrames() const;
  // The label of the current frame or the last one before it ("" if none).
  std::string currentLabel() const;
  // The label exactly on the current frame ("" if none).
  std::string currentFrameLabel() const;
  const std::vector<FrameLabel>& currentLabels() const;
  // 0 when the clip has no such label.
  int frameOfLabel(std::string_view label) const;
  bool isPlaying() const { return playing_; }

  void play();
  void stop();
  // Frames outside 1..totalFrames are clamped; an unknown label is traced
  // and changes nothing.
  void gotoAndPlay(int frame) { go(frame, true); }
  void gotoAndPlay(std::string_view label) { go(label, true); }
  void gotoAndStop(int frame) { go(frame, false); }
  void gotoAndStop(std::string_view label) { go(label, false); }
  void nextFrame();
  void prevFrame();
  // Stops this clip and every clip inside it.
  void stopAll();

  // One script per frame, called when the playhead enters that frame (by
  // playing or by a go-to). An empty function removes it.
  void setFrameScript(int frame, std::function<void()> fn);
  void clearFrameScript(int frame) { setFrameScript(frame, {}); }
  bool hasFrameScript(int frame) const { return scripts_.count(frame) != 0; }

  // Volume of the clip's timeline sounds (and those of clips inside it).
  double soundVolume() const { return soundVolume_; }
  void setSoundVolume(double v);
  double effectiveSoundVolume() const;
  // Stops the timeline sounds of this clip and the clips inside it.
  void stopSounds();

  // --- driven by the frame loop ---
  // A clip made, sent by a go-to or started with play() in this stage frame
  // before the playheads move has made its move for the frame: it shows the
  // frame it was sent to, and moves on from the next frame.
  bool movedThisFrame() const;
  void advanceFrame();
  void runPendingScript();

 protected:
  explicit MovieClip(std::shared_ptr<const ClipSymbol> symbol);
  void stageChanged(Stage* now) override;

 private:
  void go(int frame, bool playing);
  void go(std::string_view label, bool playing);
  void enter(int frame, bool jumped);
  void construct(int frame);
  void syncStream(bool restart);
  void startEventSounds();
  void refreshVolumes();
  int insertIndexFor(int depth) const;
  int depthOf(const DisplayObject* child) const;

  std::shared_ptr<const ClipSymbol> symbol_;
  int current_ = 1;
  bool playing_ = true;
  struct Instance {
    std::size_t placement;
    DisplayObjectPtr object;
  };
  std::vector<Instance> instances_;
  std::map<int, std::function<void()>> scripts_;
  bool scriptPending_ = false;
  std::uint64_t movedInFrame_ = 0;
  double soundVolume_ = 1;
  std::shared_ptr<sound::Channel> stream_;
  const SoundCue* streamCue_ = nullptr;
  int eventsPendingFrame_ = 0;  // event sounds to start once on a stage
  std::vector<std::shared_ptr<sound::Channel>> events_;
};

// A button: up, over and down looks and a hit area. It takes pointer input
// as a whole (its states are not targets).
class SimpleButton final : public DisplayObjectContainer {
 public:
  enum class State { Up, Over, Down };
  static std::shared_ptr<SimpleButton> create(DisplayObjectPtr up = nullptr,
                                              DisplayObjectPtr over = nullptr,
                                              DisplayObjectPtr down = nullptr,
                                              DisplayObjectPtr hit = nullptr);
  State state() const { return state_; }
  const DisplayObjectPtr& upState() const { return up_; }
  const DisplayObjectPtr& overState() const { return over_; }
  const DisplayObjectPtr& downState() const { return down_; }
  const DisplayObjectPtr& hitTestState() const { return hit_; }
  void setStates(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down,
                 DisplayObjectPtr hit);
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // Whether the hit area (the up look without one) covers a stage point.
  bool hitArea(Point stagePoint) const;
  // Set by the stage as the pointer moves and presses.
  void setPointer(bool over, bool down);

 private:
  SimpleButton();
  void show(State s);

  DisplayObjectPtr up_, over_, down_, hit_;
  State state_ = State::Up;
  bool enabled_ = true;
};

}  // namespace rt::display
