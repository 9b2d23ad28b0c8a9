#pragma once
// Typed reading and writing of saved records over the value tree of json.h.
//
// A record describes itself once, by specialising Record<T> with its name (for
// error texts) and its fields in declaration order; reading and writing both
// walk that one list, so keys and order cannot drift apart:
//
//   template <> struct json::Record<Stats> {
//     static constexpr std::string_view name = "Stats";
//     static constexpr auto fields = std::tuple{
//         json::req("satiety", &Stats::satiety),
//         json::opt("hydration", &Stats::hydration)};  // default: the member initializer
//   };
//
// Readers accept the object form (keys in any order, unknown keys skipped, a
// repeated known key fails, required keys must appear) and the array form
// (values in field order; may end early only where every remaining field is
// optional). An enumeration is stored by name, specialised in EnumNames<E>,
// and read from the name or from {name: null}. Types with their own form
// provide `Status read(const json::Value&, T&)` and `void write(json::Writer&,
// const T&)` in their own namespace.
//
// Error texts follow one pattern: "missing field `x`", "duplicate field `x`",
// "invalid length 3, expected struct Alert with 3 elements", "unknown variant
// `x`, expected one of `a`, `b`", "invalid type: null, expected f32".

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/json/json.h"

namespace tavlin::json {

template <class C, class M>
struct Field {
  std::string_view key;
  M C::*member;
  bool required;
  std::string_view alias;  // a second accepted key, empty for none
  bool omit_none = false;  // an optional member left out of the output while empty
};

template <class C, class M>
constexpr Field<C, M> req(std::string_view key, M C::*member) {
  return {key, member, true, {}, false};
}
template <class C, class M>
constexpr Field<C, M> opt(std::string_view key, M C::*member, std::string_view alias = {}) {
  return {key, member, false, alias, false};
}

// An optional member whose key is written only while it holds a value.
template <class C, class M>
constexpr Field<C, std::optional<M>> opt_omit_none(std::string_view key,
                                                   std::optional<M> C::*member) {
  return {key, member, false, {}, true};
}

template <class T>
struct Record;  // specialise: name, fields

template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::string_view, N> names

template <class T>
concept IsRecord = requires { Record<T>::fields; Record<T>::name; };
template <class E>
concept IsNamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

// ---- errors -----------------------------------------------------------------

// How a value is described in "invalid type" errors: null, boolean `true`,
// integer `5`, floating point `2.5`, string "x", sequence, map.
std::string describe(const Value& v);
Error type_error(const Value& v, std::string_view expected);
Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
Error invalid_length(size_t n, std::string_view expected);
Error unknown_variant(std::string_view name, std::string_view expected);

// ---- scalars ----------------------------------------------------------------

Status read(const Value& v, bool& out);
Status read(const Value& v, float& out);     // any number; past the f32 range it saturates
Status read(const Value& v, double& out);    // any number; past the f64 range it saturates
Status read(const Value& v, int64_t& out);   // integer literals only
Status read(const Value& v, uint64_t& out);
Status read(const Value& v, uint32_t& out);
Status read(const Value& v, int32_t& out);
Status read(const Value& v, uint8_t& out);
Status read(const Value& v, std::string& out);

void write(Writer& w, bool v);
// A float that is not finite is written as 0.0: a saved null where a number
// is required would make the whole file unreadable. Record fields pass their
// own default instead (write_field below).
void write(Writer& w, float v);
void write(Writer& w, double v);
void write(Writer& w, int64_t v);
void write(Writer& w, uint64_t v);
void write(Writer& w, uint32_t v);
void write(Writer& w, int32_t v);
void write(Writer& w, uint8_t v);
void write(Writer& w, const std::string& v);

// ---- enumerations -----------------------------------------------------------

// The index of name in names, or an error; the value may be the name or an
// object whose only member is the name with the value null.
Result<size_t> read_variant(const Value& v, const std::string_view* names, size_t count);

template <IsNamedEnum E>
constexpr std::string_view enum_name(E e) {
  constexpr auto& names = EnumNames<E>::names;
  size_t i = size_t(e);
  return i < names.size() ? names[i] : std::string_view("?");
}

template <IsNamedEnum E>
Status read(const Value& v, E& out) {
  constexpr auto& names = EnumNames<E>::names;
  auto index = read_variant(v, names.data(), names.size());
  if (!index) return Error{index.error()};
  out = E(*index);
  return {};
}

template <IsNamedEnum E>
void write(Writer& w, E e) { w.string(enum_name(e)); }

// ---- containers -------------------------------------------------------------

template <class T>
Status read(const Value& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  T inner{};
  TAVLIN_TRY(read(v, inner));
  out = std::move(inner);
  return {};
}

template <class T>
Status read(const Value& v, std::vector<T>& out) {
  if (v.kind != Kind::Array) return type_error(v, "a sequence");
  out.clear();
  out.reserve(v.items.size());
  for (const Value& item : v.items) {
    T element{};
    TAVLIN_TRY(read(item, element));
    out.push_back(std::move(element));
  }
  return {};
}

template <class T, size_t N>
Status read(const Value& v, std::array<T, N>& out) {
  std::string expected = "an array of length " + std::to_string(N);
  if (v.kind != Kind::Array) return type_error(v, expected);
  if (v.items.size() != N) return invalid_length(v.items.size(), expected);
  for (size_t i = 0; i < N; ++i) TAVLIN_TRY(read(v.items[i], out[i]));
  return {};
}

template <class A, class B>
Status read(const Value& v, std::pair<A, B>& out) {
  if (v.kind != Kind::Array) return type_error(v, "a tuple of size 2");
  if (v.items.size() != 2) return invalid_length(v.items.size(), "a tuple of size 2");
  TAVLIN_TRY(read(v.items[0], out.first));
  TAVLIN_TRY(read(v.items[1], out.second));
  return {};
}

// An absent value, and a nullable float that is not finite, are written as null.
template <class T>
void write(Writer& w, const std::optional<T>& v) {
  bool present = v.has_value();
  if constexpr (std::is_floating_point_v<T>) present = present && std::isfinite(*v);
  if (present) {
    write(w, *v);
  } else {
    w.null();
  }
}

template <class T>
void write(Writer& w, const std::vector<T>& v) {
  w.begin_array();
  for (const T& item : v) write(w, item);
  w.end_array();
}

template <class T, size_t N>
void write(Writer& w, const std::array<T, N>& v) {
  w.begin_array();
  for (const T& item : v) write(w, item);
  w.end_array();
}

template <class A, class B>
void write(Writer& w, const std::pair<A, B>& v) {
  w.begin_array();
  write(w, v.first);
  write(w, v.second);
  w.end_array();
}

// ---- records ----------------------------------------------------------------

namespace detail {

template <class Tuple, class F>
constexpr void for_each_field(const Tuple& fields, F&& f) {
  std::apply([&](const auto&... field) {
    size_t index = 0;
    (f(field, index++), ...);
  }, fields);
}

template <class T>
constexpr size_t field_count() {
  return std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::fields)>>;
}

// Fields up to and including the last required one: the shortest array form.
template <class T>
constexpr size_t min_array_length() {
  size_t n = 0;
  for_each_field(Record<T>::fields, [&](const auto& field, size_t index) {
    if (field.required) n = index + 1;
  });
  return n;
}

template <class M>
void write_field(Writer& w, const M& value, [[maybe_unused]] const M& fallback) {
  if constexpr (std::is_floating_point_v<M>) {
    write(w, std::isfinite(value) ? value : fallback);
  } else {
    write(w, value);
  }
}

}  // namespace detail

