#include "gameplay/CommandIndexTag.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace hotel {

void CommandIndexTag::ShowTag(int tagContent) {
  gameObject().SetActive(true);
  if (std::find(tagContents.begin(), tagContents.end(), tagContent) == tagContents.end())
    tagContents.push_back(tagContent);
  std::string joined;
  for (std::size_t i = 0; i < tagContents.size(); ++i) {
    if (i) joined += '+';
    joined += std::to_string(tagContents[i]);
  }
  shownText_ = joined;
  if (Text* t = indexTag.Get()) t->text = shownText_;
}

// The text stays until the next ShowTag, so renumbering does not flicker.
void CommandIndexTag::ResetTag() { tagContents.clear(); }

void CommandIndexTag::HideTag() {
  tagContents.clear();
  shownText_.clear();
  if (Text* t = indexTag.Get()) t->text.clear();
  gameObject().SetActive(false);
}

}  // namespace hotel
