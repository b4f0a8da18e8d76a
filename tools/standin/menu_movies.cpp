// The menu movies of the vector list (docs/menus.md, "What the menu movies
// must hold"): the options screen's panel with its four sliders, the hint
// switch and the quit button, and the dialogue box with its two frames.
#include <string>

#include "framework/screens/options/options_screen.h"
#include "framework/ui/dialogue_box.h"
#include "library/assets/asset_manager.h"
#include "tools/standin/movie_writer.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

constexpr const char* kInk = "#3a2e28";
constexpr const char* kPanel = "#e9dfc8";
constexpr const char* kTrack = "#8a7a66";

std::string menuMovie(std::string_view stem) { return AssetManager::moviePath("menus/" + std::string(stem)); }

// The options hang from the viewport's right edge: everything lies left of
// the origin. A bar's origin is its left end, a knob's its centre; the
// widgets read their sizes from these shapes.
constexpr double kLeft = -500;
constexpr double kBarWidth = 400, kKnobRadius = 20;
constexpr double kSwitchWidth = 120, kSwitchKnobRadius = 15;

std::string optionsMovie() {
  MovieWriter m("Options");
  m.shape("Panel", {Rect(-560, -330, 540, 660, kPanel).rounded(18).outlined(3, kInk)});
  m.text("Heading", TextSpec(440, 44).plain("Options").sized(34).coloured("#222222").boldFace());
  m.shape("BarShape", {Rect(0, -10, kBarWidth, 20, kTrack).rounded(10)});
  m.clip("Bar", ClipSpec().place(Placement("BarShape")));
  m.shape("KnobShape", {Circle(0, 0, kKnobRadius, kInk)});
  m.clip("Knob", ClipSpec().place(Placement("KnobShape")));
  m.shape("SwitchBarShape", {Rect(0, -15, kSwitchWidth, 30, kTrack).rounded(15)});
  m.clip("SwitchBar", ClipSpec().place(Placement("SwitchBarShape")));
  m.shape("SwitchOff", {Circle(0, 0, kSwitchKnobRadius, "#777777")});
  m.shape("SwitchOn", {Circle(0, 0, kSwitchKnobRadius, "#2f9e44")});
  // Frame 1 off, frame 2 on.
  m.clip("SwitchKnob", ClipSpec(2)
                           .stopsAt({1, 2})
                           .place(Placement("SwitchOff").onFrames(1, 1))
                           .place(Placement("SwitchOn").onFrames(2, 2)));
  m.plateButton("QuitButton", 200, 60, "#8b2e2e", "QUIT");

  ClipSpec options;
  int depth = 0;
  options.place(Placement("Panel").onDepth(depth++));
  options.place(Placement("Heading").onDepth(depth++).at(kLeft, -310));
  struct Row {
    const char* label;
    const char* bar;
    const char* knob;
  };
  const Row rows[] = {{"Music", "musicVolume", "musicKnob"},
                      {"Speech", "speechVolume", "speechKnob"},
                      {"Effects", "sfxVolume", "sfxKnob"},
                      {"Ambience", "ambientVolume", "ambientKnob"}};
  double y = -220;
  for (const Row& row : rows) {
    const std::string label = std::string(row.label) + "Label";
    m.text(label, TextSpec(300, 30).plain(row.label).sized(22).coloured("#222222"));
    options.place(Placement(label).onDepth(depth++).at(kLeft, y - 40));
    options.place(Placement("Bar").named(row.bar).onDepth(depth++).at(kLeft, y));
    // Shown at volume 0 until the screen sets it.
    options.place(Placement("Knob").named(row.knob).onDepth(depth++).at(kLeft + kKnobRadius * 2 * 0.57, y));
    y += 80;
  }
  m.text("HintsLabel", TextSpec(300, 30).plain("Hints").sized(22).coloured("#222222"));
  options.place(Placement("HintsLabel").onDepth(depth++).at(kLeft, y - 40));
  options.place(Placement("SwitchBar").named("hintsBar").onDepth(depth++).at(kLeft, y));
  options.place(Placement("SwitchKnob")
                    .named("hintsKnob")
                    .onDepth(depth++)
                    .at(kLeft + kSwitchKnobRadius * 2 * 0.57, y));
  options.place(Placement("QuitButton").named("quitButton").onDepth(depth++).at(kLeft, y + 70));
  m.clip("Options", options);
  return m.json();
}

std::string dialogueMovie() {
  MovieWriter m("DialogueBox");
  // Wider and taller than the largest stage at any scale the game uses, so
  // that presses around the box reach nothing below it.
  m.shape("Backing", {Rect(-1600, -1200, 3200, 2400, "#000000").alpha(0.5)});
  m.shape("Panel", {Rect(-300, -170, 600, 340, "#f4ecd8").rounded(16).outlined(3, kInk)});
  m.text("Message", TextSpec(560, 200).wrapped().sized(26).coloured("#222222").aligned("center"));
  m.plateButton("YesButton", 200, 60, kInk, "YES");
  m.plateButton("NoButton", 200, 60, kInk, "NO");
  m.plateButton("OkButton", 200, 60, kInk, "OK");
  // Frame 1 asks yes or no, frame 2 says OK.
  m.clip("DialogueBox",
         ClipSpec(2)
             .stopsAt({DialogueBox::FRAME_YES_NO, DialogueBox::FRAME_OK})
             .place(Placement("Backing"))
             .place(Placement("Panel").onDepth(1))
             .place(Placement("Message").named("message").onDepth(2).at(-280, -150))
             .place(Placement("YesButton").named("yesButton").onDepth(3).onFrames(1, 1).at(-250, 80))
             .place(Placement("NoButton").named("noButton").onDepth(4).onFrames(1, 1).at(50, 80))
             .place(Placement("OkButton").named("okButton").onDepth(3).onFrames(2, 2).at(-100, 80)));
  return m.json();
}

}  // namespace

void writeMenuMovies(Pack& pack) {
  pack.write(menuMovie(OptionsScreen::MOVIE_STEM), optionsMovie());
  pack.write(menuMovie(DialogueBox::MOVIE_STEM), dialogueMovie());
}

}  // namespace standin
