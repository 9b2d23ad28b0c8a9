// Renders contact sheets of every cat pose and frame as PNG files: region
// codes in false colours, one sheet per look (a plain adult and the extremes
// of size, build, stage and fur), so the drawings can be checked by eye.
//
//   contact_sheet FOLDER [MAGNIFICATION] [POSE]
//
// The folder is made when missing. With no arguments, or a number that is not
// a whole number in its range, it prints how to use it and makes nothing.
//
// With a pose number it writes only pose_<n>.png: that pose for every look,
// one look a row, frames across.
//
// Three blocks side by side hold poses 0..10, 11..21 and 22..32, one pose a
// row (numbered at its left) and frames 0..3 across. Each cell
// shows the whole canvas on a light ground; its last row is the ground line.
// Blue pixels are the eye hints, magenta the nose hint; the bar under a cell
// is the eye state the pose draws with open eyes asked (green open, yellow
// half, red closed).
//
// Finished cats: breed_<id>.png holds every pose and frame of one built-in
// breed in the same blocks (dark coats on a dark ground, where their rim
// shows), with a kitten and a senior at detail 2 of the first breed;
// breeds_1.png and breeds_2.png put eight breeds each side by side in a few poses
// (the _detail_2 sheets the same drawn at detail 2).
// props.png shows every prop and small picture, icons.png the program icon.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/art/color.h"
#include "core/art/pose.h"
#include "core/art/props.h"
#include "core/art/render.h"
#include "core/art/sprite.h"
#include "core/brand/brand.h"
#include "core/breed/breed.h"
#include "core/base/convert.h"
#include "core/silhouette/silhouette.h"
#include "tools/contact_sheet/png.h"

using namespace tavlin;
using tavlin::tools::RgbImage;

