/*
 * Shows a card for each machine that first opens in the current level, one at a time, freezing the
 * game while a card is up. A game start message begins the Run routine, which waits for a free
 * moment, picks a machine through NextToIntroduce, records it as seen and creates the card. The
 * card freezes time until OnClickClose sets the scale back to 1 and destroys it, and that lets the
 * routine's wait end and look for the next machine. The round is over when no machine is left.
 */
#include "tutorials/MachineIntro.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "machines/CleanRoom.h"
#include "machines/KebabMachine.h"
#include "machines/MachineBase.h"
#include "machines/RestRoom.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/StockMachine.h"
#include "machines/ToppingMachine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "tutorials/TutorialKeys.h"
#include "tutorials/TutorialOverlay.h"

namespace hotel {
namespace {

constexpr double kFirstLook = 0.8;  // real seconds after play starts

const HotelData* HotelOf(int id) {
  auto* hotels = HotelDataController::TryInstance();
  // The hotel number is the id without its last three digits: machine 2013 belongs to hotel 2.
  return hotels ? hotels->GetHotelDataById(id / 1000) : nullptr;
}

int ProducedItem(const MachineBase& m) {
  // The item id is a field of each concrete type, not of the base, so a new producing machine
  // needs its own line here; without one it gets 0 and the fallback wording.
  if (auto* x = dynamic_cast<const StockMachine*>(&m)) return x->itemId;
  if (auto* x = dynamic_cast<const KebabMachine*>(&m)) return x->itemId;
  if (auto* x = dynamic_cast<const CleanRoom*>(&m)) return x->itemId;
  if (auto* x = dynamic_cast<const ToppingMachine*>(&m)) return x->itemId;
  if (auto* x = dynamic_cast<const SouvenirRefillMachine*>(&m)) return x->itemId;
  return 0;
}

// What the machine hands out, by the item ids of its hotel's ingredients.
std::string ItemName(const MachineBase& machine) {
  const int item = ProducedItem(machine);
  // An item matches its ingredient directly or by its id with the last digit set to 0, so item
  // 1203 also finds ingredient 1200.
  if (item <= 0) return {};
  if (const HotelData* hotel = HotelOf(machine.id))
    for (const auto& i : hotel->ingredients)
      if (i.id == item || i.id == item / 10 * 10) return Localization::Get("item_name_" + std::to_string(i.id), i.name);
  return {};
}

int UnlockLevel(int machineId) {
  if (const HotelData* hotel = HotelOf(machineId))
    for (const auto& m : hotel->machines)
      if (m.id == machineId) return m.unlock;
  // A machine its hotel does not list gets -1, which equals no positive level id, so
  // NextToIntroduce passes it over while a level is loaded.
  return -1;
}

}  // namespace

std::string MachineIntroController::KindOf(const MachineBase& machine) {
  // The reference is to a polymorphic type, so this names the concrete class of the machine, not
  // MachineBase.
  const char* raw = typeid(machine).name();
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer frees it with std::free. If
  // demangling fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> named(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && named ? named.get() : raw;
  // "hotel::StockMachine" becomes "StockMachine". Describe builds a text key from this, so
  // renaming a machine class also changes the key its text is found under.
  if (const auto cut = name.rfind("::"); cut != std::string::npos) name = name.substr(cut + 2);
  return name;
}

std::string MachineIntroController::NameOf(const MachineBase& machine) {
  if (const HotelData* hotel = HotelOf(machine.id))
    for (const auto& m : hotel->machines)
      if (m.id == machine.id) return Localization::Get("machine_name_" + std::to_string(m.id), m.name);
  // Machines outside the hotel data still get a title, from their object's name.
  return machine.gameObject().name;
}

std::string MachineIntroController::Describe(const MachineBase& machine) {
  const std::string kind = KindOf(machine);
  std::string item = ItemName(machine);
  if (item.empty()) item = Localization::Get("intro_item_fallback", "it");
  const std::string pattern =
      Localization::Get("intro_" + kind, Localization::Get("intro_machine", "Tap it to send your assistant here."));
  return Localization::Format(pattern, {item});
}

MachineBase* MachineIntroController::NextToIntroduce() {
  auto* records = DataController::TryInstance();
  Scene* scene = Engine::Current().Scenes().GetActiveScene();
  // Without saved records there is no telling what was already shown, so nothing is introduced.
  if (!records || !scene) return nullptr;
  auto* levels = LevelDataController::TryInstance();
  std::vector<MachineBase*> machines;
  scene->FindComponents(machines);
  for (MachineBase* m : machines) {
    // Rest rooms get no card, and neither do machines without a positive id or still locked.
    if (dynamic_cast<RestRoom*>(m) || m->id <= 0 || !m->isMachineUnlocked) continue;
    if (!m->gameObject().activeInHierarchy()) continue;
    if (records->HasTutorial(tutorial_keys::MachineIntro(m->id))) continue;
    // Only where it first opens: a player with an older save already knows the rest.
    if (levels && levels->currentLevel && UnlockLevel(m->id) != levels->currentLevel->id) continue;
    return m;
  }
  return nullptr;
}

void MachineIntroController::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnGameStart, this);
}

