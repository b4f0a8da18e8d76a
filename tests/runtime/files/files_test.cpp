// Reading outside files: only regular files, never past the cap, never
// outside the root (links included), never blocking; both ways of resolving
// a path beneath its root.
#include "runtime/files/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;
using rt::files::Cap;
using rt::files::Fault;
using rt::files::Kind;

// Lets a failed comparison print words instead of a bare enum value. The switch has no default, so
// a compiler that checks enum switches can point at a fault added later.
const char* faultName(Fault f) {
  switch (f) {
    case Fault::None:
      return "none";
    case Fault::Missing:
      return "missing";
    case Fault::NotRegular:
      return "not regular";
    case Fault::TooLarge:
      return "too large";
    case Fault::Outside:
      return "outside";
    case Fault::Unreadable:
      return "unreadable";
  }
  return "?";
}

// Eight bytes put the boundary within easy reach: "12345678" fits exactly, and a file of
// kSmall.bytes + 1 = 9 bytes is one over. The text ends up in the error, as in "over the 8 bytes
// cap for a test file".
constexpr Cap kSmall{8, "a test file"};

// Runs every case with the kernel resolving beneath the root and again with
// the real-path check a kernel without openat2 gets.
class FilesBeneath : public ::testing::TestWithParam<bool> {
 protected:
  // Picks the way of resolving first, then builds the tree. outside.txt and elsewhere/ are
  // siblings of root, so a link through ".." leaves root but stays in the scratch folder.
  FilesBeneath() {
    rt::files::testing::setKernelResolve(GetParam());
    root = scratch.folder("root");
    scratch.file("outside.txt", "secret");
    scratch.file("elsewhere/c.txt", "sea");
    scratch.file("root/a.txt", "hello");
    scratch.file("root/sub/b.txt", "bee");
    scratch.file("root/exact", "12345678");
    scratch.sparse("root/big", kSmall.bytes + 1);
    scratch.fifo("root/fifo");
    scratch.folder("root/folder");
    // A relative target counts from the folder holding the link: "sub/b.txt" stays in root, while
    // "../outside.txt" climbs out of it.
    scratch.link("root/inlink", "sub/b.txt");
    scratch.link("root/zero", "/dev/zero");
    scratch.link("root/secret", "../outside.txt");
    scratch.link("root/abs", scratch / "outside.txt");
    scratch.link("root/dirlink", "../elsewhere");
    scratch.link("root/dangling", "nothing-here");
    // Points at itself, so following it never arrives; the case below expects Unreadable here, not
    // Missing.
    scratch.link("root/loop", "loop");
  }
  // The setting outlives the fixture, so it goes back to true for tests that call readBeneath
  // without choosing a way.
  ~FilesBeneath() override { rt::files::testing::setKernelResolve(true); }

  zmtest::ScratchFolder scratch;
  fs::path root;
};

TEST_P(FilesBeneath, givesRegularFilesInsideTheRootAndRefusesEverythingElseNamingTheFile) {
  struct Case {
    std::string relative;
    Fault fault;
    std::string content;  // when read; otherwise a piece of the reason
  };
  // The explicit length 7 in the NUL case keeps all of "a.txt", the NUL and "x". Without it the
  // string would end at "a.txt", a file that reads well.
  const Case cases[] = {
      {"a.txt", Fault::None, "hello"},
      {"sub/b.txt", Fault::None, "bee"},
      {"inlink", Fault::None, "bee"},
      {"exact", Fault::None, "12345678"},
      {"big", Fault::TooLarge, "9 bytes, over the 8 bytes cap for a test file"},
      {"fifo", Fault::NotRegular, "not a regular file (a FIFO)"},
      {"folder", Fault::NotRegular, "not a regular file (a folder)"},
      {"zero", Fault::Outside, "leads outside"},
      {"secret", Fault::Outside, "leads outside"},
      {"abs", Fault::Outside, "leads outside"},
      {"dirlink/c.txt", Fault::Outside, "leads outside"},
      {"../outside.txt", Fault::Outside, "leads outside"},
      {(scratch / "outside.txt").string(), Fault::Outside, "leads outside"},
      {"none.txt", Fault::Missing, "no such file"},
      {"dangling", Fault::Missing, "no such file"},
      {"a.txt/more", Fault::Missing, "no such file"},
      {"loop", Fault::Unreadable, "symbolic links"},
      {"", Fault::Missing, "not a file name"},
      {std::string("a.txt\0x", 7), Fault::Missing, "not a file name"},
  };
  // Stays alive through the loop: opening a FIFO that has no writer can block, and reading
  // /dev/zero never ends.
  zmtest::NoHang watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const auto read = rt::files::readBeneath(root, c.relative, kSmall);
    EXPECT_EQ(faultName(read.fault), std::string(faultName(c.fault))) << read.error;
    if (c.fault == Fault::None) {
      EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.content);
      EXPECT_TRUE(read.error.empty()) << read.error;
      continue;
    }
    EXPECT_TRUE(read.bytes.empty());
    // The error must start with the full path, cut at the first NUL: "a.txt\0x" gives
    // "<root>/a.txt: ". Without a NUL, find returns npos and substr keeps the whole name. An
    // absolute name replaces root under operator/, so that case expects the outside path itself.
    const std::string named = (root / c.relative.substr(0, c.relative.find('\0'))).string() + ": ";
    // rfind with position 0 tries just the start of the string, so a result of 0 means "begins
    // with".
    EXPECT_EQ(read.error.rfind(named, 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.content), std::string::npos) << read.error;
  }
}

