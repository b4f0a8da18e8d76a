#pragma once
// Property tweens over seconds, stepped once a frame by the frame loop.
//
//   auto t = rt::tweens().to({rt::prop(sprite, &Sprite::alpha, &Sprite::setAlpha)},
//                            {1.0}, 0.5, rt::Ease::QuadInOut, {.onComplete = done});
//   t.stop();                 // holds the value where it stands
//
// Rules: the start value is applied the moment a tween starts (at creation,
// or when a group reaches it); the end value is applied exactly; a tween whose
// owner Lifetime has ended is dropped without touching its target; a target
// built with prop() on a weak object ends quietly once the object is gone.
// Groups run steps one after another (serial) or together (parallel); a step
// is a tween, a delay, a function call or another group.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/lifetime.h"

namespace rt {

enum class Ease { None, QuadIn, QuadOut, QuadInOut };
double ease(Ease e, double t);

// A numeric property reached through a getter and a setter. `alive` tells
// whether the object behind it still exists (empty: always).
struct TweenTarget {
  std::function<double()> get;
  std::function<void(double)> set;
  std::function<bool()> alive;
};

// A plain field that outlives the tween.
TweenTarget field(double& value);

// A property of a shared object, reached through its getter and setter; the
// tween holds the object weakly.
template <class T, class G, class S>
TweenTarget prop(const std::shared_ptr<T>& object, G getter, S setter) {
  std::weak_ptr<T> weak = object;
  return TweenTarget{
      [weak, getter]() -> double {
        auto o = weak.lock();
        return o ? static_cast<double>(((*o).*getter)()) : 0.0;
      },
      [weak, setter](double v) {
        if (auto o = weak.lock()) ((*o).*setter)(v);
      },
      [weak]() { return !weak.expired(); }};
}

struct TweenOptions {
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  const void* owner = nullptr;  // for killTweensOf(owner)
  LifeToken life;               // the tween does nothing once this expires
};

class TweenNode;

// A handle to a running tween or group. Copies refer to the same tween.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenNode> n) : node_(std::move(n)) {}
  // Stops where it stands: no more updates, no completion.
  void stop();
  // Jumps to the end: end values, remaining steps of a group and completion.
  void complete();
  bool running() const;
  explicit operator bool() const { return node_ != nullptr; }

 private:
  std::shared_ptr<TweenNode> node_;
};

// One step of a group.
class TweenStep {
 public:
  static TweenStep to(std::vector<TweenTarget> targets, std::vector<double> ends, double seconds,
                      Ease e = Ease::None, TweenOptions opts = {});
  static TweenStep fromTo(std::vector<TweenTarget> targets, std::vector<double> starts,
                          std::vector<double> ends, double seconds, Ease e = Ease::None,
                          TweenOptions opts = {});
  static TweenStep delay(double seconds);
  static TweenStep call(std::function<void()> fn);
  static TweenStep serial(std::vector<TweenStep> steps, TweenOptions opts = {});
  static TweenStep parallel(std::vector<TweenStep> steps, TweenOptions opts = {});

  std::shared_ptr<TweenNode> node;
};

class Tweens {
 public:
  TweenHandle to(std::vector<TweenTarget> targets, std::vector<double> ends, double seconds,
                 Ease e = Ease::None, TweenOptions opts = {});
  TweenHandle fromTo(std::vector<TweenTarget> targets, std::vector<double> starts,
                     std::vector<double> ends, double seconds, Ease e = Ease::None,
                     TweenOptions opts = {});
  TweenHandle serial(std::vector<TweenStep> steps, TweenOptions opts = {});
  TweenHandle parallel(std::vector<TweenStep> steps, TweenOptions opts = {});
  // Starts any step (a group, a delay, a call).
  TweenHandle start(TweenStep step);

  // Advances every running tween by dt seconds. Tweens started during the
  // call are first advanced by the next one.
  void advance(double dtSeconds);
  // Stops every tween started with this owner.
  void killTweensOf(const void* owner);
  void clear();
  std::size_t size() const { return running_.size(); }

 private:
  std::vector<std::shared_ptr<TweenNode>> running_;
  int depth_ = 0;
};

// The program's tweens, stepped by the frame loop.
Tweens& tweens();

}  // namespace rt
