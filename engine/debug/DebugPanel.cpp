/*
 * Keeps one process-wide list of rows, each tied by an integer id to the handle that AddRow
 * returns. Resetting or destroying that handle erases the row, and ValueOf calls the row's
 * function afresh at each reading.
 */
#include "engine/debug/DebugPanel.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace spokes {

namespace {

std::vector<DebugPanel::Row>& Rows() {
  static std::vector<DebugPanel::Row> rows;
  return rows;
}

int gNextId = 1;

}  // namespace

DebugPanel::RowHandle& DebugPanel::RowHandle::operator=(RowHandle&& other) noexcept {
  if (this != &other) {
    // Drops the row this handle already owns before taking over the other's. The other is then
    // zeroed, so its destructor cannot erase the row that moved.
    Reset();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void DebugPanel::RowHandle::Reset() {
  if (id_ == 0) return;
  // Searches by id because erasing other rows shifts positions.
  std::erase_if(Rows(), [this](const Row& r) { return r.id == id_; });
  id_ = 0;
}

DebugPanel::RowHandle DebugPanel::AddRow(std::string section, std::string label,
                                         std::function<std::string()> value) {
  if (!value) {
    Log::Error("DebugPanel::AddRow('{}', '{}'): no value function; row not added", section, label);
    return RowHandle();
  }
  int id = gNextId++;
  Rows().push_back({id, std::move(section), std::move(label), std::move(value)});
  return RowHandle(id);
}

const std::vector<DebugPanel::Row>& DebugPanel::rows() {
  return Rows();
}

std::string DebugPanel::ValueOf(const Row& row) {
  try {
    return row.value();
  } catch (const std::exception& e) {
    return std::string("(error: ") + e.what() + ")";
  }
}

std::vector<std::string> DebugPanel::Snapshot() {
  std::vector<std::string> out;
  for (const Row& r : Rows()) out.push_back(r.section + " / " + r.label + ": " + ValueOf(r));
  return out;
}

}  // namespace spokes
