#pragma once
// KeyLog: watches the characters typed on the stage and calls a listener
// whenever the last characters typed spell a registered sequence. Letters
// are compared without regard to case. The log holds the last 10 characters;
// a key that types no character (Shift, an arrow) enters the character of
// code 0, which breaks a sequence being typed. The log is not cleared after
// a match, and every sequence the log ends with fires.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/app/keys.h"
#include "runtime/core/signal.h"

class KeyLog {
 public:
  KeyLog() = delete;

  static constexpr std::size_t LOG_LENGTH = 10;

  // Listens for key presses on the stage (the window already has the
  // keyboard). A second init moves the listener to the new source.
  static void init(rt::Signal<rt::app::KeyEvent>& keyDown);
  // One listener per sequence: a new one replaces the old.
  static void addKeyCheck(std::string_view text, std::function<void()> listener);
  static void removeKeyCheck(std::string_view text);

  // One key press (what init listens with).
  static void keyDown(const rt::app::KeyEvent& key);

  // The log as typed so far, lower-cased.
  static const std::u32string& log();

  // Tests: not listening, empty log, no checks.
  static void reset();
};
