// The deduction screen's files, drawn from the deduction table (ZMMinds) and
// the screen's own constants (MindsScreen):
//   1. the deduction graphic "minds/MindsGraphic": a frame per deduction
//      (items, slots, reels, confirm, the case-file button, the hint bubble,
//      the detective's face) and an unlock frame per challenge deduction;
//   2. the remark box "centralboxes/CentralBoxMindGame": fifteen pages;
//   3. the clips: every deduction's lead-ins, items (with the alternates),
//      statements and unlock line, and the remarks, as spoken tones.
// The design space has its origin at the centre of the screen and is laid
// out for the shortest viewport (683 units high): nothing a player taps
// lies below y 340.
#include <algorithm>
#include <map>

#include "framework/screens/minds/minds_screen.h"
#include "game/minds/zm_mind.h"
#include "game/zm_minds.h"
#include "tools/standin/investigation.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// --- 1. The deduction graphic ------------------------------------------------------------

// Items: plates centred on their homes, two rows of four.
constexpr double kItemW = 170, kItemH = 70;
constexpr double kItemRowY[2] = {-45, 55};
constexpr double kItemColX[4] = {-375, -125, 125, 375};
// The reels: a window W × H centred on the reel's origin, between the slots
// and after the second one. H <= 2 rows keeps the wrap without a gap.
constexpr double kReelW = 200, kReelH = 120;
constexpr double kReelY = 268;  // its plate ends above y 340
constexpr double kReel1X = -124, kReel2X = 317;
// The template: a field three lines high (91.6, the reel's row places
// assume it), right-aligned in the window, leaving the arrows a band.
constexpr double kJoinerW = 170, kJoinerH = 91.6;
constexpr const char* kDetective = "#5a4632";

struct Frames {
  std::shared_ptr<ZMMind> mind;
  int frame = 0;        // the deduction's frame
  int unlockFrame = 0;  // 0 for a story deduction
};

std::vector<Frames> deductions(const ZMMinds& minds) {
  std::vector<Frames> out;
  for (std::size_t i = 0; i < minds.size(); ++i) {
    auto mind = std::dynamic_pointer_cast<ZMMind>(minds.itemAt(i));
    if (!mind) throw PackError("a deduction of the table is not a ZMMind");
    out.push_back(
        {mind, static_cast<int>(mind->mindScreenFrame), static_cast<int>(mind->mindScreenUnlockFrame)});
  }
  return out;
}

// The file name of a clip path, without its folder and extension: what a
// person hears said (the clip names are the spoken words run together).
std::string clipWords(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 4 && name.ends_with(".mp3")) name.resize(name.size() - 4);
  return name;
}

int digit(const std::string& answer, std::size_t at) {
  return at < answer.size() && answer[at] >= '0' && answer[at] <= '9' ? answer[at] - '0' : 0;
}

// The three hints lead to the answer step by step, so that a person can
// solve every deduction on the pack: the first thought; then the first
// statement; then the whole sentence.
std::string hintWords(const ZMMind& mind, int hint) {
  const std::string& a = mind.winningSentence;
  const auto statement = [](const std::vector<std::string>& texts, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < texts.size()
               ? "\"" + texts[static_cast<std::size_t>(k)] + "\""
               : std::string("?");
  };
  const std::string first = "thought " + std::to_string(digit(a, 0) + 1);
  const std::string second = "thought " + std::to_string(digit(a, 2) + 1);
  const std::string lead = "Hint " + std::to_string(hint) + " of 3: ";
  if (hint == 1) return lead + "it starts with " + first + ".";
  if (hint == 2) return lead + first + ", then " + statement(mind.joiner1Text, digit(a, 1)) + ".";
  return lead + first + " + " + statement(mind.joiner1Text, digit(a, 1)) + " + " + second + " + " +
         statement(mind.joiner2Text, digit(a, 3)) + ".";
}

