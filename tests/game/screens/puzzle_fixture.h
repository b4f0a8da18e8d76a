#pragma once
// The fixture of the close-up and puzzle screens: the area screen at play
// (area_play_fixture.h: the stage, the case-file menus, effects, the dock 0
// and its neighbours 1 and 2) with the case's own screens on places of
// their own, each with a box of 23 plain pages and the game layer its
// screen reads. Images are 64 x 64, centred on their places:
//
//   cart 101 (parent 1)    page 13 carries the marker "clue19_1"
//   desk 103 (parent 1)    "letter" (-300, 0), "card" (0, 0), "note"
//                          (300, 0); "papers" holds "paper1" (-300, 0)
//                          over the letter and "paper2" .. "paper4" at
//                          (-300, 200), (0, 200), (300, 200); a grid
//   photo 212 (parent 1)   "piece1" .. "piece10" solved in two rows of
//                          five, 100 apart, piece 1 at (-200, -50)
//   sound 214 (parent 0)   "desc1" .. "desc8" at (-129.2, 0); the eight
//                          film buttons at x 300, y -280 + 80 (n - 1)
//
// Touches go through the real pointer input, each handled in the next
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/clues/film_footage_clue.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
#include "tests/framework/screens/area/area_play_fixture.h"

namespace zmtest {

// The screens with the fields the tests read opened.
class OpenCart : public CartCloseup {
 public:
  using CartCloseup::_examineBox;
  using CartCloseup::_examineBoxGraphic;
};
class OpenDesk : public DeskCloseup {
 public:
  using DeskCloseup::_bounds;
  using DeskCloseup::_examineBox;
  using DeskCloseup::_examineBoxGraphic;
  using DeskCloseup::_gamePlayer;
  using DeskCloseup::_positionLookup;
};
class OpenPhoto : public PhotoMinigame {
 public:
  using PhotoMinigame::_examineBox;
  using PhotoMinigame::_examineBoxGraphic;
  using PhotoMinigame::_gamePlayer;
  using PhotoMinigame::_menuPlayer;
  using PhotoMinigame::_positionLookup;
  using PhotoMinigame::_relativePieces;
  rt::Point at(int n) const { return *_positionLookup.at(piecePath(n)); }
};
class OpenSound : public SoundMinigame {
 public:
  using SoundMinigame::_examineBox;
  using SoundMinigame::_examineBoxGraphic;
  using SoundMinigame::_gamePlayer;
  using SoundMinigame::_menuPlayer;
  using SoundMinigame::_positionLookup;
  rt::Point at(int n) const { return *_positionLookup.at(cardPath(n)); }
};

class PuzzleTest : public AreaPlayTest {
 protected:
  static constexpr std::uint32_t kParent = 1;
  static constexpr std::uint32_t kCart = 101, kDesk = 103, kPhoto = 212, kSound = 214;
  static constexpr const char* kPuzzleBox = "centralboxes/CentralBoxPuzzle.json";
  static constexpr int kPages = 23;
  static constexpr double kPieceStep = 100;
  static constexpr rt::Point kFirstPiece{-200, -50};

  PuzzleTest() {
    auto pages = plainPages(kPages);
    pages[12].marker = "clue" + std::to_string(CartCloseup::kHeadPieceClue) + "_1";
    files->files[std::string(AssetManager::kMovieFolder) + kPuzzleBox] = boxMovieJson(pages);
    clues->addClue(PhotoMinigame::kPhotoClue, "photo", 1, {3}, 1);
    clues->addClue(CartCloseup::kHeadPieceClue, "head", 1, {4}, 1);
    addPlace(kCart, "cart", kParent, nullptr);
    addPlace(kDesk, "desk", kParent, deskLayer());
    addPlace(kPhoto, "photo", kParent, photoLayer());
    addPlace(kSound, "sound", 0, soundLayer());
    areas->byID(kDesk)->examineData = grid;
    for (const auto& s : FilmFootageClue::kSounds) files->add(FilmFootageClue::soundPath(s));
    for (int n = 1; n <= 3; ++n) {
      files->add(DeskCloseup::paperSoundPath(n));
      files->add(PhotoMinigame::dropSoundPath(n));
    }
  }

  // A place of the case with the fixture's layers and its game layer.
  void addPlace(std::uint32_t id, const std::string& name, std::uint32_t parent,
                std::shared_ptr<VrimClip> game) {
    areas->addArea(id, name, kPuzzleBox, 0, {}, 4);
    areas->addParentArea(id, parent);
    auto layers = dockLayers();
    layers->char_ = nullptr;
    layers->game = std::move(game);
    writeArea(name, layers);
  }
  template <class Screen>
  std::shared_ptr<Screen> screenOf(std::uint32_t id) {
    auto screen = std::make_shared<Screen>();
    areas->setScreen(id, screen, AreaScreen::TYPE_SEPARATE);
    return screen;
  }

