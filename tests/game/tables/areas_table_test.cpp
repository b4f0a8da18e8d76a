// The area table, checked by what must hold for every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <typeindex>

#include "framework/screens/area/area_screen.h"
#include "game/screens/areas/area_screens.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/zm_music.h"
#include "tests/game/tables/tables_fixture.h"

namespace zmtest {
namespace {

using Z = ZMAreas;

// Every record static with the id constant it must go with.
struct StaticRow {
  // Points at the static itself and not at the record it holds, so the same row reads the new
  // record after each build. It may be null until a build has filled it.
  std::shared_ptr<Area>* record;
  std::uint32_t id;
};

// One row for each of the 38 areas: 14 main areas, 4 closeups, 14 minigames and 6 challenge games.
// Only the addresses of the statics are taken here, so the table can exist before any build.
const StaticRow kStatics[] = {
    {&Z::AREA_A_Dock, Z::ID_AREA_A_Dock},
    {&Z::AREA_B_Entrance, Z::ID_AREA_B_Entrance},
    {&Z::AREA_C_Crossroads, Z::ID_AREA_C_Crossroads},
    {&Z::AREA_D_Protest, Z::ID_AREA_D_Protest},
    {&Z::AREA_E_Clearing, Z::ID_AREA_E_Clearing},
    {&Z::AREA_F_Path, Z::ID_AREA_F_Path},
    {&Z::AREA_G_Woods, Z::ID_AREA_G_Woods},
    {&Z::AREA_H_Bridge, Z::ID_AREA_H_Bridge},
    {&Z::AREA_I_Cafe, Z::ID_AREA_I_Cafe},
    {&Z::AREA_J_Giftshop, Z::ID_AREA_J_Giftshop},
    {&Z::AREA_K_Treehouse, Z::ID_AREA_K_Treehouse},
    {&Z::AREA_L_Outside_Office, Z::ID_AREA_L_Outside_Office},
    {&Z::AREA_M_Office, Z::ID_AREA_M_Office},
    {&Z::AREA_N_Museum, Z::ID_AREA_N_Museum},
    {&Z::CLOSEUP_Cart, Z::ID_CLOSEUP_Cart},
    {&Z::CLOSEUP_Tent, Z::ID_CLOSEUP_Tent},
    {&Z::CLOSEUP_Desk, Z::ID_CLOSEUP_Desk},
    {&Z::CLOSEUP_Poster, Z::ID_CLOSEUP_Poster},
    {&Z::MINIGAME_Bin, Z::ID_MINIGAME_Bin},
    {&Z::MINIGAME_Chem, Z::ID_MINIGAME_Chem},
    {&Z::MINIGAME_Cogs, Z::ID_MINIGAME_Cogs},
    {&Z::MINIGAME_Costume, Z::ID_MINIGAME_Costume},
    {&Z::MINIGAME_Door, Z::ID_MINIGAME_Door},
    {&Z::MINIGAME_Footprint, Z::ID_MINIGAME_Footprint},
    {&Z::MINIGAME_Gate, Z::ID_MINIGAME_Gate},
    {&Z::MINIGAME_Hands, Z::ID_MINIGAME_Hands},
    {&Z::MINIGAME_Key, Z::ID_MINIGAME_Key},
    {&Z::MINIGAME_Lockpick, Z::ID_MINIGAME_Lockpick},
    {&Z::MINIGAME_Padlock, Z::ID_MINIGAME_Padlock},
    {&Z::MINIGAME_Photo, Z::ID_MINIGAME_Photo},
    {&Z::MINIGAME_Reeds, Z::ID_MINIGAME_Reeds},
    {&Z::MINIGAME_Sound, Z::ID_MINIGAME_Sound},
    {&Z::CHALGAME_Burle, Z::ID_CHALGAME_Burle},
    {&Z::CHALGAME_Echo, Z::ID_CHALGAME_Echo},
    {&Z::CHALGAME_Harper, Z::ID_CHALGAME_Harper},
    {&Z::CHALGAME_Sally, Z::ID_CHALGAME_Sally},
    {&Z::CHALGAME_VanDePeer, Z::ID_CHALGAME_VanDePeer},
    {&Z::CHALGAME_Weybridge, Z::ID_CHALGAME_Weybridge},
};

// The ids of a save's area list: 0-13, 101-104, 201-214, 301-307 without 303.
std::vector<std::uint32_t> saveOrder() {
  // The order matters as much as the ids, since a save stores areas by position. The blocks hold
  // 14, 4, 14 and 6 ids, which makes 38.
  std::vector<std::uint32_t> ids;
  auto range = [&](std::uint32_t first, std::uint32_t last) {
    for (auto id = first; id <= last; ++id)
      if (id != 303) ids.push_back(id);
  };
  range(0, 13);
  range(101, 104);
  range(201, 214);
  range(301, 307);
  return ids;
}

// Looks up a row and reports a missing one without ending the test. The reference points into the
// build's own records, so the build must outlive it.
const Area& area(const CaseBuild& b, std::uint32_t id) {
  auto record = b.areas->byID(id);
  EXPECT_TRUE(record) << "no area " << id;
  // Static, so that the reference returned for a missing id stays valid. The caller then compares
  // against an empty record instead of following a null pointer.
  static const Area none;
  return record ? *record : none;
}

class AreasTableTest : public TablesTest {};

TEST_F(AreasTableTest, rowsFollowTheSaveOrderWithoutId303) {
  auto b = build();
  std::vector<std::uint32_t> ids;
  for (const auto& item : b.areas->items()) ids.push_back(item->id);
  EXPECT_EQ(ids, saveOrder());
  EXPECT_EQ(b.areas->byID(303), nullptr);
  // Position 29 follows from the blocks: 14 main areas and 4 closeups fill 0 to 17, so the
  // minigames start at 18 and id 212 lands on 29.
  ASSERT_EQ(b.areas->itemAt(29), b.areas->byID(Z::ID_MINIGAME_Photo)) << "a save's 30th area";
  std::set<std::string> names;
  for (const auto& item : b.areas->items()) {
    EXPECT_EQ(b.areas->byName(item->name), item) << "one row a name: " << item->name;
    names.insert(item->name);
  }
  EXPECT_EQ(names.size(), 38u);
}

TEST_F(AreasTableTest, everyStaticNamesTheRecordOfItsId) {
  auto b = build();
  for (const auto& row : kStatics) {
    // Checked first, because a null static would equal the null that byID gives for an unknown id,
    // and the comparison below would pass.
    ASSERT_TRUE(*row.record) << row.id;
    EXPECT_EQ(*row.record, b.areas->byID(row.id)) << row.id;
  }
}

TEST_F(AreasTableTest, aSecondBuildTakesTheStaticsAlong) {
  auto first = build();
  // Weak pointers watch the first build without keeping it alive, which the expiry checks at the
  // end depend on.
  std::vector<std::weak_ptr<Area>> oldRecords;
  std::vector<std::weak_ptr<AbstractScreen>> oldScreens;
  for (const auto& item : first.areas->items()) {
    oldRecords.push_back(std::static_pointer_cast<Area>(item));
    oldScreens.push_back(std::static_pointer_cast<Area>(item)->screen);
  }
  auto second = build();
  for (const auto& row : kStatics) {
    EXPECT_EQ(*row.record, second.areas->byID(row.id)) << row.id;
    // Needs the first build still alive, so this loop and the screen comparison after it must run
    // before it is released.
    EXPECT_NE(*row.record, first.areas->byID(row.id)) << row.id;
  }
  EXPECT_NE(second.areas->byID(Z::ID_AREA_A_Dock)->screen, first.areas->byID(Z::ID_AREA_A_Dock)->screen)
      << "new screens with every build";

  // Drops the last owner the test itself has. If a static, GameData or a screen still held an old
  // record, its weak pointer would not expire.
  first = {};
  for (std::size_t i = 0; i < oldRecords.size(); ++i) {
    EXPECT_TRUE(oldRecords[i].expired()) << "nothing holds the first build's row " << i;
    EXPECT_TRUE(oldScreens[i].expired()) << "nor its screen " << i;
  }
}

TEST_F(AreasTableTest, everyScreenIsItsOwnClassAndKnowsItsRecord) {
  auto b = build();
  std::set<std::type_index> classes;
  for (const auto& item : b.areas->items()) {
    auto record = std::static_pointer_cast<Area>(item);
    auto screen = std::dynamic_pointer_cast<AreaScreen>(record->screen);
    ASSERT_TRUE(screen) << record->name;
    // The record owns its screen and the screen refers back through a weak pointer. A strong one
    // would form a cycle that keeps both alive after the table is gone.
    EXPECT_EQ(screen->area.lock(), record) << record->name;
    const AreaScreen& shown = *screen;  // typeid of a plain reference: clang warns on *screen
    // On a reference to a polymorphic class typeid gives the class of the actual object, so the
    // set collects the derived screen classes and not AreaScreen 38 times.
    classes.insert(typeid(shown));
    const std::set<std::int32_t> layouts = {AreaScreen::TYPE_ALL_IN_ONE, AreaScreen::TYPE_ANIM_IN_BACK,
                                            AreaScreen::TYPE_FORE_IN_BACK};
    EXPECT_TRUE(layouts.contains(record->screenType)) << record->name;
    if (!record->isMainArea()) {
      EXPECT_EQ(record->screenType, AreaScreen::TYPE_ALL_IN_ONE) << record->name;
    }
  }
  EXPECT_EQ(classes.size(), 38u) << "no two rows share a screen class";
  // The count shows that the classes differ but not that each went to the right row, so one main
  // area and one minigame are checked by name.
  EXPECT_TRUE(std::dynamic_pointer_cast<AreaADock>(Z::AREA_A_Dock->screen));
  EXPECT_TRUE(std::dynamic_pointer_cast<ChemMinigame>(Z::MINIGAME_Chem->screen));
}

TEST_F(AreasTableTest, eachRowReadsItsOwnGridFile) {
  // The files must be in place before the build, as that is when the rows read their grids. The
  // page numbers 5 and 2 differ so that the two grids can be told apart.
  assets->files["img/areas/areaC/areaCExam.amf"] = gridFile(5);
  assets->files["img/areas/chalSally/chalSallyExam.amf"] = gridFile(2);
  auto b = build();
  // The count covers the rows whose file is absent too: 38 reads are expected although only two
  // grids result.
  EXPECT_EQ(assets->reads, 38) << "one read a row";
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    const bool given = record.id == Z::ID_AREA_C_Crossroads || record.id == Z::ID_CHALGAME_Sally;
    EXPECT_EQ(record.examineData != nullptr, given) << record.name << ": a grid only from a file";
  }
  const auto* pages = Z::AREA_C_Crossroads->examineData->getFrames(0, 0);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(*pages, std::vector<std::uint32_t>{5});
}

TEST_F(AreasTableTest, examineAssetsFollowTheRowsKindAndSuffix) {
  auto b = build();
  struct Case {
    std::uint32_t id;
    const char* box;
    const char* clips;
  };
  // The box movie and the clip folder are spelled by different rules. A main area's movie takes
  // only the letter ("AreaA") while its folder has the full name ("Area A Dock"), and a
  // challenge's movie says "Chal" where its folder says "Minigame Chal".
  const Case cases[] = {
      {Z::ID_AREA_A_Dock, "centralboxes/CentralBoxAreaA.json", "audio/examine/Area A Dock/"},
      {Z::ID_AREA_L_Outside_Office, "centralboxes/CentralBoxAreaL.json",
       "audio/examine/Area L Outside Office/"},
      {Z::ID_CLOSEUP_Cart, "centralboxes/CentralBoxCloseupCart.json", "audio/examine/Closeup Cart/"},
      {Z::ID_MINIGAME_Chem, "centralboxes/CentralBoxMinigameChem.json", "audio/examine/Minigame Chem/"},
      {Z::ID_CHALGAME_VanDePeer, "centralboxes/CentralBoxChalVanDePeer.json",
       "audio/examine/Minigame Chal VanDePeer/"},
  };
  for (const auto& c : cases) {
    const auto& record = area(b, c.id);
    EXPECT_EQ(record.boxGraphicMovie, c.box);
    EXPECT_EQ(record.examineAudioPath, c.clips);
  }

  const auto& sally = area(b, Z::ID_CHALGAME_Sally);
  // The movie name is optional, and this row must leave it unset, which is not the same as an
  // empty string.
  EXPECT_EQ(sally.boxGraphicMovie, std::nullopt) << "no examine box";
  EXPECT_TRUE(sally.examineAudio.empty()) << "no clips";
  EXPECT_EQ(sally.examineAudioPath, "");

  std::set<std::string> boxes;
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    if (record.id == Z::ID_CHALGAME_Sally) continue;
    ASSERT_TRUE(record.boxGraphicMovie) << record.name;
    boxes.insert(*record.boxGraphicMovie);
    EXPECT_FALSE(record.examineAudio.empty()) << record.name;
  }
  EXPECT_EQ(boxes.size(), 37u) << "a box movie a row";
}

