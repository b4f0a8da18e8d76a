// The talk movies read back through the movie reader and the conversation
// screen's own label tables: every conversation the character table maps,
// the buttons and bubbles its labels need, the spoken lines, the fact
// markers, the talk menu and the clips the screens play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "framework/data/story/conversations.h"
#include "framework/screens/talking/conversation_labels.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_music.h"
#include "runtime/sound/source.h"
#include "tests/tools/standin/standin_movies.h"
#include "tools/standin/fact_table.h"

namespace {

using namespace zmtest;
using rt::display::MovieClip;
using rt::display::TextField;

// The labels whose frame the clip stops on, waiting for the player.
bool waitsForThePlayer(LabelKind k) {
  return k == LabelKind::Options || k == LabelKind::Branch || k == LabelKind::Title || k == LabelKind::Clue ||
         k == LabelKind::Char || k == LabelKind::Area || k == LabelKind::Minigame;
}

// One conversation of a talk movie, on its own.
struct Conversation {
  std::shared_ptr<const Char> who;
  std::uint32_t id = 0;
  int frame = 0;
  std::shared_ptr<MovieClip> clip;
  std::shared_ptr<const rt::display::ClipSymbol> symbol;  // the clip's
  LabelTables labels;
  std::string where() const {
    return who->name + " conversation " + std::to_string(id) + " (frame " + std::to_string(frame) + ")";
  }
};

class StandinTalk : public StandinFixture {
 protected:
  StandinTalk()
      : areas(std::make_shared<ZMAreas>()),
        chars(std::make_shared<ZMChars>()),
        clues(std::make_shared<ZMClues>()) {
    for (std::size_t i = 0; i < chars->size(); ++i) {
      const auto who = chars->itemAt(i);
      if (who->conversations.empty()) continue;
      const auto movie = packMovie(TalkingScreen::moviePath(who->name));
      if (!movie.library) {
        errors.push_back(movie.error);
        continue;
      }
      movies[who->name] = movie.library;
      for (const auto& [id, at] : who->conversations) {
        const auto* frame = std::get_if<std::uint32_t>(&at);
        if (!frame) continue;
        auto main = mainClipOf(*movie.library);
        main->gotoAndStop(static_cast<int>(*frame));
        Conversation c{
            who, id, static_cast<int>(*frame),
            main->numChildren() ? std::dynamic_pointer_cast<MovieClip>(main->getChildAt(0)) : nullptr};
        if (c.clip) c.labels.build(c.clip->currentLabels(), c.clip->totalFrames());
        for (const auto& p : movie.library->main->placements) {
          if (p.contains(c.frame) && p.depth == 0)
            c.symbol = std::dynamic_pointer_cast<const rt::display::ClipSymbol>(p.symbol);
        }
        convos.push_back(std::move(c));
      }
    }
  }

  // The text of a line's bubble: its longest text field.
  static std::string wordsOf(const rt::display::DisplayObjectContainer& bubble) {
    std::string out;
    for (int i = 0; i < bubble.numChildren(); ++i) {
      if (auto* t = dynamic_cast<TextField*>(bubble.getChildAt(i).get()); t && t->text().size() > out.size())
        out = t->text();
    }
    return out;
  }

  std::shared_ptr<ZMAreas> areas;
  std::shared_ptr<ZMChars> chars;
  std::shared_ptr<ZMClues> clues;
  std::map<std::string, std::shared_ptr<rt::display::MovieLibrary>> movies;
  std::vector<Conversation> convos;
  std::vector<std::string> errors;
};

TEST_F(StandinTalk, everyConversationTheTableMapsIsAClipTheScreenCanPlay) {
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::size_t mapped = 0;
  for (std::size_t i = 0; i < chars->size(); ++i) {
    for (const auto& [id, at] : chars->itemAt(i)->conversations)
      mapped += std::holds_alternative<std::uint32_t>(at);
  }
  EXPECT_EQ(convos.size(), mapped);
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    ASSERT_TRUE(c.clip);
    EXPECT_FALSE(c.labels.problem()) << *c.labels.problem();
    // It starts with something to see (a card after an empty lead frame)
    // and ends on an empty frame, which ends it.
    EXPECT_TRUE(c.labels.has(1) || waitsForThePlayer(c.labels.kind(2)));
    EXPECT_FALSE(c.labels.has(c.clip->totalFrames()));
  }
}

