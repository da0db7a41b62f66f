#pragma once
// Reading a content file's text as JSON within the content limits. The limits are checked while
// the document is built, so a document nested 30,000 deep, an endless array or a number beyond a
// double is refused with a message before it costs stack or memory.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace spokes {

// Parses `text` (the contents of `source`) into `out`. Returns false with `error` set to
// "<source>: at <path>: <what>", the path leading to the bad value (objects[0].fields.speed),
// when the text is not JSON or passes a limit in ContentLimits.h.
bool ParseContentJson(const std::string& text, const std::string& source, nlohmann::json& out,
                      std::string& error);

}  // namespace spokes