namespace {

struct Look {
  const char* name;
  float size, build;
  uint8_t stage, fur;
  float detail;
};

constexpr Look kLooks[] = {
    {"adult", 1.0f, 1.0f, 2, 0, 1.0f},
    {"kitten", 1.0f, 1.0f, 0, 0, 1.0f},
    {"junior_medium_fur", 1.0f, 1.0f, 1, 1, 1.0f},
    {"large_heavy_long_fur", 1.3f, 1.6f, 2, 2, 1.0f},
    {"small_slim_senior", 0.7f, 0.7f, 3, 0, 1.0f},
    {"slim_kitten_long_fur", 0.7f, 0.7f, 0, 2, 1.0f},
    {"adult_detail_2", 1.0f, 1.0f, 2, 1, 2.0f},
};

// False colours by region code.
constexpr std::array<uint32_t, 15> kRegionColor = {
    0xE4E4E4,  // empty
    0x202020,  // line
    0xE0A040,  // body
    0x9A5A1E,  // far legs
    0xF2C766,  // head
    0xC84040,  // ears
    0xFF96A8,  // inner ear
    0xF07828,  // near legs
    0x40B040,  // near paws
    0x8060C8,  // tail
    0xF4F0B0,  // muzzle
    0x2060FF,  // eye
    0xFFFFFF,  // eye highlight
    0xFF40A0,  // nose
    0x900000,  // open mouth
};

constexpr uint32_t kSheet = 0xB8B8B8;
constexpr uint32_t kUnused = 0x909090;
constexpr uint32_t kEyeHint = 0x0030FF;
constexpr uint32_t kNoseHint = 0xFF00FF;
constexpr std::array<uint32_t, 3> kEyeStateColor = {0x30C030, 0xE0C000, 0xE02020};

// 3x5 digits for the pose numbers.
constexpr std::array<uint16_t, 10> kDigits = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                              0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

void fill_rect(RgbImage& img, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t color) {
  for (uint32_t j = 0; j < h; ++j)
    for (uint32_t i = 0; i < w; ++i) img.set(x + i, y + j, color);
}

void draw_number(RgbImage& img, uint32_t x, uint32_t y, uint32_t n, uint32_t scale) {
  const std::string text = std::to_string(n);
  for (char ch : text) {
    const uint16_t bits = kDigits[size_t(ch - '0')];
    for (uint32_t row = 0; row < 5; ++row)
      for (uint32_t col = 0; col < 3; ++col)
        if (bits >> (14 - (row * 3 + col)) & 1u) fill_rect(img, x + col * scale, y + row * scale, scale, scale, 0);
    x += 4 * scale;
  }
}

uint32_t darken(uint32_t c) { return (c >> 1) & 0x7F7F7F; }

struct Layout {
  uint32_t magnify, cw, ch, gap, bar;
};

Layout layout_for(const SpriteMetrics& m, uint32_t magnify) {
  return Layout{magnify, uint32_t(m.width) * magnify, uint32_t(m.height) * magnify, 2 * magnify, 2 * magnify};
}

// One pose and frame at (x0, y0), with its hints and its eye-state bar.
void draw_cell(RgbImage& img, const SpriteMetrics& m, const Layout& k, uint8_t pose, uint32_t frame, uint32_t x0,
               uint32_t y0) {
  if (frame >= pose_frame_count(pose)) {
    fill_rect(img, x0, y0, k.cw, k.ch, kUnused);
    return;
  }
  LabelCanvas c = new_label_canvas(m.width, m.height);
  const Eyes eyes = draw_pose(c, m, pose, frame, Eyes::Open);
  for (uint32_t y = 0; y < m.height; ++y) {
    for (uint32_t x = 0; x < m.width; ++x) {
      uint32_t color = kRegionColor[size_t(label_at(c, int32_t(x), int32_t(y)))];
      if (inner_at(c, x, y)) color = darken(color);
      fill_rect(img, x0 + x * k.magnify, y0 + y * k.magnify, k.magnify, k.magnify, color);
    }
  }
  auto mark = [&](CanvasPoint p, uint32_t color) {
    if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < float(m.width) && p.y < float(m.height))) return;
    const uint32_t px = floor_to<uint32_t>(p.x * float(k.magnify));
    const uint32_t py = floor_to<uint32_t>(p.y * float(k.magnify));
    const uint32_t half = k.magnify / 2;
    fill_rect(img, x0 + px - std::min(px, half), y0 + py - std::min(py, half), std::max(1u, half), std::max(1u, half),
              color);
  };
  for (const CanvasPoint& e : c.eyes) mark(e, kEyeHint);
  if (c.nose) mark(*c.nose, kNoseHint);
  fill_rect(img, x0, y0 + k.ch, k.cw, k.bar, kEyeStateColor[size_t(eyes)]);
}

constexpr uint32_t kLabel = 28;

RgbImage render_sheet(const Look& look, uint32_t magnify) {
  const SpriteMetrics m = sprite_metrics(look.size, look.build, look.stage, look.fur, look.detail);
  const Layout k = layout_for(m, magnify);
  const uint32_t cell_w = k.cw + k.gap;
  const uint32_t cell_h = k.ch + k.bar + k.gap;
  constexpr uint32_t kBlocks = 3;
  constexpr uint32_t kRows = (kPoseCount + kBlocks - 1) / kBlocks;
  const uint32_t block_w = kLabel + 4 * cell_w + k.gap;
  RgbImage img = tools::new_rgb_image(kBlocks * block_w, kRows * cell_h + k.gap, kSheet);
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    const uint32_t bx = (pose / kRows) * block_w;
    const uint32_t y0 = k.gap + (pose % kRows) * cell_h;
    draw_number(img, bx + 2, y0 + k.ch / 2, pose, 2);
    for (uint32_t frame = 0; frame < 4; ++frame)
      draw_cell(img, m, k, pose, frame, bx + kLabel + k.gap + frame * cell_w, y0);
  }
  return img;
}

