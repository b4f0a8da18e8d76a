// The case file's seven menu movies (docs/case-file.md, "What the menu movies
// must hold"), drawn from the case's tables:
//   1. what they share: the panel, the heading, the browse buttons
//   2. the overview
//   3. the suspects and one suspect, with the suspicion meter
//   4. the clues and one clue, with the film clue's page
//   5. the areas and one area's notes
//   6. the detective's remarks on a mark (tones)
// Every menu hangs from the viewport's left edge (x 0) with y 0 in the
// middle; its back button comes to rest at the top right, which the panels
// leave clear (x beyond 900).
#include <algorithm>
#include <map>

#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/info/clues/menu_clue_screen.h"
#include "framework/screens/info/clues/menu_clue_select_screen.h"
#include "framework/screens/info/menu_info_screen.h"
#include "framework/screens/info/notes/menu_notes_screen.h"
#include "framework/screens/info/notes/menu_notes_select_screen.h"
#include "framework/screens/info/profiles/menu_profile_screen.h"
#include "framework/screens/info/profiles/menu_profile_select_screen.h"
#include "game/screens/clues/film_footage_clue.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "tools/standin/case_names.h"
#include "tools/standin/investigation.h"
#include "tools/standin/locations.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// --- 1. Shared -----------------------------------------------------------------------

constexpr double kPanelW = 880, kPanelTop = -330, kPanelH = 660;
constexpr double kBrowseW = 170, kBrowseH = 64;
// Where the browse buttons come to rest; they are drawn that far above it,
// since the menus drop them into place as they fade in.
constexpr double kBrowseY = 262 - AbstractMenuScreen::BROWSE_DROP;
// Both buttons keep 30 units from the panel's sides, so the next button starts at 880 - 30 - 170 =
// 680.
constexpr double kPrevX = 30, kNextX = kPanelW - 30 - kBrowseW;

// The pictures of the browse design, by frame.
constexpr int kBrowseFrames = 137;
// The frame numbers are taken from the screen classes instead of being repeated here, so a changed
// constant moves the picture with it. The sections stand in a row, suspects, clues, notes: the
// clue list's previous picture is the suspects and its next one the notes.
constexpr int kProfilesPicture = MenuClueSelectScreen::PREV_PICTURE;
constexpr int kCluesPicture = MenuProfileSelectScreen::NEXT_PICTURE;
constexpr int kNotesPicture = MenuClueSelectScreen::NEXT_PICTURE;
constexpr int kArrowNext = MenuNotesScreen::NEXT_PICTURE, kArrowPrev = MenuNotesScreen::PREV_PICTURE;
// Each character takes four frames from this one on: next, next lit, previous, previous lit.
// browseDesign adds the offsets, and the clues follow the same pattern.
int faceNext(std::uint32_t charID) { return MenuProfileScreen::facePicture(charID); }
int clueNext(std::uint32_t clueID) { return MenuClueScreen::cluePicture(clueID); }

// Only defines the symbols "Panel" and "Heading"; withPanel puts them on the main clip.
void panel(MovieWriter& m, const std::string& heading) {
  m.shape("Panel", {Rect(0, kPanelTop, kPanelW, kPanelH, ink::kPanel).rounded(20).outlined(4, ink::kInk)});
  m.text("Heading", TextSpec(700, 44).plain(heading).sized(32).coloured(ink::kInk).boldFace());
}

// Takes the depth by reference and leaves it at the next free one, so whatever a menu places later
// lies in front of the panel. Starting from 0 it ends at 2.
ClipSpec& withPanel(ClipSpec& main, int& depth) {
  main.place(Placement("Panel").onDepth(depth++));
  main.place(Placement("Heading").onDepth(depth++).at(30, kPanelTop + 16));
  return main;
}

