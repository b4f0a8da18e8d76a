/*
 * Turns SDL key symbols, single characters and SDL key names into a KeyEvent. The character and
 * name entry points reduce their input to a symbol with modifier bits and hand it to keyEventFor,
 * so the key numbering is kept in one place.
 */
#include "runtime/app/keys.h"

#include <SDL.h>

namespace rt::app {

KeyEvent keyEventFor(std::int32_t sym, std::uint16_t mod) {
  KeyEvent e;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool caps = (mod & KMOD_CAPS) != 0;
  if (sym >= 'a' && sym <= 'z') {
    e.keyCode = static_cast<std::uint32_t>(sym - 'a' + 'A');
    // Shift and Caps Lock cancel out: 'a' with exactly one of them types 65, with both or neither
    // 97. The keyCode is 65 either way.
    e.charCode = (shift != caps) ? e.keyCode : static_cast<std::uint32_t>(sym);
    return e;
  }
  if (sym >= 32 && sym < 127) {
    e.charCode = static_cast<std::uint32_t>(sym);
    // Punctuation leaves keyCode at 0 and reports only its character. Modifiers are not consulted
    // here, so '1' with Shift still gives '1'.
    if ((sym >= '0' && sym <= '9') || sym == ' ') e.keyCode = static_cast<std::uint32_t>(sym);
    return e;
  }
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    e.charCode = static_cast<std::uint32_t>('1' + (sym - SDLK_KP_1));
    e.keyCode = 97 + static_cast<std::uint32_t>(sym - SDLK_KP_1);  // numeric keypad 1-9
    return e;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    e.keyCode = 112 + static_cast<std::uint32_t>(sym - SDLK_F1);
    return e;
  }
  switch (sym) {
    // SDL numbers keypad 0 after keypad 9, so the range test above cannot include it.
    case SDLK_KP_0: return {'0', 96};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {13, 13};
    case SDLK_ESCAPE: return {27, 27};
    case SDLK_BACKSPACE: return {8, 8};
    case SDLK_TAB: return {9, 9};
    case SDLK_DELETE: return {127, 46};
    case SDLK_LEFT: return {0, 37};
    case SDLK_UP: return {0, 38};
    case SDLK_RIGHT: return {0, 39};
    case SDLK_DOWN: return {0, 40};
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return {0, 16};
    case SDLK_LCTRL:
    case SDLK_RCTRL: return {0, 17};
    case SDLK_LALT:
    case SDLK_RALT: return {0, 18};
    default: return e;
  }
}

KeyEvent keyEventForChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  // SDL names letter keys by their lower-case symbol. A raw 'A' would land in the printable branch
  // and lose its key code.
  if (c >= 'A' && c <= 'Z') return keyEventFor(c - 'A' + 'a', KMOD_LSHIFT);
  return keyEventFor(c, 0);
}

bool keyEventForName(const char* name, KeyEvent& out) {
  const SDL_Keycode sym = SDL_GetKeyFromName(name);
  if (sym == SDLK_UNKNOWN) return false;
  out = keyEventFor(sym, 0);
  return true;
}

}  // namespace rt::app
