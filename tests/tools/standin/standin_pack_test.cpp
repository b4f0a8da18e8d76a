// The stand-in pack read back by the game's own readers: the area records
// through the entry's aliases, the atlases through TextureAtlas and the
// texture cache, the grids through the area table's AreaExamineData, the
// sounds through the mixer's MP3 decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "framework/screens/area/area_vrim_data.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "library/texture/texture_cache.h"
#include "library/vrim/export/vrim_formatter.h"
#include "library/vrim/player/state/vrim_player_button_state.h"
#include "library/vrim/player/state/vrim_player_timeline_state.h"
#include "library/vrim/player/vrim_player.h"
#include "runtime/amf/amf.h"
#include "runtime/gpu/atlas.h"
#include "runtime/sound/source.h"
#include "tests/tools/standin/standin_fixture.h"
#include "tools/standin/area_art.h"

namespace {

using namespace zmtest;
using standin::Layer;
using standin::Place;

// These tests read the pack's files through the game's readers and hold them against the area
// tables and the places derived from them. An area's record gives its layer clips, its atlases
// give the textures, and the two meet where a layer's image ids are looked up under the layer's
// prefix. Grids, sounds and the manifest are checked on their own. A layer may be null when the
// area has no use for it, and a file that fails to load is reported, so tests assert a record
// before reading its layers.
class StandinPack : public StandinFixture {
 protected:
  StandinPack() : areas(std::make_shared<ZMAreas>()), places(standin::placesOf(*areas)) {}

  // The name is both folder and file prefix, and callers append the rest: an area named pier gives
  // img/areas/pier/pier, and its record is img/areas/pier/pierVrim.amf.
  static std::string stem(const Area& a) { return "img/areas/" + a.name + "/" + a.name; }
  // Null when the bytes do not decode. No failure is recorded here, so each caller asserts the
  // result.
  std::shared_ptr<AreaVrimData> record(const Area& a) {
    auto r = rt::amf::decodeAs<AreaVrimData>(bytesOf(stem(a) + "Vrim.amf"), {.source = a.name});
    return r ? *r : nullptr;
  }
  static std::shared_ptr<VrimClip> clipOf(const AreaVrimData& r, Layer l) {
    // The enum value is the index, so this order must match the order of Layer. A changed enum
    // would hand out the wrong clip without any error.
    const std::shared_ptr<VrimClip> clips[] = {r.back, r.anim, r.char_, r.game, r.hint, r.move, r.menu};
    return clips[static_cast<int>(l)];
  }
  // The caches of the atlases the place's screen type reads, by atlas name;
  // an atlas that does not load is a failure and left out.
  std::map<std::string, std::shared_ptr<TextureCache>> cachesOf(const Area& a) {
    std::map<std::string, std::shared_ptr<TextureCache>> caches;
    for (const std::string& name : standin::atlasesRead(a.screenType)) {
      const std::string file = stem(a) + name;
      std::string error;
      auto atlas =
          rt::gpu::TextureAtlas::load(bytesOf(file + ".png"), file + ".png",
                                      AssetManager::getStringFromBytes(file + ".xml"), file + ".xml", &error);
      // Going on after a failure reports every broken atlas of the area in one run. The map then
      // has fewer entries than names, which callers must check before they use at().
      if (!atlas) {
        ADD_FAILURE() << file << ": " << error;
        continue;
      }
      caches[name] = std::make_shared<TextureCache>(atlas, std::vector<std::string>{"b", "a", "f"});
    }
    return caches;
  }
  // The result of the search is dereferenced unchecked, so the id must belong to one of the
  // places. The reference points into the fixture's vector.
  const Place& placeOf(std::uint32_t id) const {
    return *std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.area->id == id; });
  }

  // Must stay declared before places: members are initialised in this order, and places is built
  // from *areas.
  std::shared_ptr<ZMAreas> areas;
  std::vector<Place> places;
};

