#pragma once
// What the pack's vector movies share: their colours, where they lie in the
// asset tree, the fact-marker badge, and the frame-per-state clips that
// buttons and displays are made of.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standin/movie_writer.h"

namespace standin {

// The palette: paper, ink, and a colour per kind of thing.
namespace ink {
inline constexpr const char* kPaper = "#f4ecd8";
inline constexpr const char* kPanel = "#e9dfc8";
inline constexpr const char* kInk = "#3a2e28";
inline constexpr const char* kText = "#222222";
inline constexpr const char* kMuted = "#7a6e62";
inline constexpr const char* kLocked = "#9a9a9a";
inline constexpr const char* kOpen = "#4f8a3c";
inline constexpr const char* kSeen = "#3c5f8a";
inline constexpr const char* kPressed = "#e0b040";
inline constexpr const char* kDone = "#7a3c8a";
inline constexpr const char* kAlert = "#a8322a";
inline constexpr const char* kBadge = "#f2c744";
}  // namespace ink

// A colour per character, for their faces: the same on every screen.
std::string characterColour(std::uint32_t charID);

// The path of a movie in the pack: the movie folder + `relative` (with its
// extension when it has none).
std::string moviePath(std::string_view relative);
// The path of a menu movie: the movie folder + "menus/" + stem + extension.
std::string menuMoviePath(std::string_view stem);

// A fact marker's look: a clip of a small badge that says what it gives,
// shown until the fact is known (the registry hides a known marker).
void markerBadge(MovieWriter& movie, const std::string& symbol, const std::string& words);

// A clip of one frame per state, stopped on each: frame k shows looks[k - 1].
// The looks are symbols of the movie.
ClipSpec stateClip(const std::vector<std::string>& looks);
// The type size at which the words fit on one line of a field `width`
// wide: `size` when they fit, else smaller, down to kSmallestWords.
inline constexpr double kSmallestWords = 8;
double fittedSize(const std::string& words, double width, double size, bool bold);

// A rounded plate of w × h from its origin with centred words on it, set
// smaller where they would not fit.
void labelledPlate(MovieWriter& movie, const std::string& symbol, double width, double height,
                   const std::string& fill, const std::string& words, double size = 20,
                   const std::string& colour = "#ffffff");

// A clip of one look: a labelled plate (a button the screen listens to).
void plateClip(MovieWriter& movie, const std::string& symbol, double width, double height,
               const std::string& fill, const std::string& words, double size = 20);

// A display of `frames` frames, stopped on each, frame k showing the words
// words(k) on a plate of w × h.
void countingClip(MovieWriter& movie, const std::string& symbol, int frames, double width, double height,
                  const std::function<std::string(int)>& words, double size = 20);

}  // namespace standin
