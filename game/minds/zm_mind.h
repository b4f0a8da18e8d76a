#pragma once
// ZMMind: a deduction of this case, filled from its content row. Each
// deduction class calls process() once, as the last step of its
// constructor, which turns the short clip names into asset paths under
// "audio/mind/minds/" + name:
//   hints       "/lead-ins/"
//   items       "/variables/"
//   statements  "/connecting statements/1/" and ".../2/"
// each + clip + ".mp3". The unlock clip stays a bare name.
//
// ZMAlternateItemMind is a deduction that shows another item while a
// character has not been met yet.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/minds/mind.h"
#include "game/minds/mind_content.h"

class ZMMind : public Mind {
 public:
  // The folder of the deduction's clips, "audio/mind/minds/" + name.
  std::string clipFolder() const { return "audio/mind/minds/" + name; }
  // The item clips shown when no alternate applies (itemAudio() may give
  // another list).
  const std::vector<std::string>& mainItemAudio() const { return _itemAudio; }

 protected:
  struct Row {
    std::uint32_t mindID;  // the content row
    const char* name;
    std::uint32_t screenFrame;
    std::uint32_t unlockFrame;
    std::uint32_t challengeCharID;
    const char* answer;
  };
  explicit ZMMind(const Row& row);

  virtual void process();
  // folder + "/" + clip + ".mp3" for every entry, in place.
  void toPaths(std::vector<std::string>& clips, std::string_view folder) const;
};

class ZMAlternateItemMind : public ZMMind {
 public:
  // The alternate list while the character is not met, else the main one.
  const std::vector<std::string>& itemAudio() const override;
  // Stops "item" + n at frame 1 when the character is met, 2 when not.
  void handleSpecifics(MindGraphic& graphic) override;

  std::uint32_t alternateItem() const { return _alternateItem; }
  const std::vector<std::string>& alternateItemAudio() const { return _alternateItemAudio; }
  std::uint32_t alternateCharID() const { return _alternateCharID; }

 protected:
  // Item number n from 1; the character whose meeting ends the alternate.
  ZMAlternateItemMind(const Row& row, std::uint32_t item, std::uint32_t charID);
  void process() override;

 private:
  bool characterMet() const;

  std::uint32_t _alternateItem;
  std::uint32_t _alternateCharID;
  std::vector<std::string> _alternateItemAudio;
};
