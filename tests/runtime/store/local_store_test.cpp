// The local store: one object per name, atomic flushes with a backup, damaged
// files set aside, and where the files live.
#include "runtime/store/local_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"
#include "runtime/files/files.h"
#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;
using rt::amf::Value;
using rt::store::getLocal;

// A file that cannot be opened gives an empty vector and no error, so comparing the result with
// non-empty bytes also proves that the file exists.
std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces whatever the file held; an empty `bytes` leaves a file of length zero.
void spill(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The store's value as the next run of the program sees it.
std::shared_ptr<rt::store::LocalStore> nextRun(std::string_view name) {
  // Without the reset, getLocal would return the object still in memory and the test would never
  // look at the disk.
  rt::store::resetStores();
  return getLocal(name);
}

// Gives each test its own empty folder and no loaded stores. The data directory, the loaded stores
// and the crash point are shared by the whole process, so both ends of the fixture set them.
class Store : public ::testing::Test {
 protected:
  Store() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // literal. `dir` copies the text before the array goes away.
    char tmpl[] = "/tmp/zm-store-XXXXXX";
    dir = mkdtemp(tmpl);
    rt::store::setDataDirectory(dir);
    rt::store::resetStores();
  }
  ~Store() override {
    // A failed ASSERT leaves a test at once, perhaps with a crash point still set; clearing it
    // here keeps the next test's flushes whole.
    rt::store::testing::setCrashPoint(rt::store::testing::CrashPoint::None);
    rt::store::setDataDirectory({});
    rt::store::resetStores();
    fs::remove_all(dir);
  }
  // The path of store "S" or of a file beside it: file(".bak") is S.zmstore.bak in the test's
  // folder.
  fs::path file(std::string_view suffix = "") const { return dir / ("S.zmstore" + std::string(suffix)); }
  // Gives nullopt when the store has no integer "n", so one comparison tells an empty store from a
  // wrong number.
  static std::optional<int> n(const rt::store::LocalStore& s) { return s.dataPtr()->get("n").asInt(); }

  fs::path dir;
  // Captures for the whole test; a test that loops over cases clears it, or a line from an earlier
  // case would satisfy a later check.
  rt::TraceCapture trace;
};

TEST_F(Store, OneStoreObjectPerNameForTheRun) {
  auto a = getLocal("S");
  EXPECT_EQ(getLocal("S"), a);
  EXPECT_NE(getLocal("T"), a);
  EXPECT_TRUE(a->data().isDynamic());
  EXPECT_TRUE(a->data().dynamicMembers().empty());
  a->data().set("n", 1);  // in memory for the run, not on disk
  EXPECT_EQ(n(*getLocal("S")), 1);
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Store, TwoFlushesReadBackAndTheFirstStaysAsTheBackup) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  s->data().set("n", 2);
  s->data().set("name", "two");
  ASSERT_TRUE(s->flush());
  auto again = nextRun("S");
  // `s` is still held here, so the new object cannot sit at the old address and the two pointers
  // differ only if the store was really loaded anew.
  EXPECT_NE(again, s);
  EXPECT_EQ(n(*again), 2);
  EXPECT_EQ(again->data().get("name"), Value("two"));
  auto backup = slurp(file(".bak"));
  // A span owns no bytes, so `backup` is a named variable that outlives its use.
  std::span<const std::uint8_t> payload;
  std::string error;
  ASSERT_TRUE(rt::store::unpackFile(backup, payload, error)) << error;
  auto old = rt::amf::decode(payload);
  ASSERT_TRUE(old);
  ASSERT_EQ(old->type(), rt::amf::Type::Object);
  EXPECT_EQ(std::get<std::shared_ptr<rt::amf::Object>>(old->payload())->get("n"), Value(1));
  EXPECT_FALSE(fs::exists(file(".tmp")));
}

