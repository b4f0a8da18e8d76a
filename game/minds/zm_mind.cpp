/*
 * Fills a deduction from its row and its content entry, then turns the short clip names into asset
 * paths. The base constructor stores short names only; process() must follow exactly once, as a
 * second pass would prefix the paths again. With an alternate item two clip lists are kept, and
 * the character's state picks one at each call.
 */
#include "game/minds/zm_mind.h"

#include "framework/data/game_data.h"

namespace {

template <std::size_t N>
std::vector<std::string> strings(const std::array<std::string_view, N>& views) {
  return {views.begin(), views.end()};
}

}  // namespace

ZMMind::ZMMind(const Row& row) {
  const MindContent& content = mindContent(row.mindID);
  name = row.name;
  mindScreenFrame = row.screenFrame;
  mindScreenUnlockFrame = row.unlockFrame;
  challengeCharID = row.challengeCharID;
  winningSentence = row.answer;
  hintAudio = strings(content.hints);
  _itemAudio = strings(content.items);
  joiner1Text = strings(content.joiner1Text);
  joiner1Audio = strings(content.joiner1Audio);
  joiner2Text = strings(content.joiner2Text);
  joiner2Audio = strings(content.joiner2Audio);
  challengeUnlockedAudio = content.unlock;
}

void ZMMind::toPaths(std::vector<std::string>& clips, std::string_view folder) const {
  const std::string base = clipFolder();
  for (auto& clip : clips) clip = base + std::string(folder) + clip + ".mp3";
}

void ZMMind::process() {
  toPaths(hintAudio, "/lead-ins/");
  toPaths(_itemAudio, "/variables/");
  toPaths(joiner1Audio, "/connecting statements/1/");
  toPaths(joiner2Audio, "/connecting statements/2/");
}

ZMAlternateItemMind::ZMAlternateItemMind(const Row& row, std::uint32_t item, std::uint32_t charID)
    : ZMMind(row), _alternateItem(item), _alternateCharID(charID) {
  // Copied before process(), while both lists still hold short names. One entry differs: item 6
  // replaces index 5, and at() throws if the list has no such item.
  _alternateItemAudio = _itemAudio;
  _alternateItemAudio.at(item - 1) = mindContent(row.mindID).alternateItem;
}

void ZMAlternateItemMind::process() {
  ZMMind::process();
  toPaths(_alternateItemAudio, "/variables/");
}

bool ZMAlternateItemMind::characterMet() const {
  // A missing list or character counts as not met, so the alternate is shown.
  auto character = GameData::charList ? GameData::charList->byID(_alternateCharID) : nullptr;
  return character && character->hasFound;
}

const std::vector<std::string>& ZMAlternateItemMind::itemAudio() const {
  return characterMet() ? _itemAudio : _alternateItemAudio;
}

void ZMAlternateItemMind::handleSpecifics(MindGraphic& graphic) {
  graphic.gotoAndStopChild("item" + std::to_string(_alternateItem), characterMet() ? 1 : 2);
}
