// Asset sources over a temporary folder: paths, escaping, containment, whole
// reads, sounds by ending and the static facade.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "runtime/core/trace.h"
#include "runtime/files/files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/recording_mixer.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using zmtest::FakeSound;

// Works in a folder of its own for each test. The install directory of FileAssetSource and the
// current source of AssetManager are static and outlive a test, so the destructor puts the first
// back and clears the second; otherwise later tests in the same process would inherit them.
class AssetSourceTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the running test's name, so tests run in parallel
  // processes do not share files. GoogleTest sets the current test before it builds the fixture,
  // so the name is available here.
  AssetSourceTest()
      : dir(fs::temp_directory_path() /
            ("zm-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        savedInstall(FileAssetSource::installDirectory()) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AssetSourceTest() override {
    FileAssetSource::setInstallDirectory(savedInstall);
    AssetManager::setAssetSource(nullptr);
    fs::remove_all(dir);
  }
  void write(const std::string& rel, const std::string& content) {
    fs::path p = dir / rel;
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of this
    // statement, so the content is in the file before a source reads it.
    std::ofstream(p, std::ios::binary) << content;
  }
  static std::string text(const rt::ByteArray& bytes) {
    return std::string(bytes.bytes().begin(), bytes.bytes().end());
  }
  // The slash at the end is needed because an address is the root and the id joined with nothing
  // between them.
  std::string root() const { return dir.string() + "/"; }

  fs::path dir;
  fs::path savedInstall;
  zmtest::FakeSoundService sound;
};

TEST_F(AssetSourceTest, UnescapedIdIsRootPlusIdWithSpaces) {
  write("audio/sfx/click 1.mp3", "click");
  FileAssetSource source(root(), false);
  EXPECT_EQ(source.addressFor("audio/sfx/click 1.mp3"), root() + "audio/sfx/click 1.mp3");
  auto bytes = source.getByteArray("audio/sfx/click 1.mp3");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(text(*bytes), "click");
  EXPECT_EQ(bytes->position(), 0u);
}

TEST_F(AssetSourceTest, EscapedIdIsAddressedUnderTheInstallDirectory) {
  FileAssetSource::setInstallDirectory(dir);
  write("pack/img/a b%20c+é.xml", "odd name");
  FileAssetSource source("pack/", true);
  const std::string id = "img/a b%20c+é.xml";
  // The slash stays, the space becomes %20, the percent sign %25, the plus %2B and é its two UTF-8
  // bytes %C3%A9. The %20 already in the name therefore turns into %2520, and a single decoding
  // gives %20 back.
  EXPECT_EQ(source.addressFor(id), "app:/pack/img/a%20b%2520c%2B%C3%A9.xml");
  // The address names the file root + id as written, decoded exactly once.
  EXPECT_EQ(FileAssetSource::fileFor(source.addressFor(id)), dir / "pack/img/a b%20c+é.xml");
  auto bytes = source.getByteArray(id);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(text(*bytes), "odd name");
  EXPECT_FALSE(source.getByteArray("img/a b c+é.xml"));  // "%20" is not a space
}

TEST_F(AssetSourceTest, EscapingRoundTrips) {
  // The percent signs are the delicate part: "%zz%4" is escaped to "%25zz%254", and decoding each
  // %25 once returns the starting text.
  const std::string samples[] = {"plain/path.amf", "a b", "100%", "%zz%4", "ü/ñ?#&=", ""};
  for (const auto& s : samples) {
    EXPECT_EQ(FileAssetSource::urlUnescape(FileAssetSource::urlEscape(s)), s) << s;
  }
  EXPECT_EQ(FileAssetSource::urlUnescape("%zz%4"), "%zz%4");  // malformed escapes stay
}

TEST_F(AssetSourceTest, IdsThatLeaveTheRootAreRefused) {
  write("outside.txt", "secret");
  write("root/inside/a..b", "fine");
  // The root is a subfolder of the test folder, so ../outside.txt names a file that does exist;
  // refusal, and not absence, must be what stops it.
  FileAssetSource source(root() + "root/", false);
  // The length 13 covers the 11 characters of inside/a..b, the zero byte and the x. Without it the
  // string would end at the zero byte and name the permitted file.
  const std::string refused[] = {"../outside.txt", "inside/../../outside.txt", "inside/..",
                                 "..", "/etc/hostname", std::string("inside/a..b\0x", 13), ""};
  for (const auto& id : refused) {
    rt::TraceCapture traces;
    EXPECT_FALSE(source.getByteArray(id)) << id;
    EXPECT_TRUE(traces.contains("[FileAssetSource.getByteArray] refused")) << id;
  }
  auto ok = source.getByteArray("inside/a..b");  // ".." inside a name climbs nowhere
  ASSERT_TRUE(ok);
  EXPECT_EQ(text(*ok), "fine");
}

