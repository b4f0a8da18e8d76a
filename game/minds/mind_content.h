#pragma once
// The words and clip names of the eleven deductions, one row per deduction
// in id order. The rows now hold placeholders of the right counts and roles;
// the spoken content replaces them here and nowhere else.
//
// Clip names are short names: ZMMind turns them into asset paths. The first
// statement of each reel is the right one.
#include <array>
#include <string_view>

struct MindContent {
  // Lead-in clips: spoken on opening, then after every third miss.
  std::array<std::string_view, 3> hints;
  // One clip per item picture "item1" to "item8".
  std::array<std::string_view, 8> items;
  // First statements (after the first item) and second statements (after
  // the second item): the text shown in the reel and its clip.
  std::array<std::string_view, 4> joiner1Text;
  std::array<std::string_view, 4> joiner1Audio;
  std::array<std::string_view, 4> joiner2Text;
  std::array<std::string_view, 4> joiner2Audio;
  // The line spoken when a challenge deduction is won; "" for the story
  // deductions.
  std::string_view unlock;
  // The clip of the alternate item; "" for deductions without one.
  std::string_view alternateItem;
};

// The row of deduction 1 to 11.
const MindContent& mindContent(unsigned mindID);
