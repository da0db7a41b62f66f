/*
 * Bakes a fixed set of characters from a TrueType file into one atlas texture and answers layout
 * questions from the result. Load does the heavy work: it reads the file, sets up stb_truetype,
 * packs the glyphs and fills the glyph tables. Default wraps it in a cache keyed by pixel height.
 * Afterwards GetGlyph, Kerning and MeasureWidth only read, with Kerning still going back to the
 * file bytes the font keeps.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include "engine/log/Log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/render/Utf8.h"

namespace spokes {

namespace {

// Load pairs packed[i] with cps[i], so the order here carries through to the glyph tables. The
// list must keep '?', which Load looks up as the fallback glyph.
std::vector<int> BakedCodepoints() {
  std::vector<int> cps;
  for (int c = 32; c <= 126; ++c) cps.push_back(c);
  for (int c = 160; c <= 255; ++c) cps.push_back(c);
  // Dashes, quotes, bullet, ellipsis, euro, the four arrows of the riding buttons, check and cross.
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                0x2191, 0x2192, 0x2193, 0x2713, 0x2717}) {
    cps.push_back(c);
  }
  return cps;
}

}  // namespace

std::filesystem::path Font::DefaultFontPath() {
  if (const char* env = std::getenv("SPOKES_FONT"); env && *env) return env;
  for (const char* dir :
       {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
        "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}) {
    std::filesystem::path p = std::filesystem::path(dir) / "DejaVuSans.ttf";
    std::error_code ec;
    // With an error_code, a folder that cannot be examined counts as not found instead of
    // throwing.
    if (std::filesystem::exists(p, ec)) return p;
  }
  // Nothing was found, so the first candidate is returned and Load's error then has a path to
  // name.
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Default(int pixelHeight) {
  // Baked once per size for the whole run: the UI asks for the same few sizes every frame.
  static std::map<int, std::shared_ptr<Font>> cache;
  if (auto it = cache.find(pixelHeight); it != cache.end()) return it->second;
  std::string error;
  auto font = Load(DefaultFontPath(), pixelHeight, error);
  if (!font) {
    Log::Error("Font: {}", error);
    // A failure is not cached: the next call for this size tries the file again and logs again.
    return nullptr;
  }
  cache[pixelHeight] = font;
  return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int pixelHeight,
                                 std::string& error) {
  if (pixelHeight < 4 || pixelHeight > 512) {
    error = "font size " + std::to_string(pixelHeight) + " px is outside 4..512";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open font file " + file.string();
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  // info_ will hold a pointer into this buffer, so fileData_ must not be changed or resized once
  // the font is set up.
  font->fileData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  auto info = std::make_shared<stbtt_fontinfo>();
  const unsigned char* data = font->fileData_.data();
  // An empty file has no bytes for stb to look at, so it takes the same error path as a bad one.
  int offset = font->fileData_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(info.get(), data, offset)) {
    error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  font->info_ = info;
  font->pixelHeight_ = static_cast<float>(pixelHeight);
  font->scale_ = stbtt_ScaleForPixelHeight(info.get(), font->pixelHeight_);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &lineGap);
  font->ascent_ = ascent * font->scale_;
  font->descent_ = descent * font->scale_;
  font->lineGap_ = lineGap * font->scale_;

  std::vector<int> cps = BakedCodepoints();
  std::vector<stbtt_packedchar> packed(cps.size());
  // Grow the atlas until every glyph fits; 48 px text needs 512x512.
  int size = 256;
  std::vector<uint8_t> coverage;
  // Tries 256, 512, 1024, 2048 and 4096. Each attempt starts from cleared coverage and overwrites
  // packed, so nothing of a failed try remains.
  for (;; size *= 2) {
    if (size > 4096) {
      error = "glyphs of " + file.string() + " at " + std::to_string(pixelHeight) +
              " px do not fit a 4096x4096 atlas";
      return nullptr;
    }
    coverage.assign(static_cast<size_t>(size) * size, 0);
    stbtt_pack_context pack;
    // The continue still runs the loop's doubling, so a failed start moves on to the next size.
    if (!stbtt_PackBegin(&pack, coverage.data(), size, size, 0, 1, nullptr)) continue;
    stbtt_pack_range range{};
    range.font_size = font->pixelHeight_;
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();
    int ok = stbtt_PackFontRanges(&pack, data, 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (ok) break;
  }

  std::vector<uint8_t> rgba(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = coverage[i];
  }
  font->atlas_.name = file.stem().string() + " " + std::to_string(pixelHeight) + "px atlas";
  font->atlas_.SetPixels(size, size, std::move(rgba));

  // Packed boxes are in atlas pixels; this scales them to 0..1, so x0 = 128 in a 512 atlas becomes
  // 0.25.
  float inv = 1.0f / static_cast<float>(size);
  for (size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.codepoint = static_cast<char32_t>(cps[i]);
    g.advance = p.xadvance;
    g.offsetMin = {p.xoff, p.yoff};
    g.offsetMax = {p.xoff2, p.yoff2};
    g.uvMin = {p.x0 * inv, p.y0 * inv};
    g.uvMax = {p.x1 * inv, p.y1 * inv};
    font->glyphs_[g.codepoint] = g;
    font->glyphIndex_[g.codepoint] = stbtt_FindGlyphIndex(info.get(), cps[i]);
  }
  font->fallback_ = font->glyphs_.at(U'?');
  return font;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  // The reference points into this font and is valid only while the font lives.
  return it != glyphs_.end() ? it->second : fallback_;
}

float Font::Kerning(char32_t left, char32_t right) const {
  auto a = glyphIndex_.find(left);
  auto b = glyphIndex_.find(right);
  // A character that was not baked gets no kerning, even though it is measured as '?'.
  if (a == glyphIndex_.end() || b == glyphIndex_.end()) return 0;
  auto* info = static_cast<stbtt_fontinfo*>(info_.get());
  return stbtt_GetGlyphKernAdvance(info, a->second, b->second) * scale_;
}

float Font::MeasureWidth(std::string_view utf8) const {
  return MeasureWidth(DecodeUtf8(utf8));
}

float Font::MeasureWidth(std::u32string_view text) const {
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += GetGlyph(text[i]).advance;
    // Kerning belongs to pairs, so "AV" adds A, the A-V adjustment and V; the last character has
    // no partner.
    if (i + 1 < text.size()) width += Kerning(text[i], text[i + 1]);
  }
  return width;
}

}  // namespace spokes