TEST_F(AssetSourceTest, MissingFilesAndFoldersGiveNothing) {
  write("img/x.amf", "x");
  write("empty.bin", "");
  FileAssetSource source(root(), false);
  rt::TraceCapture traces;
  EXPECT_FALSE(source.getByteArray("img/none.amf"));
  EXPECT_FALSE(source.getByteArray("img"));
  EXPECT_TRUE(traces.contains("[FileAssetSource.getByteArray] missing"));
  auto empty = source.getByteArray("empty.bin");
  // An empty file counts as read: the caller gets an array of length 0, where a missing file gives
  // null.
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->length(), 0u);
}

// Every asset is a regular file inside the root within the cap of its kind;
// anything else gives no data, at once, and the trace names the file and why.
TEST_F(AssetSourceTest, HostileFilesGiveNothingAndTheTraceSaysWhy) {
  using rt::files::capFor;
  using rt::files::Kind;
  zmtest::ScratchFolder scratch;
  // With this install directory the escaped root "pack/" and the plain path of tree lead to the
  // same files, so one table of cases serves both modes.
  FileAssetSource::setInstallDirectory(scratch.path());
  const fs::path tree = scratch.folder("pack");
  scratch.file("outside.txt", "secret");
  scratch.file("elsewhere/face.png", "face");
  scratch.fifo("pack/img/fifo.png");
  scratch.folder("pack/img/dir.amf");
  scratch.link("pack/img/secret.png", "../../outside.txt");
  scratch.link("pack/img/passwd.xml", "/etc/passwd");
  scratch.link("pack/img/zero.mp3", "/dev/zero");
  // Here the link is a folder in the middle of the id: faces/face.png reaches a real file in
  // elsewhere, which lies outside pack.
  scratch.link("pack/faces", "../elsewhere");
  scratch.sparse("pack/big.png", capFor(Kind::Picture).bytes + 1);
  scratch.sparse("pack/big.xml", capFor(Kind::XmlDescription).bytes + 1);
  scratch.sparse("pack/big.amf", capFor(Kind::AmfData).bytes + 1);
  scratch.sparse("pack/big.mp3", capFor(Kind::Sound).bytes + 1);
  scratch.sparse("pack/big.flv", capFor(Kind::Video).bytes + 1);
  scratch.sparse("pack/talk/Big", capFor(Kind::Other).bytes + 1);
  struct Case {
    const char* id;
    const char* trace;
  } cases[] = {
      {"img/fifo.png", "missing {}: not a regular file (a FIFO)"},
      {"img/dir.amf", "missing {}: not a regular file (a folder)"},
      {"img/secret.png", "refused {}: leads outside"},
      {"img/passwd.xml", "refused {}: leads outside"},
      {"img/zero.mp3", "refused {}: leads outside"},
      {"faces/face.png", "refused {}: leads outside"},
      {"big.png", "over the 64 MiB cap for a PNG picture"},
      {"big.xml", "over the 32 MiB cap for an XML description"},
      {"big.amf", "over the 64 MiB cap for AMF3 data"},
      {"big.mp3", "over the 256 MiB cap for a sound"},
      {"big.flv", "over the 1 GiB cap for a video"},
      {"talk/Big", "over the 64 MiB cap for an asset"},
  };
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so
  // a source that read before checking would hang on these cases.
  zmtest::NoHang watchdog;
  for (bool escape : {false, true}) {
    FileAssetSource source(escape ? "pack/" : tree.string() + "/", escape);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.id);
      rt::TraceCapture traces;
      EXPECT_FALSE(source.getByteArray(c.id));
      std::string expected = c.trace;
      // The braces stand for the full path of the file, known only at run time. The cap messages
      // have none, so the separate check for the path below covers those.
      if (auto at = expected.find("{}"); at != std::string::npos)
        expected.replace(at, 2, (tree / c.id).string());
      EXPECT_TRUE(traces.contains("[FileAssetSource.getByteArray] ")) << c.id;
      EXPECT_TRUE(traces.contains(expected)) << (traces.lines().empty() ? "" : traces.lines()[0]);
      EXPECT_TRUE(traces.contains((tree / c.id).string())) << c.id;
    }
  }
}

TEST_F(AssetSourceTest, EveryReadIsAFreshArrayAtPositionZero) {
  write("data.bin", std::string("\x01\x02\x03\x04", 4));
  FileAssetSource source(root(), false);
  auto first = source.getByteArray("data.bin");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->readU16(), 0x0102);
  // Reading two bytes has moved the first array's position to 2, and this changes its last byte;
  // were the array shared, the second read would show position 2 or the value 9.
  first->data()[3] = 9;
  auto second = source.getByteArray("data.bin");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->position(), 0u);
  EXPECT_EQ(second->length(), 4u);
  EXPECT_EQ(second->data()[3], 4);
}

