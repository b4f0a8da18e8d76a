// The real video stream on an FLV made at test time (FLV1 pictures, MP3
// sound): pacing by the manual clock, reports in order, pause, resume, seek,
// close, and files that are missing, damaged or outside the install folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/files/files.h"
#include "runtime/sound/mixer.h"
#include "runtime/video/decoder_stream.h"
#include "tools/common/media_writer.h"
#include "tests/runtime/sound/sound_test_util.h"
#include "tests/support/hostile_files.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zmtest;
using namespace media;
using rt::video::Status;

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// The colour channels of `px` each within `tol` of `want`'s, and opaque.
::testing::AssertionResult colourNear(std::uint32_t px, std::uint32_t want, int tol = 14) {
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((px >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tol) return ::testing::AssertionFailure() << hex(px) << " is not near " << hex(want);
  }
  if ((px >> 24) != 0xFF) return ::testing::AssertionFailure() << hex(px) << " is not opaque";
  return ::testing::AssertionSuccess();
}

class VideoStreamTest : public CoreFixture {
 protected:
  VideoStreamTest() {
    dir = scratchFile("_install");
    fs::create_directories(dir / "assets-vid-flv");
    AudioSpec audio{44100, 2, 2.0, sine(441, 44100, 0.5f, 0.5f)};
    VideoSpec video{64, 48, 10, 2.0};
    clipOk = writeMedia(dir / "assets-vid-flv/clip.flv", "flv", &audio, &video);
    rt::sound::setMixer(mixer);
    stream = rt::video::DecoderStream::create(dir.string());
    stream->onStatus.add([this](const rt::video::Report& r) {
      events.push_back(std::string(rt::video::statusCode(r.status)));
      messages.push_back(r.message);
      if (r.status == Status::BufferEmpty) endedAtMs = clock->nowMs();
    });
    stream->onMetadata.add([this](const rt::video::Metadata& m) {
      events.push_back("metadata");
      meta = m;
    });
    stream->onFrame.add([this] { ++pictures; });
  }
  ~VideoStreamTest() override {
    stream.reset();
    rt::sound::setMixer(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One stage frame of a headless run: the frame's audio, then the frame.
  void frame() {
    std::vector<float> out(2 * 1470);
    mixer->render(out);
    loudest = std::max(loudest, maxAbs(out, 0));
    mixer->update();
    runFrames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  int framesUntilEnd(int cap = 300) {
    int n = 0;
    while (endedAtMs < 0 && n < cap) {
      frame();
      ++n;
    }
    return n;
  }
  std::uint32_t centre() const {
    auto px = stream->pixels();
    return px.empty() ? 0 : px[static_cast<std::size_t>(stream->width() * (stream->height() / 2) + stream->width() / 2)];
  }
  std::vector<std::string> statusEvents() const {
    std::vector<std::string> s;
    for (const auto& e : events)
      if (e != "metadata") s.push_back(e);
    return s;
  }

  fs::path dir;
  bool clipOk = false;
  std::shared_ptr<rt::sound::SoftMixer> mixer = std::make_shared<rt::sound::SoftMixer>();
  std::shared_ptr<rt::video::DecoderStream> stream;
  std::vector<std::string> events, messages;
  rt::video::Metadata meta;
  int pictures = 0;
  float loudest = 0;
  double endedAtMs = -1;
};

class PlayToTheEnd : public VideoStreamTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayToTheEnd, ReportsInOrderPacedByTheClock) {
  ASSERT_TRUE(clipOk);
  const bool fromBytes = GetParam();
  if (fromBytes)
    stream->playBytes(readAll(dir / "assets-vid-flv/clip.flv"));
  else
    stream->play("assets-vid-flv/clip.flv");
  EXPECT_TRUE(events.empty());  // reports come in a frame, not from the call
  frame();
  ASSERT_EQ(events, (std::vector<std::string>{"play-started", "metadata"}));
  EXPECT_NEAR(meta.duration, 2.0, 0.1);
  EXPECT_NEAR(stream->duration(), meta.duration, 1e-12);
  EXPECT_EQ(meta.width, 64);
  EXPECT_EQ(meta.height, 48);
  ASSERT_EQ(stream->width(), 64);
  ASSERT_EQ(stream->height(), 48);
  EXPECT_TRUE(colourNear(centre(), fixtureColour(0)));
  const double startMs = clock->nowMs();

  // 1.033 s in: the 11th picture. (Pictures start 25 ms after the sound,
  // which begins with the MP3 encoder's delay.)
  frames(31);
  EXPECT_NEAR(stream->time(), 31 * rt::FRAME_MS / 1000, 1e-9);
  EXPECT_TRUE(colourNear(centre(), fixtureColour(10)));
  EXPECT_EQ(mixer->playingCount(), 1);  // the sound plays through the mixer
  EXPECT_GT(loudest, 0.4f);

  framesUntilEnd();
  ASSERT_GE(endedAtMs, 0) << "no end report";
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started", "play-stopped", "buffer-empty"}));
  EXPECT_NE(messages.back().find("end of stream"), std::string::npos);
  // The end comes once picture and sound are both over: 2 s, and the MP3
  // encoder's delay and padding at most.
  const double endSec = (endedAtMs - startMs) / 1000;
  EXPECT_GE(endSec, 2.0);
  EXPECT_LT(endSec, 2.2);
  EXPECT_NEAR(stream->time(), endSec, 2 * rt::FRAME_MS / 1000);
  EXPECT_EQ(pictures, 20);  // each picture converted once
  EXPECT_TRUE(colourNear(centre(), fixtureColour(19)));
  frames(30);  // the last picture stays; nothing more is reported
  EXPECT_EQ(statusEvents().size(), 3u);
  EXPECT_TRUE(colourNear(centre(), fixtureColour(19)));
}

INSTANTIATE_TEST_SUITE_P(Sources, PlayToTheEnd, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "bytes" : "path"; });

TEST_F(VideoStreamTest, PauseHoldsTimeAndPictureResumeAndSeekCarryOn) {
  ASSERT_TRUE(clipOk);
  stream->play("assets-vid-flv/clip.flv");
  frames(16);  // 0.5 s
  EXPECT_NEAR(stream->time(), 0.5, 1e-9);
  stream->pause();
  const int before = pictures;
  frames(120);  // 4 s paused: longer than the file, yet no end
  EXPECT_NEAR(stream->time(), 0.5, 1e-9);
  EXPECT_EQ(pictures, before);
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started"}));
  EXPECT_EQ(mixer->playingCount(), 0);  // the sound pauses too
  stream->resume();
  frames(1);  // the clock starts again from 0.5 s in this frame
  frames(10);
  EXPECT_NEAR(stream->time(), 0.5 + 10 * rt::FRAME_MS / 1000, 1e-9);
  EXPECT_TRUE(colourNear(centre(), fixtureColour(8)));
  EXPECT_EQ(mixer->playingCount(), 1);

  stream->seek(0);
  EXPECT_EQ(stream->time(), 0);
  frame();
  EXPECT_TRUE(colourNear(centre(), fixtureColour(0)));
  framesUntilEnd();
  ASSERT_GE(endedAtMs, 0);
  // At the end, a seek to 0 plays the file again to a second end.
  endedAtMs = -1;
  stream->seek(0);
  frame();
  EXPECT_TRUE(colourNear(centre(), fixtureColour(0)));
  framesUntilEnd();
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started", "play-stopped", "buffer-empty",
                                                      "play-stopped", "buffer-empty"}));
}

