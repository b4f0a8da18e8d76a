#pragma once
// The conversation screen's fixture: the menu fixture's stage, manager and
// effects, plus music, speech and ambience tracks that can be heard, small
// case tables (Harper, id 5, and Echo, id 4; clues 3, 7 and 13; a game that
// reports back, area 301; deduction 4) and talk movies written for each test
// from short descriptions of their conversation clips.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/audio/sfx.h"
#include "framework/data/game_data.h"
#include "framework/data/story/conversations.h"
#include "framework/screens/game_screens.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "tests/framework/data/case_tables.h"
#include "tests/framework/screens/menu/menu_fixture.h"

namespace zmtest {

// One placement of a conversation clip: a button ("Button"), a fact marker
// ("Marker", always the lowest child) or anything else the movie knows.
struct Piece {
  std::string symbol;
  std::string name;
  int from = 1, to = 1;
  double x = 0, y = 0;
};

// A conversation clip: its frames, labels, the frames a speech bubble (with
// its play control) covers, its pieces and its spoken lines (frame, length
// in frames). A backdrop named "portrait" covers every frame.
struct Clip {
  int frames = 100;
  std::vector<std::pair<std::string, int>> labels;
  std::vector<std::pair<int, int>> bubbles;
  std::vector<Piece> pieces;
  std::vector<std::pair<int, int>> lines;
  double scaleY = 1;
};

// The three option buttons of a frame, one above the other.
inline std::vector<Piece> optionButtons(int frame) {
  return {{"Button", "option1", frame, frame, -100, -150},
          {"Button", "option2", frame, frame, -100, -80},
          {"Button", "option3", frame, frame, -100, -10}};
}

// The conversation clip of the label language's worked example: two lines,
// a question with three answers, the common continuation, a request for
// clue 7 and the answer to it. Markers: Harper's fact 1 on frames 10-20,
// clue 3's fact 1 on frames 50-60 and Harper's fact 2 on frames 65-70.
inline Clip exampleClip() {
  Clip c;
  c.frames = 300;
  c.labels = {{"speech1", 1},   {"speech2", 40},  {"options1", 80}, {"choice1", 81}, {"choice2", 110},
              {"choice3", 140}, {"speech3", 170}, {"clue7", 230},   {"speech4", 231}};
  c.bubbles = {{1, 79}, {81, 229}, {231, 300}};
  c.pieces = optionButtons(80);
  c.pieces.push_back({"Button", "presentClueBtn", 230, 230, -100, -80});
  c.pieces.push_back({"Marker", "char5_1", 10, 20});
  c.pieces.push_back({"Marker", "clue3_1", 50, 60});
  c.pieces.push_back({"Marker", "char5_2", 65, 70});
  c.lines = {{1, 39}, {40, 40}, {170, 60}, {231, 60}};
  return c;
}

// A movie whose main clip holds the clips on frames 1, 2, ...; its spoken
// lines are the files "sounds/line<n>.mp3" beside it.
inline std::string talkMovie(const std::vector<Clip>& clips) {
  std::ostringstream j;
  j << R"({"format": "zm-movie", "version": 1, "main": "Talk", "symbols": {)"
    << R"("Backdrop": {"type": "shape", "shapes": [{"kind": "rect", "x": -300, "y": -200, "width": 600, "height": 200, "fill": "#203040"}]},)"
    << R"("Marker": {"type": "shape", "shapes": [{"kind": "rect", "width": 1, "height": 1, "fill": "#000000", "fillAlpha": 0}]},)"
    << R"("Plate": {"type": "shape", "shapes": [{"kind": "rect", "width": 200, "height": 40, "fill": "#705030"}]},)"
    << R"("Button": {"type": "button", "up": [{"symbol": "Plate"}]},)"
    << R"("PlayShape": {"type": "shape", "shapes": [{"kind": "circle", "x": 0, "y": 0, "radius": 8, "fill": "#ffffff"}]},)"
    << R"("PlayControl": {"type": "clip", "frames": 4, "stops": [1, 2, 3, 4], "placements": [{"symbol": "PlayShape"}]},)"
    << R"("BubbleShape": {"type": "shape", "shapes": [{"kind": "rect", "width": 300, "height": 60, "fill": "#fffaf0"}]},)"
    << R"("Bubble": {"type": "clip", "placements": [{"symbol": "BubbleShape"},)"
    << R"({"symbol": "PlayControl", "name": "playControl", "depth": 1, "x": 280, "y": 45}]},)";
  int line = 0;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const Clip& c = clips[i];
    std::vector<std::string> cues;
    for (const auto& [frame, length] : c.lines) {
      ++line;
      j << "\"Line" << line << R"(": {"type": "sound", "file": "sounds/line)" << line << R"(.mp3"},)";
      cues.push_back("{\"sound\": \"Line" + std::to_string(line) + "\", \"frame\": " + std::to_string(frame) +
                     ", \"frames\": " + std::to_string(length) + "}");
    }
    j << "\"Convo" << i + 1 << R"(": {"type": "clip", "frames": )" << c.frames << R"(, "labels": [)";
    for (std::size_t k = 0; k < c.labels.size(); ++k)
      j << (k ? ", " : "") << "{\"name\": \"" << c.labels[k].first << "\", \"frame\": " << c.labels[k].second
        << "}";
    j << R"(], "placements": [{"symbol": "Backdrop", "name": "portrait", "depth": 1})";
    for (const auto& [from, to] : c.bubbles)
      j << R"(, {"symbol": "Bubble", "name": "bubble", "depth": 2, "x": -150, "y": -260, "from": )" << from
        << ", \"to\": " << to << "}";
    for (std::size_t k = 0; k < c.pieces.size(); ++k) {
      const Piece& p = c.pieces[k];
      const int depth = p.symbol == "Marker" ? 0 : 3 + static_cast<int>(k);
      j << ", {\"symbol\": \"" << p.symbol << "\", \"name\": \"" << p.name << "\", \"depth\": " << depth
        << ", \"from\": " << p.from << ", \"to\": " << p.to << ", \"x\": " << p.x << ", \"y\": " << p.y
        << "}";
    }
    j << "], \"sounds\": [";
    for (std::size_t k = 0; k < cues.size(); ++k) j << (k ? ", " : "") << cues[k];
    j << "]},";
  }
  j << R"("Talk": {"type": "clip", "frames": )" << clips.size() << R"(, "stops": [)";
  for (std::size_t i = 0; i < clips.size(); ++i) j << (i ? ", " : "") << i + 1;
  j << R"(], "placements": [)";
  for (std::size_t i = 0; i < clips.size(); ++i)
    j << (i ? ", " : "") << "{\"symbol\": \"Convo" << i + 1 << R"(", "name": "convo", "scaleY": )"
      << clips[i].scaleY << ", \"from\": " << i + 1 << ", \"to\": " << i + 1 << "}";
  j << "]}}}";
  return j.str();
}

