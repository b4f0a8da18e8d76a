// Scripts and their layout on a conversation clip:
//   1. building a script; giving its facts lines
//   2. the pieces: faces, bubbles with their play control, buttons, tones
//   3. the layout, step by step
#include "tools/standin/talk_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/data/chars/char.h"
#include "framework/screens/talking/talking_screen.h"
#include "tools/standin/case_names.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"

namespace standin {

namespace {

using Kind = Step::Kind;

// Kinds whose frame stops the clip for the player. mark() splits a script at the first of them;
// conversation() ends the lingering bubble before each one and leaves an empty frame ahead of one
// that opens a script. A new kind that stops the clip belongs here too.
bool waits(Kind k) {
  return k == Kind::Options || k == Kind::Branch || k == Kind::Present || k == Kind::Title ||
         k == Kind::Minigame;
}

// The clip is shown 40 units below the screen's middle at 1.07 times its
// size, so its units run from about −356 to 281 up and down, ±478 across.
constexpr double kBubbleX = -450, kBubbleY = 90, kBubbleW = 900, kBubbleH = 170;
// The panel runs from −180 to 380 across, clear of the portrait, which ends at −220. The prompt is
// at −250, the answers at −170, −95 and −20, and the leave button at 60. That button reaches into
// the bubble's area, which is free because no bubble shows on a waiting frame.
constexpr double kPanelX = -180, kPromptY = -250, kButtonW = 560, kButtonH = 60;
// Frames into a line before its fact marker appears; every line is longer.
constexpr int kMarkerDelay = 15;

// Splits on whitespace alone, so punctuation standing by itself counts as a word and an empty
// string gives 0.
int wordsIn(const std::string& s) {
  std::istringstream in(s);
  int n = 0;
  for (std::string w; in >> w;) ++n;
  return n;
}

}  // namespace

// --- 1. Scripts ----------------------------------------------------------------------

Script& Script::line(std::uint32_t speaker, std::string words) {
  Step s{Kind::Line};
  s.said = {speaker, std::move(words)};
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::music(std::string name) {
  Step s{Kind::Music};
  s.text = std::move(name);
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::options(std::string prompt, std::vector<std::string> answers, std::vector<Said> replies,
                        bool back, int firstChoice) {
  // Nothing is checked while the script is built. conversation() throws later if there are not
  // three answers and three replies, or if no line comes next.
  Step s{Kind::Options};
  s.text = std::move(prompt);
  s.answers = std::move(answers);
  s.replies = std::move(replies);
  s.back = back;
  s.firstChoice = firstChoice;
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::branch(std::string prompt, std::vector<std::string> answers) {
  Step s{Kind::Branch};
  s.text = std::move(prompt);
  s.answers = std::move(answers);
  // A branch can always be left, so unlike options() it takes no argument for this.
  s.back = true;
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::present(std::string label, std::string prompt, Said answer) {
  Step s{Kind::Present};
  s.label = std::move(label);
  s.text = std::move(prompt);
  s.said = std::move(answer);
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::title(std::string words, bool back) {
  Step s{Kind::Title};
  s.text = std::move(words);
  s.back = back;
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::minigame(std::uint32_t areaID, std::vector<Said> segments) {
  Step s{Kind::Minigame};
  s.gameID = areaID;
  // The segments share the field that holds the replies of options, so the layout can write both
  // with the same code.
  s.replies = std::move(segments);
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::chime(bool lowercase) {
  Step s{Kind::Chime};
  s.lowercase = lowercase;
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::beat() {
  steps_.push_back(Step{Kind::Beat});
  return *this;
}

// Works on its own copy of the facts, because the one given to a request is taken off the list.
// With facts A, B, C and a request in the script, the request's answer gets C, and A and B go to
// lines. Call it once the steps are complete: it picks lines by their position and may insert new
// ones.
void Script::mark(std::vector<Fact> facts) {
  if (facts.empty()) return;
  // What the player is asked for earns the conversation's last fact: the
  // answer to the right item says it.
  const auto request =
      std::find_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.kind == Kind::Present; });
  if (request != steps_.end()) {
    request->marker = facts.back();
    facts.pop_back();
    if (facts.empty()) return;
  }
  // Without any waiting step this is the end of the script, so every line counts as before the
  // wait and passes 2 and 3 find nothing.
  const auto firstWait =
      std::find_if(steps_.begin(), steps_.end(), [](const Step& s) { return waits(s.kind); });
  const std::size_t wait = static_cast<std::size_t>(firstWait - steps_.begin());
  // Candidates in order of preference: the own character's lines before a
  // wait, the detective's before it, then both after it.
  const std::uint32_t own = [&] {
    // Speaker 0 is the detective, so the first line by anyone else decides whose conversation it
    // is. If only the detective speaks, the result is 0, and the detective's lines are then the
    // preferred ones.
    for (const Step& s : steps_)
      if (s.kind == Kind::Line && s.said.speaker != 0) return s.said.speaker;
    return 0u;
  }();
  std::vector<std::size_t> chosen;
  // Passes 0 to 3 are: own before the wait, others before it, own after it, others after it. Each
  // line fits exactly one pass, so no line is chosen twice. The search stops as soon as every fact
  // has a line.
  for (int pass = 0; pass < 4 && chosen.size() < facts.size(); ++pass) {
    const bool before = pass < 2;
    const bool ownLine = pass % 2 == 0;
    for (std::size_t i = 0; i < steps_.size() && chosen.size() < facts.size(); ++i) {
      const Step& s = steps_[i];
      if (s.kind != Kind::Line || (i < wait) != before || (s.said.speaker == own) != ownLine) continue;
      chosen.push_back(i);
    }
  }
  // More facts than lines: a line of its own for each one left.
  std::size_t after = chosen.empty() ? steps_.size() : *std::max_element(chosen.begin(), chosen.end()) + 1;
  while (chosen.size() < facts.size()) {
    Step s{Kind::Line};
    s.said = {own, "And there is one more thing you should know."};
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(after), std::move(s));
    for (auto& c : chosen) c += c >= after ? 1 : 0;
    // The next extra line goes behind this one, so the added lines keep the order of their facts.
    chosen.push_back(after++);
  }
  // The passes choose by preference, not by position. Sorting makes the facts come up in their
  // given order as the script plays: with lines own, detective, own and three facts, the choice is
  // 0, 2, 1 and becomes 0, 1, 2.
  std::sort(chosen.begin(), chosen.end());
  for (std::size_t k = 0; k < facts.size(); ++k) steps_[chosen[k]].marker = facts[k];
}

// --- 2. Pieces --------------------------------------------------------------------------

std::string voicePath(const std::string& speakerName, int tenths) {
  return "voices/" + speakerName + "/" + std::to_string(tenths) + ".mp3";
}

// The length depends on the word count alone, so equally long lines of one speaker can share a
// tone.
int lineTenths(const std::string& words) {
  // About a word every 0.3 s after a second's start, in whole halves of a
  // second from 1.5 to 4.5.
  const double seconds = 1.0 + 0.3 * wordsIn(words);
  // Counts half seconds. Five words take 2.5 s, which is 5 halves and gives 25 tenths; one word
  // takes 1.3 s, which rounds to 3 halves and gives 15.
  const int halves = static_cast<int>(std::lround(seconds * 2));
  // The limits apply to the halves, before they become tenths. An empty line still lasts 15 tenths
  // and thirty words only 45. The lower limit also keeps each line at 45 frames or more, well past
  // kMarkerDelay.
  return std::clamp(halves, 3, 9) * 5;
}

void portraitSymbol(MovieWriter& m, const std::string& symbol, std::uint32_t charID,
                    const std::string& name) {
  const double w = 240, h = 230;
  m.shape(symbol + "Shape", {Rect(0, 0, w, h, characterColour(charID)).rounded(16).outlined(3, ink::kInk),
                             Ellipse(w / 2 - 70, h * 0.5, 140, h * 0.26, ink::kPaper).outlined(2, ink::kInk),
                             Circle(w / 2, h * 0.32, 42, ink::kPaper).outlined(2, ink::kInk)});
  m.text(symbol + "Name",
         TextSpec(w, 30).plain(name).sized(22).coloured("#ffffff").boldFace().aligned("center"));
  m.clip(symbol, ClipSpec()
                     .place(Placement(symbol + "Shape"))
                     .place(Placement(symbol + "Name").onDepth(1).at(0, h - 34)));
}

// The names and the owner are kept as references and must outlive the writer. The symbols defined
// here are shared by all conversations of the movie, which place them by these exact names.
TimelineWriter::TimelineWriter(const CaseNames& names, const Char& owner)
    : names_(names), owner_(owner), movie_("Talk") {
  MovieWriter& m = movie_;
  portraitSymbol(m, "Portrait", owner.id, owner.name);
  m.shape("BubblePlate", {Rect(0, 0, kBubbleW, kBubbleH, "#fffaf0").rounded(22).outlined(3, ink::kInk)});
  // The play control: 1 playing (tap to pause), 3 paused (tap to go on),
  // 4 resumed; 2 is as 1.
  m.shape("PauseIcon", {Rect(0, 0, 8, 26, ink::kInk), Rect(14, 0, 8, 26, ink::kInk)});
  m.shape("PlayIcon", {Path({{0, 0}, {22, 13}, {0, 26}}, ink::kAlert)});
  m.text("PauseWords", TextSpec(160, 20).plain("tap to pause").sized(13).coloured(ink::kMuted));
  m.text("PlayWords", TextSpec(160, 20).plain("paused: tap to go on").sized(13).coloured(ink::kAlert));
  ClipSpec control(4);
  control.stopsEverywhere();
  for (int f : {1, 2, 4}) {
    control.place(Placement("PauseIcon").onFrames(f, f));
    // The words are 160 wide and start 170 to the left of the icon, which leaves a gap of 10. In a
    // bubble the control sits at 850, so the words run from 680 to 840.
    control.place(Placement("PauseWords").onDepth(1).onFrames(f, f).at(-170, 4));
  }
  control.place(Placement("PlayIcon").onFrames(3, 3));
  control.place(Placement("PlayWords").onDepth(1).onFrames(3, 3).at(-170, 4));
  m.clip("PlayControl", control);
  m.shape("PromptPlate", {Rect(0, 0, kButtonW, kButtonH, ink::kPaper).rounded(12).outlined(2, ink::kInk)});
  // Drawn around the clip's own middle, from −360 to 360 across, which is why card() places it
  // without a position.
  m.shape("CardPlate", {Rect(-360, -230, 720, 300, ink::kInk).rounded(26).outlined(5, ink::kBadge)});
  m.shape("Star", {Path({{0, -50},
                         {14, -16},
                         {50, -16},
                         {20, 6},
                         {32, 42},
                         {0, 20},
                         {-32, 42},
                         {-20, 6},
                         {-50, -16},
                         {-14, -16}},
                        ink::kBadge)
                       .outlined(3, ink::kInk)});
}

std::string TimelineWriter::voice(const Said& said) {
  const int tenths = lineTenths(said.words);
  // Recorded for voices(), so that a caller can learn which tones the movie refers to. Repeats
  // collapse in the set.
  voices_.insert({said.speaker, tenths});
  const std::string symbol = "Voice_" + std::to_string(said.speaker) + "_" + std::to_string(tenths);
  // The symbol is named after speaker and length, not after the words, so a second line of the
  // same length finds it already defined.
  if (!movie_.has(symbol)) movie_.sound(symbol, voicePath(names_.charName(said.speaker), tenths));
  return symbol;
}

std::string TimelineWriter::bubble(const std::string& symbol, const Said& said) {
  std::string who = names_.charName(said.speaker);
  // toupper is undefined for negative values, which a plain char can hold, hence the cast. The
  // check before it keeps an empty name from being indexed.
  if (!who.empty()) who[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(who[0])));
  movie_.text(symbol + "Who",
              TextSpec(600, 30).plain(who).sized(20).coloured(characterColour(said.speaker)).boldFace());
  movie_.text(symbol + "Words",
              TextSpec(kBubbleW - 50, 90).plain(said.words).wrapped().sized(22).coloured(ink::kText));
  movie_.clip(symbol,
              ClipSpec()
                  .place(Placement("BubblePlate"))
                  .place(Placement(symbol + "Who").onDepth(1).at(24, 12))
                  .place(Placement(symbol + "Words").onDepth(2).at(24, 44))
                  .place(Placement("PlayControl").named("playControl").onDepth(3).at(kBubbleW - 50, 130)));
  return symbol;
}

// Each state has a text symbol of its own because the colour of the words changes with the plate:
// white on the given colour, dark on the pressed one.
std::string TimelineWriter::button(const std::string& symbol, const std::string& words,
                                   const std::string& colour, double width) {
  movie_.shape(symbol + "Up", {Rect(0, 0, width, kButtonH, colour).rounded(12).outlined(2, ink::kInk)});
  movie_.shape(symbol + "Over",
               {Rect(0, 0, width, kButtonH, ink::kPressed).rounded(12).outlined(2, ink::kInk)});
  movie_.text(symbol + "Words",
              TextSpec(width - 20, 30).plain(words).sized(20).coloured("#ffffff").boldFace());
  movie_.text(symbol + "WordsOver",
              TextSpec(width - 20, 30).plain(words).sized(20).coloured(ink::kText).boldFace());
  movie_.button(symbol, {Placement(symbol + "Up"), Placement(symbol + "Words").onDepth(1).at(14, 16)},
                {Placement(symbol + "Over"), Placement(symbol + "WordsOver").onDepth(1).at(14, 16)});
  return symbol;
}

// --- 3. The layout ---------------------------------------------------------------------------

void TimelineWriter::conversation(const std::string& symbol, const Script& script) {
  // Lays the steps out one after another. f is the next free frame: helpers place things from f
  // on, and whoever fills a frame moves f past it. Placements and cues are collected first and
  // handed to the clip at the end, since a bubble's last frame can still change after it was
  // placed.
  MovieWriter& m = movie_;
  ClipSpec clip;
  std::vector<Placement> parts;
  std::vector<SoundCue> cues;
  // speech numbers only the spoken labels, so they run on without gaps. counter is shared by the
  // other numbered labels and all symbols of this clip, which keeps their names apart.
  int f = 1, speech = 0, counter = 0;
  int depth = 10;  // above the marker (0) and the portrait (1)
  // The bubble shown last stays until the next line or a frame that waits:
  // a tap pauses the clip on the frame before a label, and taps are heard
  // only where a bubble is, so a frame without one there would keep the
  // conversation paused for good.
  std::optional<std::size_t> open;
  // The bubble is remembered by index because parts grows and may move its elements. An open
  // bubble always ends on frame f − 1, so adding the same number of frames to both leaves no gap:
  // one that ends on 45 and lingers for a chime ends on 53, and f becomes 54.
  auto linger = [&](int frames) {
    if (open) parts[*open].onFrames(parts[*open].from, parts[*open].to + frames);
    f += frames;
  };
  const auto fail = [&](const std::string& why) {
    throw PackError("the conversation " + symbol + " of " + owner_.name + " " + why);
  };
  auto put = [&](const std::string& label) { clip.label(label, f); };
  // A spoken stretch: the bubble, its tone and, for a line, its marker.
  auto speak = [&](const Said& said, const std::optional<Fact>& marker) {
    // Three frames to a tenth of a second: 25 tenths last 75 frames, and the tone's cue gets the
    // same length as the bubble.
    const int frames = lineTenths(said.words) * 3;
    const std::string b = bubble(symbol + "_B" + std::to_string(++counter), said);
    // Taken before the push, so it is the index of the bubble and not of the marker that may
    // follow it.
    open = parts.size();
    parts.push_back(
        Placement(b).named("bubble").onDepth(depth++).onFrames(f, f + frames - 1).at(kBubbleX, kBubbleY));
    cues.push_back(SoundCue(voice(said)).atFrame(f).lasting(frames));
    if (marker) {
      // Said a little way into the line, so that a tap at its start
      // fast-forwards past the frame the fact is first said on.
      const std::string badge = symbol + "_M" + std::to_string(counter);
      markerBadge(m, badge, names_.describe(*marker));
      parts.push_back(Placement(badge)
                          .named(markerName(*marker))
                          .onFrames(f + kMarkerDelay, f + frames - 1)
                          .at(20, -330));
    }
    f += frames;
  };
  // Fills frame f without moving on, as answers() and card() do, so that all of them can share one
  // frame. The step itself adds 1 to f afterwards.
  auto prompt = [&](const std::string& words) {
    const std::string s = symbol + "_P" + std::to_string(++counter);
    m.text(s, TextSpec(kButtonW - 24, 50).plain(words).wrapped().sized(19).coloured(ink::kText));
    parts.push_back(Placement("PromptPlate").onDepth(depth++).onFrames(f, f).at(kPanelX, kPromptY));
    parts.push_back(Placement(s).onDepth(depth++).onFrames(f, f).at(kPanelX + 12, kPromptY + 6));
  };
  auto answers = [&](const std::vector<std::string>& words, bool back) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string b = button(symbol + "_O" + std::to_string(++counter), words[i], ink::kSeen, kButtonW);
      parts.push_back(Placement(b)
                          .named("option" + std::to_string(i + 1))
                          .onDepth(depth++)
                          .onFrames(f, f)
                          .at(kPanelX, kPromptY + 80 + static_cast<double>(i) * 75));
    }
    if (back) {
      const std::string b = button(symbol + "_X" + std::to_string(++counter), "Leave", ink::kAlert, 160);
      parts.push_back(Placement(b).named("backBtn").onDepth(depth++).onFrames(f, f).at(
          kPanelX + kButtonW - 160, kPromptY + 310));
    }
  };
  auto card = [&](const std::string& words, double size) {
    const std::string s = symbol + "_C" + std::to_string(++counter);
    m.text(s, TextSpec(660, 140).plain(words).wrapped().sized(size).coloured("#ffffff").boldFace().aligned(
                  "center"));
    parts.push_back(Placement("CardPlate").onDepth(depth++).onFrames(f, f));
    parts.push_back(Placement(s).onDepth(depth++).onFrames(f, f).at(-330, -200));
  };
  // Writes the segments back to back, numbered from `first`: three replies from 4 on become
  // choice4, choice5 and choice6. Starting at 8, the third would need 10 and the script is
  // refused. They get no marker because mark() gives facts only to lines and to a request's
  // answer.
  auto segments = [&](const std::vector<Said>& replies, int first) {
    for (std::size_t i = 0; i < replies.size(); ++i) {
      const int n = first + static_cast<int>(i);
      if (n > 9) fail("needs a choice number past 9");
      put("choice" + std::to_string(n));
      speak(replies[i], std::nullopt);
    }
  };
  // An empty script passes through all of this untouched and gives a clip of a single frame.
  const auto& steps = script.steps();
  // The screen reads each label while the frame before it shows: a label
  // that waits for the player (a title card, options, a request, a game)
  // on the first frame would pass unseen, so such a clip starts with an
  // empty frame.
  if (!steps.empty() && waits(steps.front().kind)) f = 2;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // Only a plain line counts here. A request, though its answer is spoken, does not satisfy
    // options or a game with segments.
    const bool lineNext = i + 1 < steps.size() && steps[i + 1].kind == Kind::Line;
    // From here on linger() only moves f, until something is spoken again.
    if (waits(s.kind)) open.reset();
    switch (s.kind) {
      case Kind::Line:
        put("speech" + std::to_string(++speech));
        speak(s.said, s.marker);
        break;
      case Kind::Music:
        put("music" + s.text + std::to_string(++counter));
        // Gives the label a frame of its own; otherwise the next step's label would land on the
        // same one.
        linger(1);
        break;
      case Kind::Options:
        if (!lineNext) fail("has options without a line after them");
        if (s.answers.size() != 3 || s.replies.size() != 3) fail("has options without three answers");
        put("options" + std::to_string(++counter));
        prompt(s.text);
        answers(s.answers, s.back);
        f += 1;
        segments(s.replies, s.firstChoice);
        break;
      case Kind::Branch:
        put("branch" + std::to_string(++counter));
        prompt(s.text);
        answers(s.answers, s.back);
        f += 1;
        break;
      case Kind::Present: {
        put(s.label);
        prompt(s.text);
        // The first four letters choose the button: "clue1" gives the clue button, "char10$11" the
        // profile button, and anything else the place button.
        const std::string kind = s.label.substr(0, 4);
        const std::string child = kind == "clue"   ? "presentClueBtn"
                                  : kind == "char" ? "presentCharBtn"
                                                   : "presentAreaBtn";
        const std::string words = kind == "clue"   ? "Show a clue"
                                  : kind == "char" ? "Show a profile"
                                                   : "Show a place";
        parts.push_back(Placement(button(symbol + "_S" + std::to_string(++counter), words, ink::kOpen, 300))
                            .named(child)
                            .onDepth(depth++)
                            .onFrames(f, f)
                            .at(kPanelX, kPromptY + 80));
        f += 1;
        // The answer is numbered along with the lines: after speech3 it is speech4. It starts on
        // the frame after the request and carries the fact that mark() put on the request step.
        put("speech" + std::to_string(++speech));
        speak(s.said, s.marker);
        break;
      }
      case Kind::Title:
        put("title" + std::to_string(++counter));
        card(s.text, 48);
        parts.push_back(
            Placement(button(symbol + "_T" + std::to_string(++counter), "Continue", ink::kOpen, 200))
                .named("continueBtn")
                .onDepth(depth++)
                .onFrames(f, f)
                .at(-100, -20));
        if (s.back) {
          parts.push_back(
              Placement(button(symbol + "_X" + std::to_string(++counter), "Leave", ink::kAlert, 160))
                  .named("backBtn")
                  .onDepth(depth++)
                  .onFrames(f, f)
                  .at(170, -20));
        }
        f += 1;
        break;
      case Kind::Minigame:
        // A game without segments may stand anywhere, even last; only reported choices need a line
        // after them.
        if (!s.replies.empty() && !lineNext) fail("has a game's choices without a line after them");
        put("minigame" + std::to_string(s.gameID));
        card("A game begins...", 36);
        f += 1;
        segments(s.replies, 1);
        break;
      case Kind::Chime:
        put(s.lowercase ? "winchime" : "winChime");
        parts.push_back(Placement("Star").onDepth(depth++).onFrames(f, f + 7).at(0, -120));
        // Comes after the star is placed, because it moves f. The star and the lingering bubble
        // end on the same frame.
        linger(8);
        break;
      case Kind::Beat: {
        put("beat" + std::to_string(++counter));
        const std::string dots = symbol + "_D" + std::to_string(++counter);
        m.text(dots, TextSpec(200, 80).plain("...").sized(60).coloured(ink::kInk).boldFace());
        parts.push_back(Placement(dots).onDepth(depth++).onFrames(f, f + 9).at(-60, -200));
        linger(10);
        break;
      }
    }
  }
  // The empty last frame: entering it ends the conversation.
  clip.frames = f;
  clip.place(Placement("Portrait").onDepth(1).at(-460, -330));
  // Only now are the frame ranges final: a chime, a beat or music as the last step could still
  // have lengthened a bubble.
  for (auto& p : parts) clip.place(std::move(p));
  for (auto& c : cues) clip.cue(std::move(c));
  m.clip(symbol, clip);
}

}  // namespace standin