void MachineIntroController::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnGameStart, this);
  // Lets a game start after the next enabling begin a new round.
  running_ = false;
}

void MachineIntroController::Handle(const Message& message) {
  // One routine at a time: a second start message during a round is ignored, or two routines would
  // compete for card_.
  if (message.type != PellMessageType::OnGameStart || running_) return;
  running_ = true;
  StartRoutine(Run(this));
}

Routine MachineIntroController::Run(Ref<MachineIntroController> self) {
  // Measured in real time, so a frozen or slowed game does not stretch the delay.
  co_await WaitRealtime(RealSeconds(kFirstLook));
  while (self) {
    // Not over a tutorial, a screen that froze the game, or another card.
    const std::function<bool()> free = [self] {
      // If the controller is gone the condition reports true, which ends the wait; the test right
      // after it then leaves the routine.
      if (!self) return true;
      GameObject* card = self->card_.Get();
      return TutorialOverlay::Running() == 0 && Time::timeScale() > 0 && !card;
    };
    co_await WaitUntil(free);
    if (!self) co_return;
    MachineBase* machine = NextToIntroduce();
    Template* t = self->cardTemplate.Get();
    // Nothing left to show, or no template to show it with: the round ends, and the next game
    // start may begin another.
    if (!machine || !t) {
      self->running_ = false;
      co_return;
    }
    // Saved before the card appears, so the next pass does not pick this machine again and leaving
    // the game with the card open does not bring it back.
    if (auto* data = DataController::TryInstance()) data->AddTutorialAndSave(tutorial_keys::MachineIntro(machine->id));
    Scene* scene = Engine::Current().Scenes().GetActiveScene();
    GameObject* card = scene ? t->Instantiate(*scene, Vec3{}) : nullptr;
    if (!card) co_return;
    if (auto* c = card->GetComponentInChildren<MachineIntroCard>()) c->Fill(*machine);
    self->card_ = card;
    // Together with card_, this holds the wait at the top of the loop until the card is closed.
    Time::SetTimeScale(0);
  }
}

void MachineIntroCard::Fill(const MachineBase& machine) {
  // Title, body and icon are each optional; a card without one of them still shows the rest.
  if (Text* t = title.Get()) t->SetText(MachineIntroController::NameOf(machine));
  if (Text* b = body.Get()) b->SetText(MachineIntroController::Describe(machine));
  if (Image* i = icon.Get()) {
    // The machine's own picture: the emoji of its unlocked look.
    std::vector<SpriteRenderer*> sprites;
    machine.gameObject().GetComponentsInChildren(sprites);
    // The first sprite with an emoji wins, and the object named "Locked" is passed over. If none
    // fits, the icon keeps the picture it had.
    for (SpriteRenderer* s : sprites)
      if (!s->emoji.empty() && s->gameObject().name != "Locked") {
        i->sprite = s->emoji;
        break;
      }
  }
}

namespace {
std::vector<MachineIntroCard*>& OpenCards() {
  // A card is listed from OnEnable to OnDisable, so the raw pointers here are those of enabled
  // cards.
  static std::vector<MachineIntroCard*> cards;
  return cards;
}
}  // namespace

void MachineIntroCard::OnEnable() { OpenCards().push_back(this); }
void MachineIntroCard::OnDisable() { std::erase(OpenCards(), this); }

MachineIntroCard* MachineIntroCard::Showing() {
  for (MachineIntroCard* c : OpenCards())
    if (!c->closed_) return c;
  return nullptr;
}

void MachineIntroCard::OnClickClose() {
  // A second click before the object is gone must not set the time scale again, as something else
  // may have frozen the game by then.
  if (closed_) return;
  closed_ = true;
  Time::SetTimeScale(1);
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  Destroy(root);
}

}  // namespace hotel
