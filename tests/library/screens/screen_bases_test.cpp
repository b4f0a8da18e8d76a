// The screen bases: loading asset lists and taking movies and images out of
// them, unloading, and the input, layer and bar rules of the vector and GPU
// screens.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/trace.h"
#include "runtime/gpu/bitmap.h"
#include "tests/library/screens/screen_fixture.h"

namespace {

using zmtest::GScreen;
using zmtest::VScreen;
using Lines = std::vector<std::string>;

// The iterators do not convert to bytes, so the braces pick the range constructor and copy the
// text one byte per character.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A loaded movie (whose main clip is "Main") or a 3 x 2 PNG image, once the
// loader has reported in a later frame.
class ScreenBasesTest : public zmtest::ScreenFixture {
 protected:
  // The loader comes back before it has reported, so loaded() may only be relied on after a frame
  // has run, which deliver() sees to. The file name matters too: it is what the unload trace
  // prints for the asset.
  std::shared_ptr<rt::display::Loader> movie(const std::string& file) {
    auto l = rt::display::Loader::create();
    l->loadBytes(bytesOf(R"({"format": "zm-movie", "version": 1, "main": "Main",
                             "symbols": {"Main": {"type": "clip", "frames": 2}}})"),
                 file);
    return l;
  }
  // Encodes real PNG bytes so that the loader has to decode them like any image file. The check is
  // an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  std::shared_ptr<rt::display::Loader> image(const std::string& file) {
    rt::gpu::Bitmap pixels(3, 2, 0xFF336699);
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(rt::gpu::encodePng(pixels, png, error)) << error;
    auto l = rt::display::Loader::create();
    l->loadBytes(png, file);
    return l;
  }
  // Completes the pending request with these loaders once they have loaded.
  void deliver(AbstractScreen::LoadedAssets assets) {
    // The loaders report in this frame; handing them over earlier would fail the loaded() check
    // below. A fatal failure here leaves just this helper, and the calling test runs on.
    runFrames(1);
    for (auto& [name, l] : assets) ASSERT_TRUE(l->loaded()) << name << ": " << l->error();
    ASSERT_FALSE(loader.pending.empty());
    // The request is moved out and erased before done runs, because a completion that starts
    // another load would push into the same vector and invalidate a reference into it.
    auto request = std::move(loader.pending.front());
    loader.pending.erase(loader.pending.begin());
    request.done(std::move(assets));
  }
};

TEST_F(ScreenBasesTest, EmptyListCompletesWithinLoad) {
  auto s = screen("S", {});
  int calls = 0;
  s->onLoadCallback = [&] { ++calls; };
  // No push happens here, so the test sets the link to the manager by hand. The base load takes
  // the list loader from there.
  s->screenManager = manager.get();
  s->load();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(loader.pending.empty()) << "the list loader is not asked";
  EXPECT_TRUE(s->loadedAssets().empty());
}

TEST_F(ScreenBasesTest, LoadedMoviesAndImagesAreTakenAndReturned) {
  auto s = screen("S", {"box", "pic", "gone"});
  int calls = 0;
  s->onLoadCallback = [&] { ++calls; };
  s->screenManager = manager.get();
  s->load();
  ASSERT_EQ(loader.pending.size(), 1u);
  // Recording::load builds each path as "files/" plus the name, so "box" asks for "files/box". All
  // three names are requested, including the one that is later not delivered.
  EXPECT_EQ(loader.pending[0].list,
            (AbstractScreen::AssetList{{"box", "files/box"}, {"gone", "files/gone"}, {"pic", "files/pic"}}));
  EXPECT_EQ(calls, 0);
  // "gone" could not be loaded: the list completes without it.
  deliver({{"box", movie("box.json")}, {"pic", image("pic.png")}});
  EXPECT_EQ(calls, 1);

  // With true the loader's content container is returned, without it the first child of that
  // container, which is the main clip. The two results are compared below.
  const auto content = s->getLoadedMovie("box", true);
  const auto clip = s->getLoadedMovie("box");
  ASSERT_TRUE(content && clip);
  EXPECT_EQ(clip, std::static_pointer_cast<rt::display::DisplayObjectContainer>(content)->getChildAt(0));
  EXPECT_TRUE(std::dynamic_pointer_cast<rt::display::MovieClip>(clip));
  // "gone" was requested but not delivered, and "nothing" was not in the list at all. Both give
  // null, so callers have to check.
  EXPECT_EQ(s->getLoadedMovie("gone"), nullptr);
  EXPECT_EQ(s->getLoadedMovie("nothing", true), nullptr);

  // The main clip goes into the screen and comes back into its movie.
  s->graphic->addChild(clip);
  EXPECT_EQ(s->getLoadedMovie("box"), nullptr) << "the content is empty while the clip is out";
  s->returnLoadedMovie("box", clip);
  EXPECT_EQ(s->getLoadedMovie("box"), clip);
  EXPECT_EQ(s->graphic->numChildren(), 0);
  // The content itself only leaves where it was put.
  s->graphic->addChild(content);
  // The content has no movie to go back into, so returning it just detaches it from the graphic.
  // The screen still finds it by name afterwards.
  s->returnLoadedMovie("box", content);
  EXPECT_EQ(content->parent(), nullptr);
  EXPECT_EQ(s->getLoadedMovie("box", true), content);

  auto bitmap = s->getLoadedBitmap("pic");
  auto pixels = s->getLoadedBitmapData("pic");
  ASSERT_TRUE(bitmap && pixels);
  // Both getters lead to the same pixel object, not to equal copies, so a change made through one
  // would show in the other.
  EXPECT_EQ(bitmap->bitmapData(), pixels);
  EXPECT_EQ(pixels->width(), 3);
  EXPECT_EQ(pixels->getPixel32(1, 1), 0xFF336699u);
  EXPECT_EQ(s->getLoadedBitmap("box"), nullptr) << "a movie is no image";
  EXPECT_EQ(s->getLoadedBitmap("gone"), nullptr);
  EXPECT_EQ(s->getLoadedBitmapData("gone"), nullptr);
}

