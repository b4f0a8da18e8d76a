/*
 * Sorts frame label strings into kinds by their prefix, cuts the arguments out of them, and keeps
 * the result per frame. LabelTables::build fills two vectors in step, one with the kind and short
 * name and one with the full text, both indexed by frame number; the lookups and problem() read
 * those. The number parser turns bad text into 0 without complaint, so problem() goes back to the
 * full text with a stricter test to report such labels.
 */
#include "framework/screens/talking/conversation_labels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace {

// The first matching prefix wins. None here begins another, so the order is free; a new entry that
// begins with an existing one must stand before it.
constexpr std::array<std::pair<std::string_view, LabelKind>, 10> kPrefixes{{
    {"speech", LabelKind::Speech},
    {"options", LabelKind::Options},
    {"branch", LabelKind::Branch},
    {"minigame", LabelKind::Minigame},
    {"clue", LabelKind::Clue},
    {"char", LabelKind::Char},
    {"area", LabelKind::Area},
    {"music", LabelKind::Music},
    {"choice", LabelKind::Choice},
    {"title", LabelKind::Title},
}};

constexpr std::string_view kChoice = "choice";
constexpr std::size_t kChoiceKindLength = 7;      // "choice" and one character
constexpr std::size_t kMinigamePrefixLength = 8;  // "minigame"
constexpr std::size_t kPresentPrefixLength = 4;   // "clue", "char", "area"

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The lookups return references, so the empty answer needs a string that outlives the call.
const std::string& empty() {
  static const std::string e;
  return e;
}

}  // namespace

// Only the start of the label is compared. "branch12" gives the name "branch", while "choice2b"
// keeps one character more and gives "choice2".
LabelEntry labelKindOf(std::string_view label) {
  for (const auto& [prefix, kind] : kPrefixes) {
    if (!label.starts_with(prefix)) continue;
    if (kind == LabelKind::Choice) return {kind, std::string(label.substr(0, kChoiceKindLength))};
    return {kind, std::string(prefix)};
  }
  return {LabelKind::Other, std::string(label)};
}

