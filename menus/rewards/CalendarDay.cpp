#include "menus/rewards/CalendarDay.h"

#include <ctime>
#include <utility>

namespace spokes::CalendarDay {
namespace {
std::function<CivilDate()>& Clock() {
  static std::function<CivilDate()> clock;
  return clock;
}

CivilDate SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
}  // namespace

int Number(const CivilDate& date) {
  // Counts in eras of 400 years starting in March, so the leap day is the last day of a year.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate Today() {
  return Clock() ? Clock()() : SystemToday();
}

void SetClock(std::function<CivilDate()> clock) {
  Clock() = std::move(clock);
}

}  // namespace spokes::CalendarDay
