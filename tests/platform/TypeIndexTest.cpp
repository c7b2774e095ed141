#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Engine.h"
#include "support/World.h"

namespace hotel::test {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
// An interface a component implements beside Component: the index hands out the
// interface's own address, which differs from the component's.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual int Id() const = 0;
};
class Ear : public Component, public Listener {
 public:
  int id = 0;
  int Id() const override { return id; }
};

// Component second among the bases: the component sits inside the object at an offset.
class Mouth : public Listener, public Component {
 public:
  int Id() const override { return 7; }
};
class LoudEar : public Ear {};
class Counter2 : public Component {};  // on no object

class Counter : public EngineSystem {};
class FancyCounter : public Counter {};

template <class T>
std::vector<T*> Indexed(Engine& e) {
  std::vector<T*> out;
  for (T* t : e.ComponentsOfType<T>()) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> Scanned(Scene* s) {
  std::vector<T*> out;
  s->FindComponents(out);
  return out;
}

template <class T>
std::vector<T*> Sorted(std::vector<T*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

using TypeIndex = WorldTest;

TEST_F(TypeIndex, ListsTheEnabledComponentsOfATypeAndItsDerivedTypes) {
  auto* a = Make("a")->AddComponent<Round>();
  auto* b = Make("b")->AddComponent<Square>();
  EXPECT_EQ(Indexed<Shape>(engine), (std::vector<Shape*>{a, b}));
  EXPECT_EQ(Indexed<Round>(engine), (std::vector<Round*>{a}));
  // Components added after the first question join the list.
  auto* c = Make("c")->AddComponent<Round>();
  EXPECT_EQ(Indexed<Shape>(engine), (std::vector<Shape*>{a, b, c}));
  EXPECT_EQ(engine.FirstComponentOfType<Square>(), b);
}

TEST_F(TypeIndex, FollowsActivationEnablingAndDestruction) {
  GameObject* parent = Make("parent");
  auto* a = parent->CreateChild("a")->AddComponent<Round>();
  auto* b = Make("b")->AddComponent<Round>();
  const auto v0 = engine.ComponentsOfTypeVersion<Round>();
  EXPECT_EQ(Indexed<Round>(engine).size(), 2u);

  parent->SetActive(false);  // a parent's switch reaches the children
  EXPECT_EQ(Indexed<Round>(engine), (std::vector<Round*>{b}));
  EXPECT_NE(engine.ComponentsOfTypeVersion<Round>(), v0);
  parent->SetActive(true);
  EXPECT_EQ(Sorted(Indexed<Round>(engine)), Sorted(std::vector<Round*>{a, b}));

  b->SetEnabled(false);
  EXPECT_EQ(Indexed<Round>(engine), (std::vector<Round*>{a}));
  b->SetEnabled(true);

  Destroy(&a->gameObject());
  EXPECT_EQ(Indexed<Round>(engine).size(), 2u) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(Indexed<Round>(engine), (std::vector<Round*>{b}));
  Destroy(b);
  Frames(1);
  EXPECT_TRUE(Indexed<Round>(engine).empty());
  EXPECT_EQ(engine.FirstComponentOfType<Round>(), nullptr);
}

TEST_F(TypeIndex, AgreesWithTheSceneScanThroughChurn) {
  // Objects appear, switch and go in a fixed pattern; after every frame the index
  // holds the same set as a scan of the scene.
  std::vector<GameObject*> objects;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = Make("o" + std::to_string(i));
    if (i % 3 == 0) o->AddComponent<Round>();
    else
      o->AddComponent<Square>();
    if (i % 5 == 0) o->AddComponent<Ear>()->id = i;
    objects.push_back(o);
  }
  EXPECT_EQ(Sorted(Indexed<Shape>(engine)), Sorted(Scanned<Shape>(scene)));
  for (int frame = 0; frame < 30; ++frame) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* o = objects[i];
      if (!o) continue;
      if ((i + frame) % 7 == 0) o->SetActive(!o->activeSelf());
      if ((i * 3 + frame) % 29 == 0) {
        Destroy(o);
        objects[i] = nullptr;
      }
    }
    if (frame % 4 == 0) objects.emplace_back(Make("late"))->AddComponent<Ear>();
    Frames(1);
    ASSERT_EQ(Sorted(Indexed<Shape>(engine)), Sorted(Scanned<Shape>(scene))) << "frame " << frame;
    ASSERT_EQ(Sorted(Indexed<Listener>(engine)), Sorted(Scanned<Listener>(scene))) << "frame " << frame;
  }
}

TEST_F(TypeIndex, HandsOutInterfacesAtTheirOwnAddress) {
  auto* ear = Make("e")->AddComponent<Ear>();
  ear->id = 7;
  auto listeners = Indexed<Listener>(engine);
  ASSERT_EQ(listeners.size(), 1u);
  EXPECT_EQ(listeners[0], static_cast<Listener*>(ear));
  EXPECT_EQ(listeners[0]->Id(), 7);
}

TEST_F(TypeIndex, FindsSystemsByTypeAsTheScanDoes) {
  EXPECT_EQ(engine.GetSystem<Counter>(), nullptr);
  auto* fancy = engine.AddSystem<FancyCounter>();
  // A system added after a miss is found: adding one forgets the earlier answers.
  EXPECT_EQ(engine.GetSystem<Counter>(), fancy);
  EXPECT_EQ(engine.GetSystem<FancyCounter>(), fancy);
  engine.AddSystem<Counter>();
  EXPECT_EQ(engine.GetSystem<Counter>(), engine.ScanSystem<Counter>()) << "the first added wins";
}

// Lookups by a component's own type are worked out once per pair of types: every later
// object of that type must get what dynamic_cast gives, at its own address.
TEST_F(TypeIndex, ComponentLookupsAgreeWithDynamicCast) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = Make("o" + std::to_string(i));
    o->AddComponent<Round>();
    o->AddComponent<Mouth>();
    o->AddComponent<Ear>()->id = i;
    o->AddComponent<LoudEar>()->id = 10 + i;
    o->AddComponent<Square>();
    objects.push_back(o);
  }
  auto scanned = [](GameObject* o, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    std::vector<T*> out;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  };
  for (int round = 0; round < 2; ++round)
    for (GameObject* o : objects) {
      SCOPED_TRACE(o->name);
      EXPECT_EQ(o->GetComponents<Shape>(), scanned(o, static_cast<Shape*>(nullptr)));
      EXPECT_EQ(o->GetComponents<Round>(), scanned(o, static_cast<Round*>(nullptr)));
      EXPECT_EQ(o->GetComponents<Listener>(), scanned(o, static_cast<Listener*>(nullptr)));
      EXPECT_EQ(o->GetComponents<Ear>(), scanned(o, static_cast<Ear*>(nullptr)));
      EXPECT_EQ(o->GetComponents<Mouth>(), scanned(o, static_cast<Mouth*>(nullptr)));
      EXPECT_EQ(o->GetComponents<Component>().size(), o->components().size());
      EXPECT_EQ(o->GetComponent<Counter2>(), nullptr);
      ASSERT_NE(o->GetComponent<Listener>(), nullptr);
      EXPECT_EQ(o->GetComponent<Listener>()->Id(), 7) << "the first listener is the mouth";
      EXPECT_EQ(o->GetComponent<LoudEar>()->Id(), o->GetComponents<Ear>()[1]->Id());
    }
}

}  // namespace
}  // namespace hotel::test
