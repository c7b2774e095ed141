#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hotel {

class MachineBase;

// A card that names a machine the player meets for the first time, shows what it makes
// and who wants it. It freezes the game until "Got it".
class MachineIntroCard : public Component {
 public:
  Ref<Image> icon;
  Ref<Text> title;
  Ref<Text> body;

  HOTEL_FIELDS(icon, title, body)

  void Fill(const MachineBase& machine);
  void OnClickClose();
  bool closed() const { return closed_; }
  void OnEnable() override;
  void OnDisable() override;
  // The card showing and not yet closed, or null.
  static MachineIntroCard* Showing();

 private:
  bool closed_ = false;
};

// Shows the card of each machine that opens in this level and that no card or tutorial
// has introduced yet, one at a time, once the level plays and no tutorial overlay is showing. Each
// machine's card shows once per player (its key is kept in the save).
class MachineIntroController : public Component, public IMessageHandle {
 public:
  Ref<Template> cardTemplate;
  HOTEL_FIELDS(cardTemplate)

  void OnEnable() override;
  void OnDisable() override;
  void Handle(const Message& message) override;

  // The next machine of the loaded level to introduce, or null.
  static MachineBase* NextToIntroduce();
  // The component type's name without namespace ("KebabMachine").
  static std::string KindOf(const MachineBase& machine);
  // The card's text for a machine: what it makes and who wants it.
  static std::string Describe(const MachineBase& machine);
  static std::string NameOf(const MachineBase& machine);

 private:
  static Routine Run(Ref<MachineIntroController> self);
  Ref<GameObject> card_;
  bool running_ = false;
};

}  // namespace hotel