TEST_P(FilesBeneath, anOpenFileIsTheOneCheckedAndKnowsItsSize) {
  auto opened = rt::files::openBeneath(root, "sub/b.txt", kSmall);
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_EQ(opened.file.size(), 3u);
  // The zero fill leaves a terminator after the three bytes read, which the std::string built from
  // buf relies on.
  char buf[8] = {};
  EXPECT_EQ(::read(opened.file.fd(), buf, sizeof buf), 3);
  EXPECT_EQ(std::string(buf), "bee");
  const auto refused = rt::files::openBeneath(root, "secret", kSmall);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.file.fd(), -1);
}

// The reason names the file asked for beneath the absent root, not just the root.
TEST_P(FilesBeneath, aMissingRootIsAMissingFile) {
  const auto read = rt::files::readBeneath(scratch / "no-root", "a.txt", kSmall);
  EXPECT_EQ(read.fault, Fault::Missing);
  EXPECT_EQ(read.error.rfind((scratch / "no-root" / "a.txt").string() + ": ", 0), 0u) << read.error;
}

// Runs the suite with false ("realPath") and true ("kernel"). GoogleTest expands instantiations
// when the tests are registered to run, so the TEST_P further down is covered as well.
INSTANTIATE_TEST_SUITE_P(ByKernelAndByRealPath, FilesBeneath, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "kernel" : "realPath";
                         });

TEST_P(FilesBeneath, theWatcherHearsOfEveryFileAskedForAndWhetherItWasThere) {
  std::vector<std::pair<std::string, bool>> heard;
  // The callback holds references to locals of this test, so it has to be taken off again, with an
  // empty function, before they go away.
  rt::files::watchOpens([&](const fs::path& at, std::string_view relative, bool found) {
    EXPECT_EQ(at, root);
    heard.emplace_back(std::string(relative), found);
  });
  rt::files::readBeneath(root, "a.txt", kSmall);
  rt::files::readBeneath(root, "nothing.txt", kSmall);
  rt::files::readBeneath(root, "big", kSmall);     // there, but over the cap
  rt::files::openBeneath(root, "folder", kSmall);  // there, but no file
  rt::files::watchOpens({});
  rt::files::readBeneath(root, "sub/b.txt", kSmall);  // nobody listens any more
  // Comparing whole vectors also checks the order, that each request is heard once, and that the
  // read after the watcher was removed is absent.
  const std::vector<std::pair<std::string, bool>> expected{
      {"a.txt", true}, {"nothing.txt", false}, {"big", true}, {"folder", true}};
  EXPECT_EQ(heard, expected);
}

TEST(FilesByPath, followsLinksButReadsOnlyRegularFilesWithinTheCap) {
  zmtest::ScratchFolder scratch;
  scratch.file("real.txt", "text");
  struct Case {
    fs::path path;
    Fault fault;
    std::string content;
  };
  // No root applies here, so a link to /dev/zero is refused for what it leads to (NotRegular),
  // where the same link beneath a root is Outside.
  const Case cases[] = {
      {scratch / "real.txt", Fault::None, "text"},
      {scratch.link("link.txt", scratch / "real.txt"), Fault::None, "text"},
      {scratch.fifo("script.fifo"), Fault::NotRegular, "(a FIFO)"},
      {scratch.folder("dir"), Fault::NotRegular, "(a folder)"},
      {"/dev/zero", Fault::NotRegular, "(a character device)"},
      {scratch.link("zero", "/dev/zero"), Fault::NotRegular, "(a character device)"},
      {scratch.sparse("huge", kSmall.bytes + 1), Fault::TooLarge, "over the 8 bytes cap"},
      {scratch / "none", Fault::Missing, "no such file"},
      {"", Fault::Missing, "not a file name"},
      // Its size says 0, and it holds more than the cap: the read stops there.
      {"/proc/self/status", Fault::TooLarge, "grew past the 8 bytes cap for a test file"},
  };
  zmtest::NoHang watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const auto read = rt::files::readPath(c.path, kSmall);
    EXPECT_EQ(faultName(read.fault), std::string(faultName(c.fault))) << read.error;
    if (c.fault == Fault::None) {
      EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.content);
    } else {
      // For the empty path the expected start is just ": ".
      EXPECT_EQ(read.error.rfind(c.path.string() + ": ", 0), 0u) << read.error;
      EXPECT_NE(read.error.find(c.content), std::string::npos) << read.error;
    }
  }
  // With room for 1 MiB the same file is read whole, which shows that its reported size of 0 is
  // not taken as its length.
  const auto whole = rt::files::readPath("/proc/self/status", {1 << 20, "a test file"});
  ASSERT_TRUE(whole) << whole.error;
  EXPECT_NE(std::string(whole.bytes.begin(), whole.bytes.end()).find("Name:"), std::string::npos);
}