// The browse design: every picture a normal frame and its lit frame after
// it. Sections: suspects, clues, notes; a character's face (next, then
// previous); a clue's picture (next, then previous); the plain arrows.
void browseDesign(MovieWriter& m, const CaseNames& names) {
  // A frame met twice would keep only the later picture, so the numbers of sections, faces, clues
  // and arrows must not overlap, nor fall on another picture's lit frame.
  std::map<int, std::pair<std::string, std::string>> pictures;  // frame: words, colour
  pictures[kProfilesPicture] = {"Suspects", ink::kSeen};
  pictures[kCluesPicture] = {"Clues", ink::kSeen};
  pictures[kNotesPicture] = {"Notes", ink::kSeen};
  for (std::uint32_t id = ZMChars::ID_SALLY; id <= ZMChars::ID_REMINGTON; ++id) {
    pictures[faceNext(id)] = {names.charName(id) + " >", characterColour(id)};
    pictures[faceNext(id) + 2] = {"< " + names.charName(id), characterColour(id)};
  }
  // This loop stops before its upper id, so ID_OFFICE_KEY gets no picture, whereas the character
  // loop above includes its last id.
  for (std::uint32_t id = ZMClues::ID_POLICE_FILE; id < ZMClues::ID_OFFICE_KEY; ++id) {
    pictures[clueNext(id)] = {names.clueName(id) + " >", ink::kOpen};
    pictures[clueNext(id) + 2] = {"< " + names.clueName(id), ink::kOpen};
  }
  pictures[kArrowNext] = {"Next >", ink::kInk};
  pictures[kArrowPrev] = {"< Previous", ink::kInk};
  ClipSpec browse(kBrowseFrames);
  // The frames are separate pictures chosen by number, so the clip must not run on from one to the
  // next.
  browse.stopsEverywhere();
  for (const auto& [frame, look] : pictures) {
    const std::string n = std::to_string(frame);
    labelledPlate(m, "Browse" + n, kBrowseW, kBrowseH, look.second, look.first, 17);
    labelledPlate(m, "BrowseLit" + n, kBrowseW, kBrowseH, ink::kPressed, look.first, 17, ink::kText);
    browse.place(Placement("Browse" + n).onFrames(frame, frame));
    // A picture on frame f also takes f + 1, so with 137 frames the last picture can start at 136
    // at the latest. Raise kBrowseFrames when a higher picture number is added.
    browse.place(Placement("BrowseLit" + n).onFrames(frame + 1, frame + 1));
  }
  m.clip("Browse", browse);
}

// A menu as it is written: the movie, its main clip with the panel and the
// heading placed, and the next depth free.
struct Menu {
  // A null browse_ means a menu without browse buttons: their design is not defined and finish()
  // places none. The pointer is used only during construction; afterwards just the flag browses is
  // kept. With several frames each one is a page, so the main clip has to stop on all of them.
  Menu(const std::string& symbol_, const std::string& heading, const CaseNames* browse_, int frames = 1)
      : m(symbol_), main(frames), symbol(symbol_), browses(browse_ != nullptr) {
    panel(m, heading);
    if (browse_) browseDesign(m, *browse_);
    if (frames > 1) main.stopsEverywhere();
    withPanel(main, depth);
  }
  // The browse buttons above everything else, then the main clip; the file.
  std::string finish() {
    // Call finish() once and last: it takes the next two depths, and only then is the main clip
    // defined under the movie's own symbol. Both buttons are instances of the same "Browse" clip,
    // told apart by instance name and place.
    if (browses) {
      main.place(Placement("Browse").named("prev").onDepth(depth++).at(kPrevX, kBrowseY));
      main.place(Placement("Browse").named("next").onDepth(depth++).at(kNextX, kBrowseY));
    }
    m.clip(symbol, main);
    return m.json();
  }
  MovieWriter m;
  ClipSpec main;
  // The next free depth of the main clip. Placements take it with depth++, so the order of the
  // calls decides what lies in front.
  int depth = 0;
  std::string symbol;
  bool browses;
};

// --- 2. The overview --------------------------------------------------------------------

// The case-file hint of each frame the story gives (1, 3, 24, and 5 to 22
// at random once chapter 3 has come).
std::string menuHint(int frame) {
  static const char* const tips[] = {
      "Show the suspects your clues: some know more than they first say.",
      "Mark the facts you find suspicious in a suspect's profile.",
      "A suspect whose facts line up can be challenged: look for the open lock.",
      "Every area has notes to take: look at everything twice.",
      "The map takes you to any place you have been.",
      "The little girl knows the park better than anyone.",
      "Weybridge can test what a clue is made of.",
      "Read the clue pages: each fact tells a little more as the case goes on.",
      "A sparkle marks a spot worth a look.",
      "Talk over every topic with every suspect.",
      "The officer at the dock is there to help.",
      "Profiles of people you never met still tell you things.",
      "Sounds can tell a story too: listen to the film.",
      "Puzzles are patient: take your time.",
      "A wrong answer in a challenge only means trying again.",
      "Clues found in a conversation open in the case file afterwards.",
      "The suspects move about the park as the story goes on.",
      "When stuck, read the hint on the map.",
  };
  if (frame == 1) return "Look around the outside office: something there opens the way on.";
  if (frame == 3) return "Follow the story: the map's hint tells you where to look next.";
  if (frame == 24) return "Every challenge is won: talk over the topics left with the suspects.";
  // Frame 5 reads tips[0] and frame 22 reads tips[17], the last of the eighteen. The bounds have
  // to change together with the list, or the index leaves the array.
  if (frame >= 5 && frame <= 22) return tips[frame - 5];
  // Of the 24 frames of the hint clip, 2, 4 and 23 end up here.
  return "Keep looking.";
}