// Every image id a clip draws: image layers of every timeline frame and the
// three looks of every button.
std::set<int> imagesOf(const VrimClip& clip) {
  std::set<int> ids;
  for (const auto& t : clip.timelineLibrary) {
    for (const auto& f : t->frames) {
      // Entries of the frame list can be null, so they are skipped before their layers are read.
      if (!f) continue;
      for (const auto& l : f->layers) {
        // Layers that hold a timeline or a button need no descent, because the loops go through
        // the whole libraries and reach those items there.
        if (l->type == VrimLayer::IMAGE) ids.insert(l->libraryID);
      }
    }
  }
  for (const auto& b : clip.buttonLibrary) {
    for (const auto& l : {b->upFrameLayer, b->overFrameLayer, b->downFrameLayer}) ids.insert(l->libraryID);
  }
  return ids;
}

TEST_F(StandinPack, holdsARecordForEveryPlaceWithTheLayersItsRowCalls) {
  ASSERT_EQ(places.size(), 38u);
  for (const Place& p : places) {
    SCOPED_TRACE(p.area->name);
    auto r = record(*p.area);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->back);
    EXPECT_TRUE(r->anim);
    EXPECT_TRUE(r->menu);
    // Comparing the two conditions checks both directions: a layer without rows in the table fails
    // just like rows without a layer.
    EXPECT_EQ(r->char_ != nullptr, !p.area->characterNames.empty());
    EXPECT_EQ(r->hint != nullptr, !p.area->hintsExamines.empty());
    EXPECT_EQ(r->move != nullptr, !p.area->pathsAll.empty());
  }
}

TEST_F(StandinPack, layersCarryTheInstancePathsTheAreaScreenReads) {
  for (const Place& p : places) {
    SCOPED_TRACE(p.area->name);
    auto r = record(*p.area);
    ASSERT_TRUE(r);
    VrimPlayer back(r->back);
    // The cast checks the kind as well as the path: a state that is missing or is not a timeline
    // gives null.
    auto* fog = dynamic_cast<VrimPlayerTimelineState*>(back.getState("fog"));
    ASSERT_TRUE(fog);
    EXPECT_GT(fog->totalFrames, 1);
    if (r->char_) {
      VrimPlayer chars(r->char_);
      for (const auto& name : p.area->characterNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(dynamic_cast<VrimPlayerTimelineState*>(chars.getState(name)));
        // Jumping and then reading the frame back shows that the character's timeline really
        // reaches frame 40.
        EXPECT_TRUE(chars.stopAtFrame(40, name));
        EXPECT_EQ(chars.getCurrentFrame(name), 40);
        // Idle on frame 1, another picture when tapped on frame 40.
        const auto t = VrimFormatter::getTimelineFromPath(name, *r->char_);
        ASSERT_TRUE(t);
        const VrimFrame* idle = t->frameAt(1);
        const VrimFrame* tapped = t->frameAt(40);
        // Guards the layers[0] below, which must not be read on a missing or empty frame.
        ASSERT_TRUE(idle && tapped && !idle->layers.empty() && !tapped->layers.empty());
        EXPECT_NE(idle->layers[0]->libraryID, tapped->layers[0]->libraryID);
      }
    }
    if (r->hint) {
      VrimPlayer hint(r->hint);
      const std::size_t n = p.area->hintsExamines.size();
      for (std::size_t i = 1; i <= n; ++i) EXPECT_TRUE(hint.contains("hint" + std::to_string(i))) << i;
      // Pins the count: with three hints, hint1 to hint3 exist and hint4 does not.
      EXPECT_FALSE(hint.contains("hint" + std::to_string(n + 1)));
    }
    if (r->move) {
      VrimPlayer move(r->move);
      for (std::uint32_t id : p.area->pathsAll) {
        const auto next = areas->byID(id);
        // A move button is found by the name of the area it leads to, so it must match the table's
        // name exactly.
        EXPECT_TRUE(dynamic_cast<VrimPlayerButtonState*>(move.getState(next->name))) << next->name;
      }
    }
    VrimPlayer menu(r->menu);
    for (const char* button : {"caseFiles", "options"}) {
      EXPECT_TRUE(dynamic_cast<VrimPlayerButtonState*>(menu.getState(button))) << button;
    }
    EXPECT_TRUE(menu.contains("title"));
    // The map button and the walk control belong only to areas with paths; the title is needed
    // everywhere.
    EXPECT_EQ(menu.contains("map"), !p.area->pathsAll.empty());
    if (!p.area->pathsAll.empty()) {
      for (int frame : {1, 2}) {
        // The mode is set before the dotted path is read, so inner and its back are shown to exist
        // on both frames of walk.
        menu.stopAtFrame(frame, "walk");
        auto* inner = dynamic_cast<VrimPlayerTimelineState*>(menu.getState("walk.inner"));
        ASSERT_TRUE(inner) << frame;
        EXPECT_EQ(inner->totalFrames, 3);
        EXPECT_TRUE(menu.contains("walk.inner.back")) << frame;
      }
    }
  }
}

