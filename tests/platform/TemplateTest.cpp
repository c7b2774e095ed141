/*
 * Builds object trees from JSON descriptions and checks that components, references and nested
 * templates come out right, even when the description is damaged or includes itself. The fixture
 * registers component types by name and adds one template, "Coffee", which the tests use directly
 * or from larger descriptions. A template keeps one sleeping prototype and produces separate live
 * instances, while an ObjectBuilder fills a scene or returns a tree the caller holds, collecting
 * its complaints in errors().
 */
#include <gtest/gtest.h>

#include "platform/ObjectBuilder.h"
#include "platform/Template.h"
#include "support/World.h"

namespace hotel::test {
namespace {

struct Item : Component {
  int id = 0;
  // The default is the opposite of the template's value, so reading false proves that the data was
  // applied.
  bool isThrowable = true;
  Ref<GameObject> icon;
  // Left out of HOTEL_FIELDS because it is a count kept by the running object, not part of its
  // description.
  int awakes = 0;
  void Awake() override { ++awakes; }
  HOTEL_FIELDS(id, isThrowable, icon)
};

struct Holder : Component {
  Ref<Item> item;
  Ref<Template> spawn;
  HOTEL_FIELDS(item, spawn)
};

class Templates : public WorldTest {
 protected:
  Templates() {
    registry.Register<Item>("Item");
    registry.Register<Holder>("Holder");
    library = TemplateLibrary::Of(engine);
    // The descriptions name their components by text, so the library needs the registry before a
    // prototype is built.
    library->SetRegistry(&registry);
    library->Add("Coffee", Json::parse(R"({
      "name": "Coffee", "tag": "Item",
      "components": [{"type": "Item", "id": 1501, "isThrowable": false, "icon": "Icon"}],
      "children": [{"name": "Icon", "position": [0, 0.5, 0]}]
    })"));
  }
  ComponentRegistry registry;
  TemplateLibrary* library;
};

TEST_F(Templates, PrototypeIsBuiltOnceAndNeverWakes) {
  Template* t = library->Find("Coffee");
  ASSERT_NE(t, nullptr);
  GameObject* proto = t->prototype();
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(t->prototype(), proto);
  auto* item = proto->GetComponent<Item>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->id, 1501);
  EXPECT_FALSE(item->isThrowable);
  EXPECT_EQ(item->awakes, 0);
  // Being inactive is what keeps the prototype's components from waking, hence the count of 0
  // above.
  EXPECT_FALSE(proto->activeInHierarchy());
}

TEST_F(Templates, EachInstanceIsANewTreeWhoseReferencesPointIntoItself) {
  Template* t = library->Find("Coffee");
  GameObject* a = t->Instantiate(*scene, {1, 2, 0});
  GameObject* b = t->Instantiate(*scene, {3, 4, 0});
  ASSERT_TRUE(a && b);
  auto* ia = a->GetComponent<Item>();
  auto* ib = b->GetComponent<Item>();
  EXPECT_EQ(ia->awakes, 1);
  // A reference copied unchanged would still point to the prototype's icon. Each instance must
  // have it redirected to the child at the same place in its own tree.
  EXPECT_EQ(ia->icon.Get(), a->Find("Icon"));
  EXPECT_EQ(ib->icon.Get(), b->Find("Icon"));
  EXPECT_NE(ia->icon.Get(), ib->icon.Get());
  EXPECT_EQ(b->transform.position(), Vec3(3, 4, 0));
  // The icon's local y of 0.5 is added to the instance's 2, giving 2.5.
  EXPECT_EQ(a->Find("Icon")->transform.position(), Vec3(1, 2.5f, 0));
}

TEST_F(Templates, ScenesNestTemplatesWithOverridesAndResolvePathsAndAssets) {
  ObjectBuilder builder(registry, library);
  Scene& s = engine.Scenes().CreateScene("Built");
  // "Counter" refers to "Shelf/Cup" although the shelf is described after it, so paths have to be
  // resolved once the later objects exist. The field's type decides how the text is read: "item"
  // takes an object path, "spawn" a template name.
  ASSERT_TRUE(builder.BuildScene(Json::parse(R"([
    {"name": "Counter", "components": [{"type": "Holder", "item": "Shelf/Cup", "spawn": "Coffee"}]},
    {"name": "Shelf", "children": [
      {"template": "Coffee", "name": "Cup", "position": [5, 0, 0], "set": {"Item": {"id": 1502}}}
    ]}
  ])"),
                                 s));
  EXPECT_TRUE(builder.errors().empty());
  auto* holder = s.Find("Counter")->GetComponent<Holder>();
  ASSERT_TRUE(holder->item);
  EXPECT_EQ(holder->item->id, 1502) << "the override wins over the template's value";
  // The override names only id, so the template's false remains instead of the type's default
  // true.
  EXPECT_FALSE(holder->item->isThrowable);
  EXPECT_EQ(holder->item->icon.Get(), s.Find("Shelf/Cup/Icon")) << "inside the template, paths are its own";
  EXPECT_EQ(holder->spawn.Get(), library->Find("Coffee"));
}