// The only menu here built without browse buttons; its three section buttons are the way on. The
// counters are clips with one frame per value, so showing a number means choosing a frame.
std::string overviewMovie(const CaseNames& names) {
  Menu menu("Overview", "Case file", nullptr);
  // Frame numbers start at 1 and percentages at 0, so frame 1 reads "0 %" and frame 101 reads "100
  // %". That is why the clip below has 101 frames.
  const auto percent = [](int f) { return std::to_string(f - 1) + " %"; };
  countingClip(menu.m, "Percent", 101, 120, 48, percent, 26);
  const struct {
    const char* child;
    const char* words;
  } displays[] = {{"percentageSuspects", "Suspects"},
                  {"percentageClues", "Clues"},
                  {"percentageNotes", "Area notes"},
                  {"percentage", "The whole case"}};
  // The four rows stand at -220, -150, -80 and -10. The loop leaves y at 60, where the challenge
  // counter is placed afterwards.
  double y = -220;
  for (const auto& d : displays) {
    const std::string label = std::string(d.child) + "Words";
    menu.m.text(label, TextSpec(300, 40).plain(d.words).sized(26).coloured(ink::kText).boldFace());
    menu.main.place(Placement(label).onDepth(menu.depth++).at(60, y + 6));
    // One "Percent" clip serves all four displays; the instance names let each stand on a frame of
    // its own.
    menu.main.place(Placement("Percent").named(d.child).onDepth(menu.depth++).at(360, y));
    y += 70;
  }
  // A character counts as challengeable when its challengeMindID is set. The counter needs one
  // frame more than that count, for none won: 3 challenges give 4 frames, from "0 of 3" to "3 of
  // 3".
  int challenges = 0;
  for (std::size_t i = 0; i < names.chars().size(); ++i)
    challenges += names.chars().itemAt(i)->challengeMindID ? 1 : 0;
  countingClip(
      menu.m, "Challenges", challenges + 1, 300, 48,
      [challenges](int f) {
        return std::to_string(f - 1) + " of " + std::to_string(challenges) + " challenges won";
      },
      22);
  menu.main.place(Placement("Challenges").named("challenges").onDepth(menu.depth++).at(60, y));
  countingClip(menu.m, "Hints", 24, 800, 60, menuHint, 18);
  menu.main.place(Placement("Hints").named("hints").onDepth(menu.depth++).at(40, 150));
  // The percentages end at 360 + 120 = 480, so the buttons at x 560 stand clear of them and end at
  // 780, inside the panel.
  plateClip(menu.m, "SuspectsButton", 220, 70, ink::kSeen, "Suspects", 26);
  plateClip(menu.m, "CluesButton", 220, 70, ink::kSeen, "Clues", 26);
  plateClip(menu.m, "NotesButton", 220, 70, ink::kSeen, "Area notes", 26);
  menu.main.place(Placement("SuspectsButton").named("suspects").onDepth(menu.depth++).at(560, -230));
  menu.main.place(Placement("CluesButton").named("clues").onDepth(menu.depth++).at(560, -130));
  menu.main.place(Placement("NotesButton").named("notes").onDepth(menu.depth++).at(560, -30));
  return menu.finish();
}

// --- 3. The suspects -------------------------------------------------------------------

// The suspicion meter: red marks for the suspicious facts, green for the
// others (0 to 8 each), the bar of the share marked (6 steps) and the
// challenge's state (locked, open, solved).
void meter(MovieWriter& m) {
  auto dots = [&m](const std::string& symbol, const std::string& colour) {
    // Nine frames cover the counts 0 to 8, so frame n + 1 shows n marks and frame 1 none.
    ClipSpec spec(9);
    spec.stopsEverywhere();
    for (int n = 1; n <= 8; ++n) {
      const std::string dot = symbol + "Dot";
      // All eight dots of a row are instances of one shape, which the check lets only the first
      // pass define.
      if (!m.has(dot)) m.shape(dot, {Circle(0, 0, 5, colour).outlined(1, ink::kInk)});
      // Dot n appears on frame n + 1 and stays to the last, so frame 4 holds dots 1, 2 and 3. The
      // eighth is centred at 6 + 7 * 13 = 97 and so ends within the bar's 104 units.
      spec.place(Placement(dot).onDepth(n).onFrames(n + 1, 9).at(6 + (n - 1) * 13, 6));
    }
    m.clip(symbol, spec);
  };
  dots("Bad", ink::kAlert);
  dots("Good", ink::kOpen);
  // Frame 1 is the bare track and each later frame adds a fifth.
  ClipSpec bar(6);
  bar.stopsEverywhere();
  m.shape("BarTrack", {Rect(0, 0, 104, 10, ink::kPaper).outlined(1, ink::kInk)});
  bar.place(Placement("BarTrack"));
  for (int f = 2; f <= 6; ++f) {
    const std::string fill = "BarFill" + std::to_string(f);
    // On frame 3 the fill is 104 * 2 / 5 = 41.6 wide, and on frame 6 it covers the whole track.
    // The 104.0 keeps the division from dropping the fraction.
    m.shape(fill, {Rect(0, 0, 104.0 * (f - 1) / 5, 10, ink::kAlert)});
    bar.place(Placement(fill).onDepth(1).onFrames(f, f));
  }
  m.clip("Bar", bar);
  labelledPlate(m, "ChalLocked", 104, 22, ink::kLocked, "challenge locked", 11);
  labelledPlate(m, "ChalOpen", 104, 22, ink::kPressed, "challenge open!", 11, ink::kText);
  labelledPlate(m, "ChalSolved", 104, 22, ink::kDone, "challenge won", 11);
  // The order of the list is the order of the frames: 1 locked, 2 open, 3 won. suspectMovie also
  // places this symbol by name, as a larger mark of its own, so renaming it means changing both
  // places.
  m.clip("ChallengeMark", stateClip({"ChalLocked", "ChalOpen", "ChalSolved"}));
  m.clip("Meter", ClipSpec()
                      .place(Placement("Bad").named("bad"))
                      .place(Placement("Good").named("good").onDepth(1).at(0, 14))
                      .place(Placement("Bar").named("bar").onDepth(2).at(0, 30))
                      .place(Placement("ChallengeMark").named("challenge").onDepth(3).at(0, 46)));
}

