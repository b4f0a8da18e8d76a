// Saving the live state into a record and laying a record over fresh
// tables.
#include "tests/framework/data/registry_fixture.h"

namespace zmtest {
namespace {

// The returned views own nothing and point at the names in the field table, so the table must
// outlive them.
std::vector<std::string_view> names(const auto& fields) {
  std::vector<std::string_view> out;
  for (const auto& f : fields) out.push_back(f.name);
  return out;
}

// Vector equality compares position by position, so a field added, dropped or moved fails here as
// well as a renamed one. The partial-list test below depends on this order: it erases the
// character field at offset 8, counted from 0, and expects that to be challengeStatus.
TEST(SavedFields, NamesInOrder) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(names(GameData::_areaFields), (V{"hasFound", "hasLookedAt", "info", "infoNum",
                                             "prevFound", "nextFound", "hasSolved", "hints"}));
  EXPECT_EQ(names(GameData::_clueFields),
            (V{"hasFound", "hasLookedAt", "info", "infoNum", "prevFound", "nextFound"}));
  EXPECT_EQ(names(GameData::_charFields),
            (V{"hasFound", "hasLookedAt", "info", "infoNum", "prevFound", "nextFound",
               "infoSuspicious", "infoSuspiciousNum", "challengeStatus", "hasTalkedOptions",
               "hasShownChar", "hasShownClue"}));
  EXPECT_EQ(names(GameData::_mindFields), (V{"hasFound", "hasLookedAt"}));
}

// Saves the changed state, spoils the run's settings, installs untouched tables and lays the
// record over them. A second save then gives a record to compare with the first, and the checks on
// single table values would still catch an error that saving and restoring have in common.
TEST_F(RegistryTest, RoundTripOverFreshTables) {
  changeEverything(tables);
  const auto saved = GameData::makeSaveData();
  EXPECT_EQ(saved->storyChapter, 3);
  EXPECT_EQ(saved->areaFirstVisited, 0);
  EXPECT_EQ(saved->areaLastVisited, 1);
  EXPECT_EQ(saved->areaCurrent, 1);
  EXPECT_EQ(saved->challenges, 0u);
  EXPECT_EQ(saved->percentage, GameData::getPercentage());
  EXPECT_EQ(saved->musicVol, 0.25);
  EXPECT_FALSE(saved->hintsOn);

  // Another slot's game and other settings, then the fresh tables of this
  // slot with the record laid over them.
  Audio::music->setVolume(1);
  // The record holds 0 for speech, so the volume is moved away from 0 here; otherwise the check on
  // 0 below would pass even if nothing were restored.
  Audio::speech->setVolume(1);
  AreaScreen::showHints = true;
  GameData::shownTut.clear();
  CaseTables fresh;
  // Installing comes before applySaveData, because the record is laid over the tables that are
  // installed at that moment.
  fresh.install();
  GameData::applySaveData(*saved);

  EXPECT_EQ(restoredPart(*GameData::makeSaveData()), restoredPart(*saved));
  EXPECT_TRUE(fresh.areas->byID(212)->hasSolved);
  EXPECT_EQ(fresh.areas->byID(13)->infoNum, 6u);
  EXPECT_TRUE(fresh.chars->byID(9)->hasShownClue.get(16));
  EXPECT_FALSE(fresh.chars->byID(9)->hasShownClue.isSet(15)) << "gaps stay gaps";
  EXPECT_FALSE(fresh.chars->byID(0)->info.isSet(0));
  EXPECT_TRUE(fresh.chars->byID(0)->info.get(1));
  EXPECT_EQ(fresh.chars->byID(3)->infoSuspicious.isSet(7), true);
  EXPECT_EQ(fresh.chars->byID(4)->challengeStatus, Char::CHAL_FOUND);
  EXPECT_TRUE(fresh.minds->byID(2)->hasFound);
  EXPECT_TRUE(GameData::shownTut.get(1));
  EXPECT_EQ(fresh.story->chapter, 3);
  EXPECT_EQ(Audio::music->volume(), 0.25);
  EXPECT_EQ(Audio::sfx->volume(), 0.5);
  EXPECT_EQ(Audio::ambient->volume(), 0.75);
  EXPECT_EQ(Audio::speech->volume(), 0);
  EXPECT_FALSE(AreaScreen::showHints);
  EXPECT_TRUE(fresh.clues->catagoriesFound.at("film"));

  // Not laid over the state: the area entered last (the title screen opens
  // it) and lastFound, which restarts at the start state's.
  EXPECT_EQ(fresh.areas->currentAreaID, -1);
  EXPECT_EQ(fresh.clues->lastFound, 1);
  // The changed tables hold a different lastFound, which shows that the 1 above is the start value
  // and was not carried over from them.
  EXPECT_NE(tables.clues->lastFound, 1);
}

TEST_F(RegistryTest, TheRecordIsASnapshot) {
  const auto saved = GameData::makeSaveData();
  const SaveData copy = *saved;
  changeEverything(tables);
  EXPECT_EQ(*saved, copy);
  // Clue 16 has been shown to this character in the tables by now, yet the list in the record
  // taken earlier is still empty.
  EXPECT_EQ(field<BoolList>(saved->charData->at(9), "hasShownClue"), BoolList());
}

TEST_F(RegistryTest, ShorterLongerAndPartialLists) {
  changeEverything(tables);
  auto saved = GameData::makeSaveData();
  // Areas 201 and 212 sit in rows after the first two, so the record no longer says anything about
  // them and they keep what the fresh tables hold.
  saved->areaData->resize(2);             // rows 0 and 1 only
  saved->clueData->resize(40);            // objects past the last row
  (*saved->charData)[3] = SavedObject();  // an empty object
  (*saved->charData)[4].fields.erase((*saved->charData)[4].fields.begin() + 8);  // no status
  (*saved->charData)[5].set("hasTalkedOptions", std::uint32_t{3});               // the wrong kind
  saved->mindData.reset();
  saved->clueCatagoriesFound.reset();

  CaseTables fresh;
  fresh.install();
  GameData::applySaveData(*saved);
  EXPECT_TRUE(fresh.areas->byID(1)->hasFound);
  EXPECT_FALSE(fresh.areas->byID(201)->hasFound) << "a row without object keeps its table values";
  EXPECT_FALSE(fresh.areas->byID(212)->hasSolved);
  EXPECT_TRUE(fresh.clues->byID(9)->hasFound);
  EXPECT_FALSE(fresh.chars->byID(3)->hasFound);
  EXPECT_EQ(fresh.chars->byID(4)->challengeStatus, Char::CHAL_NOT_FOUND);
  EXPECT_FALSE(fresh.chars->byID(5)->hasTalkedOptions.get(2));
  // Character 6 comes after the three damaged rows and is still restored in full view of them, so
  // a bad row does not end the pass over the list.
  EXPECT_TRUE(fresh.chars->byID(6)->hasShownChar.get(10));
  EXPECT_FALSE(fresh.minds->byID(2)->hasFound);
  EXPECT_FALSE(fresh.clues->catagoriesFound.at("film"));
  EXPECT_TRUE(fresh.clues->catagoriesFound.at("clues"));
}

TEST_F(RegistryTest, SlotsAndTheChosenSlot) {
  GameData::setSaveSlotID(2);
  rt::TraceCapture traces;
  changeEverything(tables);
  GameData::saveToSlot();
  EXPECT_TRUE(traces.contains("[GameData.saveToSlot] 2"));
  ASSERT_TRUE(SaveData::slots[2]);
  EXPECT_EQ(SaveData::slots[0], nullptr);
  EXPECT_EQ(SaveData::slots[1], nullptr);
  EXPECT_EQ(SaveData::slots[2]->storyChapter, 3);

  CaseTables fresh;
  fresh.install();
  GameData::loadFromSlot();
  EXPECT_TRUE(traces.contains("[GameData.loadFromSlot] 2"));
  EXPECT_EQ(fresh.story->chapter, 3);

  // An empty slot loads nothing.
  GameData::setSaveSlotID(3);
  // Fresh tables start at chapter 1 and the record in slot 2 says 3, so the chapter shows whether
  // a record was applied by mistake.
  CaseTables other;
  other.install();
  GameData::loadFromSlot();
  EXPECT_EQ(other.story->chapter, 1);
  EXPECT_TRUE(traces.contains("[GameData.loadFromSlot] 3 empty slot"));
}

TEST_F(RegistryTest, ANewGameCarriesOverTheRunsSettings) {
  GameData::setSaveSlotID(1);
  changeEverything(tables);
  GameData::saveToSlot();

  // A new game in slot 2: fresh tables and a record with its defaults, which
  // the first save replaces.
  CaseTables fresh;
  fresh.install();
  GameData::setSaveSlotID(2);
  SaveData::slots[2] = std::make_shared<SaveData>();
  GameData::saveToSlot();
  // The reference is taken after the save, since the save replaces the record that was put into
  // the slot.
  const auto& record = *SaveData::slots[2];
  EXPECT_EQ(record.musicVol, 0.25);
  EXPECT_EQ(record.sfxVol, 0.5);
  EXPECT_EQ(record.ambientVol, 0.75);
  EXPECT_EQ(record.speechVol, 0);
  EXPECT_FALSE(record.hintsOn);
  EXPECT_TRUE(record.shownTut.get(1));
  EXPECT_EQ(record.storyChapter, 1) << "the case itself starts afresh";
  // Record lists are ordered by table row and not by ID, so rowOf turns area 212 into its position
  // first. Slot 1 must still say solved, which shows that the new game left the other slot alone.
  EXPECT_EQ(field<bool>(record.areaData->at(rowOf(*fresh.areas, 212)), "hasSolved"), false);
  EXPECT_EQ(field<bool>(SaveData::slots[1]->areaData->at(rowOf(*tables.areas, 212)), "hasSolved"),
            true);
}

}  // namespace
}  // namespace zmtest
