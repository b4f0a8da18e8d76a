// The examine boxes read back through the movie reader, and the table of
// where the case's facts are found, against the game's own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "framework/data/story/conversations.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "runtime/core/stage_layer.h"
#include "tests/tools/standin/standin_movies.h"
#include "tools/standin/fact_table.h"
#include "tools/standin/place.h"

namespace {

using namespace zmtest;
using standin::Fact;
using standin::FactList;

class StandinBoxes : public StandinFixture {
 protected:
  StandinBoxes()
      : areas(std::make_shared<ZMAreas>()),
        places(standin::placesOf(*areas)),
        chars(std::make_shared<ZMChars>()),
        clues(std::make_shared<ZMClues>()) {}

  // The page clip of a place's box movie, or null when it does not load.
  std::shared_ptr<rt::display::MovieClip> pagesOf(const Area& a, std::string* error = nullptr) {
    if (!a.boxGraphicMovie) return nullptr;
    const auto movie = packMovie(std::string(AssetManager::kMovieFolder) + *a.boxGraphicMovie);
    if (!movie.library) {
      if (error) *error = movie.error;
      return nullptr;
    }
    boxes.push_back(mainClipOf(*movie.library));
    return boxes.back() ? clipChild(*boxes.back(), "centralBox") : nullptr;
  }

  std::shared_ptr<ZMAreas> areas;
  std::vector<standin::Place> places;
  std::shared_ptr<ZMChars> chars;
  std::shared_ptr<ZMClues> clues;
  std::vector<std::shared_ptr<rt::display::MovieClip>> boxes;
};

bool isMarkerName(const std::string& name) { return standin::factOfMarker(name).has_value(); }

TEST_F(StandinBoxes, everyPlaceWithABoxHasAPageForEveryClipAndANextButton) {
  for (const auto& p : places) {
    const Area& a = *p.area;
    SCOPED_TRACE(a.name);
    if (!a.boxGraphicMovie) {
      // Sally's challenge game opens no box.
      EXPECT_TRUE(a.examineAudio.empty());
      continue;
    }
    std::string error;
    const auto pages = pagesOf(a, &error);
    ASSERT_TRUE(pages) << error;
    EXPECT_EQ(pages->totalFrames(), static_cast<int>(a.examineAudio.size()));
    EXPECT_TRUE(boxes.back()->getChildByName("next"));
    // Every page names its place and its number.
    for (int f = 1; f <= pages->totalFrames(); ++f) {
      pages->gotoAndStop(f);
      bool named = false;
      for (int i = 0; i < pages->numChildren(); ++i) {
        auto* words = dynamic_cast<rt::display::TextField*>(pages->getChildAt(i).get());
        named = named || (words && words->text().find(p.title + " \u2014 page " + std::to_string(f) + " ") !=
                                       std::string::npos);
      }
      EXPECT_TRUE(named) << "page " << f;
    }
  }
}

// The examine box hands the registry the first child of the page it shows;
// a page carries at most one marker, and only where the table puts one.
TEST_F(StandinBoxes, pagesCarryTheTablesMarkersAsTheirFirstChildAndNoOthers) {
  for (const auto& p : places) {
    const Area& a = *p.area;
    const auto pages = pagesOf(a);
    if (!pages) continue;
    for (int f = 1; f <= pages->totalFrames(); ++f) {
      SCOPED_TRACE(a.name + " page " + std::to_string(f));
      pages->gotoAndStop(f);
      ASSERT_GT(pages->numChildren(), 0);
      const auto marker = standin::markerOnPage(a.id, static_cast<std::uint32_t>(f));
      const std::string first = pages->getChildAt(0)->name();
      if (marker) {
        EXPECT_EQ(first, standin::markerName(*marker));
      } else {
        EXPECT_FALSE(isMarkerName(first)) << first;
      }
      for (int i = 1; i < pages->numChildren(); ++i) EXPECT_FALSE(isMarkerName(pages->getChildAt(i)->name()));
    }
  }
}

// The chemistry test shows the result of a test on its page 9 through the
// page's child "fakeClue", which the registry ignores; a marker there would
// be found before the test has shown anything.
TEST_F(StandinBoxes, chemistryPageNineShowsTheTestsResultInPlaceOfAMarker) {
  const Area& chem = *areas->byID(ZMAreas::ID_MINIGAME_Chem);
  const auto pages = pagesOf(chem);
  ASSERT_TRUE(pages);
  pages->gotoAndStop(9);
  ASSERT_GT(pages->numChildren(), 0);
  EXPECT_EQ(pages->getChildAt(0)->name(), "fakeClue");
  EXPECT_FALSE(standin::markerOnPage(chem.id, 9));
  pages->gotoAndStop(8);
  EXPECT_FALSE(pages->getChildByName("fakeClue"));
}

// The box moves on when its "next" button is tapped; the page clip takes
// no taps of its own (the box turns its input off), so a tap on the words
// reaches nothing.
TEST_F(StandinBoxes, aTapOnNextReachesTheNextButton) {
  const Area& dock = *areas->byID(ZMAreas::ID_AREA_A_Dock);
  const auto pages = pagesOf(dock);
  ASSERT_TRUE(pages);
  auto box = boxes.back();
  pages->setMouseEnabled(false);
  pages->setMouseChildren(false);
  auto stage = rt::display::Stage::create(1024, 683);
  stage->addChild(box);
  box->setX(512);
  box->setY(341.5);
  const auto next = box->getChildByName("next");
  ASSERT_TRUE(next);
  int clicks = 0;
  next->addEventListener(rt::display::EventType::Click, &clicks,
                         [&clicks](rt::display::Event&) { ++clicks; });
  auto tap = [&](const rt::Rectangle& r) {
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage->pointer({rt::PointerInput::Kind::Down, x, y});
    stage->pointer({rt::PointerInput::Kind::Up, x, y});
  };
  tap(next->getBounds(nullptr));
  EXPECT_EQ(clicks, 1);
  tap(pages->getBounds(nullptr));
  EXPECT_EQ(clicks, 1);
}

// --- The table ---------------------------------------------------------------------

TEST_F(StandinBoxes, theTableGivesEveryCountedFactExactlyOnce) {
  std::map<FactList, std::set<std::pair<std::uint32_t, std::uint32_t>>> counted;
  for (std::size_t i = 0; i < clues->size(); ++i) {
    const auto c = clues->itemAt(i);
    if (c->isHidden) continue;
    for (std::uint32_t n = 1; n <= c->infoNum; ++n) counted[FactList::Clue].insert({c->id, n});
  }
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const auto c = chars->itemAt(i);
    if (!c->profiled) continue;
    for (std::uint32_t n = 1; n <= c->infoNum; ++n) counted[FactList::Char].insert({c->id, n});
  }
  for (const auto& p : places) {
    for (std::uint32_t n = 1; n <= p.area->infoNum; ++n) counted[FactList::Note].insert({p.area->id, n});
  }
  // The case's completion counts.
  EXPECT_EQ(counted[FactList::Clue].size(), 50u);
  EXPECT_EQ(counted[FactList::Char].size(), 72u);
  EXPECT_EQ(counted[FactList::Note].size(), 36u);