  // A new screen of the place, shown in place of its parent (pushed first),
  // as the parent's page opens it.
  template <class Screen>
  std::shared_ptr<Screen> enterFromTheParent(std::uint32_t id) {
    push(playArea(areas->byID(id)->parentAreaID));
    auto screen = screenOf<Screen>(id);
    replace(screen);
    return screen;
  }
  std::shared_ptr<AbstractScreen> top() { return manager().screenStack().back(); }

  static rt::Point solvedPlace(int n) {
    const int i = n - 1;
    return {kFirstPiece.x + (i % 5) * kPieceStep, kFirstPiece.y + (i / 5) * kPieceStep};
  }
  static std::shared_ptr<VrimClip> deskLayer() {
    using namespace vrimtest;
    using rt::Matrix;
    std::vector<LayerPtr> papers;
    const rt::Point places[] = {{-300, 0}, {-300, 200}, {0, 200}, {300, 200}};
    for (int n = 1; n <= 4; ++n)
      papers.push_back(image(2, "paper" + std::to_string(n),
                             Matrix::translation(places[n - 1].x, places[n - 1].y), 32, 32));
    return clipOf(
        {timelineOf({frame({image(1, "letter", Matrix::translation(-300, 0), 32, 32),
                            image(1, "card", Matrix::translation(0, 0), 32, 32),
                            image(1, "note", Matrix::translation(300, 0), 32, 32), timeline(1, "papers")})},
                    7),
         timelineOf({frame(papers)}, 4)});
  }
  static std::shared_ptr<VrimClip> photoLayer() {
    using namespace vrimtest;
    std::vector<LayerPtr> pieces;
    for (int n = 1; n <= 10; ++n) {
      const rt::Point p = solvedPlace(n);
      pieces.push_back(image(3, PhotoMinigame::piecePath(n), rt::Matrix::translation(p.x, p.y), 32, 32));
    }
    return clipOf({timelineOf({frame(pieces)}, 10)});
  }
  static std::shared_ptr<VrimClip> soundLayer() {
    using namespace vrimtest;
    std::vector<LayerPtr> layers;
    for (int n = 1; n <= 8; ++n)
      layers.push_back(
          image(3, SoundMinigame::cardPath(n), rt::Matrix::translation(SoundMinigame::kCardX, 0), 32, 32));
    double y = -280;
    for (const auto& s : FilmFootageClue::kSounds) {
      layers.push_back(button(0, s.button, rt::Matrix::translation(300, y)));
      y += 80;
    }
    return clipOf({timelineOf({frame(layers)}, 16)},
                  {buttonOf(image(5, "up"), image(5, "over"), image(5, "down"))});
  }

  // Pointer input at design coordinates, each handled in the next frame.
  void press(rt::Point at) {
    stage->driver.pointerDown(at.x, at.y);
    runFrames(1);
  }
  void moveTo(rt::Point at) {
    stage->driver.pointerMove(at.x, at.y);
    runFrames(1);
  }
  void release(rt::Point at) {
    stage->driver.pointerUp(at.x, at.y);
    runFrames(1);
  }
  // A press, a move to the end point and a release there, a frame each.
  void dragTo(rt::Point from, rt::Point to) {
    press(from);
    moveTo(to);
    release(to);
  }
  // The open box's next button pressed until it has shown `pages` more.
  void pressNext(int times = 1) {
    for (int i = 0; i < times; ++i) tap(kNextX + 40, kNextY + 20);
  }
  // The page the box shows (0 while it is closed or when there is none).
  template <class Screen>
  static std::uint32_t pageOn(const Screen& screen) {
    return screen._examineBox && screen._examineBox->isOpen() ? screen._examineBox->currentPage() : 0;
  }
  // The page on show and the pages still to come, in order.
  template <class Screen>
  static std::vector<std::uint32_t> boxPages(const Screen& screen) {
    if (!screen._examineBox || !screen._examineBox->isOpen()) return {};
    std::vector<std::uint32_t> out{screen._examineBox->currentPage()};
    for (auto p : screen._examineBox->pagesLeft()) out.push_back(p);
    return out;
  }
  // Reads every page of the open box to its end.
  template <class Screen>
  void readBox(const Screen& screen) {
    for (int i = 0; i < 40 && pageOn(screen) != 0; ++i) pressNext();
  }
};

}  // namespace zmtest
