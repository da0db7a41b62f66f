// Settings every test runs under: no test ever opens a link in a real browser.
#include <gtest/gtest.h>

#include "engine/app/Application.h"

namespace {

class SpokesTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { spokes::Application::SetUrlOpeningEnabled(false); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SpokesTestEnvironment);

}  // namespace
