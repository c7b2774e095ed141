#pragma once
#include <string>

#include "platform/Localization.h"
#include "platform/ui/Graphic.h"

namespace hotel {

// Where text sits in its rectangle. Numbers are stored in scene files.
enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// A label: UTF-8 text drawn in its element's rectangle.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 24;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;

  HOTEL_FIELDS_WITH_BASE(Graphic, text, fontSize, alignment, bold)

  void SetText(std::string value) { text = std::move(value); }
  // Texts authored in a scene or template show in the player's language.
  void Awake() override { text = Localization::Translate(text); }
};

}  // namespace hotel