// A game that reports back, as a minigame opened from a conversation does.
class FakeGame : public VectorScreen, public GameResultReporter {
 public:
  std::string traceName() const override { return "game"; }
  void report(const std::optional<GameResult>& result) {
    ASSERT_TRUE(onComplete) << "nobody listens to the game";
    ASSERT_TRUE(screenManager) << "the game is not shown";
    onComplete(result, *screenManager);
  }
};

class TalkingFixture : public MenuFixture {
 protected:
  static constexpr unsigned kHarperMusic = 2;  // "DETTHM"
  static constexpr unsigned kEchoMusic = 3;    // "MYSTBG"
  static constexpr unsigned kChallengeMusic = 4;
  static constexpr unsigned kAmbience = 1;
  static constexpr std::uint32_t kGameArea = 301;
  static constexpr std::uint32_t kChallengeMind = 4;

  TalkingFixture() {
    GameScreens::reset();
    GameData::reset();
    TalkingScreen::resetStatics();
    TalkingScreen::challengeMusicID = 0;
    Conversations::reset();
    Conversations::failureGenericNum = 3;
    addPiece(*musicList, kHarperMusic, "DETTHM");
    addPiece(*musicList, kEchoMusic, "MYSTBG");
    addPiece(*musicList, kChallengeMusic, "CHALLENGE");
    Audio::music = std::make_shared<AudioTrack>(musicList);
    addPiece(*ambientList, kAmbience, "ambience");
    Audio::ambient = std::make_shared<AudioTrack>(ambientList);
    Audio::ambient->playLongAudioID(kAmbience, 1.5);
    Audio::speech->setVolume(0.5);
    Audio::masterVolume = 0.8;

    harper = chars->addChar(5, "harper", 3, 0, 0, kHarperMusic);
    harper->hasFound = true;
    echo = chars->addChar(4, "echo", 2, 0, 0, kEchoMusic);
    echo->hasFound = true;
    clues->addClue(3, "letter", 1, {1}, 2);
    clues->addClue(7, "lantern", 1, {2}, 2);
    clues->addClue(13, "key", 1, {3}, 2);
    areas->main(0);
    areas->addArea(kGameArea, "chalHarper", std::nullopt, 0, {}, 0);
    areas->setScreen(kGameArea, std::shared_ptr<AbstractScreen>(game), 0);
    minds->addMind(kChallengeMind, std::make_shared<Mind>());
    GameData::areaList = areas;
    GameData::charList = chars;
    GameData::clueList = clues;
    GameData::mindList = minds;
    talk = GameScreens::TALKING();
    showBase();
  }
  ~TalkingFixture() override {
    manager->clear();
    talk.reset();
    GameScreens::reset();
    TalkingScreen::resetStatics();
    TalkingScreen::challengeMusicID = 0;
    Conversations::reset();
    GameData::reset();
  }

