/*
 * Runs trees of nodes in which property tweens and delays use up seconds, calls use none, and
 * groups share time out among their children. Tweens begins a root as soon as it is started, then
 * offers it dt on each advance. Serial groups feed the time one step leaves over to the next, so
 * steps join without gaps. Stopping and finishing only set flags; flagged roots leave the list
 * once the outermost advance has ended its loop.
 */
#include "runtime/core/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

double ease(Ease e, double t) {
  switch (e) {
    case Ease::None:
      return t;
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::QuadInOut:
      // The halves meet at t = 0.5, where both formulas give 0.5; at 0.75 the second gives -1 +
      // 2.5 * 0.75 = 0.875.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

TweenTarget field(double& value) {
  // Only the address is kept, and the empty third function means the target counts as alive, so
  // the double must outlive the tween.
  double* p = &value;
  return TweenTarget{[p] { return *p; }, [p](double v) { *p = v; }, {}};
}

// A node of the tween tree. advance() returns the time left over once the
// node has finished, or a negative number while it still runs.
class TweenNode {
 public:
  explicit TweenNode(TweenOptions o) : opts_(std::move(o)) {
    // expired() is also true for a token that was never given, so comparing with an empty token
    // tells "no owner" from "owner gone".
    owned_ = opts_.life.owner_before(LifeToken{}) || LifeToken{}.owner_before(opts_.life);
  }
  virtual ~TweenNode() = default;

  bool finished() const { return finished_; }
  bool stopped() const { return stopped_; }
  const void* owner() const { return opts_.owner; }
  bool ownerGone() const { return owned_ && opts_.life.expired(); }
  void stop() { stopped_ = true; }

  void begin() {
    // Groups and Tweens::start begin a node early and advance() calls this again; the guard keeps
    // start values from being read and applied twice.
    if (started_) return;
    started_ = true;
    if (ownerGone()) {
      stopped_ = true;
      return;
    }
    onBegin();
  }

  double advance(double dt) {
    // A stopped node hands back the whole dt, so a serial group moves past it without losing time.
    if (stopped_) return dt;
    if (finished_) return dt;
    if (ownerGone()) {
      stopped_ = true;
      return dt;
    }
    begin();
    const double left = onAdvance(dt);
    // The step may have stopped this node, for example on a dead target; then neither callback
    // runs.
    if (stopped_) return dt;
    if (opts_.onUpdate) opts_.onUpdate();
    if (left >= 0) finish();
    return left;
  }

  void completeNow() {
    if (stopped_ || finished_) return;
    if (ownerGone()) {
      stopped_ = true;
      return;
    }
    // A node not reached yet still begins first, so its start values are applied before its end
    // values.
    begin();
    onComplete();
    if (opts_.onUpdate) opts_.onUpdate();
    finish();
  }

 protected:
  virtual void onBegin() {}
  virtual double onAdvance(double dt) = 0;
  virtual void onComplete() = 0;

 private:
  void finish() {
    // Set before the callback, so a complete() made from inside it returns at once.
    finished_ = true;
    if (opts_.onComplete) {
      auto fn = opts_.onComplete;  // may drop the last reference to this node
      fn();
    }
  }

  TweenOptions opts_;
  bool owned_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool stopped_ = false;
};

namespace {

class PropTween final : public TweenNode {
 public:
  PropTween(std::vector<TweenTarget> targets, std::vector<double> starts, bool hasStarts,
            std::vector<double> ends, double seconds, Ease e, TweenOptions o)
      : TweenNode(std::move(o)),
        targets_(std::move(targets)),
        starts_(std::move(starts)),
        ends_(std::move(ends)),
        hasStarts_(hasStarts),
        duration_(seconds),
        ease_(e) {
    // Makes both lists as long as targets_, so one index serves all three: missing values become 0
    // and surplus ones are dropped.
    ends_.resize(targets_.size(), 0.0);
    starts_.resize(targets_.size(), 0.0);
  }

 protected:
  void onBegin() override {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      // Read when the tween begins, not when it is built, so a later step of a serial group starts
      // from what earlier steps left behind.
      if (!hasStarts_ && targets_[i].get) starts_[i] = targets_[i].get();
      apply(i, starts_[i]);
    }
  }
  double onAdvance(double dt) override {
    elapsed_ += dt;
    if (!targetsAlive()) {
      stop();
      return dt;
    }
    if (duration_ <= 0 || elapsed_ >= duration_) {
      // Writes the end values themselves instead of interpolating, so rounding cannot leave the
      // property slightly off.
      for (std::size_t i = 0; i < targets_.size(); ++i) apply(i, ends_[i]);
      // With a duration of 0.5 and 0.4 already elapsed, a dt of 0.25 makes 0.65 and returns about
      // 0.15.
      return duration_ <= 0 ? elapsed_ : elapsed_ - duration_;
    }
    const double k = ease(ease_, elapsed_ / duration_);
    for (std::size_t i = 0; i < targets_.size(); ++i)
      apply(i, starts_[i] + (ends_[i] - starts_[i]) * k);
    return -1;
  }
  void onComplete() override {
    if (!targetsAlive()) return;
    for (std::size_t i = 0; i < targets_.size(); ++i) apply(i, ends_[i]);
  }

 private:
  bool targetsAlive() const {
    for (auto& t : targets_)
      if (t.alive && !t.alive()) return false;
    return true;
  }
  void apply(std::size_t i, double v) {
    if (targets_[i].set) targets_[i].set(v);
  }

  std::vector<TweenTarget> targets_;
  std::vector<double> starts_, ends_;
  bool hasStarts_;
  double duration_;
  Ease ease_;
  double elapsed_ = 0;
};

class DelayNode final : public TweenNode {
 public:
  explicit DelayNode(double s) : TweenNode({}), duration_(s) {}

 protected:
  double onAdvance(double dt) override {
    elapsed_ += dt;
    return elapsed_ >= duration_ ? elapsed_ - duration_ : -1;
  }
  void onComplete() override {}

 private:
  double duration_;
  double elapsed_ = 0;
};

class CallNode final : public TweenNode {
 public:
  explicit CallNode(std::function<void()> fn) : TweenNode({}), fn_(std::move(fn)) {}

 protected:
  double onAdvance(double dt) override {
    run();
    // A call takes no time, so all of dt passes to the next step.
    return dt;
  }
  void onComplete() override { run(); }

 private:
  void run() {
    if (fn_) fn_();
  }
  std::function<void()> fn_;
};

class SerialNode final : public TweenNode {
 public:
  SerialNode(std::vector<TweenStep> steps, TweenOptions o) : TweenNode(std::move(o)) {
    for (auto& s : steps)
      if (s.node) steps_.push_back(std::move(s.node));
  }

 protected:
  void onBegin() override {
    // Only the first step begins with the group; the others wait their turn, since beginning them
    // now would read their start values too early.
    if (!steps_.empty()) steps_[0]->begin();
  }
  double onAdvance(double dt) override {
    while (index_ < steps_.size()) {
      // One call can cross several steps: with a delay of 0.1 before a tween, a dt of 0.25 ends
      // the delay and moves the tween by 0.15.
      const double left = steps_[index_]->advance(dt);
      if (left < 0) return -1;
      ++index_;
      if (index_ < steps_.size()) steps_[index_]->begin();
      dt = left;
    }
    return dt;
  }
  void onComplete() override {
    // Continues from the current step, so finished steps are not repeated, while function calls
    // still ahead do run.
    for (; index_ < steps_.size(); ++index_) steps_[index_]->completeNow();
  }

 private:
  std::vector<std::shared_ptr<TweenNode>> steps_;
  std::size_t index_ = 0;
};

class ParallelNode final : public TweenNode {
 public:
  ParallelNode(std::vector<TweenStep> steps, TweenOptions o) : TweenNode(std::move(o)) {
    for (auto& s : steps)
      if (s.node) steps_.push_back(std::move(s.node));
  }

 protected:
  void onBegin() override {
    for (auto& s : steps_) s->begin();
  }
  double onAdvance(double dt) override {
    double left = std::numeric_limits<double>::infinity();
    bool allDone = true;
    for (auto& s : steps_) {
      // Steps that ended in an earlier call are skipped, so they have no say in the time left
      // over.
      if (s->finished() || s->stopped()) continue;
      const double l = s->advance(dt);
      if (l < 0) {
        allDone = false;
      } else {
        // The smallest remainder belongs to the step that ended last. Steps of 0.2 and 0.5 given
        // 0.3 twice: the first call returns -1, the second about 0.1.
        left = std::min(left, l);
      }
    }
    if (!allDone) return -1;
    // Still infinite when no step was advanced, as in an empty group, which therefore uses no
    // time.
    return std::isinf(left) ? dt : left;
  }
  void onComplete() override {
    for (auto& s : steps_) s->completeNow();
  }

 private:
  std::vector<std::shared_ptr<TweenNode>> steps_;
};

}  // namespace

void TweenHandle::stop() {
  if (node_) node_->stop();
}
void TweenHandle::complete() {
  if (node_) node_->completeNow();
}
bool TweenHandle::running() const { return node_ && !node_->finished() && !node_->stopped(); }

TweenStep TweenStep::to(std::vector<TweenTarget> targets, std::vector<double> ends,
                        double seconds, Ease e, TweenOptions opts) {
  return {std::make_shared<PropTween>(std::move(targets), std::vector<double>{}, false,
                                      std::move(ends), seconds, e, std::move(opts))};
}
TweenStep TweenStep::fromTo(std::vector<TweenTarget> targets, std::vector<double> starts,
                            std::vector<double> ends, double seconds, Ease e,
                            TweenOptions opts) {
  return {std::make_shared<PropTween>(std::move(targets), std::move(starts), true,
                                      std::move(ends), seconds, e, std::move(opts))};
}
TweenStep TweenStep::delay(double seconds) { return {std::make_shared<DelayNode>(seconds)}; }
TweenStep TweenStep::call(std::function<void()> fn) {
  return {std::make_shared<CallNode>(std::move(fn))};
}
TweenStep TweenStep::serial(std::vector<TweenStep> steps, TweenOptions opts) {
  return {std::make_shared<SerialNode>(std::move(steps), std::move(opts))};
}
TweenStep TweenStep::parallel(std::vector<TweenStep> steps, TweenOptions opts) {
  return {std::make_shared<ParallelNode>(std::move(steps), std::move(opts))};
}

TweenHandle Tweens::start(TweenStep step) {
  if (!step.node) return {};
  step.node->begin();  // start values apply at once
  // A node whose owner has already gone is stopped by begin() and never enters the list.
  if (!step.node->stopped()) running_.push_back(step.node);
  return TweenHandle(step.node);
}

TweenHandle Tweens::to(std::vector<TweenTarget> targets, std::vector<double> ends,
                       double seconds, Ease e, TweenOptions opts) {
  return start(TweenStep::to(std::move(targets), std::move(ends), seconds, e, std::move(opts)));
}
TweenHandle Tweens::fromTo(std::vector<TweenTarget> targets, std::vector<double> starts,
                           std::vector<double> ends, double seconds, Ease e,
                           TweenOptions opts) {
  return start(TweenStep::fromTo(std::move(targets), std::move(starts), std::move(ends), seconds,
                                 e, std::move(opts)));
}
TweenHandle Tweens::serial(std::vector<TweenStep> steps, TweenOptions opts) {
  return start(TweenStep::serial(std::move(steps), std::move(opts)));
}
TweenHandle Tweens::parallel(std::vector<TweenStep> steps, TweenOptions opts) {
  return start(TweenStep::parallel(std::move(steps), std::move(opts)));
}

void Tweens::advance(double dt) {
  // Fixed before the loop, so tweens appended by callbacks wait for the next call. Indexing is
  // used because such an append may move the vector's storage.
  const std::size_t n = running_.size();
  ++depth_;
  for (std::size_t i = 0; i < n && i < running_.size(); ++i) {
    std::shared_ptr<TweenNode> node = running_[i];  // kept alive during its callbacks
    if (!node->finished() && !node->stopped()) node->advance(dt);
  }
  --depth_;
  // A callback may call advance() again; erasing in that inner call would shift the entries under
  // the outer loop's index.
  if (depth_ == 0) {
    std::erase_if(running_, [](const std::shared_ptr<TweenNode>& t) {
      return t->finished() || t->stopped();
    });
  }
}

void Tweens::killTweensOf(const void* owner) {
  // Tweens without an owner carry null, so a null argument would otherwise stop all of them.
  if (!owner) return;
  for (auto& t : running_)
    if (t->owner() == owner) t->stop();
}

void Tweens::clear() {
  for (auto& t : running_) t->stop();
  // During an advance the tweens are only marked, and the outermost call removes them when its
  // loop ends.
  if (depth_ == 0) running_.clear();
}

Tweens& tweens() {
  static Tweens t;
  return t;
}

}  // namespace rt
