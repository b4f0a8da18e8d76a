// Save slots in the local store: the stored shape, a new run reading them
// back, and damaged or unwritable stores.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/amf/amf.h"
#include "runtime/app/notice.h"
#include "tests/framework/data/registry_fixture.h"

namespace zmtest {
namespace {

using rt::amf::Array;
using rt::amf::Object;
using rt::amf::Value;

// The slot list as the store holds it in memory.
std::shared_ptr<Array> storedSlots() {
  // Reads the store's own data and not SaveData::slots, so a test sees what was really put there.
  // Callers check the pointer before they use the list.
  return rt::store::getLocal(SaveData::STORE_NAME)->data().get(SaveData::SLOTS_PROPERTY).asArray();
}

// A new run of the program: the store is read from its file again, the
// tables are built afresh and the run's settings are back at their start.
void nextRun(CaseTables& fresh) {
  // The order of these steps matters. Dropping the open stores first makes the load at the end
  // read the file and not data still in memory. GameData::reset takes the installed tables away,
  // so the install has to follow it. Tests choose their slot again after this call before they
  // save or load.
  rt::store::resetStores();
  SaveData::reset();
  GameData::reset();
  Audio::music->setVolume(1);
  Audio::sfx->setVolume(1);
  Audio::ambient->setVolume(1);
  Audio::speech->setVolume(1);
  AreaScreen::showHints = true;
  fresh.install();
  SaveData::loadFromDisk();
}

TEST_F(RegistryTest, ARoundTripThroughTheStoreInANewRun) {
  changeEverything(tables);
  GameData::setSaveSlotID(2);
  GameData::saveToSlot();
  // This is a copy by value, because nextRun clears the slots and reads new records into them.
  const SaveData saved = *SaveData::slots[2];
  ASSERT_TRUE(std::filesystem::exists(storeFile()));

  CaseTables fresh;
  nextRun(fresh);
  ASSERT_TRUE(SaveData::slots[2]);
  EXPECT_EQ(*SaveData::slots[2], saved) << "every field reads back";
  EXPECT_EQ(SaveData::slots[1], nullptr);
  EXPECT_EQ(SaveData::slots[3], nullptr);
  GameData::setSaveSlotID(2);
  GameData::loadFromSlot();
  EXPECT_EQ(restoredPart(*GameData::makeSaveData()), restoredPart(saved));
  EXPECT_TRUE(fresh.chars->byID(9)->hasShownClue.get(16));
  // An entry that was never written must come back as a gap. Had the file format turned gaps into
  // false, the flag would read the same but isSet would differ.
  EXPECT_FALSE(fresh.chars->byID(9)->hasShownClue.isSet(0));
  EXPECT_TRUE(GameData::shownTut.get(1));
  EXPECT_FALSE(GameData::shownTut.isSet(0));
  EXPECT_EQ(Audio::music->volume(), 0.25);
  EXPECT_FALSE(AreaScreen::showHints);
}

TEST_F(RegistryTest, TheStoredShape) {
  changeEverything(tables);
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  GameData::setSaveSlotID(3);
  GameData::saveToSlot();

  // Slot 0 is never set: no dense part, keys "1" to "3".
  auto slots = storedSlots();
  ASSERT_TRUE(slots);
  EXPECT_TRUE(slots->dense.empty());
  ASSERT_EQ(slots->assoc.size(), 3u);
  EXPECT_EQ(slots->assoc[0].first, "1");
  EXPECT_TRUE(slots->assoc[1].second.isNull()) << "slot 2 is empty";

  // A typed object of the alias with the 17 fields as sealed members.
  auto record = slots->at(1).asObject();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->alias(), SaveData::ALIAS);
  EXPECT_FALSE(record->isDynamic());
  EXPECT_EQ(record->sealedNames(),
            (std::vector<std::string>{"percentage", "challenges", "storyChapter", "areaFirstVisited",
                                      "areaLastVisited", "areaCurrent", "clueCatagoriesFound", "areaData",
                                      "clueData", "charData", "mindData", "musicVol", "ambientVol", "sfxVol",
                                      "speechVol", "hintsOn", "shownTut"}));
  const auto bytes = rt::amf::encode(slots->at(1));
  const std::vector<std::uint8_t> head = {0x0A, 0x82, 0x13, 0x53};  // 17 sealed, 41-byte alias
  ASSERT_GT(bytes.size(), 4 + SaveData::ALIAS.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + 41), SaveData::ALIAS);

