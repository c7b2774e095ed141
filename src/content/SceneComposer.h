#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/RecordJson.h"

namespace hotel {

// Composes a scene's description from its file and the files it is based on (format in
// content/SceneLoader.h), reading files only through `load`: no engine needed, so the
// composition can be checked on its own.
class SceneComposer {
 public:
  // The text of a resource ("scenes/Hotel_1"), or nullopt when there is none.
  using TextSource = std::function<std::optional<std::string>(const std::string&)>;
  // The fully composed description (base, objects, overrides), or null JSON; problems
  // that still leave a scene are added to `errors`.
  static Json Compose(const std::string& name, const TextSource& load, std::vector<std::string>* errors);

 private:
  static Json ComposeChecked(const std::string& name, const TextSource& load, std::vector<std::string>& errors);
};

}  // namespace hotel
