#pragma once
// The speech clips of the examine pages of every place. Entry k of a list
// names the clip of page k + 1 of that place's examine box, a file stem
// played as its clip folder + "/" + name + ".mp3"; "" is a silent page.
//
// Most names are placeholders of the right counts ("<place> examine <page>"),
// with the few names the case already fixes in their places. The spoken
// content replaces area_content.cpp and nothing else.
#include <cstdint>
#include <string>
#include <vector>

// The clip names of an area's pages; empty for an area without clips (the
// challenge game of Sally, an id without row).
std::vector<std::string> examineClips(std::uint32_t areaID);
