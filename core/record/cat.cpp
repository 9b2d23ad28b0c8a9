/*
 * Converts history kinds to and from their adjacently tagged JSON form and hands whole cats to the
 * generic record codec. Reading first locates the tag and the data, in an object or a two-item
 * array, and decodes the data only once the tag is known, because the tag picks the enum that the
 * byte stands for. Writing goes the other way, from the stored byte back to that enum's name.
 */
#include "core/record/cat.h"

namespace tavlin {

bool history_tag_has_data(HistoryTag tag) {
  return tag == HistoryTag::Stage || tag == HistoryTag::Evolved || tag == HistoryTag::CareMistake;
}

namespace {

constexpr std::string_view kHistoryKindName = "adjacently tagged enum HistoryKind";

// Reads the data of a history kind once the tag is known. data is null when
// the member was absent.
Status read_history_data(HistoryTag tag, const json::Value* data, uint8_t& out) {
  // Cleared first, so that two kinds with the same dataless tag compare equal whatever out held
  // before.
  out = 0;
  if (!history_tag_has_data(tag)) {
    if (data && !data->is_null()) return json::type_error(*data, "unit variant");
    return {};
  }
  if (!data) return json::missing_field("data");
  switch (tag) {
    case HistoryTag::Stage: {
      Stage s{};
      TAVLIN_TRY(json::read(*data, s));
      out = uint8_t(s);
      return {};
    }
    case HistoryTag::Evolved: {
      AdultType a{};
      TAVLIN_TRY(json::read(*data, a));
      out = uint8_t(a);
      return {};
    }
    // Only CareMistake gets here. A tag newly added to history_tag_has_data needs its own case, or
    // its data would be read as a Need.
    default: {
      Need n{};
      TAVLIN_TRY(json::read(*data, n));
      out = uint8_t(n);
      return {};
    }
  }
}

}  // namespace

Status read(const json::Value& v, HistoryKind& out) {
  const json::Value* tag_value = nullptr;
  const json::Value* data = nullptr;
  if (v.kind == json::Kind::Array) {
    if (v.items.size() != 2) return json::invalid_length(v.items.size(), kHistoryKindName);
    tag_value = &v.items[0];
    data = &v.items[1];
  } else if (v.kind == json::Kind::Object) {
    // Keys may come in either order. A slot that is already filled means a repeated key.
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const json::Value** slot = v.keys[i] == "kind"   ? &tag_value
                                 : v.keys[i] == "data" ? &data
                                                       : nullptr;
      if (!slot) continue;
      if (*slot) return json::duplicate_field(v.keys[i]);
      *slot = &v.items[i];
    }
    if (!tag_value) return json::missing_field("kind");
  } else {
    return json::type_error(v, kHistoryKindName);
  }
  HistoryTag tag{};
  TAVLIN_TRY(json::read(*tag_value, tag));
  out.tag = tag;
  return read_history_data(tag, data, out.data);
}

void write(json::Writer& w, const HistoryKind& kind) {
  w.begin_object();
  w.key("kind");
  json::write(w, kind.tag);
  // Dataless tags get no data key, not even null: Born is written as {"kind": "born"}.
  if (history_tag_has_data(kind.tag)) {
    w.key("data");
    switch (kind.tag) {
      case HistoryTag::Stage: json::write(w, Stage(kind.data)); break;
      case HistoryTag::Evolved: json::write(w, AdultType(kind.data)); break;
      default: json::write(w, Need(kind.data)); break;
    }
  }
  w.end_object();
}

Result<Cat> read_cat(const json::Value& v) {
  Cat cat;
  TAVLIN_TRY(json::read(v, cat));
  return cat;
}

void write_cat(json::Writer& w, const Cat& cat) { json::write(w, cat); }

}  // namespace tavlin
