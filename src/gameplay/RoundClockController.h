#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class Image;
class SpriteRenderer;

// The round clock over a machine or a guest: several faces (each with "Appear" and
// "Disappear" animation states) of which one shows at a time, filled radially.
class RoundClockController : public Component {
 private:
  // First: a wait fills the clock every frame, through these alone.
  float fill_ = 0;

 public:
  int currentActiveClock = -1;

 private:
  int fillSpriteFace_ = -1;  // the face whose fill layer fillSpriteOf_ is
  Ref<Image> fillSpriteOf_;
  Ref<SpriteRenderer> fillSprite_;

 public:
  // Set when the clock is built (scene data), not while it shows.
  std::vector<Ref<GameObject>> clocks;
  std::vector<Ref<Image>> clockFillLayers;

  bool IsActive() const { return isActive_; }
  // The fill of the face shown now (what the window draws), 0..1.
  float CurrentFill() const { return fill_; }

  // Shows face `clockIndex` (switching faces as needed) and sets its fill.
  void SetFillAmount(float fillAmount, int clockIndex);
  // The cooking form: face 0 while cooking; otherwise face 2 above 0.75 (activated
  // without "Appear"), face 1 at or below.
  void SetFillAmount(float fillAmount, bool isCooking);
  // Plays "Disappear"; 250 ms of real time later every face is off.
  void HideClock();

  HOTEL_FIELDS(clocks, clockFillLayers)

 private:
  void ShowClock(int index);
  GameObject* Face(int index) const;
  // Turns the current face off and makes `index` current, with or without "Appear".
  void SwitchFace(int index, bool appear);
  void SetFill(float fillAmount);
  SpriteRenderer* FillSprite(Image& fill, int face);
  void HideAllFaces();
  bool isActive_ = false;
  RoutineHandle pendingHide_;
};

}  // namespace hotel
