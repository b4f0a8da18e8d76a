#pragma once
// The label language of conversation clips (docs/conversations.md).
//
// Every frame label of a conversation clip has a kind: the first of these
// prefixes it begins with, compared exactly and case-sensitively -
// "speech", "options", "branch", "minigame", "clue", "char", "area",
// "music", "choice", "title". A "choice" label's kind is its first seven
// characters ("choice4"); a label with none of the prefixes is a kind of its
// own, its whole text ("winChime"). Authors number repeated kinds
// ("speech2"); only the prefix counts, except where an argument follows:
//
//   "minigame301"  the game of area 301
//   "clue7$13"     clue 7 or clue 13 answers the request
//   "musicDETTHM2" the music piece named "DETTHM"; "musicSILENT3" silence
//   "choice4"      the segment of an option; one digit only
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/movie_clip.h"

enum class LabelKind : std::uint8_t {
  None,  // the frame has no label
  Speech,
  Options,
  Branch,
  Minigame,
  Clue,
  Char,
  Area,
  Music,
  Choice,
  Title,
  Other,  // any other label: its text is its kind
};

// The kind of one label.
struct LabelEntry {
  LabelKind kind = LabelKind::None;
  // The kind as stored: the prefix, "choice" and one more character, or the
  // label's whole text for any other label.
  std::string name;
};

LabelEntry labelKindOf(std::string_view label);

// A piece of label text taken as an integer: an optional sign and digits,
// with blanks around them allowed; anything else (and nothing) is 0.
std::int64_t labelInteger(std::string_view text);
// Whether a piece of label text is an id: digits (an optional "+" and
// blanks around them allowed) whose value fits an int, or nothing (id 0).
// "7x", "-3" and a number past the int's range are none: a clip that
// carries one is refused (LabelTables::problem), since no item could ever
// answer its frame.
bool isLabelID(std::string_view text);
// "minigame" + area id: the text after the prefix, and its value.
std::string_view minigameArgumentOf(std::string_view label);
std::int64_t minigameAreaOf(std::string_view label);
// "clue", "char" or "area" + ids joined by "$": the pieces, and their
// values ("clue7$" gives 7 and 0).
std::vector<std::string_view> presentedPiecesOf(std::string_view label);
std::vector<std::int64_t> presentedIDsOf(std::string_view label);
// "music" + a piece's short name + optional digits: the name.
std::string_view musicNameOf(std::string_view label);
// The digit of a choice kind ("choice4" gives 4); none for "choice" followed
// by anything else.
std::optional<int> choiceNumberOf(std::string_view kindName);
// The label plays the chime of a won exchange.
inline bool isChimeLabel(std::string_view label) { return label == "winChime" || label == "winchime"; }

// The two tables of a clip, by frame number (index 0 is unused): the kind of
// each frame's label and the label as written. Frames without a label have
// kind None and empty text.
struct LabelTables {
  std::vector<LabelEntry> frames;
  std::vector<std::string> frameIDs;

  void build(const std::vector<rt::display::FrameLabel>& labels, int totalFrames);
  void clear();
  int totalFrames() const { return frames.empty() ? 0 : static_cast<int>(frames.size()) - 1; }
  bool has(int frame) const { return kind(frame) != LabelKind::None; }
  LabelKind kind(int frame) const {
    return frame >= 1 && frame < static_cast<int>(frames.size()) ? frames[frame].kind : LabelKind::None;
  }
  // The stored kind ("" for a frame without a label).
  const std::string& kindName(int frame) const;
  // The label as written ("" for a frame without a label).
  const std::string& text(int frame) const;
  // The first frame whose label is `label`, or else whose kind is `label`
  // (a choice written "choice4b" answers "choice4"); 0 for none.
  int frameOfChoice(std::string_view label) const;
  // Why the clip cannot be played, or none. Choice numbers are one digit:
  // "choice10" would read as "choice1", and an options frame whose first
  // segment is "choice8" would offer "choice10" as its third. The ids of
  // game and present labels are whole numbers (isLabelID).
  std::optional<std::string> problem() const;
};
