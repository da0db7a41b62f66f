// The preferences store under any sequence of sets, reads and deletes with any keys and values
// (empty, very long, with NUL bytes, NaN, infinite and denormal floats, the extremes of int),
// checked against a plain map of what should be there: a key keeps the type it was last set with,
// and reading it as another type gives the caller's default.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

using namespace spokes;

namespace {

using Value = std::variant<int, float, std::string>;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "prefs: %s\n", what);
    __builtin_trap();
  }
}

// Any float, the ones arithmetic seldom makes included.
float ConsumeFloat(FuzzedDataProvider& in) {
  constexpr float kSpecial[] = {
      std::numeric_limits<float>::quiet_NaN(),  std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),  -0.0f,
      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest()};
  if (in.ConsumeIntegralInRange(0, 3) == 0)
    return kSpecial[in.ConsumeIntegralInRange<size_t>(0, 6)];
  return in.ConsumeFloatingPoint<float>();
}

bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0 || a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetLevel(LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // One store for the whole run (opening one costs more than most inputs), emptied per input.
  static std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  Require(store != nullptr && store->DeleteAll(), "an in-memory store opens and empties");
  std::map<std::string, Value> model;
  // A handful of keys, so that sets, reads and deletes meet the same ones.
  std::string keys[4];
  for (auto& k : keys) k = in.ConsumeRandomLengthString(64);

  while (in.remaining_bytes() > 0) {
    const std::string& key = keys[in.ConsumeIntegralInRange(0, 3)];
    const int defaultInt = in.ConsumeIntegral<int>();
    const float defaultFloat = ConsumeFloat(in);
    const auto it = model.find(key);
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: {
        const int v = in.ConsumeIntegral<int>();
        if (store->SetInt(key, v)) model[key] = v;
        break;
      }
      case 1: {
        const float v = ConsumeFloat(in);
        if (store->SetFloat(key, v)) model[key] = v;
        break;
      }
      case 2: {
        const std::string v = in.ConsumeRandomLengthString(256);
        if (store->SetString(key, v)) model[key] = v;
        break;
      }
      case 3: {
        const bool isInt = it != model.end() && std::holds_alternative<int>(it->second);
        Require(store->GetInt(key, defaultInt) == (isInt ? std::get<int>(it->second) : defaultInt),
                "GetInt gives the int set last, or the default");
        break;
      }
      case 4: {
        const bool isFloat = it != model.end() && std::holds_alternative<float>(it->second);
        Require(SameFloat(store->GetFloat(key, defaultFloat),
                          isFloat ? std::get<float>(it->second) : defaultFloat),
                "GetFloat gives the float set last, or the default");
        break;
      }
      case 5: {
        const std::string fallback = in.ConsumeRandomLengthString(16);
        const bool isString = it != model.end() && std::holds_alternative<std::string>(it->second);
        Require(store->GetString(key, fallback) ==
                    (isString ? std::get<std::string>(it->second) : fallback),
                "GetString gives the string set last, or the default");
        break;
      }
      case 6:
        Require(store->HasKey(key) == (it != model.end()), "HasKey knows what was set");
        if (in.ConsumeBool() && store->DeleteKey(key)) model.erase(key);
        break;
      default:
        if (in.ConsumeIntegralInRange(0, 15) == 0 && store->DeleteAll()) model.clear();
        break;
    }
  }
  return 0;
}