  void addPiece(TestAudioList& list, unsigned id, const std::string& name) {
    const std::string path = list.getMP3Path(name);
    list.addAudioFile(id, path, 1, name);
    assets->add(path);
  }

  // The talk movie of a character: clip n on frame n, conversation ids
  // mapped to frames as given.
  void setMovie(const std::shared_ptr<Char>& who, const std::vector<Clip>& clips,
                const std::map<std::uint32_t, std::uint32_t>& frames) {
    assets->files[TalkingScreen::moviePath(who->name)] = talkMovie(clips);
    int lines = 0;
    for (const auto& c : clips) lines += static_cast<int>(c.lines.size());
    for (int n = 1; n <= lines; ++n) assets->add("movies/talk/sounds/line" + std::to_string(n) + ".mp3");
    who->conversations.clear();
    for (const auto& [id, frame] : frames) who->conversations[id] = frame;
  }
  void setMovie(const std::vector<Clip>& clips, const std::map<std::uint32_t, std::uint32_t>& frames) {
    setMovie(harper, clips, frames);
  }

  // Sets the screen up for a conversation of a character and pushes it; the
  // movie loads and the clip shows its frame 1.
  void open(std::uint32_t convo, const std::function<void(TalkingScreen&)>& setUp = {},
            const std::shared_ptr<Char>& who = nullptr) {
    talk->setChar(who ? who : harper);
    talk->conversation = convo;
    if (setUp) setUp(*talk);
    manager->pushScreen(talk);
    settle();
  }

  // Frames with the audio fades stepped, as the entry object steps them.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      runFrames(1);
      Audio::update();
    }
  }
  // Frames until the clip shows a frame (at most 400).
  void playTo(int frame) {
    for (int i = 0; i < 400 && clip() && clip()->currentFrame() != frame; ++i) frames(1);
    ASSERT_TRUE(clip());
    ASSERT_EQ(clip()->currentFrame(), frame);
  }
  // Frames until the conversation has ended and the swaps after it have run.
  void playToEnd() {
    for (int i = 0; i < 400 && manager->screenStack().back() == talk; ++i) frames(1);
    EXPECT_NE(manager->screenStack().back(), talk) << "the conversation did not end";
    settle();
  }
  const std::shared_ptr<rt::display::MovieClip>& clip() const { return talk->convo(); }
  std::shared_ptr<rt::display::DisplayObject> child(std::string_view name) const {
    return clip() ? clip()->getChildByName(name) : nullptr;
  }
  // A tap on an empty part of the stage.
  void tapAnywhere() { tap(stagePoint(480, -360)); }
  void tapChild(std::string_view name) {
    auto c = child(name);
    ASSERT_TRUE(c) << "no " << name << " on frame " << clip()->currentFrame();
    tap(*c);
  }
  // Answers the clip's request for a clue through the clue picker.
  void presentClue(int clueID) {
    tapChild("presentClueBtn");
    settle();
    ASSERT_TRUE(GameScreens::CLUE_SELECT()->onSelect);
    GameScreens::CLUE_SELECT()->onSelect(clueID, *manager);
    settle();
  }
  bool onTop(const std::shared_ptr<AbstractScreen>& s) const { return manager->currentScreen() == s; }
  // The paths of the long pieces the music track started, in order.
  std::vector<std::string> musicStarted() const {
    std::vector<std::string> out;
    for (const auto& p : sound.mixer->plays)
      if (p->soundText().rfind("audio/test/", 0) == 0 && p->soundText() != ambientPath())
        out.push_back(p->soundText());
    return out;
  }
  std::string musicPath(const std::string& name) const { return musicList->getMP3Path(name); }
  std::string ambientPath() const { return ambientList->getMP3Path("ambience"); }
  std::size_t effectCount(unsigned id) const {
    std::size_t n = 0;
    for (unsigned e : effects()) n += e == id;
    return n;
  }

  std::shared_ptr<TestAudioList> musicList = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAudioList> ambientList = std::make_shared<TestAudioList>();
  std::shared_ptr<TestAreas> areas = std::make_shared<TestAreas>();
  std::shared_ptr<TestChars> chars = std::make_shared<TestChars>();
  std::shared_ptr<TestClues> clues = std::make_shared<TestClues>();
  std::shared_ptr<TestMinds> minds = std::make_shared<TestMinds>();
  std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
  std::shared_ptr<Char> harper;
  std::shared_ptr<Char> echo;
  std::shared_ptr<TalkingScreen> talk;
};

}  // namespace zmtest
