/*
 * Turns a JSON resource into one-time tutorial events and fires them on game messages.
 * TutorialEventList::Awake loads the text, Parse builds and checks each event, and the good ones
 * join the EventManager's list. From then on Handle passes a message of the event's type to Test,
 * and on a match completes the event, opens its overlay and unregisters it.
 * CompleteAllTutorialEvents takes the shortcut of marking them done without any overlay.
 */
#include "tutorials/TutorialEvents.h"

#include <algorithm>
#include <set>

#include "core/EventManager.h"
#include "data/BoostData.h"
#include "data/HotelDataController.h"
#include "data/TutorialRecords.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "tutorials/TutorialKeys.h"

namespace hotel {
namespace {

// A message whose first item is not available as a list of ints gives false rather than an error.
bool FirstItemLists(const Message& message, int value) {
  const auto* list = message.Item<std::vector<int>>(0);
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

// Builds one event of type T from its entry, or returns null, which Parse reports as fields of the
// wrong kind. An unknown message type name ends the same way.
template <class T>
std::shared_ptr<GameEvent> Read(const Json& entry) {
  auto e = std::make_shared<T>();
  // Works on a copy, since the entry is const and "type" only selects the class.
  Json fields = entry;
  fields.erase("type");
  // Message types are written by name in the resource.
  if (fields.contains("messageType") && fields["messageType"].is_string()) {
    PellMessageType type{};
    if (!ParsePellMessageType(fields["messageType"].get<std::string>().c_str(), type)) return nullptr;
    fields["messageType"] = static_cast<int>(type);
  }
  if (!FromJsonValue(fields, *e)) return nullptr;
  return e;
}

}  // namespace

void TutorialEventBase::Handle(const Message& message) {
  if (isCompleted || message.type != messageType || !Test(message)) return;
  // Set before the overlay is made, so a message sent while it is being created cannot fire the
  // event again. The event counts as completed even when no overlay could be opened.
  isCompleted = true;
  Engine& engine = Engine::Current();
  if (Template* t = overlay.empty() ? nullptr : TemplateLibrary::Of(engine)->Find(overlay))
    if (Scene* scene = engine.Scenes().GetActiveScene()) lastOverlay_ = t->Instantiate(*scene, Vec3{});
  UnRegister();
}

bool GamePlayConditionTutorial::Test(const Message& message) const { return FirstItemLists(message, condition); }

bool GamePlayOrderTutorial::Test(const Message& message) const { return FirstItemLists(message, orderId); }

// The message's content plays no part; Handle has already matched its type.
bool GamePlaySceneTutorial::Test(const Message&) const {
  Scene* scene = Engine::Current().Scenes().GetActiveScene();
  return scene && !sceneName.empty() && scene->name() == sceneName;
}

// A bad entry costs only itself: the reason goes to errors, which may be null, and the loop moves
// on. A document without an "events" list yields an empty result.
std::vector<std::shared_ptr<GameEvent>> TutorialEventList::Parse(const std::string& text,
                                                                 std::vector<std::string>* errors) {
  std::vector<std::shared_ptr<GameEvent>> out;
  auto fail = [&](const std::string& why) {
    if (errors) errors->push_back(why);
  };
  std::string why;
  const Json root = ParseJsonBounded(text, &why);
  if (root.is_discarded() || !root.is_object() || !root.contains("events") || !root["events"].is_array()) {
    fail("tutorial events: not an object with an \"events\" list" + (why.empty() ? std::string{} : ": " + why));
    return out;
  }
  const Json& doc = root["events"];
  std::set<int> ids;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const Json& entry = doc[i];
    const std::string where = "tutorial event " + std::to_string(i) + ": ";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      fail(where + "needs a \"type\"");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    std::shared_ptr<GameEvent> e;
    if (type == "GamePlayConditionTutorial") e = Read<GamePlayConditionTutorial>(entry);
    else if (type == "GamePlayOrderTutorial")
      e = Read<GamePlayOrderTutorial>(entry);
    else if (type == "GamePlayOneTimeTutorial")
      e = Read<GamePlayOneTimeTutorial>(entry);
    else if (type == "GamePlaySceneTutorial")
      e = Read<GamePlaySceneTutorial>(entry);
    else {
      fail(where + "unknown type '" + type + "'");
      continue;
    }
    if (!e) {
      fail(where + "fields of the wrong kind");
      continue;
    }
    // Ids share the save's list with other tutorials' keys: keep them in their own band.
    if (!tutorial_keys::IsEventId(e->id)) {
      fail(where + "id " + std::to_string(e->id) + " is outside " + std::to_string(tutorial_keys::kEventFirst) + ".." +
           std::to_string(tutorial_keys::kEventLast));
      continue;
    }
    // The first entry keeps the id. If entries 0 and 2 share one, 0 is kept and 2 is refused with
    // "tutorial event 2: ...". An entry refused by an earlier check does not use up its id.
    if (!ids.insert(e->id).second) {
      fail(where + "id " + std::to_string(e->id) + " is used twice");
      continue;
    }
    // Whether an event is done is not taken from the resource; Load sets it from the save.
    e->isCompleted = false;
    out.push_back(std::move(e));
  }
  return out;
}

void TutorialEventList::Awake() {
  // The manager on this object comes first, the global one is the fallback, and with neither
  // nothing is loaded.
  auto* manager = gameObject().GetComponent<EventManager>();
  if (!manager) manager = EventManager::TryInstance();
  if (!manager) return;
  const auto text = Engine::Current().Assets().LoadText(resource);
  if (!text) {
    Log::Warning("tutorial events: no resource '" + resource + "'");
    return;
  }
  std::vector<std::string> errors;
  // Good events are added even when other entries were refused; the refusals are logged
  // afterwards.
  for (auto& e : Parse(*text, &errors)) manager->registerEvents.push_back(std::move(e));
  for (const auto& error : errors) Log::Warning(error);
}

void CompleteAllTutorialEvents() {
  if (auto* manager = EventManager::TryInstance())
    for (auto& e : manager->registerEvents)
      if (e && !e->isCompleted) {
        // The same two steps as in Handle, flag first, but without an overlay.
        e->isCompleted = true;
        e->UnRegister();
      }
  // And every boost's first showing and every machine's card.
  auto* records = TutorialRecords::Current();
  if (!records) return;
  // Boost types are stored by their number in the same list as the machine keys. The HasTutorial
  // test keeps a repeated call from adding a key twice.
  for (BoostType b :
       {BoostType::MoveSpeed, BoostType::WorkSpeed, BoostType::DoubleCoin, BoostType::Magic, BoostType::Candy})
    if (!records->HasTutorial(static_cast<int>(b))) records->AddTutorialAndSave(static_cast<int>(b));
  auto* hotels = HotelDataController::TryInstance();
  if (!hotels) return;
  // Goes through the machines of every hotel in the data, not just those of the loaded level.
  for (const HotelData& h : hotels->hotelsData)
    for (const auto& m : h.machines)
      if (!records->HasTutorial(tutorial_keys::MachineIntro(m.id)))
        records->AddTutorialAndSave(tutorial_keys::MachineIntro(m.id));
}

}  // namespace hotel