// Close-ups and puzzles lead back to their area; the ending's two puzzles
// must not, since the ending waits below them.
TEST_F(StandinPack, menuBarsCarryABackButtonWhereOneLeadsSomewhereSafe) {
  // The rows cover both answers: areas and the ending's puzzles without the button, close-ups and
  // other puzzles with it.
  const struct {
    std::uint32_t id;
    bool back;
  } cases[] = {
      {ZMAreas::ID_AREA_A_Dock, false},      {ZMAreas::ID_AREA_N_Museum, false},
      {ZMAreas::ID_CLOSEUP_Cart, true},      {ZMAreas::ID_CLOSEUP_Desk, true},
      {ZMAreas::ID_MINIGAME_Bin, true},      {ZMAreas::ID_CHALGAME_Sally, true},
      {ZMAreas::ID_MINIGAME_Costume, false}, {ZMAreas::ID_MINIGAME_Sound, false},
  };
  for (const auto& c : cases) {
    const Area& a = *placeOf(c.id).area;
    auto r = record(a);
    ASSERT_TRUE(r) << a.name;
    VrimPlayer menu(r->menu);
    // A missing state and one of another kind both cast to null, so either counts as having no
    // button.
    EXPECT_EQ(dynamic_cast<VrimPlayerButtonState*>(menu.getState("backButton")) != nullptr, c.back) << a.name;
  }
}

// Where every image a timeline draws lands, on any of its frames and those
// of the timelines and buttons it holds, under `placed`: the smallest
// rectangle that holds them all, united into `out`.
void drawnBounds(const VrimClip& clip, const VrimTimeline& timeline, const rt::Matrix& placed,
                 const TextureCache& cache, const char* prefix, std::optional<rt::Rectangle>& out,
                 int depth = 0) {
  // A fatal assert returns from this call only, and needs a void function, which is why the result
  // travels through out. The limit ends the recursion if a timeline contains itself.
  ASSERT_LT(depth, 16) << "timelines nested in a circle";
  auto addImage = [&](const VrimLayer& l, const rt::Matrix& m) {
    const auto texture = cache.getTexture(prefix, l.libraryID);
    // An image without a texture adds nothing to the bounds; the atlas test is the one that fails
    // for it.
    if (!texture) return;
    const double w = texture->width(), h = texture->height();
    // All four corners are needed, because a rotated or flipped matrix can make any of them the
    // outermost.
    for (const rt::Point corner : {rt::Point{0, 0}, rt::Point{w, 0}, rt::Point{0, h}, rt::Point{w, h}}) {
      // The pivot is taken off in the image's own coordinates, before the matrix places it.
      const rt::Point p = m.transform({corner.x - l.pivotX, corner.y - l.pivotY});
      // The first corner starts an empty rectangle at itself, so the origin is not counted by
      // accident. After (10, 20), the corner (-5, 30) gives x -5, y 20, width 15, height 10.
      if (!out) out = rt::Rectangle{p.x, p.y, 0, 0};
      const double x0 = std::min(out->x, p.x), y0 = std::min(out->y, p.y);
      const double x1 = std::max(out->x + out->width, p.x), y1 = std::max(out->y + out->height, p.y);
      out = rt::Rectangle{x0, y0, x1 - x0, y1 - y0};
    }
  };
  for (const auto& frame : timeline.frames) {
    if (!frame) continue;
    for (const auto& l : frame->layers) {
      // The layer's own matrix applies first and the parent's placement after it; swapping them
      // would move nested images wrongly.
      const rt::Matrix m = rt::Matrix::followedBy(l->matrix, placed);
      if (l->type == VrimLayer::IMAGE) addImage(*l, m);
      if (l->type == VrimLayer::TIMELINE) {
        if (const VrimTimeline* t = clip.timelineAt(l->libraryID))
          drawnBounds(clip, *t, m, cache, prefix, out, depth + 1);
      }
      // All three looks are united although a button shows one at a time, so a larger pressed look
      // cannot slip past the limits.
      if (l->type == VrimLayer::BUTTON) {
        if (const VrimButton* b = clip.buttonAt(l->libraryID))
          for (const auto& look : {b->upFrameLayer, b->overFrameLayer, b->downFrameLayer})
            if (look) addImage(*look, rt::Matrix::followedBy(look->matrix, m));
      }
    }
  }
}

