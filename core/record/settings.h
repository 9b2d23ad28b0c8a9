#pragma once
// The user's options, saved under "settings" in save.json: language, cat size,
// the pace and rules of the cats' lives, autostart, sound, the silhouette
// drawing of dark coats, the two break reminders and the reactions to typing.
// Every key is optional; a missing one takes the member's default below.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json/codec.h"

namespace tavlin {

// The index is also the column of the text catalogue.
enum class Lang : uint8_t { Es, Ca, En, De, Count };
enum class CatSize : uint8_t { Tiny, Small, Normal, Large, Count };
enum class Pace : uint8_t { Short, Normal, Long, Count };
enum class DeathRule : uint8_t { Never, OldAge, OldAgeOrNeglect, Count };

struct LifeConfig {
  Pace pace = Pace::Normal;           // how fast the life stages pass
  bool stay_adult = false;            // a cat never becomes a senior
  DeathRule death = DeathRule::OldAge;
};

struct Break {
  bool on = false;
  uint32_t minutes = 0;  // minutes of active computer time between two reminders
};

struct Breaks {
  Break eyes{false, 20};     // rest the eyes
  Break stretch{false, 50};  // stand up and stretch
};

struct Settings {
  std::optional<Lang> lang;        // none: follow the user's interface language
  CatSize size = CatSize::Tiny;
  LifeConfig life;
  bool autostart = false;          // start with Windows
  bool sound = false;              // cat sounds
  bool silhouette = false;         // draw dark coats as a silhouette
  Breaks breaks;
  bool typing = true;              // the cats react to bursts of typing
};

// The automatic language for a Windows language identifier (LANGID): its
// primary language, the low 10 bits, picks Catalan, German or Spanish;
// everything else is English.
Lang automatic_language(uint16_t langid);

// The language every text is shown in: the chosen one, else the automatic one.
Lang current_language(const Settings& settings, Lang automatic);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct EnumNames<Lang> {
  static constexpr std::array<std::string_view, 4> names = {"es", "ca", "en", "de"};
  static_assert(names.size() == size_t(Lang::Count));
};
template <>
struct EnumNames<CatSize> {
  static constexpr std::array<std::string_view, 4> names = {"tiny", "small", "normal", "large"};
  static_assert(names.size() == size_t(CatSize::Count));
};
template <>
struct EnumNames<Pace> {
  static constexpr std::array<std::string_view, 3> names = {"short", "normal", "long"};
  static_assert(names.size() == size_t(Pace::Count));
};
template <>
struct EnumNames<DeathRule> {
  static constexpr std::array<std::string_view, 3> names = {"never", "old_age",
                                                            "old_age_or_neglect"};
  static_assert(names.size() == size_t(DeathRule::Count));
};

template <>
struct Record<LifeConfig> {
  static constexpr std::string_view name = "LifeConfig";
  static constexpr auto fields = std::tuple{
      req("pace", &LifeConfig::pace),
      req("stay_adult", &LifeConfig::stay_adult),
      req("death", &LifeConfig::death)};
};

template <>
struct Record<Break> {
  static constexpr std::string_view name = "Break";
  static constexpr auto fields = std::tuple{
      req("on", &Break::on),
      req("minutes", &Break::minutes)};
};

template <>
struct Record<Breaks> {
  static constexpr std::string_view name = "Breaks";
  static constexpr auto fields = std::tuple{
      req("eyes", &Breaks::eyes),
      req("stretch", &Breaks::stretch)};
};

template <>
struct Record<Settings> {
  static constexpr std::string_view name = "Settings";
  static constexpr auto fields = std::tuple{
      opt("lang", &Settings::lang),
      opt("size", &Settings::size),
      opt("life", &Settings::life),
      opt("autostart", &Settings::autostart),
      opt("sound", &Settings::sound),
      opt("silhouette", &Settings::silhouette),
      opt("breaks", &Settings::breaks),
      opt("typing", &Settings::typing)};
};

}  // namespace tavlin::json
