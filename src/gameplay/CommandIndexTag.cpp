#include "gameplay/CommandIndexTag.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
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
  Show(joined);
}

void CommandIndexTag::Show(const std::string& text) {
  shownText_ = text;
  if (Text* t = indexTag.Get()) t->text = shownText_;
  // A label over a machine in the world is a sprite's caption.
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->label = shownText_;
}

// The text stays until the next ShowTag, so renumbering does not flicker.
void CommandIndexTag::ResetTag() { tagContents.clear(); }

void CommandIndexTag::HideTag() {
  tagContents.clear();
  Show("");
  gameObject().SetActive(false);
}

}  // namespace hotel
