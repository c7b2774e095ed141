#pragma once
// Reading references from data: a string names an object by path (relative to the
// tree being built), "path:Type" is not needed: the field's type picks the component.
// Asset types (templates, data assets) are looked up by name.
#include <type_traits>

#include "platform/GameObject.h"
#include "platform/RecordJson.h"

namespace hotel {

template <class T>
struct JsonTraits<Ref<T>> {
  static void Write(OrderedJson& out, const Ref<T>& ref) {
    T* t = ref.Get();
    if constexpr (std::is_base_of_v<GameObject, T>) {
      out = t ? OrderedJson(t->Path()) : OrderedJson(nullptr);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      out = t ? OrderedJson(t->gameObject().Path()) : OrderedJson(nullptr);
    } else {
      out = nullptr;
    }
  }
  static bool Read(const Json& in, Ref<T>& ref, const JsonReadContext* ctx) {
    if (in.is_null()) return ref.Reset(), true;
    if (!in.is_string() || !ctx) return false;
    const std::string name = in.get<std::string>();
    if (Object* o = ctx->ResolveObjectPath(name)) {
      if (auto* t = dynamic_cast<T*>(o)) return ref = t, true;
      if constexpr (std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
          // Components by type, and interfaces implemented by a component.
          for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) return ref = t, true;
        }
      }
    }
    if (Object* a = ctx->ResolveAsset(name))
      if (auto* t = dynamic_cast<T*>(a)) return ref = t, true;
    return false;
  }
};

}  // namespace hotel
