#include "engine/scene/JsonDocument.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/ContentLimits.h"

namespace spokes {

using nlohmann::json;

namespace {

// Builds the document from the parser's events while counting nesting, array lengths and
// values, and stops at the first limit passed. It remembers the path to where it is so that a
// refusal can say where. (nlohmann's parser itself keeps its nesting on the heap, not the stack.)
class LimitedBuilder final : public json::json_sax_t {
 public:
  explicit LimitedBuilder(json& root) : root_(root) {}

  bool null() override { return Value() && Put(nullptr); }
  bool boolean(bool v) override { return Value() && Put(v); }
  bool number_integer(number_integer_t v) override { return Value() && Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value() && Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value() && Put(v); }
  bool string(string_t& v) override { return Value() && Put(std::move(v)); }
  bool binary(binary_t&) override { return Refuse("binary values are not JSON", true); }
  bool start_object(std::size_t) override { return Open(json::value_t::object); }
  bool key(string_t& name) override {
    levels_.back().key = name;
    // A repeated key keeps its last value, as nlohmann's own parser does.
    member_ = &(*levels_.back().node)[name];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::value_t::array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the news.
    std::string what = e.what();
    if (size_t end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
      what.erase(0, end + 2);
    if (!levels_.empty() && levels_.back().array)
      ++levels_.back().count;  // the element it was reading
    return Refuse("not valid JSON: " + what, true);
  }

  const std::string& problem() const { return problem_; }

 private:
  struct Level {
    bool array;
    json* node;             // the array or object being filled
    std::size_t count = 0;  // elements seen so far (arrays)
    std::string key;        // the key being read (objects)
  };

  // Places a finished value where the parser is: the root, the next array element or the
  // member whose key came last. Only the innermost array grows, so the nodes on `levels_` stay put.
  template <class V>
  json* Place(V&& v) {
    if (levels_.empty()) {
      root_ = json(std::forward<V>(v));
      return &root_;
    }
    json& top = *levels_.back().node;
    if (top.is_array()) {
      top.push_back(json(std::forward<V>(v)));
      return &top.back();
    }
    *member_ = json(std::forward<V>(v));
    return member_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }

  bool Value() {
    if (++values_ > ContentLimits::kMaxValues)
      return Refuse(
          "more than " + std::to_string(ContentLimits::kMaxValues) + " values in one file", true);
    if (!levels_.empty() && levels_.back().array &&
        ++levels_.back().count > ContentLimits::kMaxArrayLength) {
      return Refuse(
          "an array of more than " + std::to_string(ContentLimits::kMaxArrayLength) + " elements",
          false);
    }
    return true;
  }
  bool Open(json::value_t kind) {
    if (!Value()) return false;
    if (levels_.size() >= static_cast<std::size_t>(ContentLimits::kMaxNesting)) {
      return Refuse("arrays and objects nested more than " +
                        std::to_string(ContentLimits::kMaxNesting) + " deep",
                    true);
    }
    json* node = Place(kind);
    levels_.push_back({kind == json::value_t::array, node});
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

  json& root_;
  json* member_ = nullptr;
  std::vector<Level> levels_;
  std::size_t values_ = 0;
  std::string problem_;
};

}  // namespace

bool ParseContentJson(const std::string& text, const std::string& source, json& out,
                      std::string& error) {
  if (text.size() > ContentLimits::kMaxDocumentBytes) {
    error =
        source + ": larger than " + std::to_string(ContentLimits::kMaxDocumentBytes >> 20) + " MB";
    return false;
  }
  json doc;
  LimitedBuilder builder(doc);
  if (!json::sax_parse(text, &builder) || !builder.problem().empty()) {
    error = source + ": " + (builder.problem().empty() ? "not valid JSON" : builder.problem());
    return false;
  }
  out = std::move(doc);
  return true;
}

}  // namespace spokes