TEST_F(ScreenBasesTest, UnloadReleasesEverythingAndStartsAFreshList) {
  auto s = screen("S", {"box"});
  s->screenManager = manager.get();
  s->load();
  // The test keeps its own reference to the loader to look at it after the screen has dropped it.
  auto box = movie("menus/box.json");
  deliver({{"box", box}});
  rt::TraceCapture trace;
  s->unload();
  EXPECT_TRUE(trace.contains("[AbstractScreen.unload] box menus/box.json"));
  EXPECT_FALSE(box->loaded());
  // The content may be gone or merely emptied after the unload; either counts as released.
  EXPECT_EQ(box->content() ? box->content()->numChildren() : 0, 0);
  EXPECT_TRUE(s->loadedAssets().empty());
  EXPECT_EQ(s->getLoadedMovie("box"), nullptr);
  // The next load lists only what the screen fills in afresh.
  s->assets = {"other"};
  s->load();
  ASSERT_EQ(loader.pending.size(), 1u);
  EXPECT_EQ(loader.pending[0].list, (AbstractScreen::AssetList{{"other", "files/other"}}));
}

TEST_F(ScreenBasesTest, ListThatArrivesAfterUnloadIsReleased) {
  auto s = screen("S", {"box"});
  int calls = 0;
  s->onLoadCallback = [&] { ++calls; };
  s->screenManager = manager.get();
  s->load();
  // The request is still pending at this point, and unloading does not take it back. Its
  // completion therefore reaches a screen that no longer wants the assets.
  s->unload();
  auto box = movie("box.json");
  deliver({{"box", box}});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(s->loadedAssets().empty());
  // deliver() has checked that this loader was loaded when it was handed over, so the screen
  // itself must have unloaded it on arrival.
  EXPECT_FALSE(box->loaded());
}

TEST_F(ScreenBasesTest, NoListLoaderLoadsNothingButCompletes) {
  manager->loadAssetList = nullptr;
  auto s = screen("S", {"box"});
  int calls = 0;
  s->onLoadCallback = [&] { ++calls; };
  s->screenManager = manager.get();
  rt::TraceCapture trace;
  s->load();
  // Completion is reported even though nothing was loaded. A swap waits for that report, so
  // without it the new screen would not be entered.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(trace.contains("[AbstractScreen.load] no asset-list loader"));
}

// --- vector and GPU screens ---

// Whether each base's graphic takes input after each hook of one showing.
TEST_F(ScreenBasesTest, GraphicTakesInputOnlyWhileRunning) {
  auto v = screen("V", {});
  auto g = screen<GScreen>("G", {});
  auto child = rt::display::Sprite::create();
  v->graphic->addChild(child);
  struct Step {
    const char* after;
    bool takesInput;
  };
  // "construction" matches none of the names in the hook lambda, so the first step checks the
  // state before any hook has run.
  const Step steps[] = {{"construction", false}, {"enterStart", false}, {"enterFinish", true},
                        {"exitStart", false}, {"exitFinish", false}};
  auto hook = [&](const char* name) {
    for (AbstractScreen* s : {static_cast<AbstractScreen*>(v.get()), static_cast<AbstractScreen*>(g.get())}) {
      const std::string n = name;
      if (n == "enterStart") s->enterStart(nullptr);
      if (n == "enterFinish") s->enterFinish(nullptr);
      if (n == "exitStart") s->exitStart(nullptr);
      if (n == "exitFinish") s->exitFinish(nullptr);
    }
  };
  for (const Step& st : steps) {
    hook(st.after);
    EXPECT_EQ(v->graphic->mouseEnabled(), st.takesInput) << st.after;
    EXPECT_EQ(g->graphic->touchable(), st.takesInput) << st.after;
    // Only the graphic's own input is switched. Its children stay enabled throughout, so the
    // container flag must not be used to block them.
    EXPECT_TRUE(v->graphic->mouseChildren() && child->mouseEnabled()) << "children always can";
  }
}

