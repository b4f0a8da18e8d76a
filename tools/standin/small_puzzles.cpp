// The stand-in art and sounds of the five small puzzles: the lock-pick, the
// footprints, the reeds, the bin and the keys (docs/standin-pack.md, "The
// small puzzles"). Every name and place comes from the puzzles' screen
// classes; the art says what each thing is, and a hint label says the
// answer, so that a person can solve each one on the pack.
//
// Sections: helpers · the lock-pick · the footprints · the reeds · the bin ·
// the keys · the list of layers · the sounds.
#include <cmath>
#include <string>
#include <vector>

#include "game/screens/minigames/minigame_screens.h"
#include "game/screens/minigames/puzzle_steps.h"
#include "game/zm_areas.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/painter.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// ---- Helpers ------------------------------------------------------------------

using Add = std::function<int(PicturePtr)>;

const Colour kHintColour{1, 0.92, 0.55};

// Sets the pivot of every layer of that name on a timeline's frames, so
// that the image's position is that point of the picture.
void pivot(VrimClip& clip, int timeline, const std::string& name, double px, double py) {
  for (const auto& frame : clip.timelineLibrary.at(static_cast<std::size_t>(timeline))->frames) {
    if (!frame) continue;
    for (const auto& layer : frame->layers) {
      if (layer && layer->instanceName == name) {
        layer->pivotX = px;
        layer->pivotY = py;
      }
    }
  }
}

// A line of hint across the top of the scene, clear of the menu bar.
void hintLabel(ClipBuilder& b, const Add& add, const std::string& text) {
  b.image(ClipBuilder::kMain, 1, add(paintLabel(760, 34, text, kHintColour)), "hint", -380, -290, false);
}

// The piece name's tail ("pieces.piece2" → "piece2").
std::string leaf(const std::string& path) { return path.substr(path.rfind('.') + 1); }

// ---- The lock-pick ----------------------------------------------------------------

std::shared_ptr<VrimClip> lockpickLayer(const Add& add) {
  using L = LockpickMinigame;
  ClipBuilder b;
  const int vines = b.timeline(2);
  b.image(
      vines, L::kVinesWhole,
      add(paintCard(640, 150, hsv(0.30, 0.55, 0.45), {"Vines (whole)", "they hide something by the door"})),
      "whole", -320, -200);
  b.image(
      vines, L::kVinesBroken,
      add(paintCard(640, 150, hsv(0.08, 0.45, 0.55), {"Vines (broken)", "the lock pick lies behind them"})),
      "broken", -320, -200);
  b.child(ClipBuilder::kMain, 1, vines, L::kVines);
  constexpr int kW = 110, kH = 130, kStep = 135;
  for (int n = 1; n <= L::kWeeds; ++n) {
    int looks[3];
    for (int look = 0; look < 3; ++look)
      looks[look] = add(paintPlate(kW, kH, hsv(0.33, 0.6, 0.5), "Weed " + std::to_string(n), "pull", look));
    b.button(ClipBuilder::kMain, 1, b.buttonSymbol(looks[0], looks[1], looks[2]), L::weedPath(n),
             -kStep * (L::kWeeds - 1) / 2.0 - kW / 2.0 + kStep * (n - 1), -20);
  }
  hintLabel(b, add, std::string("Stand-in hint: pull ") + L::kRightWeed);
  return b.finish();
}

// ---- The footprints ---------------------------------------------------------------

