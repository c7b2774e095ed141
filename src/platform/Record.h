#pragma once
// Declaring a record's fields once: HOTEL_FIELDS(a, b, c) inside the type gives it a
// field visitor, from which JSON reading and writing follow (platform/RecordJson.h).
// Fields are visited by name in declaration order; a derived record lists its base
// first with HOTEL_FIELDS_WITH_BASE(Base, ...).

#define HOTEL_PARENS ()
#define HOTEL_EXPAND(...) HOTEL_EXPAND4(HOTEL_EXPAND4(HOTEL_EXPAND4(HOTEL_EXPAND4(__VA_ARGS__))))
#define HOTEL_EXPAND4(...) HOTEL_EXPAND3(HOTEL_EXPAND3(HOTEL_EXPAND3(HOTEL_EXPAND3(__VA_ARGS__))))
#define HOTEL_EXPAND3(...) HOTEL_EXPAND2(HOTEL_EXPAND2(HOTEL_EXPAND2(HOTEL_EXPAND2(__VA_ARGS__))))
#define HOTEL_EXPAND2(...) HOTEL_EXPAND1(HOTEL_EXPAND1(HOTEL_EXPAND1(HOTEL_EXPAND1(__VA_ARGS__))))
#define HOTEL_EXPAND1(...) __VA_ARGS__
#define HOTEL_FOR_EACH(macro, ...) __VA_OPT__(HOTEL_EXPAND(HOTEL_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define HOTEL_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(HOTEL_FOR_EACH_AGAIN HOTEL_PARENS(macro, __VA_ARGS__))
#define HOTEL_FOR_EACH_AGAIN() HOTEL_FOR_EACH_HELPER

#define HOTEL_FIELD_VISIT(f) visit(#f, self.f);

#define HOTEL_FIELDS(...)                                \
  template <class Self, class Visitor>                   \
  static void VisitFields(Self& self, Visitor&& visit) { \
    HOTEL_FOR_EACH(HOTEL_FIELD_VISIT, __VA_ARGS__)       \
  }

#define HOTEL_FIELDS_WITH_BASE(Base, ...)                \
  template <class Self, class Visitor>                   \
  static void VisitFields(Self& self, Visitor&& visit) { \
    Base::VisitFields(self, visit);                      \
    HOTEL_FOR_EACH(HOTEL_FIELD_VISIT, __VA_ARGS__)       \
  }
