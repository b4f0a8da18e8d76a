#pragma once
// Lifetime: a token an owner (a screen, a widget) holds so that callbacks it
// starts - delays, tweens, listeners - do nothing once the owner has left.
//
//   class MyScreen { rt::Lifetime life_; ... };
//   rt::setTimeout(500, life_.bind([this] { ... }));   // safe after ~MyScreen
//   life_.end();   // on leaving: every bound callback becomes a no-op
//
// A Lifetime can be ended and restarted (a screen that enters again).
#include <functional>
#include <memory>
#include <utility>

namespace rt {

using LifeToken = std::weak_ptr<const void>;

class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<char>(0)) {}
  ~Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  LifeToken token() const { return alive_; }
  bool alive() const { return alive_ != nullptr; }

  // Every callback bound so far becomes a no-op; later binds are live again.
  void end() { alive_.reset(); }
  void restart() { alive_ = std::make_shared<char>(0); }
  void renew() {
    end();
    restart();
  }

  template <class Fn>
  auto bind(Fn fn) const {
    if (!alive_) return std::function<void()>{};  // ended: nothing to run
    return std::function<void()>([tok = token(), fn = std::move(fn)]() mutable {
      if (!tok.expired()) fn();
    });
  }

 private:
  std::shared_ptr<const void> alive_;
};

}  // namespace rt
