/*
 * Supplies the fixed values of each deduction. A constructor hands its row to the base, which
 * fills in the words and short clip names, then calls process() to make paths. The row's name is
 * also the clip folder.
 */
#include "game/minds/minds.h"

IntroMind::IntroMind() : ZMMind({1, "Intro", 1, 0, 0, "5010"}) {
  centralFrames = std::vector<std::uint32_t>{9, 10, 11, 12, 13, 14, 15};
  process();
}

Chapter1To2Mind::Chapter1To2Mind()
    : ZMAlternateItemMind({2, "Chapter 1 To 2", 2, 0, 0, "6010"}, 6, 3) {
  process();
}

Chapter2To3Mind::Chapter2To3Mind()
    : ZMAlternateItemMind({3, "Chapter 2 To 3", 3, 0, 0, "1030"}, 8, 3) {
  process();
}

ChallengeSallyMind::ChallengeSallyMind() : ZMMind({4, "Sally Spears", 5, 12, 3, "4020"}) {
  process();
}

ChallengeEchoMind::ChallengeEchoMind() : ZMMind({5, "Echo", 6, 13, 4, "7000"}) { process(); }

ChallengeHarperMind::ChallengeHarperMind() : ZMMind({6, "Harper", 7, 14, 5, "2050"}) { process(); }

ChallengeVanDePeerMind::ChallengeVanDePeerMind() : ZMMind({7, "Van De Peer", 8, 15, 6, "7040"}) {
  process();
}

ChallengeBurleMind::ChallengeBurleMind() : ZMMind({8, "Burle", 9, 16, 7, "0030"}) { process(); }

// The frames do not follow id order: this row has 11 and 18, while id 10 has 10 and 17.
ChallengeFolderMind::ChallengeFolderMind() : ZMMind({9, "Folder", 11, 18, 8, "5070"}) { process(); }

ChallengeWeybridgeMind::ChallengeWeybridgeMind()
    : ZMAlternateItemMind({10, "Weybridge", 10, 17, 9, "6020"}, 6, 8) {
  process();
}

EndingMind::EndingMind() : ZMAlternateItemMind({11, "Ending", 4, 0, 0, "6030"}, 3, 3) { process(); }
