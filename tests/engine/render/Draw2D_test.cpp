/*
 * Checks the queue of 2D triangle batches: what Submit accepts, what it refuses and what
 * TakeBatches hands back. Capturing is a static switch shared by all the tests, so each one sets
 * it through a scope object. Tests that capture also drain the queue, which keeps batches from
 * leaking into the next test.
 */
#include "engine/render/Draw2D.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

std::vector<Vertex2D> Quad() {
  return {{{0, 0}, {0, 0}, Color::White()},
          {{10, 0}, {1, 0}, Color::White()},
          {{10, 10}, {1, 1}, Color::White()},
          {{0, 10}, {0, 1}, Color::White()}};
}

struct CaptureScope {
  explicit CaptureScope(bool on) { Draw2D::SetCapturing(on); }
  // Runs even when a failed ASSERT leaves the test early, so capturing does not stay on.
  ~CaptureScope() { Draw2D::SetCapturing(false); }
};

TEST(Draw2D, HeadlessSubmissionsAreAcceptedAndDropped) {
  CaptureScope scope(false);
  EXPECT_TRUE(Draw2D::Submit(Quad(), {0, 1, 2, 0, 2, 3}));
  EXPECT_TRUE(Draw2D::TakeBatches().empty());
}

TEST(Draw2D, CapturedBatchesKeepSubmissionOrderAndEmptyTheQueue) {
  CaptureScope scope(true);
  // An invented address that the test only compares and never dereferences.
  Texture* fakeTexture = reinterpret_cast<Texture*>(0x10);
  ASSERT_TRUE(Draw2D::Submit(Quad(), {0, 1, 2}));
  ASSERT_TRUE(Draw2D::Submit(Quad(), {0, 2, 3}, fakeTexture, Rect{1, 2, 3, 4}));
  auto batches = Draw2D::TakeBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(batches[0].texture, nullptr);
  EXPECT_FALSE(batches[0].clip.has_value());
  EXPECT_EQ(batches[1].texture, fakeTexture);
  ASSERT_TRUE(batches[1].clip.has_value());
  EXPECT_EQ(batches[1].clip->width, 3);
  EXPECT_TRUE(Draw2D::TakeBatches().empty());
}

TEST(Draw2D, RejectsIndicesThatAreNotWholeTrianglesOrPointPastTheVertices) {
  CaptureScope scope(true);
  struct Case {
    const char* what;
    std::vector<uint32_t> indices;
    const char* says;
  };
  for (const Case& c :
       {Case{"two indices", {0, 1}, "2 indices do not make whole triangles"},
        Case{"index 4 of 4 vertices", {0, 1, 4}, "index 4 points past the 4 vertices"},
        Case{"huge index", {0, 1, 0xFFFFFFFFu}, "index 4294967295 points past"}}) {
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture errors;
    EXPECT_FALSE(Draw2D::Submit(Quad(), c.indices)) << c.what;
    EXPECT_TRUE(errors.Contains(c.says)) << c.what;
  }
  EXPECT_TRUE(Draw2D::TakeBatches().empty());
}

TEST(Draw2D, AnEmptyClipRectangleDrawsNothing) {
  CaptureScope scope(true);
  // The width is 0, so the call succeeds but queues no batch.
  EXPECT_TRUE(Draw2D::Submit(Quad(), {0, 1, 2}, nullptr, Rect{5, 5, 0, 10}));
  EXPECT_TRUE(Draw2D::TakeBatches().empty());
}

}  // namespace
}  // namespace spokes