  std::map<FactList, std::multiset<std::pair<std::uint32_t, std::uint32_t>>> tabled;
  for (const auto& row : standin::factTable()) tabled[row.fact.list].insert({row.fact.id, row.fact.number});
  for (auto& [list, facts] : counted) {
    for (const auto& fact : facts) {
      EXPECT_EQ(tabled[list].count(fact), 1u) << standin::markerName({list, fact.first, fact.second});
    }
  }
}

// Every row names a record that exists and a fact it has, and every marker
// can be reached: a page of the place's box, a conversation of the
// character's talk movie.
TEST_F(StandinBoxes, theTableNamesOnlyFactsAndPlacesThatExist) {
  for (const auto& row : standin::factTable()) {
    const Fact& f = row.fact;
    SCOPED_TRACE(standin::markerName(f));
    std::shared_ptr<DataItem> record;
    if (f.list == FactList::Clue) record = clues->byID(f.id);
    if (f.list == FactList::Char) record = chars->byID(f.id);
    if (f.list == FactList::Note) record = areas->byID(f.id);
    ASSERT_TRUE(record);
    EXPECT_GE(f.number, 1u);
    EXPECT_LE(f.number, record->infoNum);
    EXPECT_EQ(standin::factOfMarker(standin::markerName(f)), f);
    if (const auto* at = std::get_if<standin::OnPage>(&row.source)) {
      const auto place = areas->byID(at->areaID);
      ASSERT_TRUE(place && place->boxGraphicMovie);
      EXPECT_GE(at->page, 1u);
      EXPECT_LE(at->page, place->examineAudio.size());
    } else if (const auto* in = std::get_if<standin::InTalk>(&row.source)) {
      const auto who = chars->byID(in->charID);
      ASSERT_TRUE(who);
      const auto* convo = who->conversation(in->convoID);
      ASSERT_TRUE(convo) << "conversation " << in->convoID;
      EXPECT_TRUE(std::holds_alternative<std::uint32_t>(*convo)) << "conversation " << in->convoID;
    }
  }
}

