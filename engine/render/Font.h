#pragma once
// A font baked into a texture atlas with stb_truetype: glyph boxes, advances and kerning in pixels
// at the size it was baked for. Scale the numbers by (wanted size / pixelHeight()) to draw it at
// other sizes. 3D text and the UI both lay out with it. Works without a GPU (the atlas is a CPU
// texture uploaded when first drawn).
//
// Baked characters: printable ASCII, Latin-1 and a few typographic marks (dashes, quotes, the euro
// sign, the bullet). Any other character is drawn as '?'.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/Texture.h"

namespace spokes {

struct Glyph {
  char32_t codepoint = 0;
  float advance = 0;        // pen movement after this glyph, pixels
  Vector2 offsetMin{0, 0};  // quad's top-left relative to the pen on the baseline (y down)
  Vector2 offsetMax{0, 0};  // quad's bottom-right relative to the pen
  Vector2 uvMin{0, 0};      // atlas coordinates of the quad's top-left
  Vector2 uvMax{0, 0};      // atlas coordinates of the quad's bottom-right
};

class Font {
 public:
  // DejaVu Sans from the system font folder at the given pixel height, baked once per size and
  // shared. Returns nullptr (and logs where it looked) when the font file is missing.
  static std::shared_ptr<Font> Default(int pixelHeight = 48);
  // Bakes a TrueType file. Returns nullptr and sets error when it cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, int pixelHeight,
                                    std::string& error);
  // Where Default() looks for DejaVu Sans: $SPOKES_FONT if set, then the system font folders.
  static std::filesystem::path DefaultFontPath();

  float pixelHeight() const { return pixelHeight_; }  // the size the atlas was baked at
  float ascent() const { return ascent_; }            // baseline to the top of tall letters (> 0)
  float descent() const { return descent_; }          // baseline to the bottom of descenders (< 0)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }  // baseline to baseline

  // The glyph for a character; characters that were not baked give the '?' glyph.
  const Glyph& GetGlyph(char32_t codepoint) const;
  // Extra advance between two characters (usually negative, e.g. "AV"), pixels.
  float Kerning(char32_t left, char32_t right) const;
  // Width of one line of UTF-8 text at the baked size: advances plus kerning.
  float MeasureWidth(std::string_view utf8) const;
  float MeasureWidth(std::u32string_view text) const;

  // White glyph shapes with coverage in alpha, for tinting by vertex colour.
  const Texture& atlas() const { return atlas_; }

 private:
  Font() = default;

  float pixelHeight_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
  float scale_ = 0;  // font units to pixels
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<char32_t, int> glyphIndex_;  // baked character -> glyph index in the file
  Glyph fallback_;
  Texture atlas_;
  std::vector<unsigned char> fileData_;  // the TrueType file; stb reads kerning from it on demand
  std::shared_ptr<void> info_;           // stbtt_fontinfo over fileData_
};

}  // namespace spokes
