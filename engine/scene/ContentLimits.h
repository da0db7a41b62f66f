#pragma once
// The most a content file (scene, template, material, mesh) may hold. Every figure sits far above
// what the game's own content uses and far below what would exhaust the stack, memory or time
// of a run; a file over one is refused with an error naming the file and the place.
#include <cstddef>

namespace spokes::ContentLimits {

// The largest file today is 170 KB; a 1025 x 1025 height field written out is about 8 MB.
inline constexpr std::size_t kMaxDocumentBytes = 16u << 20;
// JSON arrays and objects inside one another. Content nests 18 deep; objects in `children`
// take two levels each, so this also bounds the object tree.
inline constexpr int kMaxNesting = 128;
// Elements of one array: a 1025 x 1025 height field (1,050,625 samples) fits.
inline constexpr std::size_t kMaxArrayLength = 1'100'000;
// Numbers, strings, arrays and objects in one document: bounds the parsed document's memory.
inline constexpr std::size_t kMaxValues = 2'000'000;
// Objects in one scene or template, children included (the largest scene holds 199).
inline constexpr std::size_t kMaxObjects = 20'000;
// Levels of `children` under a root object (content goes 6 deep); building recurses per level.
inline constexpr int kMaxObjectDepth = 48;
// Templates that name templates that name templates... while one of them is being loaded.
inline constexpr int kMaxTemplateChain = 16;

}  // namespace spokes::ContentLimits
