#pragma once
// One cat's presence on the desktop: its body and mind, its own layered
// window with the frames drawn so far, and its companion overlays.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "app/logic/frames.h"
#include "app/logic/kinds.h"
#include "app/logic/pointer/petting.h"
#include "app/logic/pointer/throw.h"
#include "app/logic/toys/lost_toy.h"
#include "app/surface.h"
#include "core/mind/mind.h"
#include "core/pet/pet.h"
#include "core/record/cat.h"

namespace tavlin {

struct CatView {
  Pet pet;
  MindState mind;
  UniqueHwnd window;           // class "TavlinCat"
  std::optional<Surface> surface;  // sprite size x pixel factor
  uint64_t sprite_width = 0;   // every sprite of this look, from pose 0
  uint64_t sprite_height = 0;
  Appearance appearance;       // the renderer's input
  SpriteMetrics metrics;       // of the appearance
  bool silhouette = false;
  FrameCache frames;
  std::optional<FrameKey> last_key;     // the frame in the surface; none forces a redraw
  std::optional<PixelPoint> placed;     // where the window was last put
  PixelPoint head_in_window;
  PixelPoint head;
  Overlay icon, bowl, bed;
  IconKind icon_kind = IconKind::Fish;
  double icon_until = 0.0;
  MarkKind mark_kind = MarkKind::Exclamation;
  double mark_until = 0.0;
  double fed_at = -INFINITY;   // when the bowls were last filled
  double bed_until = 0.0;
  double last_sound = -INFINITY;
  Voice voice;                 // from the appearance
  std::optional<std::vector<PointerSample>> drag_samples;  // while held
  Petting petting;
  std::optional<uint64_t> social_target;
  std::optional<LostToy> lost_toy;  // where a laser dot it chased went away
  double shy_until = 0.0;
  bool hidden = false;         // hidden inside a fight cloud
  Action seen_action = Action::of(ActionKind::Fall);
  uint64_t seen_decisions = 0;
  Monitor monitor;
  HMONITOR monitor_handle = nullptr;  // the display `monitor` was read from
  PixelPoint monitor_at;              // the cat's point when it was looked up
};

// Makes the cat's window and companions; the cat starts falling at (x, y).
CatView create_cat_view(HINSTANCE module, const Appearance& appearance, int32_t factor,
                        const Monitor& monitor, float x, float y, uint64_t seed);

void show_cat_view(CatView& view, bool show);

// Draws one frame (from the cache when it was drawn before) and moves the
// window so the sprite's anchor stands on the cat's position.
void draw_cat(CatView& view, const PoseFrame& frame, bool facing_right, int32_t factor);

// Draws the frame now in the surface again, facing either way, at the cat's
// position: for a cat turned or moved between its steps.
void redraw_cat(CatView& view, bool facing_right, int32_t factor);

// Draws the cat as a silhouette in the poses that have one, or as pixel art;
// a change empties the frame cache and forces the next draw.
void set_silhouette(CatView& view, bool silhouette);

// After a change of look or size: the cache emptied, a new surface.
void rebuild_cat_sprite(CatView& view, const Appearance& appearance, int32_t factor);

}  // namespace tavlin
