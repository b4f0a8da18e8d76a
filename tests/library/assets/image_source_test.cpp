// Images and movies through the asset sources: later-frame completion, names,
// files a movie names, lists with missing or damaged files, kept movies and
// the static facade.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "library/assets/asset_manager.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/gpu/bitmap.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/test_support.h"

namespace {

using LoaderPtr = AbstractAssetSource::LoaderPtr;

// Returns the file bytes of a picture filled with one opaque colour, 0xFF336699, which a test can
// look for in a decoded pixel. A failed encoding is reported by EXPECT_TRUE but does not stop the
// helper, so its caller still gets whatever was written.
std::string png(int w, int h) {
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(rt::gpu::encodePng(rt::gpu::Bitmap(w, h, 0xFF336699), out, error)) << error;
  return std::string(out.begin(), out.end());
}

// A movie whose main clip holds a bitmap from a file beside it.
const char* kMovie = R"({"format": "zm-movie", "version": 1, "main": "Menu",
  "symbols": {
    "Face": {"type": "bitmap", "file": "faces/face.png"},
    "Bubble": {"type": "shape", "shapes": [{"kind": "rect", "width": 10, "height": 10, "fill": "#ffffff"}]},
    "Menu": {"type": "clip", "placements": [{"symbol": "Face", "name": "face"}]}}})";

// The files live in memory, keyed by id. The movie menu.json names faces/face.png, and the key of
// that picture sits under movies/menus because such a name is resolved from the movie's folder.
// The text of broken.json is valid JSON, but its main symbol Nope is not in its empty symbol
// table.
class ImageSourceTest : public zmtest::CoreFixture {
 protected:
  ImageSourceTest() {
    source.files["img/photo.png"] = png(3, 2);
    source.files["movies/menus/menu.json"] = kMovie;
    source.files["movies/menus/faces/face.png"] = png(4, 4);
    source.files["movies/menus/broken.json"] = R"({"format": "zm-movie", "version": 1, "main": "Nope", "symbols": {}})";
    source.files["img/garbage.png"] = "not a picture";
  }
  // The source of AssetManager is static and would otherwise stay set for the next test.
  ~ImageSourceTest() override { AssetManager::setAssetSource(nullptr); }

  zmtest::MemoryAssetSource source;
};

TEST_F(ImageSourceTest, ImagesAndMoviesArriveInALaterFrameWithTheirName) {
  struct Got {
    LoaderPtr loader;
    std::optional<std::string> name;
  };
  std::vector<Got> got;
  auto record = [&](const LoaderPtr& l, const std::optional<std::string>& n) { got.push_back({l, n}); };
  source.loadImage("img/photo.png", record);
  source.loadImage("movies/menus/menu.json", record, "menu");
  EXPECT_TRUE(got.empty());  // never within the call

  // One frame must complete both loads, in the order they were asked for; the checks of got[0] and
  // got[1] rely on that order.
  runFrames(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, std::nullopt);
  // A picture arrives as the first child of the loader's content, while a movie is reached through
  // mainClip.
  auto bitmap = std::dynamic_pointer_cast<rt::display::Bitmap>(got[0].loader->content()->getChildAt(0));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->bitmapData()->width(), 3);
  EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 1), 0xFF336699u);

  EXPECT_EQ(got[1].name, "menu");
  auto clip = got[1].loader->mainClip();
  ASSERT_TRUE(clip);
  // The bitmap it names was read from the movie's folder in the same tree.
  auto face = std::dynamic_pointer_cast<rt::display::Bitmap>(clip->getChildByName("face"));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->bitmapData()->width(), 4);

  runFrames(3);
  EXPECT_EQ(got.size(), 2u);  // once each
}

TEST_F(ImageSourceTest, MissingOrDamagedFileNeverCallsBackAlone) {
  rt::TraceCapture traces;
  int calls = 0;
  auto count = [&](const LoaderPtr&, const std::optional<std::string>&) { ++calls; };
  // The three loads fail at different stages: no file, bytes that are no picture, and a
  // well-formed movie without its main symbol. The callback stays silent each time, so the caller
  // of a single load must not wait for it to learn of a failure.
  source.loadImage("img/none.png", count, "none");
  source.loadImage("img/garbage.png", count, "garbage");
  source.loadImage("movies/menus/broken.json", count, "broken");
  runFrames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(traces.contains("[Loader.load] img/garbage.png"));
  EXPECT_TRUE(traces.contains("[Loader.load] movies/menus/broken.json"));
}