// An item: a plate centred on its origin saying which thought it is and
// the clip it speaks; frame 2 is the deduction's alternate picture where
// it has one (the same look otherwise).
void itemClip(MovieWriter& m, const std::string& symbol, int n, const std::string& clip,
              const std::string& alternateClip) {
  const auto look = [&](const std::string& name, const std::string& fill, const std::string& title,
                        const std::string& words) {
    m.shape(name + "Plate",
            {Rect(-kItemW / 2, -kItemH / 2, kItemW, kItemH, fill).rounded(12).outlined(3, ink::kInk)});
    m.text(name + "Title",
           TextSpec(kItemW - 10, 30).plain(title).sized(22).coloured(ink::kInk).boldFace().aligned("center"));
    m.text(name + "Clip",
           TextSpec(kItemW - 10, 24).plain(words).sized(15).coloured(ink::kMuted).aligned("center"));
  };
  const std::string main = symbol + "Main", alt = symbol + "Alt";
  look(main, ink::kPaper, "Thought " + std::to_string(n), clip);
  if (!alternateClip.empty()) look(alt, "#d7e3ee", "Thought " + std::to_string(n) + "*", alternateClip);
  const std::string second = alternateClip.empty() ? main : alt;
  ClipSpec spec(2);
  spec.stopsEverywhere();
  for (int f : {1, 2}) {
    const std::string& name = f == 1 ? main : second;
    spec.place(Placement(name + "Plate").onFrames(f, f).at(0, 0))
        .place(Placement(name + "Title").onDepth(1).onFrames(f, f).at(-kItemW / 2 + 5, -kItemH / 2 + 6))
        .place(Placement(name + "Clip").onDepth(2).onFrames(f, f).at(-kItemW / 2 + 5, 6));
  }
  m.clip(symbol, spec);
}

// A reel: its plate (the bottom child, under the window), the mask
// "alphaShape" (dimmer above and below the centre row), the template
// "joiner" with its field "text", and the arrows.
void reelClip(MovieWriter& m) {
  const double x = -kReelW / 2, y = -kReelH / 2, band = 28;
  m.shape("ReelPlate",
          {Rect(x - 6, y - 6, kReelW + 12, kReelH + 12, "#fffaf0").rounded(10).outlined(3, ink::kInk)});
  m.shape("ReelMask", {Rect(0, 0, kReelW, band, "#ffffff").alpha(0.45),
                       Rect(0, band, kReelW, kReelH - 2 * band, "#ffffff"),
                       Rect(0, kReelH - band, kReelW, band, "#ffffff").alpha(0.45)});
  m.text("JoinerText", TextSpec(kJoinerW, kJoinerH).wrapped().sized(20).coloured(ink::kText));
  m.clip("Joiner", ClipSpec().place(Placement("JoinerText").named("text").at(0, 0.5)));
  m.shape("ArrowUpShape", {Path({{0, 12}, {10, 0}, {20, 12}}, ink::kSeen)});
  m.shape("ArrowDownShape", {Path({{0, 0}, {10, 12}, {20, 0}}, ink::kSeen)});
  m.shape("ArrowUpLit", {Path({{0, 12}, {10, 0}, {20, 12}}, ink::kPressed)});
  m.shape("ArrowDownLit", {Path({{0, 0}, {10, 12}, {20, 0}}, ink::kPressed)});
  for (const char* dir : {"Up", "Down"}) {
    const std::string s = std::string("Arrow") + dir;
    m.clip(s, ClipSpec(2)
                  .stopsEverywhere()
                  .place(Placement(s + "Shape").onFrames(1, 1))
                  .place(Placement(s + "Lit").onFrames(2, 2)));
  }
  m.clip("Reel", ClipSpec()
                     .place(Placement("ReelPlate").named("frame"))
                     .place(Placement("ReelMask").named("alphaShape").onDepth(1).at(x, y))
                     .place(Placement("Joiner").named("joiner").onDepth(2).at(x + kReelW - kJoinerW, y))
                     .place(Placement("ArrowUp").named("arrowUp").onDepth(3).at(x + 4, y + 6))
                     .place(Placement("ArrowDown").named("arrowDown").onDepth(4).at(x + 4, y + kReelH - 18)));
}

