#pragma once
// FootprintMinigame: in the woods, the pieces of the ground have been
// shuffled; the player drags the five footprint pieces back onto their
// places. Only the prints count; the other pieces may lie anywhere.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"

class FootprintMinigame : public MinigameScreen {
 public:
  static constexpr const char* kAudioPath = "audio/minigames/footprint/";
  // The drag sound's stem: "footprint move 1.mp3" .. " 3.mp3".
  static constexpr const char* kMoveSound = "footprint move";
  // The pieces' timeline: frame 1 shows every piece in its place, frame 2
  // the shuffled layout. Its pieces are "pieces.piece1" .. "pieces.piece9".
  static constexpr const char* kPieces = "pieces";
  static constexpr std::int32_t kInPlaceFrame = 1;
  static constexpr std::int32_t kShuffledFrame = 2;
  static constexpr int kPieceCount = 9;
  // The pieces that are prints, each with one target: its place on frame 1.
  static constexpr std::array<int, 5> kPrints{2, 5, 6, 7, 9};
  // Stray pieces are pulled back into this rectangle.
  static constexpr double kBoundsLeft = -450, kBoundsTop = -330, kBoundsWidth = 900, kBoundsHeight = 660;
  inline static const std::vector<std::uint32_t> kIntroPages{1, 2};
  inline static const std::vector<std::uint32_t> kWinPages{3, 4};
  // Leaving this page lets the player drag; leaving the last win page ends.
  static constexpr std::uint32_t kStartPage = 2;
  static constexpr std::uint32_t kEndPage = 4;

  // "pieces.piece" + n.
  static std::string piecePath(int n) { return std::string(kPieces) + ".piece" + std::to_string(n); }
  static bool isPrint(int n);

  // A piece's data record.
  struct PieceData {
    bool isPrint = false;
  };

  FootprintMinigame();

  // Solved: the pieces in place, nothing to drag, no box. Otherwise the
  // prints' targets are read from frame 1, the pieces shuffled (frame 2)
  // and registered, and the instructions open.
  void enterStart(const Ptr& oldScreen) override;
  // The game layer waits for the instructions to be read.
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;

  // Per piece path: whether it was last dropped on its place.
  const std::map<std::string, bool, std::less<>>& inPlace() const { return _inPlaceLookup; }

 protected:
  void handleExamine(std::uint32_t page) override;
  void onDraggableMouseDown(const std::string& path, const rt::gpu::Touch& touch) override;
  void playMoveSound(double speed) override;
  void onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                   rt::Point target) override;
  // A print dropped away from its place stays where it fell.
  void onMissTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path) override;

 private:
  bool solved() const;
  void showWin();

  const std::string _audioPath = kAudioPath;
  std::map<std::string, bool, std::less<>> _inPlaceLookup;
  // The instructions are showing: the layer takes no touch until page 2 is left.
  bool introShowing_ = false;
};