// A face: a plate of the character's colour with a round head and the name.
void face(MovieWriter& m, const std::string& symbol, std::uint32_t id, const std::string& name, double w,
          double h) {
  // Head and shoulders are sized by the shorter side, so they keep their shape on plates of other
  // proportions. For 140 by 130 the head has a radius of 0.22 * 130 = 28.6 and its centre at 70,
  // 49.4.
  m.shape(symbol + "Shape",
          {Rect(0, 0, w, h, characterColour(id)).rounded(14).outlined(3, ink::kInk),
           Circle(w / 2, h * 0.38, std::min(w, h) * 0.22, ink::kPaper).outlined(2, ink::kInk),
           Ellipse(w / 2 - std::min(w, h) * 0.3, h * 0.62, std::min(w, h) * 0.6, h * 0.3, ink::kPaper)
               .outlined(2, ink::kInk)});
  m.text(symbol + "Name",
         TextSpec(w, 26).plain(name).sized(18).coloured("#ffffff").boldFace().aligned("center"));
  m.clip(symbol, ClipSpec()
                     .place(Placement(symbol + "Shape"))
                     .place(Placement(symbol + "Name").onDepth(1).at(0, h - 28)));
}

// The characters that have a profile page, in table order; a profileFrame of 0 means none. Both
// suspect menus take their people from here, so each one on the list also has a page.
std::vector<std::shared_ptr<Char>> profiled(const CaseNames& names) {
  std::vector<std::shared_ptr<Char>> out;
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto c = names.chars().itemAt(i);
    if (c->profileFrame > 0) out.push_back(c);
  }
  return out;
}

std::string suspectsMovie(const CaseNames& names) {
  Menu menu("Suspects", "Suspects", &names);
  meter(menu.m);
  const auto people = profiled(names);
  for (std::size_t i = 0; i < people.size(); ++i) {
    const Char& c = *people[i];
    face(menu.m, "Face_" + c.name, c.id, c.name, 140, 130);
    // Four units larger than the face on each side and placed behind it, so only a bright rim
    // shows while the suspect is pressed.
    menu.m.shape("Pressed_" + c.name, {Rect(-4, -4, 148, 138, ink::kPressed).rounded(16)});
    // Frame 1 up, frame 2 pressed; the meter on both.
    menu.m.clip("Suspect_" + c.name,
                ClipSpec(2)
                    .stopsEverywhere()
                    .place(Placement("Pressed_" + c.name).onFrames(2, 2))
                    .place(Placement("Face_" + c.name).onDepth(1))
                    .place(Placement("Meter").named("suspicion").onDepth(2).at(18, 138)));
    // Five suspects to a row. The seventh has i = 6, so column 1 and row 1, which puts it at x
    // 198, y -40. The division i / 5 has to stay a whole-number one.
    const double x = 30 + static_cast<double>(i % 5) * 168, y = -255 + static_cast<double>(i / 5) * 215;
    menu.main.place(Placement("Suspect_" + c.name).named(c.name).onDepth(menu.depth++).at(x, y));
  }
  return menu.finish();
}

