/*
 * Fills the deduction list and keeps a shared pointer to each record in a static, so that a
 * deduction can be reached without a lookup by id.
 */
#include "game/zm_minds.h"

#include "game/minds/minds.h"

ZMMinds::ZMMinds() {
  // The calls follow the ids from 1 to 11; moving one would change the order that a save relies
  // on.
  INTRO = addMind(ID_INTRO, std::make_shared<IntroMind>());
  CHAPTER_1_TO_2 = addMind(ID_CHAPTER_1_TO_2, std::make_shared<Chapter1To2Mind>());
  CHAPTER_2_TO_3 = addMind(ID_CHAPTER_2_TO_3, std::make_shared<Chapter2To3Mind>());
  CHALLENGE_SALLY = addMind(ID_CHALLENGE_SALLY, std::make_shared<ChallengeSallyMind>());
  CHALLENGE_ECHO = addMind(ID_CHALLENGE_ECHO, std::make_shared<ChallengeEchoMind>());
  CHALLENGE_HARPER = addMind(ID_CHALLENGE_HARPER, std::make_shared<ChallengeHarperMind>());
  CHALLENGE_VANDEPEER = addMind(ID_CHALLENGE_VANDEPEER, std::make_shared<ChallengeVanDePeerMind>());
  CHALLENGE_BURLE = addMind(ID_CHALLENGE_BURLE, std::make_shared<ChallengeBurleMind>());
  CHALLENGE_FOLDER = addMind(ID_CHALLENGE_FOLDER, std::make_shared<ChallengeFolderMind>());
  CHALLENGE_WEYBRIDGE = addMind(ID_CHALLENGE_WEYBRIDGE, std::make_shared<ChallengeWeybridgeMind>());
  ENDING = addMind(ID_ENDING, std::make_shared<EndingMind>());
}

void ZMMinds::resetStatics() {
  // The loop goes over addresses, so reset() empties the statics themselves and not copies. A
  // static left out here would keep its record alive after the case.
  for (auto* mind : {&INTRO, &CHAPTER_1_TO_2, &CHAPTER_2_TO_3, &CHALLENGE_SALLY, &CHALLENGE_ECHO,
                     &CHALLENGE_HARPER, &CHALLENGE_VANDEPEER, &CHALLENGE_BURLE, &CHALLENGE_FOLDER,
                     &CHALLENGE_WEYBRIDGE, &ENDING})
    mind->reset();
}
