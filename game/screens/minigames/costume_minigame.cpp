// CostumeMinigame, in sections: the tables; the life cycle; the hooks; the
// steps.
#include "game/screens/minigames/costume_minigame.h"

#include <algorithm>

#include "library/audio/audio.h"
#include "library/screens/screen_manager.h"
#include "runtime/core/trace.h"

// ---- The tables.

const std::array<CostumeMinigame::Part, 4> CostumeMinigame::PARTS{{
    {"costumeHead", {{11, -104}}, "drawingHead", 1},
    {"costumeHands", {{-124, 60}, {113, 70}}, "drawingHands", 2},
    {"costumeLegs", {{-11, 138}}, "drawingLegs", 3},
    {"costumeFeet", {{-70, 223}, {65, 240}}, "drawingFeet", 4},
}};
const std::vector<std::uint32_t> CostumeMinigame::INTRO_PAGES{1, 2, 3, 4};
const std::vector<std::uint32_t> CostumeMinigame::WIN_PAGES{5, 6, PAGE_END};

const CostumeMinigame::Part* CostumeMinigame::partOf(const std::string& path) {
  const auto it = std::find_if(PARTS.begin(), PARTS.end(), [&](const Part& p) { return path == p.path; });
  return it == PARTS.end() ? nullptr : &*it;
}

// ---- The life cycle.

void CostumeMinigame::enterStart(const Ptr& oldScreen) {
  MinigameScreen::enterStart(oldScreen);
  // A showing left while a part was being drawn would otherwise come back
  // with dragging off and the pose stuck; and every entry offers all four
  // parts on an empty pad, so the drawn count starts again too.
  _draggingEnabled = true;
  _partsDrawing = 0;
  _partsDrawn = 0;
  if (!_gamePlayer || loadFailed()) return;
  _gamePlayer->stopAtFrame(IDLE_FRAME, QUORVELL);
  for (const Part& p : PARTS) _gamePlayer->stopAtFrame(1, p.drawing);
  renderAll();
}

void CostumeMinigame::enterFinish(const Ptr& oldScreen) {
  MinigameScreen::enterFinish(oldScreen);
  if (loadFailed() || !_gamePlayer) return;
  for (const Part& p : PARTS) addDraggable(p.path, p.targets, {}, true);
  _fadeImage = std::make_shared<rt::gpu::Image>();
  _fadeImage->setTouchable(false);  // a fading copy, never in the way of a grab
  if (auto head = _gamePlayer->getImage(PARTS[0].path)) {
    _fadeImage->setTexture(head->texture());
    _fadeImage->setPivot(head->pivotX(), head->pivotY());
  }
  showExamineBox(INTRO_PAGES);
}

void CostumeMinigame::exitStart(const Ptr& newScreen) {
  for (auto& t : timers_) rt::clearTimeout(t);
  timers_.clear();
  fadeTween_.stop();
  MinigameScreen::exitStart(newScreen);
  for (const Part& p : PARTS) removeDraggable(p.path);
}

// ---- The hooks.

void CostumeMinigame::onHitTarget(const std::shared_ptr<rt::gpu::Image>& image, const std::string& path,
                                  rt::Point /*target*/) {
  const Part* part = partOf(path);
  if (!part || !_gamePlayer) return;
  if (image) fade(*image);
  if (auto it = _positionLookup.find(path); it != _positionLookup.end()) it->second->y = AWAY_Y;
  removeDraggable(path);
  _gamePlayer->render();
  _draggingEnabled = false;
  _gamePlayer->stopAtFrame(DRAWING_FRAME, QUORVELL);
  ++_partsDrawing;
  const std::string drawing = part->drawing;
  later(DRAW_MS, [this, drawing] { showDrawing(drawing); });
  later(POSE_MS, [this] { stopDrawing(); });
  Audio::sfx->playShortAudioFile(std::string(AUDIO_PATH) + SOUND_STEM + std::to_string(part->number) +
                                 SOUND_TAIL);
}

void CostumeMinigame::handleExamine(std::uint32_t page) {
  MinigameScreen::handleExamine(page);
  if (page == PAGE_END && screenManager) screenManager->popScreen();
}

// ---- The steps.

void CostumeMinigame::fade(const rt::gpu::Image& part) {
  if (!_fadeImage) return;
  _fadeImage->setTexture(part.texture());
  _fadeImage->readjustSize();
  _fadeImage->setPivot(part.pivotX(), part.pivotY());
  const double offsetX = _gamePlayer ? _gamePlayer->graphic->x() : 0;
  const double offsetY = _gamePlayer ? _gamePlayer->graphic->y() : 0;
  _fadeImage->setX(part.x() + offsetX);
  _fadeImage->setY(part.y() + offsetY);
  _fadeImage->setAlpha(1);
  graphic->addChild(_fadeImage);  // on top
  fadeTween_.stop();
  rt::TweenOptions options;
  options.life = lifetime().token();
  fadeTween_ = rt::tweens().to({rt::prop(_fadeImage, &rt::gpu::Image::alpha, &rt::gpu::Image::setAlpha)}, {0},
                               FADE_SECONDS, rt::Ease::QuadInOut, std::move(options));
}

void CostumeMinigame::showDrawing(const std::string& drawing) {
  if (!_gamePlayer) return;
  _gamePlayer->stopAtFrame(SHOWN_FRAME, drawing);
  const std::string pop = drawing + POP;
  _gamePlayer->playFromFrame(1, pop);
  _gamePlayer->addFrameListener([this](const std::string&) { stopPop(); }, POP_STOP_FRAME, pop);
  if (++_partsDrawn == static_cast<int>(PARTS.size())) later(WIN_MS, [this] { showWin(); });
}

void CostumeMinigame::stopPop() {
  if (!_gamePlayer) return;
  for (const Part& p : PARTS) {
    const std::string pop = std::string(p.drawing) + POP;
    _gamePlayer->addFrameListener({}, POP_STOP_FRAME, pop);
    _gamePlayer->stopAtFrame(POP_END_FRAME, pop);
  }
}

void CostumeMinigame::stopDrawing() {
  if (--_partsDrawing <= 0 && _gamePlayer) _gamePlayer->stopAtFrame(IDLE_FRAME, QUORVELL);
  _draggingEnabled = true;
}

void CostumeMinigame::showWin() { showExamineBox(WIN_PAGES); }

void CostumeMinigame::later(double ms, std::function<void()> step) {
  timers_.push_back(rt::setTimeout(
      ms,
      [this, step = std::move(step)] {
        if (isRunning) step();
      },
      lifetime().token()));
}
