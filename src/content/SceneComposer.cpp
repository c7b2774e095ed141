/*
 * Builds one scene description by following "base" links from the named file to its root, then
 * layering the files from the root up. A later layer replaces templates of the same name, appends
 * its objects and then applies its overrides, which can therefore reach its own objects as well as
 * those of its bases. Compose is the way in: exceptions that the helpers let through become an
 * error entry and a null result there.
 */
#include "content/SceneComposer.h"

#include <cctype>
#include <exception>
#include <utility>

namespace hotel {
namespace {

// Depth counts from 0 and is tested with >, so nine lookups are allowed, the layout fallback
// included. This also ends a chain of bases that loops back on itself.
constexpr int kMaxBaseDepth = 8;

Json LoadSceneFile(const SceneComposer::TextSource& load, const std::string& name, std::vector<std::string>& errors) {
  auto text = load("scenes/" + name);
  if (!text) return nullptr;
  std::string why;
  Json doc = ParseJsonBounded(*text, &why);
  if (doc.is_discarded()) {
    errors.push_back("scene file '" + name + "': " + why);
    return nullptr;
  }
  if (!doc.is_object()) {
    errors.push_back("scene file '" + name + "' is not a JSON object");
    return nullptr;
  }
  return doc;
}

// "Hotel_1_7" -> "Hotel_1": the hotel layout that a level without its own file uses.
std::string LayoutOf(const std::string& name) {
  const auto cut = name.rfind('_');
  if (cut == std::string::npos || cut + 1 >= name.size()) return {};
  // Every character after the last underscore must be a digit, so "Hotel_1_x" has no layout. The
  // cast is needed because isdigit is undefined for negative char values.
  for (std::size_t i = cut + 1; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return {};
  return name.substr(0, cut);
}

// Walks a path such as "Canvas/Panel" name by name, taking the first match at each level, so a
// later sibling of the same name is out of reach. The result points into `objects` and holds only
// until the arrays around it change.
Json* FindByPath(Json& objects, std::string_view path) {
  Json* list = &objects;
  Json* found = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string part(path.substr(0, slash));
    found = nullptr;
    if (!list->is_array()) return nullptr;
    for (auto& o : *list)
      if (o.is_object() && o.value("name", std::string{}) == part) {
        found = &o;
        break;
      }
    if (!found) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (!path.empty()) {
      if (!found->contains("children")) (*found)["children"] = Json::array();
      list = &(*found)["children"];
    }
  }
  return found;
}

// The key picks the rule: "set" merges fields, "components" and "children" lists are appended to,
// and another key replaces the target's value whole.
void ApplyOverride(Json& target, const Json& change, std::vector<std::string>& errors, const std::string& path) {
  for (auto& [key, value] : change.items()) {
    if (key == "set") {
      if (!value.is_object()) continue;
      if (target.contains("template")) {
        // Template instances take field overrides through their own "set".
        for (auto& [type, fields] : value.items()) target["set"][type].update(fields);
        continue;
      }
      auto& comps = target["components"];
      for (auto& [type, fields] : value.items()) {
        bool done = false;
        if (comps.is_array())
          for (auto& c : comps)
            if (c.is_object() && c.value("type", std::string{}) == type && fields.is_object()) {
              // The merge is one level deep: setting {"size": {"x": 1}} replaces the whole old
              // size, its y included.
              c.update(fields);
              done = true;
              break;
            }
        if (!done) errors.push_back("override of '" + path + "': no component " + type);
      }
    } else if ((key == "components" || key == "children") && value.is_array()) {
      if (!target.contains(key) || !target[key].is_array()) target[key] = Json::array();
      for (auto& v : value) target[key].push_back(v);
    } else {
      target[key] = value;
    }
  }
}

}  // namespace

Json SceneComposer::Compose(const std::string& name, const TextSource& load, std::vector<std::string>* errorsOut) {
  std::vector<std::string> local;
  auto& errors = errorsOut ? *errorsOut : local;
  try {
    return ComposeChecked(name, load, errors);
  } catch (const std::exception& e) {
    // A value of the wrong kind where the format wants an object or a name.
    errors.push_back("scene '" + name + "' is malformed: " + e.what());
    return nullptr;
  }
}

Json SceneComposer::ComposeChecked(const std::string& name, const TextSource& load, std::vector<std::string>& errors) {
  std::vector<Json> chain;
  std::string next = name;
  for (int depth = 0; !next.empty(); ++depth) {
    if (depth > kMaxBaseDepth) {
      errors.push_back("scene '" + name + "': bases nest too deeply");
      return nullptr;
    }
    Json doc = LoadSceneFile(load, next, errors);
    if (doc.is_null()) {
      // Only the requested scene may fall back to its layout; a missing base is an error.
      if (depth == 0 && !LayoutOf(next).empty()) {
        next = LayoutOf(next);
        continue;
      }
      // An empty chain past depth 0 means the layout was missing too, so there is no scene at all
      // rather than a broken base.
      if (depth == 0 || chain.empty()) return nullptr;
      errors.push_back("scene '" + name + "': base '" + next + "' not found");
      return nullptr;
    }
    next = doc.value("base", std::string{});
    chain.push_back(std::move(doc));
  }
  // The chain runs from the scene to its root, so it is walked backwards to put the base's objects
  // first.
  Json composed = {{"templates", Json::object()}, {"objects", Json::array()}};
  // Each file's parts are moved into the composition, not copied: the chain is dropped after.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Json& doc = *it;
    if (auto t = doc.find("templates"); t != doc.end() && t->is_object())
      for (auto& [k, v] : t->items()) composed["templates"][k] = std::move(v);
    if (auto o = doc.find("objects"); o != doc.end() && o->is_array())
      for (auto& v : *o) composed["objects"].push_back(std::move(v));
    if (auto ov = doc.find("overrides"); ov != doc.end() && ov->is_object())
      for (auto& [path, change] : ov->items()) {
        // Looked up anew for each path, since an earlier override may have grown a "children" list
        // and moved its elements.
        Json* target = FindByPath(composed["objects"], path);
        if (!target || !change.is_object()) {
          errors.push_back("override of unknown object '" + path + "'");
          continue;
        }
        ApplyOverride(*target, change, errors, path);
      }
  }
  return composed;
}

}  // namespace hotel
