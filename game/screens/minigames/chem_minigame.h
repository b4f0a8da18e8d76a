#pragma once
// ChemMinigame: Weybridge's chemistry test of a clue shown to him. The player
// pours the clue's sample into the cauldron and taps the tap; then picks
// ingredients to match the sample's colour, drops them in and taps again.
// Berries with flower is the match: it reveals a fact of the clue (and facts
// that cross two clues), remarks follow on how many samples are matched,
// and the test ends back in the talk menu, or in the deduction of a suspect
// whose challenge has just opened.
//
// The talk menu sets `clue` and pushes the one instance the character table
// holds for Weybridge's five clue answers. docs/minigames.md, "The
// chemistry test", has the layer, the pages and a worked example.
//
// Sections: constants (the layer's paths, the tables, the geometry and the
// times); the panels; the life cycle; the hooks; the steps; the fields.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/minigames/minigame_screen.h"
#include "framework/screens/talking/presented_clue_screen.h"
#include "runtime/core/timers.h"
#include "runtime/core/tween.h"

class ChemMinigame : public MinigameScreen, public PresentedClueScreen {
 public:
  // ---- The game layer's paths.
  static constexpr const char* LIQUID = "liquid";
  static constexpr const char* BERRIES = "berries";
  static constexpr const char* BEANS = "beans";
  static constexpr const char* FLOWER = "flower";
  static constexpr const char* ARROW = "arrow";
  static constexpr const char* TAP_TARGET = "tapTarget";
  static constexpr const char* TAP = "tap";
  static constexpr const char* BEAKER_SAMPLE = "beakerSample";
  static constexpr const char* BEAKER_SAMPLE_LIQUID = "beakerSample.liquid";
  static constexpr const char* BEAKER_TEST = "beakerTest";
  static constexpr const char* BEAKER_COLOUR = "beakerTest.liquidColour";
  static constexpr const char* BEAKER_COLOUR_LIQUID = "beakerTest.liquidColour.liquid";
  static constexpr const char* TOP_BOX = "topBox";
  static constexpr const char* BOTTOM_BOX = "bottomBox";
  // A touch that begins on a path starting with this fires the tap.
  static constexpr const char* TAP_PREFIX = "tap";
  // The child of page 9 that shows a new fact.
  static constexpr const char* FAKE_CLUE = "fakeClue";

  // ---- Ingredients and mixes.
  struct Ingredient {
    const char* path;
    const char* colour;  // its colour letter
  };
  static constexpr std::array<Ingredient, 3> INGREDIENTS{{{BERRIES, "b"}, {BEANS, "r"}, {FLOWER, "y"}}};
  // The frame labels of BEAKER_COLOUR: the sorted non-empty letter sets.
  static constexpr std::array<const char*, 7> MIX_LABELS{"b", "br", "bry", "by", "r", "ry", "y"};
  static constexpr const char* RIGHT_MIX = "by";

  // ---- The presented clues.
  struct Sample {
    std::uint32_t clueID;
    std::int32_t topBoxFrame;  // the sample's frame of TOP_BOX
    std::uint32_t fact;        // the clue's fact a right test finds
  };
  static const std::array<Sample, 5> SAMPLES;
  // A fact of a clue, as an index into its info.
  struct ClueFact {
    std::uint32_t clueID;
    std::uint32_t fact;
  };
  // A cross-fact: set when `when` is set, as the found fact is new.
  struct CrossFact {
    std::uint32_t presentedClueID;
    ClueFact when;
    ClueFact set;
  };
  static const std::array<CrossFact, 4> CROSS_FACTS;

  // ---- Sounds.
  static constexpr const char* AUDIO_PATH = "audio/minigames/chem/";
  static constexpr const char* DROP_SOUND = "DROPITEMINTOCAULDRON.mp3";

  // ---- Geometry, in the game layer's units.
  // The cauldron holds a part at (x, y) when ((X - x) / 2)² + (Y - y)² < SIZE.
  static constexpr double CAULDRON_X = 290, CAULDRON_Y = -160, CAULDRON_SIZE = 60000;
  // Where the panels put their parts: the liquid at topPos + this, the
  // ingredients at bottomPos + this.
  static constexpr double LIQUID_OFFSET = 98.55;
  static constexpr double INGREDIENT_OFFSET = -213.45;
  // A panel out of sight; the beakers' x once the ingredients show.
  static constexpr double PANEL_AWAY = -600;
  static constexpr double SAMPLE_BEAKER_X = 300, TEST_BEAKER_X = 480;
  // Stray parts stay inside this rectangle.
  static constexpr double BOUNDS_X = -450, BOUNDS_Y = -330, BOUNDS_W = 900, BOUNDS_H = 660;

