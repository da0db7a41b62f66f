/*
 * Converts between whole WAV images in memory and interleaved float samples. Decode walks the
 * chunk list, lets ReadFormat check the layout, and turns data bytes into floats with DecodeSample
 * only after the walk has ended. Encode goes the other way with a fixed 44-byte header and 16-bit
 * samples. Read and Write add the file access and put the path in front of error texts. Numbers
 * are assembled and split by shifts, so the byte order of the host does not matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace spokes::WavFile {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, so the caller must know that they exist.
bool Tag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The fields can be relied on only after ReadFormat has returned true; on failure they may be
// partly filled.
struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The caller guarantees that size bytes are readable at p; the checks here only make sure that
// size covers the fields being read.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "fmt chunk is too short";
    return false;
  }
  f.tag = U16(p);
  f.channels = U16(p + 2);
  // The cap keeps the cast to int from turning a huge rate negative; only 0 is left for the check
  // below to refuse.
  f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.tag == kFormatExtensible) {
    if (size < 40) {
      error = "extensible fmt chunk is too short";
      return false;
    }
    f.tag = U16(p + 24);  // first two bytes of the sub-format GUID carry the plain format code
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(f.tag) + " (only PCM and float)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels (only mono and stereo are supported)";
    return false;
  }
  if (f.sampleRate <= 0) {
    error = "sample rate is 0";
    return false;
  }
  bool bitsOk = f.tag == kFormatFloat
                    ? f.bits == 32
                    : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) {
    error = std::to_string(f.bits) + "-bit samples are not supported for this format";
    return false;
  }
  // Samples must be tightly packed: 2 channels of 16 bits need a block of 4. After this check
  // blockAlign is at least 1, so Decode can divide by it and can step through the data by bits / 8
  // per sample.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not match " +
            std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}

float DecodeSample(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    float v;
    std::uint32_t bits = U32(p);
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? v : 0.f;  // a NaN would poison every mix it reaches
  }
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.f;
    case 16:
      return static_cast<std::int16_t>(U16(p)) / 32768.f;
    case 24: {
      // The three bytes go into the top of the word so that shifting back by 8 extends the sign:
      // FF FF FF becomes 0xFFFFFF00 and then -1.
      std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24)) >>
                       8;
      return static_cast<float>(v) / 8388608.f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.f;
  }
}

}  // namespace

bool Decode(const std::vector<std::uint8_t>& bytes, SoundData& out, std::string& error) {
  const std::size_t n = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (n < 12 || !Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= n) {
    const std::uint8_t* header = b + pos;
    std::uint32_t size = U32(header + 4);
    std::size_t body = pos + 8;
    // The loop condition keeps body within n, so the subtraction cannot wrap, while body + size
    // could where size_t has 32 bits.
    if (size > n - body) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(header), 4) +
              "' runs past the end of the file";
      return false;
    }
    if (Tag(header, "fmt ")) {
      if (!ReadFormat(b + body, size, format, error)) return false;
      haveFormat = true;
    } else if (Tag(header, "data") && data == nullptr) {
      data = b + body;
      dataSize = size;
    }
    // A chunk of 5 bytes moves pos on by 6. If the last pad byte is absent, pos ends at n + 1 and
    // the loop stops.
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no fmt chunk";
    return false;
  }
  if (data == nullptr) {
    error = "no data chunk";
    return false;
  }
  const std::size_t frames = dataSize / format.blockAlign;  // a trailing partial frame is dropped
  const int bytesPerSample = format.bits / 8;
  SoundData sound;
  sound.sampleRate = format.sampleRate;
  sound.channels = format.channels;
  sound.samples.resize(frames * format.channels);
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    sound.samples[i] = DecodeSample(data + i * bytesPerSample, format);
  }
  // The only write to out, so a failed Decode leaves the caller's sound as it was.
  out = std::move(sound);
  return true;
}

// Takes the channel count as given; Write checks it before calling.
std::vector<std::uint8_t> Encode(const SoundData& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto channels = static_cast<std::uint16_t>(sound.channels);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + dataBytes - 8.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, channels);
  Put32(out, static_cast<std::uint32_t>(sound.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(out, static_cast<std::uint32_t>(sound.sampleRate) * channels * 2);
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : sound.samples) {
    // The same scale as decoding, so a file read and written again keeps its samples exactly.
    long v = std::isfinite(s) ? std::lround(static_cast<double>(s) * 32768.0) : 0;
    // 1.0 scales to 32768, one more than 16 bits hold, and is clamped to 32767; -1.0 fits exactly.
    Put16(out,
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L))));
  }
  return out;
}

bool Read(const std::string& path, SoundData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // An empty file passes this check and is then refused by Decode as too short.
  if (in.bad()) {
    error = path + ": read failed";
    return false;
  }
  if (!Decode(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool Write(const std::string& path, const SoundData& sound, std::string& error) {
  // Checked before the file is opened, since opening truncates whatever is already stored there.
  if (sound.channels != 1 && sound.channels != 2) {
    error = path + ": only mono and stereo sounds can be written";
    return false;
  }
  std::vector<std::uint8_t> bytes = Encode(sound);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot create";
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a failure at that point still shows in the stream state
  // tested next.
  out.close();
  if (!out) {
    error = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace spokes::WavFile
