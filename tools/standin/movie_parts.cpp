/*
 * Builds small named pieces (badges, labelled plates, frame-per-state displays) inside a
 * MovieWriter, with the paths and colours that go with them. The drawing functions add a shape and
 * its texts under the caller's symbol plus a suffix, then a clip under the bare symbol that stacks
 * text over shape. That clip name is what other placements refer to. No state is kept here between
 * calls: the results live in the movie passed in or in the returned spec.
 */
#include "tools/standin/movie_parts.h"

#include <algorithm>
#include <cmath>

#include "library/assets/asset_manager.h"
#include "runtime/display/text_field.h"

namespace standin {

std::string moviePath(std::string_view relative) {
  // Only the folder is put in front when the extension is already there; otherwise AssetManager
  // builds the path, so callers may pass either form.
  if (relative.ends_with(AssetManager::kMovieExtension))
    return std::string(AssetManager::kMovieFolder) + std::string(relative);
  return AssetManager::moviePath(relative);
}

std::string characterColour(std::uint32_t charID) {
  static const char* const colours[] = {"#b5651d", "#2f6f8f", "#c0508a", "#8a5cc0", "#3c8a5a",
                                        "#c08a30", "#5a6fb0", "#a04040", "#4a8a8a", "#6b8e23",
                                        "#7a4a2a", "#555577", "#2a5a7a"};
  // The modulo keeps every ID inside the 13 entries: 13 wraps to the first colour and 14 to the
  // second, so IDs 13 apart look alike.
  return colours[charID % std::size(colours)];
}

std::string menuMoviePath(std::string_view stem) { return moviePath("menus/" + std::string(stem)); }

// --- Pieces ----------------------------------------------------------------------------

void markerBadge(MovieWriter& movie, const std::string& symbol, const std::string& words) {
  movie.shape(symbol + "Plate", {Rect(0, 0, 440, 34, ink::kBadge).rounded(10).outlined(2, ink::kInk)});
  movie.text(symbol + "Words",
             TextSpec(424, 28).plain("NEW: " + words).sized(17).coloured(ink::kText).boldFace());
  movie.clip(
      symbol,
      ClipSpec().place(Placement(symbol + "Plate")).place(Placement(symbol + "Words").onDepth(1).at(8, 5)));
}

ClipSpec stateClip(const std::vector<std::string>& looks) {
  ClipSpec spec(static_cast<int>(looks.size()));
  spec.stopsEverywhere();
  for (std::size_t k = 0; k < looks.size(); ++k) {
    // Frames count from 1 and looks from 0. A frame of 0 in a placement means the clip's own first
    // or last frame, so looks[0] has to go on frame 1.
    const int f = static_cast<int>(k + 1);
    spec.place(Placement(looks[k]).onFrames(f, f));
  }
  return spec;
}

double fittedSize(const std::string& words, double width, double size, bool bold) {
  auto field = rt::display::TextField::create(width, size * 1.4);
  rt::display::TextFormat format;
  format.size = size;
  format.bold = bold;
  field->setDefaultTextFormat(format);
  field->setText(words);
  const double room = width - 2 * rt::display::TextField::GUTTER;
  const double drawn = field->textWidth();
  // The size is scaled by room / drawn and floored to a half: size 20 with room 100 and drawn 130
  // gives floor(30.77) / 2 = 15. Very long words can still be wider than the room once
  // kSmallestWords is reached.
  if (drawn <= room) return size;
  // Half-pixel steps down, so that the words stay a little inside the box.
  return std::max(kSmallestWords, std::floor(2 * size * room / drawn) / 2);
}

void labelledPlate(MovieWriter& movie, const std::string& symbol, double width, double height,
                   const std::string& fill, const std::string& words, double size,
                   const std::string& colour) {
  // Long words (a clue's name on a browse button) are set smaller, never cut.
  size = fittedSize(words, width - 8, size, true);
  movie.shape(symbol + "Plate",
              {Rect(0, 0, width, height, fill).rounded(std::min(width, height) / 5).outlined(2, ink::kInk)});
  movie.text(
      symbol + "Words",
      TextSpec(width - 8, size * 1.4).plain(words).sized(size).coloured(colour).boldFace().aligned("center"));
  // The offset uses the fitted size, so shrunk words stay centred: on a plate 40 high, size 20
  // puts a field of 28 at y = 6, and size 15 a field of 21 at y = 9.5.
  movie.clip(symbol, ClipSpec()
                         .place(Placement(symbol + "Plate"))
                         .place(Placement(symbol + "Words").onDepth(1).at(4, (height - size * 1.4) / 2)));
}

void plateClip(MovieWriter& m, const std::string& symbol, double w, double h, const std::string& fill,
               const std::string& words, double size) {
  // The plate is a clip of its own under the Look suffix, so this takes four symbols: the bare
  // one, Look, LookPlate and LookWords.
  labelledPlate(m, symbol + "Look", w, h, fill, words, size);
  m.clip(symbol, ClipSpec().place(Placement(symbol + "Look")));
}

void countingClip(MovieWriter& movie, const std::string& symbol, int frames, double width, double height,
                  const std::function<std::string(int)>& words, double size) {
  movie.shape(symbol + "Plate", {Rect(0, 0, width, height, ink::kPaper).rounded(6).outlined(2, ink::kInk)});
  ClipSpec spec(frames);
  spec.stopsEverywhere();
  // Placed without a frame range, the plate shows on all frames, while each text below is limited
  // to its own.
  spec.place(Placement(symbol + "Plate"));
  for (int f = 1; f <= frames; ++f) {
    const std::string text = symbol + "Text" + std::to_string(f);
    movie.text(
        text,
        TextSpec(width - 8, size * 1.4).plain(words(f)).sized(size).coloured(ink::kText).aligned("center"));
    spec.place(Placement(text).onDepth(1).onFrames(f, f).at(4, (height - size * 1.4) / 2));
  }
  movie.clip(symbol, spec);
}

}  // namespace standin