  // ---- Times.
  static constexpr double PANEL_SECONDS = 0.7, BEAKER_SECONDS = 1;
  static constexpr double POUR_MS = 2000, TEST_MS = 2000;

  // ---- Pages.
  static constexpr std::uint32_t PAGE_INGREDIENTS = 4, PAGE_RESET = 6, PAGE_CLUE_UPDATE = 8, PAGE_REMARKS = 9;
  static const std::vector<std::uint32_t> INTRO_PAGES, INGREDIENT_PAGES, WRONG_PAGES, RIGHT_PAGES;
  // The pages whose leaving shows the arrow, and those that end the test.
  static constexpr std::array<std::uint32_t, 2> ARROW_PAGES{3, 4};
  static constexpr std::array<std::uint32_t, 4> END_PAGES{11, 14, 16, 18};
  // The remarks by the number of test facts set (index 0 to 5); empty: end.
  static const std::array<std::vector<std::uint32_t>, 6> REMARK_PAGES;

  ChemMinigame();

  // ---- The panels.
  double topPos() const { return topPos_; }
  double bottomPos() const { return bottomPos_; }
  // The sample's panel to x = v, the liquid at v + LIQUID_OFFSET.
  void setTopPos(double v);
  // The ingredients' panel to x = v, the ingredients at v + INGREDIENT_OFFSET.
  void setBottomPos(double v);

  // The mix label of colour letters: sorted and joined.
  static std::string mixLabel(std::vector<std::string> letters);
  // Whether the cauldron holds a part at that point.
  static bool inCauldron(double x, double y);

  // ---- The life cycle.
  // Builds the layout afresh: the parts, the hidden ones, the beakers and
  // panels, the clue's sample; the mix starts empty.
  void enterStart(const Ptr& oldScreen) override;
  // Touch on, the introduction (pages 1 to 3).
  void enterFinish(const Ptr& oldScreen) override;
  // Stops every tween and pending step of the test, unhooks the tap and
  // forgets the four parts.
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;
  // The new area's screen replaces this one with no transition.
  void handleWalkToNewArea(const std::shared_ptr<Area>& newArea) override;

 protected:
  // ---- The hooks.
  void handleExamine(std::uint32_t page) override;
  // The cauldron test, then the base release.
  void onDraggableMouseUp(const std::string& path, const rt::gpu::Touch& touch) override;

  // The colour letters dropped since the last tap, in drop order.
  std::vector<std::string> _colourList;

 private:
  // ---- The steps.
  void enableLiquidTap();
  void onTapLiquidTap(const std::string& path, const rt::gpu::Touch& touch);
  void showIngredients();
  void explainIngredients();
  void enableIngredientTap();
  void onTapIngredientTap(const std::string& path, const rt::gpu::Touch& touch);
  void showCorrectAnswer();
  void showIncorrectAnswer();
  void resetIngredients();
  void checkForClueUpdate();
  void showExtraDialogue();
  void endChem();

  // Listens to the game layer's touches for the tap (once).
  void listenForTap(void (ChemMinigame::*onTap)(const std::string&, const rt::gpu::Touch&));
  void stopListeningForTap();
  // A step `ms` later that runs only while the screen still runs; it is
  // cancelled when the screen leaves.
  void later(double ms, void (ChemMinigame::*step)());
  // A tween of this showing, stopped when the screen leaves.
  void keep(rt::TweenHandle tween) { tweens_.push_back(std::move(tween)); }
  void stopPending();
  // The x of a part's extra transform, as a tween target.
  rt::TweenTarget transformX(const char* path);
  // The presented clue's row; null for a clue not among the five.
  const Sample* sample() const;
  static bool factSet(ClueFact f);

  double topPos_ = 0, bottomPos_ = 0;
  // The mix of the last tap.
  std::string mix_;
  // The tap's listener is on the game layer.
  bool tapListening_ = false;
  std::vector<rt::TweenHandle> tweens_;
  std::vector<rt::TimerHandle> timers_;
};
