/*
 * Turns the ids of areas, characters, clues and facts into words, and writes the table that tells
 * where each fact is found. A CaseNames borrows the pack's area table and holds its own character
 * and clue tables. Its lookups fall back to the kind and the number when an id has no record, so
 * text can be built for any id. factTableMarkdown goes through the fact rows once to group them by
 * record, then through the records to print them, with names taken from the CaseNames it is given.
 */
#include "tools/standin/case_names.h"

#include <map>

#include "framework/data/story/conversations.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tools/standin/pack.h"
#include "tools/standin/place.h"

namespace standin {

// Only a pointer to the pack's area table is kept, so the pack must outlive this object.
CaseNames::CaseNames(Pack& pack) : areas_(&pack.areas()) {
  // The characters read the chemistry puzzle's screen from the area table
  // built last, which the pack's is.
  chars_ = std::make_shared<ZMChars>();
  clues_ = std::make_shared<ZMClues>();
}

CaseNames::~CaseNames() = default;

std::string CaseNames::clueName(std::uint32_t id) const {
  const auto c = clues_->byID(id);
  return c ? c->name : "clue " + std::to_string(id);
}

std::string CaseNames::charName(std::uint32_t id) const {
  const auto c = chars_->byID(id);
  return c ? c->name : "character " + std::to_string(id);
}

std::string CaseNames::areaTitle(std::uint32_t id) const {
  const auto a = areas_->byID(id);
  return a ? titleOf(*a) : "area " + std::to_string(id);
}

std::string CaseNames::describe(const Fact& fact) const {
  const std::string n = ", fact " + std::to_string(fact.number);
  switch (fact.list) {
    case FactList::Clue:
      return "clue " + std::to_string(fact.id) + " (" + clueName(fact.id) + ")" + n;
    case FactList::Char:
      return "profile of " + charName(fact.id) + n;
    case FactList::Note:
      return "note on " + areaTitle(fact.id) + ", number " + std::to_string(fact.number);
  }
  // A list with no case above gives an empty string.
  return {};
}

// --- The placement table of the docs --------------------------------------------------

namespace {

// The special range has no upper bound, so its test takes every id from special(0) up and the
// ranges below it must lie lower. The third option, OPTION_1 + 2, becomes "topic 3".
std::string conversationWords(std::uint32_t id) {
  using V = Conversations;
  if (id == V::INTRO) return "first meeting";
  if (id == V::CHALLENGE) return "challenge";
  if (id >= V::OPTION_1 && id <= V::OPTION_4) return "topic " + std::to_string(id - V::OPTION_1 + 1);
  if (id >= V::special(0)) return "special " + std::to_string(id - V::special(0));
  if (id >= V::profile(0) && id < V::profileGeneric(0))
    return "profile " + std::to_string(id - V::profile(0)) + " shown";
  if (id >= V::clue(0) && id < V::clueGeneric(0)) return "clue " + std::to_string(id - V::clue(0)) + " shown";
  return "conversation " + std::to_string(id);
}

}  // namespace

std::string factTableMarkdown(const CaseNames& names) {
  // One row per record; facts given in the same place share a cell entry.
  struct Entry {
    std::string numbers, where;
  };
  // The map groups facts by record but sorts by key; order keeps the records as the fact table
  // first names them.
  std::map<std::pair<FactList, std::uint32_t>, std::vector<Entry>> rows;
  std::vector<std::pair<FactList, std::uint32_t>> order;
  for (const FactRow& row : factTable()) {
    const Fact& f = row.fact;
    const auto key = std::pair{f.list, f.id};
    auto& entries = rows[key];
    if (entries.empty()) order.push_back(key);
    std::string where;
    if (const auto* at = std::get_if<OnPage>(&row.source)) {
      // A note found in its own area gives the page alone, since the record column already names
      // that area.
      const bool own = f.list == FactList::Note && at->areaID == f.id;
      where = (own ? "" : names.areaTitle(at->areaID) + " ") + "page " + std::to_string(at->page);
    } else if (const auto* in = std::get_if<InTalk>(&row.source)) {
      where = names.charName(in->charID) + ", " + conversationWords(in->convoID);
    } else {
      where = std::get<ByGame>(row.source).how;
    }
    if (!row.why.empty()) where += " (" + row.why + ")";
    // Only the last entry is compared, so facts merge when they are neighbours in the table: facts
    // 1 and 2 on page 3 become "1, 2" before one "page 3", but a different place between them
    // keeps them apart.
    if (!entries.empty() && entries.back().where == where) {
      entries.back().numbers += ", " + std::to_string(f.number);
    } else {
      entries.push_back({std::to_string(f.number), where});
    }
  }
  std::string out = "| record | fact: where it is found |\n|---|---|\n";
  for (const auto& key : order) {
    const auto [list, id] = key;
    std::string record;
    if (list == FactList::Clue) record = "clue " + std::to_string(id) + " " + names.clueName(id);
    if (list == FactList::Char) record = "character " + std::to_string(id) + " " + names.charName(id);
    if (list == FactList::Note) record = "notes of " + names.areaTitle(id);
    std::string cell;
    for (const Entry& e : rows[key])
      cell += (cell.empty() ? "" : "; ") + ("**" + e.numbers + "** ") + e.where;
    out += "| " + record + " | " + cell + " |\n";
  }
  return out;
}

}  // namespace standin
