/*
 * Exercises the object model of the engine: hook order, activation, deferred destruction,
 * references, lookups, world transforms and fixed steps. Components write a line per hook into the
 * shared journal j, Frames(n) moves the engine on, and j.Take() hands back the lines since the
 * last call and empties the journal, so a stray Take changes what the next expectation sees. Hooks
 * caused by SetActive or SetEnabled run inside that call, while Start, the updates and the removal
 * of destroyed objects need a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

// Writes "label.hook" for each hook it overrides. With a null journal it stays silent, so a test
// can add it first and connect it later; hooks that ran in between leave no line.
class Recorder : public Component {
 public:
  // The default label "c" is why some tests expect "c.Awake" from a component on an object named
  // "a".
  explicit Recorder(Journal* j = nullptr, std::string l = "c") : journal(j), label(std::move(l)) {}
  Journal* journal = nullptr;
  std::string label = "c";
  bool startDone = false;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const std::string& hook) {
    if (journal) journal->Add(label + "." + hook);
  }
};

// Adds a Recorder to another object during its own Update.
class Spawner : public Component {
 public:
  Journal* journal = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    // Set before the child is made, so later frames add no second one.
    done = true;
    // The journal goes in through the constructor because Awake and OnEnable run inside
    // AddComponent; set on the returned pointer it would miss both.
    gameObject().CreateChild("late")->AddComponent<Recorder>(journal, "late");
  }
};

class ObjectModel : public WorldTest {
 protected:
  // The journal is still null while AddComponent runs, so Awake and OnEnable of the new component
  // go unrecorded. The Take also throws away lines that other components have written, so call
  // this before the steps under test.
  Recorder* AddRecorder(GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->journal = &j;
    r->label = label;
    j.Take();  // only what follows counts
    return r;
  }
};

TEST_F(ObjectModel, HooksRunInTheEngineOrder) {
  auto* o = Make("b");
  // Switched off first, so that adding the component runs no hook and activation can be watched on
  // its own.
  o->SetActive(false);
  o->AddComponent<Recorder>(&j, "b");
  EXPECT_TRUE(j.lines.empty()) << "no hook on an inactive object";
  o->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"b.Awake", "b.OnEnable"}));
  // Start is held back until the next frame and runs directly before the first Update, while Awake
  // and OnEnable came at once.
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"b.Start", "b.Update"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"b.Update"}));
  // No frame passes between the two calls, yet both hooks are logged: they run inside SetActive.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"b.OnDisable", "b.OnEnable"})) << "Awake and Start only once";
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"b.Update"}));
}

// Has Start and LateUpdate of its own but no Update.
class LateOnly : public Component {
 public:
  Journal* journal = nullptr;
  std::string label;
  void Start() override { journal->Add(label + ".Start"); }
  void LateUpdate() override { journal->Add(label + ".LateUpdate"); }
};

// In a frame all pending Starts run first, then the Updates, then the LateUpdates, each group in
// the order of enabling. A component without a hook takes no place in that group: l has no Update
// line between a and b.
TEST_F(ObjectModel, EachHookFollowsEnablingOrderWhicheverHooksAComponentHas) {
  AddRecorder(Make("a"), "a");
  auto* late = Make("late")->AddComponent<LateOnly>();
  late->journal = &j;
  late->label = "l";
  auto* b = Make("b");
  AddRecorder(b, "b");
  Frames(2);
  EXPECT_EQ(j.Take(), (Lines{"a.Start", "l.Start", "b.Start", "a.Update", "b.Update", "l.LateUpdate", "a.Update",
                             "b.Update", "l.LateUpdate"}));
  // Enabled again, a component goes to the end of every hook it has.
  late->SetEnabled(false);
  // Going off and on moves l behind b, then b behind l. Among the Updates the order is still a, b,
  // because l has none, and c joins last.
  late->SetEnabled(true);
  b->SetActive(false);
  b->SetActive(true);
  // Drops the OnDisable and OnEnable lines of b, so that the next expectation holds one frame
  // alone.
  j.Take();
  auto* c = Make("c");
  AddRecorder(c, "c");
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"c.Start", "a.Update", "b.Update", "c.Update", "l.LateUpdate"}));
}

TEST_F(ObjectModel, DisabledComponentIsAwakenedButNotEnabled) {
  auto* o = Make("a");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->journal = &j;
  // Disabled while the object is inactive, so no OnDisable is logged: it was never enabled.
  r->SetEnabled(false);
  o->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"c.Awake"}));
  Frames(1);
  EXPECT_TRUE(j.Take().empty());
  // Enabling runs OnEnable at once; the Start that was skipped until now comes with the next
  // frame, before Update.
  r->SetEnabled(true);
  EXPECT_EQ(j.Take(), (Lines{"c.OnEnable"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"c.Start", "c.Update"}));
}

TEST_F(ObjectModel, ChildrenFollowTheirParentsActivation) {
  auto* parent = Make("p");
  parent->SetActive(false);
  // A child of an inactive parent keeps its own flag on, so activeSelf is true while
  // activeInHierarchy is false, and its components stay asleep.
  auto* child = parent->CreateChild("c");
  auto* r = child->AddComponent<Recorder>();
  r->journal = &j;
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(j.lines.empty());
  parent->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"c.Awake", "c.OnEnable"}));
  // From here the child's own flag is off, so switching the parent off and on reaches no hook of
  // the child; the one OnDisable comes from this line.
  child->SetActive(false);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"c.OnDisable"})) << "an inactive child stays off when its parent returns";
}

TEST_F(ObjectModel, StartRunsJustBeforeTheFirstUpdateEvenWhenAddedMidFrame) {
  auto* o = Make("spawner");
  o->AddComponent<Spawner>()->journal = &j;
  Frames(1);
  // Created during Update: awake and enabled at once, started in the next frame.
  EXPECT_EQ(j.Take(), (Lines{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(j.Take(), (Lines{"late.Start", "late.Update"}));
}

TEST_F(ObjectModel, DestructionWaitsForTheEndOfTheFrameThenReferencesReadNull) {
  auto* o = Make("a");
  auto* child = o->CreateChild("child");
  AddRecorder(o, "p");
  AddRecorder(child, "k");
  Frames(1);
  j.Take();
  // References are taken before Destroy, because after the frame the raw pointers o and child
  // dangle and must not be used.
  Ref<GameObject> ref = o;
  Ref<Component> childComponent = child->GetComponent<Recorder>();
  // Only queues the object: no hook runs here, and both components still get their Update in the
  // coming frame. At its end OnDisable goes from parent to child, but OnDestroy from child to
  // parent, so a parent is still there while its children are torn down.
  Destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(j.lines.empty());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childComponent);
  EXPECT_EQ(j.Take(), (Lines{"p.Update", "k.Update", "p.OnDisable", "k.OnDisable", "k.OnDestroy", "p.OnDestroy"}));
  EXPECT_EQ(scene->roots().size(), 0u);
}

// Objects made after others were freed reuse their places in memory and in the table of
// live objects; a reference to a freed object must stay null all the same, and copies of
// a reference follow its target.
TEST_F(ObjectModel, AReferenceToAFreedObjectStaysNullWhenNewObjectsTakeItsPlace) {
  // Kept across the rounds, so references from round 0 are checked again after rounds 1 and 2 have
  // made new objects; the last round checks 3 * 8 = 24 of them.
  std::vector<Ref<GameObject>> gone;
  for (int round = 0; round < 3; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(Make("o" + std::to_string(i)));
    for (auto* o : made) gone.emplace_back(o);
    const Ref<GameObject> copy = gone.back();
    EXPECT_EQ(copy.Get(), made.back());
    for (auto* o : made) Destroy(o);
    Frames(1);
    EXPECT_FALSE(copy);
    for (const auto& ref : gone) EXPECT_FALSE(ref) << "round " << round;
  }
  Ref<GameObject> fresh = Make("fresh");
  EXPECT_TRUE(fresh);
  EXPECT_EQ(fresh->name, "fresh");
}

// Objects of every size start on a cache line, and memory freed by one size is never
// handed to a live object: each keeps what was written into it.
template <std::size_t N>
struct Sized : Object {
  // These objects are deleted through std::unique_ptr<Object>, which needs a virtual destructor in
  // Object.
  std::array<unsigned char, N> bytes{};
};

TEST(ObjectMemory, ObjectsStartOnALineAndKeepTheirBytesWhileOthersComeAndGo) {
  // Owns one object and remembers what was written into it. bytes points into the heap object, not
  // into Live, so it stays valid when the vector grows or erase moves the elements.
  struct Live {
    std::unique_ptr<Object> object;
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
  };
  std::vector<Live> live;
  auto make = [&](std::size_t kind, unsigned char mark) {
    Live l{nullptr, nullptr, 0, mark};
    // Generic, because the address and size of bytes are known only from the concrete type; once
    // held as an Object pointer they can't be asked for.
    auto fill = [&](auto* o) {
      l.bytes = o->bytes.data();
      l.size = o->bytes.size();
      l.object.reset(o);
    };
    switch (kind % 4) {
      case 0: fill(new Sized<8>); break;
      case 1: fill(new Sized<120>); break;
      case 2: fill(new Sized<700>); break;
      default: fill(new Sized<9000>); break;  // past the pooled sizes
    }
    // The address is checked as a number: a multiple of 64 means the object starts on a cache
    // line.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l.object.get()) % 64, 0u) << "kind " << kind % 4;
    std::fill(l.bytes, l.bytes + l.size, mark);
    live.push_back(std::move(l));
  };
  for (unsigned round = 0; round < 6; ++round) {
    // Stepping by 7 visits all four sizes, as 7 % 4 is 3: round 0 makes kinds 0, 3, 2, 1 and so
    // on. The largest mark is 199 + 5 = 204, which fits a byte.
    for (unsigned i = 0; i < 200; ++i) make(i * 7 + round, static_cast<unsigned char>(i + round));
    // Free every third, out of order of making, then make more into the gaps.
    for (std::size_t i = live.size(); i-- > 0;)
      if (i % 3 == round % 3) live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Checked after all rounds, so an object from round 0 has lived through five more rounds of
  // freeing and making.
  for (const Live& l : live)
    EXPECT_TRUE(std::all_of(l.bytes, l.bytes + l.size, [&](unsigned char b) { return b == l.mark; }))
        << "an object's bytes were overwritten";
}

TEST_F(ObjectModel, DestroyingOneComponentLeavesTheObject) {
  auto* o = Make("a");
  auto* r = AddRecorder(o, "c");
  Frames(1);
  j.Take();
  Ref<Recorder> ref = r;
  // Lookups skip the component from here on, though its hooks run until the frame ends.
  Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a queued component is no longer found";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.Take(), (Lines{"c.Update", "c.OnDisable", "c.OnDestroy"}))
      << "it still updates in the frame it is destroyed";
  EXPECT_EQ(scene->Find("a"), o);
}

TEST_F(ObjectModel, NamesPathsAndTagsAreFound) {
  auto* canvas = Make("Canvas");
  auto* play = canvas->CreateChild("PlayState");
  auto* button = play->CreateChild("PauseButton");
  button->tag = "Button";
  EXPECT_EQ(scene->Find("Canvas/PlayState/PauseButton"), button);
  // A path given to an object starts below it, while scene paths start with the name of a root.
  EXPECT_EQ(canvas->Find("PlayState/PauseButton"), button);
  EXPECT_EQ(engine.Scenes().Find("Canvas/PlayState"), play);
  EXPECT_EQ(scene->Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(button->Path(), "Canvas/PlayState/PauseButton");
  EXPECT_TRUE(button->CompareTag("Button"));
  // The button's own flag stays on; it drops out of the global lookup because its parent is off. A
  // lookup through the scene still finds it.
  play->SetActive(false);
  EXPECT_EQ(engine.Scenes().Find("Canvas/PlayState/PauseButton"), nullptr) << "global lookups see active objects only";
  EXPECT_EQ(scene->Find("Canvas/PlayState/PauseButton"), button);
}

TEST_F(ObjectModel, WorldPositionsComposeThroughParents) {
  auto* parent = Make("p");
  parent->transform.localPosition = {2, 3, 0};
  parent->transform.localScale = {2, 2, 1};
  auto* child = parent->CreateChild("c");
  child->transform.localPosition = {1, 1, -1};
  // Local offset times parent scale plus parent position: (1*2 + 2, 1*2 + 3, -1*1 + 0) = (4, 5,
  // -1).
  EXPECT_EQ(child->transform.position(), Vec3(4, 5, -1));
  child->transform.SetPosition({0, 0, 0});
  // The way back divides by the parent's scale: (0 - 2) / 2 = -1, (0 - 3) / 2 = -1.5.
  EXPECT_EQ(child->transform.localPosition, Vec3(-1, -1.5f, 0));
  // Without a parent the object becomes a root of the scene, hence two roots at the end, and its
  // local position is rewritten so that the world position holds.
  child->SetParent(nullptr);
  EXPECT_EQ(child->transform.position(), Vec3(0, 0, 0)) << "reparenting keeps the world position";
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(scene->roots().size(), 2u);
}

// The world pose as the nested definition gives it, parent by parent: position, scale
// and turn are worked out in one walk and must agree with it to the bit.
struct NestedPose {
  static Vec3 RotateY(Vec3 v, float degrees) {
    // An exact zero turn, negative zero included, returns v untouched. Going through sine and
    // cosine could change the sign of a zero, which the comparison by bits would notice.
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
  }
  // Float addition depends on order, so the sum is built from the root downwards: own turn plus
  // the finished sum of the parents.
  static float Rotation(const GameObject* o) {
    return o->transform.localRotationY + (o->parent() ? Rotation(o->parent()) : 0.f);
  }
  static Vec3 Scale(const GameObject* o) {
    return o->parent() ? o->transform.localScale.Scaled(Scale(o->parent())) : o->transform.localScale;
  }
  // The local offset is scaled by the parent's world scale, then turned by the parent's total
  // turn, then added to the parent's world position. Swapping scale and turn gives another result
  // when the scale is uneven. The object's own scale and turn play no part.
  static Vec3 Position(const GameObject* o) {
    const GameObject* p = o->parent();
    if (!p) return o->transform.localPosition;
    return Position(p) + RotateY(o->transform.localPosition.Scaled(Scale(p)), Rotation(p));
  }
};

TEST_F(ObjectModel, DeepChainsOfTurnedAndScaledParentsComposeExactly) {
  struct Link {
    Vec3 position, scale;
    float turn;
  };
  // Mixes the awkward cases: mirrored and uneven scales, a zero and a negative zero turn between
  // real ones, a half turn and a negative turn.
  const std::vector<Link> chain = {
      {{1.5f, -2.25f, 0.3f}, {1.1f, 0.9f, 1}, 0},         {{0.7f, 0.1f, -1.3f}, {-1, 1.25f, 0.8f}, 33.3f},
      {{-2.1f, 0.35f, 0.05f}, {0.5f, 0.5f, 2}, -0.f},     {{0.01f, 4.4f, 0.9f}, {1, 1, 1}, 180},
      {{3.3f, -0.6f, -0.2f}, {1.7f, 0.3f, 1.1f}, -71.9f}, {{0.25f, 0.25f, 0.25f}, {1, -1, 1}, 0}};
  GameObject* o = nullptr;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    o = o ? o->CreateChild("c" + std::to_string(i)) : Make("root");
    o->transform.localPosition = chain[i].position;
    o->transform.localScale = chain[i].scale;
    o->transform.localRotationY = chain[i].turn;
  }
  using Bits = std::array<std::uint32_t, 3>;
  // Comparing bits is stricter than comparing floats: 0 and -0 are equal as floats but differ
  // here.
  auto bits = [](Vec3 v) { return std::bit_cast<Bits>(v); };
  // Goes from the deepest object up to the root, so each depth of nesting is checked, and the
  // trace names the one that fails.
  for (const GameObject* at = o; at; at = at->parent()) {
    SCOPED_TRACE(at->name);
    const Transform::Pose pose = at->transform.pose();
    for (const Vec3& p : {pose.position, at->transform.position()}) EXPECT_EQ(bits(p), bits(NestedPose::Position(at)));
    for (const Vec3& s : {pose.scale, at->transform.lossyScale()}) EXPECT_EQ(bits(s), bits(NestedPose::Scale(at)));
    for (float r : {pose.rotationY, at->transform.rotationY()})
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r), std::bit_cast<std::uint32_t>(NestedPose::Rotation(at)));
  }
  // Placing by a world position goes through the same pose.
  o->transform.SetPosition({1, 2, 3});
  const Vec3 back = o->transform.position();
  // A tolerance here, unlike above: turning a world position into a local one and back rounds.
  EXPECT_NEAR(back.x, 1, 1e-4f);
  EXPECT_NEAR(back.y, 2, 1e-4f);
  EXPECT_NEAR(back.z, 3, 1e-4f);
}

TEST_F(ObjectModel, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = Make("a")->AddComponent<Counter>();
  Frames(60);  // one second at 60 fps: 50 steps of 0.02 s (the first frame only starts it)
  EXPECT_NEAR(c->fixed, 49, 1);
  const int before = c->fixed;
  // Game time stands still from here, so no fixed step falls due, while real time runs on: 60 more
  // frames bring it to 2 s and leave game time at 1 s.
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(c->fixed, before);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-6);
  EXPECT_NEAR(Time::time(), 1.0, 1e-6);
  Time::SetTimeScale(2);
  // Half a second of frames at double speed is one second of game time, so again about 50 steps of
  // 0.02 s.
  Frames(30);
  EXPECT_NEAR(c->fixed - before, 50, 1);
  EXPECT_NEAR(Time::time(), 2.0, 1e-6);
}

}  // namespace
}  // namespace hotel::test
