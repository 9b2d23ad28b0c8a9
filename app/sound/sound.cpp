#include "app/sound/sound.h"

// NOTE: mmsystem.h spells `far`, which app/win32.h takes away; it comes first.
#include <windows.h>
#include <mmsystem.h>

#include <array>

#include "app/app.h"
#include "app/kitty.h"
#include "app/logic/sound/sound.h"
#include "app/platform.h"
#include "core/record/cat.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// The resource ids of the built-in clips (tavlin.rc), in the clip list's order.
constexpr int kFirstClipResource = 201;

// The clips live in the executable's image for the whole run.
std::span<const std::span<const uint8_t>> builtin_clips() {
  static const std::array<std::span<const uint8_t>, kBuiltinClipCount> clips = [] {
    std::array<std::span<const uint8_t>, kBuiltinClipCount> out{};
    HMODULE module = GetModuleHandleW(nullptr);
    for (size_t i = 0; i < out.size(); ++i) {
      HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kFirstClipResource + int(i)),
                                  MAKEINTRESOURCEW(10));  // RT_RCDATA
      if (!found) continue;
      HGLOBAL loaded = LoadResource(module, found);
      const void* bytes = loaded ? LockResource(loaded) : nullptr;
      if (bytes) out[i] = {static_cast<const uint8_t*>(bytes), size_t(SizeofResource(module, found))};
    }
    return out;
  }();
  return clips;
}

class SystemSound : public FolderSoundHost {
 public:
  void play(std::span<const uint8_t> image) override {
    // NOTE: with SND_MEMORY the first argument is the image, not a name.
    PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr,
               SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
  }
};

}  // namespace

void play_sound(App& app, size_t cat_index, SoundKind kind) {
  if (!app.household.settings.sound || app.hidden || cat_index >= app.views.size()) return;
  const Cat& cat = app.household.cats[cat_index];
  CatView& view = app.views[cat_index];
  SoundRequest request{kind, cat.stage, view.voice, cat.breed, data_dir()};
  SystemSound host;
  if (play_cat_sound(app.sound, app.sound_random, view.last_sound, request, builtin_clips(), host,
                     secs_since_start())) {
    trace(secs_since_start(), cat.name + " sound " + std::string(sound_name(kind)));
  }
}

void stop_sounds(App& app) {
  // Nothing played since the last stop: the sound DLL stays unloaded.
  if (app.sound.busy_until == 0.0) return;
  PlaySoundW(nullptr, nullptr, SND_ASYNC);
  app.sound.busy_until = 0.0;
}

}  // namespace tavlin
