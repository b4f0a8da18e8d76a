// The area table.
//   1. the rows: kind, suffix, name, screen class, layout, music, parent and,
//      for the main areas, notes, hint pages and characters
//   2. the paths with their walking sounds
//   3. the examine assets every row's kind and suffix name
//   4. the constructor's steps
#include "game/zm_areas.h"

#include <optional>
#include <vector>

#include "framework/screens/area/area_screen.h"
#include "library/assets/asset_manager.h"
#include "game/areas/area_content.h"
#include "game/screens/areas/area_screens.h"
#include "game/screens/chalgames/chalgame_screens.h"
#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/minigames/cogs/cogs_minigame.h"
#include "game/screens/minigames/minigame_screens.h"
#include "game/screens/minigames/padlock/padlock_minigame.h"
#include "game/zm_clues.h"
#include "game/zm_music.h"

// The area screens show the map button once this clue is found.
static_assert(AreaScreen::kMapClueID == ZMClues::ID_MAP, "the area screen's map clue is the clue table's map");

namespace {

// --- 1. Rows ------------------------------------------------------------------

enum class Kind { Area, Closeup, Minigame, Chalgame };

// Each instantiation is a plain function whose address a row can hold, so the table names a screen
// class without creating a screen. Every call makes a new screen and returns it as the shared base
// type, which gives all the instantiations one signature.
template <class Screen>
std::shared_ptr<AreaScreen> make() {
  return std::make_shared<Screen>();
}

// Filled by position, so the field order here must match the column order of the table. Trailing
// fields may be left out and then take the defaults below: a close-up row stops after its parent,
// while the Sally row spells out notes, hints and characters only to reach the last flag.
struct Row {
  std::uint32_t id;
  Kind kind;
  // Completes the statics' names; names the examine assets.
  std::string_view suffix;
  // Becomes the area's name, and through it the folder and file of the examine grid. It is
  // separate from the suffix: the row "Cart" has the name "cart", and "Burle" has "chalBurle".
  std::string_view name;
  // Address of the row's static in ZMAreas. The table is built once and is const, yet every
  // construction and resetStatics() can still write the record through this pointer.
  std::shared_ptr<Area>* record;
  // Called once per construction, so no two tables share a screen object.
  std::shared_ptr<AreaScreen> (*screen)();
  std::int32_t type;
  std::uint32_t music;
  double musicFactor = 1;
  // Id of the area this one belongs to, or -1 for none. It is signed because 0 is a real parent,
  // the Dock, which the Costume and Sound rows use; a test for non-zero would lose those two.
  std::int32_t parent = -1;
  // Main areas only.
  std::uint32_t notes = 0;
  std::vector<std::uint32_t> hints = {};
  // Handed on for Kind::Area rows alone; a list given to another kind of row would be ignored.
  std::vector<std::string> characters = {};
  // Sally's challenge game alone has neither box nor clips.
  bool examineBox = true;
};

// Short names that keep the table rows readable: three screen layouts, then three pieces of music.
constexpr auto ALL = AreaScreen::TYPE_ALL_IN_ONE;
constexpr auto ANIM = AreaScreen::TYPE_ANIM_IN_BACK;
constexpr auto FORE = AreaScreen::TYPE_FORE_IN_BACK;
constexpr auto SUSPENSE = ZMMusic::SUSPENSEFUL_BACKGROUND;
constexpr auto MYSTERY = ZMMusic::MYSTERIOUS_BACKGROUND;
constexpr auto FUN = ZMMusic::FUN_BACKGROUND;

// The rows in table order, which is the save order. Built on first use.
const std::vector<Row>& rows() {
  using Z = ZMAreas;
  // clang-format off
  static const std::vector<Row> table = {
      // id, kind, suffix, name, record, screen, type, music, factor, parent,
      // notes, hint pages, characters
      {Z::ID_AREA_A_Dock, Kind::Area, "A_Dock", "areaA", &Z::AREA_A_Dock, make<AreaADock>,
       ANIM, MYSTERY, 1, -1, 0, {11}, {"rarad"}},
      {Z::ID_AREA_B_Entrance, Kind::Area, "B_Entrance", "areaB", &Z::AREA_B_Entrance, make<AreaBEntrance>,
       ALL, MYSTERY, 1, -1, 3, {3}, {"littleGirl"}},
      {Z::ID_AREA_C_Crossroads, Kind::Area, "C_Crossroads", "areaC", &Z::AREA_C_Crossroads, make<AreaCCrossroads>,
       FORE, MYSTERY, 1, -1, 2, {5}, {"littleGirl"}},
      {Z::ID_AREA_D_Protest, Kind::Area, "D_Protest", "areaD", &Z::AREA_D_Protest, make<AreaDProtest>,
       ANIM, FUN, 1, -1, 3, {}, {"echo"}},
      {Z::ID_AREA_E_Clearing, Kind::Area, "E_Clearing", "areaE", &Z::AREA_E_Clearing, make<AreaEClearing>,
       ANIM, FUN, 1, -1, 1, {2}, {"vanDePeer", "burle"}},
      {Z::ID_AREA_F_Path, Kind::Area, "F_Path", "areaF", &Z::AREA_F_Path, make<AreaFPath>,
       ANIM, MYSTERY, 1, -1, 2, {10}, {}},
      {Z::ID_AREA_G_Woods, Kind::Area, "G_Woods", "areaG", &Z::AREA_G_Woods, make<AreaGWoods>,
       ANIM, MYSTERY, 0.5, -1, 2, {}, {"littleGirl"}},
      {Z::ID_AREA_H_Bridge, Kind::Area, "H_Bridge", "areaH", &Z::AREA_H_Bridge, make<AreaHBridge>,
       ALL, MYSTERY, 0.5, -1, 1, {2}, {}},
      {Z::ID_AREA_I_Cafe, Kind::Area, "I_Cafe", "areaI", &Z::AREA_I_Cafe, make<AreaICafe>,
       ALL, FUN, 1, -1, 3, {13}, {"harper"}},
      {Z::ID_AREA_J_Giftshop, Kind::Area, "J_Giftshop", "areaJ", &Z::AREA_J_Giftshop, make<AreaJGiftshop>,
       FORE, FUN, 1, -1, 3, {1}, {"sally"}},
      {Z::ID_AREA_K_Treehouse, Kind::Area, "K_Treehouse", "areaK", &Z::AREA_K_Treehouse, make<AreaKTreehouse>,
       FORE, FUN, 1, -1, 3, {}, {"weybridge"}},
      {Z::ID_AREA_L_Outside_Office, Kind::Area, "L_Outside_Office", "areaL", &Z::AREA_L_Outside_Office,
       make<AreaLOutsideOffice>, ALL, SUSPENSE, 1, -1, 3, {5, 7}, {}},
      {Z::ID_AREA_M_Office, Kind::Area, "M_Office", "areaM", &Z::AREA_M_Office, make<AreaMOffice>,
       ALL, SUSPENSE, 1, -1, 5, {9, 17, 14, 18}, {}},
      {Z::ID_AREA_N_Museum, Kind::Area, "N_Museum", "areaN", &Z::AREA_N_Museum, make<AreaNMuseum>,
       ANIM, FUN, 1, -1, 5, {8, 1, 3, 5}, {"folder"}},

      {Z::ID_CLOSEUP_Cart, Kind::Closeup, "Cart", "cart", &Z::CLOSEUP_Cart, make<CartCloseup>,
       ALL, FUN, 1, Z::ID_AREA_J_Giftshop},
      {Z::ID_CLOSEUP_Tent, Kind::Closeup, "Tent", "tent", &Z::CLOSEUP_Tent, make<TentCloseup>,
       ALL, FUN, 1, Z::ID_AREA_D_Protest},
      {Z::ID_CLOSEUP_Desk, Kind::Closeup, "Desk", "desk", &Z::CLOSEUP_Desk, make<DeskCloseup>,
       ALL, SUSPENSE, 1, Z::ID_AREA_M_Office},
      {Z::ID_CLOSEUP_Poster, Kind::Closeup, "Poster", "poster", &Z::CLOSEUP_Poster, make<PosterCloseup>,
       ALL, FUN, 1, Z::ID_AREA_N_Museum},

      {Z::ID_MINIGAME_Bin, Kind::Minigame, "Bin", "bin", &Z::MINIGAME_Bin, make<BinMinigame>,
       ALL, FUN, 1, Z::ID_AREA_I_Cafe},
      {Z::ID_MINIGAME_Chem, Kind::Minigame, "Chem", "chem", &Z::MINIGAME_Chem, make<ChemMinigame>,
       ALL, FUN, 1, Z::ID_AREA_K_Treehouse},
      {Z::ID_MINIGAME_Cogs, Kind::Minigame, "Cogs", "cogs", &Z::MINIGAME_Cogs, make<CogsMinigame>,
       ALL, FUN, 1, Z::ID_AREA_H_Bridge},
      {Z::ID_MINIGAME_Costume, Kind::Minigame, "Costume", "costume", &Z::MINIGAME_Costume, make<CostumeMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_A_Dock},
      {Z::ID_MINIGAME_Door, Kind::Minigame, "Door", "door", &Z::MINIGAME_Door, make<DoorMinigame>,
       ALL, MYSTERY, 1, Z::ID_AREA_F_Path},
      {Z::ID_MINIGAME_Footprint, Kind::Minigame, "Footprint", "footprint", &Z::MINIGAME_Footprint,
       make<FootprintMinigame>, ALL, MYSTERY, 1, Z::ID_AREA_G_Woods},
      {Z::ID_MINIGAME_Gate, Kind::Minigame, "Gate", "gate", &Z::MINIGAME_Gate, make<GateMinigame>,
       ALL, MYSTERY, 1, Z::ID_AREA_B_Entrance},
      {Z::ID_MINIGAME_Hands, Kind::Minigame, "Hands", "hands", &Z::MINIGAME_Hands, make<HandsMinigame>,
       ALL, FUN, 1, Z::ID_AREA_N_Museum},
      {Z::ID_MINIGAME_Key, Kind::Minigame, "Key", "key", &Z::MINIGAME_Key, make<KeyMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_L_Outside_Office},
      {Z::ID_MINIGAME_Lockpick, Kind::Minigame, "Lockpick", "lockpick", &Z::MINIGAME_Lockpick,
       make<LockpickMinigame>, ALL, SUSPENSE, 1, Z::ID_AREA_L_Outside_Office},
      {Z::ID_MINIGAME_Padlock, Kind::Minigame, "Padlock", "padlock", &Z::MINIGAME_Padlock, make<PadlockMinigame>,
       ALL, FUN, 1, Z::ID_AREA_D_Protest},
      {Z::ID_MINIGAME_Photo, Kind::Minigame, "Photo", "photo", &Z::MINIGAME_Photo, make<PhotoMinigame>,
       ALL, FUN, 1, Z::ID_AREA_M_Office},
      {Z::ID_MINIGAME_Reeds, Kind::Minigame, "Reeds", "reeds", &Z::MINIGAME_Reeds, make<ReedsMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_L_Outside_Office},
      {Z::ID_MINIGAME_Sound, Kind::Minigame, "Sound", "sound", &Z::MINIGAME_Sound, make<SoundMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_A_Dock},

      {Z::ID_CHALGAME_Burle, Kind::Chalgame, "Burle", "chalBurle", &Z::CHALGAME_Burle, make<ChalBurleMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_E_Clearing},
      {Z::ID_CHALGAME_Echo, Kind::Chalgame, "Echo", "chalEcho", &Z::CHALGAME_Echo, make<ChalEchoMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_D_Protest},
      {Z::ID_CHALGAME_Harper, Kind::Chalgame, "Harper", "chalHarper", &Z::CHALGAME_Harper, make<ChalHarperMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_I_Cafe},
      {Z::ID_CHALGAME_Sally, Kind::Chalgame, "Sally", "chalSally", &Z::CHALGAME_Sally, make<ChalSallyMinigame>,
       ALL, SUSPENSE, 1, Z::ID_AREA_J_Giftshop, 0, {}, {}, false},
      {Z::ID_CHALGAME_VanDePeer, Kind::Chalgame, "VanDePeer", "chalVanDePeer", &Z::CHALGAME_VanDePeer,
       make<ChalVanDePeerMinigame>, ALL, SUSPENSE, 1, Z::ID_AREA_E_Clearing},
      {Z::ID_CHALGAME_Weybridge, Kind::Chalgame, "Weybridge", "chalWeybridge", &Z::CHALGAME_Weybridge,
       make<ChalWeybridgeMinigame>, ALL, SUSPENSE, 1, Z::ID_AREA_K_Treehouse},
  };
  // clang-format on
  return table;
}

// --- 2. Paths -------------------------------------------------------------------

struct PathRow {
  // Main area ids written as bare numbers, so they must follow any renumbering of the ID_AREA
  // constants: {11, 12} joins the Outside Office to the Office.
  std::uint32_t from, to;
  unsigned direction;
  // One stem for both ways; with a door, the way there and the way back.
  std::string_view there, back = {};
};

// Paths are added in this order. They link all of the main areas, and the last row closes a ring:
// 2, 3, 4, 5, 6, 7, 8, 9 and back to 2. The three rows with a second stem are the ones with doors.
constexpr PathRow kPaths[] = {
    {0, 1, AreaList::UP_DOWN, "dock entrance walk"},
    {1, 2, AreaList::UP_DOWN, "entrance crossroad walk"},
    {2, 3, AreaList::LEFT_RIGHT, "protest crossroad walk"},
    {3, 4, AreaList::UP_DOWN, "protest clearing walk"},
    {4, 5, AreaList::RIGHT_LEFT, "path clearing walk"},
    {4, 11, AreaList::LEFT_RIGHT, "outside office clearing walk"},
    {11, 12, AreaList::UP_DOWN, "office door open", "office door close"},
    {5, 6, AreaList::RIGHT_LEFT, "path woods walk"},
    {5, 13, AreaList::UP_DOWN, "museum door open", "museum door close"},
    {6, 7, AreaList::RIGHT_LEFT, "woods bridge walk"},
    {7, 8, AreaList::RIGHT_LEFT, "bridge cafe walk"},
    {7, 10, AreaList::UP_DOWN, "bridge treehouse open", "bridge treehouse close"},
    {8, 9, AreaList::DOWN_UP, "giftshop cafe walk"},
    {9, 2, AreaList::LEFT_RIGHT, "crossroad giftshop walk"},
};

// --- 3. Examine assets -----------------------------------------------------------

// The examine-box stem and the clip folder of a row: "CentralBoxAreaL" and
// "Area L Outside Office" for a main area (its letter, then the rest of the
// suffix with the underscores read as spaces), "CentralBoxCloseupCart" and
// "Closeup Cart", "CentralBoxMinigameChem" and "Minigame Chem",
// "CentralBoxChalEcho" and "Minigame Chal Echo".
struct ExamineNames {
  // Bare stem without folder or extension; boxMovie() adds both.
  std::string boxStem;
  std::string clipFolder;
};

// Works from the kind and suffix alone, so renaming a suffix in the table also changes which movie
// and which clip folder are looked for.
ExamineNames examineNames(const Row& row) {
  // A string_view cannot be joined to text with + here, so the suffix is copied into a string
  // first.
  const std::string suffix(row.suffix);
  switch (row.kind) {
    case Kind::Area: {
      const std::string letter = suffix.substr(0, 1);
      // Skips the letter and the underscore after it, so a main area's suffix must have the form
      // "X_Name": "L_Outside_Office" gives "Outside_Office". A suffix of fewer than two characters
      // would make substr throw std::out_of_range.
      std::string place = suffix.substr(2);
      // Goes by reference because the characters are changed in place: "Outside_Office" becomes
      // "Outside Office".
      for (char& c : place)
        if (c == '_') c = ' ';
      return {"CentralBoxArea" + letter, "Area " + letter + " " + place};
    }
    case Kind::Closeup:
      return {"CentralBoxCloseup" + suffix, "Closeup " + suffix};
    case Kind::Minigame:
      return {"CentralBoxMinigame" + suffix, "Minigame " + suffix};
    // The two names differ in form here: the clip folder carries the word "Minigame", the movie
    // stem does not.
    case Kind::Chalgame:
      return {"CentralBoxChal" + suffix, "Minigame Chal " + suffix};
  }
  // Reached only by a value outside the enumeration. With no default case in the switch, a
  // compiler can warn when a new kind is left unhandled.
  return {};
}

// Gives no value for a row without an examine box, so addArea can tell "no movie" from a path. The
// Cart row gives "centralboxes/CentralBoxCloseupCart" plus the movie extension.
std::optional<std::string> boxMovie(const Row& row) {
  if (!row.examineBox) return std::nullopt;
  return std::string(ZMAreas::kBoxMovieFolder) + examineNames(row).boxStem +
         std::string(AssetManager::kMovieExtension);
}

}  // namespace

