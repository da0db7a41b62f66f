#include "engine/scene/JsonDocument.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/ContentLimits.h"

namespace spokes {

using nlohmann::json;

namespace {

// A SAX pass that builds nothing: counts nesting, array lengths and values, and remembers the
// path to where it is so that a refusal can say where.
class LimitCheck final : public json::json_sax_t {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& name) override {
    levels_.back().key = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the news.
    std::string what = e.what();
    if (size_t end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
      what.erase(0, end + 2);
    if (!levels_.empty() && levels_.back().array) ++levels_.back().count;  // the element it was reading
    return Refuse("not valid JSON: " + what, true);
  }

  const std::string& problem() const { return problem_; }

 private:
  struct Level {
    bool array;
    std::size_t count = 0;  // elements seen so far (arrays)
    std::string key;        // the key being read (objects)
  };

  bool Value() {
    if (++values_ > ContentLimits::kMaxValues)
      return Refuse("more than " + std::to_string(ContentLimits::kMaxValues) + " values in one file", true);
    if (!levels_.empty() && levels_.back().array &&
        ++levels_.back().count > ContentLimits::kMaxArrayLength) {
      return Refuse("an array of more than " + std::to_string(ContentLimits::kMaxArrayLength) +
                        " elements", false);
    }
    return true;
  }
  bool Open(bool array) {
    if (!Value()) return false;
    if (levels_.size() >= static_cast<std::size_t>(ContentLimits::kMaxNesting)) {
      return Refuse("arrays and objects nested more than " +
                        std::to_string(ContentLimits::kMaxNesting) + " deep", true);
    }
    levels_.push_back({array});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }
  bool Refuse(const std::string& what, bool withLastIndex) {
    std::string path = Path(withLastIndex);
    problem_ = (path.empty() ? "" : "at " + path + ": ") + what;
    return false;
  }
  // The path from the top, with the middle of a very deep one left out.
  std::string Path(bool withLastIndex) const {
    constexpr std::size_t kEnds = 6;
    std::string path;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      if (levels_.size() > 3 * kEnds && i == kEnds) {
        path += "...";
        i = levels_.size() - kEnds;
      }
      const Level& l = levels_[i];
      if (l.array) {
        if (l.count > 0 && (withLastIndex || i + 1 < levels_.size()))
          path += "[" + std::to_string(l.count - 1) + "]";
      } else if (!l.key.empty()) {
        path += (path.empty() || path.ends_with("...") ? "" : ".") + l.key;
      }
    }
    return path;
  }

  std::vector<Level> levels_;
  std::size_t values_ = 0;
  std::string problem_;
};

}  // namespace

bool ParseContentJson(const std::string& text, const std::string& source, json& out,
                      std::string& error) {
  if (text.size() > ContentLimits::kMaxDocumentBytes) {
    error = source + ": larger than " + std::to_string(ContentLimits::kMaxDocumentBytes >> 20) +
            " MB";
    return false;
  }
  LimitCheck check;
  if (!json::sax_parse(text, &check) || !check.problem().empty()) {
    error = source + ": " + (check.problem().empty() ? "not valid JSON" : check.problem());
    return false;
  }
  // The walk above has seen the whole text, so this parse has nothing left to object to.
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    error = source + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}

}  // namespace spokes
