#pragma once
// ClassCast: "is this component (or system) a T?" answered from a table instead of the
// runtime's walk of the class tree. Every exact class gets a small index the first time it is
// seen; for each wanted class T the answer per exact class is worked out once with dynamic_cast
// and kept as the distance between the two pointers (which the layout of a complete object of
// one exact class fixes), or as "not a T". So a look-up of a component by class, done many times
// a frame, costs a table read per component instead of name comparisons inside dynamic_cast.
//
// Like the object model it serves, the tables are for the main thread only.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace spokes {

using ClassIndex = uint32_t;
inline constexpr ClassIndex kNoClassIndex = std::numeric_limits<ClassIndex>::max();

// The index of an exact class, the same for every call with that class.
ClassIndex ClassIndexOf(const std::type_info& exact);

namespace detail {

inline constexpr int32_t kNotOfClass = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kNotYetAsked = kNotOfClass + 1;

// Per (wanted class, base it is cast from): the offset of the wanted part from the base part,
// by exact class index.
template <class To, class From>
struct CastTable {
  static inline std::vector<int32_t> offsets;
};

template <class To, class From>
[[gnu::noinline]] int32_t LearnCast(From* p, ClassIndex exact) {
  std::vector<int32_t>& offsets = CastTable<To, From>::offsets;
  if (exact >= offsets.size()) offsets.resize(exact + 1, kNotYetAsked);
  To* to = dynamic_cast<To*>(p);
  offsets[exact] =
      to ? static_cast<int32_t>(reinterpret_cast<char*>(to) - reinterpret_cast<char*>(p))
         : kNotOfClass;
  return offsets[exact];
}

}  // namespace detail

// `p` as a To, or nullptr when it is none: what dynamic_cast<To*>(p) answers, for an object of
// the exact class `exact` (ClassIndexOf(typeid(*p))).
template <class To, class From>
To* ClassCast(From* p, ClassIndex exact) {
  using T = std::remove_cv_t<To>;
  using F = std::remove_cv_t<From>;
  static_assert(std::is_polymorphic_v<F>, "ClassCast casts from a polymorphic class");
  if (!p) return nullptr;
  F* from = const_cast<F*>(p);
  const std::vector<int32_t>& offsets = detail::CastTable<T, F>::offsets;
  int32_t offset = exact < offsets.size() ? offsets[exact] : detail::kNotYetAsked;
  if (offset == detail::kNotYetAsked) offset = detail::LearnCast<T, F>(from, exact);
  if (offset == detail::kNotOfClass) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(from) + offset);
}

// The index of T itself (a static class known where it is asked).
template <class T>
ClassIndex ClassIndexOfType() {
  static const ClassIndex index = ClassIndexOf(typeid(T));
  return index;
}

}  // namespace spokes
