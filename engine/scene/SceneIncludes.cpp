/*
 * Replaces each include entry in an object list with the objects of the file it names, in place
 * and in order. ExpandList walks a list and its nested children; Include loads one file and calls
 * ExpandList on that file's list, so the two recurse together. A shared chain of names detects
 * cycles, limits nesting and prefixes error messages. The first failure stops the expansion.
 */
#include "engine/scene/SceneIncludes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "engine/scene/Content.h"
#include "engine/scene/ContentLimits.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SafeName.h"

namespace spokes {

using nlohmann::json;

namespace {

class Expander {
 public:
  explicit Expander(std::string source) : chain_{std::move(source)} {}

  // [A, include of B and C, D] becomes [A, B, C, D]. Entries are moved out as they are visited, so
  // after a failure the list is partly emptied and the document must be dropped.
  bool ExpandList(json& list) {
    if (!list.is_array()) return true;  // the object builder reports the wrong shape
    json out = json::array();
    for (json& entry : list) {
      if (entry.is_object() && entry.contains("include")) {
        json objects;
        if (!Include(entry, objects)) return false;
        for (json& o : objects) out.push_back(std::move(o));
        continue;
      }
      if (entry.is_object() && entry.contains("children") && !ExpandList(entry["children"]))
        return false;
      out.push_back(std::move(entry));
    }
    list = std::move(out);
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Gives the route to the problem, such as: main.json > include 'a' > include 'b': what.
  bool Fail(const std::string& what) {
    std::string where;
    for (size_t i = 0; i < chain_.size(); ++i)
      where += (i ? " > include '" : "") + chain_[i] + (i ? "'" : "");
    error_ = where + ": " + what;
    return false;
  }

  // Reads the included file and expands it in turn; `objects` receives its object list.
  bool Include(const json& entry, json& objects) {
    if (entry.size() != 1) return Fail("an include entry holds only \"include\"");
    if (!entry["include"].is_string()) return Fail("\"include\" must be a content path string");
    const std::string name = entry["include"].get<std::string>();
    if (!IsSafeContentName(name))
      return Fail("include '" + name + "' is not a path inside content/");
    // The search skips the first element, which is the document's label rather than an include
    // name. A document that includes itself is caught one level later, when its included copy
    // names it again.
    if (std::find(chain_.begin() + 1, chain_.end(), name) != chain_.end())
      return Fail("include '" + name + "' includes itself");
    // The chain also counts the document, so a limit of 2 allows two nested includes and refuses
    // the third.
    if (static_cast<int>(chain_.size()) > ContentLimits::kMaxTemplateChain)
      return Fail("includes nested more than " + std::to_string(ContentLimits::kMaxTemplateChain) +
                  " deep");
    std::string why;
    auto text = Content::ReadText(Content::Root() / (name + ".json"), why);
    if (!text) return Fail("include '" + name + "': " + why);
    // Totalled over the whole expansion, with repeats counted again: the chain check permits
    // including one file twice side by side, and this sum bounds such growth.
    includedBytes_ += text->size();
    if (includedBytes_ > ContentLimits::kMaxDocumentBytes)
      return Fail("included files hold more than " +
                  std::to_string(ContentLimits::kMaxDocumentBytes >> 20) + " MB in all");
    json doc;
    if (!ParseContentJson(*text, name + ".json", doc, why)) return Fail(why);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      return Fail("include '" + name + "': expected an object with an \"objects\" array");
    chain_.push_back(name);
    const bool ok = ExpandList(doc["objects"]);
    chain_.pop_back();
    if (!ok) return false;
    objects = std::move(doc["objects"]);
    return true;
  }

  std::vector<std::string> chain_;  // the document, then the includes being read
  std::size_t includedBytes_ = 0;
  std::string error_;
};

}  // namespace

bool ExpandIncludes(json& doc, const std::string& source, std::string& error) {
  if (!doc.is_object() || !doc.contains("objects")) return true;
  Expander expander(source);
  if (expander.ExpandList(doc["objects"])) return true;
  error = expander.error();
  return false;
}

}  // namespace spokes