// A flush writes only what the next start can read: data that the reader
// would refuse (here nested past its 128 levels) is not written, and the
// stored file stays as it was, so no slot is lost by a save.
TEST_F(Store, AFlushNeverReplacesTheFileWithDataThatWouldNotReadBack) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  const auto before = slurp(file());
  auto deep = std::make_shared<rt::amf::Array>();
  // `deep` keeps the outermost array while `inner` walks down. After 200 rounds there are 201
  // arrays, each but the last holding the next one, well past the 128 levels.
  auto inner = deep;
  for (int i = 0; i < 200; ++i) {
    auto next = std::make_shared<rt::amf::Array>();
    inner->dense.push_back(next);
    inner = next;
  }
  s->data().set("deep", Value(deep));
  const auto status = s->flush();
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("would not read back"), std::string::npos) << status.error;
  EXPECT_NE(status.error.find("the stored file is kept as it was"), std::string::npos) << status.error;
  // Checks the bytes first and then the value: the refused flush must neither rewrite the file nor
  // leave one that reads differently.
  EXPECT_EQ(slurp(file()), before);
  EXPECT_EQ(n(*nextRun("S")), 1);
}

// The store that a start reads is the store it writes back and reads again:
// the round trip on a store holding the input the fuzzer found (a number
// vector's marker naming a deep array) ends with it refused at the first
// read and set aside, never half-read and saved into a file the next start
// refuses.
TEST_F(Store, AStoreTheReaderTakesReadsBackAfterAFlush) {
  std::vector<std::uint8_t> payload = {0x0a, 0x0b, 0x01, 0x03, 0x61};
  for (int i = 0; i < 39; ++i) payload.insert(payload.end(), {0x09, 0x03, 0x01});
  payload.insert(payload.end(), {0x09, 0x01, 0x01, 0x03, 0x62});
  for (int i = 0; i < 24; ++i) payload.insert(payload.end(), {0x09, 0x03, 0x01});
  payload.insert(payload.end(), {0x0f, 0x02, 0x01});
  // packFile puts a matching header around the payload, so the refusal has to come from decoding
  // the payload and not from the header checks.
  spill(file(), rt::store::packFile(payload));
  auto s = nextRun("S");
  EXPECT_TRUE(s->data().dynamicMembers().empty()) << "refused, not half-read";
  EXPECT_TRUE(fs::exists(file(".damaged")));
  // Setting the file aside frees the name, so this flush is allowed and starts a new file from the
  // empty store.
  s->data().set("n", 3);
  ASSERT_TRUE(s->flush());
  EXPECT_EQ(n(*nextRun("S")), 3);
}

// Compares the whole file byte for byte, so a change to the header, the checksum or the encoding
// fails here even if the code could still read its own output.
TEST_F(Store, TheFileIsTheHeaderAndTheAmf3OfData) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  // The worked example of docs/store-format.md.
  EXPECT_EQ(slurp(file()), (std::vector<std::uint8_t>{0x5A, 0x4D, 0x53, 0x54, 0x00, 0x01, 0x00, 0x00,
                                                      0x00, 0x00, 0x00, 0x08, 0xC8, 0xF5, 0x17, 0x15,
                                                      0x0A, 0x0B, 0x01, 0x03, 0x6E, 0x04, 0x01, 0x01}));
}

TEST_F(Store, ACrashDuringAFlushLeavesTheOldDataReadable) {
  using rt::store::testing::CrashPoint;
  // The second round starts on the files the first one left, with n at 3, so it first saves n = 1
  // again to have a known old value.
  for (CrashPoint at : {CrashPoint::AfterTemporaryWrite, CrashPoint::AfterBackup}) {
    SCOPED_TRACE(static_cast<int>(at));
    auto s = nextRun("S");
    s->data().set("n", 1);
    ASSERT_TRUE(s->flush());
    s->data().set("n", 2);
    rt::store::testing::setCrashPoint(at);
    EXPECT_FALSE(s->flush());
    // Cleared before the next run, so that the flush of n = 3 further down can complete.
    rt::store::testing::setCrashPoint(CrashPoint::None);
    auto after = nextRun("S");
    EXPECT_EQ(n(*after), 1);
    // The next flush goes through, over the stale temporary file.
    after->data().set("n", 3);
    ASSERT_TRUE(after->flush());
    EXPECT_EQ(n(*nextRun("S")), 3);
  }
}

