// The photo puzzle: joins by a table of drops, the group's drag, the win and
// its pages, the revisit, and the delayed win step once the screen has left.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/screens/puzzle_fixture.h"

namespace {

using namespace zmtest;

class PhotoTest : public PuzzleTest {
 protected:
  std::shared_ptr<OpenPhoto> enterPhoto() {
    if (manager().screenStack().empty()) push(playArea(kParent));
    if (!photo) photo = screenOf<OpenPhoto>(kPhoto);
    replace(photo);
    return photo;
  }
  // The entry's pages read and touch back.
  void readEntry() {
    readBox(*photo);
    waitMs(200);
  }
  // Piece n dragged from where it is to a point.
  void drop(int n, rt::Point to) { dragTo(photo->at(n), to); }
  // Piece n dropped at piece m's place plus their solved offset and `off`.
  void dropBeside(int n, int m, rt::Point off = {}) {
    const rt::Point d{solvedPlace(n).x - solvedPlace(m).x, solvedPlace(n).y - solvedPlace(m).y};
    const rt::Point at = photo->at(m);
    drop(n, {at.x + d.x + off.x, at.y + d.y + off.y});
  }
  // The group of piece n as sorted piece numbers (empty when alone).
  std::vector<int> groupOf(int n) const {
    std::vector<int> out;
    for (const auto& name : *photo->groupOf(PhotoMinigame::piecePath(n)))
      out.push_back(std::stoi(name.substr(5)));
    std::sort(out.begin(), out.end());
    return out;
  }
  // How far piece n lies from its solved offset to piece m.
  double formationError(int n, int m) const {
    const rt::Point a = photo->at(n), b = photo->at(m);
    const double dx = a.x - b.x - (solvedPlace(n).x - solvedPlace(m).x);
    const double dy = a.y - b.y - (solvedPlace(n).y - solvedPlace(m).y);
    return std::hypot(dx, dy);
  }
  // Every piece dropped into the solved photo, piece 1 first on its art
  // place (9 before 7, whose place would cover 9's scatter place).
  void solve() {
    for (int n : {1, 2, 3, 4, 5, 6, 9, 7, 8, 10}) drop(n, solvedPlace(n));
  }

