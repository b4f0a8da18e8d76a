// The registry: total completion, fact markers and laying a slot over the
// tables.
#include "tests/framework/data/registry_fixture.h"

namespace zmtest {
namespace {

TEST_F(RegistryTest, TotalCompletion) {
  // The start state: characters 4 (4 of 72 facts), clues 2 (1 of 50), areas 0.
  EXPECT_EQ(tables.chars->getPercentage(), 4u);
  EXPECT_EQ(tables.clues->getPercentage(), 2u);
  EXPECT_EQ(tables.areas->getPercentage(), 0u);
  EXPECT_EQ(GameData::getPercentage(), 1u);

  // Half of each part: 20 + 20 + 10.
  for (std::uint32_t id = 3; id <= 11; ++id)
    for (std::uint32_t n = 0; n < 8; ++n) tables.chars->findInfo(id, n);
  EXPECT_EQ(tables.chars->getPercentage(), 72u);
  for (std::uint32_t id = 3; id <= 9; ++id) tables.chars->meetChar(id);
  for (std::uint32_t id = 3; id <= 9; ++id)
    tables.chars->byID(id)->challengeStatus = Char::CHAL_SOLVED;
  EXPECT_EQ(tables.chars->getPercentage(), 100u);

  for (std::uint32_t id = 1; id <= 23; ++id)
    for (std::uint32_t n = 0; n < 5; ++n) tables.clues->findInfo(id, n);
  for (std::uint32_t id = 0; id < 14; ++id)
    for (std::uint32_t n = 0; n < 5; ++n) tables.areas->findInfo(id, n);
  EXPECT_EQ(GameData::getPercentage(), 100u) << "flags past the fact counts never pass 100";

  GameData::reset();
  EXPECT_EQ(GameData::getPercentage(), 0u) << "no tables";
}

TEST_F(RegistryTest, HalfOfEveryPartIsFifty) {
  // Areas 18 of 36 notes; clues 25 of 50 facts; characters all 7 met (7),
  // none solved and 43 of 72 facts (43): 20 + 20 + 10.
  const std::uint32_t notes[] = {0, 3, 2, 3, 1, 2, 2, 1, 3, 3, 3, 3, 5, 5};
  unsigned set = 0;
  for (std::uint32_t id = 0; id < 14 && set < 18; ++id)
    for (std::uint32_t n = 0; n < notes[id] && set < 18; ++n, ++set) tables.areas->findInfo(id, n);
  unsigned facts = 1;  // the police file's
  for (std::uint32_t id = 2; id <= 22 && facts < 25; ++id)
    for (std::uint32_t n = 0; n < tables.clues->byID(id)->infoNum && facts < 25; ++n, ++facts)
      tables.clues->findInfo(id, n);
  for (std::uint32_t id = 3; id <= 9; ++id) tables.chars->meetChar(id);
  unsigned charFacts = 4;  // the start state's
  for (std::uint32_t id = 3; id <= 9 && charFacts < 43; ++id)
    for (std::uint32_t n = 0; n < 8 && charFacts < 43; ++n, ++charFacts)
      tables.chars->findInfo(id, n);
  EXPECT_EQ(tables.areas->getPercentage(), 50u);
  EXPECT_EQ(tables.clues->getPercentage(), 50u);
  EXPECT_EQ(tables.chars->getPercentage(), 50u);
  EXPECT_EQ(GameData::getPercentage(), 50u);
}

TEST_F(RegistryTest, FactMarkers) {
  GameData::setSaveSlotID(1);
  tables.chars->findInfo(4, 1);   // char4_2 known
  tables.areas->findInfo(11, 0);  // note11_1 known
  tables.clues->findInfo(5, 1);   // clue5_2 set while clue 5 is unfound
  struct Case {
    const char* name;
    bool saves;
    const char* effect;  // "" for none
    bool hidden;
  };
  const Case cases[] = {
      {"char4_1", true, "audio/sfx/profile.mp3 0.6", false},
      {"char4_2", false, "", true},
      {"clue2_1", true, "audio/sfx/clue.mp3 0.6", false},
      {"clue2_1", false, "", true},
      {"clue9_1", true, "audio/sfx/clue.mp3 0.6", false},  // finds clue 9
      {"clue5_2", false, "", true},                        // a fact of an unfound clue, again
      {"note11_2", true, "audio/sfx/note.mp3 0.6", false},
      {"note11_1", false, "", true},
      {"note11_2_extra", false, "", true},  // the fact part ends at the next "_"
      {"door1", false, "", false},          // other prefixes are ignored
      {"char99_1", false, "", false},       // no such character
      {"clue9", false, "", false},          // no fact part
      {"clue9_", false, "", false},
      {"clue9_0", false, "", false},  // fact numbers count from 1
      {"clue9_x", false, "", false},
      {"clue_1", false, "", false},
      {"note11_99999999", false, "", false},
      {"", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::TraceCapture traces;
    const std::size_t before = sound.mixer->plays.size();
    auto shape = mark(c.name);
    EXPECT_EQ(traces.contains("[GameData.saveToSlot] 1"), c.saves);
    auto played = effects();
    played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(played, *c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{});
    EXPECT_EQ(shape->visible(), !c.hidden);
  }
  EXPECT_TRUE(tables.clues->byID(9)->hasFound);
  EXPECT_TRUE(tables.clues->byID(2)->hasFound);
  EXPECT_FALSE(tables.clues->byID(5)->hasFound);
  EXPECT_TRUE(tables.areas->byID(11)->info.get(1));
  // The last save holds the note.
  const SavedValue* notes = SaveData::slots[1]->areaData->at(11).find("info");
  ASSERT_TRUE(notes && std::holds_alternative<BoolList>(*notes));
  EXPECT_TRUE(std::get<BoolList>(*notes).get(1));
}

TEST_F(RegistryTest, TheMarkerHandledLastIsIgnored) {
  GameData::setSaveSlotID(1);
  auto first = marker("char5_3");
  GameData::handleUpdate(first);
  EXPECT_EQ(sound.mixer->plays.size(), 1u);
  // Passed again: handled once, so it is not hidden either.
  GameData::handleUpdate(first);
  EXPECT_TRUE(first->visible());
  // Another object of the same name is handled: the fact is known now.
  auto twin = mark("char5_3");
  EXPECT_FALSE(twin->visible());
  EXPECT_EQ(sound.mixer->plays.size(), 1u);

  // An ignored name is not remembered: the twin is still the last one.
  mark("door1");
  twin->setVisible(true);
  GameData::handleUpdate(twin);
  EXPECT_TRUE(twin->visible()) << "still the last one handled";

  // Once the last marker is gone, a new one of the same name, even in the
  // same memory, is another object.
  twin.reset();
  first.reset();
  auto next = mark("char5_3");
  EXPECT_FALSE(next->visible());

  // A marker that is already gone, or none, is ignored.
  GameData::handleUpdate(FactMarker{std::weak_ptr<const void>(), "char5_4", {}});
  GameData::handleUpdate(std::shared_ptr<rt::display::DisplayObject>());
  EXPECT_FALSE(tables.chars->byID(5)->info.get(3));
}

TEST_F(RegistryTest, NoSlotNoSave) {
  rt::TraceCapture traces;
  mark("char4_1");
  EXPECT_TRUE(tables.chars->byID(4)->info.get(0));
  EXPECT_EQ(sound.mixer->plays.size(), 1u) << "the fact is new all the same";
  GameData::saveToSlot();
  GameData::loadFromSlot();
  for (const auto& slot : SaveData::slots) EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(traces.contains("[GameData.saveToSlot]"));
  EXPECT_FALSE(traces.contains("[GameData.loadFromSlot]"));

  GameData::setSaveSlotID(4);
  GameData::saveToSlot();
  EXPECT_TRUE(traces.contains("[GameData.saveToSlot] no such slot 4"));
  for (const auto& slot : SaveData::slots) EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace zmtest
