#pragma once
// AbstractScreen: the base of every screen the ScreenManager shows.
//
// One showing of a screen runs:
//   screenManager set -> addToDisplay -> load (if shouldLoad and not
//   runInBackground) -> enterStart -> enterFinish, then isRunning ->
//   exitStart, then not running -> removeFromDisplay -> exitFinish ->
//   unload (if shouldLoad and not runInBackground) -> screenManager cleared.
// The same object can be shown any number of times.
//
// A screen with assets fills _assetsToLoad (name -> relative path) in its
// load override and then calls the base load; the loaded movies and images
// are kept by name until unload. Every delay, tween and listener a screen
// starts should be bound to lifetime(): it is ended when the screen has left
// its manager (its link is cleared) and started again when it is shown anew.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "library/screens/tween_graphic.h"
#include "runtime/core/lifetime.h"
#include "runtime/display/bitmap_data.h"
#include "runtime/display/movie_file.h"

class ScreenManager;

class AbstractScreen : public std::enable_shared_from_this<AbstractScreen> {
 public:
  using Ptr = std::shared_ptr<AbstractScreen>;
  // Asset files to load: name -> relative path (an asset id).
  using AssetList = std::map<std::string, std::string, std::less<>>;
  // Loaded assets: name -> the loader holding the movie or image.
  using LoadedAssets = std::map<std::string, std::shared_ptr<rt::display::Loader>, std::less<>>;

  AbstractScreen() = default;
  virtual ~AbstractScreen();
  AbstractScreen(const AbstractScreen&) = delete;
  AbstractScreen& operator=(const AbstractScreen&) = delete;

  // The manager that shows the screen: set when a swap to it starts, cleared
  // when it has left.
  ScreenManager* screenManager = nullptr;
  // The screen has assets: swapping to it loads them, leaving it unloads them.
  bool shouldLoad = false;
  // Set by the manager before load; called once when the screen is ready.
  std::function<void()> onLoadCallback;
  // Keep the screen loaded while another screen covers it. Read after the
  // screen's exitStart; the screen clears it itself.
  bool runInBackground = false;
  // True from the end of enterFinish until right after exitStart.
  bool isRunning = false;

  // The object transitions move or fade; null in the base.
  virtual TweenGraphic tweenGraphic() const { return {}; }
  // Loads _assetsToLoad through the manager's asset-list loader and then
  // calls onLoadCallback. With nothing to load it completes within the call.
  virtual void load();
  // Unloads every loaded object (stopping everything that plays in it) and
  // starts a fresh, empty _assetsToLoad.
  virtual void unload();

 protected:
  // The loaded movie of a name: its content with topLevel, otherwise the
  // content's first child (the main clip). Null when the name is not loaded.
  virtual rt::display::DisplayObjectPtr getLoadedMovie(std::string_view name, bool topLevel = false);
  // Puts a clip taken with getLoadedMovie back where it came from, so that
  // the next unload releases it with its movie.
  virtual void returnLoadedMovie(std::string_view name, const rt::display::DisplayObjectPtr& clip);
  // A loaded image as a bitmap, or its pixels; null when it is not loaded.
  virtual std::shared_ptr<rt::display::Bitmap> getLoadedBitmap(std::string_view name);
  virtual std::shared_ptr<rt::display::BitmapData> getLoadedBitmapData(std::string_view name);

 public:
  // Called on each step of a transition that moves this screen.
  virtual void transitionUpdate() {}
  virtual void enterStart(const Ptr& oldScreen) {}
  virtual void enterFinish(const Ptr& oldScreen) {}
  virtual void exitStart(const Ptr& newScreen) {}
  virtual void exitFinish(const Ptr& newScreen) {}
  virtual void addToDisplay(bool addToTop = true) {}
  virtual void removeFromDisplay() {}
  // Every frame while the screen is current or being left (see isRunning).
  virtual void update() {}

  // The name the traces give the screen: its class name unless overridden.
  virtual std::string traceName() const;
  // Ended when the screen has left its manager; live again when it is shown.
  rt::Lifetime& lifetime() { return _life; }
  // Names whose objects are loaded.
  const LoadedAssets& loadedAssets() const { return _loaded; }

 protected:
  AssetList _assetsToLoad;

 private:
  void completeLoad(LoadedAssets assets);

  LoadedAssets _loaded;
  rt::Lifetime _life;
  rt::Lifetime _loadLife;  // renewed by each load and unload: late results are dropped
};