// The detective's face: "eyes" (7 frames: open, half, shut, open, left,
// right, shut) and "mouth" (6 frames: 1 at rest, 3 shut, 6 open), each one
// placement keyed over its frames (the keys set the scale and the eyes'
// glance; the places are the portrait's).
void portraitClip(MovieWriter& m) {
  m.shape("Face", {Circle(0, 0, 62, "#e8c9a0").outlined(3, ink::kInk),
                   Rect(-62, -78, 124, 30, kDetective).rounded(8)});
  m.shape("EyePair", {Ellipse(-32, -9, 20, 18, ink::kInk), Ellipse(12, -9, 20, 18, ink::kInk)});
  m.shape("MouthShape", {Ellipse(-20, -8, 40, 16, "#8a2f2a")});
  const double eyes[7][2] = {{1, 0}, {0.5, 0}, {0.1, 0}, {1, 0}, {1, -6}, {1, 6}, {0.1, 0}};
  Placement eye = Placement("EyePair");
  for (int f = 1; f <= 7; ++f) {
    Key k(f);
    k.scaleY = eyes[f - 1][0];
    k.x = eyes[f - 1][1];
    eye.keyed(k);
  }
  m.clip("Eyes", ClipSpec(7).stopsEverywhere().place(eye));
  const double mouth[6] = {0.6, 0.9, 0.2, 1.2, 1.6, 2.2};
  Placement lips = Placement("MouthShape");
  for (int f = 1; f <= 6; ++f) {
    Key k(f);
    k.scaleY = mouth[f - 1];
    lips.keyed(k);
  }
  m.clip("Mouth", ClipSpec(6).stopsEverywhere().place(lips));
  m.text("FaceName",
         TextSpec(124, 22).plain("Quorvell").sized(16).coloured("#eceff4").boldFace().aligned("center"));
  m.clip("Portrait", ClipSpec()
                         .place(Placement("Face"))
                         .place(Placement("Eyes").named("eyes").onDepth(1).at(0, -14))
                         .place(Placement("Mouth").named("mouth").onDepth(2).at(0, 28))
                         .place(Placement("FaceName").onDepth(3).at(-62, 66)));
}

// The hints of a deduction: one frame per hint, stopped on each.
void hintsClip(MovieWriter& m, const std::string& symbol, const ZMMind& mind) {
  const std::size_t count = std::max<std::size_t>(mind.hintAudio.size(), 1);
  ClipSpec spec(static_cast<int>(count));
  spec.stopsEverywhere();
  for (std::size_t h = 1; h <= count; ++h) {
    const std::string t = symbol + std::to_string(h);
    m.text(t, TextSpec(740, 84)
                  .plain(hintWords(mind, static_cast<int>(h)))
                  .wrapped()
                  .sized(21)
                  .coloured(ink::kText));
    spec.place(Placement(t).onFrames(static_cast<int>(h), static_cast<int>(h)));
  }
  m.clip(symbol, spec);
}

