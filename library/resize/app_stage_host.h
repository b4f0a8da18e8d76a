/*
 * Adapts the runtime application to the host interface by forwarding its size and resize signal;
 * it keeps only a reference, so the application must outlive it.
 */
#pragma once
// The application window as the stage that ResizableStage fits.
#include "library/resize/resizable_stage.h"
#include "runtime/app/application.h"

class AppStageHost final : public ResizableStage::Host {
 public:
  explicit AppStageHost(rt::app::Application& app) : app_(app) {}
  int stageWidth() const override { return app_.width(); }
  int stageHeight() const override { return app_.height(); }
  rt::Signal<>& stageResized() override { return app_.resize; }

 private:
  rt::app::Application& app_;
};
