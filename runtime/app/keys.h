#pragma once
// Key-down events as the stage reports them.
#include <cstdint>

namespace rt::app {

struct KeyEvent {
  // The character the key types (Unicode; letters follow Shift and Caps
  // Lock), or 0 for a key that types no character (arrows, F-keys, Shift).
  std::uint32_t charCode = 0;
  // The key itself, in the usual desktop key numbering: letters 65-90 (as
  // capitals), digits 48-57, Space 32, Enter 13, Escape 27, Backspace 8,
  // Tab 9, Delete 46, arrows 37-40 (left, up, right, down), F1-F12 112-123,
  // Shift 16, Control 17, Alt 18; 0 for anything else.
  std::uint32_t keyCode = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The event for an SDL key symbol and modifier state (SDL_Keycode, SDL_Keymod).
KeyEvent keyEventFor(std::int32_t sdlKeycode, std::uint16_t sdlMod);

// The key-down that types an ASCII character (capitals with Shift).
KeyEvent keyEventForChar(char c);

// The event for a key named as SDL names keys ("a", "Escape", "Return",
// "Left", "F1"); false for an unknown name.
bool keyEventForName(const char* name, KeyEvent& out);

}  // namespace rt::app
