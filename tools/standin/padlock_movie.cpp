// The padlock of the pack. Sections: the strip; the movie; the page with
// the code; the generator.
//
// A wheel's strip is one row of digits 69 pixels apart: digit d (1 to 9)
// centred at 69 d, so that the window over strip position 31 - 69 d (its
// left edge at 69 d - 31, kWheelWidth wide) shows it in the middle; digit 0
// centred at 689, one wrap on from 0, and 1 again after it, for the windows
// past the wrap.
#include "tools/standin/padlock_movie.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/data/areas/area.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/screens/minigames/padlock/padlock_number.h"
#include "game/zm_areas.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// ---- The strip ------------------------------------------------------------------

constexpr double kDigitField = 50;

// The strip: a paper band from x 0 with the digits over it.
void strip(MovieWriter& m) {
  m.shape("StripBand", {Rect(0, 0, PadlockNumber::kWrap + kWheelWidth, kWheelHeight, ink::kPaper)});
  struct Glyph {
    double centre;
    int digit;
  };
  std::vector<Glyph> glyphs;
  for (int d = 1; d <= 9; ++d) glyphs.push_back({PadlockNumber::kPitch * d, d});
  glyphs.push_back({PadlockNumber::kWrap, 0});
  glyphs.push_back({PadlockNumber::kWrap + PadlockNumber::kPitch, 1});
  ClipSpec spec;
  spec.place(Placement("StripBand"));
  int depth = 1;
  for (const Glyph& g : glyphs) {
    const std::string symbol = "Digit" + std::to_string(depth);
    m.text(symbol, TextSpec(kDigitField, 60)
                       .plain(std::to_string(g.digit))
                       .sized(46)
                       .coloured(ink::kText)
                       .boldFace()
                       .aligned("center"));
    spec.place(Placement(symbol).onDepth(depth++).at(g.centre - kDigitField / 2, 10));
  }
  m.clip("Strip", spec);
}

// ---- The movie --------------------------------------------------------------------

// The padlock at the screen's centre: the shackle above, the body with the
// four wheels side by side over a dark plate, and a line saying what to do.
constexpr double kWheelGap = 82, kWheelsLeft = -2 * kWheelGap + (kWheelGap - kWheelWidth) / 2,
                 kWheelsTop = -40;

}  // namespace

std::string padlockMovie() {
  MovieWriter m("Padlock");
  strip(m);
  m.shape("WheelBack", {Rect(0, 0, kWheelWidth, kWheelHeight, ink::kInk)});
  m.clip("Wheel", ClipSpec()
                      .place(Placement("WheelBack"))
                      .place(Placement("Strip").named(PadlockNumber::kStripName).onDepth(1)));
  ClipSpec combination;
  combination.place(Placement("WheelPlate"));
  m.shape("WheelPlate",
          {Rect(kWheelsLeft - 16, kWheelsTop - 12, 4 * kWheelGap + 12, kWheelHeight + 24, ink::kInk)
               .rounded(10)});
  for (std::size_t i = 0; i < PadlockMinigame::kWheelNames.size(); ++i) {
    combination.place(Placement("Wheel")
                          .named(PadlockMinigame::kWheelNames[i])
                          .onDepth(static_cast<int>(i) + 1)
                          .at(kWheelsLeft + kWheelGap * static_cast<double>(i), kWheelsTop));
  }
  m.clip("Combination", combination);

  std::vector<std::pair<double, double>> arch;
  for (int k = 0; k <= 16; ++k) {
    const double a = M_PI + M_PI * k / 16;
    arch.emplace_back(125 * std::cos(a), -95 + 150 * std::sin(a));
  }
  m.shape("Shackle", {Path(arch, "").open().outlined(30, "#9a9a9a")});
  m.shape("Body", {Rect(-200, -100, 400, 230, "#6f6a64").rounded(24).outlined(4, ink::kInk)});
  m.text("Hint", TextSpec(380, 30)
                     .plain("Drag each wheel sideways to the code")
                     .sized(17)
                     .coloured("#ffffff")
                     .aligned("center"));
  m.clip("Padlock", ClipSpec()
                        .place(Placement("Shackle"))
                        .place(Placement("Body").onDepth(1))
                        .place(Placement("Combination").named(PadlockMinigame::kCombinationName).onDepth(2))
                        .place(Placement("Hint").onDepth(3).at(-190, 70)));
  return m.json();
}

// ---- The page with the code -----------------------------------------------------------

std::optional<std::string> puzzlePageWords(const Area& area, std::uint32_t page) {
  if (area.id != ZMAreas::ID_MINIGAME_Padlock || page != PadlockMinigame::kPadlockPage) return std::nullopt;
  std::string code;
  for (int digit : PadlockMinigame::COMBINATION) code += (code.empty() ? "" : "-") + std::to_string(digit);
  return "Scratched into the tent pole, under the lock: the padlock's code is " + code + ".";
}

// ---- The generator -------------------------------------------------------------------

void writePadlock(Pack& pack) {
  pack.write(PadlockMinigame::moviePath(), padlockMovie());
  writeTunes(
      pack, {{PadlockNumber::kSwitchSound, effectTune(0)}, {PadlockMinigame::kTentOpenSound, effectTune(1)}});
}

}  // namespace standin
