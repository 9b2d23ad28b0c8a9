#pragma once
// The numbers of the program's commands: what the menus, the panels and the
// host window's WM_COMMAND hand to the dispatcher. Numbers below 1000 are
// fixed commands; from 1000 up a number addresses one cat by its index in
// the household: 1000 + 10 x index + the action.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavlin::command {

inline constexpr int kFeed = 10;
inline constexpr int kPlayFeather = 12;
inline constexpr int kCleanLitter = 13;
inline constexpr int kAdoptRandom = 17;
// Cat sizes, in the order of the commands: small, normal, large, tiny.
inline constexpr int kSizeSmall = 20;
inline constexpr int kSizeNormal = 21;
inline constexpr int kSizeLarge = 22;
inline constexpr int kSizeTiny = 23;
inline constexpr int kLangAuto = 30;
// Languages, in the order of the commands: es, en, de, ca.
inline constexpr int kLangEs = 31;
inline constexpr int kLangEn = 32;
inline constexpr int kLangDe = 33;
inline constexpr int kLangCa = 34;
// Life pace short, normal, long.
inline constexpr int kPaceShort = 40;
inline constexpr int kPaceNormal = 41;
inline constexpr int kPaceLong = 42;
inline constexpr int kStayAdult = 45;
// Death rule never, old age, old age or neglect.
inline constexpr int kDeathNever = 50;
inline constexpr int kDeathOldAge = 51;
inline constexpr int kDeathOldAgeOrNeglect = 52;
inline constexpr int kAutostart = 55;
inline constexpr int kPlayLaser = 61;
inline constexpr int kPlayBall = 62;
inline constexpr int kPlayFish = 63;
inline constexpr int kStopPlay = 64;
inline constexpr int kHouseWindow = 66;
inline constexpr int kOptions = 72;
inline constexpr int kOptionsAbout = 73;  // the options window on its about tab
inline constexpr int kPlacePost = 75;
inline constexpr int kPlaceLitter = 76;
inline constexpr int kWater = 77;
inline constexpr int kPlaceWater = 78;
inline constexpr int kNewReminder = 79;
inline constexpr int kCheckUpdate = 80;
inline constexpr int kPlaceHammock = 81;
inline constexpr int kTakeDownHammocks = 82;
inline constexpr int kTestFight = 90;
inline constexpr int kTestGreet = 91;
inline constexpr int kTestHiss = 92;
inline constexpr int kQuit = 99;
// 100 + n adopts breed n of the breed list.
inline constexpr int kAdoptBreed = 100;
inline constexpr int kPerCat = 1000;

// What a per-cat command does to its cat.
enum class CatAction : uint8_t {
  Treat = 0,
  Medicine = 1,
  Status = 2,
  Call = 3,
  Rehome = 4,
  PlaceBed = 5,
  Follow = 6,
};

constexpr int for_cat(size_t index, CatAction action) {
  return kPerCat + 10 * int(index) + int(action);
}

struct CatCommand {
  size_t index = 0;
  int action = 0;  // 0..9; only the values of CatAction do anything
};

// The cat and action a number addresses; none below 1000.
constexpr std::optional<CatCommand> decode_cat_command(int number) {
  if (number < kPerCat) return std::nullopt;
  return CatCommand{size_t((number - kPerCat) / 10), (number - kPerCat) % 10};
}

// The breed a number adopts: only 100 <= number < 1000 can adopt.
constexpr std::optional<size_t> adopted_breed(int number) {
  if (number < kAdoptBreed || number >= kPerCat) return std::nullopt;
  return size_t(number - kAdoptBreed);
}

}  // namespace tavlin::command
