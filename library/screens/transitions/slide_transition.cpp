/*
 * Fixes the off-screen position from the viewport width and runs the entry slide, whose end
 * completes the transition.
 */
#include "library/screens/transitions/slide_transition.h"

#include "library/screens/screen_manager.h"

SlideTransition::SlideTransition(bool toLeft)
    : _offScreenX(toLeft ? -ScreenManager::screenWidth : ScreenManager::screenWidth) {}

void SlideTransition::slideNewIn(double seconds) {
  stopTween();
  _tween = rt::tweens().fromTo({toGraphic().xTarget()}, {_offScreenX}, {0}, seconds,
                               rt::Ease::QuadInOut,
                               tweenOptions([this] { updateTo(); }, [this] { onTransitionComplete(); }));
}

// If the transition has no new screen, toGraphic is empty and this does nothing.
void SlideTransition::restore() { toGraphic().setX(0); }