// A clue is found by its first fact; a later fact whose marker came first
// would be set while the clue stays unfound. Later facts are therefore in
// the answers to the clue shown, which the player can show only once it is
// found.
TEST_F(StandinBoxes, aCluesLaterFactsComeOnlyFromAnswersToThatClue) {
  for (const auto& row : standin::factTable()) {
    if (row.fact.list != FactList::Clue || row.fact.number == 1) continue;
    SCOPED_TRACE(standin::markerName(row.fact));
    EXPECT_FALSE(std::holds_alternative<standin::OnPage>(row.source));
    if (const auto* in = std::get_if<standin::InTalk>(&row.source)) {
      EXPECT_EQ(in->convoID, Conversations::clue(row.fact.id));
    }
  }
}

// Pages with a marker are pages the player sees: on a hotspot, or opened
// by the place's script or puzzle after an event.
TEST_F(StandinBoxes, markedPagesAreOnAHotspotOrOpenedByTheirScript) {
  using A = ZMAreas;
  const std::set<std::pair<std::uint32_t, std::uint32_t>> scriptPages{
      {A::ID_AREA_N_Museum, 3},      // after the journal video
      {A::ID_CLOSEUP_Cart, 13},      // after the costume-head video
      {A::ID_MINIGAME_Lockpick, 5},  // the lock-pick's result
      {A::ID_MINIGAME_Hands, 3},     // the hands puzzle's result
  };
  for (const auto& row : standin::factTable()) {
    const auto* at = std::get_if<standin::OnPage>(&row.source);
    if (!at) continue;
    SCOPED_TRACE(standin::markerName(row.fact));
    const auto& p =
        *std::find_if(places.begin(), places.end(), [&](const auto& x) { return x.area->id == at->areaID; });
    const bool tapped = std::any_of(p.hotspots.begin(), p.hotspots.end(), [&](const auto& pages) {
      return std::find(pages.begin(), pages.end(), at->page) != pages.end();
    });
    EXPECT_TRUE(tapped || scriptPages.count({at->areaID, at->page})) << "page " << at->page;
  }
}

// Where a marker stands decides whether the case can be finished.
TEST_F(StandinBoxes, theCasesTrapsAreAvoided) {
  using A = ZMAreas;
  using C = ZMChars;
  auto sourceOf = [](const std::string& marker) -> const standin::FactSource* {
    for (const auto& row : standin::factTable()) {
      if (standin::markerName(row.fact) == marker) return &row.source;
    }
    return nullptr;
  };
  auto inTalk = [&](const std::string& marker, std::uint32_t who, std::uint32_t convo) {
    const auto* s = sourceOf(marker);
    const auto* in = s ? std::get_if<standin::InTalk>(s) : nullptr;
    return in && in->charID == who && in->convoID == convo;
  };
  auto onPageOf = [&](const std::string& marker, std::uint32_t area) {
    const auto* s = sourceOf(marker);
    const auto* at = s ? std::get_if<standin::OnPage>(s) : nullptr;
    return at && at->areaID == area;
  };
  // The office key only once the chapter-1 gate is past: the office keeps
  // the player in until chapter 3.
  EXPECT_TRUE(inTalk("clue23_1", C::ID_OFFICER_RARAD, Conversations::special(C::RARAD_HELP_RETURN)));
  // The chapter-2 gate's clues inside the office, where the player is kept.
  EXPECT_TRUE(onPageOf("clue11_1", A::ID_AREA_M_Office));
  EXPECT_TRUE(onPageOf("clue14_1", A::ID_AREA_M_Office));
  // The note that lets the player out of the outside office is found there.
  EXPECT_TRUE(onPageOf("note11_2", A::ID_AREA_L_Outside_Office));
  // The girl's second flag only at the crossroads.
  EXPECT_TRUE(inTalk("char2_2", C::ID_LITTLE_GIRL, Conversations::special(C::LITTLE_GIRL_CONVO_3)));
  EXPECT_TRUE(inTalk("char2_1", C::ID_LITTLE_GIRL, Conversations::special(C::LITTLE_GIRL_CONVO_1)));
  // The chapter-1 gate's photo in an area open in chapter 1.
  EXPECT_TRUE(onPageOf("clue9_1", A::ID_AREA_E_Clearing));
}

}  // namespace