// The bar is authored for a viewport 1024 x 768 and moved in on shorter
// screens: whatever it draws, in either walk mode, lies inside that.
TEST_F(StandinPack, menuBarsDrawEverythingInsideTheScreen) {
  for (const Place& p : places) {
    SCOPED_TRACE(p.area->name);
    auto r = record(*p.area);
    ASSERT_TRUE(r && r->menu && r->menu->mainTimeline());
    const auto caches = cachesOf(*p.area);
    const auto cache = caches.find(standin::atlasOf(p.area->screenType, Layer::Menu));
    // cachesOf leaves out an atlas that failed to load, so the entry may be absent and is checked
    // before it is dereferenced.
    ASSERT_NE(cache, caches.end());
    std::optional<rt::Rectangle> drawn;
    drawnBounds(*r->menu, *r->menu->mainTimeline(), r->menu->originalTransform, *cache->second,
                standin::prefixOf(Layer::Menu), drawn);
    // Without this, a bar that draws nothing would leave the optional empty for the reads below.
    ASSERT_TRUE(drawn);
    // The origin is the middle of the screen, so 1024 x 768 runs from -512 to 512 and from -384 to
    // 384.
    EXPECT_GE(drawn->x, -512);
    EXPECT_LE(drawn->x + drawn->width, 512);
    EXPECT_GE(drawn->y, -384);
    EXPECT_LE(drawn->y + drawn->height, 384);
  }
}

TEST_F(StandinPack, atlasesLoadAndServeEveryImageTheirLayersDraw) {
  for (const Place& p : places) {
    SCOPED_TRACE(p.area->name);
    auto r = record(*p.area);
    ASSERT_TRUE(r);
    const auto caches = cachesOf(*p.area);
    // Equal counts mean that no atlas was left out, which the at() calls below depend on.
    ASSERT_EQ(caches.size(), standin::atlasesRead(p.area->screenType).size());
    for (Layer l : standin::kLayers) {
      const auto clip = clipOf(*r, l);
      // Layers the area does not have are null and draw nothing.
      if (!clip) continue;
      const auto& cache = caches.at(standin::atlasOf(p.area->screenType, l));
      for (int id : imagesOf(*clip)) {
        EXPECT_TRUE(cache->getTexture(standin::prefixOf(l), id)) << standin::memberOf(l) << " " << id;
      }
    }
    // The scenery covers the tallest viewport.
    const auto scene = caches.at("Back")->getTexture("b", 0);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->width(), 1024);
    EXPECT_EQ(scene->height(), 768);
  }
}

TEST_F(StandinPack, gridsOpenEachHotspotsPagesOverItAndNotBesideIt) {
  for (const Place& p : places) {
    SCOPED_TRACE(p.area->name);
    const auto& grid = p.area->examineData;
    ASSERT_TRUE(grid);
    const auto layout = standin::layoutScene(p);
    // Hotspots are matched by index from here on, so the two lists must have the same length.
    ASSERT_EQ(layout.hotspots.size(), p.hotspots.size());
    for (std::size_t i = 0; i < layout.hotspots.size(); ++i) {
      const rt::Rectangle& h = layout.hotspots[i];
      const double cx = h.x + h.width / 2, cy = h.y + h.height / 2;
      // Taps at the centre and 5 units inside two opposite corners. A hotspot from x 100 to 140 is
      // tried at 120, 105 and 135.
      for (auto [x, y] : {std::pair{cx, cy}, {h.x + 5, h.y + 5}, {h.right() - 5, h.bottom() - 5}}) {
        const auto* pages = grid->getFrames(x, y);
        ASSERT_TRUE(pages) << "hotspot " << i + 1 << " at " << x << ", " << y;
        EXPECT_EQ(*pages, p.hotspots[i]);
      }
      // Six units outside the middle of each side, so 94 and 146 for that same hotspot. A
      // neighbour's pages may open there, so only this hotspot's own pages are ruled out.
      for (auto [x, y] : {std::pair{h.x - 6, cy}, {h.right() + 6, cy}, {cx, h.y - 6}, {cx, h.bottom() + 6}}) {
        const auto* pages = grid->getFrames(x, y);
        EXPECT_TRUE(!pages || *pages != p.hotspots[i])
            << "beside hotspot " << i + 1 << " at " << x << ", " << y;
      }
    }
    // Where the whole scene is the hotspot, even this corner would open pages. The point lies 12
    // and 14 units in from the corner at (-512, -384).
    if (!p.wholeScene) {
      EXPECT_FALSE(grid->getFrames(-500, -370)) << "a corner of the scene";
    }
  }
}

