#pragma once
// Conversations: the numbering of every conversation a character can hold,
// and the rotation of the generic replies. The rotation counters live for
// the whole run; opening another slot does not reset them.
class Conversations {
 public:
  Conversations() = delete;

  static constexpr unsigned INTRO = 1;
  static constexpr unsigned CHALLENGE = 2;
  static constexpr unsigned OPTION_1 = 11;
  static constexpr unsigned OPTION_2 = 12;
  static constexpr unsigned OPTION_3 = 13;
  static constexpr unsigned OPTION_4 = 14;

  // The character's answer to a clue shown, generic answer k to a clue.
  static constexpr unsigned clue(unsigned clueID) { return 100 + clueID; }
  static constexpr unsigned clueGeneric(unsigned k) { return 200 + k; }
  // The answer to a character's profile shown, generic answer k.
  static constexpr unsigned profile(unsigned charID) { return 300 + charID; }
  static constexpr unsigned profileGeneric(unsigned k) { return 400 + k; }
  // Generic failure k, after a wrong challenge answer.
  static constexpr unsigned failureGeneric(unsigned k) { return 500 + k; }
  // Special conversation n (scripted scenes).
  static constexpr unsigned special(unsigned n) { return 1000 + n; }

  // The next generic reply of each kind: the counter goes up by one and
  // back to 0 when it reaches the count, so with 3 replies the clue answers
  // run 201, 202, 200, 201, ...
  static unsigned clueGenericNext() { return next(_clueCounter, clueGenericNum, 200); }
  static unsigned profileGenericNext() { return next(_profileCounter, profileGenericNum, 400); }
  static unsigned failureGenericNext() { return next(_failureCounter, failureGenericNum, 500); }

  // Counts of generic replies; the character table sets them.
  inline static unsigned clueGenericNum = 0;
  inline static unsigned profileGenericNum = 0;
  inline static unsigned failureGenericNum = 0;

  // Tests: counts and counters back to 0.
  static void reset() {
    clueGenericNum = profileGenericNum = failureGenericNum = 0;
    _clueCounter = _profileCounter = _failureCounter = 0;
  }

 private:
  static unsigned next(unsigned& counter, unsigned count, unsigned base) {
    ++counter;
    if (counter >= count) counter = 0;
    return base + counter;
  }

  inline static unsigned _clueCounter = 0;
  inline static unsigned _profileCounter = 0;
  inline static unsigned _failureCounter = 0;
};
