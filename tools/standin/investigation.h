#pragma once
// The generators of the investigation screens' vector movies and sounds:
// the examine boxes (boxes.cpp), the map (map.cpp), the case-file menus
// (casefile_menus.cpp), the conversations with the talk menu (talk.cpp) and
// the deduction screen's graphic, remark box and clips (minds.cpp).
// docs/standin-pack.md says what each writes.

namespace standin {

class Pack;

void writeBoxes(Pack& pack);
void writeMap(Pack& pack);
void writeCaseFileMenus(Pack& pack);
void writeTalk(Pack& pack);
void writeMinds(Pack& pack);

}  // namespace standin