// One suspect: a frame per profile page, the tabs and the profile clip
// with its three pages (the challenge and meter, facts 1 to 4, facts 5 to 8).
std::string suspectMovie(const CaseNames& names) {
  const auto people = profiled(names);
  // The main clip is as long as the highest profile frame in use. A number in between that no
  // character has would show just the shared parts: panel, tabs, profile clip and browse buttons.
  int frames = 0;
  for (const auto& c : people) frames = std::max(frames, static_cast<int>(c->profileFrame));
  Menu menu("Suspect", "Suspect", &names, frames);
  meter(menu.m);
  for (const auto& c : people) {
    const int f = static_cast<int>(c->profileFrame);
    face(menu.m, "Face_" + c->name, c->id, c->name, 260, 250);
    menu.m.text("About_" + c->name, TextSpec(260, 90)
                                        .plain("Profile page " + std::to_string(f) +
                                               ": what the detective knows of " + c->name + ".")
                                        .wrapped()
                                        .sized(16)
                                        .coloured(ink::kText));
    // The fixed depths 100 and 101 serve all characters because each is shown on its own frame
    // only. This relies on no two sharing a profileFrame, and on the running depth staying below
    // 100.
    menu.main.place(Placement("Face_" + c->name).onDepth(100).onFrames(f, f).at(30, -250));
    menu.main.place(Placement("About_" + c->name).onDepth(101).onFrames(f, f).at(30, 10));
  }
  // The tabs: frame 1 chosen, frame 2 not.
  const struct {
    const char* child;
    const char* words;
  } tabs[] = {{"profileTab", "Profile"}, {"page1Tab", "Facts 1-4"}, {"page2Tab", "Facts 5-8"}};
  // The tabs start at 320, 500 and 680 and are 170 wide, so the last ends at 850, within the
  // panel. They are given no frame range, as they belong to every suspect.
  double x = 320;
  for (const auto& t : tabs) {
    const std::string s = std::string(t.child);
    labelledPlate(menu.m, s + "On", 170, 44, ink::kInk, t.words, 18);
    labelledPlate(menu.m, s + "Off", 170, 44, ink::kLocked, t.words, 18);
    // The chosen look comes first here, whereas the page tabs in clueMovie have it second.
    // Swapping the two names would light the wrong tabs.
    menu.m.clip(s, stateClip({s + "On", s + "Off"}));
    menu.main.place(Placement(s).named(t.child).onDepth(menu.depth++).at(x, -250));
    x += 180;
  }
  // The fact lines: the words and the stone, frame 1 plain, 2 suspicious.
  labelledPlate(menu.m, "StonePlain", 44, 44, ink::kLocked, "", 10);
  labelledPlate(menu.m, "StoneMarked", 44, 44, ink::kAlert, "!", 24);
  menu.m.clip("Stone", stateClip({"StonePlain", "StoneMarked"}));
  menu.m.shape("LinePlate", {Rect(0, 0, 530, 56, ink::kPaper).rounded(10).outlined(2, ink::kInk)});
  ClipSpec profile(3);
  profile.stopsEverywhere();
  // Doubled in size, the mark is 44 high and ends at y 64, which leaves room above the meter at
  // 110. Both are limited to frame 1, since the fact lines use the same area on frames 2 and 3.
  profile.place(Placement("ChallengeMark").named("challenge").onFrames(1, 1).at(20, 20).scaled(2, 2));
  profile.place(Placement("Meter").named("suspicion").onDepth(1).onFrames(1, 1).at(20, 110).scaled(2, 2));
  for (int n = 1; n <= MenuProfileScreen::FACT_LINES; ++n) {
    const std::string line = "Info" + std::to_string(n);
    menu.m.text(line + "Words",
                TextSpec(450, 50)
                    .plain("Fact " + std::to_string(n) + ": found. Tap it to mark it suspicious, or not.")
                    .wrapped()
                    .sized(16)
                    .coloured(ink::kText));
    menu.m.clip(line, ClipSpec()
                          .place(Placement("LinePlate"))
                          .place(Placement(line + "Words").onDepth(1).at(66, 4))
                          .place(Placement("Stone").named("stone").onDepth(2).at(8, 6)));
    // Page 1 is the challenge, so the facts start on frame 2. With four to a page, fact 6 gives 2
    // + 5 / 4 = 3 and row 5 % 4 = 1, so it is the second line of the last page, at y 66.
    const int page = 2 + (n - 1) / MenuProfileScreen::FACTS_PER_PAGE;
    const int row = (n - 1) % MenuProfileScreen::FACTS_PER_PAGE;
    profile.place(Placement(line)
                      .named("info" + std::to_string(n))
                      .onDepth(2 + n)
                      .onFrames(page, page)
                      .at(0, row * 66));
  }
  menu.m.clip("Profile", profile);
  menu.main.place(Placement("Profile").named("profile").onDepth(menu.depth++).at(320, -190));
  return menu.finish();
}

// --- 4. The clues --------------------------------------------------------------------------

std::vector<std::shared_ptr<Clue>> listedClues(const CaseNames& names) {
  // Hidden clues are left out. Both clue menus use this list, so a clue without an entry in the
  // overview of clues has no page either.
  std::vector<std::shared_ptr<Clue>> out;
  for (std::size_t i = 0; i < names.clues().size(); ++i) {
    const auto c = names.clues().itemAt(i);
    if (!c->isHidden) out.push_back(c);
  }
  return out;
}