  // Per-item objects are anonymous; a flag list keeps its gaps absent.
  auto chars = record->get("charData").asArray();
  ASSERT_TRUE(chars);
  ASSERT_EQ(chars->dense.size(), 13u);
  auto weybridge = chars->at(9).asObject();
  ASSERT_TRUE(weybridge);
  EXPECT_EQ(weybridge->alias(), "");
  EXPECT_EQ(weybridge->get("challengeStatus").asInt(), 2);
  auto shown = weybridge->get("hasShownClue").asArray();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->dense.empty());
  ASSERT_EQ(shown->assoc.size(), 1u);
  EXPECT_EQ(shown->assoc[0].first, "16");
  auto detective = chars->at(0).asObject()->get("info").asArray();
  ASSERT_TRUE(detective);
  EXPECT_TRUE(detective->at(0).isUndefined());
  EXPECT_EQ(detective->at(1).asBool(), true);
  auto categories = record->get("clueCatagoriesFound").asObject();
  ASSERT_TRUE(categories);
  EXPECT_EQ(categories->get("film").asBool(), true);
  EXPECT_EQ(categories->get("journal").asBool(), false);
}

// Covers both ways of having no slot: none chosen since the start, and 0 chosen, which is not a
// valid slot since they count from 1.
TEST_F(RegistryTest, NoSlotChosenWritesNothing) {
  GameData::saveToSlot();
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
  GameData::setSaveSlotID(0);
  GameData::saveToSlot();
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

TEST_F(RegistryTest, AStoreWithoutSlots) {
  SaveData::loadFromDisk();
  for (const auto& slot : SaveData::slots) EXPECT_EQ(slot, nullptr);
  auto slots = storedSlots();
  ASSERT_TRUE(slots) << "an empty list is put into the store";
  EXPECT_EQ(slots->length(), 0u);
  EXPECT_FALSE(std::filesystem::exists(storeFile())) << "but not written";

  rt::TraceCapture traces;
  // The text is set in the open store and not flushed. The load works on that same store, so it
  // meets a value of the wrong type, traces its type and puts an empty list in its place.
  rt::store::getLocal(SaveData::STORE_NAME)->data().set(SaveData::SLOTS_PROPERTY, Value("x"));
  SaveData::loadFromDisk();
  EXPECT_TRUE(storedSlots());
  EXPECT_TRUE(traces.contains("[SaveData.loadFromDisk] saveSlots is a string"));
}

TEST_F(RegistryTest, DeletingASlot) {
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  GameData::setSaveSlotID(2);
  GameData::saveToSlot();
  // A slot is deleted by clearing its entry and writing the list again. Slot 2 is there to show
  // that its neighbour survives.
  SaveData::slots[1] = nullptr;
  SaveData::saveToDisk();
  CaseTables fresh;
  nextRun(fresh);
  EXPECT_EQ(SaveData::slots[1], nullptr);
  EXPECT_TRUE(SaveData::slots[2]);
}

TEST_F(RegistryTest, ASlotThatDoesNotReadIsKept) {
  // Slot 1 an object of another class, slot 2 text, slot 3 a record.
  auto list = std::make_shared<Array>();
  // The percentage member would fit a save record, but the alias does not, and it is the alias
  // that decides whether the value is read as one.
  auto stranger = Object::typed("com.example.Other", {{"percentage", Value(40)}});
  list->set(1, stranger);
  list->set(2, Value("not a slot"));
  list->set(3, SaveData().toValue());
  auto store = rt::store::getLocal(SaveData::STORE_NAME);
  store->data().set(SaveData::SLOTS_PROPERTY, list);
  // The list has to reach the file, because nextRun drops the store held in memory.
  ASSERT_TRUE(store->flush());

  rt::TraceCapture traces;
  CaseTables fresh;
  nextRun(fresh);
  EXPECT_EQ(SaveData::slots[1], nullptr);
  EXPECT_EQ(SaveData::slots[2], nullptr);
  ASSERT_TRUE(SaveData::slots[3]);
  EXPECT_TRUE(traces.contains("[SaveData.loadFromDisk] slot 1 is not a save record"));

  // Saving another slot writes the two back as they were.
  GameData::setSaveSlotID(3);
  GameData::saveToSlot();
  CaseTables again;
  nextRun(again);
  auto slots = storedSlots();
  // The value has been through the file twice by now and is a different object in memory, so this
  // equality is one of contents.
  EXPECT_EQ(slots->at(1), Value(stranger));
  EXPECT_EQ(slots->at(2), Value("not a slot"));

  // A new record put into such a slot replaces it.
  GameData::setSaveSlotID(1);
  SaveData::slots[1] = std::make_shared<SaveData>();
  GameData::saveToSlot();
  CaseTables last;
  nextRun(last);
  EXPECT_TRUE(SaveData::slots[1]);
  EXPECT_EQ(storedSlots()->at(2), Value("not a slot"));
}

TEST_F(RegistryTest, ADamagedStoreFile) {
  {
    // The inner block closes the stream, so the bytes are in the file before nextRun opens it.
    std::ofstream out(storeFile(), std::ios::binary);
    out << "ZMST garbage that is no store";
  }
  rt::TraceCapture traces;
  CaseTables fresh;
  nextRun(fresh);
  for (const auto& slot : SaveData::slots) EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(std::filesystem::exists(storeFile(".damaged"))) << "set aside, not lost";

  // After the damaged file has been moved aside, saving has to work again and give a file that the
  // next run can read.
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  CaseTables again;
  nextRun(again);
  EXPECT_TRUE(SaveData::slots[1]);
}

TEST_F(RegistryTest, AWriteThatFails) {
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  const SaveData first = *SaveData::slots[1];

  // A crash in the middle of the next write leaves the previous slots.
  changeEverything(tables);
  // The state was changed just before, so the record being written differs from the first one and
  // the comparison below tells which of them survived. The crash point is cleared again before
  // nextRun, so that it affects this one save.
  rt::store::testing::setCrashPoint(rt::store::testing::CrashPoint::AfterBackup);
  GameData::saveToSlot();
  rt::store::testing::setCrashPoint(rt::store::testing::CrashPoint::None);
  CaseTables fresh;
  nextRun(fresh);
  ASSERT_TRUE(SaveData::slots[1]);
  EXPECT_EQ(*SaveData::slots[1], first);

  // A folder that cannot be made: the failure is traced and the slots in
  // memory stay.
  const auto blocked = storeDir / "blocked";
  { std::ofstream(blocked) << "a file where the folder should be"; }
  // A folder cannot be created below a regular file, so this directory can never be made. The
  // stores are reset afterwards so that the next access opens one at the new place.
  rt::store::setDataDirectory(blocked / "save");
  rt::store::resetStores();
  rt::TraceCapture traces;
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  EXPECT_TRUE(traces.contains("[SaveData.saveToDisk] the slots were not written:"));
  ASSERT_TRUE(SaveData::slots[1]);
  // nextRun installed fresh tables, so the save that failed was of chapter 1 and not of the
  // changed state's chapter 3.
  EXPECT_EQ(SaveData::slots[1]->storyChapter, 1);
  EXPECT_FALSE(std::filesystem::exists(blocked / "save"));
}

TEST_F(RegistryTest, DamagedValuesInARecord) {
  auto record = GameData::makeSaveData()->toValue().asObject();
  // The three volumes are spoiled in different ways, by a negative number, by NaN and by text, and
  // each must fall back to 1. Likewise a fraction, a boolean and a number stand where a count, a
  // chapter and a flag belong. In particular, 0 for hintsOn is not taken as false.
  record->set("musicVol", Value(-1.0));
  record->set("sfxVol", Value(std::nan("")));
  record->set("ambientVol", Value("loud"));
  record->set("percentage", Value(2.5));
  record->set("storyChapter", Value(true));
  record->set("hintsOn", Value(0));
  auto tut = std::make_shared<Array>();
  tut->setKey("1", Value(true));
  // Grown to this key, the list would need a hundred million entries, so keys beyond the limit are
  // dropped. The key "x" is no index and is skipped. What remains is the flag at 1 with a gap at
  // 0, hence the size of 2 below.
  tut->setKey("100000000", Value(true));
  tut->setKey("x", Value(true));
  record->set("shownTut", tut);
  auto areas = record->get("areaData").asArray();
  areas->setKey("4000000000", Object::anonymous());
  areas->dense[1].asObject()->set("info", Value("many"));
  areas->dense[2] = Value(7);

  rt::TraceCapture traces;
  auto read = SaveData::fromValue(record);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->musicVol, 1);
  EXPECT_EQ(read->sfxVol, 1);
  EXPECT_EQ(read->ambientVol, 1);
  EXPECT_EQ(read->percentage, 0u);
  EXPECT_EQ(read->storyChapter, 0);
  EXPECT_TRUE(read->hintsOn);
  EXPECT_EQ(read->shownTut.size(), 2u);
  EXPECT_TRUE(read->shownTut.get(1));
  EXPECT_EQ(read->areaData->size(), 18u);
  // A member of the wrong type is left out of its row, and a row that is no object at all becomes
  // an empty one. The rows after it keep their positions, so the list still has 18.
  EXPECT_EQ(read->areaData->at(1).find("info"), nullptr);
  EXPECT_TRUE(read->areaData->at(2).fields.empty());
  EXPECT_TRUE(traces.contains("[SaveData.fromValue] entries past 4096 of shownTut dropped"));
  EXPECT_TRUE(traces.contains("[SaveData.fromValue] entries past 4096 of areaData dropped"));

  EXPECT_EQ(SaveData::fromValue(Object::anonymous()), nullptr);
  EXPECT_EQ(SaveData::fromValue(Value::null()), nullptr);
  // A record that lacks members keeps their defaults.
  auto bare = SaveData::fromValue(Object::typed(std::string(SaveData::ALIAS), {}));
  ASSERT_TRUE(bare);
  EXPECT_EQ(*bare, SaveData());
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// A store folder on a small file system of its own (a tmpfs of 64 KiB),
// mounted for the test and gone after it; the test is skipped where
// mounting is not allowed.
class FullDisk : public RegistryTest {
 protected:
  void SetUp() override {
    disk = storeDir / "disk";
    std::filesystem::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    mounted = true;
    rt::store::setDataDirectory(disk);
    rt::store::resetStores();
    rt::app::setNoticeSink([this](const std::string& title, const std::string& text) {
      notices.push_back(title + ": " + text);
    });
  }
  void TearDown() override {
    rt::app::setNoticeSink({});
    rt::store::resetStores();
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }
  // Takes what room is left.
  void fill() const {
    std::ofstream out(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  static std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path disk;
  bool mounted = false;
  std::vector<std::string> notices;
};

// A save on a full disk: the player is told once (not at every later
// save), the game goes on, and the stored file is as it was.
TEST_F(FullDisk, aFailedSaveIsToldOnceAndTheStoredFileIsKept) {
  GameData::setSaveSlotID(1);
  GameData::saveToSlot();
  const auto file = disk / "ZandermoorSave.zmstore";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto before = bytesOf(file);
  EXPECT_TRUE(notices.empty());

  fill();
  changeEverything(tables);
  GameData::saveToSlot();
  GameData::saveToSlot();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(SaveData::SAVE_FAILED_TITLE), std::string::npos) << notices[0];
  EXPECT_EQ(bytesOf(file), before) << "the stored file is kept";
  EXPECT_FALSE(std::filesystem::exists(disk / "ZandermoorSave.zmstore.bak") &&
               bytesOf(disk / "ZandermoorSave.zmstore.bak") != before)
      << "no partial backup replaces it";
}

}  // namespace
}  // namespace zmtest
