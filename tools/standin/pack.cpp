/*
 * Fills one root folder with generated assets and keeps a record of what went into it.
 * runGenerators picks rows from a static table and hands each the same Pack. Files enter through
 * write or claim, and both go through checked, so the path test, the making of folders and the
 * manifest record happen in one place. The content tables are built on first use and then shared
 * by later generators. finish turns the recorded paths into the manifest, so it has to come after
 * the generators have run.
 */
#include "tools/standin/pack.h"

#include <algorithm>
#include <cstdio>

#include "game/zm_areas.h"
#include "runtime/core/trace.h"
#include "tools/common/files.h"
#include "tools/standin/chal_games.h"
#include "tools/standin/cogs_board.h"
#include "tools/standin/drag_puzzles.h"
#include "tools/standin/investigation.h"
#include "tools/standin/padlock_movie.h"

namespace standin {

Pack::Pack(std::filesystem::path root) : root_(std::move(root)) {}
Pack::~Pack() = default;

// Judges the path by its parts alone, without looking at the disk: "a/../b.png" is refused even
// though it would end up inside the root, while "a/b..png" passes because no whole part is "..".
// The path is recorded as it was spelled, before the caller has put anything there.
std::filesystem::path Pack::checked(std::string_view path) {
  const std::filesystem::path rel(path);
  bool outside = path.empty() || rel.is_absolute();
  for (const auto& part : rel) outside = outside || part == "..";
  if (outside) throw PackError("refused to write outside the pack: \"" + std::string(path) + "\"");
  const std::filesystem::path full = root_ / rel;
  std::error_code ec;
  // Folders that already exist are not an error here, so many files can share one. A real failure
  // comes back in ec and is rethrown with the folder's name.
  std::filesystem::create_directories(full.parent_path(), ec);
  if (ec) throw PackError(full.parent_path().string() + ": " + ec.message());
  // A place a puzzle's generator writes again is listed once.
  if (std::find(written_.begin(), written_.end(), path) == written_.end()) written_.emplace_back(path);
  return full;
}

void Pack::write(std::string_view path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path full = checked(path);
  if (!tools::writeFile(full.string(), {bytes.begin(), bytes.end()})) {
    throw PackError(full.string() + ": cannot write the file");
  }
}

void Pack::write(std::string_view path, std::string_view text) {
  write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::filesystem::path Pack::claim(std::string_view path) { return checked(path); }

const ZMAreas& Pack::areas() {
  if (!areas_) {
    // The table reads the examine grids as it is built; this pack is what
    // writes them, so their absence is expected and not passed on.
    struct Filter {
      rt::TraceSink previous;
      Filter() {
        // The lambda holds this Filter's address, so the object must stay where it is while its
        // sink is installed. The destructor puts the earlier sink back at the end of the block,
        // also when building the table throws.
        previous = rt::setTraceSink([this](std::string_view line) {
          if (line.find("Exam.amf") != std::string_view::npos) return;
          if (previous) {
            previous(line);
          } else {
            // With no earlier sink the line goes to stderr, so other messages still show. The view
            // may lack a terminator, hence the explicit length.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
          }
        });
      }
      ~Filter() { rt::setTraceSink(previous); }
    } filter;
    areas_ = std::make_shared<ZMAreas>();
  }
  return *areas_;
}

const std::vector<Place>& Pack::places() {
  // An empty list doubles as the mark for "not built yet".
  if (places_.empty()) {
    try {
      // areas() is called inside the try, so a runtime_error from building the tables also leaves
      // as a PackError with the same text.
      places_ = placesOf(areas());
    } catch (const std::runtime_error& e) {
      throw PackError(e.what());
    }
  }
  return places_;
}

void Pack::finish() {
  // Sorts a copy, so written() keeps its order. The copy is taken before write records the
  // manifest's own path, which keeps the manifest out of its own list on a first call.
  std::vector<std::string> files = written_;
  std::sort(files.begin(), files.end());
  std::string text = "# The stand-in case pack: every file written, one a line (docs/standin-pack.md).\n";
  for (const auto& f : files) text += f + "\n";
  write(kManifest, text);
}

const std::vector<Generator>& generators() {
  static const std::vector<Generator> list{
      {"areas", "every place: img/areas/N/NVrim.amf, its atlases (PNG + .xml) and NExam.amf", writeAreas},
      {"boxes", "every place's examine box with its fact markers (movies/centralboxes/)", writeBoxes},
      {"map", "the map: a location per main area, a line per path (movies/menus/)", writeMap},
      {"casefile", "the case file's seven menus, the remarks on a mark (movies/menus/)", writeCaseFileMenus},
      {"talk", "the conversations and their spoken lines, the talk menu, the surprised clips", writeTalk},
      {"minds", "the deductions' graphic and remark box (movies/minds/, movies/centralboxes/), their clips",
       writeMinds},
      {"sounds", "music, ambience, effects, walking sounds and examine clips (MP3 tones)", writeSounds},
      {"title", "the title, its background and the headphones notice (Vrim animations with atlases)",
       writeTitle},
      {"menus", "the vector movies of the options screen and the dialogue box", writeMenuMovies},
      {"smallpuzzles", "the lock-pick, footprint, reeds, bin and key puzzles' sounds (audio/minigames/)",
       writeSmallPuzzleSounds},
      {"cogs", "the gear puzzle's sounds (its board is on its place's game layer)", writeCogs},
      {"padlock", "the padlock: its movie (movies/puzzles/) and sounds", writePadlock},
      {"videos", "every cutscene the game names (FLV), in assets-vid-flv/", writeVideos},
      {"opening", "the opening's backdrop atlas, img/reziruzov/", writeOpening},
      {"physics", "the gate's and the door's physics layouts and sounds (img/areas/, audio/minigames/)",
       writePhysicsPuzzles},
      {"closeups", "the desk's, photo's and sound puzzle's sounds", writeCloseups},
      {"dragpuzzles", "the chemistry, hands and costume puzzles' sounds (their boards are game layers)",
       writeDragPuzzles},
      {"chalgames", "the challenge games: the page's and the photo's movies (movies/puzzles/), sounds",
       writeChalGames},
  };
  return list;
}

const std::vector<GameLayerArt>& gameLayers() {
  // Joins the puzzles' lists once, on the first call. The entries hold functions, so no layer is
  // drawn until someone calls draw.
  static const std::vector<GameLayerArt> list = [] {
    std::vector<GameLayerArt> all;
    for (const auto& layers : {
             smallPuzzleLayers(),
             cogsLayers(),
             physicsPuzzleLayers(),
             closeupLayers(),
             dragPuzzleLayers(),
             chalGameLayers(),
         })
      all.insert(all.end(), layers.begin(), layers.end());
    return all;
  }();
  return list;
}

void runGenerators(Pack& pack, const std::vector<std::string>& only) {
  // Checks the whole selection before running anything, so one misspelt name stops the call with
  // no file written.
  for (const auto& name : only) {
    const auto& g = generators();
    if (std::none_of(g.begin(), g.end(), [&](const Generator& x) { return name == x.name; })) {
      throw PackError("no generator named \"" + name + "\"");
    }
  }
  // Walks the table and not the selection: {"sounds", "areas"} still runs areas first, and a name
  // given twice runs once.
  for (const Generator& g : generators()) {
    if (only.empty() || std::find(only.begin(), only.end(), g.name) != only.end()) g.run(pack);
  }
}

}  // namespace standin
