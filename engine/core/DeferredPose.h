#pragma once
// DeferredPose: a pose that its owner writes into a group of transforms only when somebody needs
// it. An animated skeleton is drawn, or read by game code, far less often than it is advanced (a
// headless race draws nothing; a rider behind the camera is not drawn), so its owner marks the
// pose pending each frame instead of writing it, and each transform of the group brings it up to
// date the moment anything reads or writes that transform, or anything below it. Whoever reads a
// bone therefore always sees the pose of the current frame, as if it had been written at once.
namespace spokes {

class Transform;

class DeferredPose {
 public:
  DeferredPose() = default;
  DeferredPose(const DeferredPose&) = delete;
  DeferredPose& operator=(const DeferredPose&) = delete;

  bool posePending() const { return pending_; }
  // Writes the pending pose now (nothing when none is pending).
  void ResolvePose() {
    if (!pending_) return;
    pending_ = false;  // the writes below read and write the same transforms
    WritePose();
  }

 protected:
  ~DeferredPose() = default;
  // From now on the transforms below `root` hold a pose that is out of date until resolved.
  void DeferPose(Transform& root);
  virtual void WritePose() = 0;

 private:
  bool pending_ = false;
};

}  // namespace spokes
