#pragma once
// The small enumerations that the dispatcher, the scene, the menus and the
// sounds share: the timed icons over a cat, its state emotes and its sounds.

#include <cstdint>

#include "core/voice/voice.h"

namespace tavlin {

// A timed icon above a cat's head; the numbers are the art's kinds.
enum class IconKind : uint8_t {
  Fish = 0,
  SleepLetters = 1,
  Heart = 2,
  LitterTray = 3,
  WaterDrop = 4,
  Cross = 5,
  Scribble = 6,
  MusicNotes = 7,
  Question = 8,
  Candy = 9,
};

// A state emote (mark) above a cat's head.
enum class MarkKind : uint8_t {
  Exclamation = 0,
  Brackets = 1,  // pulsing
  Sparkles = 2,
  Droplet = 3,
  Strokes = 4,
};

// SoundKind (and kSoundKinds) come with the voice.

enum class ToyKind : uint8_t { Feather = 0, Laser = 1, Ball = 2, Fish = 3 };

// What is held at the pointer for placing; each comes with a 64-bit id: the
// hammock's index for Hammock, the cat's id for Bed and FoodBowl, else 0.
enum class DragKind : uint8_t {
  NewHammock = 0,
  Hammock = 1,
  Bed = 2,
  FoodBowl = 3,
  Post = 4,
  LitterBox = 5,
  WaterBowl = 6,
};

// Follow-the-pointer mode.
enum class FollowMode : uint8_t { Following = 0, Bored = 1, Off = 2 };

}  // namespace tavlin