// One pose for every look, each look drawn at its own detail.
RgbImage render_pose(uint8_t pose, uint32_t magnify) {
  uint32_t width = 0, height = 2 * magnify;
  std::vector<SpriteMetrics> metrics;
  for (const Look& look : kLooks) {
    metrics.push_back(sprite_metrics(look.size, look.build, look.stage, look.fur, look.detail));
    const Layout k = layout_for(metrics.back(), std::max(1u, magnify / trunc_to<uint32_t>(look.detail)));
    width = std::max(width, kLabel + 4 * (k.cw + k.gap) + k.gap);
    height += k.ch + k.bar + k.gap;
  }
  RgbImage img = tools::new_rgb_image(width, height, kSheet);
  uint32_t y0 = 2 * magnify;
  for (size_t i = 0; i < metrics.size(); ++i) {
    const Layout k = layout_for(metrics[i], std::max(1u, magnify / trunc_to<uint32_t>(kLooks[i].detail)));
    draw_number(img, 2, y0 + k.ch / 2, uint32_t(i), 2);
    for (uint32_t frame = 0; frame < 4; ++frame)
      draw_cell(img, metrics[i], k, pose, frame, kLabel + k.gap + frame * (k.cw + k.gap), y0);
    y0 += k.ch + k.bar + k.gap;
  }
  return img;
}

// Alpha-blends one finished pixel (0xAARRGGBB) over the sheet colour.
uint32_t over(uint32_t argb, uint32_t ground) {
  const uint32_t a = argb >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t f = (argb >> shift) & 0xFFu;
    const uint32_t g = (ground >> shift) & 0xFFu;
    out |= ((f * a + g * (255u - a) + 127u) / 255u) << shift;
  }
  return out;
}

// A finished sprite at (x0, y0), each pixel magnified to a square.
void blit(RgbImage& img, const Sprite& s, uint32_t x0, uint32_t y0, uint32_t magnify, uint32_t ground) {
  for (uint64_t y = 0; y < s.height; ++y)
    for (uint64_t x = 0; x < s.width; ++x)
      fill_rect(img, x0 + uint32_t(x) * magnify, y0 + uint32_t(y) * magnify, magnify, magnify,
                over(s.pixels[size_t(y * s.width + x)], ground));
}

// Finished cats on a light and a dark ground, so the dark-coat rim shows.
constexpr uint32_t kLightGround = 0xE8E4DC;
constexpr uint32_t kDarkGround = 0x303040;

// One breed as a cat of the plain look: every pose and frame, in the blocks
// of the label sheets; dark coats on a dark ground, where their rim shows.
RgbImage render_breed_sheet(const Breed& breed, Stage stage, float detail, uint32_t magnify) {
  Appearance look;
  look.coat = breed.coat;
  look.age = stage;
  look.detail = detail;
  look.pattern_seed = 12345;
  const SpriteMetrics m = sprite_metrics(look);
  const Layout k = layout_for(m, magnify);
  const uint32_t cell_w = k.cw + k.gap;
  const uint32_t cell_h = k.ch + k.gap;
  constexpr uint32_t kBlocks = 3;
  constexpr uint32_t kRows = (kPoseCount + kBlocks - 1) / kBlocks;
  const uint32_t block_w = kLabel + 4 * cell_w + k.gap;
  RgbImage img = tools::new_rgb_image(kBlocks * block_w, kRows * cell_h + k.gap, kSheet);
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    const uint32_t bx = (pose / kRows) * block_w;
    const uint32_t y0 = k.gap + (pose % kRows) * cell_h;
    draw_number(img, bx + 2, y0 + k.ch / 2, pose, 2);
    for (uint32_t frame = 0; frame < 4; ++frame) {
      const uint32_t x0 = bx + kLabel + k.gap + frame * cell_w;
      if (frame >= pose_frame_count(pose)) {
        fill_rect(img, x0, y0, k.cw, k.ch, kUnused);
        continue;
      }
      PoseFrame f;
      f.pose = pose;
      f.frame = frame;
      const uint32_t ground = luma(to_bgr(breed.coat.base)) < kDarkCoatLuma ? kDarkGround : kLightGround;
      fill_rect(img, x0, y0, k.cw, k.ch, ground);
      blit(img, render_sprite(look, f), x0, y0, magnify, ground);
    }
  }
  return img;
}