TEST_F(VideoStreamTest, ALongFrameShowsOnlyThePictureDueAndNeverEndsEarly) {
  ASSERT_TRUE(clipOk);
  stream->play("assets-vid-flv/clip.flv");
  frame();
  const int before = pictures;
  runFrames(1, 1500);  // one stalled frame of 1.5 s
  EXPECT_EQ(pictures, before + 1);  // 15 pictures were due; only the last is converted
  EXPECT_TRUE(colourNear(centre(), fixtureColour(14)));
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started"}));
  runFrames(1, 400);  // 1.9 s: the last picture is due, the sound is not over
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started"}));
  runFrames(1, 300);
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started", "play-stopped", "buffer-empty"}));
}

TEST_F(VideoStreamTest, NothingIsReportedAfterAClose) {
  ASSERT_TRUE(clipOk);
  stream->play("assets-vid-flv/clip.flv");
  frames(3);
  stream->close();
  EXPECT_TRUE(stream->pixels().empty());
  EXPECT_EQ(stream->time(), 0);
  EXPECT_EQ(mixer->playingCount(), 0);
  frames(90);
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started"}));

  // A listener that closes and drops the stream on the stop report: the
  // buffer-empty report of that play never comes, and nothing breaks.
  events.clear();
  auto* raw = stream.get();
  raw->onStatus.add(this, [this](const rt::video::Report& r) {
    if (r.status == Status::PlayStopped) {
      stream->close();
      stream.reset();
    }
  });
  raw->play("assets-vid-flv/clip.flv");
  framesUntilEnd(90);
  EXPECT_FALSE(stream);
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started", "play-stopped"}));
}

