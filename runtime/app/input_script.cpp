/*
 * Translates between script text and a list of input events, in both directions. Parsing goes line
 * by line, expands taps and drags into single pointer events, and sorts the result by frame at the
 * end. Writing never rebuilds a tap or drag; it puts out the single events, using the same table
 * of pointer names as the parser. Keys are written by searching for a character or name that
 * yields an equal event. The first bad line ends a parse, and the events read before it are
 * dropped.
 */
#include "runtime/app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace rt::app {
namespace {

// A carriage return separates words like a blank, so files with Windows line ends parse the same.
// The views point into `line` and live no longer than its text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of the
// coordinates.
bool number(std::string_view s, double& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool wholeNumber(std::string_view s, long lo, long hi, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Leaves room in a 32-bit long for the frames added below: the longest drag ends at 1000010000.
constexpr long MAX_FRAME = 1000000000L;

// The actions that are one pointer event each, by name.
constexpr std::pair<std::string_view, PointerInput::Kind> SINGLE_POINTER[] = {
    {"press", PointerInput::Kind::Down},
    {"move", PointerInput::Kind::Move},
    {"release", PointerInput::Kind::Up},
    {"leave", PointerInput::Kind::Leave},
};

std::optional<PointerInput::Kind> singlePointer(std::string_view action) {
  for (const auto& [name, kind] : SINGLE_POINTER)
    if (name == action) return kind;
  return std::nullopt;
}

std::string_view nameOf(PointerInput::Kind kind) {
  for (const auto& [name, k] : SINGLE_POINTER)
    if (k == kind) return name;
  return "move";
}

// The shortest text that reads back as the same double.
std::string shortest(double v) {
  // The longest shortest form of a double has 24 characters, so 32 are enough.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// How a key-down is written: "type C" for a key that types a character the
// script can hold, "key NAME" for a named key; empty when it has neither.
std::string keyAction(const KeyEvent& k) {
  // Starts after the space, because the parser trims blanks around typed text; a space is left to
  // "key Space". "#" is skipped since it would start a comment. The first character that gives an
  // equal event wins.
  for (char c = 33; c < 127; ++c)
    if (c != '#' && keyEventForChar(c) == k) return std::string("type ") + c;
  static constexpr const char* NAMES[] = {
      "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Left", "Up", "Right", "Down", "F1",
      "F2",    "F3",     "F4",     "F5",        "F6",  "F7",     "F8",   "F9", "F10",   "F11",  "F12"};
  for (const char* name : NAMES) {
    KeyEvent named;
    if (keyEventForName(name, named) && named == k) return std::string("key ") + name;
  }
  return {};
}

}  // namespace

std::optional<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string_view fileName,
                                                         std::string& error) {
  std::vector<ScriptEvent> events;
  long lineNo = 0;
  std::size_t pos = 0;
  // "<=" lets the last line through when no newline ends it; `pos` then becomes size + 1, which
  // stops the loop. Empty text is one blank line and gives an empty list, not an error.
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == text.npos ? text.npos : nl - pos);
    pos = nl == text.npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Cut before the words are split, so "#" cannot be part of typed text either.
    if (const auto hash = line.find('#'); hash != line.npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    long frame = 0;
    if (!wholeNumber(w[0], 1, MAX_FRAME, frame))
      return fail("a line starts with its frame number (from 1), not \"" + std::string(w[0]) + "\"");
    if (w.size() < 2) return fail("an action follows the frame number");
    const std::string_view action = w[1];
    auto pointer = [&](long f, PointerInput::Kind kind, double x, double y) {
      events.push_back(ScriptEvent::pointerAt(f, {kind, x, y}));
    };
    auto key = [&](long f, KeyEvent k) { events.push_back(ScriptEvent::keyAt(f, k)); };
    if (action == "tap") {
      double x, y;
      if (w.size() != 4 || !number(w[2], x) || !number(w[3], y)) return fail("tap takes X Y");
      pointer(frame, PointerInput::Kind::Move, x, y);
      pointer(frame, PointerInput::Kind::Down, x, y);
      // The release falls one frame later, so the press is held across a frame.
      pointer(frame + 1, PointerInput::Kind::Up, x, y);
    } else if (action == "drag") {
      double x1, y1, x2, y2;
      long steps = 10;
      if ((w.size() != 6 && w.size() != 7) || !number(w[2], x1) || !number(w[3], y1) || !number(w[4], x2) ||
          !number(w[5], y2) || (w.size() == 7 && !wholeNumber(w[6], 1, 10000, steps)))
        return fail("drag takes X1 Y1 X2 Y2 and optionally FRAMES (1 to 10000)");
      pointer(frame, PointerInput::Kind::Move, x1, y1);
      pointer(frame, PointerInput::Kind::Down, x1, y1);
      // "5 drag 0 0 100 0 4" presses at frame 5, then moves to x = 25, 50, 75 and 100 at frames 6
      // to 9. The release shares frame 9 with the last move and uses the end point itself, free of
      // rounding.
      for (long k = 1; k <= steps; ++k) {
        const double t = double(k) / double(steps);
        pointer(frame + k, PointerInput::Kind::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      }
      pointer(frame + steps, PointerInput::Kind::Up, x2, y2);
    } else if (const auto kind = singlePointer(action)) {
      double x = 0, y = 0;
      // The word count must match exactly, so extra words are errors. For "leave" the numbers are
      // not read and x and y stay 0.
      if (*kind == PointerInput::Kind::Leave ? w.size() != 2
                                             : (w.size() != 4 || !number(w[2], x) || !number(w[3], y)))
        return fail(std::string(action) +
                    (*kind == PointerInput::Kind::Leave ? " takes nothing" : " takes X Y"));
      pointer(frame, *kind, x, y);
    } else if (action == "type") {
      // The rest of the line as written, after the action.
      const std::size_t start = line.find(action) + action.size();
      // Cut from the line and not from the words, so blanks inside the text survive: "3 type a  b"
      // types both spaces. The first match of the action is the right one, as only a number stands
      // before it.
      std::string_view rest = line.substr(start);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
      if (rest.empty()) return fail("type takes the text to type");
      // Read as unsigned so that bytes above 127 compare as large values and are refused. All
      // characters go into the same frame, in order.
      for (unsigned char c : rest) {
        if (c < 32 || c > 126) return fail("type takes printable ASCII text");
        key(frame, keyEventForChar(static_cast<char>(c)));
      }
    } else if (action == "key") {
      KeyEvent k;
      if (w.size() != 3) return fail("key takes one key name");
      // Copied because keyEventForName takes a C string and a view into the line has no
      // terminating zero.
      const std::string name(w[2]);
      if (!keyEventForName(name.c_str(), k)) return fail("unknown key \"" + name + "\"");
      key(frame, k);
    } else {
      return fail("unknown action \"" + std::string(action) +
                  "\" (tap, drag, press, move, release, leave, type or key)");
    }
  }
  // A drag reaches into later frames, so a following line can belong before its end. The sort must
  // be stable: a press and a move in the same frame would otherwise be able to change places.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

std::string writeInputScript(const std::vector<ScriptEvent>& events) {
  std::string out;
  for (const ScriptEvent& e : events) {
    const std::string frame = std::to_string(e.frame) + " ";
    if (e.kind == ScriptEvent::Kind::Key) {
      const std::string action = keyAction(e.key);
      // A key that cannot be written still leaves a trace with its codes, and the "#" makes the
      // parser skip that line.
      out += action.empty()
                 ? "# " + frame + "a key with no name (character " + std::to_string(e.key.charCode) +
                       ", key " + std::to_string(e.key.keyCode) + ")\n"
                 : frame + action + "\n";
    } else if (e.pointer.kind == PointerInput::Kind::Leave) {
      out += frame + "leave\n";
    } else {
      out += frame + std::string(nameOf(e.pointer.kind)) + " " + shortest(e.pointer.x) + " " +
             shortest(e.pointer.y) + "\n";
    }
  }
  return out;
}

}  // namespace rt::app
