/*
 * Turns small text scripts into lists of pointer and key events, each tied to a frame, and checks
 * the expansion and the error messages. Good scripts are flattened to one line of text for
 * comparison; bad ones must yield no list and an error that starts with file and line.
 */
#include "runtime/app/input_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rt::app::ScriptEvent;
using Kind = rt::PointerInput::Kind;

// Writes "frame:kind(x,y)" or "frame:keyCHAR/CODE" for each event. Coordinates are cut to whole
// numbers, and the names are indexed by enum value, so their order must match Kind.
std::string describe(const std::vector<ScriptEvent>& events) {
  static const char* kinds[] = {"move", "down", "up", "leave"};
  std::string s;
  for (const ScriptEvent& e : events) {
    s += std::to_string(e.frame) + ":";
    if (e.kind == ScriptEvent::Kind::Key) {
      s += "key" + std::to_string(e.key.charCode) + "/" + std::to_string(e.key.keyCode);
    } else {
      s += std::string(kinds[static_cast<int>(e.pointer.kind)]) + "(" +
           std::to_string(static_cast<int>(e.pointer.x)) + "," +
           std::to_string(static_cast<int>(e.pointer.y)) + ")";
    }
    s += " ";
  }
  return s;
}

TEST(InputScript, ExpandsTapsDragsAndKeysInFrameOrder) {
  const char* script =
      "# a smoke run\n"
      "5 drag 0 0 30 -60 3   # press, three moves, release\n"
      "\n"
      "2 tap -100 50\n"
      "9 type aB\n"
      "9 key Escape\n";
  std::string error;
  auto events = rt::app::parseInputScript(script, "smoke.txt", error);
  ASSERT_TRUE(events) << error;
  // The tap comes first although it is written after the drag. The drag covers (30, -60) in 3
  // moves of (10, -20), one per frame from 6 to 8, and releases in the frame of its last move. A
  // tap releases one frame after its press.
  EXPECT_EQ(describe(*events),
            "2:move(-100,50) 2:down(-100,50) 3:up(-100,50) "
            "5:move(0,0) 5:down(0,0) 6:move(10,-20) 7:move(20,-40) 8:move(30,-60) 8:up(30,-60) "
            "9:key97/65 9:key66/66 9:key27/27 ");
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"tap 1 2", "s.txt:1: a line starts with its frame number"},
      {"\n0 tap 1 2", "s.txt:2: a line starts with its frame number"},
      {"3", "s.txt:1: an action follows the frame number"},
      {"3 tap 1", "s.txt:1: tap takes X Y"},
      {"3 tap 1 nan", "s.txt:1: tap takes X Y"},
      {"3 drag 1 2 3", "s.txt:1: drag takes X1 Y1 X2 Y2"},
      {"3 drag 1 2 3 4 0", "s.txt:1: drag takes X1 Y1 X2 Y2"},
      {"3 type", "s.txt:1: type takes the text to type"},
      {"3 key NoSuchKey", "s.txt:1: unknown key \"NoSuchKey\""},
      {"3 swipe 1 2", "s.txt:1: unknown action \"swipe\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(rt::app::parseInputScript(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

}  // namespace
