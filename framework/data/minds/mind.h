#pragma once
// Mind: one deduction puzzle - eight item clips, two reels of four
// connecting statements, three hints and the answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_item.h"

// What a deduction asks of the deduction screen's graphic.
class MindGraphic {
 public:
  virtual ~MindGraphic() = default;
  // Stops the child clip of that instance name at a frame (from 1); a name
  // that names no child does nothing.
  virtual void gotoAndStopChild(std::string_view childName, int frame) = 0;
};

class Mind : public DataItem {
 public:
  // The eight item clip paths. A deduction may give an alternate list while
  // the case state calls for it.
  virtual const std::vector<std::string>& itemAudio() const { return _itemAudio; }
  void setItemAudio(std::vector<std::string> paths) { _itemAudio = std::move(paths); }
  // Called with the deduction screen's graphic on entry.
  virtual void handleSpecifics(MindGraphic& graphic) {}

  // Tutorial pages of the remark box; none for most deductions.
  std::optional<std::vector<std::uint32_t>> centralFrames;
  std::uint32_t mindScreenFrame = 0;
  // Frame shown when a challenge deduction is won; 0 for story deductions.
  std::uint32_t mindScreenUnlockFrame = 0;
  // The character whose challenge this deduction unlocks.
  std::uint32_t challengeCharID = 0;
  // The connecting statements after the first item and after the second,
  // with their clip paths.
  std::vector<std::string> joiner1Text;
  std::vector<std::string> joiner1Audio;
  std::vector<std::string> joiner2Text;
  std::vector<std::string> joiner2Audio;
  // The three hint clip paths.
  std::vector<std::string> hintAudio;
  // Clip name spoken on the unlock frame ("" for story deductions).
  std::string challengeUnlockedAudio;
  // Four digits: first item, first statement, second item, second statement.
  std::string winningSentence;

 protected:
  std::vector<std::string> _itemAudio;
};
