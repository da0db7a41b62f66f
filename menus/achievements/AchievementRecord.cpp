/*
 * Turns the achievements JSON into checked records, all or nothing. ParseAchievementRecords walks
 * the list in order and hands each entry to ReadRecord, whose helpers put what is wrong into a
 * FieldError; the caller then adds the source and the record to the message. The first error ends
 * the parse, so a returned list has unique ids and numbers within their ranges. An empty list is
 * valid.
 */
#include "menus/achievements/AchievementRecord.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene/JsonDocument.h"

namespace spokes {
namespace {

using nlohmann::json;

// What went wrong in one field, to be prefixed with the file and the record.
struct FieldError {
  std::string field, what;
};

// Each failing return fills `err` first and then yields false through the comma operator, leaving
// `out` untouched. The value is compared as a long long before it is narrowed to int. A 5.0 is
// refused, because the JSON library holds it as a floating-point number.
bool ReadInt(const json& r, const char* field, int min, int max, int& out, FieldError& err) {
  auto it = r.find(field);
  if (it == r.end()) return err = {field, "missing"}, false;
  if (!it->is_number_integer()) return err = {field, "must be a whole number"}, false;
  const auto v = it->get<long long>();
  if (v < min || v > max)
    return err = {field, "must be from " + std::to_string(min) + " to " + std::to_string(max)},
           false;
  out = static_cast<int>(v);
  return true;
}

bool ReadColor(const json& r, const char* field, Color& out, FieldError& err) {
  auto it = r.find(field);
  if (it == r.end()) return true;  // optional: the default look
  if (!it->is_array() || (it->size() != 3 && it->size() != 4))
    return err = {field, "must be [r, g, b] or [r, g, b, a]"}, false;
  // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque colour.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1)
      return err = {field, "components must be numbers from 0 to 1"}, false;
    c[i] = e.get<float>();
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadRecord(const json& r, AchievementRecord& out, FieldError& err) {
  // The empty field name tells the caller to leave the "field" part out of the message.
  if (!r.is_object()) return err = {"", "must be an object"}, false;
  if (!ReadInt(r, "id", 0, 1'000'000, out.id, err)) return false;
  auto header = r.find("header");
  if (header == r.end()) return err = {"header", "missing"}, false;
  if (!header->is_string() || header->get<std::string>().empty() ||
      header->get<std::string>().size() > 80)
    return err = {"header", "must be a text of 1 to 80 characters"}, false;
  out.header = header->get<std::string>();
  // Progress counts are 8-bit, so a target above 255 could never be met.
  if (!ReadInt(r, "targetProgress", 1, 255, out.targetProgress, err)) return false;
  if (!ReadInt(r, "reward", 0, 1'000'000, out.reward, err)) return false;
  return ReadColor(r, "lockedIcon", out.lockedIcon, err) &&
         ReadColor(r, "unlockedIcon", out.unlockedIcon, err);
}

}  // namespace

std::optional<std::vector<AchievementRecord>> ParseAchievementRecords(const std::string& text,
                                                                      const std::string& source,
                                                                      std::string& error) {
  json doc;
  if (!ParseContentJson(text, source, doc, error)) return std::nullopt;
  auto list = doc.is_object() ? doc.find("achievements") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    error = source + ": field 'achievements': must be a list of records";
    return std::nullopt;
  }
  std::vector<AchievementRecord> records;
  std::set<int> ids;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& r = (*list)[i];
    AchievementRecord record;
    FieldError err;
    // Records are counted from 0, so "record 2" is the third in the list. The header is added when
    // it is a string, cut to 80 so that an overlong one cannot swamp the message.
    std::string name = "record " + std::to_string(i);
    if (r.is_object() && r.contains("header") && r["header"].is_string())
      name += " (\"" + r["header"].get<std::string>().substr(0, 80) + "\")";
    if (!ReadRecord(r, record, err)) {
      error = source + ": " + name + (err.field.empty() ? "" : ": field '" + err.field + "'") +
              ": " + err.what;
      return std::nullopt;
    }
    // With ids 4, 7, 4 the insert fails at record 2 and the whole list is refused; FindById can
    // therefore stop at its first match.
    if (!ids.insert(record.id).second) {
      error = source + ": " + name + ": field 'id': " + std::to_string(record.id) +
              " is used by an earlier record";
      return std::nullopt;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace spokes
