#pragma once
// Rows of live values any module can show in the debug overlay (F1): the bicycle adds its speed,
// axes and air state, the ad code its state. A row lives as long as the handle AddRow returns,
// so a component that keeps the handle as a member takes its rows away when it is destroyed.
#include <functional>
#include <string>
#include <vector>

namespace spokes {

class DebugPanel {
 public:
  struct Row {
    int id = 0;
    std::string section;  // rows are grouped under their section's heading
    std::string label;
    std::function<std::string()> value;  // read every time the overlay is drawn
  };

  // Removes its row when destroyed or reset. Movable, not copyable.
  class RowHandle {
   public:
    RowHandle() = default;
    explicit RowHandle(int id) : id_(id) {}
    RowHandle(RowHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    RowHandle& operator=(RowHandle&& other) noexcept;
    RowHandle(const RowHandle&) = delete;
    RowHandle& operator=(const RowHandle&) = delete;
    ~RowHandle() { Reset(); }
    void Reset();
    bool active() const { return id_ != 0; }

   private:
    int id_ = 0;
  };

  [[nodiscard]] static RowHandle AddRow(std::string section, std::string label,
                                        std::function<std::string()> value);
  static const std::vector<Row>& rows();  // in the order they were added
  // A row's value now; a value function that throws shows the error instead.
  static std::string ValueOf(const Row& row);
  // The rows' current values as "section / label: value" lines (logs, tests, headless dumps).
  static std::vector<std::string> Snapshot();
};

}  // namespace spokes
