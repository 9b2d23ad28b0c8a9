/*
 * Builds a cat's window and keeps its picture and place up to date. A frame is rendered once, kept
 * in the view's cache, scaled into the surface and sent to the layered window; a repeated frame
 * skips the scaling. The shared state is last_key, the frame now in the surface, and placed, where
 * the window was last put. Whatever makes the cached pictures or the surface stale must clear
 * these, as the functions at the end do.
 */
#include "app/kitty.h"

#include <string>

#include "app/logic/desktop_scan.h"
#include "app/logic/frames.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/art/pose.h"
#include "core/art/render.h"
#include "core/art/sprite.h"
#include "core/base/convert.h"
#include "core/pet/action.h"
#include "core/pet/pet.h"
#include "core/record/cat.h"
#include "core/silhouette/silhouette.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// The silhouette flag shapes the picture but is not part of FrameKey, so the cache must be emptied
// when it changes.
Sprite render_frame(const CatView& view, const PoseFrame& frame) {
  return render_cat_frame(view.appearance, frame, view.silhouette);
}

// Derives what depends on the look, using a default frame for the size: a 40 by 30 sprite at
// factor 3 needs a 120 by 90 surface. Set view.appearance first.
void size_surface(CatView& view, int32_t factor) {
  PoseFrame first;
  Sprite base = render_sprite(view.appearance, first);
  view.sprite_width = base.width;
  view.sprite_height = base.height;
  view.metrics = sprite_metrics(view.appearance);
  view.voice = voice_params(view.appearance);
  view.surface.emplace(factor * int32_t(base.width), factor * int32_t(base.height));
}

}  // namespace

CatView create_cat_view(HINSTANCE module, const Appearance& appearance, int32_t factor,
                        const Monitor& monitor, float x, float y, uint64_t seed) {
  CatView view;
  view.icon = create_overlay(module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  view.bowl = create_overlay(module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  view.appearance = appearance;
  size_surface(view, factor);
  // Unlike the overlays, this window lacks WS_EX_TRANSPARENT, so it can take the mouse. It is
  // created hidden, at the size of the surface made just before.
  HWND window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                                L"TavlinCat", L"Tavlin", WS_POPUP, 0, 0, view.surface->width(),
                                view.surface->height(), nullptr, nullptr, module, nullptr);
  if (!window) fatal_with_code("create cat window");
  view.window = UniqueHwnd(window);
  view.bed = create_overlay(module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  view.pet = make_pet(x, y, seed);
  view.monitor = monitor;
  // A starting value; the first draw replaces it with the real head point.
  view.head = {trunc_to<int32_t>(x), trunc_to<int32_t>(y)};
  return view;
}

void show_cat_view(CatView& view, bool show) {
  if (show) {
    ShowWindow(view.window.get(), SW_SHOWNOACTIVATE);
    // Forgetting both makes the next draw send picture and position in full. The overlays are not
    // shown here.
    view.last_key.reset();
    view.placed.reset();
    return;
  }
  ShowWindow(view.window.get(), SW_HIDE);
  for (Overlay* o : {&view.icon, &view.bowl, &view.bed}) hide_overlay(*o);
}

void draw_cat(CatView& view, const PoseFrame& frame, bool facing_right, int32_t factor) {
  // The frame number is reduced to the pose's own frames: the cache holds
  // each distinct picture once, however long the animation runs.
  uint32_t frames = pose_frame_count(frame.pose);
  // Frame 7 of a pose with 4 frames is stored as 3, and a pose with none uses 0, which avoids
  // dividing by zero. The factor is not in the key, so a new one has to go through
  // rebuild_cat_sprite.
  FrameKey key{frames ? frame.frame % frames : 0, frame.pose, uint8_t(frame.eyes), facing_right};
  bool unchanged = view.last_key && *view.last_key == key;
  const Sprite* sprite = view.frames.find(key);
  if (!sprite) {
    Sprite drawn = render_frame(view, frame);
    // Sprites are rendered facing right; the left-facing picture is a mirrored copy with its own
    // entry.
    sprite = &view.frames.insert(key, facing_right ? std::move(drawn) : mirrored(drawn));
    unchanged = false;
  }
  if (!unchanged) {
    blit_scaled(*view.surface, *sprite, factor);
    PixelPoint head = head_point(*sprite);
    // Kept in window pixels, so a frame that only moves can still place the head without finding
    // it again.
    view.head_in_window = {head.x * factor, head.y * factor};
    view.last_key = key;
  }
  int32_t drop = ledge_drop(frame.pose, view.metrics, factor);
  PixelPoint origin = cat_window_origin(view.pet.motion.x, view.pet.motion.y, sprite->anchor, factor,
                                        view.surface->height(), drop);
  // An unchanged frame at a new place only moves the window.
  send_layered(window_send(!unchanged, view.placed, origin), *view.surface, view.window.get(), origin.x,
               origin.y);
  // Stored after the send, which needs the previous place to tell whether the window moved.
  view.placed = origin;
  view.head = {origin.x + view.head_in_window.x, origin.y + view.head_in_window.y};
}

void redraw_cat(CatView& view, bool facing_right, int32_t factor) {
  // With no frame in the surface there is nothing to repeat; the next draw_cat fills it.
  if (!view.last_key) return;
  PoseFrame frame;
  frame.frame = view.last_key->frame;
  frame.pose = view.last_key->pose;
  frame.eyes = Eyes(view.last_key->eyes);
  draw_cat(view, frame, facing_right, factor);
}

void set_silhouette(CatView& view, bool silhouette) {
  // Setting the same value again keeps the cache.
  if (view.silhouette == silhouette) return;
  view.silhouette = silhouette;
  view.frames.clear();
  view.last_key.reset();
}

void rebuild_cat_sprite(CatView& view, const Appearance& appearance, int32_t factor) {
  view.appearance = appearance;
  view.frames.clear();
  size_surface(view, factor);
  view.last_key.reset();
  view.placed.reset();
}

}  // namespace tavlin