TEST_F(AreasTableTest, examineClipsAreFileStemsWithTheFixedNamesInPlace) {
  auto b = build();
  std::size_t clips = 0;
  std::set<std::string> silent;
  std::set<std::string> paths;
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    for (std::size_t k = 0; k < record.examineAudio.size(); ++k) {
      const std::string& name = record.examineAudio[k];
      ++clips;
      if (name.empty()) {
        // An empty name marks a page without a clip. It still counts in clips but is left out of
        // the stem check and of paths, which is why paths ends one short, at 337 of 338.
        silent.insert(record.name + " page " + std::to_string(k + 1));
        continue;
      }
      EXPECT_TRUE(isFileStem(name)) << record.name << " page " << k + 1 << ": '" << name << "'";
      // Joined with the folder, so equal file names in two areas do not count as a shared clip.
      paths.insert(record.examineAudioPath + name);
    }
  }
  EXPECT_EQ(clips, 338u);
  EXPECT_EQ(silent, std::set<std::string>{"chem page 10"}) << "the one silent page";
  EXPECT_EQ(paths.size(), clips - 1) << "no two pages share a clip";

  struct Fixed {
    std::uint32_t id, page;
    const char* name;
  };
  // Pages count from 1, and the names are compared letter for letter, odd spellings and the double
  // space included.
  const Fixed fixed[] = {
      {Z::ID_AREA_A_Dock, 1, "itsourboat"},
      {Z::ID_AREA_G_Woods, 6, "Whats this WOODS examine"},
      {Z::ID_AREA_J_Giftshop, 1, "itsahumblegiftsgop"},
      {Z::ID_MINIGAME_Chem, 15, "chempuzzle 4a  that was definitely"},
      {Z::ID_MINIGAME_Chem, 10, ""},
  };
  for (const auto& f : fixed) {
    const auto& list = area(b, f.id).examineAudio;
    // Guards the index below, since reading past the end of the list would be undefined.
    ASSERT_GE(list.size(), f.page);
    EXPECT_EQ(list[f.page - 1], f.name);
  }
}

