#pragma once
// Where the case's facts are found: one row per fact of a clue, a character
// or an area's notes. A fact is either carried by a marker on an examine
// page or in a conversation, or given by the game itself (the start state, a
// script, a puzzle, the chemistry test, a new chapter). The examine boxes,
// the conversations, docs/standin-pack.md and the tests all read this one
// table, so they agree.
//
// A marker is named as the registry reads it: "clue" / "char" / "note" + the
// record's id + "_" + the fact's number counted from 1 ("note11_2"). An
// examine page carries at most one marker, as its page clip's first child; a
// conversation carries its markers as the lowest child of the frames of its
// spoken lines, one line each.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace standin {

enum class FactList { Clue, Char, Note };

struct Fact {
  FactList list;
  std::uint32_t id;
  std::uint32_t number;  // from 1
  bool operator==(const Fact&) const = default;
};

// "clue9_1", "char4_2", "note11_2".
std::string markerName(const Fact& fact);
// The fact a marker name stands for; none for any other name.
std::optional<Fact> factOfMarker(const std::string& name);

// A marker on an examine page of a place.
struct OnPage {
  std::uint32_t areaID;
  std::uint32_t page;
};
// A marker in a conversation of a character.
struct InTalk {
  std::uint32_t charID;
  std::uint32_t convoID;
};
// No marker: the game sets the fact itself.
struct ByGame {
  std::string how;
};
using FactSource = std::variant<OnPage, InTalk, ByGame>;

struct FactRow {
  Fact fact;
  FactSource source;
  // Why it is there, when the placement matters to the case.
  std::string why;
};

// Every counted fact (the clues but the hidden key, the profiled
// characters, the areas' notes) and the story facts the scripts test, in
// list order, then by id and number.
const std::vector<FactRow>& factTable();

// The row of a fact; null when the table has none.
const FactRow* rowOf(const Fact& fact);
// The marker of an examine page; none when the page carries none.
std::optional<Fact> markerOnPage(std::uint32_t areaID, std::uint32_t page);
// The markers of a conversation, in the order of its lines.
std::vector<Fact> markersInTalk(std::uint32_t charID, std::uint32_t convoID);

// The chemistry puzzle's page that shows "fakeClue" (the new fact of a
// test) as its first child in place of a marker.
struct DecoyPage {
  std::uint32_t areaID;
  std::uint32_t page;
  const char* childName;
};
const std::vector<DecoyPage>& decoyPages();

}  // namespace standin
