// Writes an ever-increasing counter into a preferences store until it is killed, and reports
// every value on standard output (as a raw int32) right after the store said it was committed.
// The crash test kills it at random moments and checks that the store kept every reported value.
//
// Usage: prefs_crash_child STORE_FILE
// Keys: "counter" (int), and before it "counterText" (its decimal text) and "counterHalf" (half
// of it), so that after a kill those two hold the counter's value or the one after it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/prefs/PrefsStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STORE_FILE\n", argv[0]);
    return 2;
  }
  auto store = spokes::PrefsStore::Open(argv[1]);
  if (!store) return 3;
  for (std::int32_t value = store->GetInt("counter") + 1;; ++value) {
    if (!store->SetString("counterText", std::to_string(value)) ||
        !store->SetFloat("counterHalf", static_cast<float>(value) * 0.5f) ||
        !store->SetInt("counter", value)) {
      return 4;
    }
    if (write(STDOUT_FILENO, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return 5;
  }
}
