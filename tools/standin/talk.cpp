// The conversations and the talk menu:
//   1. scripts: what a conversation says and does, step by step
//   2. the scripts of the case: per character and conversation id
//   3. laying a script out on a timeline clip with its labels, bubbles,
//      buttons, spoken lines and fact markers
//   4. the talk movies, "talk/TalkingTreeGraphic", the voices and the
//      surprised clips
// docs/standin-pack.md ("The conversations") has the layout with a worked
// example; docs/conversations.md the label language the clips speak.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "framework/data/story/conversations.h"
#include "framework/screens/talking/talking_options_screen.h"
#include "framework/screens/talking/talking_screen.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "game/zm_music.h"
#include "library/assets/asset_manager.h"
#include "tools/standin/case_names.h"
#include "tools/standin/investigation.h"
#include "tools/standin/movie_parts.h"
#include "tools/standin/pack.h"
#include "tools/standin/talk_script.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

using V = Conversations;
using C = ZMChars;

// --- 2. The scripts of the case ----------------------------------------------------------

// What the player surely holds whenever a suspect can be asked something:
// the police file (found at the start), Boggy's and Remington's profiles
// (met at the start) and the first three places (walked through before any
// suspect can be reached).
const char* const kSureClue = "clue1";
// Several ids of one kind are joined by a dollar sign, so this label accepts either of the ids 10
// and 11. A request that accepts something the player may not hold yet would leave the
// conversation stuck on its frame.
const char* const kSureProfiles = "char10$11";
const char* const kSureAreas = "area0$1$2";

// The music labels name pieces of the music table by their short names.
struct Music {
  const ZMMusic table;
  // A reverse lookup: the table maps names to ids, so this walks the whole list and returns the
  // first name with the wanted id. An unknown id throws instead of writing a music label that
  // names nothing. The name is returned by value, so calling this on a temporary Music is fine.
  std::string nameOf(unsigned id) const {
    for (const auto& [name, at] : table.audioNames())
      if (at == id) return name;
    throw PackError("the music table names no piece " + std::to_string(id));
  }
};