struct BadCase {
  const char* name;
  std::string path;                      // played by path when not empty
  std::vector<std::uint8_t> fileBytes;   // written to the path first, when not empty
  Status want;
  bool opens = false;  // the file opens (play-started) before it fails
};

std::vector<std::uint8_t> noise(std::size_t n) {
  std::vector<std::uint8_t> out(n);
  std::uint32_t x = 99;
  for (auto& b : out) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  return out;
}

TEST_F(VideoStreamTest, MissingDamagedOrOutsideFilesReportOnceAndNothingElse) {
  ASSERT_TRUE(clipOk);
  const auto clip = readAll(dir / "assets-vid-flv/clip.flv");
  auto scrambled = clip;  // the FLV header survives; every tag after it is noise
  const auto junk = noise(scrambled.size());
  for (std::size_t i = 13; i < scrambled.size(); ++i) scrambled[i] = junk[i];
  // Playlists naming a playable file by its full path: followed, they would
  // play it.
  const auto sound = dir / "assets-vid-flv/sound.mp3";
  AudioSpec tone{44100, 2, 1.0, sine(441, 44100, 0.5f, 0.5f)};
  ASSERT_TRUE(writeMedia(sound, "mp3", &tone, nullptr));
  const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + sound.string() +
                               "\n#EXT-X-ENDLIST\n";
  const std::string concat = "ffconcat version 1.0\nfile 'sound.mp3'\n";
  // A real file just outside the install folder, which must stay unreachable.
  std::ofstream(dir.parent_path() / "outside.flv", std::ios::binary)
      .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));

  // Every tag of the FLV kept whole but for its payload, zeroed after the
  // codec byte: the file opens, yet not one picture or sound decodes.
  auto garbled = clip;
  for (std::size_t at = 13; at + 11 <= garbled.size();) {
    const std::size_t size = std::size_t(garbled[at + 1]) << 16 | std::size_t(garbled[at + 2]) << 8 | garbled[at + 3];
    const std::uint8_t type = garbled[at];
    if ((type == 8 || type == 9) && at + 11 + size <= garbled.size())
      std::fill(garbled.begin() + static_cast<std::ptrdiff_t>(at + 12),
                garbled.begin() + static_cast<std::ptrdiff_t>(at + 11 + size), 0);
    at += 11 + size + 4;
  }
  const std::vector<BadCase> cases = {
      {"missing", "assets-vid-flv/none.flv", {}, Status::NotFound},
      {"parentEscape", "../outside.flv", {}, Status::NotFound},
      {"hiddenEscape", "assets-vid-flv/../../outside.flv", {}, Status::NotFound},
      {"absolute", (dir / "assets-vid-flv/clip.flv").string(), {}, Status::NotFound},
      {"directory", "assets-vid-flv", {}, Status::NotFound},
      {"empty", "", {}, Status::NotFound},
      {"noise", "assets-vid-flv/noise.flv", noise(5000), Status::Unplayable},
      {"headerOnly", "assets-vid-flv/head.flv", std::vector<std::uint8_t>(clip.begin(), clip.begin() + 9),
       Status::Unplayable},
      {"scrambled", "assets-vid-flv/scrambled.flv", scrambled, Status::Unplayable},
      {"nothingDecodes", "assets-vid-flv/garbled.flv", garbled, Status::Unplayable, true},
      {"namesOtherFiles", "assets-vid-flv/list.flv", std::vector<std::uint8_t>(concat.begin(), concat.end()),
       Status::Unplayable},
      {"playlist", "assets-vid-flv/list.m3u8", std::vector<std::uint8_t>(playlist.begin(), playlist.end()),
       Status::Unplayable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.fileBytes.empty())
      std::ofstream(dir / c.path, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.fileBytes.data()), static_cast<std::streamsize>(c.fileBytes.size()));
    events.clear();
    const auto cwd = fs::current_path();
    fs::current_path(dir / "assets-vid-flv");  // where a relative name in a playlist would point
    stream->play(c.path);
    fs::current_path(cwd);
    EXPECT_TRUE(events.empty());
    frames(60);
    std::vector<std::string> want{std::string(rt::video::statusCode(c.want))};
    if (c.opens) want.insert(want.begin(), "play-started");
    EXPECT_EQ(statusEvents(), want);  // never reported as played to its end
    EXPECT_EQ(stream->time(), 0);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(mixer->playingCount(), 0);
  }
  // The same from bytes.
  for (const auto& bytes : {std::vector<std::uint8_t>{}, noise(3000), scrambled}) {
    events.clear();
    stream->playBytes(bytes);
    frames(60);
    EXPECT_EQ(statusEvents(), (std::vector<std::string>{"unplayable"}));
  }
}

