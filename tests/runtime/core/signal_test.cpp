/*
 * Exercises a listener list whose entries are identified by key, and above all what happens when a
 * listener changes the list during a dispatch. Removals take effect at once, even for entries the
 * running dispatch has not reached, while additions wait for the next dispatch. Logged calls are
 * compared as whole sequences, so an extra call fails as surely as a missing one.
 */
#include "runtime/core/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// log is borrowed, so the vector must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void onValue(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Signal, AddingTheSameListenerTwiceKeepsOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  rt::Signal<int> s;
  s.add(&a, &Listener::onValue);
  s.add(&a, &Listener::onValue);
  int key = 0;
  s.add(&key, [&](int v) { log.push_back("k" + std::to_string(v)); });
  // Same key, different callable: the add is ignored and the first callable stays.
  s.add(&key, [&](int v) { log.push_back("second" + std::to_string(v)); });
  s.dispatch(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "k1"}));
  EXPECT_EQ(s.count(), 2u);
}

TEST(Signal, RemoveByKeyAndRemoveAll) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  rt::Signal<int> s;
  s.add(&a, &Listener::onValue);
  s.add(&b, &Listener::onValue);
  // With no key given, add returns a handle that remove accepts later.
  auto anon = s.add([&](int v) { log.push_back("x" + std::to_string(v)); });
  s.remove(&a, &Listener::onValue);
  s.dispatch(2);
  s.remove(anon);
  s.dispatch(3);
  s.removeAll();
  s.dispatch(4);
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "x2", "b3"}));
  EXPECT_TRUE(s.empty());
}

TEST(Signal, ListenerRemovedDuringDispatchIsNotCalledLaterInIt) {
  std::vector<std::string> log;
  rt::Signal<> s;
  int first = 0, second = 0, third = 0;
  s.add(&first, [&] {
    log.push_back("first");
    s.remove(&second);
  });
  s.add(&second, [&] { log.push_back("second"); });
  s.add(&third, [&] {
    log.push_back("third");
    s.remove(&third);  // removing itself is safe
  });
  s.dispatch();
  s.dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "first"}));
}

TEST(Signal, ListenerAddedDuringDispatchWaitsForTheNextOne) {
  std::vector<std::string> log;
  rt::Signal<> s;
  int a = 0, b = 0;
  s.add(&a, [&] {
    log.push_back("a");
    // The second dispatch adds b again under the same key, which changes nothing, so b runs once.
    s.add(&b, [&] { log.push_back("b"); });
  });
  s.dispatch();
  s.dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(Signal, RemoveAllDuringDispatchStopsTheRest) {
  int calls = 0;
  rt::Signal<> s;
  int a = 0, b = 0;
  s.add(&a, [&] {
    ++calls;
    s.removeAll();
  });
  s.add(&b, [&] { ++calls; });
  s.dispatch();
  // The list is empty by now, so calls stays at 1.
  s.dispatch();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, NestedDispatchAndReAddDuringDispatch) {
  std::vector<int> seen;
  rt::Signal<int> s;
  int a = 0;
  s.add(&a, [&](int v) {
    seen.push_back(v);
    if (v == 1) {
      s.remove(&a);
      // The outer dispatch of 1 must not call this replacement, or 101 would appear in seen.
      s.add(&a, [&](int w) { seen.push_back(100 + w); });
      s.dispatch(2);  // a new dispatch: it sees the re-added listener
    }
  });
  s.dispatch(1);
  s.dispatch(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 102, 103}));
}

}  // namespace