// What the case needs of the hotspots: pages no script opens must be
// tappable, pages whose handler opens a puzzle every time must not be, and
// the scripts that react to a tap know the hotspot by its first page.
TEST_F(StandinPack, hotspotsGiveThePagesTheCaseNeedsAndKeepHandlerPagesOff) {
  using A = ZMAreas;
  // The lists are a minimum: a hotspot may offer further pages without failing, unless neverTapped
  // names them.
  const std::map<std::uint32_t, std::vector<std::uint32_t>> tappable{
      {A::ID_AREA_A_Dock, {11}},
      {A::ID_AREA_B_Entrance, {1, 2, 3}},
      {A::ID_AREA_C_Crossroads, {1, 5}},
      {A::ID_AREA_D_Protest, {1, 2, 4, 5}},
      {A::ID_AREA_E_Clearing, {1, 2, 4}},
      {A::ID_AREA_F_Path, {1, 10}},
      {A::ID_AREA_G_Woods, {1, 2, 6}},
      {A::ID_AREA_H_Bridge, {2}},
      {A::ID_AREA_I_Cafe, {1, 2, 3, 4, 5, 13}},
      {A::ID_AREA_J_Giftshop, {1, 2, 3, 4}},
      {A::ID_AREA_K_Treehouse, {1, 2, 3, 4}},
      {A::ID_AREA_L_Outside_Office, {1, 2, 3, 5, 7, 9, 13, 14}},
      {A::ID_AREA_M_Office, {1, 2, 3, 4, 9, 14, 17, 18, 20, 24}},
      {A::ID_AREA_N_Museum, {1, 4, 5, 6, 7, 8, 9, 14, 24}},
      {A::ID_CLOSEUP_Cart, {1, 12}},
      {A::ID_CLOSEUP_Tent, {1}},
      {A::ID_CLOSEUP_Poster, {1}},
      {A::ID_MINIGAME_Padlock, {6}},
  };
  const std::map<std::uint32_t, std::vector<std::uint32_t>> neverTapped{
      {A::ID_AREA_B_Entrance, {11}},
      {A::ID_AREA_C_Crossroads, {12}},
      {A::ID_AREA_H_Bridge, {6}},
      {A::ID_AREA_L_Outside_Office, {11}},
  };
  const struct {
    std::uint32_t id;
    std::uint32_t first;
  } firstPages[] = {{A::ID_AREA_D_Protest, 3}, {A::ID_AREA_L_Outside_Office, 9}, {A::ID_AREA_M_Office, 24}};
  // Finds the page at any position in a hotspot's list, since later pages are reached by leafing
  // on from the first.
  auto onHotspot = [](const Place& p, std::uint32_t page) {
    return std::any_of(p.hotspots.begin(), p.hotspots.end(), [&](const auto& pages) {
      return std::find(pages.begin(), pages.end(), page) != pages.end();
    });
  };
  for (const auto& [id, pages] : tappable) {
    for (std::uint32_t page : pages) EXPECT_TRUE(onHotspot(placeOf(id), page)) << id << " page " << page;
  }
  for (const auto& [id, pages] : neverTapped) {
    for (std::uint32_t page : pages) EXPECT_FALSE(onHotspot(placeOf(id), page)) << id << " page " << page;
  }
  for (const auto& c : firstPages) {
    const auto& hs = placeOf(c.id).hotspots;
    EXPECT_TRUE(
        std::any_of(hs.begin(), hs.end(), [&](const auto& pages) { return pages.front() == c.first; }))
        << c.id << " has no hotspot that starts at page " << c.first;
  }
  // The cart's video replaces the screen when page 12 is left, so 12 ends its box.
  for (const auto& pages : placeOf(A::ID_CLOSEUP_Cart).hotspots) {
    const auto at = std::find(pages.begin(), pages.end(), 12u);
    // A box without page 12 is simply passed over; the tappable table above already requires that
    // one of the cart's boxes has it.
    if (at != pages.end()) {
      EXPECT_EQ(at + 1, pages.end());
    }
  }
}