// --- 4. Construction ---------------------------------------------------------------

ZMAreas::ZMAreas() {
  // Must run first: the later steps refer to these areas by id, and the Entrance's brightness is
  // set through a static filled here. Assigning a static also drops its share in the record of the
  // table built before.
  for (const auto& row : rows())
    *row.record = addArea(row.id, std::string(row.name), boxMovie(row), row.notes, row.hints, row.music,
                          row.musicFactor);

  // Has to come before the examine grids, because addAllExamineDatas() passes over an area that
  // has no screen.
  for (const auto& row : rows()) setScreen(row.id, row.screen(), row.type);

  addAllExamineDatas();

  // Dereferences the static, which is valid only once the first loop has filled it.
  AREA_B_Entrance->snapshotBrightness = 1.6;

  for (const auto& path : kPaths) {
    // The way there comes first and the way back, if any, second. Path 0 to 1 gets the single
    // "audio/walking/dock entrance walk.mp3"; path 11 to 12 gets "office door open" and then
    // "office door close".
    std::vector<std::string> audio{getMP3Path(path.there)};
    if (!path.back.empty()) audio.push_back(getMP3Path(path.back));
    addPath(path.from, path.to, path.direction, std::move(audio));
  }

  // Main areas without characters, such as the Path, still make the call, with an empty list.
  for (const auto& row : rows())
    if (row.kind == Kind::Area) addCharacters(row.id, row.characters);

  // Compares with -1 before the cast, since -1 turned unsigned would become 4294967295 and pass
  // for an id.
  for (const auto& row : rows())
    if (row.parent != -1) addParentArea(row.id, static_cast<std::uint32_t>(row.parent));

  // Tests the same flag as boxMovie(), so a row has both a box movie and clips or neither. Row 11
  // reads from "audio/examine/Area L Outside Office".
  for (const auto& row : rows())
    if (row.examineBox)
      addExamineAudio(row.id, std::string(kExamineAudioFolder) + examineNames(row).clipFolder,
                      examineClips(row.id));
}

