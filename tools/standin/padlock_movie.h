#pragma once
// The padlock of the pack: its movie in the vector-puzzle folder (the main
// clip with "combination" and the four number wheels, each with its strip
// "numbers"), its sounds, and the words of the examine page that gives the
// code away (docs/standin-pack.md, "The padlock").
#include <cstdint>
#include <optional>
#include <string>

class Area;

namespace standin {

class Pack;

// The padlock's wheel geometry, in pixels of a wheel clip: the window (the
// wheel without its strip) and the strip's height.
inline constexpr double kWheelWidth = 62, kWheelHeight = 80;

// The movie file's text.
std::string padlockMovie();

// The words an examine page of a puzzle says in place of the stand-in text:
// the padlock's page that shows the padlock gives its code ("… the
// padlock's code is 3-8-5-6."); none for every other page.
std::optional<std::string> puzzlePageWords(const Area& area, std::uint32_t page);

// The movie and the padlock's two sounds.
void writePadlock(Pack& pack);

}  // namespace standin
