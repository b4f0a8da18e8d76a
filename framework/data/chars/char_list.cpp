/*
 * Builds the characters of the case and tracks what the player achieves with them. addChar creates
 * a record, after which the other builders can attach conversations and a challenge to it; an
 * unknown id is traced and ignored. In play, meetChar and findInfo record progress, getPercentage
 * and getChallengesComplete sum it up, and the condition checks tell whether a character's locked
 * challenge has its conditions met.
 */
#include "framework/data/chars/char_list.h"

#include "runtime/core/trace.h"

std::shared_ptr<Char> CharList::builderChar(std::string_view method, std::uint32_t charID) const {
  auto character = byID(charID);
  if (!character) rt::trace(method, "no character", charID);
  return character;
}

std::shared_ptr<Char> CharList::addChar(std::uint32_t charID, std::string name,
                                        std::uint32_t profileFrame, std::uint32_t chalHintFrame,
                                        std::uint32_t allDoneFrame, std::uint32_t musicID,
                                        std::optional<std::vector<std::string>> surprised) {
  auto character = std::make_shared<Char>();
  character->id = charID;
  character->name = std::move(name);
  character->profileFrame = profileFrame;
  character->chalHintFrame = chalHintFrame;
  character->allDoneFrame = allDoneFrame;
  character->musicID = musicID;
  character->surprised = std::move(surprised);
  character->infoNum = 8;
  character->info = BoolList::filled(8);
  return addItem(std::move(character));
}

void CharList::addConversation(std::uint32_t charID, std::uint32_t convoID, std::uint32_t frame) {
  // A conversation id holds one entry, so a later call with the same id replaces the earlier one,
  // be it a frame or a screen.
  if (auto character = builderChar("[CharList.addConversation]", charID))
    character->conversations[convoID] = frame;
}

void CharList::addCommonConversation(const std::vector<std::uint32_t>& charIDs,
                                     std::uint32_t convoID, std::uint32_t frame) {
  for (auto charID : charIDs) addConversation(charID, convoID, frame);
}

void CharList::addSpecialConversationScreen(std::uint32_t charID, std::uint32_t convoID,
                                            std::shared_ptr<AbstractScreen> screen) {
  if (auto character = builderChar("[CharList.addSpecialConversationScreen]", charID))
    character->conversations[convoID] = std::move(screen);
}

void CharList::addChallenge(std::uint32_t charID, std::uint32_t mindID,
                            std::shared_ptr<ConditionGroup> conditions) {
  auto character = builderChar("[CharList.addChallenge]", charID);
  if (!character) return;
  character->challengeStatus = Char::CHAL_NOT_FOUND;
  character->challengeMindID = mindID;
  character->challengeConditions = std::move(conditions);
}

bool CharList::meetChar(std::uint32_t charID) {
  auto character = byID(charID);
  if (!character || character->hasFound) return false;
  // Set before the ring is rebuilt, because the filter reads hasFound and would otherwise leave
  // this character out.
  character->hasFound = true;
  rebuildRing([](const Char& c) { return c.hasFound && c.profileFrame != 0; });
  return true;
}

bool CharList::findInfo(std::uint32_t charID, std::uint32_t factIndex) {
  auto character = byID(charID);
  if (!character || character->info.get(factIndex)) return false;
  character->info.set(factIndex);
  // A newly found fact starts out marked suspicious and the counter rises with it; the early
  // return above keeps a repeated fact from being counted twice.
  character->infoSuspicious.set(factIndex);
  ++character->infoSuspiciousNum;
  return true;
}

unsigned CharList::getPercentage() const {
  std::uint64_t met = 0;
  std::uint64_t solved = 0;
  std::uint64_t meetable = 0;
  for (const auto& item : items()) {
    const auto& c = static_cast<const Char&>(*item);
    if (!c.profiled || !c.meetable) continue;
    ++meetable;
    if (c.hasFound) ++met;
    if (c.challengeStatus == Char::CHAL_SOLVED) ++solved;
  }
  const auto facts = countFacts([](const Char& c) { return c.profiled; });
  // The weights add up to 100, but each share is truncated on its own. With 10 meetable
  // characters, 5 met and 4 solved, and 41 of 80 facts found, the parts 3.5, 8.4 and 36.9 give 3 +
  // 8 + 36 = 47, not 48.
  return share(7, met, meetable) + share(21, solved, meetable) + share(72, facts.found, facts.all);
}

unsigned CharList::getChallengesComplete() const {
  unsigned n = 0;
  for (const auto& item : items()) {
    const auto& c = static_cast<const Char&>(*item);
    if (c.meetable && c.challengeStatus == Char::CHAL_SOLVED) ++n;
  }
  return n;
}

bool CharList::isCharChallengeConditionMet(std::uint32_t charID) const {
  auto c = byID(charID);
  return c && c->challengeConditions && c->hasFound && c->challengeStatus == Char::CHAL_NOT_FOUND &&
         c->challengeConditions->allMet();
}

std::shared_ptr<Char> CharList::getCharChallengeConditionMet() const {
  for (const auto& [id, item] : idLookup()) {
    const bool eligible = isCharChallengeConditionMet(id);
    rt::trace("[CharList.getCharChallengeConditionMet]", item->name, eligible);
    // The search ends at the first eligible character, so others have to wait for a later call;
    // its status is left unchanged here.
    if (eligible) return std::static_pointer_cast<Char>(item);
  }
  return nullptr;
}
