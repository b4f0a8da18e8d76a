#pragma once
// ZMGameAnd: the application's entry object, the root sprite of the vector
// stage. It scales the stage (1024 × 683 designed, up to 1024 × 768), then
// waits for the first stage resize, finds the asset tree (the main expansion
// file), mounts it as the asset source, starts the GPU display list and only
// then builds the screen manager, the audio tracks and the first title
// screen (docs/entry.md).
//
//   constructed -> waiting 500 ms after the first resize -> querying the
//   expansion file -> downloading | mounted (GPU starting) -> running
//
// When the main expansion file is missing and cannot be fetched, the
// program says so on stderr and exits with EXIT_FAILED.
#include <functional>
#include <memory>
#include <string>

#include "library/resize/app_stage_host.h"
#include "library/resize/resizable_stage.h"
#include "library/screens/screen_manager.h"
#include "runtime/app/application.h"
#include "runtime/app/expansion_files.h"
#include "runtime/core/lifetime.h"

class ZMGameAnd : public ResizableStage {
 public:
  static constexpr double DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 683;
  static constexpr double MAX_WIDTH = 1024, MAX_HEIGHT = 768;
  // From the first stage resize to the expansion-file query.
  static constexpr double OBB_DELAY_MS = 500;
  static constexpr int MAIN_VERSION = 1, PATCH_VERSION = 1;
  // Where cutscenes lie, relative to the install directory, and their
  // extension (the video screen's folder and extension).
  static constexpr const char* VIDEO_FOLDER = "assets-vid-flv/";
  static constexpr const char* VIDEO_EXTENSION = ".flv";

  struct Settings {
    // The application's store public key, handed to the download. A setting
    // of the build (ZM_STORE_PUBLIC_KEY), empty unless one is given.
    std::string storePublicKey;
    // The web sites of the title's two browser buttons (the maker's and the
    // sponsor's). Settings of the build (ZM_MAKER_SITE, ZM_SPONSOR_SITE),
    // empty unless given.
    std::string makerSiteAddress;
    std::string sponsorSiteAddress;
    // Names the program in messages on stderr.
    std::string program = "zandermoor";
  };

  enum class State { Constructed, Waiting, Querying, Downloading, Mounted, Running, Failed };

  // Makes the entry for the application and its expansion files; both must
  // outlive its use (it never touches them once it is destroyed). The caller
  // adds it to the vector stage.
  static std::shared_ptr<ZMGameAnd> create(rt::app::Application& app, rt::app::ExpansionFiles& files,
                                           Settings settings);
  ~ZMGameAnd() override;

  // --- Start-up, in the order it runs --------------------------------------
  void loadObb();
  void expansionFilesStatusHandler(const rt::app::ExpansionFiles::Status& status);
  void expansionFilesStateHandler(const std::string& state);
  void expansionFilesProgressHandler(const rt::app::ExpansionFiles::Progress& progress);
  void firstStartGpuDisplay();
  void onGpuRootCreated();
  void startGame();

  // Places the GPU viewport and both display containers for the stage.
  void onResize();
  // The same for any GPU stage and screen layers (none: the viewport
  // alone), from the stage scaling's results of the moment.
  static void placeLayers(rt::gpu::Stage& gpu, const ScreenDisplay* display);
  // What VectorScreen::showHideBlackBars calls.
  void showHideBlackBars(bool show);
  // Every frame once running: the audio fades.
  void onEnterFrame();
  // Builds the case's tables afresh, in their order (areas, characters,
  // clues, deductions, story), and sets them into GameData. The title runs
  // it each time a save slot is opened.
  static void setupGameData();
  // Drops the tables and what the tables keep in statics (the shared
  // screens of the area table, the ending screen...), so that nothing of
  // the case outlives it. The session's end and the tests run it.
  static void clearGameData();
  void handleActivate();
  // Saves the open slot (saveOpenSlot), then ends the application.
  void handleDeactivate();

  // --- Developer shortcuts (zm_game_and_shortcuts.cpp, docs/entry.md) -----
  // Registers the eight key sequences with the key log, for the whole run.
  void addKeyChecks();
  void onChapter2();
  void onChapter3();
  void onChapter4();
  void onVisitAll();
  void onAllClues();
  void onAllChars();
  void onAllNotes();
  void onTalkTo();
  // The character picker's choice: that character's talk menu replaces it.
  void onTalkToSelect(int charID, ScreenManager& screenManager);
  // Jumps the story to chapter 2, 3 or 4 with what the chapters before it
  // reveal; visits no area and runs no chapter hook.
  void setChapter(int chapter);

  // Saves the open save slot before the application ends in the background:
  // GameData::saveToSlot unless set otherwise (tests).
  std::function<void()> saveOpenSlot;
  // The class aliases of the stored records, in their fixed order.
  static void registerClassAliases();

  State state() const { return state_; }
  ScreenManager* screenManager() const { return _screenManager.get(); }

 protected:
  // The base computation, then the viewport's size into the screen manager.
  void updateScales() override;
  // The first resize only schedules loadObb; then the base handler.
  void onStageResize(const ResizeEvent* event) override;

 private:
  ZMGameAnd(std::unique_ptr<AppStageHost> host, rt::app::Application& app, rt::app::ExpansionFiles& files,
            Settings settings);
  void construct();
  void stopListeningForDownload();
  void failStart(const std::string& why);

  std::unique_ptr<AppStageHost> host_;
  rt::app::Application& app_;
  rt::app::ExpansionFiles& files_;
  Settings settings_;
  State state_ = State::Constructed;
  rt::SlotKey stateKey_, progressKey_, rootKey_, resizeKey_;
  bool listeningForDownload_ = false;
  std::unique_ptr<ScreenManager> _screenManager;
  rt::Lifetime alive_;
};
