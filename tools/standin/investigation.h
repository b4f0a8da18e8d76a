#pragma once
// The generators of the investigation screens' vector movies and sounds:
// the examine boxes (boxes.cpp), the map (map.cpp), the case-file menus
// (casefile_menus.cpp) and the conversations with the talk menu (talk.cpp).
// docs/standin-pack.md says what each writes.

namespace standin {

class Pack;

void writeBoxes(Pack& pack);
void writeMap(Pack& pack);
void writeCaseFileMenus(Pack& pack);
void writeTalk(Pack& pack);

}  // namespace standin
