#pragma once
// The case's tables the pack's movies are written from, beside the area
// table the pack holds, and what the movies call things by.
#include <cstdint>
#include <memory>
#include <string>

#include "tools/standin/fact_table.h"

class ZMAreas;
class ZMChars;
class ZMClues;

namespace standin {

class Pack;

// The characters and clues, built over the pack's area table as the game
// builds them.
class CaseNames {
 public:
  explicit CaseNames(Pack& pack);
  ~CaseNames();

  const ZMAreas& areas() const { return *areas_; }
  const ZMChars& chars() const { return *chars_; }
  const ZMClues& clues() const { return *clues_; }

  // "bwPhoto", "sally", "Area L Outside Office".
  std::string clueName(std::uint32_t id) const;
  std::string charName(std::uint32_t id) const;
  std::string areaTitle(std::uint32_t id) const;
  // What a marker gives, in words: "clue 9 (bwPhoto), fact 1".
  std::string describe(const Fact& fact) const;

 private:
  const ZMAreas* areas_;
  std::shared_ptr<ZMChars> chars_;
  std::shared_ptr<ZMClues> clues_;
};

// The placement table of the docs (docs/standin-pack.md, "Where the facts
// are"): one row per record, its facts and where each is found.
std::string factTableMarkdown(const CaseNames& names);

}  // namespace standin