std::string cluesMovie(const CaseNames& names) {
  Menu menu("Clues", "Clues", &names);
  // The slime that Weybridge leaves on what he is shown: a drop running down.
  menu.m.shape("SlimeDrop", {Ellipse(-10, 0, 20, 26, "#7fbf3f").alpha(0.8).outlined(1, "#3f7f1f")});
  // The drop slides from y 0 to y 40 over the 24 frames. No stops are set, because this clip is an
  // animation and not a set of pictures to choose from.
  menu.m.clip(
      "Slime",
      ClipSpec(24).place(Placement("SlimeDrop").keyed(Key(1).at(30, 0).tweened()).keyed(Key(24).at(30, 40))));
  const auto& categories = names.clues().catagories;
  std::map<std::uint32_t, int> row;
  for (const auto& [id, name] : categories) {
    // Read before the insertion, the size numbers the rows from 0 in the order of the category
    // list. The third category has r = 2 and stands at y = -250 + 192 = -58.
    const int r = static_cast<int>(row.size());
    row[id] = r;
    const double y = -250 + r * 96;
    // The frame number is the chapter, so the header needs one look for each of the four.
    ClipSpec header(4);
    header.stopsEverywhere();
    for (int chapter = 1; chapter <= 4; ++chapter) {
      const std::string look = "Header_" + name + std::to_string(chapter);
      labelledPlate(menu.m, look, 150, 64, ink::kInk, name + " (ch. " + std::to_string(chapter) + ")", 15);
      header.place(Placement(look).onFrames(chapter, chapter));
    }
    menu.m.clip("Header_" + name, header);
    menu.main.place(Placement("Header_" + name).named(name).onDepth(menu.depth++).at(20, y));
  }
  // The number of clues placed so far in each category. A category met for the first time starts
  // at 0, so its first clue stands at x 180 and its second at 266.
  std::map<std::uint32_t, int> column;
  for (const auto& c : listedClues(names)) {
    // This check has to come before row is read with [] below: that would quietly add the unknown
    // category as row 0 and draw the clue among those of the first one.
    if (!row.count(c->catagory)) throw PackError("clue " + c->name + " has a category the clue table lacks");
    const int col = column[c->catagory]++;
    const double x = 180 + col * 86, y = -250 + row[c->catagory] * 96;
    const std::string id = std::to_string(c->id);
    menu.m.shape("ClueShape" + id, {Rect(0, 0, 80, 64, ink::kPaper).rounded(8).outlined(2, ink::kInk)});
    menu.m.text("ClueWords" + id, TextSpec(76, 60)
                                      .plain(id + "\n" + c->name)
                                      .wrapped()
                                      .sized(11)
                                      .coloured(ink::kText)
                                      .aligned("center"));
    menu.m.clip(
        "Clue" + id,
        ClipSpec().place(Placement("ClueShape" + id)).place(Placement("ClueWords" + id).onDepth(1).at(2, 4)));
    menu.main.place(Placement("Clue" + id).named("clue" + id).onDepth(menu.depth++).at(x, y));
    // Placed straight after its clue and at the same spot, so it lies one depth in front. All
    // clues share the one "Slime" clip under instance names of their own.
    menu.main.place(Placement("Slime").named("slime" + id).onDepth(menu.depth++).at(x, y));
  }
  return menu.finish();
}

// The film clue's page: its eight sound buttons and the timeline that
// shows which sound was heard.
void filmPage(MovieWriter& m, ClipSpec& page, int frame, int& depth) {
  // Adds the film controls to one frame of the caller's main clip. The depth is the caller's own
  // counter, passed by reference, so that placements made afterwards do not land on depths used
  // here.
  const auto& sounds = FilmFootageClue::kSounds;
  // One frame per sound: the frame numbers in the sound table must lie between 1 and the number of
  // sounds, or a mark would fall outside the clip.
  ClipSpec timeline(static_cast<int>(sounds.size()));
  timeline.stopsEverywhere();
  m.shape("TimelineTrack", {Rect(0, 0, 800, 30, ink::kPaper).rounded(6).outlined(2, ink::kInk)});
  timeline.place(Placement("TimelineTrack"));
  m.shape("TimelineMark", {Rect(0, 0, 100, 30, ink::kAlert).rounded(6)});
  for (const auto& s : sounds) {
    // A sound on frame 3 has its mark at 200 within the timeline and its button at 40 + 200 = 240.
    // As the timeline itself is placed at x 40, mark and button line up.
    const double i = s.frame - 1;
    timeline.place(Placement("TimelineMark").onDepth(1).onFrames(s.frame, s.frame).at(i * 100, 0));
    plateClip(m, std::string("Film_") + s.button, 96, 50, ink::kSeen, s.sound, 14);
    page.place(Placement(std::string("Film_") + s.button)
                   .named(s.button)
                   .onDepth(depth++)
                   .onFrames(frame, frame)
                   .at(40 + i * 100, 100));
  }
  m.clip("Timeline", timeline);
  page.place(Placement("Timeline")
                 .named(FilmFootageClue::kTimeline)
                 .onDepth(depth++)
                 .onFrames(frame, frame)
                 .at(40, 60));
}

