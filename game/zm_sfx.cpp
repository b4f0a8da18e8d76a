/*
 * Ties the framework's effect ids to sound files through one constant table, which the constructor
 * walks once to register every row. The ids belong to the framework; the choice of file and
 * loudness for each is made here.
 */
#include "game/zm_sfx.h"

#include "framework/audio/sfx.h"

namespace {
struct Row {
  // The file name without folder and extension; spaces and capitals are part of it.
  unsigned id;
  const char* stem;
  double volume;
};

// Volume belongs to the id and not to the file, so one recording can serve several effects at
// different loudness: "click 1" is registered at 1.2 for CLICK, 1.3 for TALKING_CHOICE and 1 for
// MAP_SELECT.
constexpr Row kRows[] = {
    {Sfx::CLICK, "click 1", 1.2},
    {Sfx::TALKING_PAUSE, "click 2", 0.7},
    {Sfx::TALKING_UNPAUSE, "click 2", 0.7},
    {Sfx::TALKING_CHOICE, "click 1", 1.3},
    {Sfx::BACK, "back 1", 0.6},
    {Sfx::MAP_OPEN, "map open", 1},
    {Sfx::MAP_SELECT, "click 1", 1},
    {Sfx::OPTIONS_OPEN, "heavy click", 1},
    {Sfx::INFO_OPEN, "click 6", 1},
    {Sfx::INFO_SELECT, "click 1", 1},
    {Sfx::MOVE_DIRECTIONS_ON, "heavy click", 1},
    {Sfx::MOVE_DIRECTIONS_OFF, "heavy click", 1},
    {Sfx::MOVE_DIRECTION_SELECT, "click 1", 1},
    {Sfx::PAGE_TURN_1, "page turn 1", 1},
    {Sfx::PAGE_TURN_2, "page turn 2", 1},
    {Sfx::NEW_PROFILE, "new info 1", 0.7},
    {Sfx::NEW_CLUE, "new info 2", 0.7},
    {Sfx::NEW_NOTE, "new info 6", 0.7},
    {Sfx::UPDATE_PROFILE, "new info 1", 0.7},
    {Sfx::UPDATE_CLUE, "new info 2", 0.7},
    {Sfx::UPDATE_NOTE, "new info 6", 0.7},
    {Sfx::START_GAME, "start game", 1},
    {Sfx::CONTINUE_GAME, "continue game", 1},
    {Sfx::EXAMINE_1, "examine1", 0.6},
    {Sfx::EXAMINE_2, "examine2", 0.6},
    {Sfx::EXAMINE_3, "examine3", 0.6},
    {Sfx::EXAMINE_4, "examine4", 0.6},
    {Sfx::CLICK_CHAR, "click 5", 1},
    {Sfx::CREATE_SAVE, "new info 3", 1},
    {Sfx::DELETE, "click 4", 1},
    {Sfx::ALERT, "new info 5", 1},
    {Sfx::MIND_PICKUP, "pickup thought", 1},
    {Sfx::MIND_DROP, "dropthought", 1},
    {Sfx::MIND_TURN, "turn connectingstatements", 1},
    {Sfx::MIND_CONFIRM, "confirm mindgame", 1},
    {Sfx::TITLE_CHIME_NORMAL, "chapter chime", 1},
    {Sfx::TITLE_CHIME_DRAMATIC, "end chime", 1},
    {Sfx::TITLE_CHIME_INTENSE, "final chime", 1},
    {Sfx::TITLE_CONTINUE, "chapter continue", 1},
    {Sfx::ANSWER_RIGHT, "answer correct", 1},
    {Sfx::ANSWER_WRONG, "answer wrong", 2},
    {Sfx::CHALLENGE_LOCKED, "CHALLENGE CHAIN TAP", 1},
};
}  // namespace

ZMSfx::ZMSfx() {
  _assetPath = "audio/sfx/";
  // Effects are registered without the short name that music tracks get, so they are found by id.
  for (const Row& row : kRows) addAudioFile(row.id, getMP3Path(row.stem), row.volume);
}
