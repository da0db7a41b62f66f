#pragma once
// Scene names and template paths name files under content/: they may hold letters, digits,
// '_', '-', ' ', '.' and '/', never "..", a leading '/', or a backslash.
#include <string>

namespace spokes {

inline bool IsSafeContentName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == ' ' || c == '.' || c == '/';
    if (!ok) return false;
  }
  return true;
}

}  // namespace spokes