// Only the last three characters count, in exact case and without the dot: a/xwav is taken as wav,
// while a/x.WAV and a/x.ogg fall to Mp3.
TEST_F(AssetSourceTest, SoundKindFollowsTheLastThreeCharacters) {
  using rt::sound::Encoding;
  struct Case {
    const char* id;
    Encoding expected;
  } cases[] = {
      {"a/x.mp3", Encoding::Mp3},       {"a/x.wav", Encoding::PcmFloatStereo},
      {"a/xwav", Encoding::PcmFloatStereo}, {"a/x.WAV", Encoding::Mp3},
      {"a/x.wav.mp3", Encoding::Mp3},   {"a/x.ogg", Encoding::Mp3},
  };
  FileAssetSource source(root(), false);
  for (const auto& c : cases) {
    // The file holds its own id, so the text of the fake sound shows which file was read.
    write(c.id, c.id);
    auto s = std::dynamic_pointer_cast<FakeSound>(source.loadSound(c.id));
    ASSERT_TRUE(s) << c.id;
    EXPECT_EQ(s->text, c.id);
    EXPECT_EQ(s->encoding, c.expected) << c.id;
  }
}

TEST_F(AssetSourceTest, SoundsThatCannotBeMadeGiveNothing) {
  write("a/empty.mp3", "");  // the fake decoder refuses empty data
  FileAssetSource source(root(), false);
  rt::TraceCapture traces;
  EXPECT_EQ(source.loadSound("a/none.mp3"), nullptr);
  EXPECT_EQ(source.loadSound("a/empty.mp3"), nullptr);
  EXPECT_TRUE(traces.contains("[AbstractAssetSource.loadSound] cannot decode a/empty.mp3"));
}

TEST_F(AssetSourceTest, SoundListMapsEveryName) {
  write("s/one.mp3", "one");
  write("s/two.wav", "two");
  FileAssetSource source(root(), false);
  auto sounds = source.loadSoundList({{"first", "s/one.mp3"}, {"second", "s/two.wav"}, {"gone", "s/x.mp3"}});
  // The size is checked first because looking up a name with square brackets in a standard map
  // adds a null entry, which would hide that "gone" was never there.
  ASSERT_EQ(sounds.size(), 3u);
  auto first = std::dynamic_pointer_cast<FakeSound>(sounds["first"]);
  auto second = std::dynamic_pointer_cast<FakeSound>(sounds["second"]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text, "one");
  EXPECT_EQ(second->encoding, rt::sound::Encoding::PcmFloatStereo);
  EXPECT_EQ(sounds["gone"], nullptr);
}

TEST_F(AssetSourceTest, TheBaseSourceHasNoFiles) {
  AbstractAssetSource base;
  EXPECT_FALSE(base.getByteArray("anything"));
  EXPECT_EQ(base.loadSound("anything.mp3"), nullptr);
}

TEST_F(AssetSourceTest, FacadeForwardsToTheCurrentSource) {
  write("atlas.xml", "<a name=\"Grüße ☕\"/>");
  {
    rt::TraceCapture traces;  // no source yet
    EXPECT_FALSE(AssetManager::getByteArray("atlas.xml"));
    EXPECT_EQ(AssetManager::loadSound("atlas.xml"), nullptr);
    EXPECT_EQ(AssetManager::getStringFromBytes("atlas.xml"), "");
    EXPECT_TRUE(traces.contains("[AssetManager.getByteArray] no asset source for atlas.xml"));
  }
  AssetManager::setAssetSource(std::make_shared<FileAssetSource>(root(), false));
  EXPECT_EQ(AssetManager::getStringFromBytes("atlas.xml"), "<a name=\"Grüße ☕\"/>");
  EXPECT_EQ(AssetManager::getStringFromBytes("none.xml"), "");
  ASSERT_TRUE(AssetManager::getByteArray("atlas.xml"));
  // The id does not end in wav, so the data is handed on as Mp3, and the fake decoder accepts this
  // nonempty text.
  EXPECT_NE(AssetManager::loadSound("atlas.xml"), nullptr);
}

// A movie read through the source names its files through it: one that a
// link makes huge is refused by the cap, and the movie's error says so.
class AssetSourceMovies : public zmtest::CoreFixture {
 protected:
  zmtest::ScratchFolder scratch;
};

TEST_F(AssetSourceMovies, AMovieNamingAHugeFileThroughALinkIsRefusedByTheCap) {
  scratch.file("tree/movies/m.json", R"({"format": "zm-movie", "version": 1, "main": "Main", "symbols": {
    "P": {"type": "bitmap", "file": "face.png"}, "Main": {"type": "clip"}}})");
  // The file stays inside the root, so the link to it passes containment and only its size can
  // refuse it. The PNG cap applies although the target ends in .bin: the name used in the movie
  // decides.
  scratch.sparse("tree/store/huge.bin", rt::files::capFor(rt::files::Kind::Picture).bytes + 1);
  scratch.link("tree/movies/face.png", "../store/huge.bin");
  FileAssetSource source((scratch / "tree").string() + "/", false);
  rt::TraceCapture traces;
  int calls = 0;
  source.loadImage("movies/m.json", [&](const auto&, const auto&) { ++calls; });
  runFrames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(traces.contains("[Loader.load] movies/m.json: symbols.P.file: \"face.png\" cannot be read: " +
                              (scratch / "tree/movies/face.png").string() + ": "))
      << (traces.lines().empty() ? "" : traces.lines()[0]);
  EXPECT_TRUE(traces.contains("over the 64 MiB cap for a PNG picture"));
}

}  // namespace
