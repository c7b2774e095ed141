#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Component.h"
#include "platform/RecordJson.h"
#include "platform/RefJson.h"

namespace hotel {

// Component types that data may name: how to make one and how to set its declared
// fields from JSON. Types register explicitly (no static initialisers), so the list of
// what a scene may contain is written down in one place per subsystem.
class ComponentRegistry {
 public:
  struct Entry {
    std::function<std::unique_ptr<Component>()> create;
    // Sets the fields present in the JSON; values that cannot be read are listed in
    // `report` (when given) and leave their field as it was.
    std::function<void(Component&, const Json&, const JsonReadContext*, JsonReadReport*)> apply;
    std::function<bool(const Component&)> isType;
  };

  static ComponentRegistry& Global();

  template <class T>
  void Register(const std::string& typeName) {
    entries_[typeName] =
        Entry{[] { return std::unique_ptr<Component>(std::make_unique<T>()); },
              [](Component& c, const Json& fields, const JsonReadContext* ctx, JsonReadReport* report) {
                if constexpr (JsonRecord<T>) {
                  json_detail::ReadTrace trace{report, {}};
                  trace.steps.reserve(8);
                  json_detail::Read(fields, static_cast<T&>(c), ctx, &trace);
                }
              },
              [](const Component& c) { return typeid(c) == typeid(T); }};
  }

  const Entry* Find(const std::string& typeName) const {
    auto it = entries_.find(typeName);
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool Has(const std::string& typeName) const { return entries_.count(typeName) != 0; }

 private:
  std::map<std::string, Entry> entries_;
};

}  // namespace hotel
