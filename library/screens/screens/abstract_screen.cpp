/*
 * Loads a screen's assets through the manager's loader, holds them by name and releases them on
 * unload or destruction. Every load, completion and unload renews _loadLife, which expires the
 * tokens given out earlier, so at most the newest request can deliver. The getters look into the
 * loaded set and return null when a name or its content is absent.
 */
#include "library/screens/screens/abstract_screen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

namespace {

void releaseAll(AbstractScreen::LoadedAssets& assets) {
  for (auto& [name, loader] : assets)
    if (loader) loader->unloadAndStop();
  assets.clear();
}

}  // namespace

AbstractScreen::~AbstractScreen() { releaseAll(_loaded); }

void AbstractScreen::load() {
  _loadLife.renew();
  if (_assetsToLoad.empty()) {
    // An empty list completes synchronously, so onLoadCallback must be set before load is called.
    completeLoad({});
    return;
  }
  if (!screenManager || !screenManager->loadAssetList) {
    rt::trace("[AbstractScreen.load] no asset-list loader; loading nothing for", traceName());
    completeLoad({});
    return;
  }
  rt::LifeToken token = _loadLife.token();
  screenManager->loadAssetList(_assetsToLoad, [this, token](LoadedAssets assets) {
    if (token.expired()) {
      // Unloaded (or loading again, or gone) since this load started.
      releaseAll(assets);
      return;
    }
    completeLoad(std::move(assets));
  });
}

void AbstractScreen::completeLoad(LoadedAssets assets) {
  for (auto& [name, loader] : _loaded) {
    // A loader that comes back under the same name is kept running; one that was replaced or is
    // absent from the new set is stopped.
    auto it = assets.find(name);
    if (loader && (it == assets.end() || it->second != loader)) loader->unloadAndStop();
  }
  _loaded = std::move(assets);
  _loadLife.renew();  // exactly one completion per load
  // Calls a copy, so the callback may replace onLoadCallback while it runs.
  if (auto done = onLoadCallback) done();
}

void AbstractScreen::unload() {
  _loadLife.renew();
  for (auto& [name, loader] : _loaded) {
    if (!loader) continue;
    rt::trace("[AbstractScreen.unload]", name, loader->file());
    loader->unloadAndStop();
  }
  _loaded.clear();
  // The list goes too: it must be filled again before the next load, which would otherwise
  // complete at once with nothing.
  _assetsToLoad = AssetList{};
}

rt::display::DisplayObjectPtr AbstractScreen::getLoadedMovie(std::string_view name, bool topLevel) {
  auto it = _loaded.find(name);
  if (it == _loaded.end() || !it->second || !it->second->content()) return nullptr;
  const auto& content = it->second->content();
  if (topLevel) return content;
  return content->getChildAt(0);
}

void AbstractScreen::returnLoadedMovie(std::string_view name, const rt::display::DisplayObjectPtr& clip) {
  auto it = _loaded.find(name);
  if (!clip || it == _loaded.end() || !it->second || !it->second->content()) return;
  const auto& content = it->second->content();
  if (clip == content) {
    // The content itself belongs to its loader: it only leaves where it was put.
    if (auto parent = content->parentShared()) parent->removeChild(content);
  } else {
    // Goes back to index 0, where getLoadedMovie looks for it next time.
    content->addChildAt(clip, 0);
  }
}

std::shared_ptr<rt::display::Bitmap> AbstractScreen::getLoadedBitmap(std::string_view name) {
  auto it = _loaded.find(name);
  if (it == _loaded.end() || !it->second || !it->second->content()) return nullptr;
  // The cast gives null when the first child is not a bitmap.
  return std::dynamic_pointer_cast<rt::display::Bitmap>(it->second->content()->getChildAt(0));
}

std::shared_ptr<rt::display::BitmapData> AbstractScreen::getLoadedBitmapData(std::string_view name) {
  auto it = _loaded.find(name);
  if (it == _loaded.end() || !it->second) return nullptr;
  return it->second->bitmapData();
}

std::string AbstractScreen::traceName() const {
  // typeid on a polymorphic object names the actual subclass. The demangled text is allocated with
  // malloc and so needs free, which accepts null after a failure; the mangled name then serves
  // instead.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return out;
}
