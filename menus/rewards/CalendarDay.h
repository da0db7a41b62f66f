#pragma once
// Calendar days for the daily rewards: a local date and its day number, so that "one claim per
// day" holds across midnight, month ends, leap days and year ends.
#include <functional>

namespace spokes {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

namespace CalendarDay {

// Days since 1970-01-01 in the proleptic Gregorian calendar (negative before it).
int Number(const CivilDate& date);
// Today's local date, from the clock set below (the system's local time unless set).
CivilDate Today();
// Replaces the clock (tests); an empty function restores the system's.
void SetClock(std::function<CivilDate()> clock);

}  // namespace CalendarDay
}  // namespace spokes
