/*
 * Checks how movies written as JSON, and plain PNG images, turn into display objects, and how bad
 * input is turned away. The fixture's load() hooks a new Loader to a completion counter and an
 * error list, then hands it bytes. Results are delivered while frames run, so a test loads, calls
 * runFrames() and only then looks at the loader, the counter or the list. The limits on nesting,
 * object count and named files are checked on parseMovie() directly, which returns its library or
 * error at once. Input comes from the test data folder, from JSON strings put together by small
 * helpers, or from a scratch folder of unusual files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/movie_file.h"
#include "runtime/display/text_field.h"
#include "tests/runtime/display/display_fixture.h"
#include "tests/support/hostile_files.h"

namespace {

using namespace rt::display;

// Takes the characters without a terminator, so "" becomes an empty vector, which is what the
// "empty" case below relies on.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// A file that cannot be opened gives an empty vector here, not a failure; the test then fails
// later, when the load reports an error.
std::vector<std::uint8_t> readData(const std::string& name) {
  std::ifstream in(std::string(ZM_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A movie around one symbol list, as JSON text.
std::string movie(const std::string& symbols, const std::string& main = "Main") {
  // Both arguments go in verbatim. `symbols` is a comma-separated run of "name": {...} members
  // without outer braces, and `main` must need no JSON escaping.
  return R"({"format": "zm-movie", "version": 1, "main": ")" + main + R"(", "symbols": {)" + symbols + "}}";
}

class Movies : public zmtest::DisplayFixture {
 protected:
  // `file` is only the label that error messages start with. Files named inside the movie are
  // found by `reader`, so a label such as "talk/conversation.json" need not match any real folder.
  // The listeners are attached before loadBytes() so that no outcome can be missed.
  std::shared_ptr<Loader> load(std::vector<std::uint8_t> bytes, std::string file = "test.json",
                               FileReader reader = folderReader(ZM_TEST_DATA_DIR)) {
    auto l = Loader::create();
    l->onComplete.add(this, [this] { ++completions; });
    l->onError.add(this, [this](const std::string& why) { errors.push_back(why); });
    l->loadBytes(std::move(bytes), std::move(file), std::move(reader));
    return l;
  }
  // Shared by all loaders a test makes, as is `errors`: two successful loads leave 2 here.
  int completions = 0;
  std::vector<std::string> errors;
};

TEST_F(Movies, TheConversationMovieLoadsInALaterFrame) {
  auto loader = load(readData("conversation.json"), "talk/conversation.json");
  EXPECT_FALSE(loader->loaded());
  EXPECT_EQ(completions, 0);  // never within the call
  runFrames(1);
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(completions, 1);
  ASSERT_TRUE(loader->loaded());
  auto main = loader->mainClip();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(loader->content()->getChildAt(0), main);
  EXPECT_EQ(main->totalFrames(), 2);
  EXPECT_FALSE(main->isPlaying());

  main->gotoAndStop(2);
  auto convo = main->child<MovieClip>("convo");
  ASSERT_NE(convo, nullptr);
  EXPECT_EQ(convo->totalFrames(), 120);
  EXPECT_EQ(convo->frameOfLabel("options1"), 80);
  EXPECT_EQ(convo->getChildAt(0)->name(), "char3_1");  // the fact marker is lowest
  auto bubble = convo->child<MovieClip>("bubble");
  ASSERT_NE(bubble, nullptr);
  auto text = bubble->child<TextField>("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Mind the lantern, detective.\nIt was lit at nine.");
  EXPECT_EQ(text->numLines(), 2);
  EXPECT_NE(bubble->child<MovieClip>("playControl"), nullptr);
  auto portrait = convo->child<Bitmap>("portrait");
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->bitmapData()->width(), 16);
  // The bitmap data is 16 pixels wide while the object measures 192, so the movie's twelvefold
  // scale is applied to the object and not to the pixels.
  EXPECT_DOUBLE_EQ(portrait->width(), 16 * 12);

  // Frame 80 is the one labelled "options1". The three option buttons are present there, and the
  // bubble's placement no longer covers it.
  convo->gotoAndStop(80);
  for (const char* n : {"option1", "option2", "option3"})
    EXPECT_NE(convo->child<SimpleButton>(n), nullptr) << n;
  EXPECT_EQ(convo->getChildByName("bubble"), nullptr);

  // Its spoken lines play from the playhead once the clip is shown.
  convo->setSoundVolume(0.8);
  convo->gotoAndPlay(1);
  stage->addChild(main);
  // The clip has by now been moved to frame 80 and back to 1 while off the stage. A count of
  // exactly one shows that those moves started no sound.
  ASSERT_EQ(mixer->plays.size(), 1u);
  EXPECT_EQ(mixer->plays[0].id, 1);
  EXPECT_DOUBLE_EQ(mixer->plays[0].volume, 0.8);
}

TEST_F(Movies, EveryLoadIsAFreshCopy) {
  auto a = load(readData("conversation.json"));
  auto b = load(readData("conversation.json"));
  // Both loads were started before any frame ran, and this one frame finishes both.
  runFrames(1);
  ASSERT_EQ(completions, 2);
  EXPECT_NE(a->mainClip(), b->mainClip());
  a->mainClip()->gotoAndStop(2);
  EXPECT_EQ(b->mainClip()->currentFrame(), 1);
  // Pixel data of one load is its own too.
  a->mainClip()->gotoAndStop(1);
  auto pa = a->mainClip()->child<MovieClip>("convo")->child<Bitmap>("portrait");
  auto pb = b->mainClip()->child<MovieClip>("convo")->child<Bitmap>("portrait");
  // Compares pointers: the picture is the same, but drawing into one copy's pixels must not show
  // in the other.
  EXPECT_NE(pa->bitmapData(), pb->bitmapData());
}

TEST_F(Movies, UnloadAndStopSilencesAndEmpties) {
  auto loader = load(readData("conversation.json"));
  runFrames(1);
  auto main = loader->mainClip();
  // The loader's content is added here rather than the main clip, so the later checks cover two
  // links: content leaves the stage, and main leaves content.
  stage->addChild(loader->content());
  auto convo = main->child<MovieClip>("convo");
  ASSERT_EQ(mixer->plays.size(), 1u);
  EXPECT_TRUE(convo->isPlaying());
  loader->unloadAndStop();
  EXPECT_TRUE(mixer->plays[0].channel->stopped);
  EXPECT_FALSE(convo->isPlaying());
  EXPECT_FALSE(loader->loaded());
  EXPECT_EQ(loader->content(), nullptr);
  EXPECT_EQ(main->parent(), nullptr);
  EXPECT_EQ(stage->numChildren(), 0);
  // A load under way is abandoned.
  auto pending = load(readData("conversation.json"));
  // No frame has run since the load began, so it is still pending. The two frames that follow
  // would deliver it if it had survived, yet the count stays at the 1 from the first loader.
  pending->unloadAndStop();
  runFrames(2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(pending->loaded());
}

TEST_F(Movies, MalformedMoviesAreRejectedWithAMessage) {
  const std::string clip = R"("Main": {"type": "clip", "frames": 3})";
  // `message` is a fragment to be found anywhere in the error, not the whole text.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // Apart from the first few, which fail as a whole, the cases mostly expect the path of the
  // offending field, such as symbols.Main.labels[0].frame for a label on frame 4 of a 3-frame
  // clip. Several put the fault in a symbol that Main never places, such as the shape with a bad
  // colour, so symbols must be checked even when nothing uses them.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"not JSON", "{\"format\": ", "not valid JSON"},
      {"not a movie", R"({"format": "something else"})", "not a movie file"},
      {"newer version", R"({"format": "zm-movie", "version": 2, "symbols": {}})", "version 2 is not known"},
      {"no symbols", R"({"format": "zm-movie", "version": 1, "main": "M"})", "\"symbols\" object"},
      {"no main clip", movie(clip, "Nope"), "main: \"Nope\" is not a clip"},
      {"unknown type", movie(R"("Main": {"type": "widget"})"), "symbols.Main.type: unknown symbol type"},
      {"wrong field type", movie(R"("Main": {"type": "clip", "frames": "ten"})"), "symbols.Main.frames: a number is needed"},
      {"frames out of range", movie(R"("Main": {"type": "clip", "frames": 0})"), "symbols.Main.frames"},
      {"label past the end", movie(R"("Main": {"type": "clip", "frames": 3, "labels": [{"name": "a", "frame": 4}]})"),
       "symbols.Main.labels[0].frame"},
      {"label twice", movie(R"("Main": {"type": "clip", "frames": 3, "labels": [{"name": "a", "frame": 1}, {"name": "a", "frame": 2}]})"),
       "used twice"},
      {"unknown symbol placed", movie(R"("Main": {"type": "clip", "placements": [{"symbol": "Ghost"}]})"),
       "symbols.Main.placements[0].symbol: no symbol named \"Ghost\""},
      {"a clip inside itself", movie(R"("Main": {"type": "clip", "placements": [{"symbol": "B"}]}, "B": {"type": "clip", "placements": [{"symbol": "Main"}]})"),
       "contains itself (B > Main > B)"},
      {"placement past the end", movie(R"("S": {"type": "shape"}, "Main": {"type": "clip", "frames": 2, "placements": [{"symbol": "S", "from": 1, "to": 5}]})"),
       "placements[0].to"},
      {"bad matrix", movie(R"("S": {"type": "shape"}, "Main": {"type": "clip", "placements": [{"symbol": "S", "matrix": [1, 0]}]})"),
       "matrix"},
      {"bad colour", movie(R"("S": {"type": "shape", "shapes": [{"kind": "rect", "fill": "red"}]}, "Main": {"type": "clip"})"),
       "symbols.S.shapes[0].fill: a colour"},
      {"bad path step", movie(R"("S": {"type": "shape", "shapes": [{"kind": "path", "d": [["L", 1]]}]}, "Main": {"type": "clip"})"),
       "\"L\" takes 2 numbers"},
      {"missing bitmap file", movie(R"("P": {"type": "bitmap", "file": "nothere.png"}, "Main": {"type": "clip"})"),
       "symbols.P.file: \"nothere.png\" cannot be read"},
      {"damaged bitmap", movie(R"("P": {"type": "bitmap", "file": "sounds/line1.bin"}, "Main": {"type": "clip"})"),
       "not a PNG image"},
      {"path outside the folder", movie(R"("P": {"type": "bitmap", "file": "../secret.png"}, "Main": {"type": "clip"})"),
       "must be a relative path inside the movie's folder"},
      {"absolute path", movie(R"("P": {"type": "sound", "file": "/etc/passwd"}, "Main": {"type": "clip"})"),
       "relative path"},
      {"sound cue names a shape", movie(R"("S": {"type": "shape"}, "Main": {"type": "clip", "sounds": [{"sound": "S"}]})"),
       "a sound cue names a sound symbol"},
      {"a placed sound", movie(R"("L": {"type": "sound", "file": "sounds/line1.bin"}, "Main": {"type": "clip", "placements": [{"symbol": "L"}]})"),
       "a sound cannot be placed"},
      {"button without a look", movie(R"("B": {"type": "button"}, "Main": {"type": "clip"})"), "a button needs an up look"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list belongs to the fixture and outlives a case; without clearing it, the count of one
    // below would hold for the first case alone.
    errors.clear();
    auto l = load(bytesOf(c.bytes), "menus/Broken.json");
    runFrames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(l->loaded());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("menus/Broken.json: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    EXPECT_EQ(l->error(), errors[0]);
  }
  EXPECT_EQ(completions, 0);
}

// Pads to four digits, so 17 gives "C0017" and names sort in number order up to 9999. The min()
// keeps the unsigned subtraction from wrapping when a number has more than four digits.
std::string clipName(int k) {
  const std::string digits = std::to_string(k);
  return "C" + std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
}

// The symbols of `n` clips "C0000"..., each placing the next one `times`
// times (the last places nothing). `innermostFirst` numbers them from the
// last, so that the reader meets the innermost first. The outermost clip
// has `frames` frames; `framePerPlacement` gives each of its placements a
// frame of its own.
std::string chainSymbols(int n, int times, bool innermostFirst, int frames = 1,
                         bool framePerPlacement = false) {
  // Here k is the depth counted from the outermost clip. With n = 64 and innermostFirst, depth 0
  // is named C0063 and depth 63 is C0000. The JSON text still lists the outermost first; only the
  // names turn round, which matters to a reader that goes through them in sorted order.
  auto name = [&](int k) { return clipName(innermostFirst ? n - 1 - k : k); };
  std::string symbols;
  for (int k = 0; k < n; ++k) {
    std::string placements;
    // The test on k + 1 leaves the last clip without placements; otherwise it would name a symbol
    // that does not exist.
    for (int t = 0; k + 1 < n && t < times; ++t) {
      placements += t ? ", " : "";
      placements += R"({"symbol": ")" + name(k + 1) + "\"";
      // Placement t sits on frame t + 1 alone, so `frames` must be at least `times`, or the movie
      // would be refused for a placement past the end instead.
      if (k == 0 && framePerPlacement) {
        placements += R"(, "from": )" + std::to_string(t + 1) + R"(, "to": )" + std::to_string(t + 1);
      }
      placements += "}";
    }
    symbols += k ? ", " : "";
    symbols += "\"" + name(k) + R"(": {"type": "clip", "frames": )" + std::to_string(k ? 1 : frames) +
               R"(, "placements": [)" + placements + "]}";
  }
  return symbols;
}
// The main clip has to be the outermost one, which carries the highest number when the names run
// from the innermost.
std::string chain(int n, int times, bool innermostFirst, int frames = 1, bool framePerPlacement = false) {
  return movie(chainSymbols(n, times, innermostFirst, frames, framePerPlacement),
               clipName(innermostFirst ? n - 1 : 0));
}

TEST_F(Movies, DeepAndWideMoviesAreRefusedBeforeTheyAreBuilt) {
  const char* deep = "symbols nest more than 64 levels deep";
  const char* wide = "one instance would make more than 200000 display objects";
  struct Case {
    const char* what;
    std::string json;
    const char* message;  // null: the movie loads
  };
  // Placing the next clip twice over n levels makes 2^n - 1 objects: 131071 for 17 levels, under
  // the limit, and 262143 for 18, over it. With each half on its own frame, 18 levels pass,
  // because only 1 + 131071 objects exist at once. A button's look counts as well: two copies of
  // 131071 are too many, and Main, B and 63 clips make 65 levels.
  const Case cases[] = {
      {"64 levels", chain(64, 1, false), nullptr},
      {"64 levels, innermost first", chain(64, 1, true), nullptr},
      {"65 levels", chain(65, 1, false), deep},
      {"65 levels, innermost first", chain(65, 1, true), deep},
      {"5000 levels", chain(5000, 1, false), deep},
      {"5000 levels, innermost first", chain(5000, 1, true), deep},
      {"each placing the next twice, 2^17 - 1 objects", chain(17, 2, false), nullptr},
      {"each placing the next twice, 2^18 - 1 objects", chain(18, 2, true), wide},
      {"each placing the next twice, 2^60 - 1 objects", chain(60, 2, false), wide},
      {"two halves on frames of their own", chain(18, 2, false, 2, true), nullptr},
      {"a button whose look places 2^17 - 1 objects twice",
       movie(chainSymbols(17, 2, false) +
             R"(, "B": {"type": "button", "up": [{"symbol": "C0000"}, {"symbol": "C0000"}]},)"
             R"( "Main": {"type": "clip", "placements": [{"symbol": "B"}]})"),
       wide},
      {"a button one level down counts its look",
       movie(chainSymbols(63, 1, false) + R"(, "B": {"type": "button", "up": [{"symbol": "C0000"}]})"
                                          R"(, "Main": {"type": "clip", "placements": [{"symbol": "B"}]})"),
       deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes = bytesOf(c.json);
    // These movies name no files, so an empty reader will do. Parsing alone must give the verdict:
    // 60 doubling levels are within the depth limit but could never be built to be counted.
    const MovieResult r = parseMovie(bytes, "menus/Deep.json", {});
    if (!c.message) {
      EXPECT_NE(r.library, nullptr) << r.error;
      continue;
    }
    EXPECT_EQ(r.library, nullptr);
    EXPECT_EQ(r.error.rfind("menus/Deep.json: symbols.", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  // At the limit the whole chain is built.
  auto l = load(bytesOf(chain(64, 1, true)));
  runFrames(1);
  ASSERT_TRUE(l->loaded()) << l->error();
  DisplayObjectPtr o = l->mainClip();
  int levels = 0;
  // Follows the first child downwards and counts each object, including the last clip, whose lack
  // of children ends the walk.
  for (; o; ++levels) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(o);
    o = clip && clip->numChildren() ? clip->getChildAt(0) : nullptr;
  }
  EXPECT_EQ(levels, 64);
}

// Files a movie names that are not plain files inside its folder: each is
// refused at once, and the movie's error names the file and why.
TEST_F(Movies, FilesTheMovieNamesAreReadOnlyWhenPlainInsideTheFolderAndWithinTheirCap) {
  // Holds the movie's folder together with things beside it, so that a path can really lead out to
  // an existing file.
  zmtest::ScratchFolder scratch;
  const auto folder = scratch.folder("movie");
  const auto pictureCap = rt::files::capFor(rt::files::Kind::Picture).bytes;
  scratch.fifo("movie/fifo.png");
  scratch.folder("movie/dir.png");
  // A sparse file has its full length without the data being written, so one byte over the cap
  // costs next to no disk space.
  scratch.sparse("movie/big.png", pictureCap + 1);
  scratch.sparse("movie/store/huge.bin", pictureCap + 1);
  scratch.link("movie/linked.png", "store/huge.bin");  // a link inside the folder to a huge file
  scratch.link("movie/passwd.png", "/etc/passwd");     // a link to a system file
  scratch.file("secret.png", "outside");
  scratch.link("movie/up.png", "../secret.png");
  // This makes "sounds/secret.png" a path with no ".." in its text that still ends up at the
  // secret.png above the movie's folder.
  scratch.link("movie/sounds", "..");  // a folder link that climbs out
  scratch.sparse("movie/long.mp3", rt::files::capFor(rt::files::Kind::Sound).bytes + 1);
  struct Case {
    const char* type;
    const char* file;
    std::string reason;
  };
  // linked.png stays inside the folder, so it is refused for the size of its target and not for
  // being a link. The other links fail for where they lead, whatever the target holds.
  const Case cases[] = {
      {"bitmap", "fifo.png", "not a regular file (a FIFO)"},
      {"bitmap", "dir.png", "not a regular file (a folder)"},
      {"bitmap", "big.png", "over the 64 MiB cap for a PNG picture"},
      {"bitmap", "linked.png", "over the 64 MiB cap for a PNG picture"},
      {"bitmap", "passwd.png", "leads outside"},
      {"bitmap", "up.png", "leads outside"},
      {"sound", "sounds/secret.png", "leads outside"},
      {"sound", "long.mp3", "over the 256 MiB cap for a sound"},
  };
  // Opening a FIFO for reading normally blocks until something writes to it, so a reader that
  // tried would stall the test; the guard is in place before the first case.
  zmtest::NoHang watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string m = movie(std::string(R"("P": {"type": ")") + c.type + R"(", "file": ")" + c.file +
                                R"("}, "Main": {"type": "clip"})");
    const MovieResult r = parseMovie(bytesOf(m), "talk/Hostile.json", folderReader(folder.string()));
    EXPECT_EQ(r.library, nullptr);
    // The error gives the name as the movie wrote it, then the full path on disk. For a link that
    // is the link's own path, not its target's.
    const std::string named = std::string("talk/Hostile.json: symbols.P.file: \"") + c.file +
                              "\" cannot be read: " + (folder / c.file).string() + ": ";
    EXPECT_EQ(r.error.rfind(named, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST_F(Movies, FieldsThatLookLikeCodeStayData) {
  // Scripts, handlers and code in labels or texts: nothing of it runs.
  const std::string m = movie(R"zz(
    "T": {"type": "text", "width": 300, "height": 40, "html": "<script>main.gotoAndStop(3)</script>stop()"},
    "Main": {"type": "clip", "frames": 5,
      "labels": [{"name": "gotoAndStop(5); stop();", "frame": 2}],
      "scripts": {"1": "this.gotoAndStop(4)", "2": "unloadAndStop()"},
      "onEnterFrame": "while(true){}",
      "placements": [{"symbol": "T", "name": "eval('x')", "onClick": "quit()"}]})zz");
  auto l = load(bytesOf(m));
  runFrames(1);
  ASSERT_TRUE(l->loaded()) << l->error();
  auto main = l->mainClip();
  stage->addChild(main);
  EXPECT_EQ(main->currentFrame(), 1);
  // Three steps from frame 1 reach frame 4 within the clip's 5 frames, before it could loop.
  runFrames(3);
  EXPECT_EQ(main->currentFrame(), 4);  // played on: no script moved it
  // The text under "scripts" would also have left the clip on frame 4, but stopped. Still playing
  // is what tells the two apart.
  EXPECT_TRUE(main->isPlaying());
  // The label is set on frame 2 and stays current on frame 4, as no later label replaces it.
  EXPECT_EQ(main->currentLabel(), "gotoAndStop(5); stop();");
  auto t = main->child<TextField>("eval('x')");
  ASSERT_NE(t, nullptr);
  // The tags are dropped but the text between them stays as ordinary characters.
  EXPECT_EQ(t->text(), "main.gotoAndStop(3)stop()");
  EXPECT_FALSE(main->hasFrameScript(1));
}

TEST_F(Movies, ImagesLoadToo) {
  auto l = load(readData("portrait.png"), "img/portrait.png");
  runFrames(1);
  ASSERT_TRUE(l->loaded()) << l->error();
  ASSERT_NE(l->bitmapData(), nullptr);
  EXPECT_EQ(l->bitmapData()->width(), 16);
  EXPECT_EQ(l->mainClip(), nullptr);
  auto shown = std::dynamic_pointer_cast<Bitmap>(l->content()->getChildAt(0));
  ASSERT_NE(shown, nullptr);
  // The loader and the shown Bitmap share one BitmapData, so a change to its pixels reaches both.
  EXPECT_EQ(shown->bitmapData(), l->bitmapData());
  // Starts like a PNG but has seven bytes, fewer than the eight of a PNG signature.
  auto bad = load({0x89, 'P', 'N', 'G', 1, 2, 3}, "img/bad.png");
  runFrames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("img/bad.png: not a PNG"), std::string::npos) << errors[0];
}

TEST_F(Movies, PathsMustStayInsideTheMovieFolder) {
  struct Case {
    const char* path;
    bool ok;
  };
  // Paths are judged by their text alone. "a/../b" is refused although it would resolve inside the
  // folder, and so are empty parts, "./" and a trailing slash. Backslashes and drive letters count
  // as well, while a space is allowed.
  const Case cases[] = {{"a.png", true},      {"img/a b.png", true}, {"", false},       {"/abs.png", false},
                        {"../up.png", false}, {"a/../b", false},     {"a\\b.png", false}, {"c:/x.png", false},
                        {"a//b", false},      {"./a", false},        {"a/", false}};
  for (const Case& c : cases) EXPECT_EQ(isSafeRelativePath(c.path), c.ok) << c.path;
  // The folder reader refuses them too, whatever calls it.
  EXPECT_FALSE(folderReader(ZM_TEST_DATA_DIR)("../data/portrait.png"));
  // Shows that the folder and the file are there, so the refusal just above is down to the path.
  EXPECT_TRUE(folderReader(ZM_TEST_DATA_DIR)("portrait.png"));
}

TEST_F(Movies, BuiltInSymbolsCanBeMade) {
  // The checks below need the built-in movie, so a failure to load it stops the test here with its
  // own message.
  ASSERT_NE(builtinMovie().main, nullptr) << "the built-in movie did not load";
  auto back = std::dynamic_pointer_cast<SimpleButton>(instantiateBuiltin("DialogueBack"));
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->hitTestState(), nullptr);
  EXPECT_NE(back->overState(), nullptr);
  // Its hit area is a circle of radius 32 about its origin.
  stage->addChild(back);
  // At (50, 50) the whole circle, from 18 to 82 on both axes, has positive coordinates.
  back->setX(50);
  back->setY(50);
  int clicks = 0;
  back->addEventListener(EventType::Click, this, [&](Event&) { ++clicks; });
  tap(50, 50);
  tap(50 + 30, 50);
  // The distance is the square root of 25² + 25², about 35.4, which is beyond 32 although each
  // offset alone is within it. The tap 30 to the right is inside, so two of the three taps count.
  tap(50 + 25, 50 + 25);  // in the hit square's corner, outside the circle
  EXPECT_EQ(clicks, 2);
  stage->removeChild(back);
  auto start = std::dynamic_pointer_cast<SimpleButton>(instantiateBuiltin("VideoStartButton"));
  ASSERT_NE(start, nullptr);
  EXPECT_NEAR(start->width(), 164, 1);

  auto menuBack = std::dynamic_pointer_cast<MovieClip>(instantiateBuiltin("NewBackButton"));
  ASSERT_NE(menuBack, nullptr);
  EXPECT_EQ(menuBack->totalFrames(), 4);
  stage->addChild(menuBack);
  menuBack->gotoAndPlay(3);  // every frame holds
  runFrames(2);
  EXPECT_EQ(menuBack->currentFrame(), 3);

  // From here on this variable hides the fixture's tap(), so pointer taps have to come earlier in
  // the test.
  auto tap = std::dynamic_pointer_cast<MovieClip>(instantiateBuiltin("ExamineTapAnimation"));
  ASSERT_NE(tap, nullptr);
  stage->addChild(tap);
  int ended = 0;
  // The script on the last frame counts arrivals there. After 20 frames one arrival, with the
  // playhead still on that frame, shows that the clip stops at its end and does not loop.
  tap->setFrameScript(tap->totalFrames(), [&] { ++ended; });
  runFrames(20);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(tap->currentFrame(), tap->totalFrames());
  tap->gotoAndPlay(1);  // each tap plays it again
  runFrames(20);
  EXPECT_EQ(ended, 2);

  // Each call gives a new object; unknown names give none.
  EXPECT_NE(instantiateBuiltin("DialogueBack"), instantiateBuiltin("DialogueBack"));
  // Has to exist before the call below, so that the message about the unknown name is captured.
  rt::TraceCapture traces;
  EXPECT_EQ(instantiateBuiltin("NoSuchThing"), nullptr);
  EXPECT_TRUE(traces.contains("NoSuchThing"));
}

}  // namespace