TEST_F(Store, ADamagedFileIsReportedSetAsideAndNeverOverwritten) {
  auto good = [] {
    auto o = rt::amf::Object::anonymous();
    o->set("n", 1);
    return rt::store::packFile(rt::amf::encode(Value(o)));
  }();
  auto flipped = good;
  // Changes one bit of the last payload byte and leaves the header alone, so the stored checksum
  // no longer fits.
  flipped.back() ^= 0x40;
  auto newer = good;
  newer[5] = 2;
  // Each damage has its own reason text, so a case cannot pass because some other check refused
  // the file. The cut payload, for example, loses two bytes while its header still promises 8.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"not ours", {'h', 'e', 'l', 'l', 'o'}, "the magic \"ZMST\" is missing"},
      {"short header", {'Z', 'M', 'S', 'T', 0, 1}, "ends inside its header"},
      {"cut payload", std::vector<std::uint8_t>(good.begin(), good.end() - 2),
       "the header gives 8 payload bytes"},
      {"checksum", flipped, "the checksum does not match"},
      {"newer version", newer, "format version 2"},
      {"bad AMF3", rt::store::packFile(std::vector<std::uint8_t>{0x0A, 0x0B, 0x01, 0x03}), "payload byte"},
      {"not an object", rt::store::packFile(std::vector<std::uint8_t>{0x04, 0x01}), "not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A .damaged file left by the case before would push this one to another name, and the
    // comparison below would read the wrong file.
    fs::remove_all(dir);
    fs::create_directories(dir);
    spill(file(), c.bytes);
    trace.clear();
    auto s = nextRun("S");
    EXPECT_TRUE(s->data().dynamicMembers().empty());
    // On failure this prints the first trace line, if there is one, to show what was reported
    // instead.
    EXPECT_TRUE(trace.contains("is damaged")) << (trace.lines().empty() ? "" : trace.lines()[0]);
    EXPECT_TRUE(trace.contains(c.reason)) << (trace.lines().empty() ? "" : trace.lines()[0]);
    EXPECT_EQ(slurp(file(".damaged")), c.bytes);
    s->data().set("n", 5);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(slurp(file(".damaged")), c.bytes);
    EXPECT_EQ(n(*nextRun("S")), 5);
  }
  // A second damaged file takes the next free name.
  spill(file(), {'x'});
  // The last case left its .damaged file in the folder, so that name is taken. The read itself
  // moves the file; the returned store is not needed.
  nextRun("S");
  EXPECT_EQ(slurp(file(".damaged-2")), (std::vector<std::uint8_t>{'x'}));
}

TEST_F(Store, ADamagedFileFallsBackToTheBackup) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  s->data().set("n", 2);
  ASSERT_TRUE(s->flush());
  // Spoils only the main file. The backup holds the flush before the last, so the store comes back
  // with n = 1 and not 2.
  spill(file(), {'Z', 'M', 'S', 'T', 9});
  auto after = nextRun("S");
  EXPECT_EQ(n(*after), 1);
  EXPECT_TRUE(trace.contains("read the backup"));
  EXPECT_TRUE(fs::exists(file(".damaged")));
}

TEST_F(Store, AFlushThatCannotWriteReportsWhy) {
  // The data directory is a file.
  spill(dir / "plain", {1});
  // A path that goes through a regular file cannot be created by any user, root included, which
  // permission bits would not ensure.
  rt::store::setDataDirectory(dir / "plain" / "inner");
  auto s = nextRun("S");
  s->data().set("n", 1);
  auto status = s->flush();
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("cannot make the folder"), std::string::npos) << status.error;
  EXPECT_TRUE(trace.contains("[LocalStore.flush] S: cannot make the folder"));
}