// A video is one regular file inside the install folder within the cap: a
// link that leads out of it (even to a playable clip) is never followed, a
// FIFO never blocks, and the report says which file and why.
TEST_F(VideoStreamTest, LinksOutOfTheInstallFolderFifosAndHugeFilesAreRefusedWithTheReason) {
  ASSERT_TRUE(clipOk);
  zmtest::ScratchFolder elsewhere;
  const auto clip = readAll(dir / "assets-vid-flv/clip.flv");
  const fs::path outside = elsewhere.file("outside.flv", std::string(clip.begin(), clip.end()));
  const fs::path v = dir / "assets-vid-flv";
  fs::create_symlink(outside, v / "linked.flv");
  fs::create_symlink("/dev/zero", v / "zero.flv");
  fs::create_symlink(elsewhere.path(), v / "away");
  fs::create_symlink("clip.flv", v / "alias.flv");  // a link that stays inside plays
  ASSERT_EQ(::mkfifo((v / "pipe.flv").c_str(), 0600), 0);
  const auto tooBig = rt::files::capFor(rt::files::Kind::Video).bytes + 1;
  std::ofstream(v / "huge.flv").close();
  ASSERT_EQ(::truncate((v / "huge.flv").c_str(), static_cast<off_t>(tooBig)), 0);
  const std::string leadsOut = "leads outside " + dir.string();
  struct Case {
    const char* path;
    Status want;
    std::string reason;
  } cases[] = {
      {"assets-vid-flv/linked.flv", Status::NotFound, leadsOut},
      {"assets-vid-flv/zero.flv", Status::NotFound, leadsOut},
      {"assets-vid-flv/away/outside.flv", Status::NotFound, leadsOut},
      {"assets-vid-flv/pipe.flv", Status::NotFound, "not a regular file (a FIFO)"},
      {"assets-vid-flv/huge.flv", Status::Unplayable,
       std::to_string(tooBig) + " bytes, over the 1 GiB cap for a video"},
  };
  zmtest::NoHang watchdog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    events.clear();
    messages.clear();
    rt::TraceCapture traces;
    stream->play(c.path);
    frames(3);
    EXPECT_EQ(statusEvents(), (std::vector<std::string>{std::string(rt::video::statusCode(c.want))}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(c.path) + ": " + (dir / c.path).string() + ": " + c.reason);
    EXPECT_TRUE(traces.contains("[VideoStream.play] " + std::string(c.path)));
    EXPECT_EQ(pictures, 0);
  }
  events.clear();
  stream->play("assets-vid-flv/alias.flv");
  frames(3);
  EXPECT_EQ(statusEvents(), (std::vector<std::string>{"play-started"}));
  EXPECT_GT(pictures, 0);
}

TEST(VideoServices, StreamsComeFromTheInstalledFactoryAndDesktopHasNoPlanes) {
  rt::video::setStreamFactory({});
  EXPECT_FALSE(rt::video::makeStream());
  rt::video::installDefaultServices("/nonexistent");
  EXPECT_TRUE(std::dynamic_pointer_cast<rt::video::DecoderStream>(rt::video::makeStream()));
  rt::video::setStreamFactory({});
  EXPECT_TRUE(rt::video::planes().empty());
}

}  // namespace