TEST_F(AreasTableTest, pathsJoinTheMainAreasBothWays) {
  auto b = build();
  std::size_t paths = 0;
  std::size_t directions = 0;
  // Each direction key with the one that leads back, used to check that leaving left and then
  // going right returns to the start.
  const std::map<unsigned, unsigned> opposite = {{Area::KEY_LEFT, Area::KEY_RIGHT},
                                                 {Area::KEY_RIGHT, Area::KEY_LEFT},
                                                 {Area::KEY_UP, Area::KEY_DOWN},
                                                 {Area::KEY_DOWN, Area::KEY_UP}};
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    // The totals tie the two tables together: 14 entries in paths must match 28 directions, one
    // from each end of every path.
    paths += record.paths.size();
    directions += record.pathDirections.size();
    if (!record.isMainArea()) {
      EXPECT_TRUE(record.pathsAll.empty()) << record.name << " is entered by script only";
      continue;
    }
    EXPECT_FALSE(record.pathsAll.empty()) << record.name << " can be walked to";
    for (auto other : record.pathsAll) {
      const auto& neighbour = area(b, other);
      // Neighbours must list each other: if one area's pathsAll names another, the other's must
      // name it too.
      EXPECT_NE(std::find(neighbour.pathsAll.begin(), neighbour.pathsAll.end(), record.id),
                neighbour.pathsAll.end());
      ASSERT_TRUE(record.pathAudio.contains(other)) << record.name << " to " << neighbour.name;
      const std::string& sound = record.pathAudio.at(other);
      EXPECT_TRUE(sound.starts_with("audio/walking/") && sound.ends_with(".mp3")) << sound;
    }
    for (const auto& [key, name] : record.pathDirections) {
      auto neighbour = b.areas->byName(name);
      ASSERT_TRUE(neighbour) << name;
      ASSERT_TRUE(opposite.contains(key)) << key;
      // Indexing a map adds an empty entry for a missing key. A missing way back therefore shows
      // up as an empty name that fails the comparison, not as an exception.
      EXPECT_EQ(neighbour->pathDirections[opposite.at(key)], record.name)
          << "the way back from " << name << " leads to " << record.name;
    }
  }
  EXPECT_EQ(paths, 14u);
  EXPECT_EQ(directions, 28u) << "every path has a direction both ways";
}

