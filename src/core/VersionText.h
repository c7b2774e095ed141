#pragma once
#include "platform/Component.h"

namespace hotel {

// Shows "Ver " and the build's version (the text resource "build_version") in the
// object's label.
class VersionText : public Component {
 public:
  static constexpr const char* kResource = "build_version";
  void Start() override;
};

}  // namespace hotel
