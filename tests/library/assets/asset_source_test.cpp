// Asset sources over a temporary folder: paths, escaping, containment, whole
// reads, sounds by ending and the static facade.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "runtime/core/trace.h"
#include "tests/support/recording_mixer.h"

namespace {

namespace fs = std::filesystem;
using zmtest::FakeSound;

class AssetSourceTest : public ::testing::Test {
 protected:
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
    std::ofstream(p, std::ios::binary) << content;
  }
  static std::string text(const rt::ByteArray& bytes) {
    return std::string(bytes.bytes().begin(), bytes.bytes().end());
  }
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
  EXPECT_EQ(source.addressFor(id), "app:/pack/img/a%20b%2520c%2B%C3%A9.xml");
  // The address names the file root + id as written, decoded exactly once.
  EXPECT_EQ(FileAssetSource::fileFor(source.addressFor(id)), dir / "pack/img/a b%20c+é.xml");
  auto bytes = source.getByteArray(id);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(text(*bytes), "odd name");
  EXPECT_FALSE(source.getByteArray("img/a b c+é.xml"));  // "%20" is not a space
}

TEST_F(AssetSourceTest, EscapingRoundTrips) {
  const std::string samples[] = {"plain/path.amf", "a b", "100%", "%zz%4", "ü/ñ?#&=", ""};
  for (const auto& s : samples) {
    EXPECT_EQ(FileAssetSource::urlUnescape(FileAssetSource::urlEscape(s)), s) << s;
  }
  EXPECT_EQ(FileAssetSource::urlUnescape("%zz%4"), "%zz%4");  // malformed escapes stay
}

TEST_F(AssetSourceTest, IdsThatLeaveTheRootAreRefused) {
  write("outside.txt", "secret");
  write("root/inside/a..b", "fine");
  FileAssetSource source(root() + "root/", false);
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
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->length(), 0u);
}

TEST_F(AssetSourceTest, EveryReadIsAFreshArrayAtPositionZero) {
  write("data.bin", std::string("\x01\x02\x03\x04", 4));
  FileAssetSource source(root(), false);
  auto first = source.getByteArray("data.bin");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->readU16(), 0x0102);
  first->data()[3] = 9;
  auto second = source.getByteArray("data.bin");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->position(), 0u);
  EXPECT_EQ(second->length(), 4u);
  EXPECT_EQ(second->data()[3], 4);
}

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
  EXPECT_NE(AssetManager::loadSound("atlas.xml"), nullptr);
}

}  // namespace