// Eight breeds a sheet, one a row, in a few telling poses at frame 0.
constexpr uint8_t kOverviewPoses[] = {0, 3, 5, 6, 11, 15, 27, 29};

RgbImage render_breed_overview(const std::vector<Breed>& breeds, size_t first, uint32_t magnify, float detail = 1.0f) {
  Appearance look;
  look.detail = detail;
  look.age = Stage::Adult;
  look.pattern_seed = 12345;
  const SpriteMetrics m = sprite_metrics(look);
  const Layout k = layout_for(m, std::max(1u, magnify / trunc_to<uint32_t>(detail)));
  magnify = k.magnify;
  const size_t count = std::min<size_t>(8, breeds.size() - std::min(first, breeds.size()));
  const uint32_t columns = uint32_t(std::size(kOverviewPoses));
  RgbImage img = tools::new_rgb_image(columns * (k.cw + k.gap) + k.gap, uint32_t(count) * (k.ch + k.gap) + k.gap, kSheet);
  for (size_t row = 0; row < count; ++row) {
    look.coat = breeds[first + row].coat;
    const uint32_t ground = luma(to_bgr(look.coat.base)) < kDarkCoatLuma ? kDarkGround : kLightGround;
    for (uint32_t col = 0; col < columns; ++col) {
      PoseFrame f;
      f.pose = kOverviewPoses[col];
      const uint32_t x0 = k.gap + col * (k.cw + k.gap);
      const uint32_t y0 = k.gap + uint32_t(row) * (k.ch + k.gap);
      fill_rect(img, x0, y0, k.cw, k.ch, ground);
      blit(img, render_sprite(look, f), x0, y0, magnify, ground);
    }
  }
  return img;
}

// A dark breed in the poses that have a silhouette, one a row: frames 0..3
// as pixel art, then the same frames as the silhouette.
RgbImage render_silhouette_sheet(const Breed& breed, float detail, uint32_t magnify) {
  Appearance look;
  look.coat = breed.coat;
  look.age = Stage::Adult;
  look.detail = detail;
  look.pattern_seed = 12345;
  const SpriteMetrics m = sprite_metrics(look);
  const Layout k = layout_for(m, magnify);
  const uint32_t cell_w = k.cw + k.gap;
  std::vector<uint8_t> poses;
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    if (has_silhouette(pose)) poses.push_back(pose);
  }
  RgbImage img = tools::new_rgb_image(kLabel + 8 * cell_w + 2 * k.gap,
                                      uint32_t(poses.size()) * (k.ch + k.gap) + k.gap, kSheet);
  for (size_t row = 0; row < poses.size(); ++row) {
    const uint32_t y0 = k.gap + uint32_t(row) * (k.ch + k.gap);
    draw_number(img, 2, y0 + k.ch / 2, poses[row], 2);
    for (uint32_t column = 0; column < 8; ++column) {
      const uint32_t frame = column % 4;
      const uint32_t x0 = kLabel + k.gap + column * cell_w + (column >= 4 ? k.gap : 0);
      if (frame >= pose_frame_count(poses[row])) {
        fill_rect(img, x0, y0, k.cw, k.ch, kUnused);
        continue;
      }
      PoseFrame f;
      f.pose = poses[row];
      f.frame = frame;
      fill_rect(img, x0, y0, k.cw, k.ch, kDarkGround);
      blit(img, render_cat_frame(look, f, column >= 4), x0, y0, magnify, kDarkGround);
    }
  }
  return img;
}

// Sprites laid out left to right, a new line when the sheet is full.
struct Shelf {
  RgbImage& img;
  uint32_t magnify;
  uint32_t x = 0, y = 0, line = 0;