// Frame 1: the nine pieces in a 3 x 3 grid; frame 2: the prints moved out
// to the sides, the other pieces left in place. Faint outlines under the
// grid mark where the prints belong.
std::shared_ptr<VrimClip> footprintLayer(const Add& add) {
  using F = FootprintMinigame;
  constexpr int kSize = 120, kStep = 130;
  constexpr double kLeft = -195, kTop = -215;
  const rt::Point aside[] = {{-430, -250}, {-430, -100}, {-430, 50}, {310, -250}, {310, -100}};
  ClipBuilder b;
  const auto home = [&](int n) {
    return rt::Point{kLeft + kStep * ((n - 1) % 3), kTop + kStep * ((n - 1) / 3)};
  };
  for (int n : F::kPrints) {
    const rt::Point at = home(n);
    b.image(
        ClipBuilder::kMain, 1,
        add(paintCard(kSize, kSize, Colour{0.2, 0.16, 0.12, 0.5}, {"place", "print " + std::to_string(n)})),
        "place" + std::to_string(n), at.x, at.y);
  }
  const int pieces = b.timeline(2);
  std::size_t out = 0;
  for (int n = 1; n <= F::kPieceCount; ++n) {
    const bool print = F::isPrint(n);
    const int picture = add(paintCard(kSize, kSize, print ? hsv(0.07, 0.6, 0.45) : hsv(0.25, 0.25, 0.45),
                                      {print ? "Print" : "Ground", leaf(F::piecePath(n))}));
    const std::string name = leaf(F::piecePath(n));
    const rt::Point at = home(n);
    b.image(pieces, F::kInPlaceFrame, picture, name, at.x, at.y);
    const rt::Point shuffled = print ? aside[out++] : at;
    b.image(pieces, F::kShuffledFrame, picture, name, shuffled.x, shuffled.y);
  }
  b.child(ClipBuilder::kMain, 1, pieces, F::kPieces);
  hintLabel(b, add, "Stand-in hint: drag each print onto its outline");
  return b.finish();
}

// ---- The reeds --------------------------------------------------------------------

// Twelve reeds standing in a row, each turning round its foot, over the
// flippers.
std::shared_ptr<VrimClip> reedsLayer(const Add& add) {
  using R = ReedsMinigame;
  constexpr int kW = 34, kH = 260, kStep = 60;
  constexpr double kFootY = 210;
  ClipBuilder b;
  const int reeds = b.timeline(1);
  b.image(reeds, 1, add(paintCard(320, 90, hsv(0.55, 0.6, 0.6), {"Flippers", "under the reeds"})),
          leaf(R::kFlipper), -160, 40);
  for (int n = 1; n <= R::kReedCount; ++n) {
    b.image(reeds, 1, add(paintCard(kW, kH, hsv(0.27, 0.55, 0.4 + 0.02 * n), {std::to_string(n)})),
            leaf(R::reedPath(n)), -kStep * (R::kReedCount - 1) / 2.0 + kStep * (n - 1), kFootY);
  }
  b.child(ClipBuilder::kMain, 1, reeds, R::reedPath(1).substr(0, R::reedPath(1).find('.')));
  hintLabel(b, add, "Stand-in hint: turn every reed aside round its foot");
  auto clip = b.finish();
  for (int n = 1; n <= R::kReedCount; ++n) pivot(*clip, reeds, leaf(R::reedPath(n)), kW / 2.0, kH);
  return clip;
}

// ---- The bin ----------------------------------------------------------------------

// The designs in the middle under twelve pieces of rubbish; the thirteenth
// lies far out from the start.
std::shared_ptr<VrimClip> binLayer(const Add& add) {
  using B = BinMinigame;
  constexpr int kW = 140, kH = 100;
  ClipBuilder b;
  b.image(ClipBuilder::kMain, 1,
          add(paintCard(260, 180, hsv(0.85, 0.4, 0.75), {"Costume designs", "tap to take them"})), B::kDesign,
          -130, -90);
  const int trash = b.timeline(1);
  for (int n = 1; n <= B::kPieceCount; ++n) {
    const rt::Point at = n < B::kPieceCount
                             ? rt::Point{-175.0 + 70 * ((n - 1) % 4), -125.0 + 60 * ((n - 1) / 4)}
                             : rt::Point{300, 120};
    b.image(trash, 1, add(paintCard(kW, kH, hsv(0.1 + 0.05 * n, 0.3, 0.5), {"Rubbish", std::to_string(n)})),
            leaf(B::piecePath(n)), at.x, at.y);
  }
  b.child(ClipBuilder::kMain, 1, trash, B::piecePath(1).substr(0, B::piecePath(1).find('.')));
  hintLabel(b, add, "Stand-in hint: drag the rubbish away from the middle");
  return b.finish();
}

