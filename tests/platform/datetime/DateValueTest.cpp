/*
 * Checks the conversion between QDateTime and a fractional day count in both directions, the zero
 * that stands for no date, and an encoder that rejects impossible calendar or clock parts.
 */
#include "platform/datetime/DateValue.h"

#include <gtest/gtest.h>

TEST(DateValue, KnownValuesRoundTrip)
{
    struct Row { const char* name; QDateTime dt; double value; };
    // Day 0 is 1899-12-30. The fraction counts forward from midnight even below zero, so -1.25 is
    // the day before day 0 at 06:00, not 30 hours before it.
    const Row rows[] = {
        {"epoch plus one day", QDateTime(QDate(1899, 12, 31), QTime(0, 0)), 1.0},
        {"noon", QDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5},
        {"2004-05-06 18:00", QDateTime(QDate(2004, 5, 6), QTime(18, 0)), 38113.75},
        {"before the epoch", QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(DateTimeToValue(r.dt), r.value) << r.name;
        EXPECT_EQ(ValueToDateTime(r.value), r.dt) << r.name;
    }
}

TEST(DateValue, ZeroMeansNoDate)
{
    EXPECT_FALSE(ValueToDateTime(0).isValid());
    EXPECT_EQ(DateTimeToValue(QDateTime()), 0.0);
}

TEST(DateValue, EncodeRefusesOutOfRangeParts)
{
    TDateTime v = 0;
    EXPECT_TRUE(TryEncodeDateTime(2004, 5, 6, 7, 8, 9, 0, v));
    EXPECT_EQ(ValueToDateTime(v), QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9)));
    EXPECT_FALSE(TryEncodeDateTime(2004, 13, 2, 10, 0, 0, 0, v));
    EXPECT_FALSE(TryEncodeDateTime(0, 0, 0, 0, 0, 0, 0, v));
    EXPECT_FALSE(TryEncodeDateTime(2004, 2, 30, 0, 0, 0, 0, v));
    EXPECT_FALSE(TryEncodeDateTime(2004, 2, 3, 24, 0, 0, 0, v));
}