TEST(FileCaps, aFileOverTheCapOfItsKindIsRefusedBeforeAnyOfItIsRead) {
  zmtest::ScratchFolder scratch;
  struct Case {
    const char* name;
    Kind kind;
    const char* cap;
  } cases[] = {
      {"save.zmstore", Kind::Store, "64 MiB cap for a store file"},
      {"script.txt", Kind::InputScript, "16 MiB cap for an input script"},
      {"talk/Harper.json", Kind::Movie, "64 MiB cap for a movie"},
      {"img/back.png", Kind::Picture, "64 MiB cap for a PNG picture"},
      {"img/back.xml", Kind::XmlDescription, "32 MiB cap for an XML description"},
      {"img/areas/dockVrim.amf", Kind::AmfData, "64 MiB cap for AMF3 data"},
      {"audio/sfx/click 1.mp3", Kind::Sound, "256 MiB cap for a sound"},
      {"assets-vid-flv/intro.flv", Kind::Video, "1 GiB cap for a video"},
      {"talk/Harper", Kind::Other, "64 MiB cap for an asset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cap = rt::files::capFor(c.kind);
    // One byte over is the smallest length that must be refused. For a video that is 1073741825
    // bytes, and the error must start with the path, ": " and that number.
    scratch.sparse(c.name, cap.bytes + 1);
    // A read would take the cap in memory; the refusal comes from the size alone.
    const auto read = rt::files::readBeneath(scratch.path(), c.name, cap);
    EXPECT_EQ(read.fault, Fault::TooLarge);
    EXPECT_NE(read.error.find(c.cap), std::string::npos) << read.error;
    EXPECT_EQ(read.error.rfind((scratch / c.name).string() + ": " + std::to_string(cap.bytes + 1), 0), 0u)
        << read.error;
  }
}

// Case does not matter ("A.PNG"), the last ending decides ("a.png.txt" is Other), and "rawwav"
// counts as a sound although it has no dot.
TEST(FileCaps, theKindOfAnAssetComesFromTheEndingOfItsName) {
  struct Case {
    const char* name;
    Kind kind;
  } cases[] = {
      {"img/a.png", Kind::Picture},
      {"img/A.PNG", Kind::Picture},
      {"img/a.xml", Kind::XmlDescription},
      {"img/areas/d/dExam.amf", Kind::AmfData},
      {"talk/Harper.json", Kind::Movie},
      {"audio/sfx/click 1.mp3", Kind::Sound},
      {"a.ogg", Kind::Sound},
      {"a.m4a", Kind::Sound},
      {"voice.wav", Kind::Sound},
      {"rawwav", Kind::Sound},
      {"v/intro.flv", Kind::Video},
      {"v/intro.mp4", Kind::Video},
      {"v/intro.webm", Kind::Video},
      {"talk/Harper", Kind::Other},
      {"img/a.png.txt", Kind::Other},
      {"", Kind::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(rt::files::kindFor(c.name)), static_cast<int>(c.kind)) << c.name;
}

// A unit is used when it divides the size evenly: 1536 * 1024 bytes is one and a half MiB, so it
// stays "1536 KiB", and 300 stays in bytes.
TEST(FileCaps, sizesReadAsTheLargestWholeUnit) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {{1, "1 byte"},         {300, "300 bytes"},
               {2048, "2 KiB"},       {1536 * 1024, "1536 KiB"},
               {64u << 20, "64 MiB"}, {std::uint64_t{1} << 30, "1 GiB"}};
  for (const auto& c : cases) EXPECT_EQ(rt::files::sizeText(c.bytes), c.text);
}

}  // namespace