TEST_F(ImageSourceTest, ListsCompleteOnceWithWhatCouldBeLoaded) {
  struct Case {
    const char* what;
    AbstractAssetSource::IdMap ids;
    std::set<std::string> loaded;
    std::vector<std::string> leftOut;
  };
  // A list calls back exactly once, even with nothing loaded or nothing asked for, so a caller can
  // continue from there. Names that failed are absent from the map, unlike in loadSoundList, which
  // keeps them with a null value.
  const Case cases[] = {
      {"all there", {{"photo", "img/photo.png"}, {"menu", "movies/menus/menu.json"}}, {"photo", "menu"}, {}},
      {"one missing", {{"photo", "img/photo.png"}, {"gone", "img/gone.png"}}, {"photo"}, {"gone"}},
      {"one damaged", {{"menu", "movies/menus/menu.json"}, {"bad", "movies/menus/broken.json"}}, {"menu"}, {"bad"}},
      {"none there", {{"a", "x/a.png"}, {"b", "x/b.json"}}, {}, {"a", "b"}},
      {"empty", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own capture, so a trace left by an earlier case cannot satisfy the check
    // for names left out.
    rt::TraceCapture traces;
    int calls = 0;
    std::set<std::string> names;
    source.loadImageList(c.ids, [&](AbstractAssetSource::LoaderMap loaded) {
      ++calls;
      for (const auto& [name, loader] : loaded) {
        EXPECT_TRUE(loader && loader->loaded()) << name;
        names.insert(name);
      }
    });
    EXPECT_EQ(calls, 0);  // never within the call
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(names, c.loaded);
    for (const auto& name : c.leftOut)
      EXPECT_TRUE(traces.contains("[AbstractAssetSource.loadImageList] not loaded, left out: " + name)) << name;
    runFrames(3);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(ImageSourceTest, KeptMoviesGiveTheirSymbolsAndUnload) {
  LoaderPtr kept;
  source.loadImage("movies/menus/menu.json", [&](const LoaderPtr& l, const auto&) { kept = l; }, "menus", true);
  // The callback may be null, since this load is wanted only for what it keeps.
  source.loadImage("img/photo.png", nullptr, std::nullopt, true);  // kept under its id
  runFrames(1);
  ASSERT_TRUE(kept);

  auto bubble = source.getClassFromAssetMovie("menus", "Bubble");
  ASSERT_TRUE(bubble);
  auto made = bubble->instantiate();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->kind(), rt::display::DisplayObject::Kind::Shape);

  rt::TraceCapture traces;
  EXPECT_EQ(source.getClassFromAssetMovie("menus", "Ghost"), nullptr);
  EXPECT_EQ(source.getClassFromAssetMovie("img/photo.png", "Face"), nullptr);  // an image has no symbols

  source.unloadAssetMovie("menus");
  // The test still holds the loader, so the object itself lives on; unloading empties it at once
  // and does not wait for the last pointer to go.
  EXPECT_EQ(kept->content(), nullptr);  // unloaded and stopped
  EXPECT_EQ(source.getClassFromAssetMovie("menus", "Bubble"), nullptr);
  source.unloadAssetMovie("menus");  // already gone: nothing
  EXPECT_TRUE(traces.contains("[AbstractAssetSource.unloadAssetMovie] no kept movie menus"));
}

TEST_F(ImageSourceTest, ASourceThatGoesTakesItsLoadsWithIt) {
  auto temporary = std::make_unique<zmtest::MemoryAssetSource>();
  // With the files copied the movie could load, and a list completes even when its files are
  // missing, so zero calls can only come from the source being gone.
  temporary->files = source.files;
  int calls = 0;
  temporary->loadImage("movies/menus/menu.json", [&](const LoaderPtr&, const auto&) { ++calls; });
  temporary->loadImageList({{"gone", "img/gone.png"}}, [&](auto) { ++calls; });
  temporary.reset();
  runFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(ImageSourceTest, FacadeForwardsAndCompletesListsWithoutASource) {
  rt::TraceCapture traces;
  int calls = 0;
  // No list here can have 99 entries, so a size of 0 proves that the callback ran and was given an
  // empty map.
  std::size_t size = 99;
  AssetManager::loadImageList({{"photo", "img/photo.png"}}, [&](AbstractAssetSource::LoaderMap m) {
    ++calls;
    size = m.size();
  });
  runFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(traces.contains("[AssetManager.loadImageList] no asset source for img/photo.png"));

  auto shared = std::make_shared<zmtest::MemoryAssetSource>();
  shared->files = source.files;
  AssetManager::setAssetSource(shared);
  AssetManager::loadImageList({{"photo", "img/photo.png"}}, [&](AbstractAssetSource::LoaderMap m) {
    ++calls;
    size = m.size();
  });
  std::optional<std::string> name;
  AssetManager::loadImage("movies/menus/menu.json", [&](const LoaderPtr&, const auto& n) { name = n; }, "m", true);
  // This frame completes the second list, which takes calls from 1 to 2, and the movie, whose
  // callback sets name and leaves calls alone.
  runFrames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(name, "m");
  EXPECT_TRUE(AssetManager::getClassFromAssetMovie("m", "Menu"));
  AssetManager::unloadAssetMovie("m");
  EXPECT_FALSE(AssetManager::getClassFromAssetMovie("m", "Menu"));
}

}  // namespace
