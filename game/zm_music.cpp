/*
 * Registers the music pieces from one constant table, so a new track needs an id in the header and
 * a row here.
 */
#include "game/zm_music.h"

#include "framework/screens/talking/talking_screen.h"

namespace {
struct Row {
  unsigned id;
  const char* stem;
  double volume;
  const char* name;
};

constexpr Row kRows[] = {
    {ZMMusic::INTRO_ANIMATION, "Track 01 - Intro Animation", 1, "INANIM"},
    {ZMMusic::DETECTIVE_THEME, "Track 02 - Detective Theme", 1.2, "DETTHM"},
    {ZMMusic::CUTE_THEME, "Track 03 - Cute Theme", 1, "CUTTHM"},
    {ZMMusic::SUSPENSEFUL_BACKGROUND, "Track 04 - Suspenseful Background", 1, "SUSTHM"},
    {ZMMusic::MYSTERIOUS_BACKGROUND, "Track 05 - Mysterious Background", 1, "MYSTBG"},
    {ZMMusic::FUN_BACKGROUND, "Track 06 - Fun Background", 1, "FUNBG"},
    {ZMMusic::FUN_THEME, "Track 07 - Fun Theme", 1, "FUNTHM"},
    {ZMMusic::ACTION_TIME, "Track 08 - Action Time!", 1, "ACTTME"},
    {ZMMusic::CREDITS, "Track 09 - Credits", 1, "CREDITS"},
};
}  // namespace

ZMMusic::ZMMusic() {
  // Set before the loop, because the paths made there begin with this folder.
  _assetPath = "audio/music/";
  for (const Row& row : kRows) addAudioFile(row.id, getMP3Path(row.stem), row.volume, row.name);
  // With 0, which is no track's id, the talking screen starts without a challenge piece from this
  // table.
  TalkingScreen::challengeMusicID = 0;
}