template <IsRecord T>
std::string struct_name() { return "struct " + std::string(Record<T>::name); }

template <IsRecord T>
Status read(const Value& v, T& out) {
  constexpr size_t kFields = detail::field_count<T>();
  out = T{};
  if (v.kind == Kind::Object) {
    std::array<bool, kFields> seen{};
    for (size_t m = 0; m < v.keys.size(); ++m) {
      const std::string& key = v.keys[m];
      Status status;
      detail::for_each_field(Record<T>::fields, [&](const auto& field, size_t index) {
        if (!status.ok() || (key != field.key && (field.alias.empty() || key != field.alias))) {
          return;
        }
        if (seen[index]) {
          status = duplicate_field(field.key);
          return;
        }
        seen[index] = true;
        status = read(v.items[m], out.*(field.member));
      });
      TAVLIN_TRY(status);
    }
    Status missing;
    detail::for_each_field(Record<T>::fields, [&](const auto& field, size_t index) {
      if (missing.ok() && field.required && !seen[index]) missing = missing_field(field.key);
    });
    return missing;
  }
  if (v.kind == Kind::Array) {
    std::string expected =
        struct_name<T>() + " with " + std::to_string(kFields) + " elements";
    size_t n = v.items.size();
    if (n < detail::min_array_length<T>() || n > kFields) return invalid_length(n, expected);
    Status status;
    detail::for_each_field(Record<T>::fields, [&](const auto& field, size_t index) {
      if (status.ok() && index < n) status = read(v.items[index], out.*(field.member));
    });
    return status;
  }
  return type_error(v, struct_name<T>());
}

template <IsRecord T>
void write(Writer& w, const T& record) {
  [[maybe_unused]] static const T kDefaults{};
  w.begin_object();
  detail::for_each_field(Record<T>::fields, [&](const auto& field, size_t) {
    const auto& value = record.*(field.member);
    if constexpr (requires { value.has_value(); }) {
      if (field.omit_none && !value.has_value()) return;
    }
    w.key(field.key);
    detail::write_field(w, value, kDefaults.*(field.member));
  });
  w.end_object();
}

// ---- documents --------------------------------------------------------------

template <class T>
Result<T> read_text(std::string_view text) {
  auto value = parse(text);
  if (!value) return Error{value.error()};
  T out{};
  TAVLIN_TRY(read(*value, out));
  return out;
}

template <class T>
std::string write_text(const T& v) {
  Writer w;
  write(w, v);
  return w.take();
}

}  // namespace tavlin::json