  std::shared_ptr<OpenPhoto> photo;
};

TEST_F(PhotoTest, entryScattersThePiecesAndOpensTheFirstPages) {
  enterPhoto();
  EXPECT_EQ(boxPages(*photo), (std::vector<std::uint32_t>{1, 2, 3}));
  for (int n = 1; n <= PhotoMinigame::kPieces; ++n) {
    const rt::Point s = PhotoMinigame::scatter()[static_cast<std::size_t>(n - 1)];
    EXPECT_NEAR(photo->at(n).x, s.x, 1e-9) << n;
    EXPECT_NEAR(photo->at(n).y, s.y, 1e-9) << n;
    EXPECT_TRUE(groupOf(n).empty());
  }
  // The solved offsets come from the art places.
  const rt::Point d = photo->_relativePieces.at("piece8").at("piece1");
  EXPECT_EQ(d.x, 200);
  EXPECT_EQ(d.y, 100);
}

TEST_F(PhotoTest, dropsJoinTheGroupsTheRulesAllow) {
  struct Step {
    int piece;
    int beside;     // 0: dropped at `at` instead
    rt::Point off;  // or the point
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int piece;
    std::vector<int> group;
  };
  const Case cases[] = {
      {"neighbours 19 units off their offset join", {{1, 2, {19, 0}}}, 1, {1, 2}},
      {"neighbours just past 20 units off stay apart", {{1, 2, {20.01, 0}}}, 1, {}},
      {"neighbours 30 units off on a slant stay apart", {{1, 2, {-18, -24}}}, 1, {}},
      {"neighbours off on a slant under 20 join", {{6, 7, {-13, 14}}}, 6, {6, 7}},
      {"8 at its offset from a lone 1 stays apart", {{8, 0, {150, 100}}, {1, 8, {}}}, 1, {}},
      {"8 joins 1 once 1 shares a group with its neighbour 2",
       {{8, 0, {150, 100}}, {2, 1, {}}, {1, 8, {}}},
       1,
       {1, 2, 8}},
      {"8 joins a lone 1 once 8 shares a group with its neighbour 9",
       {{8, 0, {150, 100}}, {9, 8, {}}, {1, 8, {}}},
       1,
       {1, 8, 9}},
      {"one drop joins a neighbour, then a piece that only the grown group allows",
       {{2, 0, {-50, -150}}, {8, 0, {50, -50}}, {1, 0, {-150, -150}}},
       1,
       {1, 2, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearStage();
    photo.reset();
    enterPhoto();
    readEntry();
    for (const Step& s : c.steps) {
      if (s.beside)
        dropBeside(s.piece, s.beside, s.off);
      else
        drop(s.piece, s.off);
    }
    EXPECT_EQ(groupOf(c.piece), c.group);
    EXPECT_EQ(photo->maxConnections(), static_cast<int>(c.group.size()));
    for (int m : c.group) EXPECT_NEAR(formationError(m, c.piece), 0, 1e-9) << m;
  }
}

TEST_F(PhotoTest, aGroupMovesAsOneAndTheNextDragRestoresAFormationTheBoundsBent) {
  enterPhoto();
  readEntry();
  dropBeside(2, 1);
  ASSERT_EQ(groupOf(1), (std::vector<int>{1, 2}));
  // Piece 2 hangs past the right edge once 1 is put down near it.
  drop(1, {420, 0});
  runFrames(30);
  EXPECT_LT(photo->at(2).x, 450.01);
  EXPECT_GT(formationError(2, 1), 50);
  press(photo->at(1));
  moveTo({0, 0});
  EXPECT_NEAR(formationError(2, 1), 0, 1e-9);
  release({0, 0});
}

TEST_F(PhotoTest, theWholePhotoWinsFindsTheClueOnPageFiveAndGoesBackToTheOffice) {
  enterPhoto();
  readEntry();
  solve();
  EXPECT_EQ(photo->maxConnections(), PhotoMinigame::kPieces);
  EXPECT_FALSE(photo->_gamePlayer->graphic->touchable());
  EXPECT_FALSE(photo->_menuPlayer->graphic->visible());
  waitMs(PhotoMinigame::kWinDelayMs - 100);
  EXPECT_EQ(pageOn(*photo), 0u);
  waitMs(200);
  EXPECT_EQ(boxPages(*photo), (std::vector<std::uint32_t>{4, 5, 6}));
  pressNext();  // leaves 4
  EXPECT_FALSE(clues->byID(PhotoMinigame::kPhotoClue)->hasFound);
  pressNext();  // leaves 5
  EXPECT_TRUE(clues->byID(PhotoMinigame::kPhotoClue)->hasFound);
  EXPECT_FALSE(photo->_gamePlayer->graphic->visible());
  pressNext();  // leaves 6
  settle();
  EXPECT_EQ(top(), areas->byID(kParent)->screen);
}

TEST_F(PhotoTest, aVisitAfterTheClueShowsTheFinishedPhotoAndItsResultPages) {
  clues->findClue(PhotoMinigame::kPhotoClue);
  enterPhoto();
  EXPECT_TRUE(photo->_positionLookup.empty());
  EXPECT_EQ(boxPages(*photo), (std::vector<std::uint32_t>{4, 5, 6}));
  // The pieces stand where the art puts them.
  EXPECT_EQ(photo->_gamePlayer->getImage("piece8")->x(), solvedPlace(8).x);
  readBox(*photo);
  settle();
  EXPECT_EQ(top(), areas->byID(kParent)->screen);
}

TEST_F(PhotoTest, leavingMidPuzzleAndComingBackStartsAfresh) {
  enterPhoto();
  readEntry();
  dropBeside(1, 2);
  ASSERT_EQ(groupOf(1), (std::vector<int>{1, 2}));
  replace(areas->byID(kParent)->screen);
  enterPhoto();
  readEntry();
  EXPECT_TRUE(groupOf(1).empty());
  EXPECT_EQ(photo->maxConnections(), 0);
  EXPECT_EQ(photo->at(1).x, PhotoMinigame::scatter()[0].x);
}

// The win's pages are a step of the visit that won: once the screen has
// left (a menu pushed over it) the step shows nothing, not over the menu
// and not over the puzzle started afresh on the way back.
TEST_F(PhotoTest, theDelayedWinPagesDoNothingOnceThePuzzleHasLeft) {
  enterPhoto();
  readEntry();
  solve();
  push(menu());
  waitMs(PhotoMinigame::kWinDelayMs + 200);
  EXPECT_EQ(pageOn(*photo), 0u);
  pop();
  EXPECT_EQ(top(), photo);
  EXPECT_EQ(boxPages(*photo), (std::vector<std::uint32_t>{1, 2, 3}));
  readEntry();
  waitMs(PhotoMinigame::kWinDelayMs + 200);
  EXPECT_EQ(pageOn(*photo), 0u);
  EXPECT_EQ(photo->maxConnections(), 0);

  // Back within the delay: still nothing from the old visit.
  solve();
  push(menu());
  pop();
  readEntry();
  waitMs(PhotoMinigame::kWinDelayMs + 200);
  EXPECT_EQ(pageOn(*photo), 0u);
}

}  // namespace