// Every spoken line has its bubble with the play control for its frames and
// its tone, a stream from its first frame for as long as the line lasts;
// longer lines are spoken longer.
TEST_F(StandinTalk, spokenLinesHaveTheirBubbleAndAToneAsLongAsTheLine) {
  std::map<std::string, double> lengths;  // file: seconds
  std::vector<std::pair<std::size_t, double>> wordsAndSeconds;
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    ASSERT_TRUE(c.symbol);
    const auto& cues = c.symbol->sounds;
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      const LabelKind kind = c.labels.kind(f);
      if (kind != LabelKind::Speech && kind != LabelKind::Choice) continue;
      SCOPED_TRACE("frame " + std::to_string(f));
      c.clip->gotoAndStop(f);
      const auto bubble = clipChild(*c.clip, "bubble");
      ASSERT_TRUE(bubble);
      const auto control = clipChild(*bubble, "playControl");
      ASSERT_TRUE(control);
      EXPECT_EQ(control->totalFrames(), 4);
      const auto cue = std::find_if(cues.begin(), cues.end(), [f](const auto& q) { return q.frame == f; });
      ASSERT_NE(cue, cues.end());
      EXPECT_TRUE(cue->stream);
      int next = f + 1;
      while (next < c.clip->totalFrames() && !c.labels.has(next)) ++next;
      EXPECT_LE(cue->frames, next - f) << "the next label cuts the line";
      c.clip->gotoAndStop(f + cue->frames - 1);
      EXPECT_EQ(clipChild(*c.clip, "bubble"), bubble) << "the bubble ends before the line";
      const std::string& file = cue->sound->name;
      if (!lengths.count(file)) {
        const auto sound = rt::sound::makeMp3Sound(cue->sound->bytes);
        ASSERT_TRUE(sound) << file;
        lengths[file] = sound->lengthMs() / 1000;
      }
      EXPECT_NEAR(lengths[file], cue->frames / 30.0, 0.15) << file;
      std::istringstream in(wordsOf(*bubble));
      std::size_t words = 0;
      for (std::string w; in >> w;) ++words;
      wordsAndSeconds.push_back({words, lengths[file]});
    }
  }
  std::sort(wordsAndSeconds.begin(), wordsAndSeconds.end());
  for (std::size_t i = 1; i < wordsAndSeconds.size(); ++i) {
    EXPECT_GE(wordsAndSeconds[i].second, wordsAndSeconds[i - 1].second)
        << wordsAndSeconds[i].first << " words are spoken shorter than " << wordsAndSeconds[i - 1].first;
  }
  EXPECT_GT(wordsAndSeconds.back().second, wordsAndSeconds.front().second);
}

// The screen reads a label while the frame before it shows: one that waits
// for the player never stands on the first frame, where it would pass
// unseen (the chapter cards open their conversations).
TEST_F(StandinTalk, noLabelThatWaitsStandsOnTheFirstFrame) {
  int cards = 0;
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    EXPECT_FALSE(waitsForThePlayer(c.labels.kind(1))) << c.labels.text(1);
    cards += c.labels.kind(2) == LabelKind::Title ? 1 : 0;
  }
  EXPECT_GT(cards, 0) << "the chapter cards come right after the lead frame";
}