  void put(const Sprite& s, uint32_t ground = kLightGround) {
    const uint32_t w = uint32_t(s.width) * magnify;
    const uint32_t h = uint32_t(s.height) * magnify;
    if (x + w + 2 * magnify > img.width) next_line();
    fill_rect(img, x + magnify, y + magnify, w, h, ground);
    blit(img, s, x + magnify, y + magnify, magnify, ground);
    x += w + 2 * magnify;
    line = std::max(line, h + 2 * magnify);
  }
  void next_line() {
    x = 0;
    y += line;
    line = 0;
  }
};

// An emote icon in its bubble, as the scene shows it.
Sprite emote_in_bubble(uint8_t kind) {
  Sprite s = new_sprite(15, 14, 7);
  stamp_ascii(s, 0, 0, kIconBubbleArt, rgb(0xFFFCF4), rgb(0xFFFCF4));
  stamp_ascii(s, 3, 2, emote_icon_art(kind), rgb(0xE8506A), rgb(0xFFFCF4));
  return s;
}

// Every prop: the bowls at each level, the post, the litter box with its flap
// at each opening, clean and dirty, bed, hammock, fight clouds, the laser dot,
// messes, emote icons in their bubbles, sleep letters and the radial icons.
RgbImage render_props_sheet(uint32_t magnify) {
  RgbImage img = tools::new_rgb_image(260 * magnify, 240 * magnify, kSheet);
  Shelf shelf{img, magnify};
  for (float level : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) shelf.put(water_bowl_sprite(level, 0));
  shelf.put(water_bowl_sprite(1.0f, 1));
  for (float level : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) shelf.put(food_bowl_sprite(level));
  shelf.put(laser_dot_sprite(), kDarkGround);
  shelf.put(mess_sprite(false));
  shelf.put(mess_sprite(true));
  shelf.next_line();
  shelf.put(scratch_post_sprite());
  for (float open : {0.0f, 0.5f, 10.0f / 11.0f, 1.0f}) shelf.put(litter_box_sprite(open, false, 0));
  shelf.put(litter_box_sprite(0.0f, true, 5));
  shelf.next_line();
  shelf.put(bed_sprite());
  shelf.put(hammock_sprite());
  for (uint64_t seed = 1; seed <= 3; ++seed) shelf.put(fight_cloud_sprite(seed, rgb(0xE09040), rgb(0x383642)));
  shelf.next_line();
  for (uint8_t kind = 0; kind < kEmoteKindCount; ++kind) shelf.put(emote_in_bubble(kind));
  Sprite sleep = new_sprite(14, 14, 7);
  stamp_ascii(sleep, 1, 9, kSmallSleepArt, 0, 0);
  stamp_ascii(sleep, 7, 2, kLargeSleepArt, 0, 0);
  shelf.put(sleep);
  Sprite mark = new_sprite(14, 14, 7);
  stamp_ascii(mark, 5, 4, kExclamationArt, rgb(0xE03A3A), 0);
  shelf.put(mark);
  Sprite paw = new_sprite(9, 8, 4);
  stamp_ascii(paw, 0, 0, kPawArt, 0, rgb(0xFFFCF4));
  shelf.put(paw);
  shelf.next_line();
  for (uint8_t type = 0; type < 16; ++type) shelf.put(radial_icon_sprite(type, true), rgb(0xFFFCF4));
  shelf.next_line();
  for (uint8_t type = 0; type < 16; ++type) shelf.put(radial_icon_sprite(type, false), rgb(0xD6D4D0));
  return img;
}

// The program icon at every size of the resource icon, each shown 4 times
// (256 actual size) on a light and a dark ground.
RgbImage render_icon_sheet() {
  RgbImage img = tools::new_rgb_image(1700, 620, kSheet);
  for (int dark = 0; dark < 2; ++dark) {
    Shelf shelf{img, 4};
    shelf.y = uint32_t(dark) * 300;
    for (uint32_t n : {16u, 20u, 24u, 32u, 40u, 48u, 64u}) shelf.put(brand_icon(n), dark ? kDarkGround : kLightGround);
    shelf.magnify = 1;
    shelf.put(brand_icon(256), dark ? kDarkGround : kLightGround);
  }
  return img;
}