std::string capitalised(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  // Only the first letter changes, so "vanDePeer" keeps its inner capitals, and an empty string
  // comes back as it is.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Turns a character and a conversation id into a Script. It holds no state besides the reference
// to the names, so the same pair gives the same script on each call. The steps are appended in
// playing order; the facts are added later by talkMovie.
class CaseScripts {
 public:
  // Keeps a reference, not a copy: the CaseNames must outlive this object. In writeTalk both are
  // locals, with the names declared first.
  explicit CaseScripts(const CaseNames& names) : names_(names) {}

  // The script of one conversation of one character.
  Script scriptOf(const Char& who, std::uint32_t convo) const {
    Script s;
    if (who.id == C::ID_QUORVELL) {
      detective(s, convo);
    } else if (who.id == C::ID_OFFICER_RARAD) {
      officer(s, convo);
    } else if (who.id == C::ID_LITTLE_GIRL) {
      girl(s, convo);
    } else {
      // Anyone who isn't the detective, the officer or the girl is treated as a suspect, so a new
      // character gets working scripts without a case of their own.
      suspect(s, who, convo);
    }
    return s;
  }

  // The game a suspect's challenge opens: the challenge game named after
  // them ("chalVanDePeer"), when there is one.
  std::optional<std::uint32_t> gameOf(const Char& who) const {
    // The link is by name alone: renaming a character or the game's area breaks it without an
    // error, and the challenge then plays as talk with no game in it.
    const auto game = names_.areas().byName("chal" + capitalised(who.name));
    if (!game) return std::nullopt;
    return game->id;
  }

 private:
  static constexpr std::uint32_t kDetective = C::ID_QUORVELL;

  std::string name(std::uint32_t id) const { return names_.charName(id); }

  // Picks the steps by the range the conversation id falls in. The ranges for single profiles and
  // clues end where their generic ranges begin, and subtracting the start of such a range gives
  // the character or clue id. This relies on the ids in a range being consecutive.
  void suspect(Script& s, const Char& who, std::uint32_t convo) const {
    const std::uint32_t me = who.id;
    const std::string n = name(me);
    if (convo == V::INTRO) {
      s.line(me, "Oh! A detective? I'm " + n + ". I suppose you want to know who I am.");
      s.music(musicFor(me));
      s.line(kDetective, "I do. Tell me what you saw on the night it happened.");
      s.options(
          "What do you ask " + n + "?",
          {"Where were you that night?", "Did you see anyone?", "Nice park, isn't it?"},
          {{me, "Here in the park, like everyone."}, {me, "Nobody I would name."}, {me, "If you like mud."}});
      // Options need a line after them, as the segments of the three answers lead on to it.
      // Without this one the layout throws PackError.
      s.line(me, "Come back when you have more questions, detective.");
    } else if (convo >= V::OPTION_1 && convo <= V::OPTION_4) {
      // OPTION_1 gives topic 1 and OPTION_4 topic 4. Each topic below exercises a different label:
      // a chime, then requests for a clue, a profile and an area.
      const int topic = static_cast<int>(convo - V::OPTION_1) + 1;
      s.line(kDetective, "Let's talk about topic " + std::to_string(topic) + ", " + n + ".");
      s.line(me, n + " tells what they know of it (topic " + std::to_string(topic) + ").");
      if (topic == 1) s.chime(false);
      if (topic == 2)
        s.present(kSureClue, "Show " + n + " the police file.",
                  {me, "Ah, the police file. Yes, I read about it."});
      if (topic == 3)
        s.present(kSureProfiles, "Show " + n + " Boggy's or Remington's profile.",
                  {me, "Those two! Everybody knows them."});
      if (topic == 4) {
        // The silence has to come before the request, on which the clip stops, so that the player
        // chooses without music. The suspect's own piece is named again after the answer.
        s.music("SILENT");
        s.present(kSureAreas, "Show " + n + " where you came in: the dock, the entrance or the crossroads.",
                  {me, "I know the place. I walk there every day."});
        s.music(musicFor(me));
      }
      s.line(me, "That's all I can say about it.");
    } else if (convo == V::CHALLENGE) {
      s.line(kDetective, n + ", I know more than you think.");
      // The first answer is the right one. Echo's choices start at 5 because her game below
      // reports choice1 to choice4: her answers take 5, 6 and 7, within the limit of 9. The other
      // suspects' games report no choices, so their answers take 1 to 3.
      s.options(
          "What do you put to " + n + "?",
          {"You were at the scene.", "You took the money.", "It was all an accident."},
          {{me, "How... how do you know that?"}, {me, "Nonsense, detective."}, {me, "An accident? No."}},
          false, who.id == C::ID_ECHO ? 5 : 1);
      if (const auto game = gameOf(who)) {
        // With a game, this is the line that the options above must be followed by. Without one,
        // the line after this block takes that part.
        s.line(kDetective, "Let me show you what I mean.");
        if (who.id == C::ID_ECHO) {
          s.minigame(*game, {{me, "Rain on the lake? I see."},
                             {me, "A ghost? Don't be silly."},
                             {me, "Taxes, always taxes."},
                             {me, "Boggy himself!"}});
        } else {
          // An empty list means that the game has no segments of its own, and the talk simply goes
          // on with the line after it.
          s.minigame(*game, {});
        }
      }
      // Stands outside the block because it is needed either way: after the segments of Echo's
      // game, or straight after the options when there is no game.
      s.line(me, "All right. I was there. But that isn't the whole story.");
      // The other spelling of the chime label. Topic 1 uses the usual one, so a suspect with both
      // conversations covers both.
      s.chime(true);
    } else if (convo >= V::clueGeneric(0) && convo < V::clueGeneric(V::clueGenericNum)) {
      s.line(me, "That? I know nothing about it, detective.");
    } else if (convo >= V::profileGeneric(0) && convo < V::profileGeneric(V::profileGenericNum)) {
      s.line(me, "I hardly know them.");
    } else if (convo >= V::failureGeneric(0) && convo < V::failureGeneric(V::failureGenericNum)) {
      s.line(me, "You are wrong, detective. Think again.");
    } else if (convo >= V::profile(0) && convo < V::profileGeneric(0)) {
      const std::string other = name(convo - V::profile(0));
      s.line(kDetective, "What do you know about " + other + "?");
      s.line(me, "About " + other + "? Let me think.");
    } else if (convo >= V::clue(0) && convo < V::clueGeneric(0)) {
      const std::string clue = names_.clueName(convo - V::clue(0));
      s.line(kDetective, "What can you tell me about this, the " + clue + "?");
      s.line(me, "The " + clue + "? Well...");
    } else {
      // Catches ids outside all the ranges above, so that each conversation a character lists
      // still has at least one line.
      s.line(me, n + " has something to say.");
    }
  }

  void detective(Script& s, std::uint32_t convo) const {
    const std::uint32_t me = kDetective;
    // Tested first, with an early return, because failure ids are numbered apart from the special
    // ones that the rest of this method counts from special(0).
    if (convo >= V::failureGeneric(0) && convo < V::failureGeneric(V::failureGenericNum)) {
      s.line(me, "No... that isn't it. Let me think again.");
      return;
    }
    // Unsigned arithmetic: an id below special(0) wraps to a very large number instead of going
    // negative.
    const std::uint32_t n = convo - V::special(0);
    if (n == C::QUORVELL_CHAPTER_2 || n == C::QUORVELL_CHAPTER_3 || n == C::QUORVELL_CHAPTER_4) {
      // Counts from QUORVELL_CHAPTER_2, so the three chapter constants must stay consecutive: the
      // second of them gives 1 + 2 = 3.
      const int chapter = static_cast<int>(n - C::QUORVELL_CHAPTER_2) + 2;
      // Only the card of chapter 2 gets a leave button; the later chapters pass false.
      s.title("Chapter " + std::to_string(chapter), n == C::QUORVELL_CHAPTER_2);
      s.line(me, "So that is how it fits together. On to chapter " + std::to_string(chapter) + ".");
      if (n == C::QUORVELL_CHAPTER_4) s.music(Music().nameOf(ZMMusic::ACTION_TIME));
      s.line(me, "There is more to find.");
    } else if (n == C::QUORVELL_ENDING_1 || n == C::QUORVELL_ENDING_2) {
      if (n == C::QUORVELL_ENDING_2) s.title("The truth, part two", false);
      s.line(me, "Everyone, listen. I know who was behind it.");
      s.options("What does the detective say?",
                {"Follow the costume.", "Follow the money.", "Follow the dog."},
                {{me, "The costume tells the story."}, {me, "No, not the money."}, {me, "No, not the dog."}});
      s.line(me, "And that is how it was done.");
    } else if (n >= C::QUORVELL_ENDING_3 && n <= C::QUORVELL_ENDING_7) {
      // ENDING_3 is 2 past ENDING_1, which gives part 3. The range test and this sum both need the
      // ending constants to be consecutive.
      s.title("The truth, part " + std::to_string(n - C::QUORVELL_ENDING_1 + 1), false);
      s.line(me, "One more piece of the story.");
      if (n == C::QUORVELL_ENDING_6) s.beat();
      s.line(me, "And so it goes on.");
    } else if (n == C::QUORVELL_EPILOGUE) {
      s.line(me, "The park is quiet again.");
      // Comes before the title card because the clip stops on the card; placed after it, the
      // credits piece would wait until the player moves on.
      s.music(Music().nameOf(ZMMusic::CREDITS));
      s.title("The end", false);
      s.line(me, "Thank you for playing the stand-in case.");
    } else {
      s.line(me, "The detective thinks.");
    }
  }

  void officer(Script& s, std::uint32_t convo) const {
    const std::uint32_t me = C::ID_OFFICER_RARAD;
    switch (convo - V::special(0)) {
      case C::RARAD_INTRO_1:
        s.line(me, "Detective! Thank goodness you came. Something odd happened in the park last night.");
        s.line(me, "Read the police file first.");
        break;
      case C::RARAD_INTRO_2:
        s.line(me, "Now you know as much as we do. Start at the dock.");
        break;
      case C::RARAD_HELP_OPTIONS:
        s.line(me, "Need a hand, detective? What do you want to know?");
        // The three answers switch to conversations of their own, RARAD_HELP_1 to RARAD_HELP_3
        // below. Keep the answers in the order of those cases, or a question gets the wrong reply.
        s.branch("Ask the officer about...", {"The park", "The people", "The case"});
        break;
      case C::RARAD_HELP_1:
        s.line(me, "The park? Walk the paths; the map shows where you have been.");
        break;
      case C::RARAD_HELP_2:
        s.line(me, "The people? Talk to everyone, twice.");
        break;
      case C::RARAD_HELP_3:
        s.line(me, "The case? Look for what does not belong.");
        break;
      case C::RARAD_HELP_RETURN:
        s.line(me, "Back again? Here: the key of the office. You'll need it.");
        s.line(me, "Don't lose it, detective.");
        break;
      default:
        s.line(me, "The officer nods.");
    }
  }

  void girl(Script& s, std::uint32_t convo) const {
    const std::uint32_t me = C::ID_LITTLE_GIRL;
    switch (convo - V::special(0)) {
      case C::LITTLE_GIRL_CONVO_1:
        s.line(me, "Are you a real detective? I found a map of the park!");
        s.line(me, "You can have it. The gate sticks, though.");
        break;
      case C::LITTLE_GIRL_CONVO_2:
        s.line(me, "Hello again! The woods are spooky at night.");
        break;
      case C::LITTLE_GIRL_CONVO_3:
        s.line(me, "I saw someone in a costume, right here at the crossroads.");
        s.line(me, "Don't tell anyone I told you.");
        break;
      default:
        s.line(me, "The girl giggles.");
    }
  }

  std::string musicFor(std::uint32_t charID) const {
    const auto who = names_.chars().byID(charID);
    // Static, so the music table is built once, on the first call, and then shared by all the
    // suspects' scripts.
    static const Music music;
    // A music id of 0 counts as none. That and an unknown character both fall back to the
    // detective's theme, so nameOf is never asked for id 0 on their account.
    return music.nameOf(who && who->musicID ? who->musicID : ZMMusic::DETECTIVE_THEME);
  }

  const CaseNames& names_;
};

// --- 4. The movies ---------------------------------------------------------------------------

constexpr const char* kVoiceFolder = "voices/";

// Builds one character's movie in two passes: the first finds the highest frame number, which sets
// the length of the main clip, and the second puts each conversation on its frame. The tones used
// are added to `voices`, which the caller shares between all characters.
std::string talkMovie(const CaseNames& names, const CaseScripts& scripts, const Char& who,
                      std::set<std::pair<std::uint32_t, int>>& voices) {
  TimelineWriter w(names, who);
  int frames = 0;
  for (const auto& [convo, at] : who.conversations) {
    if (const auto* frame = std::get_if<std::uint32_t>(&at))
      frames = std::max(frames, static_cast<int>(*frame));
  }
  ClipSpec main(frames);
  // Each frame is a separate conversation, so the main clip must not run on from one to the next.
  main.stopsEverywhere();
  for (const auto& [convo, at] : who.conversations) {
    const auto* frame = std::get_if<std::uint32_t>(&at);
    if (!frame) continue;  // a screen answers it (the chemistry test)
    Script script = scripts.scriptOf(who, convo);
    // Has to come after the script is complete and before it is laid out: mark spreads the facts
    // over the lines already there and adds lines if there are too few.
    script.mark(markersInTalk(who.id, convo));
    // Named after the frame, not the conversation id: the conversation on frame 12 becomes
    // "Convo12". Two conversations of one character therefore need different frames.
    const std::string symbol = "Convo" + std::to_string(*frame);
    w.conversation(symbol, script);
    const int f = static_cast<int>(*frame);
    // Every placement carries the same instance name and lasts a single frame, so "convo" means
    // whichever conversation the main clip is standing on.
    main.place(Placement(symbol).named("convo").onFrames(f, f));
  }
  w.movie().clip("Talk", main);
  // The set drops repeats. The detective speaks in many suspects' movies, and lines of his with
  // equal length share one tone.
  for (const auto& v : w.voices()) voices.insert(v);
  return w.movie().json();
}

// The talk menu: seven buttons of five states, the back button, the
// portrait with a frame per character, the hints.
std::string talkMenuMovie(const CaseNames& names) {
  using T = TalkingOptionsScreen;
  MovieWriter m("TalkMenu");
  m.shape("Panel", {Rect(-500, -300, 1000, 290, ink::kPanel).rounded(20).outlined(4, ink::kInk)});
  // The present buttons always show the seen frame, which for them only
  // means open: nothing "heard" is written on it.
  const struct {
    const char* child;
    const char* words;
    bool alwaysOpen = false;
  } buttons[] = {{"option1", "Topic 1"},
                 {"option2", "Topic 2"},
                 {"option3", "Topic 3"},
                 {"option4", "Topic 4"},
                 {"presentClue", "Show a clue", true},
                 {"presentProfile", "Show a profile", true},
                 {"challenge", "Challenge"}};
  // The order matters: entry s becomes frame s + 1 of each button, and T::STATE_SEEN is compared
  // with that number. The first string is written after the words in brackets; an empty one adds
  // nothing.
  const std::pair<const char*, const char*> states[] = {{"locked", ink::kLocked},
                                                        {"new!", ink::kOpen},
                                                        {"heard", ink::kSeen},
                                                        {"", ink::kPressed},
                                                        {"won", ink::kDone}};
  ClipSpec menu;
  menu.place(Placement("Panel"));
  // Counts up over the whole menu: the seven buttons take depths 1 to 7, the back button 8, the
  // portrait 9 and the hints 10.
  int depth = 1;
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    const std::string b = buttons[i].child;
    std::vector<std::string> looks;
    for (std::size_t s = 0; s < std::size(states); ++s) {
      const std::string look = "Look_" + b + std::to_string(s + 1);
      std::string words = buttons[i].words;
      const bool seen = s + 1 == T::STATE_SEEN;
      // Gives "Topic 1 (heard)" for a topic but plain "Show a clue" for the same state of a
      // present button, which still gets "(locked)" and the other suffixes.
      if (*states[s].first && !(seen && buttons[i].alwaysOpen))
        words += std::string(" (") + states[s].first + ")";
      labelledPlate(m, look, 170, 58, states[s].second, words, 15, s == 3 ? ink::kText : "#ffffff");
      looks.push_back(look);
    }
    ClipSpec button = stateClip(looks);
    if (b == "challenge") {
      // The lock of a closed challenge: still on frame 20, shaking from 2.
      m.shape("Lock", {Rect(-12, -4, 24, 18, ink::kInk).rounded(3),
                       Rect(-8, -14, 16, 14, "").unfilled().rounded(7).outlined(3, ink::kInk)});
      ClipSpec inner(T::INNER_LOCKED_FRAME);
      // Two resting places: frame 1, where no lock is placed because it only starts at
      // INNER_PLAY_FROM, and the last frame, where it hangs still.
      inner.stopsAt({1, T::INNER_LOCKED_FRAME});
      Placement lock = Placement("Lock").onFrames(T::INNER_PLAY_FROM, T::INNER_LOCKED_FRAME);
      // Keys fall on frames 2, 5, 8, 11, 14 and 17. The odd step flips between even and odd
      // frames, so the lock swings -18, 18, -18 and so on; an even step would hold it to one side.
      for (int f = T::INNER_PLAY_FROM; f < T::INNER_LOCKED_FRAME; f += 3)
        lock.keyed(Key(f).turned(f % 2 ? 18 : -18).tweened());
      // The loop stops short of the last frame, so this key brings the lock back upright where the
      // clip rests.
      lock.keyed(Key(T::INNER_LOCKED_FRAME).turned(0));
      inner.place(lock);
      m.clip("Inner", inner);
      // On the top right corner, clear of the words.
      button.place(Placement("Inner").named("inner").onDepth(10).at(152, -4));
    }
    m.clip("Button_" + b, button);
    // A grid of four columns, 186 apart, and rows 74 apart, which leaves gaps of 16 around plates
    // of 170 by 58. The challenge, i = 6, lands in column 2 of row 1, at x = 92 and y = -156.
    const double x = -280 + static_cast<double>(i % 4) * 186, y = -230 + static_cast<double>(i / 4) * 74;
    menu.place(Placement("Button_" + b).named(b).onDepth(depth++).at(x, y));
  }
  plateClip(m, "BackButton", 170, 58, ink::kAlert, "Back");
  // The eighth cell of the same grid, column 3 of row 1, which the seven buttons leave free.
  // Another entry in `buttons` would land on top of it.
  menu.place(Placement("BackButton").named("back").onDepth(depth++).at(-280 + 3 * 186, -230 + 74));
  // The portrait: a frame per character, labelled by the name.
  ClipSpec portrait(static_cast<int>(names.chars().size()));
  portrait.stopsEverywhere();
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto c = names.chars().itemAt(i);
    // Frames count from 1 while the character list counts from 0. The label carries the name, so a
    // frame can be found without knowing the order of the list.
    const int f = static_cast<int>(i + 1);
    portraitSymbol(m, "Face_" + c->name, c->id, c->name);
    portrait.label(c->name, f).place(Placement("Face_" + c->name).onFrames(f, f));
  }
  m.clip("Portrait", portrait);
  menu.place(Placement("Portrait").named("character").onDepth(depth++).at(-480, -285).scaled(0.7, 0.7));
  // The hints: the talk menu's frame per character state.
  int hintFrames = 3;
  std::map<int, std::string> hintWords{
      {1, "Ask about every topic; the later ones open as the story goes on."},
      {2, "The challenge is open: put it to them!"},
      {3, "Sally's challenge is won: Weybridge may know more now."}};
  // Frame numbers come from the character table, and 0 means that the character has no such hint.
  // An entry here replaces the words set above if it uses the same frame.
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto c = names.chars().itemAt(i);
    if (c->chalHintFrame)
      hintWords[static_cast<int>(c->chalHintFrame)] =
          "Every topic talked: find what " + c->name + "'s challenge needs.";
    if (c->allDoneFrame)
      hintWords[static_cast<int>(c->allDoneFrame)] = "Everything is done with " + c->name + ".";
    // The clip must reach the highest frame that any character uses. Frames in between that nobody
    // claimed show "Keep asking."
    hintFrames =
        std::max({hintFrames, static_cast<int>(c->chalHintFrame), static_cast<int>(c->allDoneFrame)});
  }
  countingClip(
      m, "Hints", hintFrames, 760, 40,
      [&hintWords](int f) { return hintWords.count(f) ? hintWords[f] : std::string("Keep asking."); }, 16);
  menu.place(Placement("Hints").named("hints").onDepth(depth++).at(-280, -290));
  m.clip("TalkMenu", menu);
  return m.json();
}

}  // namespace

