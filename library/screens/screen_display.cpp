/*
 * Builds two parallel trees of three named layers, one per display list, and empties them on
 * request. The trees are made once and their pointers are const, so clearing removes only what was
 * put into the layers and the layers themselves stay usable.
 */
#include "library/screens/screen_display.h"

namespace {

std::shared_ptr<rt::display::Sprite> vectorLayer(const char* name) {
  auto s = rt::display::Sprite::create();
  s->setName(name);
  return s;
}

}  // namespace

ScreenDisplay::ScreenDisplay()
    : vectorContainer(vectorLayer("vectorContainer")),
      vectorBack(vectorLayer("vectorBack")),
      vectorView(vectorLayer("vectorView")),
      vectorFore(vectorLayer("vectorFore")),
      gpuContainer(std::make_shared<rt::gpu::Container>("gpuContainer")),
      gpuBack(std::make_shared<rt::gpu::Container>("gpuBack")),
      gpuView(std::make_shared<rt::gpu::Container>("gpuView")),
      gpuFore(std::make_shared<rt::gpu::Container>("gpuFore")) {
  vectorContainer->addChild(vectorBack);
  vectorContainer->addChild(vectorView);
  vectorContainer->addChild(vectorFore);
  gpuContainer->addChild(gpuBack);
  gpuContainer->addChild(gpuView);
  gpuContainer->addChild(gpuFore);
}

void ScreenDisplay::clearLayers() {
  vectorBack->removeChildren();
  vectorView->removeChildren();
  vectorFore->removeChildren();
  // The flag disposes the removed GPU objects, so they cannot be shown again afterwards; the
  // vector layers merely let go of their children.
  gpuBack->removeChildren(true);
  gpuView->removeChildren(true);
  gpuFore->removeChildren(true);
}
