// The slide-time rules without a window: the average over a song, item texts, the 3.5-second floor.
#include "TestPrinters.h"
#include "ui/SlideTimeRules.h"

#include <gtest/gtest.h>

namespace {

// Tables of inputs and expected texts check the time calculations directly, without a dialog,
// model or host. AverageTime divides a song's length by a number of photos and returns the box
// text, its value and the label together, or nothing. ItemText and ValidatedTime both fall back on
// the interval text, the first for a duration of 0 and the second for input it refuses. The floor
// belongs to ValidatedTime alone: an average of 2.5 stays 2.5.
struct AverageCase {
    const char* name;
    float song;
    int photos;
    const char* box;
    const char* label;
};

class Average : public testing::TestWithParam<AverageCase> {};

TEST_P(Average, BoxAndLabel)
{
    const AverageCase& c = GetParam();
    const auto a = slidetime::AverageTime(c.song, c.photos);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->TimeText, QString::fromLatin1(c.box));
    EXPECT_EQ(a->Label, QString::fromUtf8(c.label));
    // The value equals the rounded text read back, not the raw quotient: 62.5 / 3 gives 20.833, so
    // what is shown and what is used agree.
    EXPECT_EQ(a->Seconds, QString::fromLatin1(c.box).toFloat());
}

// 0.5625 and 1.6875 are exact in binary, so 562.5 and 1687.5 milliseconds are true ties and go to
// the even neighbours 562 and 1688.
INSTANTIATE_TEST_SUITE_P(
    Rows, Average,
    testing::Values(AverageCase{"three_photos_a_62_5_song", 62.5f, 3, "20.833", "图片 3 张 * 平均时间: 20.833秒 = 歌曲长度: 62.5秒"},
                    AverageCase{"below_the_floor_is_not_raised", 10.0f, 4, "2.5", "图片 4 张 * 平均时间: 2.5秒 = 歌曲长度: 10秒"},
                    AverageCase{"no_song_selected", 0.0f, 2, "0", "图片 2 张 * 平均时间: 0秒 = 歌曲长度: 0秒"},
                    AverageCase{"repeating_third", 100.0f, 3, "33.333", "图片 3 张 * 平均时间: 33.333秒 = 歌曲长度: 100秒"},
                    AverageCase{"half_millisecond_down_to_even", 0.5625f, 1, "0.562", "图片 1 张 * 平均时间: 0.562秒 = 歌曲长度: 0.5625秒"},
                    AverageCase{"half_millisecond_up_to_even", 1.6875f, 1, "1.688", "图片 1 张 * 平均时间: 1.688秒 = 歌曲长度: 1.6875秒"},
                    AverageCase{"long_song_many_photos", 3723.5f, 120, "31.029", "图片 120 张 * 平均时间: 31.029秒 = 歌曲长度: 3723.5秒"}),
    [](const testing::TestParamInfo<AverageCase>& i) { return std::string(i.param.name); });

// The empty result spares callers a division by zero and lets them keep what they show.
TEST(AverageTime, NoPhotosGivesNothing)
{
    EXPECT_FALSE(slidetime::AverageTime(62.5f, 0).has_value());
}

TEST(SlideItemText, NameColonTimeSeconds)
{
    EXPECT_EQ(slidetime::ItemText("a.jpg", 12.5f, "10"), QStringLiteral("a.jpg: 12.5 秒"));
    EXPECT_EQ(slidetime::ItemText("a.jpg", 0.0f, "10"), QStringLiteral("a.jpg: 10 秒")); // the interval
    EXPECT_EQ(slidetime::ItemText("x: y.jpg", 3.5f, "10"), QStringLiteral("x: y.jpg: 3.5 秒"));
    // A duration other than 0 wins, so the interval "8" does not appear.
    EXPECT_EQ(slidetime::ItemText("b.png", 20.833f, "8"), QStringLiteral("b.png: 20.833 秒"));
}

struct TimeCase {
    const char* typed;
    const char* interval;
    const char* result;
};

class TimeBox : public testing::TestWithParam<TimeCase> {};

// The order matters: "0.5" is refused first and becomes the interval 10, not the floor, while "3"
// is accepted and then raised to 3.5.
TEST_P(TimeBox, NumberRuleThenFloor)
{
    EXPECT_EQ(slidetime::ValidatedTime(GetParam().typed, GetParam().interval), QString::fromLatin1(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeBox,
                         testing::Values(TimeCase{"2.5", "10", "3.5"}, TimeCase{"3", "2", "3.5"}, TimeCase{"3.5", "10", "3.5"},
                                         TimeCase{"3.4994", "10", "3.5"}, TimeCase{"3.501", "10", "3.501"},
                                         TimeCase{"20.8333", "10", "20.833"}, TimeCase{"", "8", "8"},
                                         TimeCase{"abc", "10", "10"}, TimeCase{"0.5", "10", "10"}, // a leading 0 is refused
                                         TimeCase{".5", "2", "3.5"}, // the default too obeys the floor
                                         TimeCase{"7.", "10", "7"}));

} // namespace