// The order is fixed: the talk movies come first because laying them out fills `voices`, and the
// list of tones is made from that set afterwards.
void writeTalk(Pack& pack) {
  const CaseNames names(pack);
  const CaseScripts scripts(names);
  std::set<std::pair<std::uint32_t, int>> voices;  // speaker, tenths of a second
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto who = names.chars().itemAt(i);
    // A character with nothing to say gets no movie, but can still have surprised clips from the
    // loop further down.
    if (who->conversations.empty()) continue;
    pack.write(TalkingScreen::moviePath(who->name), talkMovie(names, scripts, *who, voices));
  }
  pack.write(moviePath(TalkingOptionsScreen::MOVIE), talkMenuMovie(names));
  std::vector<ToneJob> tones;
  // Voice paths are relative to the talk folder, so the folder is put in front here. A line of
  // Sally's lasting 25 tenths goes to voices/sally/25.mp3 below it, with a tune of 2.5 seconds.
  const std::string talkFolder = std::string(AssetManager::kMovieFolder) + "talk/";
  for (const auto& [speaker, tenths] : voices)
    tones.push_back(
        {talkFolder + voicePath(names.charName(speaker), tenths), voiceTune(speaker, tenths / 10.0)});
  for (std::size_t i = 0; i < names.chars().size(); ++i) {
    const auto who = names.chars().itemAt(i);
    // The list of surprised clips is optional, so it is tested before it is read.
    if (!who->surprised) continue;
    for (std::size_t k = 0; k < who->surprised->size(); ++k)
      tones.push_back(
          {"audio/surprised/" + who->name + "/" + (*who->surprised)[k] + ".mp3", surpriseTune(who->id, k)});
  }
  // One call for voices and surprised clips together. It returns after all files are encoded and
  // throws PackError if the encoder fails on one.
  writeTunes(pack, tones);
}

}  // namespace standin
