// Drawing into the image pool: slots, matrices, pivots, textures, the
// dirty mark, and the steady state's allocations.
#include <gtest/gtest.h>

#include "runtime/core/testing/alloc_counter.h"
#include "runtime/core/trace.h"
#include "tests/library/vrim/player/player_fixture.h"

namespace {

using namespace vrimtest;
using rt::Matrix;

class PlayerRender : public PlayerTest {};

TEST_F(PlayerRender, MatrixOrderAndPivots) {
  // "bg" (image 2): a quarter turn, pivot (5, 6), moved by an override
  // position. "arm" (timeline 1) at (100, 0) with an extra transform that
  // doubles, holding "hand" (image 3) at (10, 5), pivot (1, 2), whose own
  // extra transform moves it down by 1000 in the player's space.
  auto clip = clipOf({timelineOf({frame({image(2, "bg", {0, 1, -1, 0, 50, 60}, 5, 6),
                                         timeline(1, "arm", Matrix::translation(100, 0))})},
                                 4),
                      timelineOf({frame({image(3, "hand", Matrix::translation(10, 5), 1, 2)})})});
  auto p = make(clip);
  p->setOverridePosition(std::make_shared<rt::Point>(rt::Point{7, 8}), "bg");
  p->setTransform(std::make_shared<Matrix>(Matrix::scaling(2, 2)), "arm");
  p->setTransform(std::make_shared<Matrix>(Matrix::translation(0, 1000)), "arm.hand");
  p->render();

  EXPECT_EQ(slots(*p), "2 3 - -");
  auto bg = slot(*p, 0), hand = slot(*p, 1);
  EXPECT_EQ(bg->transformationMatrix(), (Matrix{0, 1, -1, 0, 7, 8}));
  EXPECT_EQ(bg->pivotX(), 5);
  EXPECT_EQ(bg->pivotY(), 6);
  // The layer's matrix, then the timeline's extra transform, then the
  // timeline's own placement; the image's extra transform acts last.
  EXPECT_EQ(hand->transformationMatrix(), (Matrix{2, 0, 0, 2, 120, 1010}));
  // The pivot pixel lands on the placement's origin.
  EXPECT_EQ(hand->localMatrix().transform({1, 2}), (rt::Point{120, 1010}));
  EXPECT_EQ(hand->imageWidth(), 4) << "the size of texture i3";
  EXPECT_EQ(p->getImage("arm.hand"), hand);
  EXPECT_EQ(p->getImage("bg"), bg);

  // The player holds the objects themselves: changing them shows at the next draw.
  p->getOverridePosition("bg")->x = 70;
  p->getTransform("arm")->a = 3;
  p->setVisible(true, "bg");  // any change marks the player dirty
  p->render();
  EXPECT_EQ(bg->transformationMatrix().tx, 70);
  EXPECT_EQ(hand->transformationMatrix().a, 3);
}

TEST_F(PlayerRender, HiddenObjectsTakeNoSlots) {
  auto p = make(clipOf({timelineOf({frame({image(1, "a"), timeline(1, "t"), image(2, "b")})}, 4),
                        timelineOf({frame({image(5, "x"), image(6, "y")})})}));
  p->render();
  EXPECT_EQ(slots(*p), "1 5 6 2");
  p->setVisible(false, "t");
  p->render();
  EXPECT_EQ(slots(*p), "1 2 - -");
  EXPECT_EQ(p->getImage("b"), slot(*p, 1));
  EXPECT_EQ(p->getImage("t.x"), slot(*p, 1)) << "the image last drawn for the path, showing something else now";
  p->setVisible(false, "a");
  p->render();
  EXPECT_EQ(slots(*p), "2 - - -");
}

TEST_F(PlayerRender, TexturesChangeOnlyWithTheImageId) {
  auto p = make(clipOf({timelineOf({frame({image(1, "a"), image(2, "b")}), frame({image(1, "a"), image(4, "b")})}, 2)}));
  p->stop();
  p->render();
  auto marker = rt::gpu::Texture::solid(1, 1, 0xFF00FF00);
  slot(*p, 0)->setTexture(marker);
  slot(*p, 1)->setTexture(marker);
  p->stopAtFrame(2);
  p->render();
  EXPECT_EQ(slot(*p, 0)->texture(), marker) << "same id: the texture is not set again";
  EXPECT_EQ(slot(*p, 1)->texture(), cache->getTexture("i", 4));
  EXPECT_EQ(slot(*p, 1)->imageWidth(), 5);
  EXPECT_EQ(slots(*p), "1 4");
}

TEST_F(PlayerRender, ThePoolStartsWithTextureOneOrZero) {
  auto p = make(clipOf({timelineOf({frame({})}, 3)}));
  EXPECT_EQ(slots(*p), "1 1 1");
  EXPECT_EQ(slot(*p, 2)->texture(), cache->getTexture("i", 1));
  TextureCache zeroOnly(texturetest::atlasOfNames({"i0"}), {"i"});
  auto q = std::make_shared<VrimPlayer>(clipOf({timelineOf({frame({})}, 2)}),
                                        std::make_shared<TextureCache>(zeroOnly));
  EXPECT_EQ(slots(*q), "0 0");
  EXPECT_EQ(q->graphic->numChildren(), 2u);
  EXPECT_FALSE(q->graphic->touchable());
}

TEST_F(PlayerRender, ANewCacheMakesANewPoolOrRetexturesIt) {
  auto p = make(clipOf({timelineOf({frame({image(3, "a")})}, 2)}));
  p->render();
  auto first = slot(*p, 0);
  std::vector<texturetest::Named> wide;
  for (int i = 0; i < 5; ++i) wide.push_back({"i" + std::to_string(i), 30 + i, 10});
  auto other = std::make_shared<TextureCache>(texturetest::atlasOf(wide), std::vector<std::string>{"i"});
  p->setTextureCache(other, true);
  EXPECT_EQ(slot(*p, 0), first);
  EXPECT_EQ(first->texture(), other->getTexture("i", 3));
  EXPECT_EQ(first->imageWidth(), 33);
  p->setTextureCache(cache);
  EXPECT_NE(slot(*p, 0), first);
  EXPECT_EQ(p->graphic->numChildren(), 2u);
  EXPECT_EQ(p->getTextureCache(), cache);
  p->render();  // a new cache draws again, dirty or not
  EXPECT_EQ(slots(*p), "3 -");
}

TEST_F(PlayerRender, DirtyOnlyDrawing) {
  auto p = make(clipOf({timelineOf({frame({image(1, "a")}), frame({image(2, "a")})}, 1)}));
  p->stop();
  p->render();
  auto img = slot(*p, 0);
  img->setX(-500);
  p->render();
  EXPECT_EQ(img->x(), -500) << "nothing changed: nothing drawn";
  // A change made after a draw and before the next update is still drawn.
  p->setTransform(std::make_shared<Matrix>(Matrix::translation(9, 0)), "a");
  p->update(0);
  p->render();
  EXPECT_EQ(img->x(), 9);
  img->setX(-500);
  p->play();
  p->update(40);  // advances: dirty
  p->render();
  EXPECT_EQ(slots(*p), "2");
  EXPECT_EQ(img->x(), 9);

  p->onlyRenderWhenDirty = false;
  img->setX(-500);
  p->render();
  EXPECT_EQ(img->x(), 9) << "always drawing";
}

TEST_F(PlayerRender, NoCacheNoDrawing) {
  auto p = make(clipOf({timelineOf({frame({image(1, "a")})}, 1)}), false);
  p->render();
  EXPECT_EQ(p->graphic->numChildren(), 0u);
  p->setTextureCache(cache);
  p->render();
  EXPECT_EQ(slots(*p), "1");
}

TEST_F(PlayerRender, WhatCannotBeDrawnIsSkipped) {
  rt::TraceCapture trace;
  // Three images for a pool of two, one of them without a texture, and an
  // empty frame slot past the end of a timeline.
  auto p = make(clipOf({timelineOf({frame({image(42, "lost"), image(1, "a"), image(2, "b"), timeline(1, "t")})}, 2),
                        timelineOf({frame({image(3, "never")})})}));
  p->stopAtFrame(9, "t");
  p->render();
  EXPECT_EQ(slots(*p), "- 1") << "no texture: the slot stays hidden";
  EXPECT_EQ(slot(*p, 0)->name(), "42");
  EXPECT_TRUE(trace.contains("[VrimPlayer.render] no texture i42"));
  EXPECT_TRUE(trace.contains("[VrimPlayer.render] more images than maxImages, from b"));
  EXPECT_EQ(VrimPlayer::matrixPoolSize(), VrimPlayer::kMatrixPoolSize) << "every pooled matrix went back";
}

TEST_F(PlayerRender, ATimelineButtonsFrameIsDrawnBeforeItsStatesExist) {
  // The button's down frame places a timeline that has no state until the
  // next update.
  auto clip = clipOf({timelineOf({frame({timeline(1, "tb")})}, 2),
                      timelineOf({frame({image(1, "back")}), frame({image(2, "back")}),
                                  frame({image(3, "back"), timeline(2, "glow")})}),
                      timelineOf({frame({image(4, "ring")})})});
  auto p = make(clip);
  p->makeTimelineButton([](const std::string&) {}, "tb.back", "tb");
  auto* tb = static_cast<VrimPlayerTimelineButtonState*>(p->getState("tb"));
  tb->setState(VrimPlayerTimelineButtonState::STATE_DOWN);
  rt::TraceCapture trace;
  p->render();
  EXPECT_EQ(slots(*p), "3 -");
  EXPECT_TRUE(trace.contains("[VrimPlayer.render] no timeline state at tb.glow"));
  p->update(0);
  // While it is down, a draw shows its down frame again.
  p->stopAtFrame(1, "tb");
  p->render();
  EXPECT_EQ(p->getCurrentFrame("tb"), 3);
  EXPECT_EQ(slots(*p), "3 4");
}

TEST_F(PlayerRender, ASteadyFrameAllocatesNothing) {
  ASSERT_TRUE(rt::testing::allocCounterLinked());
  // A looping walk cycle: a body timeline whose frames swap the limbs in
  // and out, a timeline button and a Vrim button.
  auto limbs = timelineOf({frame({image(1, "leg"), image(2, "arm.left.hand")}), frame({image(3, "leg")}),
                           frame({image(4, "other")}), nullptr});
  auto clip = clipOf({timelineOf({frame({timeline(1, "body.of.the.walking.character"), timeline(2, "toggle"),
                                         button(0, "go")})},
                                 6),
                      limbs, timelineOf({frame({image(5, "back")}), frame({image(6, "back")})})},
                     {buttonOf(image(7, "up"), image(8, "over"), image(9, "down"))});
  auto p = make(clip);
  p->onlyRenderWhenDirty = false;
  p->makeTimelineButton([](const std::string&) {}, "toggle.back", "toggle");
  p->setFramerate(60, "body.of.the.walking.character");
  auto frameStep = [&] {
    clock->advance(17);
    VrimPlayerController::timeStep();
    p->render();
  };
  for (int i = 0; i < 20; ++i) frameStep();
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 60; ++i) frameStep();
  EXPECT_EQ(allocs.count(), 0u);
}

}  // namespace
