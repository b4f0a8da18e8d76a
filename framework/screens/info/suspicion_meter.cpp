/*
 * Turns a character's found and marked facts into clip frames; it keeps no state, so callers must
 * draw again after a change.
 */
#include "framework/screens/info/suspicion_meter.h"

#include <algorithm>

#include "framework/data/chars/char.h"

using rt::display::MovieClip;

void SuspicionMeter::display(const Char& character, MovieClip& meter) {
  const unsigned found = character.getInfoFoundNum();
  const unsigned marks = std::min<unsigned>(character.infoSuspiciousNum, found);
  if (auto bad = meter.child<MovieClip>("bad")) bad->gotoAndStop(static_cast<int>(marks) + 1);
  if (auto good = meter.child<MovieClip>("good")) good->gotoAndStop(static_cast<int>(found - marks) + 1);
  // Multiplies before dividing, since 3 / 4 alone would truncate to 0: with 4 found and 3 marked,
  // 5 × 3 / 4 gives 3 and so frame 4.
  if (auto bar = meter.child<MovieClip>("bar"))
    bar->gotoAndStop(found == 0 ? 1 : 1 + static_cast<int>(BAR_STEPS * marks / found));
  if (auto challenge = meter.child<MovieClip>("challenge"))
    showChallenge(*challenge, character.challengeStatus);
}

void SuspicionMeter::showChallenge(MovieClip& marker, std::uint32_t challengeStatus) {
  const bool hasChallenge = challengeStatus > Char::CHAL_NONE;
  marker.setVisible(hasChallenge);
  marker.gotoAndStop(hasChallenge ? static_cast<int>(challengeStatus) - 1 : 1);
}
