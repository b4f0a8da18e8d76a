/*
 * Turns the text of an input script into a list of events in frame order. parseInputScript takes
 * one line at a time, cuts it at "#", splits it with words and expands its action into pointer or
 * key events. Script lines may come in any order, and taps and drags reach into later frames, so
 * the list is sorted at the end. The first bad line ends the parse with its file name and line
 * number. Coordinates are kept as written, without conversion to pixels.
 */
#include "runtime/app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rt::app {
namespace {

// The words are views into the caller's text and live only as long as it does. "\r" counts as a
// separator, so files with CRLF line ends read the same.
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

bool number(std::string_view s, double& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which isfinite keeps out.
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool wholeNumber(std::string_view s, long lo, long hi, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Leaves room for the frames a tap or drag adds: even with the longest drag, 1000010000 still fits
// a 32-bit long.
constexpr long MAX_FRAME = 1000000000L;

}  // namespace

std::optional<std::vector<ScriptEvent>> parseInputScript(std::string_view text,
                                                         std::string_view fileName,
                                                         std::string& error) {
  std::vector<ScriptEvent> events;
  long lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == text.npos ? text.npos : nl - pos);
    // Going one past the size ends the loop after a last line without a newline. Text that ends in
    // a newline gives one more, empty line, which is skipped.
    pos = nl == text.npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // The cut comes before the action is known, so "type" cannot enter a "#".
    if (const auto hash = line.find('#'); hash != line.npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    long frame = 0;
    if (!wholeNumber(w[0], 1, MAX_FRAME, frame))
      return fail("a line starts with its frame number (from 1), not \"" + std::string(w[0]) +
                  "\"");
    if (w.size() < 2) return fail("an action follows the frame number");
    const std::string_view action = w[1];
    auto pointer = [&](long f, PointerInput::Kind kind, double x, double y) {
      ScriptEvent e;
      e.frame = f;
      e.pointer = PointerInput{kind, x, y};
      events.push_back(e);
    };
    auto key = [&](long f, KeyEvent k) {
      ScriptEvent e;
      e.frame = f;
      e.kind = ScriptEvent::Kind::Key;
      e.key = k;
      events.push_back(e);
    };
    if (action == "tap") {
      double x, y;
      if (w.size() != 4 || !number(w[2], x) || !number(w[3], y))
        return fail("tap takes X Y");
      pointer(frame, PointerInput::Kind::Move, x, y);
      pointer(frame, PointerInput::Kind::Down, x, y);
      // The release waits a frame, so the press is held across a frame boundary: a tap at frame 5
      // moves and presses in 5 and releases in 6.
      pointer(frame + 1, PointerInput::Kind::Up, x, y);
    } else if (action == "drag") {
      double x1, y1, x2, y2;
      long steps = 10;
      if ((w.size() != 6 && w.size() != 7) || !number(w[2], x1) || !number(w[3], y1) ||
          !number(w[4], x2) || !number(w[5], y2) ||
          (w.size() == 7 && !wholeNumber(w[6], 1, 10000, steps)))
        return fail("drag takes X1 Y1 X2 Y2 and optionally FRAMES (1 to 10000)");
      pointer(frame, PointerInput::Kind::Move, x1, y1);
      pointer(frame, PointerInput::Kind::Down, x1, y1);
      for (long k = 1; k <= steps; ++k) {
        // "3 drag 0 0 100 0 4" presses at x 0 in frame 3, then moves to 25, 50, 75 and 100 in
        // frames 4 to 7. At the last step t is exactly 1, and the release follows in that same
        // frame.
        const double t = double(k) / double(steps);
        pointer(frame + k, PointerInput::Kind::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      }
      pointer(frame + steps, PointerInput::Kind::Up, x2, y2);
    } else if (action == "type") {
      // The rest of the line as written, after the action.
      const std::size_t start = line.find(action) + action.size();
      // The frame number before it is all digits, so the first match of the action is the action
      // itself. Taking the raw line and not the split words keeps the spaces inside the text.
      std::string_view rest = line.substr(start);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
      if (rest.empty()) return fail("type takes the text to type");
      for (unsigned char c : rest) {
        // A tab inside the text is refused here too, as it lies below 32. Keys already added for
        // the line do not matter, since a failure returns no list at all.
        if (c < 32 || c > 126) return fail("type takes printable ASCII text");
        key(frame, keyEventForChar(static_cast<char>(c)));
      }
    } else if (action == "key") {
      KeyEvent k;
      if (w.size() != 3) return fail("key takes one key name");
      const std::string name(w[2]);
      if (!keyEventForName(name.c_str(), k)) return fail("unknown key \"" + name + "\"");
      key(frame, k);
    } else {
      return fail("unknown action \"" + std::string(action) + "\" (tap, drag, type or key)");
    }
  }
  // The sort must be stable: events of one frame keep the order they were added in, so a tap's
  // move stays before its press and a drag's last move before its release.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

}  // namespace rt::app
