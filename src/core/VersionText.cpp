#include "core/VersionText.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Resources.h"
#include "platform/ui/Text.h"

namespace hotel {

void VersionText::Start() {
  Text* label = gameObject().GetComponent<Text>();
  if (!label) return;
  std::string version = Engine::Current().Assets().LoadText(kResource).value_or("");
  // The resource is a file a person edits: no line break or stray spaces on screen.
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.front()))) version.erase(0, 1);
  label->SetText(Localization::Format(Localization::Get("version_short", "Ver {0}"), {version}));
}

}  // namespace hotel