// A tap pauses the clip on the frame before the next label (two before the
// end when none is left), and taps are heard only on frames with a bubble:
// each such frame needs one, or the conversation stays paused for good.
TEST_F(StandinTalk, aPausedConversationCanAlwaysBeTappedOn) {
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    std::set<int> rests{c.clip->totalFrames() - 2};
    for (int f = 2; f <= c.clip->totalFrames(); ++f) {
      if (c.labels.has(f)) rests.insert(f - 1);
    }
    for (int f : rests) {
      // The lead frame before a card: no bubble shows before it, so no tap
      // can pause there.
      const bool lead = f == 1 && !c.labels.has(1);
      if (f < 1 || lead || waitsForThePlayer(c.labels.kind(f))) continue;
      c.clip->gotoAndStop(f);
      EXPECT_TRUE(c.clip->getChildByName("bubble")) << "no bubble on frame " << f;
    }
  }
}

// The frames the clip stops on carry what their label waits for.
TEST_F(StandinTalk, framesThatWaitCarryTheButtonsTheirLabelsNeed) {
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      c.clip->gotoAndStop(f);
      auto has = [&](const char* name) { return c.clip->getChildByName(name) != nullptr; };
      switch (c.labels.kind(f)) {
        case LabelKind::Options: {
          for (const char* o : {"option1", "option2", "option3"}) EXPECT_TRUE(has(o)) << o << " on " << f;
          const auto first = choiceNumberOf(c.labels.kindName(f + 1));
          ASSERT_TRUE(first) << "no choice after the options on " << f;
          int at = f + 1;
          for (int n = *first; n < *first + 3; ++n) {
            const int seg = c.labels.frameOfChoice("choice" + std::to_string(n));
            EXPECT_GE(seg, at) << "choice" << n;
            at = seg;
          }
          int next = at + 1;
          while (next < c.clip->totalFrames() && c.labels.kind(next) != LabelKind::Speech) ++next;
          EXPECT_EQ(c.labels.kind(next), LabelKind::Speech) << "no line after the last answer of " << f;
          break;
        }
        case LabelKind::Branch:
          for (const char* o : {"option1", "option2", "option3"}) EXPECT_TRUE(has(o)) << o << " on " << f;
          break;
        case LabelKind::Title:
          EXPECT_TRUE(has("continueBtn")) << f;
          break;
        case LabelKind::Clue:
          EXPECT_TRUE(has("presentClueBtn")) << f;
          break;
        case LabelKind::Char:
          EXPECT_TRUE(has("presentCharBtn")) << f;
          break;
        case LabelKind::Area:
          EXPECT_TRUE(has("presentAreaBtn")) << f;
          break;
        default:
          break;
      }
      if (c.labels.kind(f) == LabelKind::Clue || c.labels.kind(f) == LabelKind::Char ||
          c.labels.kind(f) == LabelKind::Area) {
        EXPECT_EQ(c.labels.kind(f + 1), LabelKind::Speech) << "no answer after the request on " << f;
      }
    }
  }
}

// A request the player cannot answer keeps the conversation waiting for
// good: requests ask only for what every player holds when a suspect can
// be asked anything (the start state, and the first three places walked).
TEST_F(StandinTalk, requestsAskOnlyForWhatThePlayerSurelyHolds) {
  std::set<LabelKind> asked;
  for (const auto& c : convos) {
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      const LabelKind kind = c.labels.kind(f);
      if (kind != LabelKind::Clue && kind != LabelKind::Char && kind != LabelKind::Area) continue;
      SCOPED_TRACE(c.where() + " frame " + std::to_string(f));
      asked.insert(kind);
      for (std::int64_t id : presentedIDsOf(c.labels.text(f))) {
        if (kind == LabelKind::Clue) {
          EXPECT_TRUE(clues->byID(static_cast<std::uint32_t>(id))->hasFound) << id;
        }
        if (kind == LabelKind::Char) {
          EXPECT_TRUE(chars->byID(static_cast<std::uint32_t>(id))->hasFound) << id;
        }
        if (kind == LabelKind::Area) {
          EXPECT_LE(id, ZMAreas::ID_AREA_C_Crossroads) << id;
        }
      }
    }
  }
  EXPECT_EQ(asked.size(), 3u);
}

