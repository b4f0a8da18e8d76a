#pragma once
// MenuProfileScreen: one character's profile page in three tabs, where the
// player marks facts suspicious and browses the ring of met characters
// (docs/case-file.md).
//
// Its clip: one frame per profiled character (the character's profileFrame),
// the tabs "profileTab", "page1Tab" and "page2Tab" (frame 1 selected, 2 not)
// and the clip "profile": frame 1 the overview with "challenge" and the meter
// "suspicion", frames 2 and 3 the fact lines "info1" to "info4" and "info5"
// to "info8", each with a "stone" (frame 1 plain, 2 marked suspicious).
//
// Marks are saved when the page leaves, so they are in the slot even when
// the game is sent to the background (and ends) straight from the case file.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/data/chars/char.h"
#include "framework/screens/abstract_menu_screen.h"
#include "framework/screens/info/case_file_buttons.h"
#include "runtime/core/tween.h"
#include "runtime/sound/sound.h"

class MenuProfileScreen : public AbstractMenuScreen {
 public:
  static constexpr const char* MOVIE_STEM = "ProfileGraphic";
  static constexpr const char* REMARK_FOLDER = "audio/menus/chars/";
  static constexpr int REMARKS_SUSPICIOUS = 11;
  static constexpr int REMARKS_NOT_SUSPICIOUS = 7;
  static constexpr int FACT_LINES = 8;
  static constexpr int FACTS_PER_PAGE = 4;
  static constexpr double BLINK_SECONDS = 0.4;

  enum class Tab { None, Profile, Page1, Page2 };

  MenuProfileScreen() : AbstractMenuScreen(MOVIE_STEM) {}

  // The character shown. Set it with setChar, which also redraws a page on
  // show; a plain assignment is read at the next entry.
  std::shared_ptr<Char> char_;
  // Shows a character: the clip goes to its profile frame and the current
  // tab is drawn again for it.
  void setChar(std::shared_ptr<Char> character);

  Tab currentTab() const { return tab_; }
  // The browse pictures of a character's face (next; previous is + 2).
  static int facePicture(std::uint32_t charID) { return 8 + 4 * (static_cast<int>(charID) - 3); }

  void enterStart(const Ptr& oldScreen) override;
  void enterFinish(const Ptr& oldScreen) override;
  void exitStart(const Ptr& newScreen) override;
  void exitFinish(const Ptr& newScreen) override;

 protected:
  void onClickNext() override;
  void onClickPrev() override;

 private:
  std::shared_ptr<rt::display::MovieClip> profileClip() const;
  void setPictures(int nextHighlight, int prevHighlight);
  void goToTab(Tab tab);
  void drawTab();
  void stopListeningToLines();
  void markFact(int line);
  void blink(int line, bool marked);
  void browseTo(std::uint32_t charID);

  Tab tab_ = Tab::None;
  PageTurn pageTurn_;
  std::shared_ptr<rt::sound::Channel> remark_;
  std::array<rt::TweenHandle, FACT_LINES + 1> blinks_;
  // A mark changed since the page was entered: leaving saves.
  bool marksChanged_ = false;
};
