#pragma once
// One achievement as content/achievements.json describes it, and the loader of that file.
// The file is authored content and read as hostile input: a bad record is reported with the
// file, the record and the field, and then nothing of the file is used.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

struct AchievementRecord {
  int id = 0;
  std::string header;
  Color lockedIcon{0.35f, 0.37f, 0.42f, 1};  // the icon's colour while locked
  Color unlockedIcon{1, 0.78f, 0.2f, 1};     // and once unlocked
  int targetProgress = 1;                    // count that unlocks it (1..255)
  int reward = 0;                            // coins shown on the entry
};

// Parses the document `text` read from `source`. Returns nullopt with `error` set
// ("<source>: record 2 (\"Coin Hunter\"): field 'targetProgress': ...") on the first bad record.
std::optional<std::vector<AchievementRecord>> ParseAchievementRecords(const std::string& text,
                                                                      const std::string& source,
                                                                      std::string& error);

}  // namespace spokes