TEST_F(AreasTableTest, aDoorSoundsOpeningOneWayAndClosingTheOther) {
  auto b = build();
  struct Case {
    std::uint32_t from, to;
    const char* sound;
  };
  // The first six rows are three doors taken both ways, each with its own sound for opening and
  // closing. The last two are a plain walk that sounds the same in both directions.
  const Case cases[] = {
      {Z::ID_AREA_L_Outside_Office, Z::ID_AREA_M_Office, "audio/walking/office door open.mp3"},
      {Z::ID_AREA_M_Office, Z::ID_AREA_L_Outside_Office, "audio/walking/office door close.mp3"},
      {Z::ID_AREA_F_Path, Z::ID_AREA_N_Museum, "audio/walking/museum door open.mp3"},
      {Z::ID_AREA_N_Museum, Z::ID_AREA_F_Path, "audio/walking/museum door close.mp3"},
      {Z::ID_AREA_H_Bridge, Z::ID_AREA_K_Treehouse, "audio/walking/bridge treehouse open.mp3"},
      {Z::ID_AREA_K_Treehouse, Z::ID_AREA_H_Bridge, "audio/walking/bridge treehouse close.mp3"},
      {Z::ID_AREA_A_Dock, Z::ID_AREA_B_Entrance, "audio/walking/dock entrance walk.mp3"},
      {Z::ID_AREA_B_Entrance, Z::ID_AREA_A_Dock, "audio/walking/dock entrance walk.mp3"},
  };
  for (const auto& c : cases) {
    // The sounds belong to the area being left and are keyed by the id of the area being entered,
    // so each direction can have its own.
    const auto& audio = area(b, c.from).pathAudio;
    ASSERT_TRUE(audio.contains(c.to)) << c.from << " to " << c.to;
    EXPECT_EQ(audio.at(c.to), c.sound);
  }
}

