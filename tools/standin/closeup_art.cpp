// The close-ups' and the photo and sound puzzles' files: the game layers of
// the desk, the photo and the sound puzzle (drawn into their places' atlases
// by the areas generator) and their sounds. The cart's video is one of the
// cutscenes of the videos generator.
//
// Sections: the desk; the photo; the sound puzzle; the generator.
#include "tools/standin/closeup_art.h"

#include <cairo.h>

#include <string>
#include <vector>

#include "game/screens/closeups/closeup_screens.h"
#include "game/screens/clues/film_footage_clue.h"
#include "game/screens/minigames/photo_minigame.h"
#include "game/screens/minigames/sound_minigame.h"
#include "game/zm_areas.h"
#include "tools/standin/clip_builder.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

// Cards and papers carry light text.
const Colour kCard{0.30, 0.24, 0.20};
const Colour kInk{0.20, 0.17, 0.15};

// The part of the path after its last dot ("papers.paper1" → "paper1").
std::string leafOf(const std::string& path) { return path.substr(path.rfind('.') + 1); }

// "pages 3–10" of a list of consecutive pages.
std::string pagesText(const std::vector<std::uint32_t>& pages) {
  if (pages.size() == 1) return "page " + std::to_string(pages.front());
  return "pages " + std::to_string(pages.front()) + "-" + std::to_string(pages.back());
}

}  // namespace

// ---- The desk.

std::shared_ptr<VrimClip> deskLayer(const std::function<int(PicturePtr)>& add) {
  struct Spot {
    int w, h;
    double x, y;
  };
  // The letter, the card and the note, and the papers over them (the
  // fourth lies over the letter's corner).
  const Spot under[] = {{340, 250, -330, -200}, {230, 150, 80, -190}, {260, 180, 60, 40}};
  const Spot papers[] = {
      {380, 290, -350, -220}, {260, 180, 65, -205}, {290, 210, 45, 25}, {250, 170, -380, 60}};
  ClipBuilder b;
  const auto& readings = DeskCloseup::readings();
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const std::string name = readings[i].path;
    const Spot& s = under[i];
    const int id = add(paintCard(s.w, s.h, kCard, {name, pagesText(readings[i].pages)}));
    b.image(ClipBuilder::kMain, 1, id, name, s.x, s.y);
  }
  const int stack = b.timeline(1);
  for (int n = 1; n <= DeskCloseup::kPapers; ++n) {
    const Spot& s = papers[n - 1];
    const int id =
        add(paintCard(s.w, s.h, hsv(0.11, 0.25, 0.55), {"Paper " + std::to_string(n), "drag it aside"}));
    b.image(stack, 1, id, leafOf(DeskCloseup::paperPath(n)), s.x, s.y);
  }
  const std::string path = DeskCloseup::paperPath(1);
  b.child(ClipBuilder::kMain, 1, stack, path.substr(0, path.rfind('.')));
  return b.finish();
}

// ---- The photo.

namespace {

constexpr int kPieceSide = 100;
constexpr double kPhotoLeft = -kPieceSide * PhotoMinigame::kColumns / 2.0;
constexpr double kPhotoTop = -kPieceSide;
// A piece is said to be where its middle is.
constexpr double kPieceMiddle = kPieceSide / 2.0;

// The whole photograph: two hunters by a lake under a pale sky.
PicturePtr paintPhoto(int width, int height) {
  auto p = std::make_unique<Picture>(width, height);
  cairo_t* cr = p->cr();
  auto fill = [cr](Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); };
  fill(hsv(0.58, 0.25, 0.85));
  cairo_paint(cr);
  fill(hsv(0.30, 0.35, 0.45));
  cairo_rectangle(cr, 0, height * 0.55, width, height * 0.45);
  cairo_fill(cr);
  fill(hsv(0.58, 0.45, 0.55));
  cairo_arc(cr, width * 0.75, height * 0.8, height * 0.25, 0, 2 * M_PI);
  cairo_fill(cr);
  for (int i = 0; i < 2; ++i) {
    const double x = width * (0.2 + 0.2 * i);
    fill(kInk);
    cairo_rectangle(cr, x, height * 0.35, 26, 80);
    cairo_fill(cr);
    cairo_arc(cr, x + 13, height * 0.3, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x + 20, height * 0.45);
    cairo_line_to(cr, x + 70, height * 0.2);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  auto label = paintLabel(width, 40, "hunting photo", kInk);
  cairo_set_source_surface(cr, label->surface(), 0, height - 44);
  cairo_paint(cr);
  cairo_surface_flush(p->surface());
  return p;
}

// The piece at (column, row) of the photo, with a light edge.
PicturePtr cutPiece(const Picture& photo, int column, int row) {
  auto piece = std::make_unique<Picture>(kPieceSide, kPieceSide);
  cairo_t* cr = piece->cr();
  cairo_set_source_surface(cr, photo.surface(), -column * kPieceSide, -row * kPieceSide);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 1, 1, kPieceSide - 2, kPieceSide - 2);
  cairo_stroke(cr);
  cairo_surface_flush(piece->surface());
  return piece;
}

}  // namespace