std::int64_t labelInteger(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Text left over counts as failure too: "12a" gives 0, not 12, as does a number too large for 64
  // bits.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

// Trims as labelInteger does but is stricter: a minus sign fails here, and so does anything above
// 2147483647.
bool isLabelID(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return true;  // nothing: id 0
  if (!std::all_of(text.begin(), text.end(), isDigit)) return false;
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && value <= std::numeric_limits<std::int32_t>::max();
}

std::string_view minigameArgumentOf(std::string_view label) {
  return label.size() > kMinigamePrefixLength ? label.substr(kMinigamePrefixLength) : std::string_view();
}

std::int64_t minigameAreaOf(std::string_view label) { return labelInteger(minigameArgumentOf(label)); }

// The views point into the label, which must outlive them. "clue3$7" gives "3" and "7"; a bare
// "clue" still gives one empty piece, so the list is never empty.
std::vector<std::string_view> presentedPiecesOf(std::string_view label) {
  std::vector<std::string_view> pieces;
  std::string_view rest =
      label.size() > kPresentPrefixLength ? label.substr(kPresentPrefixLength) : std::string_view();
  while (true) {
    const auto split = rest.find('$');
    pieces.push_back(rest.substr(0, split));
    if (split == std::string_view::npos) break;
    rest.remove_prefix(split + 1);
  }
  return pieces;
}

// A piece that is no number stays in its place as 0, so positions match the pieces.
std::vector<std::int64_t> presentedIDsOf(std::string_view label) {
  std::vector<std::int64_t> ids;
  for (std::string_view piece : presentedPiecesOf(label)) ids.push_back(labelInteger(piece));
  return ids;
}

// Digits at the end are dropped: "musicTheme2" gives "Theme", and "music12" gives an empty name.
std::string_view musicNameOf(std::string_view label) {
  std::string_view name = label.size() > 5 ? label.substr(5) : std::string_view();
  while (!name.empty() && isDigit(name.back())) name.remove_suffix(1);
  return name;
}

std::optional<int> choiceNumberOf(std::string_view kindName) {
  if (kindName.size() != kChoiceKindLength || !kindName.starts_with(kChoice) || !isDigit(kindName.back()))
    return std::nullopt;
  return kindName.back() - '0';
}

void LabelTables::build(const std::vector<rt::display::FrameLabel>& labels, int totalFrames) {
  clear();
  // Slot 0 is a filler that lets frame numbers, which start at 1, index directly.
  const auto size = static_cast<std::size_t>(std::max(totalFrames, 0)) + 1;
  frames.resize(size);
  frameIDs.resize(size);
  for (const auto& label : labels) {
    if (label.frame < 1 || label.frame > totalFrames) continue;
    frames[label.frame] = labelKindOf(label.name);
    // When two labels share a frame, the later one in the list replaces the earlier in both
    // tables.
    frameIDs[label.frame] = label.name;
  }
}

void LabelTables::clear() {
  frames.clear();
  frameIDs.clear();
}

const std::string& LabelTables::kindName(int frame) const {
  return frame >= 1 && frame < static_cast<int>(frames.size()) ? frames[frame].name : empty();
}

const std::string& LabelTables::text(int frame) const {
  return frame >= 1 && frame < static_cast<int>(frameIDs.size()) ? frameIDs[frame] : empty();
}

// Full text is tried on every frame before short names. With "choice2b" on frame 5 and "choice2"
// on frame 9, "choice2" finds 9; without frame 9 it finds 5. 0 means not found.
int LabelTables::frameOfChoice(std::string_view label) const {
  for (int f = 1; f <= totalFrames(); ++f)
    if (has(f) && frameIDs[f] == label) return f;
  for (int f = 1; f <= totalFrames(); ++f)
    if (kind(f) == LabelKind::Choice && frames[f].name == label) return f;
  return 0;
}

namespace {

// The first argument of a game or present label that is no id, if any.
std::optional<std::string_view> badIDOf(LabelKind kind, std::string_view label) {
  if (kind == LabelKind::Minigame) {
    const std::string_view argument = minigameArgumentOf(label);
    if (!isLabelID(argument)) return argument;
  } else if (kind == LabelKind::Clue || kind == LabelKind::Char || kind == LabelKind::Area) {
    for (std::string_view piece : presentedPiecesOf(label))
      if (!isLabelID(piece)) return piece;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LabelTables::problem() const {
  for (int f = 1; f <= totalFrames(); ++f) {
    const std::string& label = frameIDs[f];
    if (const auto bad = badIDOf(kind(f), label))
      return "label \"" + label + "\" on frame " + std::to_string(f) + ": \"" + std::string(*bad) +
             "\" is not an id (a whole number)";
    // The length test comes first so that label[7] exists. "choice12" is caught here because its
    // short name is "choice1".
    if (kind(f) == LabelKind::Choice && label.size() > kChoiceKindLength && isDigit(label[6]) &&
        isDigit(label[7]))
      return "label \"" + label + "\" on frame " + std::to_string(f) +
             ": choice numbers are one digit (it reads as \"" + frames[f].name + "\")";
    if (kind(f) != LabelKind::Options) continue;
    // On the last frame, kindName(f + 1) is empty and yields no number.
    const auto first = choiceNumberOf(kindName(f + 1));
    // The third segment is the first plus two: choice7 reaches 9 and passes, choice8 would need 10
    // and is reported.
    if (kind(f + 1) == LabelKind::Choice && first && *first + 2 > 9)
      return "options \"" + label + "\" on frame " + std::to_string(f) + ": its first segment is \"" +
             kindName(f + 1) + "\", so its third would be choice" + std::to_string(*first + 2);
  }
  return std::nullopt;
}
