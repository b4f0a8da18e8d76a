// The examine boxes: one box movie per place that has one (the record's
// `boxGraphicMovie`), its page clip "centralBox" with one frame per page of
// the place's clip list, and the button "next". A page says which place and
// page it is; the page that carries a fact (fact_table.h) has that fact's
// marker as its first child, a badge that says what is found.
#include <algorithm>

#include "game/zm_areas.h"
#include "tools/standin/case_names.h"
#include "tools/standin/investigation.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"
#include "tools/standin/padlock_movie.h"

namespace standin {

namespace {

// The box lies in the lower half of the screen, over the scene, clear of
// the shortest viewport (683 units high).
constexpr double kLeft = -440, kTop = 70, kWidth = 880, kHeight = 250;

std::string pageWords(const CaseNames& names, const Place& place, std::uint32_t page,
                      const std::optional<Fact>& marker, const DecoyPage* decoy) {
  const Area& a = *place.area;
  if (marker) return "Something for the case file: " + names.describe(*marker) + ".";
  if (auto words = puzzlePageWords(a, page)) return *words;
  if (decoy) return "The test is over. Whatever it showed about the clue is written into the case file.";
  const auto& hints = a.hintsExamines;
  if (std::find(hints.begin(), hints.end(), page) != hints.end())
    return "A spot worth a look: the sparkle over it goes out once this is read.";
  return "The detective looks closely. (Stand-in text for examine page " + std::to_string(page) + ".)";
}

std::string boxMovie(const CaseNames& names, const Place& place) {
  const Area& a = *place.area;
  MovieWriter m("Box");
  m.shape("Plate", {Rect(kLeft, kTop, kWidth, kHeight, ink::kPaper).rounded(20).outlined(4, ink::kInk)});
  m.shape("NextUp", {Rect(0, 0, 130, 46, ink::kInk).rounded(10)});
  m.shape("NextOver", {Rect(0, 0, 130, 46, "#6b5547").rounded(10)});
  m.text("NextWords",
         TextSpec(130, 34).plain("NEXT >").sized(22).coloured("#ffffff").boldFace().aligned("center"));
  m.button("NextButton", {Placement("NextUp"), Placement("NextWords").onDepth(1).at(0, 7)},
           {Placement("NextOver"), Placement("NextWords").onDepth(1).at(0, 7)});

  ClipSpec pages(static_cast<int>(place.pages));
  pages.stopsEverywhere();
  for (std::uint32_t page = 1; page <= place.pages; ++page) {
    const int f = static_cast<int>(page);
    const std::string n = std::to_string(page);
    const auto marker = markerOnPage(a.id, page);
    const auto& decoys = decoyPages();
    const auto decoy = std::find_if(decoys.begin(), decoys.end(),
                                    [&](const DecoyPage& d) { return d.areaID == a.id && d.page == page; });
    const DecoyPage* decoyHere = decoy == decoys.end() ? nullptr : &*decoy;
    // The first child of the page: its marker, or the decoy the chemistry
    // test shows.
    if (marker) {
      markerBadge(m, "Marker" + n, names.describe(*marker));
      pages.place(
          Placement("Marker" + n).named(markerName(*marker)).onFrames(f, f).at(kLeft + 400, kTop + 18));
    } else if (decoyHere) {
      markerBadge(m, "Decoy" + n, "the presented clue's test result");
      pages.place(
          Placement("Decoy" + n).named(decoyHere->childName).onFrames(f, f).at(kLeft + 400, kTop + 18));
    }
    m.text("Head" + n, TextSpec(kWidth - 60, 34)
                           .plain(place.title + " \u2014 page " + n + " of " + std::to_string(place.pages))
                           .sized(24)
                           .coloured(ink::kInk)
                           .boldFace());
    m.text("Body" + n, TextSpec(kWidth - 60, 130)
                           .plain(pageWords(names, place, page, marker, decoyHere))
                           .wrapped()
                           .sized(22)
                           .coloured(ink::kText));
    pages.place(Placement("Head" + n).onDepth(1).onFrames(f, f).at(kLeft + 30, kTop + 60));
    pages.place(Placement("Body" + n).onDepth(2).onFrames(f, f).at(kLeft + 30, kTop + 105));
  }
  m.clip("Pages", pages);
  m.clip("Box", ClipSpec()
                    .place(Placement("Plate"))
                    .place(Placement("Pages").named("centralBox").onDepth(1))
                    .place(Placement("NextButton")
                               .named("next")
                               .onDepth(2)
                               .at(kLeft + kWidth - 150, kTop + kHeight - 62)));
  return m.json();
}

}  // namespace

void writeBoxes(Pack& pack) {
  const CaseNames names(pack);
  for (const Place& place : pack.places()) {
    if (!place.area->boxGraphicMovie) continue;
    pack.write(moviePath(*place.area->boxGraphicMovie), boxMovie(names, place));
  }
}

}  // namespace standin