// Relies on the main area ids running from 0 to 13 without a gap; the upper bound is included. A
// main area added after the Museum needs a new bound here.
void ZMAreas::visitAllAreas() {
  for (std::uint32_t id = ID_AREA_A_Dock; id <= ID_AREA_N_Museum; ++id) visitArea(id);
}

// The name serves as both folder and file stem: "areaL" gives "img/areas/areaL/areaLExam.amf".
std::string ZMAreas::examineDataPath(std::string_view name) {
  const std::string n(name);
  return "img/areas/" + n + "/" + n + "Exam.amf";
}

// Walks the list's own items instead of the rows, taking the id and name from each record. The
// static_cast is unchecked, so every item in the list must be an Area.
void ZMAreas::addAllExamineDatas() {
  for (const auto& item : items()) {
    const auto& area = static_cast<const Area&>(*item);
    if (area.screen) addExamineData(area.id, examineDataPath(area.name));
  }
}

// Not static, because the folder is a member. The constructor can already call it, as member
// initialisers run before the constructor's body.
std::string ZMAreas::getMP3Path(std::string_view name) const {
  return _audioPath + std::string(name) + ".mp3";
}

// Gives up only the statics' shares; a record that a table still owns lives on. Afterwards the
// statics are null until the next construction, so code that dereferences them must not run in
// between.
void ZMAreas::resetStatics() {
  for (const auto& row : rows()) row.record->reset();
}
