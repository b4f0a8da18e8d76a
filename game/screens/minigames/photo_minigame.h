#pragma once
// PhotoMinigame: the torn photograph of the office. Ten pieces (a grid of
// two rows of five, pieces 1 to 5 on top) start scattered; a piece dropped
// close to its solved place beside a piece it fits joins it, and groups move
// together. When all ten form one group the photo is whole, and its pages
// find the hunting-photo clue and go back to the office. Every entry starts
// afresh; once the clue is found the finished photo shows and its result
// pages play again.
//
// Sections of the class: constants; the life cycle; the hooks; the helpers;
// the fields.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "runtime/core/geom.h"

class PhotoMinigame : public MinigameScreen {
 public:
  // ---- Constants.
  static constexpr const char* kPiecePrefix = "piece";
  static constexpr int kPieces = 10;
  static constexpr int kColumns = 5;
  static constexpr std::uint32_t kPhotoClue = 15;
  // Two pieces join when their offset is less than this far from the solved one.
  static constexpr double kJoinDistance = 20;
  static constexpr double kWinDelayMs = 2000;
  static constexpr double kBoundsLeft = -450, kBoundsTop = -330, kBoundsWidth = 900, kBoundsHeight = 660;
  static constexpr const char* kAudioPath = "audio/minigames/photo/";
  static constexpr const char* kDropSound = "photo ";
  static constexpr int kDropSounds = 3;
  static constexpr std::uint32_t kClueFoundPage = 5, kEndPage = 6;
  // Where piece n starts, at index n - 1, while the clue is unfound.
  static const std::array<rt::Point, kPieces>& scatter();
  static const std::vector<std::uint32_t>& startPages();
  static const std::vector<std::uint32_t>& winPages();

  static std::string piecePath(int n) { return kPiecePrefix + std::to_string(n); }
  static std::string dropSoundPath(int n);
  // The grid neighbours of piece n (left, right, above, below).
  static std::vector<int> neighboursOf(int n);

  PhotoMinigame();

  // ---- The life cycle.
  // The base's entry; while the clue is unfound the pieces are made at
  // their art places and then scattered.
  void enterStart(const Ptr& oldScreen) override;
  // The base's arrival, then pages 1 to 3, or 4 to 6 once the clue is found.
  void enterFinish(const Ptr& oldScreen) override;
  // The base's departure; the pieces and the tables are dropped.
  void exitStart(const Ptr& newScreen) override;
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

  // The group of a piece (empty when alone); none for a path that is no
  // piece.
  const std::vector<std::string>* groupOf(const std::string& piece) const;
  int maxConnections() const { return _maxConnections; }

 protected:
  // ---- The hooks.
  // The hint flags; leaving page 5 finds the clue and hides the photo,
  // leaving page 6 ends the game.
  void handleExamine(std::uint32_t page) override;
  // The grabbed piece follows the finger and its group keeps its formation.
  void onDraggableMouseMove(const std::string& path, const rt::gpu::Touch& touch) override;
  // A drop sound, the joins, the win.
  void onReleaseDragable(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override;

  // ---- The helpers.
  void createPiece(const std::string& piece, int number);
  // Joins the groups of the dropped piece and another when the other is a
  // candidate and lies close to its solved place; true when they joined.
  bool checkForConnection(const std::string& piece, const std::string& other);
  static std::vector<std::string> dedupe(const std::vector<std::string>& list);
  // The game layer stops taking touch, the menu hides, the win pages follow.
  void winGame();
  void showWin();

  // ---- Fields.
  using Group = std::shared_ptr<std::vector<std::string>>;
  // The neighbours of each piece, by name.
  PathMap<std::vector<std::string>> _surroundingPieces;
  // _relativePieces[a][b]: a's solved place minus b's.
  PathMap<PathMap<rt::Point>> _relativePieces;
  // Each piece's group: one list shared by every member, itself included;
  // empty for a piece that is alone.
  PathMap<Group> _filledInPieces;
  int _maxConnections = 0;

 private:
  bool holdsNeighbour(const std::string& piece) const;
  rt::Point offset(const std::string& a, const std::string& b) const;
  void place(const std::string& piece, rt::Point at);
};