std::string deductionGraphic(const std::vector<Frames>& list) {
  MovieWriter m("MindsGraphic");
  int frames = 0;
  for (const Frames& d : list) frames = std::max({frames, d.frame, d.unlockFrame});

  m.shape("Backdrop", {Rect(-512, -384, 1024, 768, "#2e3440")});
  m.shape("SlotMark", {Rect(-kItemW / 2 - 6, -kItemH / 2 - 6, kItemW + 12, kItemH + 12, "#3b4252")
                           .rounded(14)
                           .outlined(3, ink::kPressed)});
  m.shape("Bubble", {Rect(-330, -262, 780, 100, "#fffaf0").rounded(18).outlined(3, ink::kInk),
                     Path({{-330, -230}, {-352, -214}, {-330, -206}}, "#fffaf0").outlined(3, ink::kInk)});
  m.shape("UnlockCard", {Rect(-360, -130, 720, 260, ink::kPaper).rounded(22).outlined(4, ink::kInk)});
  for (const auto& [name, words] :
       std::vector<std::pair<std::string, std::string>>{{"CaptionFirst", "first thought"},
                                                        {"CaptionLink", "then"},
                                                        {"CaptionSecond", "second thought"},
                                                        {"CaptionEnd", "so"}})
    m.text(name, TextSpec(200, 24).plain(words).sized(18).coloured("#d8dee9").aligned("center"));
  plateClip(m, "Confirm", 180, 60, ink::kOpen, "CONFIRM", 24);
  plateClip(m, "Continue", 180, 60, ink::kOpen, "CONTINUE", 24);
  plateClip(m, "CaseFile", 150, 50, ink::kSeen, "CASE FILE", 20);
  reelClip(m);
  portraitClip(m);

  ClipSpec main(frames);
  main.stopsEverywhere();
  main.place(Placement("Backdrop"));
  // One instance each on every frame: the case-file button, the face and
  // the bubble (the screen takes them again on an unlock frame).
  main.place(Placement("CaseFile").named("caseFileBtn").onDepth(1).at(-500, -332));
  main.place(Placement("Portrait").named("quorvell").onDepth(2).at(-420, -190));
  main.place(Placement("Bubble").named("bubble").onDepth(3));
  int depth = 10;
  for (const Frames& d : list) {
    const ZMMind& mind = *d.mind;
    const std::string tag = "D" + std::to_string(mind.id);
    const int f = d.frame;
    m.text(tag + "Title", TextSpec(760, 36)
                              .plain("Deduction " + std::to_string(mind.id) + ": " + mind.name)
                              .sized(28)
                              .coloured("#eceff4")
                              .boldFace());
    hintsClip(m, tag + "Hints", mind);
    const auto hints = [&](int frame) {
      main.place(Placement(tag + "Hints").named("hints").onDepth(4).onFrames(frame, frame).at(-312, -254));
      main.place(Placement(tag + "Title").onDepth(depth).onFrames(frame, frame).at(-320, -335));
    };
    hints(f);
    ++depth;
    // The slots, their captions and the reels.
    for (const rt::Point slot : {MindsScreen::SLOT_1, MindsScreen::SLOT_2})
      main.place(Placement("SlotMark").onDepth(depth++).onFrames(f, f).at(slot.x, slot.y));
    const std::pair<const char*, double> captions[] = {{"CaptionFirst", MindsScreen::SLOT_1.x},
                                                       {"CaptionLink", kReel1X},
                                                       {"CaptionSecond", MindsScreen::SLOT_2.x},
                                                       {"CaptionEnd", kReel2X}};
    for (const auto& [caption, x] : captions)
      main.place(Placement(caption).onDepth(depth++).onFrames(f, f).at(x - 100, 178));
    main.place(Placement("Reel").named("joiner1").onDepth(depth++).onFrames(f, f).at(kReel1X, kReelY));
    main.place(Placement("Reel").named("joiner2").onDepth(depth++).onFrames(f, f).at(kReel2X, kReelY));
    main.place(Placement("Confirm").named("confirm").onDepth(depth++).onFrames(f, f).at(300, 118));
    // The items, over everything but the face and the bubble's words.
    const auto alternate = std::dynamic_pointer_cast<ZMAlternateItemMind>(d.mind);
    const auto& items = mind.mainItemAudio();
    for (int n = 1; n <= MindsScreen::NUM_ITEMS; ++n) {
      const std::string clip = static_cast<std::size_t>(n) <= items.size() ? clipWords(items[n - 1]) : "";
      const std::string alt = alternate && alternate->alternateItem() == static_cast<std::uint32_t>(n)
                                  ? clipWords(alternate->alternateItemAudio().at(n - 1))
                                  : "";
      const std::string symbol = tag + "Item" + std::to_string(n);
      itemClip(m, symbol, n, clip, alt);
      main.place(Placement(symbol)
                     .named("item" + std::to_string(n))
                     .onDepth(depth++)
                     .onFrames(f, f)
                     .at(kItemColX[(n - 1) % 4], kItemRowY[(n - 1) / 4]));
    }
    if (d.unlockFrame == 0) continue;
    // The unlock page: the card, its words and the button that closes.
    const int u = d.unlockFrame;
    hints(u);
    m.text(tag + "Unlocked", TextSpec(660, 110)
                                 .plain("Challenge unlocked: " + mind.name +
                                        ".\nThe suspect's challenge can now be played in conversation.")
                                 .wrapped()
                                 .sized(26)
                                 .coloured(ink::kInk)
                                 .aligned("center"));
    main.place(Placement("UnlockCard").onDepth(depth++).onFrames(u, u));
    main.place(Placement(tag + "Unlocked").onDepth(depth++).onFrames(u, u).at(-330, -100));
    main.place(Placement("Continue").named("confirm").onDepth(depth++).onFrames(u, u).at(-90, 40));
  }
  m.clip("MindsGraphic", main);
  return m.json();
}

// --- 2. The remark box ---------------------------------------------------------------------

