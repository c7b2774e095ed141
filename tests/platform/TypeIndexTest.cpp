#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace hotel::test
