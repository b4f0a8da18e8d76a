/*
 * A plain set of compile-time unsigned constants, with no state, no playback code and no order of
 * calls; a name turns into its number when the code using it is compiled, so a changed number
 * reaches only code that is rebuilt.
 */
#pragma once
// Sfx: the names of the sound-effect ids of the effects track's table.
// PAGE_TURN_3 has no entry in the table; the page-turn effect alternates
// between PAGE_TURN_1 and PAGE_TURN_2.
class Sfx {
 public:
  // The class serves only as a scope for the constants: with the constructor deleted, an attempt
  // to create an Sfx object fails to compile, and a value is read as Sfx::CLICK.
  Sfx() = delete;

  static constexpr unsigned CLICK = 1;
  static constexpr unsigned TALKING_PAUSE = 2;
  static constexpr unsigned TALKING_UNPAUSE = 3;
  static constexpr unsigned TALKING_CHOICE = 4;
  static constexpr unsigned BACK = 5;
  static constexpr unsigned MAP_OPEN = 6;
  // The numbering has gaps: 7, 10 and 12 have no name here, so an id must not be worked out by
  // counting lines or by stepping from one name to the next.
  static constexpr unsigned MAP_SELECT = 8;
  static constexpr unsigned OPTIONS_OPEN = 9;
  static constexpr unsigned INFO_OPEN = 11;
  static constexpr unsigned INFO_SELECT = 13;
  static constexpr unsigned MOVE_DIRECTIONS_ON = 14;
  static constexpr unsigned MOVE_DIRECTIONS_OFF = 15;
  static constexpr unsigned MOVE_DIRECTION_SELECT = 16;
  static constexpr unsigned PAGE_TURN_1 = 17;
  static constexpr unsigned PAGE_TURN_2 = 18;
  static constexpr unsigned PAGE_TURN_3 = 19;
  static constexpr unsigned NEW_PROFILE = 20;
  static constexpr unsigned NEW_CLUE = 21;
  static constexpr unsigned NEW_NOTE = 22;
  static constexpr unsigned UPDATE_PROFILE = 23;
  static constexpr unsigned UPDATE_CLUE = 24;
  static constexpr unsigned UPDATE_NOTE = 25;
  static constexpr unsigned START_GAME = 26;
  static constexpr unsigned CONTINUE_GAME = 27;
  static constexpr unsigned EXAMINE_1 = 28;
  static constexpr unsigned EXAMINE_2 = 29;
  static constexpr unsigned EXAMINE_3 = 30;
  static constexpr unsigned EXAMINE_4 = 31;
  static constexpr unsigned CLICK_CHAR = 32;
  static constexpr unsigned CREATE_SAVE = 33;
  static constexpr unsigned DELETE = 34;
  static constexpr unsigned ALERT = 35;
  static constexpr unsigned MIND_PICKUP = 36;
  static constexpr unsigned MIND_DROP = 37;
  static constexpr unsigned MIND_TURN = 38;
  static constexpr unsigned MIND_CONFIRM = 39;
  static constexpr unsigned TITLE_CHIME_NORMAL = 40;
  static constexpr unsigned TITLE_CHIME_DRAMATIC = 41;
  static constexpr unsigned TITLE_CHIME_INTENSE = 42;
  static constexpr unsigned TITLE_CONTINUE = 43;
  static constexpr unsigned ANSWER_RIGHT = 44;
  static constexpr unsigned ANSWER_WRONG = 45;
  static constexpr unsigned CHALLENGE_LOCKED = 46;
};