TEST_F(AreasTableTest, woodsAndBridgePlayTheirMusicAtHalfVolume) {
  auto b = build();
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    const bool half = record.id == Z::ID_AREA_G_Woods || record.id == Z::ID_AREA_H_Bridge;
    // Half is measured against the usual volume of 0.7, hence 0.35 and not 0.5.
    EXPECT_DOUBLE_EQ(record.musicVolume, half ? 0.35 : 0.7) << record.name;
    EXPECT_DOUBLE_EQ(record.snapshotBrightness, record.id == Z::ID_AREA_B_Entrance ? 1.6 : 1) << record.name;
    EXPECT_TRUE(record.musicID >= ZMMusic::SUSPENSEFUL_BACKGROUND &&
                record.musicID <= ZMMusic::FUN_BACKGROUND)
        << record.name;
  }
}

TEST_F(AreasTableTest, onlyMainAreasHaveNotesHintsAndCharacters) {
  auto b = build();
  std::uint32_t notes = 0;
  std::size_t attached = 0;
  for (const auto& item : b.areas->items()) {
    const auto& record = static_cast<const Area&>(*item);
    EXPECT_EQ(record.hints, BoolList::filled(record.hintsExamines.size())) << record.name;
    // Hint pages count from 1, so the last page allowed equals the number of clips, and 0 is out
    // of range.
    for (auto page : record.hintsExamines)
      EXPECT_TRUE(page >= 1 && page <= record.examineAudio.size())
          << record.name << ": hint page " << page << " is a page of its box";
    for (const auto& name : record.characterNames)
      EXPECT_TRUE(b.chars->byName(name)) << record.name << ": " << name;
    if (record.isMainArea()) {
      notes += record.infoNum;
      continue;
    }
    ++attached;
    EXPECT_EQ(record.infoNum, 0u) << record.name;
    EXPECT_TRUE(record.hintsExamines.empty()) << record.name;
    EXPECT_TRUE(record.characterNames.empty()) << record.name;
    // The parent id is signed. A negative one would wrap to a huge unsigned id in this cast, which
    // area() then reports as missing.
    const auto& parent = area(b, static_cast<std::uint32_t>(record.parentAreaID));
    EXPECT_TRUE(parent.isMainArea()) << record.name << " returns to a main area";
  }
  EXPECT_EQ(notes, 36u);
  // The 4 closeups, 14 minigames and 6 challenge games.
  EXPECT_EQ(attached, 24u);
  EXPECT_EQ(Z::AREA_A_Dock->infoNum, 0u) << "the dock has no notes";
  EXPECT_EQ(Z::AREA_E_Clearing->characterNames, (std::vector<std::string>{"vanDePeer", "burle"}));
}

