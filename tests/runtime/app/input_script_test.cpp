/*
 * Checks the text format for scripted input in both directions: parsing lines into per-frame
 * pointer and key events, and writing events out as lines. The parsing test flattens the events
 * into one string to compare, while the round trip compares them field by field, since the
 * flattened form drops fractions.
 */
#include "runtime/app/input_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rt::app::ScriptEvent;
using Kind = rt::PointerInput::Kind;

std::string describe(const std::vector<ScriptEvent>& events) {
  // Indexed by the numeric value of the pointer kind, so the order here must match that enum.
  static const char* kinds[] = {"move", "down", "up", "leave"};
  std::string s;
  for (const ScriptEvent& e : events) {
    s += std::to_string(e.frame) + ":";
    if (e.kind == ScriptEvent::Kind::Key) {
      s += "key" + std::to_string(e.key.charCode) + "/" + std::to_string(e.key.keyCode);
    } else {
      // The casts cut toward zero: the script's 3.5 shows up as 3.
      s += std::string(kinds[static_cast<int>(e.pointer.kind)]) + "(" +
           std::to_string(static_cast<int>(e.pointer.x)) + "," +
           std::to_string(static_cast<int>(e.pointer.y)) + ")";
    }
    s += " ";
  }
  return s;
}

TEST(InputScript, ExpandsTapsDragsAndKeysInFrameOrder) {
  // The drag line stands before the tap line but has a later frame, so the events must be sorted
  // by frame. A tap on frame 2 moves and presses there and releases on frame 3. The drag from
  // (0,0) to (30,-60) in 3 steps moves by (10,-20) a frame from frame 6, and releases on frame 8
  // together with the last move.
  const char* script =
      "# a smoke run\n"
      "5 drag 0 0 30 -60 3   # press, three moves, release\n"
      "\n"
      "2 tap -100 50\n"
      "9 type aB\n"
      "9 key Escape\n"
      "12 press 1 2\n"
      "13 move 3.5 -4\n"
      "14 release 3 4\n"
      "15 leave\n";
  std::string error;
  auto events = rt::app::parseInputScript(script, "smoke.txt", error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ(describe(*events),
            "2:move(-100,50) 2:down(-100,50) 3:up(-100,50) "
            "5:move(0,0) 5:down(0,0) 6:move(10,-20) 7:move(20,-40) 8:move(30,-60) 8:up(30,-60) "
            "9:key97/65 9:key66/66 9:key27/27 "
            "12:down(1,2) 13:move(3,-4) 14:up(3,4) 15:leave(0,0) ");
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Frame numbers start at 1, and blank lines still count toward the reported line number. The
  // word nan is refused although common number parsers read it as a value.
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
      {"3 press 1", "s.txt:1: press takes X Y"},
      {"3 release 1 2 3", "s.txt:1: release takes X Y"},
      {"3 leave 1 2", "s.txt:1: leave takes nothing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(rt::app::parseInputScript(c.text, "s.txt", error)) << c.text;
    // True only when the message begins with the expected text; more may follow it.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(InputScript, AWrittenScriptReadsBackAsTheSameEventsAndANamelessKeyAsAComment) {
  auto pointer = [](long frame, Kind kind, double x, double y) {
    return ScriptEvent::pointerAt(frame, {kind, x, y});
  };
  auto key = ScriptEvent::keyAt;
  auto named = [](const char* name) {
    rt::app::KeyEvent k;
    EXPECT_TRUE(rt::app::keyEventForName(name, k)) << name;
    return k;
  };
  // Values such as 1.0 / 3 and 1e-7 would change if written with few digits. The list is already
  // in frame order, so reading it back keeps each event's place.
  const std::vector<ScriptEvent> events = {
      pointer(1, Kind::Move, -100.25, 40),
      pointer(1, Kind::Down, 0.1, -341.5),
      pointer(2, Kind::Move, 1e-7, 1.0 / 3),
      pointer(2, Kind::Up, 1.0 / 3, -0.0),
      pointer(4, Kind::Leave, 0, 0),
      key(5, rt::app::keyEventForChar('a')),
      key(5, rt::app::keyEventForChar('B')),
      key(5, rt::app::keyEventForChar(' ')),
      key(6, named("Escape")),
      key(6, named("Left")),
      key(6, {0, 0}),  // no character and no name
      key(7, rt::app::keyEventForChar('z')),
  };
  const std::string script = rt::app::writeInputScript(events);
  std::string error;
  auto read = rt::app::parseInputScript(script, "w.txt", error);
  ASSERT_TRUE(read) << error << "\n" << script;
  ASSERT_EQ(read->size(), events.size() - 1) << script;
  // i walks the written events and j the ones read back. The nameless key at i = 10 has no
  // counterpart, so j stays put there and i = 11 is compared with j = 10.
  for (std::size_t i = 0, j = 0; i < events.size(); ++i) {
    if (events[i].kind == ScriptEvent::Kind::Key && events[i].key.keyCode == 0 && events[i].key.charCode == 0)
      continue;
    const ScriptEvent& a = events[i];
    const ScriptEvent& b = (*read)[j++];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.kind, a.kind);
    if (a.kind == ScriptEvent::Kind::Key) {
      EXPECT_EQ(b.key, a.key);
    } else {
      EXPECT_EQ(b.pointer.kind, a.pointer.kind);
      EXPECT_EQ(b.pointer.x, a.pointer.x);  // exactly: the same doubles
      EXPECT_EQ(b.pointer.y, a.pointer.y);
    }
  }
  EXPECT_NE(script.find("# 6 a key with no name"), std::string::npos) << script;
}

}  // namespace
