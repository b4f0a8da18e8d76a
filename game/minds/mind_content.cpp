/*
 * Keeps the clip names and texts of the deductions in one compile-time table and hands out a row
 * by its deduction number. The rows carry no number that the code reads: a row's place in the
 * table is its identity, and the numbers in the comments beside the rows only mirror that place.
 * Each row is filled by position as well, so its groups must stay in the order of MindContent's
 * fields. A lookup is a range check and an index, with no search, no allocation and no state that
 * changes between calls.
 */
#include "game/minds/mind_content.h"

#include <cstddef>

namespace {

// Placeholders: "<role><n><tag>" for clips, "[<name>] <role> <n>" for texts.
constexpr MindContent kRows[] = {
    // 1 Intro
    {
        {"leadin1intro", "leadin2intro", "leadin3intro"},
        {"item1intro", "item2intro", "item3intro", "item4intro", "item5intro", "item6intro",
         "item7intro", "item8intro"},
        {"[Intro] first statement 1", "[Intro] first statement 2", "[Intro] first statement 3",
         "[Intro] first statement 4"},
        {"joinfirst1intro", "joinfirst2intro", "joinfirst3intro", "joinfirst4intro"},
        {"[Intro] second statement 1", "[Intro] second statement 2", "[Intro] second statement 3",
         "[Intro] second statement 4"},
        {"joinsecond1intro", "joinsecond2intro", "joinsecond3intro", "joinsecond4intro"},
        "",
        "",
    },
    // 2 Chapter 1 To 2
    {
        {"leadin1ch12", "leadin2ch12", "leadin3ch12"},
        {"item1ch12", "item2ch12", "item3ch12", "item4ch12", "item5ch12", "item6ch12", "item7ch12",
         "item8ch12"},
        {"[Chapter 1 To 2] first statement 1", "[Chapter 1 To 2] first statement 2",
         "[Chapter 1 To 2] first statement 3", "[Chapter 1 To 2] first statement 4"},
        {"joinfirst1ch12", "joinfirst2ch12", "joinfirst3ch12", "joinfirst4ch12"},
        {"[Chapter 1 To 2] second statement 1", "[Chapter 1 To 2] second statement 2",
         "[Chapter 1 To 2] second statement 3", "[Chapter 1 To 2] second statement 4"},
        {"joinsecond1ch12", "joinsecond2ch12", "joinsecond3ch12", "joinsecond4ch12"},
        "",
        "item6altch12",
    },
    // 3 Chapter 2 To 3
    {
        {"leadin1ch23", "leadin2ch23", "leadin3ch23"},
        {"item1ch23", "item2ch23", "item3ch23", "item4ch23", "item5ch23", "item6ch23", "item7ch23",
         "item8ch23"},
        {"[Chapter 2 To 3] first statement 1", "[Chapter 2 To 3] first statement 2",
         "[Chapter 2 To 3] first statement 3", "[Chapter 2 To 3] first statement 4"},
        {"joinfirst1ch23", "joinfirst2ch23", "joinfirst3ch23", "joinfirst4ch23"},
        {"[Chapter 2 To 3] second statement 1", "[Chapter 2 To 3] second statement 2",
         "[Chapter 2 To 3] second statement 3", "[Chapter 2 To 3] second statement 4"},
        {"joinsecond1ch23", "joinsecond2ch23", "joinsecond3ch23", "joinsecond4ch23"},
        "",
        "item8altch23",
    },
    // 4 Sally Spears
    {
        {"leadin1sally", "leadin2sally", "leadin3sally"},
        {"item1sally", "item2sally", "item3sally", "item4sally", "item5sally", "item6sally",
         "item7sally", "item8sally"},
        {"[Sally Spears] first statement 1", "[Sally Spears] first statement 2",
         "[Sally Spears] first statement 3", "[Sally Spears] first statement 4"},
        {"joinfirst1sally", "joinfirst2sally", "joinfirst3sally", "joinfirst4sally"},
        {"[Sally Spears] second statement 1", "[Sally Spears] second statement 2",
         "[Sally Spears] second statement 3", "[Sally Spears] second statement 4"},
        {"joinsecond1sally", "joinsecond2sally", "joinsecond3sally", "joinsecond4sally"},
        "Sally Spears challenge unlocked",
        "",
    },
    // 5 Echo
    {
        {"leadin1echo", "leadin2echo", "leadin3echo"},
        {"item1echo", "item2echo", "item3echo", "item4echo", "item5echo", "item6echo", "item7echo",
         "item8echo"},
        {"[Echo] first statement 1", "[Echo] first statement 2", "[Echo] first statement 3",
         "[Echo] first statement 4"},
        {"joinfirst1echo", "joinfirst2echo", "joinfirst3echo", "joinfirst4echo"},
        {"[Echo] second statement 1", "[Echo] second statement 2", "[Echo] second statement 3",
         "[Echo] second statement 4"},
        {"joinsecond1echo", "joinsecond2echo", "joinsecond3echo", "joinsecond4echo"},
        "Echo challenge unlocked",
        "",
    },
    // 6 Harper
    {
        {"leadin1harper", "leadin2harper", "leadin3harper"},
        {"item1harper", "item2harper", "item3harper", "item4harper", "item5harper", "item6harper",
         "item7harper", "item8harper"},
        {"[Harper] first statement 1", "[Harper] first statement 2", "[Harper] first statement 3",
         "[Harper] first statement 4"},
        {"joinfirst1harper", "joinfirst2harper", "joinfirst3harper", "joinfirst4harper"},
        {"[Harper] second statement 1", "[Harper] second statement 2",
         "[Harper] second statement 3", "[Harper] second statement 4"},
        {"joinsecond1harper", "joinsecond2harper", "joinsecond3harper", "joinsecond4harper"},
        "Harper challenge unlocked",
        "",
    },
    // 7 Van De Peer
    {
        {"leadin1vdp", "leadin2vdp", "leadin3vdp"},
        {"item1vdp", "item2vdp", "item3vdp", "item4vdp", "item5vdp", "item6vdp", "item7vdp",
         "item8vdp"},
        {"[Van De Peer] first statement 1", "[Van De Peer] first statement 2",
         "[Van De Peer] first statement 3", "[Van De Peer] first statement 4"},
        {"joinfirst1vdp", "joinfirst2vdp", "joinfirst3vdp", "joinfirst4vdp"},
        {"[Van De Peer] second statement 1", "[Van De Peer] second statement 2",
         "[Van De Peer] second statement 3", "[Van De Peer] second statement 4"},
        {"joinsecond1vdp", "joinsecond2vdp", "joinsecond3vdp", "joinsecond4vdp"},
        "Van De Peer challenge unlocked",
        "",
    },
    // 8 Burle
    {
        {"leadin1burle", "leadin2burle", "leadin3burle"},
        {"item1burle", "item2burle", "item3burle", "item4burle", "item5burle", "item6burle",
         "item7burle", "item8burle"},
        {"[Burle] first statement 1", "[Burle] first statement 2", "[Burle] first statement 3",
         "[Burle] first statement 4"},
        {"joinfirst1burle", "joinfirst2burle", "joinfirst3burle", "joinfirst4burle"},
        {"[Burle] second statement 1", "[Burle] second statement 2", "[Burle] second statement 3",
         "[Burle] second statement 4"},
        {"joinsecond1burle", "joinsecond2burle", "joinsecond3burle", "joinsecond4burle"},
        "Burle challenge unlocked",
        "",
    },
    // 9 Folder
    {
        {"leadin1folder", "leadin2folder", "leadin3folder"},
        {"item1folder", "item2folder", "item3folder", "item4folder", "item5folder", "item6folder",
         "item7folder", "item8folder"},
        {"[Folder] first statement 1", "[Folder] first statement 2", "[Folder] first statement 3",
         "[Folder] first statement 4"},
        {"joinfirst1folder", "joinfirst2folder", "joinfirst3folder", "joinfirst4folder"},
        {"[Folder] second statement 1", "[Folder] second statement 2",
         "[Folder] second statement 3", "[Folder] second statement 4"},
        {"joinsecond1folder", "joinsecond2folder", "joinsecond3folder", "joinsecond4folder"},
        "Folder challenge unlocked",
        "",
    },
    // 10 Weybridge
    {
        {"leadin1wey", "leadin2wey", "leadin3wey"},
        {"item1wey", "item2wey", "item3wey", "item4wey", "item5wey", "item6wey", "item7wey",
         "item8wey"},
        {"[Weybridge] first statement 1", "[Weybridge] first statement 2",
         "[Weybridge] first statement 3", "[Weybridge] first statement 4"},
        {"joinfirst1wey", "joinfirst2wey", "joinfirst3wey", "joinfirst4wey"},
        {"[Weybridge] second statement 1", "[Weybridge] second statement 2",
         "[Weybridge] second statement 3", "[Weybridge] second statement 4"},
        {"joinsecond1wey", "joinsecond2wey", "joinsecond3wey", "joinsecond4wey"},
        "Weybridge challenge unlocked",
        "item6altwey",
    },
    // 11 Ending
    {
        {"leadin1ending", "leadin2ending", "leadin3ending"},
        {"item1ending", "item2ending", "item3ending", "item4ending", "item5ending", "item6ending",
         "item7ending", "item8ending"},
        {"[Ending] first statement 1", "[Ending] first statement 2", "[Ending] first statement 3",
         "[Ending] first statement 4"},
        {"joinfirst1ending", "joinfirst2ending", "joinfirst3ending", "joinfirst4ending"},
        {"[Ending] second statement 1", "[Ending] second statement 2",
         "[Ending] second statement 3", "[Ending] second statement 4"},
        {"joinsecond1ending", "joinsecond2ending", "joinsecond3ending", "joinsecond4ending"},
        "",
        "item3altending",
    },
};
}  // namespace

