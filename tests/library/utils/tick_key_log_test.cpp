// The global tick (steps on the manual clock, the cap, stop) and the key log
// (a table of typed scripts, changes to the checks while they are gone
// through).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "library/utils/key_log.h"
#include "library/utils/omni_tick.h"
#include "tests/support/test_support.h"

namespace {

using rt::app::KeyEvent;

class OmniTickTest : public zmtest::CoreFixture {
 protected:
  // The listeners capture `this` and write into the fixture's vectors, so one run of frames shows
  // both the order of the two signals and the seconds passed to the second.
  OmniTickTest() {
    OmniTick::reset();
    OmniTick::tick().onTick.add([this] { order.push_back("tick"); });
    OmniTick::tick().onTickWithTime.add([this](double s) {
      order.push_back("time");
      steps.push_back(s);
    });
  }
  // The tick is global and its listeners point at this fixture, so it is reset here, before the
  // vectors they write to are destroyed.
  ~OmniTickTest() override { OmniTick::reset(); }
  std::vector<std::string> order;
  std::vector<double> steps;
};

TEST_F(OmniTickTest, StepsAreTheTimeSinceTheLastFrameCappedAtAQuarterSecond) {
  runFrames(3, 10);  // not started: nothing
  EXPECT_TRUE(steps.empty());

  // If these 120 ms counted, the first step below would be 0.22 instead of 0.1.
  clock->advance(120);  // the first step counts from start()
  OmniTick::tick().start();
  runFrames(1, 100);
  runFrames(1, 40);
  runFrames(1, 5000);  // a long pause
  runFrames(1, 250);
  runFrames(1, 251);
  // The cap includes its limit: 250 ms passes as 0.25, while 251 and 5000 ms are cut down to it.
  // The comparison is exact, without a tolerance.
  EXPECT_EQ(steps, (std::vector<double>{0.1, 0.04, 0.25, 0.25, 0.25}));
  // Five frames with two signals each give ten entries, `onTick` ahead of `onTickWithTime`.
  EXPECT_EQ(order.size(), 10u);
  EXPECT_EQ(order[0], "tick");
  EXPECT_EQ(order[1], "time");

  OmniTick::tick().stop();
  runFrames(2);
  EXPECT_EQ(steps.size(), 5u);
}

TEST_F(OmniTickTest, FirstStepAfterStartIsCapped) {
  clock->advance(10);
  OmniTick::tick().start();
  runFrames(1, 900);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], 0.25);
}

class KeyLogTest : public zmtest::CoreFixture {
 protected:
  KeyLogTest() { KeyLog::reset(); }
  ~KeyLogTest() override { KeyLog::reset(); }

  static void type(std::string_view text) {
    for (char c : text) KeyLog::keyDown(rt::app::keyEventForChar(c));
  }
  std::vector<std::string> fired;
  // The sequence is captured by value, so `fired` holds the spelling that was registered, not the
  // one typed: "ZenTrofy" for the keys "zentrofy".
  void watch(const std::string& sequence) {
    KeyLog::addKeyCheck(sequence, [this, sequence] { fired.push_back(sequence); });
  }
};

// A key with character 0 still takes a place in the log, which is why it splits a sequence when
// pressed in the middle of one.
constexpr KeyEvent kShift{0, 16};

struct Script {
  const char* what;
  std::vector<std::string> sequences;
  std::vector<KeyEvent> keys;
  std::vector<std::string> expected;
};

// Makes one event per byte, so it suits ASCII text only.
std::vector<KeyEvent> keys(std::string_view text) {
  std::vector<KeyEvent> out;
  for (char c : text) out.push_back(rt::app::keyEventForChar(c));
  return out;
}

