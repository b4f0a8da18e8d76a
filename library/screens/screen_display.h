#pragma once
// ScreenDisplay: the layers every screen draws on, three on each display list.
//
//   vectorContainer            gpuContainer
//     vectorBack                 gpuBack      behind the screens
//     vectorView                 gpuView      the screens' graphics
//     vectorFore                 gpuFore      in front: fade covers, dialogue boxes
//
// Each container holds its layers back first. The vector display list is
// drawn above the whole GPU list, so every vector layer lies above every GPU
// layer. The entry object places and scales both containers.
#include <memory>

#include "runtime/display/display_object.h"
#include "runtime/gpu/display.h"

class ScreenDisplay {
 public:
  ScreenDisplay();
  ScreenDisplay(const ScreenDisplay&) = delete;
  ScreenDisplay& operator=(const ScreenDisplay&) = delete;

  const std::shared_ptr<rt::display::Sprite> vectorContainer;
  const std::shared_ptr<rt::display::Sprite> vectorBack;
  const std::shared_ptr<rt::display::Sprite> vectorView;
  const std::shared_ptr<rt::display::Sprite> vectorFore;
  const std::shared_ptr<rt::gpu::Container> gpuContainer;
  const std::shared_ptr<rt::gpu::Container> gpuBack;
  const std::shared_ptr<rt::gpu::Container> gpuView;
  const std::shared_ptr<rt::gpu::Container> gpuFore;

  // Empties the six layers; the GPU objects taken off are disposed.
  void clearLayers();
};
