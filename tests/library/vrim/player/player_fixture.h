#pragma once
// A player test: fresh core services on a manual clock, a fresh controller,
// and an atlas of textures i0 to i9 (texture iN is N+1 pixels wide and 10
// high), served with the prefix "i".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/texture/texture_cache.h"
#include "library/vrim/player/vrim_player.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "tests/support/atlas_fixture.h"
#include "tests/support/vrim_fixtures.h"
#include "tests/support/test_support.h"

namespace vrimtest {

class PlayerTest : public zmtest::CoreFixture {
 protected:
  PlayerTest() {
    VrimPlayerController::reset();
    std::vector<texturetest::Named> names;
    for (int i = 0; i < 10; ++i) names.push_back({"i" + std::to_string(i), i + 1, 10});
    cache = std::make_shared<TextureCache>(texturetest::atlasOf(names), std::vector<std::string>{"i"});
  }
  ~PlayerTest() override { VrimPlayerController::reset(); }

  std::shared_ptr<VrimPlayer> make(std::shared_ptr<VrimClip> clip, bool withCache = true) {
    return std::make_shared<VrimPlayer>(std::move(clip), withCache ? cache : nullptr);
  }

  // The name of each visible pooled image, in slot order, then "-" for each
  // hidden one: "2 3 - -".
  static std::string slots(const VrimPlayer& p) {
    std::string out;
    for (const auto& child : p.graphic->children()) {
      if (!out.empty()) out += ' ';
      out += child->visible() ? child->name() : "-";
    }
    return out;
  }
  static std::shared_ptr<rt::gpu::Image> slot(const VrimPlayer& p, std::size_t i) {
    return std::static_pointer_cast<rt::gpu::Image>(p.graphic->childAt(i));
  }

  std::shared_ptr<TextureCache> cache;
};

}  // namespace vrimtest
