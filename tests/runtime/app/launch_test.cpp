/*
 * Runs the program's whole entry point in-process, from argument list to exit code, with a
 * temporary asset folder and captured error output. Each test builds the arguments, may pass a
 * callback that sets up the game, and then checks the exit code, the error text or the saved
 * screenshot.
 */
#include "runtime/app/launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/core/random.h"
#include "runtime/files/files.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/hostile_files.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using rt::app::Application;
using rt::app::ExpansionFiles;

class Launch : public zmtest::CoreFixture {
 protected:
  // The path members are initialised before this body runs, so the folder can be made here. The
  // parent folder comes into being with it.
  Launch() { fs::create_directories(assets); }
  ~Launch() override { fs::remove_all(dir); }

  fs::path write(const char* name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  int run(std::vector<std::string> args, std::function<void(Application&, ExpansionFiles&)> start = {}) {
    std::vector<std::string> all{"zandermoor"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not grow or change after this loop.
    for (auto& a : all) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int code = rt::app::launchMain(static_cast<int>(argv.size()), argv.data(),
                                         {"zandermoor", "Zandermoor", "zm-test", ""}, start);
    // Replaces the text of the previous run, so check errors before calling run again.
    errors = ::testing::internal::GetCapturedStderr();
    return code;
  }

  // The process id keeps test processes running at the same time apart. Tests within one process
  // share the name, which is why the destructor removes the folder. It must be declared before
  // assets, which is built from it.
  fs::path dir = fs::temp_directory_path() / ("zm-launch-" + std::to_string(::getpid()));
  fs::path assets = dir / "tree";
  std::string errors;
};

TEST_F(Launch, AHeadlessRunPlaysTheScriptAndSavesTheComposedStage) {
  // The tap presses on frame 3 and releases on frame 4, so the 6 frames of the run cover both.
  const fs::path script = write("smoke.txt", "3 tap 0 0\n");
  const fs::path shot = dir / "shot.png";
  int began = 0, starts = 0;
  std::string root;
  const int code = run({"--headless", "--frames", "6", "--assets", assets.string(), "--input",
                        script.string(), "--screenshot", shot.string()},
                       [&](Application& app, ExpansionFiles& files) {
                         ++starts;
                         root = files.mountRoot();
                         using rt::gpu::Image, rt::gpu::Texture;
                         auto back = std::make_shared<Image>(Texture::solid(1024, 683, 0xFFFF0000));
                         auto button = std::make_shared<Image>(Texture::solid(10, 10, 0xFF00FF00));
                         // The pivot is the middle of the 10x10 button and the position is the
                         // middle of the 1024x683 stage, so the button covers x 507 to 517 and y
                         // 336.5 to 346.5. Below, the pixel at x 512 must therefore show the
                         // button and the one at x 520 the background.
                         button->setPivot(5, 5);
                         button->setX(512);
                         button->setY(341.5);
                         app.gpu().root()->addChild(back);
                         app.gpu().root()->addChild(button);
                         Image* self = button.get();  // not shared: no cycle
                         button->onTouch.add(&began, [&began, self](rt::gpu::TouchEvent& e) {
                           // Counts just the start of a touch, so the move and release of the same
                           // tap add nothing.
                           if (e.getTouch(*self, rt::gpu::TouchPhase::Began)) ++began;
                         });
                       });
  EXPECT_EQ(code, 0) << errors;
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(root, assets.string());
  EXPECT_EQ(began, 1);  // the scripted tap at the design origin hit the button

  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  rt::gpu::Bitmap b;
  std::string error;
  // Stops the test on failure, since the pixel reads below need a decoded picture.
  ASSERT_TRUE(rt::gpu::decodePng(bytes, shot.string(), b, error)) << error;
  EXPECT_EQ(b.width, 1024);
  EXPECT_EQ(b.height, 683);
  EXPECT_EQ(b.at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b.at(512, 341), 0xFF00FF00u);
  EXPECT_EQ(b.at(520, 341), 0xFFFF0000u);
}

TEST_F(Launch, TheSeedFlagSeedsTheRandomnessBeforeTheGameStarts) {
  // A separate generator with the same seed predicts the first number. A draw from the shared
  // generator between seeding and the callback would shift the sequence and fail the test.
  rt::Random expected(99);
  double drawn = -1;
  EXPECT_EQ(run({"--headless", "--frames=1", "--seed=99", "--assets", assets.string()},
                [&](Application&, ExpansionFiles&) { drawn = rt::random().next(); }),
            0)
      << errors;
  EXPECT_EQ(drawn, expected.next());
}

TEST_F(Launch, TheWindowFlagSizesTheHeadlessStage) {
  const fs::path shot = dir / "small.png";
  // No start callback is given: the launch must work with an empty one, and the picture takes its
  // size from the flag alone.
  EXPECT_EQ(run({"--headless", "--frames=1", "--window", "320x200", "--assets", assets.string(),
                 "--screenshot", shot.string()}),
            0)
      << errors;
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  rt::gpu::Bitmap b;
  std::string error;
  ASSERT_TRUE(rt::gpu::decodePng(bytes, "small.png", b, error)) << error;
  EXPECT_EQ(b.width, 320);
  EXPECT_EQ(b.height, 200);
}

TEST_F(Launch, FailuresAreOneLineAndNonZero) {
  const std::string badScript = write("bad.txt", "1 tap 0 0\n2 wiggle\n").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string expected;
  };
  // Exit code 2 stands for a command line that does not parse, and 1 for a valid one whose files
  // or folders cannot be used.
  const Case cases[] = {
      {{"--frobnicate"}, 2, "zandermoor: unknown option \"--frobnicate\""},
      {{"--headless", "--frames", "1", "--assets", (dir / "nowhere").string()},
       1,
       "zandermoor: no asset tree at \"" + (dir / "nowhere").string() + "\""},
      {{"--headless", "--frames", "1", "--assets", assets.string(), "--input",
        (dir / "missing.txt").string()},
       1,
       "zandermoor: cannot read " + (dir / "missing.txt").string()},
      {{"--headless", "--frames", "1", "--assets", assets.string(), "--input", badScript},
       1,
       "zandermoor: " + badScript + ":2: unknown action \"wiggle\""},
      {{"--headless", "--frames", "1", "--assets", assets.string(), "--screenshot",
        (dir / "no" / "such" / "dir.png").string()},
       1,
       "zandermoor: " + (dir / "no" / "such" / "dir.png").string() + ": cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(run(c.args), c.code);
    EXPECT_EQ(errors.rfind(c.expected, 0), 0u) << errors;
    // Exactly one newline: the message is ended, and nothing else is printed with it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

// A script that is not a plain file is refused at once, naming the file and
// why: it never blocks the game, never reads without end, and a folder is no
// empty script.
TEST_F(Launch, AnInputScriptThatIsNoPlainFileIsRefusedWithItsReason) {
  zmtest::ScratchFolder scratch;
  // One byte past the cap, taken from the cap itself. The expected reason below spells the cap out
  // as 16 MiB, so a change to it must be made there too.
  const auto tooBig = rt::files::capFor(rt::files::Kind::InputScript).bytes + 1;
  struct Case {
    fs::path script;
    std::string reason;
  };
  // A plain blocking open of a FIFO waits for a writer, and /dev/zero never reaches an end, so the
  // kind of file has to be checked before any reading.
  const Case cases[] = {
      {scratch.fifo("script.fifo"), "not a regular file (a FIFO)"},
      {"/dev/zero", "not a regular file (a character device)"},
      {scratch.folder("scripts"), "not a regular file (a folder)"},
      {scratch.sparse("huge.txt", tooBig),
       std::to_string(tooBig) + " bytes, over the 16 MiB cap for an input script"},
  };
  // Declared outside the loop so that it stays alive across all the runs.
  zmtest::NoHang watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.string());
    EXPECT_EQ(run({"--headless", "--frames", "1", "--assets", assets.string(), "--input", c.script.string()}),
              1);
    // Compares the whole output, unlike the prefix check in the test above, so the reason must be
    // the last thing printed.
    EXPECT_EQ(errors, "zandermoor: cannot read " + c.script.string() + ": " + c.reason + "\n");
  }
}

}  // namespace