TEST_F(StandinPack, everySoundTheTablesNameDecodesAndEachKindSoundsApart) {
  auto decodes = [&](const std::string& path) {
    auto sound = rt::sound::makeMp3Sound(bytesOf(path));
    if (!sound || sound->lengthMs() < 100) return false;
    // Not silence: some sample of the first 0.2 s is well above the floor.
    std::vector<float> out(2 * 8820);
    // 8820 frames are 0.2 s at 44100 Hz, with two floats to a frame. The result counts frames, so
    // the search covers 2 * n samples and stops where a shorter read ended.
    const std::size_t n = sound->open()->read(out.data(), 8820);
    return std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(2 * n),
                       [](float v) { return std::abs(v) > 0.05f; });
  };
  auto pathsOf = [](const AudioList& table) {
    std::vector<std::string> out;
    for (const auto& [id, entry] : table.audio()) {
      // Table entries can hold something other than a single path; those are left out of the list.
      if (const auto* p = std::get_if<std::string>(&entry)) out.push_back(*p);
    }
    return out;
  };
  std::vector<std::string> walking;
  for (const Place& p : places) {
    for (const auto& [to, path] : p.area->pathAudio) walking.push_back(path);
  }
  // unique drops only neighbouring duplicates, so the sort has to come first. Several paths may
  // share one walking sound.
  std::sort(walking.begin(), walking.end());
  walking.erase(std::unique(walking.begin(), walking.end()), walking.end());
  const std::vector<std::pair<const char*, std::vector<std::string>>> kinds{
      {"music", pathsOf(ZMMusic())}, {"ambience", pathsOf(ZMEnvironment())}, {"walking", walking}};
  for (const auto& [kind, paths] : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_FALSE(paths.empty());
    std::set<std::vector<std::uint8_t>> distinct;
    // A table may name one file twice. Reducing the paths to a set first keeps that from counting
    // as two files with the same sound.
    std::set<std::string> files(paths.begin(), paths.end());
    for (const auto& path : files) {
      EXPECT_TRUE(decodes(path)) << path;
      distinct.insert(bytesOf(path));
    }
    // Whole file contents are compared: three files of which two are identical give 2 against 3.
    EXPECT_EQ(distinct.size(), files.size()) << "two files of a kind are the same sound";
  }
  // Effects only have to decode; unlike the kinds above, two of them may be the same sound.
  for (const auto& path : pathsOf(ZMSfx())) EXPECT_TRUE(decodes(path)) << path;
  std::size_t clips = 0;
  for (const Place& p : places) {
    for (const auto& clip : p.area->examineAudio) {
      // An empty name stands for no clip, so there is no file to look for.
      if (clip.empty()) continue;
      ++clips;
      EXPECT_TRUE(decodes(p.area->examineAudioPath + clip + ".mp3")) << p.area->examineAudioPath << clip;
    }
  }
  // Guards against an empty pass: if the tables named no clips, the loop above would check
  // nothing.
  EXPECT_GT(clips, 0u);
}

TEST_F(StandinPack, manifestListsExactlyTheFilesOfThePack) {
  std::set<std::string> listed, found;
  std::ifstream in(standinPack() / standin::Pack::kManifest);
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines starting with # are not entries.
    if (!line.empty() && line[0] != '#') listed.insert(line);
  }
  for (const auto& e : fs::recursive_directory_iterator(standinPack())) {
    if (e.is_regular_file()) found.insert(fs::relative(e.path(), standinPack()).string());
  }
  // The manifest does not list itself, so it is taken out before the comparison. An unreadable
  // manifest leaves listed empty and fails against any files found.
  found.erase(standin::Pack::kManifest);
  EXPECT_EQ(listed, found);
}

}  // namespace
