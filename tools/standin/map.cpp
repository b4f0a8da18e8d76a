// The map: "menus/MapGraphic". The locations of the main areas with the
// lines of their paths (locations.h), and a hint per story stage. The map hangs from the viewport's right
// edge, so everything lies left of its origin; the back button comes to rest at the top left.
#include "tools/standin/investigation.h"
#include "tools/standin/locations.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

// The panel, clear of the back button's corner (x below −900, the top 110
// units).
constexpr double kPanelLeft = -880, kPanelRight = -20, kPanelTop = -330, kPanelBottom = 330;
constexpr double kGridLeft = -864, kGridRight = -36, kGridTop = -250, kGridBottom = 230;

// What the hint of each story stage says (the frames the story gives the
// map: 1 to 6).
const char* const kHints[] = {
    "Look around everywhere you can reach; the outside office hides the way on.",
    "The ways are open. Find the costume designs and the black-and-white photo.",
    "The office holds what you need. The officer at the dock can help you in.",
    "Talk to every suspect about everything, and challenge them.",
    "The case is ready: the officer at the dock is waiting.",
    "Every challenge is won: talk over the last topics with the suspects.",
};

std::string mapMovie(const std::vector<Place>& places) {
  MovieWriter m("Map");
  m.shape("Panel",
          {Rect(kPanelLeft, kPanelTop, kPanelRight - kPanelLeft, kPanelBottom - kPanelTop, ink::kPanel)
               .rounded(20)
               .outlined(4, ink::kInk)});
  m.text("Heading", TextSpec(400, 40).plain("Map of the park").sized(30).coloured(ink::kInk).boldFace());

  // The hints, one a frame.
  ClipSpec hints(static_cast<int>(std::size(kHints)));
  hints.stopsEverywhere();
  m.shape("HintPlate", {Rect(0, 0, 760, 52, ink::kPaper).rounded(10).outlined(2, ink::kInk)});
  hints.place(Placement("HintPlate"));
  for (std::size_t i = 0; i < std::size(kHints); ++i) {
    const std::string name = "Hint" + std::to_string(i + 1);
    const int f = static_cast<int>(i + 1);
    m.text(
        name,
        TextSpec(740, 44).plain(std::string("Hint: ") + kHints[i]).wrapped().sized(17).coloured(ink::kText));
    hints.place(Placement(name).onDepth(1).onFrames(f, f).at(10, 4));
  }
  m.clip("Hints", hints);

  locationsClip(m, places, {kGridLeft, kGridTop, kGridRight, kGridBottom});

  m.clip("Map",
         ClipSpec()
             .place(Placement("Panel"))
             .place(Placement("Heading").onDepth(1).at(kPanelLeft + 30, kPanelTop + 18))
             .place(Placement("Hints").named("hints").onDepth(2).at(kPanelLeft + 50, kPanelBottom - 70))
             .place(Placement("Locations").named("locations").onDepth(3)));
  return m.json();
}

}  // namespace

void writeMap(Pack& pack) { pack.write(menuMoviePath("MapGraphic"), mapMovie(pack.places())); }

}  // namespace standin
