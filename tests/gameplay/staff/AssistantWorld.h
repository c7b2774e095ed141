/*
 * Builds the assistant and its surroundings for the staff tests and offers short ways to act on it
 * and look at it. A test adds its items and factories first, then the assistant, then the hand
 * slots, because Give needs the factories and AddSlot copies the assistant pointer. Played sounds
 * are collected by name in a list that the tests compare. Step stands in for a real command where
 * a test has to control when it ends.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/AssistantCharacter.h"
#include "gameplay/Command.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/HandItemSlot.h"
#include "gameplay/staff/StaffWorld.h"
#include "platform/audio/AudioClip.h"

namespace hotel::test {

// A command whose end the test decides.
struct Step : Command {
  explicit Step(CommandIndexTag* t = nullptr, std::string n = "Step") {
    name = std::move(n);
    tag = t;
  }
  void Execute(GameObject*) override { ++executed; }
  bool IsCompleted() override { return done; }
  int executed = 0;
  bool done = false;
};

// The assistant in a level scene: two hand points, a bubble holder, the two bubble
// pictures, and the hand slots on screen.
class AssistantWorld : public StaffWorld {
 protected:
  AssistantWorld() {
    library->Add("FullHandBubble", Json{{"name", "FullHandBubble"}});
    library->Add("BusyBubble", Json{{"name", "BusyBubble"}});
    AudioOut::SetListener([this](const AudioClip& c, bool, float) { sounds.push_back(c.name); });
  }
  // The listener holds a pointer to this fixture and writes to sounds, so it has to be taken off
  // before the fixture is gone.
  ~AssistantWorld() override { AudioOut::SetListener({}); }

  // Builds the assistant (inactive while its settings are made, as a scene file would).
  AssistantCharacter* AddAssistant(int commandLength = 4, int commandRatio = 1, const std::string& tag = "Untagged") {
    GameObject* obj = Make("Assistant");
    obj->tag = tag;
    obj->SetActive(false);
    obj->transform.localPosition = {1, 2, 0};
    GameObject* left = obj->CreateChild("LeftHand");
    GameObject* right = obj->CreateChild("RightHand");
    GameObject* holder = obj->CreateChild("Bubble");
    holder->transform.localPosition = {0, 1.5f, 0};
    holder->SetActive(false);
    auto* a = obj->AddComponent<AssistantCharacter>();
    a->commandLength = commandLength;
    a->commandRatio = commandRatio;
    // Index 0 is the left hand and 1 the right; ThrowItem, handItems and the slots' itemIndex use
    // the same numbers.
    a->hands = {left, right};
    a->bubble = holder;
    a->bubbleObject = {library->Find("FullHandBubble"), library->Find("BusyBubble")};
    a->errorHandClip.name = "error";
    obj->SetActive(true);
    assistant = a;
    return a;
  }

  HandItemSlot* AddSlot(int index) {
    GameObject* obj = Make(index == 0 ? "LeftSlot" : "RightSlot");
    obj->SetActive(false);
    auto* s = obj->AddComponent<HandItemSlot>();
    s->itemIndex = index;
    s->handSprites = {"empty", "filled"};
    s->assistant = assistant;
    obj->SetActive(true);
    return s;
  }

  CommandIndexTag* AddTag(const std::string& name) { return Make(name)->AddComponent<CommandIndexTag>(); }

  // The id must belong to an item known to the factories, since an unknown id spawns null and the
  // result is passed straight to TakeItem.
  Food* Give(int id) {
    Food* f = foods->SpawnFoodById(id, Make("Counter"));
    assistant->TakeItem(f);
    return f;
  }
  // Gives 0 for an empty hand, so test items need ids other than 0.
  int Held(int hand) const {
    Food* f = assistant->handItems[static_cast<std::size_t>(hand)].Get();
    return f ? f->FoodId() : 0;
  }
  // Looks at direct children only and skips those already queued for destruction, which stay in
  // the list until they are really removed.
  std::vector<GameObject*> Bubbles(const std::string& name) const {
    std::vector<GameObject*> out;
    for (auto& c : assistant->gameObject().children())
      if (c->name == name && !c->destroyQueued()) out.push_back(c.get());
    return out;
  }
  void Send(PellMessageType t) { bus->SendMessage(Message(t)); }

  AssistantCharacter* assistant = nullptr;
  std::vector<std::string> sounds;
};

}  // namespace hotel::test
