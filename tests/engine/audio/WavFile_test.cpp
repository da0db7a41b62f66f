/*
 * Tests WAV decoding and encoding mostly in memory, with byte images put together by WavBuilder. A
 * test changes the builder's fields, calls Build and hands the result to WavFile::Decode, which
 * returns false and fills an error text when it refuses the input. Encoding is checked by decoding
 * what was written, so those tests depend on both directions agreeing. Only the round trip through
 * a temporary file and the missing-file test touch the file system.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace spokes {
namespace {

// Builds a file image with one fmt chunk and one data chunk around raw sample bytes.
struct WavBuilder {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  bool extensible = false;
  std::vector<std::uint8_t> extraChunk;  // inserted before the data chunk, header included
  std::vector<std::uint8_t> samples;

  static void U16(std::vector<std::uint8_t>& o, unsigned v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
  }
  static void U32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xFF);
  }
  static void Tag(std::vector<std::uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
  }

  // Puts the image together from the inside out, because each chunk header needs the size of
  // finished content. The RIFF size counts what follows its own 8-byte header, so it is the size
  // of body. Sizes are taken from the vectors, so tests that need a wrong size cut the finished
  // image instead.
  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> fmt;
    // An extensible file carries the marker 0xFFFE here, and the real format code moves into the
    // sub-format field further down.
    U16(fmt, extensible ? 0xFFFE : tag);
    U16(fmt, channels);
    U32(fmt, rate);
    // Bytes per second, then bytes per frame: the default 22050 Hz mono 16-bit gives 44100 and 2.
    U32(fmt, rate * channels * bits / 8);
    U16(fmt, channels * bits / 8);
    U16(fmt, bits);
    if (extensible) {
      U16(fmt, 22);    // extension size
      U16(fmt, bits);  // valid bits
      U32(fmt, 0);     // channel mask
      U16(fmt, tag);   // sub-format GUID starts with the format code
      // Fills the GUID up to 16 bytes after its 2-byte format code, so the extension holds 2 + 4 +
      // 16 = 22 bytes as declared above.
      fmt.insert(fmt.end(), 14, 0);
    }
    std::vector<std::uint8_t> body;
    Tag(body, "WAVE");
    Tag(body, "fmt ");
    U32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), extraChunk.begin(), extraChunk.end());
    Tag(body, "data");
    U32(body, static_cast<std::uint32_t>(samples.size()));
    body.insert(body.end(), samples.begin(), samples.end());
    std::vector<std::uint8_t> file;
    Tag(file, "RIFF");
    U32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }
};

TEST(WavFile, DecodesEverySupportedSampleFormat) {
  struct Case {
    const char* name;
    std::uint16_t tag, bits;
    bool extensible;
    std::vector<std::uint8_t> bytes;
    std::vector<float> expected;
  };
  // Sample bytes are little-endian, and integers are divided by half their range. 8-bit samples
  // are centred on 128, so 0xC0 gives (192 - 128) / 128 = 0.5. In 16 bits, 0x00 0x40 is 16384 /
  // 32768 = 0.5, and 0xFF 0xFF is -1, the smallest step below zero.
  const Case cases[] = {
      {"8-bit unsigned", 1, 8, false, {0x00, 0x80, 0xC0}, {-1.f, 0.f, 0.5f}},
      {"16-bit", 1, 16, false, {0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF}, {-1.f, 0.5f, -1.f / 32768}},
      {"24-bit", 1, 24, false, {0x00, 0x00, 0x80, 0x00, 0x00, 0xC0}, {-1.f, -0.5f}},
      {"32-bit integer", 1, 32, false, {0x00, 0x00, 0x00, 0x40}, {0.5f}},
      {"32-bit float", 3, 32, false, {0x00, 0x00, 0x40, 0xBF}, {-0.75f}},
      {"extensible 16-bit", 1, 16, true, {0x00, 0xC0}, {-0.5f}},
      {"float NaN reads as silence", 3, 32, false, {0x00, 0x00, 0xC0, 0x7F}, {0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavBuilder b;
    b.tag = c.tag;
    b.bits = c.bits;
    b.extensible = c.extensible;
    b.samples = c.bytes;
    SoundData sound;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(b.Build(), sound, error)) << error;
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channels, 1);
    ASSERT_EQ(sound.samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_FLOAT_EQ(sound.samples[i], c.expected[i]);
  }
}

TEST(WavFile, SkipsUnknownChunksIncludingTheirPadByte) {
  WavBuilder b;
  // A reader that skipped only the 3 declared bytes would look for the next chunk at the pad byte
  // and miss the data tag by one.
  b.extraChunk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
  b.samples = {0x00, 0x40};
  SoundData sound;
  std::string error;
  ASSERT_TRUE(WavFile::Decode(b.Build(), sound, error)) << error;
  ASSERT_EQ(sound.samples.size(), 1u);
  EXPECT_FLOAT_EQ(sound.samples[0], 0.5f);
}

TEST(WavFile, DropsATrailingPartialFrame) {
  WavBuilder b;
  b.channels = 2;
  // A stereo 16-bit frame takes 4 bytes, so 5 bytes hold one whole frame.
  b.samples = {0x00, 0x40, 0x00, 0xC0, 0x00};  // one stereo frame and a stray byte
  SoundData sound;
  std::string error;
  ASSERT_TRUE(WavFile::Decode(b.Build(), sound, error)) << error;
  EXPECT_EQ(sound.frameCount(), 1u);
}

TEST(WavFile, RejectsMalformedFilesWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Starts from a valid file with one sample and applies a single change, so that the change alone
  // accounts for the refusal.
  auto with = [](auto change) {
    WavBuilder b;
    b.samples = {0, 0};
    change(b);
    return b.Build();
  };
  std::vector<std::uint8_t> truncated = with([](WavBuilder&) {});
  truncated.resize(truncated.size() - 1);  // data chunk now claims one byte too many
  std::vector<std::uint8_t> noData = with([](WavBuilder&) {});
  // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt content make 36.
  noData.resize(36);  // RIFF header and fmt chunk only
  // The size 12 covers the WAVE tag and an empty data chunk's 8-byte header, so the sizes agree
  // and only the fmt chunk is absent.
  std::vector<std::uint8_t> noFmt = {'R', 'I', 'F', 'F', 12,  0,   0, 0, 'W', 'A',
                                     'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0};
  const Case cases[] = {
      {"not a wave file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
      {"empty", {}, "not a RIFF/WAVE"},
      {"no fmt chunk", noFmt, "no fmt chunk"},
      {"no data chunk", noData, "no data chunk"},
      {"chunk past the end", truncated, "runs past the end"},
      {"three channels", with([](WavBuilder& b) { b.channels = 3; }), "3 channels"},
      {"compressed", with([](WavBuilder& b) { b.tag = 2; }), "unsupported sample format 2"},
      {"12-bit", with([](WavBuilder& b) { b.bits = 12; }), "12-bit"},
      {"64-bit float", with([](WavBuilder& b) {
         b.tag = 3;
         b.bits = 64;
       }),
       "64-bit"},
      {"zero rate", with([](WavBuilder& b) { b.rate = 0; }), "sample rate is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundData sound;
    std::string error;
    EXPECT_FALSE(WavFile::Decode(c.bytes, sound, error));
    // Matches a fragment of the message, which ties the refusal to the intended cause but leaves
    // the rest of the wording free.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(WavFile, WritesSixteenBitFilesThatReadBackWithinHalfAStep) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    SoundData sound;
    sound.sampleRate = 44100;
    sound.channels = channels;
    // Eight values make eight mono frames or four whole stereo frames, so both channel counts can
    // share them.
    sound.samples = {0.f, 0.25f, -0.25f, 0.999f, -1.f, 0.3f, -0.7f, 0.123456f};
    const auto path = std::filesystem::temp_directory_path() /
                      ("spokes_wav_" + std::to_string(channels) + ".wav");
    std::string error;
    ASSERT_TRUE(WavFile::Write(path.string(), sound, error)) << error;
    SoundData back;
    ASSERT_TRUE(WavFile::Read(path.string(), back, error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(back.sampleRate, 44100);
    EXPECT_EQ(back.channels, channels);
    ASSERT_EQ(back.samples.size(), sound.samples.size());
    // One 16-bit step is 1/32768, and rounding to the nearest step is off by at most half of it.
    // Cutting off the fraction would fail: -0.7 scales to -22937.6, and storing -22937 would be
    // 0.6 of a step away.
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
      EXPECT_NEAR(back.samples[i], sound.samples[i], 0.5f / 32768) << i;
  }
}

TEST(WavFile, ClampsOutOfRangeSamplesWhenEncoding) {
  SoundData sound;
  // 1.0 scales to 32768, one more than a 16-bit sample can hold, so it is stored as 32767 just
  // like 1.5. The negative side reaches -32768, so -3 comes back as exactly -1. NaN is stored as
  // zero.
  sound.samples = {1.f, 1.5f, -3.f, std::numeric_limits<float>::quiet_NaN()};
  SoundData back;
  std::string error;
  ASSERT_TRUE(WavFile::Decode(WavFile::Encode(sound), back, error)) << error;
  ASSERT_EQ(back.samples.size(), 4u);
  EXPECT_FLOAT_EQ(back.samples[0], 32767.f / 32768);
  EXPECT_FLOAT_EQ(back.samples[1], 32767.f / 32768);
  EXPECT_FLOAT_EQ(back.samples[2], -1.f);
  EXPECT_FLOAT_EQ(back.samples[3], 0.f);
}

TEST(WavFile, ReadErrorsNameTheFile) {
  SoundData sound;
  std::string error;
  EXPECT_FALSE(WavFile::Read("/nonexistent/folder/beep.wav", sound, error));
  EXPECT_NE(error.find("/nonexistent/folder/beep.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace spokes
