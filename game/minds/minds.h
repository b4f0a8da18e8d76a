#pragma once
// The eleven deductions of the case, by id 1 to 11. The words and clip
// names are in mind_content.cpp.
#include "game/minds/zm_mind.h"

// The first deduction, with the seven tutorial pages of the remark box.
class IntroMind final : public ZMMind {
 public:
  IntroMind();
};

// Shows another item 6 while Sally is not met.
class Chapter1To2Mind final : public ZMAlternateItemMind {
 public:
  Chapter1To2Mind();
};

// Shows another item 8 while Sally is not met.
class Chapter2To3Mind final : public ZMAlternateItemMind {
 public:
  Chapter2To3Mind();
};

class ChallengeSallyMind final : public ZMMind {
 public:
  ChallengeSallyMind();
};

class ChallengeEchoMind final : public ZMMind {
 public:
  ChallengeEchoMind();
};

class ChallengeHarperMind final : public ZMMind {
 public:
  ChallengeHarperMind();
};

class ChallengeVanDePeerMind final : public ZMMind {
 public:
  ChallengeVanDePeerMind();
};

class ChallengeBurleMind final : public ZMMind {
 public:
  ChallengeBurleMind();
};

class ChallengeFolderMind final : public ZMMind {
 public:
  ChallengeFolderMind();
};

// Shows another item 6 while Folder is not met.
class ChallengeWeybridgeMind final : public ZMAlternateItemMind {
 public:
  ChallengeWeybridgeMind();
};

// Shows another item 3 while Sally is not met.
class EndingMind final : public ZMAlternateItemMind {
 public:
  EndingMind();
};
