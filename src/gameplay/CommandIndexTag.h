#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class Text;

// The number label over a machine or room showing the order of the assistant's
// pending tasks there ("2", or "1+3").
class CommandIndexTag : public Component {
 public:
  Ref<Text> indexTag;
  std::vector<int> tagContents;

  void ShowTag(int tagContent);
  void ResetTag();
  void HideTag();
  // The text shown now (also when no text element is attached).
  const std::string& shownText() const { return shownText_; }

  HOTEL_FIELDS(indexTag)

 private:
  void Show(const std::string& text);
  std::string shownText_;
};

}  // namespace hotel