TEST_F(ScreenBasesTest, BarsGoOffOnlyWhenTheNextScreenIsNotAVectorScreen) {
  Lines bars;
  // The callback is a static that captures a local by reference, so it must not be called once
  // this test has returned.
  VectorScreen::showHideBlackBars = [&](bool on) { bars.push_back(on ? "on" : "off"); };
  auto v = screen("V", {});
  struct Case {
    const char* label;
    AbstractScreen::Ptr next;
    Lines expected;
  };
  // Entering gives "on" in each case. Leaving for W adds nothing, while leaving for G or for no
  // screen adds "off", which gives {"on", "off"}.
  const Case cases[] = {{"vector", screen("W", {}), {"on"}},
                        {"gpu", screen<GScreen>("G", {}), {"on", "off"}},
                        {"none", nullptr, {"on", "off"}}};
  for (const Case& c : cases) {
    bars.clear();
    // This parent is no layer of the manager, which shows that exitFinish detaches the graphic
    // wherever it is, unlike removeFromDisplay.
    auto holder = rt::display::Sprite::create();
    holder->addChild(v->graphic);
    v->enterStart(nullptr);
    v->exitFinish(c.next);
    EXPECT_EQ(bars, c.expected) << c.label;
    EXPECT_EQ(v->graphic->parent(), nullptr) << c.label << ": detached from whatever holds it";
  }
  VectorScreen::showHideBlackBars = nullptr;
  v->enterStart(nullptr);  // unset: nothing to call
}

TEST_F(ScreenBasesTest, ScreensGoOnTopOrAtTheBottomOfTheirViewLayer) {
  auto v1 = screen("V1", {});
  auto v2 = screen("V2", {});
  auto g1 = screen<GScreen>("G1", {});
  auto g2 = screen<GScreen>("G2", {});
  // addToDisplay finds the view layers through the manager, so the link has to be set before the
  // calls below.
  for (AbstractScreen* s : {static_cast<AbstractScreen*>(v1.get()), static_cast<AbstractScreen*>(v2.get()),
                            static_cast<AbstractScreen*>(g1.get()), static_cast<AbstractScreen*>(g2.get())})
    s->screenManager = manager.get();
  const auto& d = manager->display();
  v1->addToDisplay(true);
  // v1 is already in the layer, so adding v2 at the bottom gives it index 0 and moves v1 up to 1.
  // The GPU pair behaves the same.
  v2->addToDisplay(false);
  g1->addToDisplay(true);
  g2->addToDisplay(false);
  EXPECT_EQ(d.vectorView->getChildAt(0), v2->graphic);
  EXPECT_EQ(d.vectorView->getChildAt(1), v1->graphic);
  EXPECT_EQ(d.gpuView->childAt(0), g2->graphic);
  EXPECT_EQ(d.gpuView->childAt(1), g1->graphic);
  // Removing takes the graphic from the view layer only.
  d.vectorBack->addChild(v2->graphic);
  v2->removeFromDisplay();
  v1->removeFromDisplay();
  g1->removeFromDisplay();
  EXPECT_EQ(v2->graphic->parent(), d.vectorBack.get());
  EXPECT_EQ(d.vectorView->numChildren(), 0);
  // g2 was not removed, so one child is left here, while the vector view has lost both of its own.
  EXPECT_EQ(d.gpuView->numChildren(), 1u);
  EXPECT_EQ(v1->tweenGraphic().vectorObject(), v1->graphic);
  EXPECT_EQ(g1->tweenGraphic().gpuObject(), g1->graphic);
  EXPECT_FALSE(AbstractScreen::Ptr(screen<zmtest::Recording<AbstractScreen>>("Plain", {}))->tweenGraphic());
}

TEST_F(ScreenBasesTest, LayersLieBackToFront) {
  const auto& d = manager->display();
  // Index 0 is drawn first and so lies at the back; the view layer sits between the other two on
  // both display lists.
  EXPECT_EQ(d.vectorContainer->getChildIndex(d.vectorBack.get()), 0);
  EXPECT_EQ(d.vectorContainer->getChildIndex(d.vectorView.get()), 1);
  EXPECT_EQ(d.vectorContainer->getChildIndex(d.vectorFore.get()), 2);
  EXPECT_EQ(d.gpuContainer->childIndex(*d.gpuBack), 0);
  EXPECT_EQ(d.gpuContainer->childIndex(*d.gpuView), 1);
  EXPECT_EQ(d.gpuContainer->childIndex(*d.gpuFore), 2);
}

}  // namespace
