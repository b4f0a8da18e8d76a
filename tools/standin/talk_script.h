#pragma once
// Conversations as scripts, and their layout on a timeline clip in the
// conversation label language (docs/conversations.md).
//
//   Script s;
//   s.line(3, "Oh! A detective?");
//   s.options("What do you ask?", {"Where were you?", "Who did you see?", "Nice park?"},
//             {{3, "Here."}, {3, "Nobody."}, {3, "If you like mud."}});
//   s.line(3, "Come back later.");
//   s.mark(markersInTalk(3, 1));
//   TimelineWriter w(names, *sally);
//   w.conversation("Convo1", s);   // a clip symbol of the talk movie
//
// A line is a "speech" label, a bubble (with its play control) and a spoken
// tone for as long as the line lasts; options, branches, requests to present,
// title cards and games are one frame each, on which the clip stops; every
// clip ends on an empty frame.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/standin/fact_table.h"
#include "tools/standin/movie_writer.h"

class Char;

namespace standin {

class CaseNames;

// A line and who says it (a character id).
struct Said {
  std::uint32_t speaker;
  std::string words;
};

struct Step {
  enum class Kind { Line, Music, Options, Branch, Present, Title, Minigame, Chime, Beat };
  Kind kind;
  Said said{0, {}};                  // a line; the answer after a request to present
  std::optional<Fact> marker;        // the fact marker of a line or of a request's answer
  std::string text;                  // the prompt, the title, the music's short name
  std::vector<std::string> answers;  // options and branches: three
  std::vector<Said> replies;         // the segments after options or a game
  std::string label;                 // a request: "clue1", "char10$11"
  std::uint32_t gameID = 0;
  bool back = false;       // options, branches and title cards: a leave button
  int firstChoice = 1;     // options: the number of the first segment
  bool lowercase = false;  // the chime spelt "winchime"
};

class Script {
 public:
  Script& line(std::uint32_t speaker, std::string words);
  // "music" + name: a piece of the music table by its short name, or SILENT.
  Script& music(std::string name);
  // Three answers (the first the right one) and the segment each leads to;
  // a line must follow.
  Script& options(std::string prompt, std::vector<std::string> answers, std::vector<Said> replies,
                  bool back = false, int firstChoice = 1);
  // Three answers that switch to the caller's three conversations.
  Script& branch(std::string prompt, std::vector<std::string> answers);
  // A request to present what `label` accepts, and the line that answers it.
  Script& present(std::string label, std::string prompt, Said answer);
  Script& title(std::string words, bool back);
  // The game of an area; `segments` the choices it reports ("choice1" …),
  // after which a line must follow.
  Script& minigame(std::uint32_t areaID, std::vector<Said> segments);
  Script& chime(bool lowercase);
  // A label of no kind the screen acts on (a dramatic pause).
  Script& beat();

  // Gives each fact a line of its own. The last goes on the answer to the
  // first request to present something; the others on the lines of the
  // conversation's own character before anything that waits for the player
  // first, then the detective's, then the lines after; more facts than lines
  // add lines. A line's marker appears half a second into the line.
  void mark(std::vector<Fact> facts);

  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// The path of a spoken tone from the talk folder: "voices/sally/25.mp3" is
// Sally speaking for 2.5 s.
std::string voicePath(const std::string& speakerName, int tenths);
// How long a line of words is spoken, in tenths of a second (whole halves).
int lineTenths(const std::string& words);

// A face of a character: a plate of their colour with a head and the name.
void portraitSymbol(MovieWriter& movie, const std::string& symbol, std::uint32_t charID,
                    const std::string& name);

// Writes the conversation clips of one character's talk movie.
class TimelineWriter {
 public:
  TimelineWriter(const CaseNames& names, const Char& owner);

  MovieWriter& movie() { return movie_; }
  // Adds the clip symbol of a conversation; throws PackError for a script
  // the language cannot say (choice numbers past 9, options or a game's
  // segments without a line after them).
  void conversation(const std::string& symbol, const Script& script);
  // Every tone used: speaker, tenths.
  const std::set<std::pair<std::uint32_t, int>>& voices() const { return voices_; }

 private:
  std::string bubble(const std::string& symbol, const Said& said);
  std::string voice(const Said& said);
  std::string button(const std::string& symbol, const std::string& words, const std::string& colour,
                     double width);

  const CaseNames& names_;
  const Char& owner_;
  MovieWriter movie_;
  std::set<std::pair<std::uint32_t, int>> voices_;
};

}  // namespace standin
