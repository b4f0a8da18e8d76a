/*
 * Pairs paths of the pack with the reason a run leaves them unread, and finds the entry that
 * covers a given path by searching that table from the top. Both functions work on one list, built
 * at the first call and kept from then on. Paths are compared byte for byte, so case, spaces and
 * forward slashes must match the entries.
 */
#include "tools/standin/unused.h"

namespace standin {

const std::vector<UnusedFile>& unusedFiles() {
  // Static, so the references and entry pointers handed out stay valid after the call; the views
  // in it point at string literals, which last as long.
  static const std::vector<UnusedFile> list{
      {"audio/examine/",
       "the spoken clip of each examine page, read when its page opens: the case opens the pages its path "
       "needs, not every page of every place"},
      {"audio/mind/minds/",
       "each deduction's spoken thoughts and phrases, read for the pieces a player tries: the case puts the "
       "right two in and taps each reel straight to its phrase"},
      {"audio/mind/centralbox/",
       "the detective's remarks on a wrong or nearly right answer: the case answers every deduction right "
       "the first time"},
      {"audio/sfx/answer wrong.mp3", "a wrong deduction answer: the case answers right"},
      {"audio/sfx/turn connectingstatements.mp3", "a reel dragged round: the case taps the reels"},
      {"audio/sfx/click 2.mp3", "a conversation paused or resumed by a tap: the case lets every line play"},
      {"audio/sfx/CHALLENGE CHAIN TAP.mp3",
       "a locked challenge button tapped: the case taps a challenge only once it is open"},
      {"audio/surprised/",
       "one of a character's surprised sounds, picked at random at each tap: a run hears only those it "
       "draws"},
      {"audio/walking/",
       "the walk sound of a way the case does not walk (it takes the map or the other way round)"},
      {"audio/minigames/", "a puzzle's sounds picked at random from a set, or played only on a miss"},
      {"audio/music/Track 01 - Intro Animation.mp3",
       "the music table names it, but no screen of the case plays it"},
      {"audio/sfx/examine4.mp3",
       "the fourth of the examine taps' sounds, which take turns on each area's screen from its build: the "
       "case taps no screen's hotspots four times in one build"},
      {"audio/menus/chars/",
       "the detective's remark on a fact marked or unmarked on a profile page, picked at random from the "
       "marked or the unmarked set: a run hears only those it draws"},
      {"audio/closeups/desk/",
       "one of the desk's paper sounds, picked at random as a paper is put down: a run hears only those it "
       "draws"},
  };
  return list;
}

const UnusedFile* unusedFile(std::string_view path) {
  for (const UnusedFile& entry : unusedFiles()) {
    // The empty check comes first because back() on an empty view is undefined.
    const bool folder = !entry.path.empty() && entry.path.back() == '/';
    // A folder keeps its slash in the comparison: "audio/walking/" covers "audio/walking/a.mp3"
    // but neither "audio/walking" nor "audio/walking2/a.mp3". A file entry must equal the whole
    // path.
    if (folder ? path.starts_with(entry.path) : path == entry.path) return &entry;
  }
  return nullptr;
}

}  // namespace standin
