#pragma once

// Whole calendar days since 1 January 1900. Months count from 1, and no count is negative.

int daysInYear(int year);
/// 30 for a number that is no month.
int daysInMonth(int year, int month);
/// To the first day of the month.
int daysTo19000101(int year, int month);
/// To the local day that holds the moment, which is in seconds since 1970.
int localDayTo19000101(long seconds);
int todayTo19000101();