TEST_F(AreasTableTest, visitingAllAreasRingsTheMainAreasInIdOrder) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> ring;
  };
  std::vector<std::uint32_t> inOrder;
  for (std::uint32_t id = 0; id <= 13; ++id) inOrder.push_back(id);
  // Areas already visited come first, in the order of their visits, and the rest follow by id: 5,
  // 2, 0, 1, 3, 4, 6 and so on to 13.
  std::vector<std::uint32_t> afterVisits = {5, 2};
  for (std::uint32_t id = 0; id <= 13; ++id)
    if (id != 5 && id != 2) afterVisits.push_back(id);
  const Case cases[] = {
      {"a fresh table", {}, inOrder},
      {"areas visited before keep their places", {5, Z::ID_MINIGAME_Bin, 2}, afterVisits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = build();
    // The second case also visits a minigame between two main areas. The expected ring goes
    // straight from 5 to 2, so that visit must not take a place in it.
    for (auto id : c.before) b.areas->visitArea(id);
    b.areas->visitAllAreas();
    EXPECT_EQ(b.areas->currentAreaID, 13);
    EXPECT_EQ(b.areas->firstVisitedID, static_cast<std::int32_t>(c.ring.front()));
    for (std::size_t i = 0; i < c.ring.size(); ++i) {
      const auto& record = area(b, c.ring[i]);
      // The modulo closes the ring: with 14 areas, the last one at i = 13 leads on to index 0.
      EXPECT_EQ(record.nextFound, c.ring[(i + 1) % c.ring.size()]) << record.name;
      // The size is added before taking 1 away because the index is unsigned. At i = 0 this gives
      // (0 + 14 - 1) % 14 = 13, the last area.
      EXPECT_EQ(record.prevFound, c.ring[(i + c.ring.size() - 1) % c.ring.size()]) << record.name;
    }
  }
}

TEST_F(AreasTableTest, aSaveKeepsEachAreaAtItsRowPosition) {
  auto first = build();
  // Three kinds of state on three rows, a solved flag, a note and a visit, so the reload below is
  // tested on more than one field.
  Z::MINIGAME_Photo->hasSolved = true;
  Z::AREA_N_Museum->info.set(4);
  first.areas->visitArea(Z::ID_AREA_A_Dock);
  const auto record = GameData::makeSaveData();
  ASSERT_TRUE(record->areaData);
  ASSERT_EQ(record->areaData->size(), 38u);
  // A saved area is found by its position and not by its id, so adding, removing or moving a row
  // would shift the data of every row after it.
  const SavedValue* solved = (*record->areaData)[29].find("hasSolved");
  ASSERT_NE(solved, nullptr);
  EXPECT_EQ(*solved, SavedValue(true)) << "the photo puzzle is the 30th object";

  // A fresh build with the record laid over it.
  build();
  // Shows that the new build starts clean, so the values checked after applySaveData can only have
  // come from the save.
  EXPECT_FALSE(Z::MINIGAME_Photo->hasSolved);
  GameData::applySaveData(*record);
  EXPECT_TRUE(Z::MINIGAME_Photo->hasSolved);
  EXPECT_TRUE(Z::AREA_N_Museum->info.get(4));
  EXPECT_TRUE(Z::AREA_A_Dock->hasFound);
  for (const auto& item : GameData::areaList->items()) {
    const auto& area = static_cast<const Area&>(*item);
    // Checks every row, since data laid down one position off would mark a neighbour as solved
    // instead.
    EXPECT_EQ(area.hasSolved, area.id == Z::ID_MINIGAME_Photo) << area.name;
  }
}

}  // namespace
}  // namespace zmtest