// The size of the whole table divided by the size of one row, so it follows the table without
// being kept by hand: eleven rows give 11. The lookup below uses it as the highest valid number,
// which works because numbering starts at 1 and has no gaps. It counts rows only and says nothing
// about how full a row is.
constexpr std::size_t kCount = sizeof(kRows) / sizeof(kRows[0]);
// Stops the build when a row is added or dropped without changing the number here, since a dropped
// row in the middle would shift each later deduction onto its neighbour's content. Without row 4,
// for example, number 4 would give the Echo row. The check sees the count alone: two rows that
// trade places still pass it and silently swap their content, so a new deduction belongs at the
// end unless the numbers its callers use change too.
static_assert(kCount == 11, "one row per deduction");

// Numbers start at 1 while the table starts at 0, so 1 gives the first row, kRows[0], and 11 gives
// the last, kRows[10]. A number outside 1 to 11 gets the Intro row instead of an error, and the
// caller cannot tell that answer from a real request for 1; one that must know has to check the
// number itself. The result refers to the constant table, so it stays valid for as long as the
// program's code can use it, needs no freeing, and two calls with the same number give the same
// object.
const MindContent& mindContent(unsigned mindID) {
  // The test against 1 has to come before the subtraction: mindID is unsigned, so 0 - 1 would wrap
  // to a huge index far past the table. With the test, 0 takes the other branch and reads row 0,
  // as does 12, which fails the upper bound. A negative number passed by a caller arrives as a
  // very large unsigned one and fails that bound too. Only the chosen branch is evaluated, and
  // either way the index stays within 0 to 10.
  return kRows[mindID >= 1 && mindID <= kCount ? mindID - 1 : 0];
}
