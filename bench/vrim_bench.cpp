// Vrim players and files.
//
// BM_SevenPlayersFrame: seven always-drawing players, 400 images in all
// (characters of nested, animated timelines), each frame one controller
// step and seven renders. Target: 0.3 ms or less (median); no allocation.
//
// BM_DecodeAreaFile: an area's animation file of about 10 MB (seven clips
// of many timelines, frames and layers). Target: 60 ms or less.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "library/texture/texture_cache.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/vrim_player.h"
#include "library/vrim/player/vrim_player_controller.h"
#include "runtime/amf/amf.h"
#include "runtime/core/clock.h"
#include "runtime/core/testing/alloc_counter.h"
#include "runtime/gpu/atlas.h"

namespace {

// For an IMAGE, libraryID is the number of a picture; for a TIMELINE it is an index into the
// clip's timelineLibrary. The pivots are derived from it, so id 59 gets (3, 4).
std::shared_ptr<VrimLayer> layer(std::int32_t type, std::int32_t id, std::string name, rt::Matrix m) {
  auto l = std::make_shared<VrimLayer>();
  l->type = type;
  l->libraryID = id;
  l->instanceName = std::move(name);
  l->matrix = m;
  l->pivotX = id % 7;
  l->pivotY = id % 5;
  return l;
}

// A character: a 24-frame body timeline swinging `limbs` limb timelines of
// three images each, plus a head and a shadow. Returns its timeline id.
std::int32_t addCharacter(VrimClip& clip, int limbs, int seed) {
  // Read before the limb is pushed, so it is the index the limb will get. With main at 0, the
  // first character has its limb at 1 and its body at 2, the second at 3 and 4.
  const auto limbId = static_cast<std::int32_t>(clip.timelineLibrary.size());
  auto limb = std::make_shared<VrimTimeline>();
  // Frames are numbered from 1. Slot 0 holds a null and is not counted in framesNum, so 12 frames
  // make a vector of 13.
  limb->frames.push_back(nullptr);
  for (int f = 1; f <= 12; ++f) {
    auto frame = std::make_shared<VrimFrame>();
    for (int i = 0; i < 3; ++i) {
      // The remainder keeps the number within the 60 pictures of benchCache(). With seed 5, frame
      // 1 shows pictures 6, 7 and 8 and frame 2 shows 7, 8 and 9, so the images change from frame
      // to frame.
      frame->layers.push_back(layer(VrimLayer::IMAGE, (seed + i + f) % 60, "part" + std::to_string(i),
                                    rt::Matrix::followedBy(rt::Matrix::rotation(0.05 * f), rt::Matrix::translation(i * 12, 20))));
    }
    frame->layersNum = 3;
    limb->frames.push_back(frame);
  }
  limb->framesNum = 12;
  // The largest number of images one frame shows, nested timelines included. It is set by hand and
  // must follow the layers above.
  limb->maxImages = 3;
  clip.timelineLibrary.push_back(limb);

  auto body = std::make_shared<VrimTimeline>();
  body->frames.push_back(nullptr);
  for (int f = 1; f <= 24; ++f) {
    auto frame = std::make_shared<VrimFrame>();
    frame->layers.push_back(layer(VrimLayer::IMAGE, seed % 60, "shadow", rt::Matrix::translation(0, 180)));
    for (int i = 0; i < limbs; ++i) {
      // Every limb places the same limb timeline under its own name. 24 * 0.26 is 6.24, close to a
      // full turn of the sine, so the swing joins up when the body loops; adding i puts the limbs
      // out of step.
      frame->layers.push_back(layer(VrimLayer::TIMELINE, limbId, "limb" + std::to_string(i),
                                    rt::Matrix::followedBy(rt::Matrix::rotation(std::sin(f * 0.26 + i)), rt::Matrix::translation(10 * i, 40))));
    }
    // The minus binds before the remainder, which keeps the sign: frames 1, 2 and 3 give -1, -2
    // and 0, a small bob.
    frame->layers.push_back(layer(VrimLayer::IMAGE, (seed + 7) % 60, "head", rt::Matrix::translation(0, -f % 3)));
    frame->layersNum = static_cast<std::int32_t>(frame->layers.size());
    body->frames.push_back(frame);
  }
  body->framesNum = 24;
  // Shadow and head, plus three images for each limb: 14 for four limbs.
  body->maxImages = 2 + 3 * limbs;
  clip.timelineLibrary.push_back(body);
  return static_cast<std::int32_t>(clip.timelineLibrary.size() - 1);
}

// A clip of `characters` characters of `limbs` limbs: (2 + 3 limbs) images each.
std::shared_ptr<VrimClip> areaLayer(int characters, int limbs, int seed) {
  auto clip = std::make_shared<VrimClip>();
  auto main = std::make_shared<VrimTimeline>();
  // Main is pushed first to take index 0, then filled in through the shared pointer once the
  // characters' ids are known.
  clip->timelineLibrary.push_back(main);
  auto frame = std::make_shared<VrimFrame>();
  for (int c = 0; c < characters; ++c) {
    const std::int32_t id = addCharacter(*clip, limbs, seed + c);
    frame->layers.push_back(layer(VrimLayer::TIMELINE, id, "char" + std::to_string(c),
                                  rt::Matrix::translation(100.0 * c, 300)));
  }
  frame->layersNum = static_cast<std::int32_t>(frame->layers.size());
  // A single still frame: all movement comes from the nested timelines.
  main->frames = {nullptr, frame};
  main->framesNum = 1;
  main->maxImages = characters * (2 + 3 * limbs);
  return clip;
}

std::shared_ptr<TextureCache> benchCache() {
  std::string xml = "<atlas>";
  for (int i = 0; i < 60; ++i) {
    // Eight pictures a row in cells of 32 pixels. The last, f59, lands at (96, 224) and ends at y
    // = 254, inside the 256-pixel texture.
    xml += "<texture name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i % 8 * 32) + "\" y=\"" +
           std::to_string(i / 8 * 32) + "\" width=\"30\" height=\"30\"/>";
  }
  xml += "</atlas>";
  auto picture = rt::gpu::Texture::fromBitmap(rt::gpu::Bitmap(256, 256, 0xFF808080), "bench");
  // The prefix "f" is also the one each player is given, and libraryID supplies the number after
  // it.
  return std::make_shared<TextureCache>(rt::gpu::TextureAtlas::fromTexture(picture, xml, "bench.xml"),
                                        std::vector<std::string>{"f"});
}

void BM_SevenPlayersFrame(benchmark::State& state) {
  auto clock = std::make_shared<rt::ManualClock>(1000);
  rt::setClock(clock);
  // The controller is global, so it is reset before this run's players are made.
  VrimPlayerController::reset();
  auto cache = benchCache();
  // 400 images: 4 x 70 + 2 x 56 + 8.
  const int shapes[7][2] = {{5, 4}, {5, 4}, {5, 4}, {5, 4}, {4, 4}, {4, 4}, {1, 2}};
  std::vector<std::shared_ptr<VrimPlayer>> players;
  int images = 0;
  for (int p = 0; p < 7; ++p) {
    // Seeds are 5 apart and a clip has at most five characters, so no two characters share a seed.
    auto clip = areaLayer(shapes[p][0], shapes[p][1], p * 5);
    // Summed from the clips rather than written down, so the "images" counter shows whether the
    // scene still holds 400.
    images += clip->mainTimeline()->maxImages;
    auto player = std::make_shared<VrimPlayer>(clip, cache, "f");
    // Otherwise a player could skip a render when nothing changed, and the frame would measure
    // less than seven renders.
    player->onlyRenderWhenDirty = false;
    players.push_back(player);
  }
  // One step moves the players on by a thirtieth of a second, then each renders the result.
  auto frame = [&] {
    clock->advance(1000.0 / 30);
    VrimPlayerController::timeStep();
    for (auto& p : players) p->render();
  };
  for (int i = 0; i < 60; ++i) frame();
  rt::testing::AllocCounter allocs;
  for (int i = 0; i < 100; ++i) frame();
  // The count is read before the timed loop starts, so the loop's own work is not in it.
  state.counters["allocs/frame"] = static_cast<double>(allocs.count()) / 100;
  for (auto _ : state) frame();
  state.counters["images"] = images;
  // Players are destroyed while the clock they ran on is still set.
  for (auto& p : players) p->destroy();
  rt::setClock(nullptr);
}
BENCHMARK(BM_SevenPlayersFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Seven clips of characters with long animations: about 10 MB of AMF3.
std::vector<std::uint8_t> areaFile() {
  // The classes must be registered before their binding is looked up on the next line.
  VrimFormatter::registerClasses();
  const auto* binding = rt::amf::registry().bindingOf(rt::amf::typeKey<VrimClip>());
  std::vector<std::pair<std::string, rt::amf::Value>> members;
  // Runs on through all seven clips, 7 * 28 * 60 * 10 = 117,600 layers, so the numbers vary across
  // the whole file.
  int seed = 0;
  for (const char* name : {"back", "anim", "char", "game", "hint", "move", "menu"}) {
    auto clip = std::make_shared<VrimClip>();
    auto main = std::make_shared<VrimTimeline>();
    clip->timelineLibrary.push_back(main);
    main->frames.push_back(nullptr);
    for (int t = 1; t <= 28; ++t) {
      auto tl = std::make_shared<VrimTimeline>();
      tl->frames.push_back(nullptr);
      for (int f = 1; f <= 60; ++f) {
        auto frame = std::make_shared<VrimFrame>();
        for (int l = 0; l < 10; ++l, ++seed) {
          // Picture numbers go up to 299, beyond the 60 of benchCache(), because this file is only
          // decoded and never drawn. The fractions in the matrix keep its positions from being
          // whole numbers.
          frame->layers.push_back(layer(VrimLayer::IMAGE, seed % 300, "piece" + std::to_string(l),
                                        {1.0 + (seed % 9) * 0.01, 0.01 * (seed % 4), -0.01 * (seed % 6), 0.99,
                                         seed % 1024 + 0.25, (seed * 7) % 683 - 0.5}));
        }
        frame->layersNum = 10;
        tl->frames.push_back(frame);
      }
      tl->framesNum = 60;
      tl->maxImages = 10;
      tl->frameLabels = {{"start", 1}, {"loop", 30}};
      clip->timelineLibrary.push_back(tl);
    }
    auto f = std::make_shared<VrimFrame>();
    // Main places only timeline 1. The other 27 are there as data to decode.
    f->layers.push_back(layer(VrimLayer::TIMELINE, 1, "actor", {}));
    f->layersNum = 1;
    main->frames.push_back(f);
    main->framesNum = 1;
    // The record carries the clip with its class binding, so it can be read back as a VrimClip.
    members.emplace_back(name, rt::amf::Value(rt::amf::Record{clip, binding, rt::amf::typeKey<VrimClip>()}));
  }
  return rt::amf::encode(rt::amf::Value(
      rt::amf::Object::typed("com.mirrowood.quorvell.screens.area.AreaVrimData", std::move(members))));
}

void BM_DecodeAreaFile(benchmark::State& state) {
  // Static, so the file is built once and shared by the repetitions, outside the timed loop.
  static const std::vector<std::uint8_t> bytes = areaFile();
  for (auto _ : state) {
    // The decoded value is local to the loop body, so each iteration also times freeing it.
    auto v = rt::amf::decode(bytes, {.source = "area"});
    // "menu" is the last of the seven members, so finding its clip shows that the reading got
    // through them all.
    if (!v || !v->asObject() || !v->asObject()->get("menu").as<VrimClip>()) {
      state.SkipWithError("the area file did not read back");
    }
    benchmark::DoNotOptimize(v);
  }
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_DecodeAreaFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