std::vector<KeyEvent> join(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(KeyLogTest, TypedScripts) {
  // A match does not empty the log: with "aa" watched, "aaa" fires on the second key and again on
  // the third. Eleven letters can never match, since the log then holds only "bcdefghijk".
  const Script scripts[] = {
      {"plain", {"lunqmaw2"}, keys("xxlunqmaw2"), {"lunqmaw2"}},
      {"caps lock", {"lunqmaw2"}, keys("LUNQMAW2"), {"lunqmaw2"}},
      {"registered in capitals", {"ZenTrofy"}, keys("zentrofy"), {"ZenTrofy"}},
      {"longer than the log", {"abcdefghijk"}, keys("abcdefghijk"), {}},
      {"exactly the log's length", {"abcdefghij"}, keys("abcdefghij"), {"abcdefghij"}},
      {"twice with a key between", {"vorn"}, keys("vornxvorn"), {"vorn", "vorn"}},
      {"twice in a row", {"aa"}, keys("aaa"), {"aa", "aa"}},
      {"shift inside breaks it", {"wembix"},
       join(join(keys("wem"), {kShift}), keys("bix")), {}},
      {"shift before is harmless", {"wembix"}, join({kShift}, keys("wembix")), {"wembix"}},
      {"one ends the other", {"pimbrosk", "rosk"}, keys("pimbrosk"), {"pimbrosk", "rosk"}},
      {"a prefix does not fire", {"pimbrath"}, keys("pimbrat"), {}},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.what);
    // All scripts run in one fixture, so without this the checks and typed keys of one script
    // would leak into the next.
    KeyLog::reset();
    fired.clear();
    for (const auto& seq : s.sequences) watch(seq);
    for (const KeyEvent& k : s.keys) KeyLog::keyDown(k);
    // Sorting drops the order but keeps repeats, so a sequence expected twice must still fire
    // twice.
    std::vector<std::string> got = fired, want = s.expected;
    std::sort(got.begin(), got.end());  // several matches come in no set order
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(KeyLogTest, LogKeepsTheLastTenCharactersLowerCased) {
  // Thirteen characters go in, so the first three, "Hel", drop out.
  type("Hello, World!");
  EXPECT_EQ(KeyLog::log(), U"lo, world!");
  KeyLog::keyDown(kShift);
  // The zero is appended separately because a string built from a literal would end at it.
  EXPECT_EQ(KeyLog::log(), std::u32string(U"o, world!") + char32_t(0));
}

TEST_F(KeyLogTest, NewListenerReplacesTheOldAndRemovedChecksStayQuiet) {
  int first = 0, second = 0;
  KeyLog::addKeyCheck("vorn", [&] { ++first; });
  // Checks are matched without regard to case, so this is the same check as "vorn", and "Vorn"
  // below removes it.
  KeyLog::addKeyCheck("VORN", [&] { ++second; });
  type("vorn");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  KeyLog::removeKeyCheck("Vorn");
  type("vorn");
  EXPECT_EQ(second, 1);
}

TEST_F(KeyLogTest, ListenersMayRemoveChecksWhileTheyAreGoneThrough) {
  // "ab" and "b" both match on the same key; whichever runs first removes
  // both, so exactly one of them is called.
  int calls = 0;
  auto removeBoth = [&] {
    ++calls;
    KeyLog::removeKeyCheck("ab");
    KeyLog::removeKeyCheck("b");
  };
  KeyLog::addKeyCheck("ab", removeBoth);
  KeyLog::addKeyCheck("b", removeBoth);
  type("ab");
  EXPECT_EQ(calls, 1);
  type("ab");
  EXPECT_EQ(calls, 1);

  // A listener that replaces itself keeps running safely.
  int replaced = 0;
  // The first "x" only swaps the listener and the second runs the new one; were the new one also
  // called for the key that added it, the count would be 2.
  KeyLog::addKeyCheck("x", [&] { KeyLog::addKeyCheck("x", [&] { ++replaced; }); });
  type("xx");
  EXPECT_EQ(replaced, 1);
}

TEST_F(KeyLogTest, InitListensToTheStageKeys) {
  rt::Signal<KeyEvent> stageKeys, otherKeys;
  watch("vorn");
  KeyLog::init(stageKeys);
  for (const KeyEvent& k : keys("vorn")) stageKeys.dispatch(k);
  EXPECT_EQ(fired.size(), 1u);
  // The check registered before the first `init` survives the move; only the source of keys
  // changes.
  KeyLog::init(otherKeys);  // moves to the new source
  for (const KeyEvent& k : keys("vorn")) stageKeys.dispatch(k);
  EXPECT_EQ(fired.size(), 1u);
  for (const KeyEvent& k : keys("vorn")) otherKeys.dispatch(k);
  EXPECT_EQ(fired.size(), 2u);
  // Characters beyond ASCII count as one each.
  KeyLog::addKeyCheck("née", [&] { fired.push_back("née"); });
  // The events are built from code points because "née" is four bytes in UTF-8 but three
  // characters in the log.
  for (char32_t c : {U'n', U'é', U'e'}) KeyLog::keyDown(KeyEvent{static_cast<std::uint32_t>(c), 0});
  EXPECT_EQ(fired.back(), "née");
}

}  // namespace
