// The dialogue box: its frames and text, its answers, closing, and a movie
// that never comes.
#include "framework/ui/dialogue_box.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>

#include "library/assets/asset_manager.h"
#include "library/assets/sources/file_asset_source.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "tests/support/test_support.h"

namespace zmtest {
namespace {

using rt::display::EventType;

// A 1024 x 768 stage with a layer at its centre, the movies of this test's
// data folder as the asset tree.
class DialogueBoxTest : public CoreFixture {
 protected:
  // The services are reset before anything else, so each test starts from fresh display state. The
  // frame step comes last, once the layer is on the stage.
  DialogueBoxTest() {
    rt::display::resetDisplayServices();
    // This source has to be in place before a box is created. The two tests of a missing movie
    // swap it for another folder in their own bodies, and the destructor clears whichever one is
    // set.
    AssetManager::setAssetSource(std::make_shared<FileAssetSource>(ZM_TEST_DATA_DIR "/", false));
    stage = rt::display::Stage::create(1024, 768);
    layer = rt::display::Sprite::create();
    layer->setX(512);
    layer->setY(384);
    stage->addChild(layer);
    rt::frameLoop().step();
  }
  // The display objects are released while the services they were made under are still in place,
  // and only then are the services reset.
  ~DialogueBoxTest() override {
    layer.reset();
    stage.reset();
    AssetManager::setAssetSource(nullptr);
    rt::display::resetDisplayServices();
  }

  // A box in the layer, loaded.
  std::shared_ptr<DialogueBox> show(DialogueBox::Callback yes, DialogueBox::Callback no = nullptr,
                                    std::any argument = {}, bool yesNo = true) {
    auto box = DialogueBox::create("Are you <b>sure</b>?", std::move(yes), std::move(no), std::move(argument),
                                   yesNo);
    layer->addChild(box->graphic);
    // The movie arrives over frames rather than inside create, so box() may be read only after
    // these two. A test that calls create itself has to run its own frames.
    runFrames(2);
    return box;
  }
  // Down and Up at one point, the centre of the button's bounds, make a click. For bounds from x
  // 300 with a width of 80 the pointer goes to 340. An ASSERT here leaves only this helper, so the
  // calling test goes on after a failed lookup.
  void tapButton(const DialogueBox& box, const char* name) {
    ASSERT_TRUE(box.box());
    auto button = box.box()->getChildByName(name);
    ASSERT_TRUE(button) << name;
    const rt::Rectangle b = button->getBounds(nullptr);
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    stage->pointer({rt::PointerInput::Kind::Down, x, y});
    stage->pointer({rt::PointerInput::Kind::Up, x, y});
  }

