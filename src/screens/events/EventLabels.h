#pragma once
#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace hotel::event_labels {

// The fixed labels of a screen take their text from the string table by key; the text
// written in the scene is the fallback.
inline void Localize(const std::vector<Ref<Text>>& labels, const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < labels.size() && i < keys.size(); ++i)
    if (Text* t = labels[i].Get()) t->text = Localization::Get(keys[i], t->text);
}

}  // namespace hotel::event_labels