bool write_sheet(const std::string& path, const RgbImage& img) {
  if (!tools::write_png(path, img)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

constexpr const char* kUsage =
    "usage: contact_sheet FOLDER [MAGNIFICATION] [POSE]\n"
    "  writes the contact sheets (PNG) into FOLDER, made when missing;\n"
    "  MAGNIFICATION 1..16 (default 4); with POSE 0..32 only pose_<POSE>.png\n";

// A whole decimal number lo..hi and nothing else ("abc", "4x", "" and "-1" are not).
bool read_number(const char* text, int lo, int hi, int& out) {
  const char* end = text + std::char_traits<char>::length(text);
  int value = 0;
  const auto [rest, error] = std::from_chars(text, end, value);
  if (error != std::errc() || rest != end || rest == text || value < lo || value > hi) return false;
  out = value;
  return true;
}

int refuse(const char* what, const char* text) {
  std::fprintf(stderr, "contact_sheet: %s '%s'\n%s", what, text, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || argv[1][0] == '\0' || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int magnification = 4;
  if (argc > 2 && !read_number(argv[2], 1, 16, magnification)) return refuse("no magnification 1..16:", argv[2]);
  const uint32_t magnify = uint32_t(magnification);
  int pose = -1;
  if (argc > 3 && !read_number(argv[3], 0, kPoseCount - 1, pose)) return refuse("no pose 0..32:", argv[3]);
  const std::string folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot make the folder %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  int failures = 0;
  if (pose >= 0) {
    const std::string path = folder + "/pose_" + std::to_string(pose) + ".png";
    if (!tools::write_png(path, render_pose(uint8_t(pose), magnify))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
  }
  for (const Look& look : kLooks) {
    const uint32_t k = std::max(1u, magnify / trunc_to<uint32_t>(look.detail));
    const std::string path = folder + "/cat_" + look.name + ".png";
    if (tools::write_png(path, render_sheet(look, k))) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  for (const Breed& breed : builtin_breeds()) {
    failures += !write_sheet(folder + "/breed_" + breed.id + ".png", render_breed_sheet(breed, Stage::Adult, 1.0f, magnify));
  }
  const std::vector<Breed> breeds = builtin_breeds();
  failures += !write_sheet(folder + "/breeds_1.png", render_breed_overview(breeds, 0, magnify + 1));
  failures += !write_sheet(folder + "/breeds_2.png", render_breed_overview(breeds, 8, magnify + 1));
  failures += !write_sheet(folder + "/breeds_1_detail_2.png", render_breed_overview(breeds, 0, magnify + 1, 2.0f));
  failures += !write_sheet(folder + "/breeds_2_detail_2.png", render_breed_overview(breeds, 8, magnify + 1, 2.0f));
  for (const Breed& breed : breeds) {
    if (!wants_silhouette(true, breed.coat)) continue;
    failures += !write_sheet(folder + "/silhouette_" + breed.id + ".png", render_silhouette_sheet(breed, 1.0f, magnify));
    failures += !write_sheet(folder + "/silhouette_" + breed.id + "_detail_2.png",
                             render_silhouette_sheet(breed, 2.0f, std::max(1u, magnify / 2)));
  }
  failures += !write_sheet(folder + "/props.png", render_props_sheet(std::max(2u, magnify)));
  failures += !write_sheet(folder + "/icons.png", render_icon_sheet());
  const Breed first = breeds.front();
  failures += !write_sheet(folder + "/breed_" + first.id + "_kitten.png",
                           render_breed_sheet(first, Stage::Kitten, 1.0f, magnify));
  failures += !write_sheet(folder + "/breed_" + first.id + "_senior_detail_2.png",
                           render_breed_sheet(first, Stage::Senior, 2.0f, std::max(1u, magnify / 2)));
  return failures == 0 ? 0 : 1;
}