// Branches switch to the conversations a caller sets: only the officer's
// help does. The challenges open their games: each suspect's the challenge
// game named after them, and Echo's reports one of four ideas.
TEST_F(StandinTalk, onlyTheOfficersHelpBranchesAndEveryChallengeOpensItsGame) {
  std::set<std::string> branches;
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    std::vector<std::int64_t> games;
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      if (c.labels.kind(f) == LabelKind::Branch) branches.insert(c.where());
      if (c.labels.kind(f) != LabelKind::Minigame) continue;
      games.push_back(minigameAreaOf(c.labels.text(f)));
      if (c.who->id == ZMChars::ID_ECHO) {
        for (int n = 1; n <= 4; ++n) EXPECT_GT(c.labels.frameOfChoice("choice" + std::to_string(n)), f) << n;
      }
    }
    std::string name = c.who->name;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const auto game = areas->byName("chal" + name);
    if (c.id == Conversations::CHALLENGE && game) {
      EXPECT_EQ(games, std::vector<std::int64_t>{game->id});
    } else {
      EXPECT_TRUE(games.empty());
    }
  }
  EXPECT_EQ(branches, std::set<std::string>{"rarad conversation 1003 (frame 5)"});
}

TEST_F(StandinTalk, everyKindOfLabelIsSpokenSomewhereInTheCase) {
  std::set<std::string> kinds;
  for (const auto& c : convos) {
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      switch (c.labels.kind(f)) {
        case LabelKind::None:
          break;
        case LabelKind::Choice:
          kinds.insert("choice");
          break;
        case LabelKind::Other:
          kinds.insert(isChimeLabel(c.labels.text(f)) ? c.labels.text(f) : "other");
          break;
        default:
          kinds.insert(c.labels.kindName(f));
      }
    }
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"speech", "options", "choice", "branch", "minigame", "clue", "char",
                                          "area", "music", "title", "winChime", "winchime", "other"}));
}

TEST_F(StandinTalk, musicLabelsNamePiecesOfTheMusicTableThePackHolds) {
  const ZMMusic music;
  std::size_t named = 0;
  for (const auto& c : convos) {
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      if (c.labels.kind(f) != LabelKind::Music) continue;
      const std::string name(musicNameOf(c.labels.text(f)));
      SCOPED_TRACE(c.where() + " " + c.labels.text(f));
      if (name == "SILENT") continue;
      ++named;
      const auto at = music.audioNames().find(name);
      ASSERT_NE(at, music.audioNames().end());
      const auto* path = std::get_if<std::string>(music.entry(at->second));
      ASSERT_TRUE(path);
      EXPECT_TRUE(fs::exists(standinPack() / *path)) << *path;
    }
  }
  EXPECT_GT(named, 0u);
}

// The conversation screen hands the lowest child of every frame to the
// registry: a marker there is found. Markers sit on spoken lines, not on an
// answer's segment the player may not choose.
TEST_F(StandinTalk, factMarkersAreTheLowestChildOfTheLinesTheTablePutsThemIn) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::set<std::string>> found;
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    LabelKind stretch = LabelKind::None;
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      if (c.labels.has(f)) stretch = c.labels.kind(f);
      c.clip->gotoAndStop(f);
      if (!c.clip->numChildren()) continue;
      const std::string lowest = c.clip->getChildAt(0)->name();
      if (standin::factOfMarker(lowest)) {
        found[{c.who->id, c.id}].insert(lowest);
        EXPECT_EQ(stretch, LabelKind::Speech) << lowest << " on frame " << f;
      }
      for (int i = 1; i < c.clip->numChildren(); ++i)
        EXPECT_FALSE(standin::factOfMarker(c.clip->getChildAt(i)->name())) << "frame " << f;
    }
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::set<std::string>> tabled;
  for (const auto& row : standin::factTable()) {
    if (const auto* in = std::get_if<standin::InTalk>(&row.source))
      tabled[{in->charID, in->convoID}].insert(standin::markerName(row.fact));
  }
  EXPECT_EQ(found, tabled);
}