// Differs from a damaged file: damaged bytes were read and can be set aside, after which saving
// goes on. Here nothing could be read, so the flush refuses and the entry stays in place.
TEST_F(Store, AFileThatCannotBeReadIsNotReplaced) {
  fs::create_directories(file());  // a folder where the file belongs
  auto s = nextRun("S");
  EXPECT_TRUE(trace.contains("cannot read"));
  s->data().set("n", 1);
  auto status = s->flush();
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("not replacing"), std::string::npos) << status.error;
  EXPECT_TRUE(fs::is_directory(file()));
}

// A store file that is no store file at all: it is never read past its cap,
// never blocks, never leads out of the folder, and is never saved over; the
// trace names it, says why and that saving is off.
TEST_F(Store, AHostileFileInThePlaceOfTheStoreIsLeftAloneAndStopsSavingWithAReason) {
  zmtest::ScratchFolder elsewhere;
  const fs::path victim = elsewhere.file("victim", "precious");
  // One byte past the cap, the smallest size that must be refused.
  const auto big = rt::files::capFor(rt::files::Kind::Store).bytes + 1;
  struct Case {
    const char* what;
    // Returns void because the ASSERT macros need that. A failed ASSERT inside ends only the
    // planting, not the test.
    std::function<void(const fs::path&)> plant;
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a FIFO)"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "(a folder)"},
      {"over the cap",
       [big](const fs::path& p) {
         // Creates the empty file that truncate then stretches to the size wanted, without writing
         // that many bytes.
         spill(p, {});
         ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(big)), 0);
       },
       "over the 64 MiB cap for a store file"},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "leads outside"},
      {"a link out of the folder", [&](const fs::path& p) { fs::create_symlink(victim, p); },
       "leads outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With a backup the store loads n = 7 from it, yet saving must stay off all the same, because
    // the main file is still unread.
    for (bool withBackup : {false, true}) {
      fs::remove_all(dir);
      fs::create_directories(dir);
      if (withBackup) {
        auto o = rt::amf::Object::anonymous();
        o->set("n", 7);
        spill(file(".bak"), rt::store::packFile(rt::amf::encode(Value(o))));
      }
      c.plant(file());
      // symlink_status looks at the link itself and not at its target, so a link replaced by a
      // regular file would show in the comparison after the flush.
      const auto before = fs::symlink_status(file()).type();
      trace.clear();
      // Opening a FIFO that has no writer can block, and /dev/zero never ends; the watchdog is
      // there for a read that does not return.
      zmtest::NoHang watchdog;
      auto s = nextRun("S");
      EXPECT_EQ(n(*s), withBackup ? std::optional<int>(7) : std::nullopt);
      EXPECT_TRUE(trace.contains("[LocalStore.getLocal] S: cannot read " + file().string() + ": "));
      EXPECT_TRUE(trace.contains(c.reason));
      EXPECT_TRUE(trace.contains("will not be saved until it can be read"));
      s->data().set("n", 8);
      const auto status = s->flush();
      EXPECT_FALSE(status);
      EXPECT_NE(status.error.find("not replacing the stored file: cannot read " + file().string()),
                std::string::npos)
          << status.error;
      EXPECT_NE(status.error.find(c.reason), std::string::npos) << status.error;
      EXPECT_EQ(fs::symlink_status(file()).type(), before);
    }
  }
  EXPECT_EQ(slurp(victim), (std::vector<std::uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

TEST_F(Store, AFlushNeverWritesThroughALinkPlantedAtATemporaryName) {
  zmtest::ScratchFolder elsewhere;
  const fs::path victim = elsewhere.file("victim", "precious");
  auto s = getLocal("S");
  // Planted after the store was read: at the plain name and at the pattern's own text.
  fs::create_symlink(victim, file(".tmp"));
  fs::create_symlink(victim, file(".tmp-XXXXXX"));
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  s->data().set("n", 2);
  // The second flush finds a stored file to replace, so the backup step runs with the links in
  // place too.
  ASSERT_TRUE(s->flush());
  EXPECT_EQ(slurp(victim), (std::vector<std::uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
  EXPECT_EQ(n(*nextRun("S")), 2);
  // Asks about the entry itself: a planted link moved into the store's place would fail here
  // although reading through it might work.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
}

TEST_F(Store, ATemporaryFileLeftByACrashIsPrivateAndRemovedOnTheNextRead) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  rt::store::testing::setCrashPoint(rt::store::testing::CrashPoint::AfterTemporaryWrite);
  EXPECT_FALSE(s->flush());
  rt::store::testing::setCrashPoint(rt::store::testing::CrashPoint::None);
  std::vector<fs::path> temps;
  // The end of the temporary name is not known beforehand, so the folder is searched by prefix.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("S.zmstore.tmp-")) temps.push_back(e.path());
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(temps[0])));
  // Exactly read and write for the owner, since the file holds the player's data; the mask covers
  // the special bits as well.
  EXPECT_EQ(fs::status(temps[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  trace.clear();
  // Reading the store is what cleans up; no flush is needed.
  nextRun("S");
  EXPECT_FALSE(fs::exists(temps[0]));
  EXPECT_TRUE(trace.contains("removed the temporary file of a flush cut short: " + temps[0].string()));
}

TEST_F(Store, DataOverTheCapIsNeverWrittenSoEveryStoreWrittenReadsBack) {
  auto s = getLocal("S");
  s->data().set("n", 1);
  ASSERT_TRUE(s->flush());
  // The string alone fills the cap exactly; the encoding and header around it push the file over.
  s->data().set("big", std::string(rt::files::capFor(rt::files::Kind::Store).bytes, 'x'));
  const auto status = s->flush();
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("over the 64 MiB cap for a store file; nothing was written"), std::string::npos)
      << status.error;
  EXPECT_EQ(n(*nextRun("S")), 1);
  // The first flush had nothing to back up, and the refused one must stop before it makes a
  // backup.
  EXPECT_FALSE(fs::exists(file(".bak")));
}

// A store's name becomes part of its file name, so separators and leading dots are refused with an
// exception. Dots, digits, underscores and hyphens within a name are fine.
TEST_F(Store, StoreNamesAreChecked) {
  for (const char* bad : {"", ".hidden", "a/b", "..", "x y", "a\\b"}) {
    EXPECT_THROW(getLocal(bad), std::invalid_argument) << bad;
  }
  EXPECT_NO_THROW(getLocal("ZandermoorSave"));
  EXPECT_NO_THROW(getLocal("slot_1.v2-b"));
}

// Sets an environment variable for as long as the object lives, then puts the earlier state back,
// including not being set at all. A null value unsets the variable, while "" sets it to empty.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Env() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(Store, TheDataDirectoryComesFromTheSettingOrTheEnvironment) {
  // The fixture has set a directory; clearing it leaves the answer to the environment alone.
  rt::store::setDataDirectory({});
  // ZM_DATA_DIR is taken as it stands; the other two get a folder name added. An empty ZM_DATA_DIR
  // counts as unset, a relative XDG_DATA_HOME is passed over for HOME, and with nothing set the
  // path is empty.
  struct Case {
    const char* zm;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/zm", "/xdg", "/home/p", "/data/zm"},
      {nullptr, "/xdg", "/home/p", "/xdg/zandermoor"},
      {"", "/xdg", "/home/p", "/xdg/zandermoor"},
      {nullptr, "relative", "/home/p", "/home/p/.local/share/zandermoor"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/zandermoor"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    Env zm("ZM_DATA_DIR", c.zm);
    Env xdg("XDG_DATA_HOME", c.xdg);
    Env home("HOME", c.home);
    EXPECT_EQ(rt::store::dataDirectory(), fs::path(c.expected)) << c.expected;
  }
  // These last to the end of the test, so the store below has no folder to fall back on and its
  // flush must fail with a trace.
  Env home("HOME", nullptr);
  Env xdg("XDG_DATA_HOME", nullptr);
  Env zm("ZM_DATA_DIR", nullptr);
  auto s = nextRun("S");
  EXPECT_FALSE(s->flush());
  EXPECT_TRUE(trace.contains("no data directory"));
  rt::store::setDataDirectory(dir);
  EXPECT_EQ(rt::store::dataDirectory(), dir);
}

}  // namespace
