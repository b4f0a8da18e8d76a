// The path, the woods, the bridge, the cafe, the giftshop, the treehouse and
// the museum, in that order.
#include "game/screens/areas/inland_areas.h"

#include "framework/data/game_data.h"
#include "game/zm_areas.h"
#include "game/zm_chars.h"
#include "game/zm_clues.h"
#include "runtime/core/trace.h"

// ---- The path.

void AreaFPath::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  // The door shows until its puzzle is solved, by the same flag that turns the walk to the museum
  // into that puzzle.
  if (_backPlayer) _backPlayer->setVisible(!solved(ZMAreas::MINIGAME_Door), kDoor);
  renderAll();
}

void AreaFPath::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  if (is(newArea, ZMAreas::AREA_N_Museum) && !solved(ZMAreas::MINIGAME_Door))
    return replaceBy(ZMAreas::MINIGAME_Door);
  AreaScript::handleWalkToNewArea(newArea);
}

// ---- The woods.

void AreaGWoods::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  startAtRandom(_animPlayer.get(), kRandomStarts);
  const auto& girl = ZMChars::LITTLE_GIRL;
  // Coming back from any conversation here marks option 1 and saves. This must precede the test
  // below, so that the girl is already gone on that return.
  if (girl && fromTalking(oldScreen)) {
    girl->hasTalkedOptions.set(1, true);
    saveGame();
  }
  // In chapter 1 she is hidden; in chapter 2 she shows until option 1 is set.
  if (!girl || chapter() < 2 || girl->hasTalkedOptions.get(1)) hideChar(ZMChars::ID_LITTLE_GIRL);
  renderAll();
}

void AreaGWoods::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  rt::trace("[AreaGWoods.handleWalkToNewArea]", found(newArea));
  // is() is false for a null place, so newArea can be read after it. Once the bridge is found, the
  // ordinary walk applies.
  if (is(newArea, ZMAreas::AREA_H_Bridge) && !newArea->hasFound)
    return walkThroughVideo(newArea, kBridgeVideo);
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaGWoods::handleTalkToChar(const std::shared_ptr<Char>& character) {
  // Until her fact 1 is set a tap starts this special; afterwards the base class answers.
  if (character && character->id == ZMChars::ID_LITTLE_GIRL && !character->info.get(1))
    return talkSpecial(character, ZMChars::LITTLE_GIRL_CONVO_2);
  AreaScript::handleTalkToChar(character);
}

void AreaGWoods::handleExamine(std::uint32_t page) {
  // Page 6 never reaches the base handler, unlike the puzzle pages of the bridge and the cafe,
  // which pass through it first.
  if (page == 6) return replaceBy(ZMAreas::MINIGAME_Footprint);
  AreaScript::handleExamine(page);
}

// ---- The bridge.

void AreaHBridge::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_backPlayer.get(), kBackRated, kAmbientRate);
  renderAll();
}

void AreaHBridge::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  // The way stays shut until the cogs are solved: the player gets page 6 instead, which
  // handleExamine() answers with the cogs puzzle.
  if (is(newArea, ZMAreas::AREA_K_Treehouse) && !solved(ZMAreas::MINIGAME_Cogs)) return showExamineBox({6});
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaHBridge::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  if (page == 6) replaceBy(ZMAreas::MINIGAME_Cogs);
}

// ---- The cafe.

void AreaICafe::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  renderAll();
}

void AreaICafe::handleWalkToNewArea(const std::shared_ptr<Area>& newArea) {
  // The flag is on the bridge's record, so finding the bridge by way of the woods also ends the
  // video here.
  if (is(newArea, ZMAreas::AREA_H_Bridge) && !newArea->hasFound)
    return walkThroughVideo(newArea, kBridgeVideo);
  AreaScript::handleWalkToNewArea(newArea);
}

void AreaICafe::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  if (page == 13) replaceBy(ZMAreas::MINIGAME_Bin);
}

// ---- The giftshop.

void AreaJGiftshop::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  setRates(_animPlayer.get(), kRipples, kAmbientRate);
  // The ripples also get scattered start frames, so they do not all move together.
  startAtRandom(_animPlayer.get(), kRipples);
  renderAll();
  // Follows renderAll() because it acts on the image that drawing leaves for the path.
  makeUntouchable(_charPlayer.get(), kSallyBack);
}

void AreaJGiftshop::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  if (page == 1) replaceBy(ZMAreas::CLOSEUP_Cart);
}

// ---- The treehouse.

void AreaKTreehouse::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  renderAll();
}

// ---- The museum.

void AreaNMuseum::enterStart(const Ptr& oldScreen) {
  AreaScript::enterStart(oldScreen);
  setRates(_animPlayer.get(), kRated, kAmbientRate);
  // Taken once on entering. Page 24 reads this value, so finding the journal later in the visit
  // does not change what that page does.
  videoDue_ = !found(ZMClues::EXPLORERS_JOURNAL);
  renderAll();
}

void AreaNMuseum::enterFinish(const Ptr& oldScreen) {
  AreaScript::enterFinish(oldScreen);
  // The second half of the journal scene: page 24 plays the video, the video hands back to this
  // screen, and pages 2 and 3 open. The test is for a video screen of any name.
  if (fromVideo(oldScreen)) showExamineBox({2, 3});
}

void AreaNMuseum::handleExamine(std::uint32_t page) {
  AreaScript::handleExamine(page);
  switch (page) {
    case 8:
      return replaceBy(ZMAreas::MINIGAME_Hands);
    case 14:
      return replaceBy(ZMAreas::CLOSEUP_Poster);
    case 24:
      if (videoDue_) {
        // The area's own screen is what follows the video, which is how enterFinish() comes to see
        // a video as the old screen.
        const auto self = area.lock();
        return replaceByVideo(kJournalVideo, self ? self->screen : nullptr, nullptr, nullptr);
      }
      // Reached when the journal was already found on entering; the clue is handled without a
      // video.
      return handleNewClue(ZMClues::ID_EXPLORERS_JOURNAL);
    default:
      return;
  }
}