  std::shared_ptr<rt::display::Stage> stage;
  std::shared_ptr<rt::display::Sprite> layer;
};

TEST_F(DialogueBoxTest, showsTheFrameOfItsButtonsAndTheMessage) {
  struct Case {
    bool yesNo;
    int frame;
    std::vector<const char*> present, absent;
  };
  for (const Case& c : {Case{true, 1, {"yesButton", "noButton"}, {"okButton"}},
                        Case{false, 2, {"okButton"}, {"yesButton", "noButton"}}}) {
    SCOPED_TRACE(c.yesNo ? "yes and no" : "OK");
    // The capture has to exist before the box is shown, because the load trace is written while
    // show runs its frames.
    rt::TraceCapture traces;
    auto box = show(nullptr, nullptr, {}, c.yesNo);
    EXPECT_TRUE(traces.contains("[DialogueBox.onLoad]"));
    ASSERT_TRUE(box->box());
    EXPECT_EQ(box->box()->parent(), box->graphic.get());
    EXPECT_EQ(box->box()->currentFrame(), c.frame);
    for (const char* name : c.present) EXPECT_TRUE(box->box()->getChildByName(name)) << name;
    for (const char* name : c.absent) EXPECT_FALSE(box->box()->getChildByName(name)) << name;
    auto message = box->box()->child<rt::display::TextField>("message");
    ASSERT_TRUE(message);
    // The markup stays in htmlText, while text gives the same message with its tags taken out.
    EXPECT_EQ(message->htmlText(), "Are you <b>sure</b>?");
    EXPECT_EQ(message->text(), "Are you sure?");
    // Closing here keeps the first pass's box from staying on the layer during the second.
    box->close();
  }
}

TEST_F(DialogueBoxTest, eachButtonCallsItsCallbackWithTheArgumentThenCloses) {
  struct Case {
    const char* button;
    bool yesNo;
    std::any argument;
    const char* called;
    std::optional<int> got;
  };
  // The OK button answers through the yes callback. An empty argument must reach the callback as
  // an empty any, which is recorded as nullopt.
  for (const Case& c :
       {Case{"yesButton", true, 2, "yes", 2}, Case{"yesButton", true, {}, "yes", std::nullopt},
        Case{"noButton", true, 3, "no", 3}, Case{"okButton", false, 7, "yes", 7}}) {
    SCOPED_TRACE(testing::Message() << c.button << (c.argument.has_value() ? " with" : " without"));
    std::vector<std::string> calls;
    std::optional<int> got;
    auto record = [&](const char* which) {
      // The name is captured by value because the parameter of record is gone by the time a button
      // is tapped. The two results are captured by reference and outlive the box's use of them.
      return [&, which](const std::any& a) {
        calls.push_back(which);
        // any_cast would throw on an empty any, so has_value is asked first.
        got = a.has_value() ? std::optional<int>(std::any_cast<int>(a)) : std::nullopt;
      };
    };
    auto box = show(record("yes"), record("no"), c.argument, c.yesNo);
    bool layerHeard = false;
    // The layer is the parent of the box's graphic, so a click that bubbled out of the box would
    // be heard here.
    layer->addEventListener(EventType::Click, this, [&](rt::display::Event&) { layerHeard = true; });
    tapButton(*box, c.button);
    EXPECT_EQ(calls, std::vector<std::string>{c.called});
    EXPECT_EQ(got, c.got);
    EXPECT_FALSE(layerHeard);  // the click went no further
    EXPECT_TRUE(box->closed());
    EXPECT_FALSE(box->box());
    EXPECT_FALSE(box->graphic->parent());
    EXPECT_EQ(box->graphic->numChildren(), 0);
    // The listener refers to this pass's layerHeard, so it must be gone before the next pass taps
    // on the same layer.
    layer->removeEventListener(EventType::Click, this);
  }
}

TEST_F(DialogueBoxTest, noIsTraced) {
  // Both callbacks are null here, and the tap must still close the box.
  auto box = show(nullptr);
  rt::TraceCapture traces;
  tapButton(*box, "noButton");
  EXPECT_TRUE(traces.contains("[DialogueBox.onClickNo]"));
  EXPECT_TRUE(box->closed());
}

TEST_F(DialogueBoxTest, aMissingMovieShowsNothingAndNeverCalls) {
  AssetManager::setAssetSource(std::make_shared<FileAssetSource>(ZM_TEST_DATA_DIR "/nowhere/", false));
  int calls = 0;
  auto box = DialogueBox::create(
      "?", [&](const std::any&) { ++calls; }, [&](const std::any&) { ++calls; });
  layer->addChild(box->graphic);
  runFrames(30);
  EXPECT_FALSE(box->box());
  EXPECT_EQ(box->graphic->numChildren(), 0);
  // The layer's origin is at (512, 384), so these taps land 150 units to either side of it and 100
  // below.
  for (double x : {362.0, 662.0}) {
    stage->pointer({rt::PointerInput::Kind::Down, x, 484});
    stage->pointer({rt::PointerInput::Kind::Up, x, 484});
  }
  runFrames(5);
  EXPECT_EQ(calls, 0);
}

TEST_F(DialogueBoxTest, aBoxWithoutItsMovieLeavesNoEmptySpriteOnceLetGo) {
  AssetManager::setAssetSource(std::make_shared<FileAssetSource>(ZM_TEST_DATA_DIR "/nowhere/", false));
  {
    // The block drops the test's only pointer to the box while its graphic is still on the layer.
    // With no movie to wait for, the graphic has to leave the layer by itself.
    auto box = DialogueBox::create("?");
    layer->addChild(box->graphic);
  }
  runFrames(3);
  EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(DialogueBoxTest, closesQuietlyAfterItsLayerWasEmptiedByTheAnswer) {
  int calls = 0;
  // The answer takes the box off its parent while the box is still handling the click. The close
  // that follows must therefore cope with a graphic that has no parent, and must not call the
  // answer again.
  auto box = show([&](const std::any&) {
    ++calls;
    layer->removeChildren();  // as clearing the screen stack does
  });
  tapButton(*box, "yesButton");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(box->closed());
  EXPECT_FALSE(box->graphic->parent());
  EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(DialogueBoxTest, takenOffItsLayerItClosesAndCallsNothing) {
  int calls = 0;
  auto box = show([&](const std::any&) { ++calls; });
  // The button is held separately because the box lets go of its movie when it closes, and its
  // listeners are looked at after that.
  auto yes = box->box()->getChildByName("yesButton");
  layer->removeChild(box->graphic);
  EXPECT_TRUE(box->closed());
  EXPECT_FALSE(yes->hasEventListener(EventType::Click));
  // Putting the graphic back does not revive a closed box: it stays empty.
  layer->addChild(box->graphic);
  EXPECT_EQ(box->graphic->numChildren(), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(DialogueBoxTest, keepsItselfAliveUntilAnswered) {
  int calls = 0;
  std::weak_ptr<DialogueBox> weak;
  {
    auto box = DialogueBox::create("?", [&](const std::any&) { ++calls; });
    layer->addChild(box->graphic);
    weak = box;
  }
  runFrames(2);
  auto box = weak.lock();
  ASSERT_TRUE(box && box->box());
  // With this pointer gone the test owns nothing of the box, so the next check shows that the box
  // holds itself.
  box.reset();
  ASSERT_FALSE(weak.expired());
  // The temporary from lock keeps the box alive until the whole call has ended. After that nothing
  // may own it, which is why the weak pointer has expired on the line after next.
  tapButton(*weak.lock(), "yesButton");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
}  // namespace zmtest