std::string clueMovie(const CaseNames& names) {
  const auto clues = listedClues(names);
  // Every page of every listed clue is a frame of one main clip, so the clip must reach the
  // highest page number in the table.
  int frames = 0;
  for (const auto& c : clues)
    for (std::uint32_t p : c->pages) frames = std::max(frames, static_cast<int>(p));
  Menu menu("Clue", "Clue", &names, frames);
  for (const auto& c : clues) {
    const std::string id = std::to_string(c->id);
    for (std::size_t k = 0; k < c->pages.size(); ++k) {
      // f is the frame within the whole menu, while k counts only the pages of this clue. A clue
      // with pages 7 and 8 reads "page 1 of 2" on frame 7. The symbol names are built from f,
      // which relies on a frame belonging to a single clue.
      const int f = static_cast<int>(c->pages[k]);
      const std::string page = "Page" + std::to_string(f);
      menu.m.shape(page + "Picture", {Rect(0, 0, 240, 200, ink::kPaper).rounded(12).outlined(3, ink::kInk),
                                      Circle(120, 90, 50, characterColour(c->id)).outlined(2, ink::kInk)});
      menu.m.text(page + "Title", TextSpec(560, 80)
                                      .plain("Clue " + id + ": " + c->name + "\npage " +
                                             std::to_string(k + 1) + " of " + std::to_string(c->pages.size()))
                                      .wrapped()
                                      .sized(24)
                                      .coloured(ink::kInk)
                                      .boldFace());
      menu.main.place(Placement(page + "Picture").onDepth(menu.depth++).onFrames(f, f).at(30, -250));
      menu.main.place(Placement(page + "Title").onDepth(menu.depth++).onFrames(f, f).at(300, -250));
      // The fact lines: frame 1 not found yet, 2 to 5 as told in chapters 1 to 4.
      for (std::uint32_t n = 1; n <= c->infoNum; ++n) {
        const std::string line = "Line" + id + "_" + std::to_string(n);
        // A clue of several pages repeats its fact lines on each of them. The clip is defined on
        // the first page and then only placed again, with the same instance name but on another
        // frame.
        if (!menu.m.has(line)) {
          countingClip(
              menu.m, line, 5, 820, 44,
              [n](int lf) {
                return lf == 1 ? "Fact " + std::to_string(n) + ": not found yet"
                               : "Fact " + std::to_string(n) + ", as the case stands in chapter " +
                                     std::to_string(lf - 1);
              },
              17);
        }
        // The third fact stands at y = -30 + 100 = 70. n is unsigned, but n - 1 cannot wrap
        // because the loop starts at 1.
        menu.main.place(Placement(line)
                            .named("info" + std::to_string(n))
                            .onDepth(menu.depth++)
                            .onFrames(f, f)
                            .at(30, -30 + (n - 1) * 50.0));
      }
      // The tabs of a clue of several pages: frame 1, the chosen one 2.
      if (c->pages.size() > 1) {
        // Each page carries the tabs of all pages of its clue, so any of them can be reached from
        // any other. A clue with a single page gets none.
        for (std::size_t t = 0; t < c->pages.size(); ++t) {
          const std::string tab = "Tab" + std::to_string(t + 1);
          // The tab symbols are named by position, not by clue, so the first clue that needs a
          // second or third tab defines it for all.
          if (!menu.m.has(tab)) {
            labelledPlate(menu.m, tab + "Off", 110, 40, ink::kLocked, "page " + std::to_string(t + 1), 16);
            labelledPlate(menu.m, tab + "On", 110, 40, ink::kInk, "page " + std::to_string(t + 1), 16);
            menu.m.clip(tab, stateClip({tab + "Off", tab + "On"}));
          }
          menu.main.place(Placement(tab)
                              .named("page" + std::to_string(t + 1))
                              .onDepth(menu.depth++)
                              .onFrames(f, f)
                              .at(300 + static_cast<double>(t) * 120, -150));
        }
      }
      // Reached for each page of an interactive clue. It passes menu.depth itself, so the browse
      // buttons added by finish() still come in front of the film controls.
      if (c->interactive) filmPage(menu.m, menu.main, f, menu.depth);
    }
  }
  return menu.finish();
}

// --- 5. The areas ------------------------------------------------------------------------

std::string areasMovie(const CaseNames& names, const std::vector<Place>& places) {
  Menu menu("Areas", "Area notes", &names);
  menu.m.text("AreasHint",
              TextSpec(500, 30).plain("Choose a place you have been to.").sized(18).coloured(ink::kMuted));
  menu.main.place(Placement("AreasHint").onDepth(menu.depth++).at(330, kPanelTop + 26));
  // The box given here spans x 20 to 880 and starts at y -250, below the heading and the hint. The
  // clip is placed next without an offset, so these are already the menu's own coordinates.
  locationsClip(menu.m, places, {20, -250, 860, 170});
  menu.main.place(Placement("Locations").named("locations").onDepth(menu.depth++));
  return menu.finish();
}