rt::Rectangle photoPieceRect(int n) {
  const int column = (n - 1) % PhotoMinigame::kColumns, row = (n - 1) / PhotoMinigame::kColumns;
  return {kPhotoLeft + column * kPieceSide, kPhotoTop + row * kPieceSide, kPieceSide, kPieceSide};
}

std::shared_ptr<VrimClip> photoLayer(const std::function<int(PicturePtr)>& add) {
  const int rows = PhotoMinigame::kPieces / PhotoMinigame::kColumns;
  const auto photo = paintPhoto(kPieceSide * PhotoMinigame::kColumns, kPieceSide * rows);
  ClipBuilder b;
  for (int n = 1; n <= PhotoMinigame::kPieces; ++n) {
    const rt::Rectangle r = photoPieceRect(n);
    const int column = static_cast<int>((r.x - kPhotoLeft) / kPieceSide),
              row = static_cast<int>((r.y - kPhotoTop) / kPieceSide);
    b.pivotedImage(ClipBuilder::kMain, 1, add(cutPiece(*photo, column, row)), PhotoMinigame::piecePath(n),
                   r.x + kPieceMiddle, r.y + kPieceMiddle, kPieceMiddle, kPieceMiddle);
  }
  return b.finish();
}

// ---- The sound puzzle.

namespace {

constexpr int kCardW = 300, kCardH = 56;
constexpr int kButtonW = 170, kButtonH = 52;
constexpr double kButtonX = 230;

}  // namespace

// A card is said to be at the middle of its left edge.
rt::Rectangle soundCardRect(int slot) {
  return {SoundMinigame::kCardX, SoundMinigame::posToY(slot) - kCardH / 2.0, kCardW, kCardH};
}

std::shared_ptr<VrimClip> soundLayer(const std::function<int(PicturePtr)>& add) {
  ClipBuilder b;
  const auto& sounds = FilmFootageClue::kSounds;
  for (int s = 0; s < SoundMinigame::kCards; ++s) {
    const double y = soundCardRect(s).y;
    const int slot = add(paintPlate(kCardW + 12, kCardH + 8, hsv(0.6, 0.1, 0.35), "", "", 0));
    b.image(ClipBuilder::kMain, 1, slot, "slot" + std::to_string(s + 1), SoundMinigame::kCardX - 6, y - 4,
            false);
    const int number = add(paintLabel(40, kCardH, std::to_string(s + 1), Colour{1, 1, 1}));
    b.image(ClipBuilder::kMain, 1, number, "slotNumber" + std::to_string(s + 1), SoundMinigame::kCardX - 50,
            y, false);
  }
  // Card n describes the n-th sound of the film, so the solved order is
  // the order of the buttons.
  for (int n = 1; n <= SoundMinigame::kCards; ++n) {
    const auto& sound = sounds[static_cast<std::size_t>(n - 1)];
    const int card =
        add(paintCard(kCardW, kCardH, kCard, {"Card " + std::to_string(n) + ": the " + sound.sound}));
    const rt::Rectangle r = soundCardRect(SoundMinigame::kStartSlots[static_cast<std::size_t>(n - 1)]);
    b.pivotedImage(ClipBuilder::kMain, 1, card, SoundMinigame::cardPath(n), r.x, r.y + kCardH / 2.0, 0,
                   kCardH / 2.0);
  }
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    int looks[3];
    for (int look = 0; look < 3; ++look)
      looks[look] = add(paintPlate(kButtonW, kButtonH, hsv(0.08, 0.5, 0.6), sounds[i].sound, "play", look));
    b.button(ClipBuilder::kMain, 1, b.buttonSymbol(looks[0], looks[1], looks[2]), sounds[i].button, kButtonX,
             SoundMinigame::posToY(static_cast<int>(i)) - kButtonH / 2.0);
  }
  return b.finish();
}

// ---- The generator.

std::vector<GameLayerArt> closeupLayers() {
  return {{ZMAreas::ID_CLOSEUP_Desk, deskLayer},
          {ZMAreas::ID_MINIGAME_Photo, photoLayer},
          {ZMAreas::ID_MINIGAME_Sound, soundLayer}};
}

void writeCloseups(Pack& pack) {
  std::vector<ToneJob> jobs;
  for (const auto& s : FilmFootageClue::kSounds)
    jobs.push_back({FilmFootageClue::soundPath(s), effectTune(jobs.size())});
  for (int n = 1; n <= PhotoMinigame::kDropSounds; ++n)
    jobs.push_back({PhotoMinigame::dropSoundPath(n), effectTune(jobs.size())});
  for (int n = 1; n <= DeskCloseup::kPaperSounds; ++n)
    jobs.push_back({DeskCloseup::paperSoundPath(n), effectTune(jobs.size())});
  writeTunes(pack, jobs);
}

}  // namespace standin
