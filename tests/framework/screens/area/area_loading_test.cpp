// Loading an area: the atlases each screen type reads, the cache and the
// prefix every layer draws with, null clips, and missing or damaged files.
#include <gtest/gtest.h>

#include "tests/framework/screens/area/area_screen_fixture.h"

namespace zmtest {
namespace {

// These tests change the dock's files or its type, push the screen and check what was read, built
// or refused. The file source notes which paths are asked for, so a test can tell a file that was
// not needed from one that failed. Files must be written or spoiled before the push, because
// reading happens on arrival. A good load ends in layers that draw from texture caches; a bad one
// drops everything read so far and hands control back to the screen below. Helpers map an atlas
// name to the screen's fields, so that tables can say where a layer draws from.
std::string joined(const rt::TraceCapture& traces) {
  std::string out;
  for (const auto& line : traces.lines()) out += line + "\n";
  return out;
}

// Names for the tables: which of the screen's atlas and cache fields a layer is expected to use.
enum Atlas { BACK, ANIM, FORE, NONE };

const std::shared_ptr<TextureCache>& cacheOf(const TestArea& s, Atlas a) {
  // Static because the function returns a reference; a local empty pointer would be gone by the
  // time the caller reads it.
  static const std::shared_ptr<TextureCache> none;
  return a == BACK ? s._backCache : a == ANIM ? s._animCache : a == FORE ? s._foreCache : none;
}
const std::shared_ptr<rt::gpu::TextureAtlas>& atlasOf(const TestArea& s, Atlas a) {
  // Static for the same reason as in cacheOf().
  static const std::shared_ptr<rt::gpu::TextureAtlas> none;
  return a == BACK ? s._backAtlas : a == ANIM ? s._animAtlas : a == FORE ? s._foreAtlas : none;
}

class AreaLoading : public AreaScreenTest {};

TEST_F(AreaLoading, eachScreenTypeReadsItsAtlasesAndEachLayerDrawsFromItsCacheWithItsPrefix) {
  struct Row {
    std::int32_t type;
    bool readsAnim, readsFore;
    Atlas animFrom, restFrom;
  };
  // animFrom is the source of the animation layer, restFrom that of the character, game, hint,
  // move and menu layers. In TYPE_ANIM_IN_FORE, for example, no Anim file is read and the gull
  // comes from the fore atlas.
  const Row rows[] = {
      {AreaScreen::TYPE_ALL_IN_ONE, false, false, BACK, BACK},
      {AreaScreen::TYPE_SEPARATE, true, true, ANIM, FORE},
      {AreaScreen::TYPE_ANIM_IN_BACK, false, true, BACK, FORE},
      {AreaScreen::TYPE_ANIM_IN_FORE, false, true, FORE, FORE},
      {AreaScreen::TYPE_FORE_IN_BACK, true, false, ANIM, BACK},
  };
  const std::string stem = "img/areas/dock/dock";
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    // Forget the reads of the previous type, or a file it needed would count for this one.
    files->asked.clear();
    auto screen = dock(row.type);
    push(screen);
    ASSERT_TRUE(screen->isRunning);

    EXPECT_TRUE(files->wasAsked(stem + "Back.png"));
    EXPECT_EQ(files->wasAsked(stem + "Anim.png"), row.readsAnim);
    EXPECT_EQ(files->wasAsked(stem + "Anim.xml"), row.readsAnim);
    EXPECT_EQ(files->wasAsked(stem + "Fore.png"), row.readsFore);
    EXPECT_EQ(files->wasAsked(stem + "Fore.xml"), row.readsFore);
    EXPECT_EQ(screen->_animAtlas != nullptr, row.readsAnim);
    EXPECT_EQ(screen->_foreAtlas != nullptr, row.readsFore);
    // A type may leave some caches unset; those that exist must be bound to their own atlas and
    // not to a neighbour's.
    for (Atlas a : {BACK, ANIM, FORE}) {
      if (cacheOf(*screen, a)) {
        EXPECT_EQ(cacheOf(*screen, a)->textureAtlas, atlasOf(*screen, a));
      }
    }

    // Each layer, the image it draws, its id, and the atlas and prefix it
    // must come from.
    struct Drawn {
      std::shared_ptr<VrimPlayer> player;
      const char* path;
      int id;
      Atlas from;
      const char* prefix;
    };
    // The prefix belongs to the layer and stays the same whichever atlas is used. In
    // TYPE_ALL_IN_ONE the scene, the gull and Sally's body all have id 1 in one cache, and only
    // "b", "a" and "f" keep them apart.
    const Drawn drawn[] = {
        {screen->_backPlayer, "scene", 1, BACK, "b"},
        {screen->_animPlayer, "gull", 1, row.animFrom, "a"},
        {screen->_charPlayer, "sally.body", 1, row.restFrom, "f"},
        {screen->_gamePlayer, "part", 3, row.restFrom, "f"},
        {screen->_hintPlayer, "hint1.spark", 4, row.restFrom, "f"},
        {screen->_movePlayer, "area1.up", 5, row.restFrom, "f"},
        {screen->_menuPlayer, "title", 7, row.restFrom, "f"},
    };
    for (const Drawn& d : drawn) {
      SCOPED_TRACE(d.path);
      // Fatal, because the lines below go through the pointer.
      ASSERT_TRUE(d.player);
      EXPECT_EQ(d.player->getTextureCache(), cacheOf(*screen, d.from));
      auto image = d.player->getImage(d.path);
      ASSERT_TRUE(image);
      // Asking the cache again must give the very texture the image holds, so a picture from the
      // wrong atlas or prefix fails here.
      EXPECT_EQ(image->texture(), cacheOf(*screen, d.from)->getTexture(d.prefix, d.id));
    }
    clearStage();
  }
}

TEST_F(AreaLoading, theLayersAreStackedBottomToTopAndDrawEveryFrame) {
  auto screen = dock();
  push(screen);
  const auto players = screen->players();
  // Checked first, since the loop uses one index for both lists.
  ASSERT_EQ(screen->graphic->numChildren(), players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    EXPECT_EQ(screen->graphic->childAt(i), players[i]->graphic) << i;
    EXPECT_FALSE(players[i]->onlyRenderWhenDirty) << i;
  }
  // The fog runs at 10 frames a second and the sparkles at 30.
  auto frameLength = [](const VrimPlayer& p, const char* path) {
    auto* state = dynamic_cast<VrimPlayerTimelineState*>(p.getState(path));
    // A path that is missing or is no timeline gives -1, which fails the comparison instead of
    // crashing the test.
    return state ? state->frameLength : -1.0;
  };
  // 1000 ms / 10 frames = 100 ms a frame; the sparkles get 1000 / 30, about 33.3 ms.
  EXPECT_DOUBLE_EQ(frameLength(*screen->_backPlayer, "fog"), 100);
  for (int i = 1; i <= 6; ++i)
    EXPECT_DOUBLE_EQ(frameLength(*screen->_hintPlayer, ("hint" + std::to_string(i)).c_str()), 1000.0 / 30);
}

TEST_F(AreaLoading, aNullClipMakesNoLayerAndEveryStepLeavesItOut) {
  auto layers = std::make_shared<AreaVrimData>();
  // The other clips stay null, so the first entry of players() is the only layer built.
  layers->back = dockLayers()->back;
  writeArea("dock", layers);
  auto screen = dock();
  push(screen);
  ASSERT_TRUE(screen->isRunning);
  auto players = screen->players();
  EXPECT_TRUE(players[0]);
  for (std::size_t i = 1; i < players.size(); ++i) EXPECT_FALSE(players[i]) << i;
  EXPECT_FALSE(screen->_charsEnabled) << "no character layer to tap";
  // Frames, walk mode, the map, the snapshot and the return all work on layers, so each is run
  // once with most of them null.
  runFrames(3);
  screen->setSelectingMove(true);
  screen->setMapEnabled(true);
  push(std::make_shared<BareTalk>());
  EXPECT_TRUE(snapshotShown());
  pop();
  EXPECT_TRUE(screen->isRunning);
}

TEST_F(AreaLoading, theBoxClipIsBorrowedOnArrivalAndReturnedOnDeparture) {
  auto screen = dock();
  push(screen);
  auto clip = screen->getLoadedMovie(kBoxMovie);
  ASSERT_TRUE(clip);
  // The box works on the loaded movie itself, not on a copy, which is why it has to let go of it
  // on departure.
  EXPECT_EQ(screen->_examineBoxGraphic, clip);
  ASSERT_TRUE(screen->_examineBox);
  EXPECT_EQ(screen->_examineBox->clip(), clip);

  // A reference of the test's own, because the screen drops its pointer on departure and the box's
  // final state could not be read otherwise.
  auto box = screen->_examineBox;
  replace(screenFor(1));
  EXPECT_TRUE(box->destroyed());
  EXPECT_FALSE(box->clip());
  EXPECT_FALSE(screen->_examineBox);
  EXPECT_FALSE(screen->_examineBoxGraphic);
  EXPECT_EQ(screen->graphic->numChildren(), 0u);
}

TEST_F(AreaLoading, anAreaWithoutABoxMovieHasNoExamineBox) {
  areas->byID(0)->boxGraphicMovie.reset();
  auto screen = dock();
  push(screen);
  ASSERT_TRUE(screen->isRunning);
  EXPECT_FALSE(screen->_examineBox);
  // Without a movie name the file must not even be requested.
  EXPECT_FALSE(files->wasAsked(std::string(AssetManager::kMovieFolder) + kBoxMovie));
}

// A missing or damaged file: the screen says which file, builds nothing and
// goes back to the screen below; the swap ends.
TEST_F(AreaLoading, aMissingOrDamagedFileGoesBackToTheScreenBelow) {
  const std::string stem = "img/areas/dock/dock";
  struct Case {
    const char* what;
    std::function<void(RecordingAssetSource&)> spoil;
    std::string traced;
  };
  // The expected trace names the file at fault. Erased files give "no file"; an area file cut to
  // 40 bytes, or one holding another type, gives "damaged file" followed by the reason.
  const Case cases[] = {
      {"no area file", [&](auto& f) { f.files.erase(stem + "Vrim.amf"); }, "no file " + stem + "Vrim.amf"},
      {"a damaged area file", [&](auto& f) { f.files[stem + "Vrim.amf"].resize(40); },
       "damaged file " + stem + "Vrim.amf:"},
      {"an area file of another record",
       [&](auto& f) {
         // These bytes are a well-formed record, but of a clip instead of the area's data, so the
         // type has to be checked as well as the format.
         const auto bytes = rt::amf::encodeRecord(*dockLayers()->back);
         f.files[stem + "Vrim.amf"] = std::string(bytes.begin(), bytes.end());
       },
       "damaged file " + stem + "Vrim.amf:"},
      {"no back clip",
       [&](auto& f) {
         // This file decodes without error; it is the absent back clip that makes the load fail.
         auto layers = dockLayers();
         layers->back.reset();
         addVrimFile(f, stem + "Vrim.amf", *layers);
       },
       "it has no back clip"},
      {"no fore picture", [&](auto& f) { f.files.erase(stem + "Fore.png"); }, "no file " + stem + "Fore.png"},
      {"no anim description", [&](auto& f) { f.files.erase(stem + "Anim.xml"); },
       "no file " + stem + "Anim.xml"},
      {"a damaged back picture", [&](auto& f) { f.files[stem + "Back.png"] = "not a picture"; },
       stem + "Back.png"},
      {"a damaged fore description", [&](auto& f) { f.files[stem + "Fore.xml"] = "<atlas><texture/>"; },
       stem + "Fore.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the good files first, so that each case suffers from its own damage alone.
    writeArea("dock", dockLayers());
    c.spoil(*files);
    // Gives the manager somewhere to return to; the test after this one covers an empty stack.
    auto below = screenFor(1);
    push(below);
    auto screen = dock();
    rt::TraceCapture traces;
    push(screen);

    EXPECT_TRUE(traces.contains(c.traced)) << joined(traces);
    EXPECT_TRUE(traces.contains("[AreaScreen.enterStart] the area's files could not be read"))
        << joined(traces);
    EXPECT_TRUE(screen->loadFailed());
    EXPECT_EQ(manager().currentScreen(), below);
    EXPECT_TRUE(below->isRunning);
    EXPECT_EQ(manager().stackLength(), 1u);
    // An operation that never ended would keep the manager busy after the failed arrival.
    EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
    EXPECT_FALSE(screen->isRunning);
    EXPECT_EQ(screen->graphic->numChildren(), 0u);
    for (const auto& p : screen->players()) EXPECT_FALSE(p);
    EXPECT_FALSE(screen->_vrimData);
    // Some cases fail after other atlases may have been read, and those must be dropped too.
    EXPECT_FALSE(screen->_backAtlas || screen->_animAtlas || screen->_foreAtlas)
        << "nothing half-made is kept";
    EXPECT_EQ(screen->storyChecks, 0);
    clearStage();
  }
}

TEST_F(AreaLoading, aBrokenFirstScreenStaysEmptyWithoutHangingTheManager) {
  files->files.erase("img/areas/dock/dockBack.png");
  auto screen = dock();
  push(screen);
  // With no screen below, the broken one stays current, but the operation still has to end.
  EXPECT_EQ(manager().currentScreen(), screen);
  EXPECT_EQ(manager().currentOperation(), ScreenManager::NONE);
  EXPECT_EQ(screen->graphic->numChildren(), 0u);
  // Frames go on while the layers are missing, and the area's own steps must not run on them.
  runFrames(3);
  EXPECT_EQ(screen->storyChecks, 0) << "nothing of the area runs";
  // Once the file is there, the next arrival builds the area.
  writeArea("dock", dockLayers());
  replace(screenFor(1));
  // The same screen object arrives a second time, so the earlier failure must not stick to it.
  replace(screen);
  EXPECT_FALSE(screen->loadFailed());
  EXPECT_TRUE(screen->_backPlayer);
}

TEST_F(AreaLoading, theFirstAreaScreenRegistersTheAliasesItsFilesNeed) {
  // The registry is emptied and the statics are reset before the screen is made, so the aliases
  // found below can only come from its constructor.
  rt::amf::registry().clear();
  AreaScreen::resetStatics();
  TestArea first;
  for (const char* alias : {"com.mirrowood.quorvell.screens.area.AreaExamineData",
                            "com.mirrowood.quorvell.screens.area.AreaVrimData", "vector.utils.ByteArray",
                            "com.ashgrove.vrim.data.VrimClip", "com.ashgrove.vrim.data.VrimLayer"})
    EXPECT_TRUE(rt::amf::registry().contains(alias)) << alias;
  // A round trip through the encoder shows that the aliases are enough to rebuild the nested clips
  // and their libraries.
  const auto bytes = rt::amf::encodeRecord(*dockLayers());
  auto back = rt::amf::decodeAs<AreaVrimData>(bytes);
  ASSERT_TRUE(back) << back.error().text();
  ASSERT_TRUE((*back)->char_ && (*back)->menu && (*back)->hint);
  EXPECT_EQ((*back)->char_->timelineLibrary.size(), 3u);
  EXPECT_EQ((*back)->hint->timelineLibrary.size(), 7u);
  // The tap clip is made once, stopped.
  auto tap = AreaScreen::examineTapAnimation();
  ASSERT_TRUE(tap);
  EXPECT_FALSE(tap->isPlaying());
  // A second screen must reuse the clip and not make another.
  TestArea second;
  EXPECT_EQ(AreaScreen::examineTapAnimation(), tap);
}

TEST_F(AreaLoading, theTapClipStopsAndLeavesItsParentOnItsLastFrame) {
  auto tap = AreaScreen::examineTapAnimation();
  ASSERT_TRUE(tap);
  manager().display().vectorView->addChild(tap);
  tap->gotoAndPlay(1);
  // Two frames more than the clip has: one that looped would be back near its start, while this
  // one must still stand on its last frame.
  runFrames(tap->totalFrames() + 2);
  EXPECT_FALSE(tap->parent());
  EXPECT_FALSE(tap->isPlaying());
  EXPECT_EQ(tap->currentFrame(), tap->totalFrames());
}

}  // namespace
}  // namespace zmtest
