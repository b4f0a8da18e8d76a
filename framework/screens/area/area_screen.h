#pragma once
// AreaScreen: the screen of an area. For now only its static hint option;
// the screen itself is built on top of this declaration.
class AreaScreen {
 public:
  // Hint sparkles are shown. The options screen's switch sets it and the
  // save slot stores it.
  inline static bool showHints = true;
};