std::string remarkKind(std::uint32_t page) {
  if (page < MindsScreen::FIRST_NEAR_PAGE) return "wrong";
  if (page < MindsScreen::FIRST_NEAR_PAGE + MindsScreen::NUM_NEAR_PAGES) return "nearly right";
  return "how to play";
}

std::string remarkBox() {
  constexpr double kLeft = -380, kTop = -120, kWidth = 760, kHeight = 240;
  MovieWriter m("CentralBoxMindGame");
  m.shape("Plate", {Rect(kLeft, kTop, kWidth, kHeight, ink::kPaper).rounded(20).outlined(4, ink::kInk)});
  plateClip(m, "Next", 130, 46, ink::kInk, "NEXT >", 22);
  const auto& lines = MindsScreen::remarkLines();
  ClipSpec pages(static_cast<int>(lines.size()));
  pages.stopsEverywhere();
  for (std::uint32_t page = 1; page <= lines.size(); ++page) {
    const int f = static_cast<int>(page);
    const std::string n = std::to_string(page);
    // The page's first child is its heading (no fact: the name says so).
    m.text("Head" + n, TextSpec(kWidth - 60, 32)
                           .plain("The detective thinks (" + remarkKind(page) + ") \u2014 remark " + n +
                                  " of " + std::to_string(lines.size()))
                           .sized(20)
                           .coloured(ink::kMuted)
                           .boldFace());
    m.text("Line" + n,
           TextSpec(kWidth - 60, 110).plain(lines[page - 1].line).wrapped().sized(30).coloured(ink::kText));
    pages.place(Placement("Head" + n).named("heading").onFrames(f, f).at(kLeft + 30, kTop + 22));
    pages.place(Placement("Line" + n).onDepth(1).onFrames(f, f).at(kLeft + 30, kTop + 70));
  }
  m.clip("Pages", pages);
  m.clip("CentralBoxMindGame", ClipSpec()
                                   .place(Placement("Plate"))
                                   .place(Placement("Pages").named("centralBox").onDepth(1))
                                   .place(Placement("Next").named("next").onDepth(2).at(
                                       kLeft + kWidth - 150, kTop + kHeight - 62)));
  return m.json();
}

// --- 3. The clips ------------------------------------------------------------------------------

// A spoken clip in the detective's voice, about a third of a second a word
// of its name's length, loud enough to open the face's mouth.
Tune spoken(double seconds) {
  Tune t = voiceTune(0, seconds);
  for (Note& n : t.notes) n.level = 0.7;
  return t;
}

void addClips(std::map<std::string, Tune>& out, const std::vector<std::string>& paths, double seconds) {
  for (const auto& p : paths)
    if (!p.empty()) out.emplace(p, spoken(seconds));
}

std::vector<ToneJob> clipJobs(const std::vector<Frames>& list) {
  std::map<std::string, Tune> clips;  // by path: each file once, in a fixed order
  for (const auto& line : MindsScreen::remarkLines())
    clips.emplace(MindsScreen::REMARK_FOLDER + std::string(line.clip) + ".mp3",
                  spoken(std::clamp(std::string_view(line.line).size() * 0.06, 1.0, 3.0)));
  for (const Frames& d : list) {
    const ZMMind& mind = *d.mind;
    addClips(clips, mind.hintAudio, 2.0);
    addClips(clips, mind.mainItemAudio(), 0.8);
    if (auto alternate = std::dynamic_pointer_cast<ZMAlternateItemMind>(d.mind))
      addClips(clips, alternate->alternateItemAudio(), 0.8);
    addClips(clips, mind.joiner1Audio, 1.2);
    addClips(clips, mind.joiner2Audio, 1.2);
    if (!mind.challengeUnlockedAudio.empty())
      clips.emplace(MindsScreen::UNLOCK_FOLDER + mind.challengeUnlockedAudio + ".mp3", spoken(1.8));
  }
  std::vector<ToneJob> jobs;
  for (auto& [path, tune] : clips) jobs.push_back({path, std::move(tune)});
  return jobs;
}

}  // namespace

void writeMinds(Pack& pack) {
  const ZMMinds minds;
  const auto list = deductions(minds);
  pack.write(moviePath(MindsScreen::MOVIE), deductionGraphic(list));
  pack.write(moviePath(MindsScreen::BOX_MOVIE), remarkBox());
  writeTunes(pack, clipJobs(list));
}

}  // namespace standin
