#include "library/utils/key_log.h"

#include <map>
#include <vector>

#include "runtime/core/lifetime.h"

namespace {

struct State {
  std::u32string log;
  std::map<std::u32string, std::function<void()>> checks;
  // The listener on the key source is bound to this; ending it silences the
  // listener without touching the source, which may be gone.
  rt::Lifetime listening;
};

State& state() {
  static State s;
  return s;
}

char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// UTF-8 to code points, lower-cased; a malformed byte stands for itself.
std::u32string sequenceOf(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = i + extra < text.size() || extra == 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      c = b;
      i += 1;
    } else {
      i += static_cast<std::size_t>(extra) + 1;
    }
    out.push_back(lower(c));
  }
  return out;
}

}  // namespace

void KeyLog::init(rt::Signal<rt::app::KeyEvent>& keyDown) {
  State& s = state();
  s.listening.renew();
  keyDown.add([alive = s.listening.token()](rt::app::KeyEvent key) {
    if (!alive.expired()) KeyLog::keyDown(key);
  });
}

void KeyLog::addKeyCheck(std::string_view text, std::function<void()> listener) {
  state().checks[sequenceOf(text)] = std::move(listener);
}

void KeyLog::removeKeyCheck(std::string_view text) { state().checks.erase(sequenceOf(text)); }

void KeyLog::keyDown(const rt::app::KeyEvent& key) {
  State& s = state();
  s.log.push_back(lower(static_cast<char32_t>(key.charCode)));
  if (s.log.size() > LOG_LENGTH) s.log.erase(0, s.log.size() - LOG_LENGTH);

  // Listeners may add or remove checks (their own included): go through the
  // sequences registered now, and call one only while it is still there.
  std::vector<std::u32string> matched;
  for (const auto& [sequence, fn] : s.checks)
    if (s.log.ends_with(sequence)) matched.push_back(sequence);
  for (const auto& sequence : matched) {
    auto it = s.checks.find(sequence);
    if (it == s.checks.end() || !it->second) continue;
    auto fn = it->second;  // the listener may remove itself while it runs
    fn();
  }
}

const std::u32string& KeyLog::log() { return state().log; }

void KeyLog::reset() {
  State& s = state();
  s.listening.renew();
  s.log.clear();
  s.checks.clear();
}