TEST_F(Templates, DamagedDescriptionsBuildWhatTheyCanAndSayWhatWasWrong) {
  ObjectBuilder builder(registry, library);
  // Good parts are mixed with an unknown component type, a component without a type, entries that
  // are not objects, an unusable number, a path to nothing and an unknown template. One bad entry
  // must not stop its neighbours from being built.
  auto tree = builder.BuildTree(Json::parse(R"({
    "name": "Broken",
    "components": [{"type": "Nope"}, {"id": 3}, 7, {"type": "Item", "id": "x", "icon": "Missing"}],
    "children": [{"template": "NoSuchTemplate"}, "junk", {"name": "Ok"}]
  })"));
  ASSERT_NE(tree, nullptr);
  EXPECT_GE(builder.errors().size(), 4u);
  bool named = false;
  for (const auto& e : builder.errors()) named |= e == "Broken: Item.id has an unusable value \"x\"";
  EXPECT_TRUE(named) << "the field and its value are named";
  auto* item = tree->GetComponent<Item>();
  ASSERT_NE(item, nullptr);
  // A field whose value cannot be used keeps its default, and its component stays on the object.
  EXPECT_EQ(item->id, 0);
  EXPECT_FALSE(item->icon);
  EXPECT_NE(tree->Find("Ok"), nullptr);

  library->Add("Loop", Json::parse(R"({"name": "Loop", "children": [{"template": "Loop"}]})"));
  // A new builder starts with an empty error list, so the messages of the damaged tree cannot
  // satisfy the check below.
  ObjectBuilder again(registry, library);
  auto loop = again.BuildTree(Json::parse(R"({"template": "Loop"})"));
  EXPECT_NE(loop, nullptr) << "a template that includes itself stops at the depth limit";
  EXPECT_FALSE(again.errors().empty());
}

TEST_F(Templates, ATemplateThatIncludesItselfTwiceStopsAtTheObjectLimit) {
  // Each level doubles: depth alone would allow 2^64 objects.
  library->Add("Twice",
               Json::parse(R"({"name": "Twice", "children": [{"template": "Twice"}, {"template": "Twice"}]})"));
  ObjectBuilder builder(registry, library);
  auto tree = builder.BuildTree(Json::parse(R"({"template": "Twice"})"));
  ASSERT_NE(tree, nullptr);
  std::size_t objects = 0;
  // Walks the tree with an explicit stack and counts each object as it is taken off, the root
  // included, because the limit applies to the whole build.
  std::vector<GameObject*> open{tree.get()};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    ++objects;
    for (auto& c : o->children()) open.push_back(c.get());
  }
  EXPECT_LE(objects, ObjectBuilder::kMaxObjects);
  bool said = false;
  // Only part of the message is compared, so the wording around it may change.
  for (const auto& e : builder.errors()) said |= e.find("objects in one build") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace hotel::test