// ---- The keys ---------------------------------------------------------------------

// Two holes at the screen's points, each showing the key a frame names; four
// keys on the left, each centred on its position.
std::shared_ptr<VrimClip> keyLayer(const Add& add) {
  using K = KeyMinigame;
  constexpr int kHole = 130, kKeyW = 200, kKeyH = 70;
  ClipBuilder b;
  for (int hole : {1, 2}) {
    const rt::Point at = hole == 1 ? K::kHole1Point : K::kHole2Point;
    const std::string where = hole == 1 ? "upper hole" : "lower hole";
    const int tl = b.timeline(1 + K::kKeyCount);
    b.image(tl, K::kEmptyFrame, add(paintCard(kHole, kHole, Colour{0.12, 0.1, 0.1}, {"Keyhole", where})),
            "look", at.x - kHole / 2.0, at.y - kHole / 2.0);
    for (int n = 1; n <= K::kKeyCount; ++n) {
      const auto frame = K::kKeyFrames[static_cast<std::size_t>(n - 1)];
      b.image(tl, frame,
              add(paintCard(kHole, kHole, hsv(0.12 * n, 0.5, 0.6), {K::keyPath(n), "in the " + where})),
              "look", at.x - kHole / 2.0, at.y - kHole / 2.0);
    }
    b.child(ClipBuilder::kMain, 1, tl, hole == 1 ? K::kHole1 : K::kHole2);
  }
  for (int n = 1; n <= K::kKeyCount; ++n) {
    b.image(ClipBuilder::kMain, 1,
            add(paintCard(kKeyW, kKeyH, hsv(0.12 * n, 0.5, 0.6), {"Key " + std::to_string(n)})),
            K::keyPath(n), -300, -210 + 140 * (n - 1));
  }
  hintLabel(b, add,
            std::string("Stand-in hint: ") + K::kUpperKey + " in the upper hole, " + K::kLowerKey +
                " in the lower");
  auto clip = b.finish();
  for (int n = 1; n <= K::kKeyCount; ++n)
    pivot(*clip, ClipBuilder::kMain, K::keyPath(n), kKeyW / 2.0, kKeyH / 2.0);
  return clip;
}

}  // namespace

// ---- The list of layers -----------------------------------------------------------

std::vector<GameLayerArt> smallPuzzleLayers() {
  return {
      {ZMAreas::ID_MINIGAME_Lockpick, lockpickLayer}, {ZMAreas::ID_MINIGAME_Footprint, footprintLayer},
      {ZMAreas::ID_MINIGAME_Reeds, reedsLayer},       {ZMAreas::ID_MINIGAME_Bin, binLayer},
      {ZMAreas::ID_MINIGAME_Key, keyLayer},
  };
}

// ---- The sounds -------------------------------------------------------------------

// The lock-pick's tug and snap, and the numbered variants of the drag,
// turn and key sounds, as effect blips.
void writeSmallPuzzleSounds(Pack& pack) {
  std::vector<ToneJob> jobs;
  std::size_t pitch = 0;
  const auto add = [&](std::string path) { jobs.push_back({std::move(path), effectTune(pitch++)}); };
  add(std::string(LockpickMinigame::kAudioPath) + LockpickMinigame::kTugSound);
  add(std::string(LockpickMinigame::kAudioPath) + LockpickMinigame::kSnapSound);
  const std::string stems[] = {
      std::string(FootprintMinigame::kAudioPath) + FootprintMinigame::kMoveSound,
      std::string(ReedsMinigame::kAudioPath) + ReedsMinigame::kMoveSound,
      std::string(BinMinigame::kAudioPath) + BinMinigame::kMoveSound,
      std::string(KeyMinigame::kAudioPath) + KeyMinigame::kInSound,
  };
  for (const auto& stem : stems)
    for (int n = 1; n <= kSoundVariants; ++n) add(variantSoundPath(stem, n));
  writeTunes(pack, jobs);
}

}  // namespace standin
