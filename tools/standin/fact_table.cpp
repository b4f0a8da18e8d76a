// The table of where facts are found, in four parts:
//   1. the clue facts (the hidden office key last)
//   2. the character facts: the suspects' by one scheme, the two absent
//      characters' in the suspects' answers to their profiles, and the
//      story flags of the little girl and the detective
//   3. the area notes
//   4. lookups by page and by conversation, marker names
#include "tools/standin/fact_table.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "framework/data/story/conversations.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"

namespace standin {

namespace {

using A = ZMAreas;
using C = ZMChars;
using K = ZMClues;
using V = Conversations;

// Fills in the Clue list so that a row states just its id, fact number and source; `why` stays
// empty unless the placement needs a reason.
FactRow clue(std::uint32_t id, std::uint32_t n, FactSource s, std::string why = {}) {
  return {{FactList::Clue, id, n}, std::move(s), std::move(why)};
}
FactRow chr(std::uint32_t id, std::uint32_t n, FactSource s, std::string why = {}) {
  return {{FactList::Char, id, n}, std::move(s), std::move(why)};
}
OnPage page(std::uint32_t areaID, std::uint32_t p) { return {areaID, p}; }
InTalk talk(std::uint32_t charID, std::uint32_t convoID) { return {charID, convoID}; }
// The text is for readers: the lookups by page and by conversation match the other two source
// types and pass over these rows.
ByGame game(std::string how) { return {std::move(how)}; }

// --- 1. Clues ---------------------------------------------------------------------
// A clue's first fact finds the clue; its later facts come from the answers
// to the clue shown, which the player can show only once it is found.

void addClues(std::vector<FactRow>& t) {
  // Several rows share these two wordings, so each is spelled once. A plain test gives a fact
  // about the clue itself; the second marks the rows listed as cross-facts.
  const char* chem = "the chemistry test";
  const char* cross = "the chemistry test (a cross-fact)";
  // Two facts of one clue may name the same conversation, as facts 2 and 3 of ID_HEAD_PIECE do;
  // that conversation then carries two markers. A page has room for one, so a page given here must
  // not be used again by another clue or by an area note.
  const std::vector<FactRow> rows{
      clue(K::ID_POLICE_FILE, 1, game("the start of a new game")),
      clue(K::ID_MAP, 1, game("the entrance, back from the girl's first conversation")),
      clue(K::ID_BOGGY_HAT, 1, page(A::ID_AREA_A_Dock, 11)),
      clue(K::ID_BOGGY_HAT, 2, talk(C::ID_SALLY, V::clue(K::ID_BOGGY_HAT))),
      clue(K::ID_BOGGY_HAT, 3, talk(C::ID_FOLDER, V::clue(K::ID_BOGGY_HAT))),
      clue(K::ID_WINDUP_TOY, 1, page(A::ID_CLOSEUP_Cart, 1)),
      clue(K::ID_WINDUP_TOY, 2, talk(C::ID_SALLY, V::clue(K::ID_WINDUP_TOY))),
      clue(K::ID_FLOWER_BOOK, 1, page(A::ID_AREA_K_Treehouse, 4)),
      clue(K::ID_FOLDERS_FILE, 1, page(A::ID_AREA_N_Museum, 5)),
      clue(K::ID_SWAMP_JUICE, 1, page(A::ID_AREA_I_Cafe, 2)),
      clue(K::ID_SWAMP_JUICE, 2, game(chem)),
      clue(K::ID_SWAMP_JUICE, 3, game(cross)),
      clue(K::ID_BOG_DOG, 1, page(A::ID_AREA_I_Cafe, 3)),
      clue(K::ID_BOG_DOG, 2, talk(C::ID_HARPER, V::clue(K::ID_BOG_DOG))),
      clue(K::ID_BW_PHOTO, 1, page(A::ID_AREA_E_Clearing, 2), "the chapter-1 gate; reachable in chapter 1"),
      clue(K::ID_BW_PHOTO, 2, talk(C::ID_BURLE, V::clue(K::ID_BW_PHOTO))),
      clue(K::ID_BW_PHOTO, 3, game("the start of chapter 2")),
      clue(K::ID_FILM_FOOTAGE, 1, page(A::ID_AREA_E_Clearing, 4)),
      clue(K::ID_HUNTING_RIFLE, 1, page(A::ID_AREA_M_Office, 17), "the chapter-2 gate: inside the office"),
      clue(K::ID_HUNTING_RIFLE, 2, talk(C::ID_HARPER, V::clue(K::ID_HUNTING_RIFLE))),
      clue(K::ID_CURTAIN_PIECE, 1, page(A::ID_AREA_L_Outside_Office, 7)),
      clue(K::ID_CURTAIN_PIECE, 2, talk(C::ID_HARPER, V::clue(K::ID_CURTAIN_PIECE))),
      clue(K::ID_LOCK_PICK, 1, page(A::ID_MINIGAME_Lockpick, 5),
           "Folder's challenge; the lock-pick's result"),
      clue(K::ID_LOCK_PICK, 2, talk(C::ID_FOLDER, V::clue(K::ID_LOCK_PICK))),
      clue(K::ID_LOCK_PICK, 3, game(chem)),
      clue(K::ID_FIREPLACE_POKER, 1, page(A::ID_AREA_M_Office, 9), "the chapter-2 gate: inside the office"),
      clue(K::ID_FIREPLACE_POKER, 2, game(chem)),
      clue(K::ID_HUNTING_PHOTO, 1, game("the photo puzzle")),
      clue(K::ID_HUNTING_PHOTO, 2, talk(C::ID_ECHO, V::clue(K::ID_HUNTING_PHOTO))),
      clue(K::ID_HUNTING_PHOTO, 3, talk(C::ID_WEYBRIDGE, V::clue(K::ID_HUNTING_PHOTO))),
      clue(K::ID_EXPLORERS_JOURNAL, 1, page(A::ID_AREA_N_Museum, 3),
           "Weybridge's challenge; the page after the journal video"),
      clue(K::ID_EXPLORERS_JOURNAL, 2, talk(C::ID_WEYBRIDGE, V::clue(K::ID_EXPLORERS_JOURNAL))),
      clue(K::ID_MISSING_PAGE, 1, page(A::ID_CLOSEUP_Poster, 1)),
      clue(K::ID_MISSING_PAGE, 2, talk(C::ID_WEYBRIDGE, V::clue(K::ID_MISSING_PAGE))),
      clue(K::ID_COSTUME_DESIGNS, 1, game("the bin puzzle")),
      clue(K::ID_COSTUME_DESIGNS, 2, talk(C::ID_SALLY, V::clue(K::ID_COSTUME_DESIGNS))),
      clue(K::ID_HEAD_PIECE, 1, page(A::ID_CLOSEUP_Cart, 13),
           "the chapter-3 gate; the page after the cart's video"),
      clue(K::ID_HEAD_PIECE, 2, talk(C::ID_SALLY, V::clue(K::ID_HEAD_PIECE))),
      clue(K::ID_HEAD_PIECE, 3, talk(C::ID_SALLY, V::clue(K::ID_HEAD_PIECE))),
      clue(K::ID_GLOVES, 1, page(A::ID_MINIGAME_Hands, 3), "the chapter-3 gate; the hands puzzle's result"),
      clue(K::ID_GLOVES, 2, talk(C::ID_FOLDER, V::clue(K::ID_GLOVES))),
      clue(K::ID_GLOVES, 3, game(chem)),
      clue(K::ID_BLACK_LEGGINGS, 1, page(A::ID_CLOSEUP_Tent, 1), "the chapter-3 gate and Sally's challenge"),
      clue(K::ID_BLACK_LEGGINGS, 2, talk(C::ID_SALLY, V::clue(K::ID_BLACK_LEGGINGS))),
      clue(K::ID_BLACK_LEGGINGS, 3, game(chem)),
      clue(K::ID_BLACK_LEGGINGS, 4, talk(C::ID_SALLY, V::clue(K::ID_BLACK_LEGGINGS))),
      clue(K::ID_BLACK_LEGGINGS, 5, game(cross)),
      clue(K::ID_FLIPPERS, 1, game("the reeds puzzle")),
      clue(K::ID_FLIPPERS, 2, talk(C::ID_FOLDER, V::clue(K::ID_FLIPPERS))),
      clue(K::ID_FLIPPERS, 3, talk(C::ID_FOLDER, V::clue(K::ID_FLIPPERS))),
      clue(K::ID_OFFICE_KEY, 1, talk(C::ID_OFFICER_RARAD, V::special(C::RARAD_HELP_RETURN)),
           "the office door; the officer offers it only in chapters 2 and 3, so the office cannot be "
           "entered before the chapter-1 gate"),
  };
  // The rows are copied to the end of what `t` already holds, so the three parts can be added in
  // any order before the sort.
  t.insert(t.end(), rows.begin(), rows.end());
}

// --- 2. Characters ------------------------------------------------------------------
// Each suspect: the first meeting gives facts 1 and 2, topic 1 facts 3 and 4,
// topic 2 facts 5 and 6, topic 3 (from chapter 2) fact 7, topic 4 (from
// chapter 3) fact 8. Every fact a challenge needs so comes by chapter 2.

void addCharacters(std::vector<FactRow>& t) {
  // Seven suspects times the eight entries of the scheme make 56 rows. An id added here needs all
  // of those conversations, because no row can be left out for a single suspect.
  const std::uint32_t suspects[] = {C::ID_SALLY, C::ID_ECHO,   C::ID_HARPER,   C::ID_VANDEPEER,
                                    C::ID_BURLE, C::ID_FOLDER, C::ID_WEYBRIDGE};
  // Each pair is a conversation and the fact number found in it. A conversation is listed twice
  // when it gives two facts, so the introduction yields facts 1 and 2 as separate rows.
  const std::pair<std::uint32_t, std::uint32_t> scheme[] = {
      {V::INTRO, 1},    {V::INTRO, 2},    {V::OPTION_1, 3}, {V::OPTION_1, 4},
      {V::OPTION_2, 5}, {V::OPTION_2, 6}, {V::OPTION_3, 7}, {V::OPTION_4, 8}};
  for (std::uint32_t id : suspects) {
    // The suspect is both the subject of the fact and the speaker, unlike the rows for the absent
    // characters below, where the two differ.
    for (const auto& [convo, n] : scheme) t.push_back(chr(id, n, talk(id, convo)));
  }
  // Boggy and Remington stand nowhere: their facts are in what the suspects
  // say to their profiles.
  const std::pair<std::uint32_t, std::uint32_t> boggy[] = {
      {1, C::ID_SALLY},     {2, C::ID_SALLY},  {4, C::ID_ECHO},  {5, C::ID_HARPER},
      {6, C::ID_VANDEPEER}, {7, C::ID_FOLDER}, {8, C::ID_FOLDER}};
  // `who` is the speaker and ID_BOGGY the subject: fact 4 is a fact about Boggy, yet its marker
  // sits in Echo's conversation about his profile.
  for (const auto& [n, who] : boggy) t.push_back(chr(C::ID_BOGGY, n, talk(who, V::profile(C::ID_BOGGY))));
  // Fact 3 is the number the list above skips; with it Boggy has facts 1 to 8 without a gap.
  t.push_back(chr(C::ID_BOGGY, 3, game("the start of a new game")));
  const std::pair<std::uint32_t, std::uint32_t> remington[] = {
      {2, C::ID_SALLY}, {5, C::ID_ECHO}, {6, C::ID_HARPER}, {7, C::ID_VANDEPEER}, {8, C::ID_FOLDER}};
  for (const auto& [n, who] : remington)
    t.push_back(chr(C::ID_REMINGTON, n, talk(who, V::profile(C::ID_REMINGTON))));
  // These three fill the numbers missing from the list above, so Remington too has facts 1 to 8.
  for (std::uint32_t n : {1u, 3u, 4u}) t.push_back(chr(C::ID_REMINGTON, n, game("the start of a new game")));

  // The number is the flag the row stands for, not a count: there is no row for fact 1 of this
  // character, and rowOf returns null for it.
  t.push_back(chr(C::ID_QUORVELL, 2, game("the clearing, on the suspects' visit"),
                  "a story flag: the suspects have come to the clearing"));
  t.push_back(chr(C::ID_LITTLE_GIRL, 1, talk(C::ID_LITTLE_GIRL, V::special(C::LITTLE_GIRL_CONVO_1)),
                  "a story flag: the girl has spoken at the entrance"));
  t.push_back(chr(C::ID_LITTLE_GIRL, 2, talk(C::ID_LITTLE_GIRL, V::special(C::LITTLE_GIRL_CONVO_3)),
                  "a story flag: only her last conversation, at the crossroads; found in the woods it would "
                  "turn her crossroads tap into a talk menu she has no topics for"));
}

// --- 3. Area notes ------------------------------------------------------------------
// Pages no script opens and no clue takes, each on a hotspot of its own; an
// area's hint page first where it has one.

void addNotes(std::vector<FactRow>& t) {
  // A note's number is its position in the list, not its page: {3, 1, 2} puts note 1 on page 3,
  // note 2 on page 1 and note 3 on page 2. Changing the order renumbers the notes and so renames
  // their markers.
  const std::pair<std::uint32_t, std::vector<std::uint32_t>> notes[] = {
      {A::ID_AREA_B_Entrance, {3, 1, 2}},
      {A::ID_AREA_C_Crossroads, {5, 1}},
      {A::ID_AREA_D_Protest, {1, 2, 5}},
      {A::ID_AREA_E_Clearing, {1}},
      {A::ID_AREA_F_Path, {10, 1}},
      {A::ID_AREA_G_Woods, {1, 2}},
      {A::ID_AREA_H_Bridge, {2}},
      {A::ID_AREA_I_Cafe, {1, 4, 5}},
      {A::ID_AREA_J_Giftshop, {2, 3, 4}},
      {A::ID_AREA_K_Treehouse, {1, 2, 3}},
      {A::ID_AREA_L_Outside_Office, {1, 5, 2}},
      {A::ID_AREA_M_Office, {18, 1, 2, 3, 4}},
      {A::ID_AREA_N_Museum, {1, 4, 6, 7, 9}},
  };
  for (const auto& [area, pages] : notes) {
    // Facts count from 1 and the vector from 0, hence pages[n - 1] below.
    for (std::uint32_t n = 1; n <= pages.size(); ++n) {
      std::string why;
      // The test is on the note's number, which is page 5 in the list above. If that list is
      // reordered, this number has to move with the page.
      if (area == A::ID_AREA_L_Outside_Office && n == 2)
        why = "opens the ways out of the outside office and brings the suspects; on its own page there";
      t.push_back({{FactList::Note, area, n}, page(area, pages[n - 1]), std::move(why)});
    }
  }
}

}  // namespace

// --- 4. Lookups -------------------------------------------------------------------------

const std::vector<FactRow>& factTable() {
  // Built on the first call and kept until the program ends, so the references and row pointers
  // handed out stay valid.
  static const std::vector<FactRow> table = [] {
    std::vector<FactRow> t;
    addClues(t);
    addCharacters(t);
    addNotes(t);
    // The parts do not append in final order: Boggy's fact 3, for one, follows his fact 8.
    // Comparing list, then id, then number puts clues before characters before notes, as FactList
    // declares them, and markersInTalk relies on this order for its result.
    std::stable_sort(t.begin(), t.end(), [](const FactRow& a, const FactRow& b) {
      return std::tie(a.fact.list, a.fact.id, a.fact.number) <
             std::tie(b.fact.list, b.fact.id, b.fact.number);
    });
    return t;
  }();
  return table;
}

std::string markerName(const Fact& fact) {
  // Each prefix has four letters, and factOfMarker counts on that when it cuts a name apart. Fact
  // 2 of character 4 becomes "char4_2".
  const char* prefix = fact.list == FactList::Clue ? "clue" : fact.list == FactList::Char ? "char" : "note";
  return prefix + std::to_string(fact.id) + "_" + std::to_string(fact.number);
}

std::optional<Fact> factOfMarker(const std::string& name) {
  // A name shorter than four characters gives a shorter `kind`, which matches no prefix and ends
  // in nullopt instead of an exception.
  const std::string kind = name.substr(0, 4);
  FactList list;
  if (kind == "clue") {
    list = FactList::Clue;
  } else if (kind == "char") {
    list = FactList::Char;
  } else if (kind == "note") {
    list = FactList::Note;
  } else {
    return std::nullopt;
  }
  // The search starts after the prefix and takes the first underscore: in "note11_2" it is at
  // index 6, so the id is read from indexes 4 and 5 and the number from index 7 on.
  const auto split = name.find('_', 4);
  if (split == std::string::npos) return std::nullopt;
  Fact f{list, 0, 0};
  const char* begin = name.data();
  const char* end = begin + name.size();
  // from_chars takes no leading space or sign for an unsigned value, and reports an empty range or
  // a value too large for 32 bits as an error.
  auto [idEnd, idErr] = std::from_chars(begin + 4, begin + split, f.id);
  auto [nEnd, nErr] = std::from_chars(begin + split + 1, end, f.number);
  // Both reads must also use up their whole range. "clue9_1x" fails because the number stops
  // before the x, "clue_1" because its id is empty, and "clue9_1_2" because the number stops at
  // the second underscore.
  if (idErr != std::errc() || idEnd != begin + split || nErr != std::errc() || nEnd != end)
    return std::nullopt;
  // A well-formed name is enough here; whether the table has such a fact is a separate question,
  // which rowOf answers.
  return f;
}

const FactRow* rowOf(const Fact& fact) {
  for (const FactRow& row : factTable()) {
    // The match takes list, id and number together, since a clue and a character may share an id.
    // The pointer leads into the static table, so the caller must not free it.
    if (row.fact == fact) return &row;
  }
  return nullptr;
}

std::optional<Fact> markerOnPage(std::uint32_t areaID, std::uint32_t pageNumber) {
  for (const FactRow& row : factTable()) {
    const auto* at = std::get_if<OnPage>(&row.source);
    // `at` is null for a row whose source is not a page, so it is tested before its fields are
    // read. The first match is returned, which is the whole answer as long as no two rows name one
    // page.
    if (at && at->areaID == areaID && at->page == pageNumber) return row.fact;
  }
  return std::nullopt;
}

std::vector<Fact> markersInTalk(std::uint32_t charID, std::uint32_t convoID) {
  std::vector<Fact> out;
  for (const FactRow& row : factTable()) {
    const auto* in = std::get_if<InTalk>(&row.source);
    // The search goes on after a match, because a conversation can carry several markers. Sally's
    // answer to ID_BLACK_LEGGINGS gives facts 2 and 4, in that order; fact 3 comes from the
    // chemistry test and is passed over. With no match the list is empty.
    if (in && in->charID == charID && in->convoID == convoID) out.push_back(row.fact);
  }
  return out;
}

const std::vector<DecoyPage>& decoyPages() {
  // Kept out of factTable because this child stands for no fixed fact: markerOnPage finds nothing
  // for the page, and factOfMarker rejects "fakeClue" by its first four letters.
  static const std::vector<DecoyPage> pages{{A::ID_MINIGAME_Chem, 9, "fakeClue"}};
  return pages;
}

}  // namespace standin