// The answer to the right item says the conversation's last fact, and a
// line's fact appears only after its first frames, so a tap at the start of
// a line fast-forwards past the frame it is first said on.
TEST_F(StandinTalk, aRequestsAnswerSaysTheLastFactAndALinesFactComesAfterItsStart) {
  int requests = 0;
  for (const auto& c : convos) {
    SCOPED_TRACE(c.where());
    std::optional<int> lineStart, request;
    std::optional<std::string> answered;
    for (int f = 1; f <= c.clip->totalFrames(); ++f) {
      const LabelKind kind = c.labels.kind(f);
      const bool asks = kind == LabelKind::Clue || kind == LabelKind::Char || kind == LabelKind::Area;
      if (asks && !request) request = f;
      if (kind == LabelKind::Speech) lineStart = f;
      c.clip->gotoAndStop(f);
      const std::string lowest = c.clip->numChildren() ? c.clip->getChildAt(0)->name() : "";
      if (!standin::factOfMarker(lowest)) continue;
      EXPECT_NE(lineStart, f) << lowest << " on the first frame of its line";
      if (request && lineStart == *request + 1 && !answered) answered = lowest;
    }
    const auto facts = standin::markersInTalk(c.who->id, c.id);
    if (!request || facts.empty()) continue;
    ++requests;
    EXPECT_EQ(answered, standin::markerName(facts.back())) << "the answer after frame " << *request;
  }
  EXPECT_GT(requests, 0) << "no conversation asks for something and has a fact";
}

TEST_F(StandinTalk, theTalkMenuHasItsButtonsInFiveStatesAPortraitPerCharacterAndItsHints) {
  const auto movie = packMovie(std::string(AssetManager::kMovieFolder) + TalkingOptionsScreen::MOVIE +
                               std::string(AssetManager::kMovieExtension));
  ASSERT_TRUE(movie.library) << movie.error;
  const auto menu = mainClipOf(*movie.library);
  for (const char* b :
       {"option1", "option2", "option3", "option4", "presentClue", "presentProfile", "challenge"}) {
    const auto button = clipChild(*menu, b);
    ASSERT_TRUE(button) << b;
    EXPECT_EQ(button->totalFrames(), TalkingOptionsScreen::STATE_DONE) << b;
  }
  const auto inner = clipChild(*clipChild(*menu, "challenge"), "inner");
  ASSERT_TRUE(inner);
  EXPECT_GE(inner->totalFrames(), TalkingOptionsScreen::INNER_LOCKED_FRAME);
  EXPECT_TRUE(menu->getChildByName("back"));
  const auto portrait = clipChild(*menu, "character");
  ASSERT_TRUE(portrait);
  int mostHint = 3;
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const auto c = chars->itemAt(i);
    EXPECT_GT(portrait->frameOfLabel(c->name), 0) << c->name;
    mostHint = std::max({mostHint, static_cast<int>(c->chalHintFrame), static_cast<int>(c->allDoneFrame)});
  }
  const auto hints = clipChild(*menu, "hints");
  ASSERT_TRUE(hints);
  EXPECT_GE(hints->totalFrames(), mostHint);
}

TEST_F(StandinTalk, theSurprisedClipsOfEveryCharacterDecode) {
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const auto c = chars->itemAt(i);
    if (!c->surprised) continue;
    for (const auto& clip : *c->surprised) {
      const auto sound = rt::sound::makeMp3Sound(bytesOf("audio/surprised/" + c->name + "/" + clip + ".mp3"));
      EXPECT_TRUE(sound && sound->lengthMs() > 100) << c->name << " " << clip;
    }
  }
}

}  // namespace