std::string notesMovie(const CaseNames& names, const std::vector<Place>& places) {
  // Only main areas have a notes page, and their order in places decides the frames. The pointers
  // refer to the caller's vector, which must stay unchanged while the movie is built.
  std::vector<const Place*> mains;
  for (const Place& p : places) {
    if (p.area->isMainArea()) mains.push_back(&p);
  }
  Menu menu("Notes", "Area notes", &names, static_cast<int>(mains.size()));
  for (std::size_t i = 0; i < mains.size(); ++i) {
    const Area& a = *mains[i]->area;
    const int f = static_cast<int>(i + 1);
    // The label ties the frame to the area's name, so a page can be found without knowing its
    // position among the main areas.
    menu.main.label(a.name, f);
    menu.m.text("Title_" + a.name,
                TextSpec(800, 40).plain(mains[i]->title).sized(28).coloured(ink::kInk).boldFace());
    menu.main.place(Placement("Title_" + a.name).onDepth(menu.depth++).onFrames(f, f).at(30, -250));
    // With no notes the loop below does not run, so this line keeps the page from being empty
    // under its title.
    if (a.infoNum == 0) {
      menu.m.text(
          "Empty_" + a.name,
          TextSpec(800, 40).plain("Nothing to note here.").sized(20).coloured(ink::kMuted).italicFace());
      menu.main.place(Placement("Empty_" + a.name).onDepth(menu.depth++).onFrames(f, f).at(30, -190));
    }
    for (std::uint32_t n = 1; n <= a.infoNum; ++n) {
      const std::string line = "Note_" + a.name + std::to_string(n);
      std::string where = mains[i]->title;
      const FactRow* row = rowOf({FactList::Note, a.id, n});
      // Two things can be absent here: the fact may have no row, and its source may be something
      // other than an examine page, in which case get_if gives null. Either way the line names
      // just the area.
      if (const auto* at = row ? std::get_if<OnPage>(&row->source) : nullptr)
        where += ", examine page " + std::to_string(at->page);
      labelledPlate(menu.m, line + "Found", 820, 48, ink::kPaper,
                    "Note " + std::to_string(n) + ": noted at " + where + ".", 18, ink::kText);
      labelledPlate(menu.m, line + "Not", 820, 48, ink::kLocked,
                    "Note " + std::to_string(n) + ": not noted yet", 18);
      // Frame 1 is the noted look and frame 2 the one still missing, the reverse of the fact lines
      // in clueMovie, where frame 1 means not found yet.
      menu.m.clip(line, stateClip({line + "Found", line + "Not"}));
      menu.main.place(Placement(line)
                          .named("note" + std::to_string(n))
                          .onDepth(menu.depth++)
                          .onFrames(f, f)
                          .at(30, -190 + (n - 1) * 60.0));
    }
  }
  return menu.finish();
}

}  // namespace

// The tables are built once and shared by all seven menus. Each path comes from the stem constant
// of the screen class concerned, so a renamed movie needs no change here.
void writeCaseFileMenus(Pack& pack) {
  const CaseNames names(pack);
  pack.write(menuMoviePath(MenuInfoScreen::MOVIE_STEM), overviewMovie(names));
  pack.write(menuMoviePath(MenuProfileSelectScreen::MOVIE_STEM), suspectsMovie(names));
  pack.write(menuMoviePath(MenuProfileScreen::MOVIE_STEM), suspectMovie(names));
  pack.write(menuMoviePath(MenuClueSelectScreen::MOVIE_STEM), cluesMovie(names));
  pack.write(menuMoviePath(MenuClueScreen::MOVIE_STEM), clueMovie(names));
  pack.write(menuMoviePath(MenuNotesSelectScreen::MOVIE_STEM), areasMovie(names, pack.places()));
  pack.write(menuMoviePath(MenuNotesScreen::MOVIE_STEM), notesMovie(names, pack.places()));
  // --- 6. The detective's remarks when a fact is marked or unmarked.
  std::vector<ToneJob> remarks;
  const std::string folder = MenuProfileScreen::REMARK_FOLDER;
  // The remark files are numbered from 1 up to and including the constant. Both kinds use the same
  // numbers, so the file name and the flag given to remarkTune are what keep them apart.
  for (int r = 1; r <= MenuProfileScreen::REMARKS_SUSPICIOUS; ++r)
    remarks.push_back({folder + "QuorMenuSuspicious" + std::to_string(r) + ".mp3", remarkTune(r, true)});
  for (int r = 1; r <= MenuProfileScreen::REMARKS_NOT_SUSPICIOUS; ++r)
    remarks.push_back({folder + "QuorMenuNotSuspicious" + std::to_string(r) + ".mp3", remarkTune(r, false)});
  // Both kinds are gathered first and handed over in a single call.
  writeTunes(pack, remarks);
}

}  // namespace standin
