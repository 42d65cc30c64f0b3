#include "platform/PropertySet.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

using platform::PropertySet;
using platform::PropValue;

TEST(PropertySet, RoundTripsEveryValueType)
{
    PropertySet bag;
    bag.Write("Long", int32_t{-123456789});
    bag.Write("Single", 3.5f);
    bag.Write("String", QStringLiteral("屏幕保护 – screensaver"));
    bag.Write("Boolean", true);
    bag.Write("Integer", int16_t{-2});
    bag.Write("Bytes", QByteArray("\x00\x01\xFF", 3));
    bag.Write("Empty", QString());

    const QByteArray image = bag.Contents();
    ASSERT_GE(image.size(), 8);
    EXPECT_EQ(uint8_t(image[0]), 0x93);
    EXPECT_EQ(uint8_t(image[1]), 0xB2);
    EXPECT_EQ(*platform::ImageLength(image), uint32_t(image.size()));

    PropertySet back;
    ASSERT_TRUE(back.SetContents(image));
    EXPECT_EQ(std::get<int32_t>(*back.Read("Long")), -123456789);
    EXPECT_EQ(std::get<float>(*back.Read("Single")), 3.5f);
    EXPECT_EQ(std::get<QString>(*back.Read("String")), QStringLiteral("屏幕保护 – screensaver"));
    EXPECT_EQ(std::get<bool>(*back.Read("Boolean")), true);
    EXPECT_EQ(std::get<int16_t>(*back.Read("Integer")), -2);
    EXPECT_EQ(std::get<QByteArray>(*back.Read("Bytes")), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(std::get<QString>(*back.Read("Empty")), QString());
    EXPECT_FALSE(back.Read("Missing").has_value());
    EXPECT_EQ(back.Contents(), image);
}

TEST(PropertySet, RepeatedKeysReadInStoredOrderAndTheLastStays)
{
    PropertySet bag;
    bag.Write("N(+cstr(i)+)", QStringLiteral("a"));
    bag.Write("Other", int32_t{1});
    bag.Write("N(+cstr(i)+)", QStringLiteral("b"));
    bag.Write("N(+cstr(i)+)", QStringLiteral("c"));
    PropertySet back;
    ASSERT_TRUE(back.SetContents(bag.Contents()));
    EXPECT_EQ(back.CountOf("N(+cstr(i)+)"), 3);
    for (const char* want : {"a", "b", "c", "c"})
        EXPECT_EQ(std::get<QString>(*back.Read("N(+cstr(i)+)")), QString(want));
}

TEST(PropertySet, AnEntryWrittenBetweenReadsComesInItsTurnAndCopiesReadOnTheirOwn)
{
    PropertySet bag;
    bag.Write("K", int32_t{1});
    bag.Write("Other", int32_t{9});
    bag.Write("K", int32_t{2});
    PropertySet copy = bag;
    EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), 1);
    bag.Write("K", int32_t{3});
    for (int want : {2, 3, 3})
        EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), want);
    EXPECT_EQ(bag.CountOf("K"), 3);
    EXPECT_EQ(std::get<int32_t>(*copy.Read("K")), 1);
    EXPECT_EQ(copy.CountOf("K"), 2);
    bag.Clear();
    EXPECT_FALSE(bag.Contains("K"));
    EXPECT_EQ(bag.CountOf("K"), 0);
    bag.Write("K", int32_t{4});
    EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), 4);
}

TEST(PropertySet, AcceptsTrailingBytesAfterTheImage)
{
    PropertySet bag;
    bag.Write("K", int32_t{7});
    PropertySet back;
    ASSERT_TRUE(back.SetContents(bag.Contents() + QByteArray(100, 'x')));
    EXPECT_EQ(std::get<int32_t>(*back.Read("K")), 7);
}

TEST(PropertySet, RefusesDamagedImagesAndKeepsItsContent)
{
    PropertySet bag;
    bag.Write("Key", QStringLiteral("value"));
    bag.Write("Long", int32_t{5});
    const QByteArray good = bag.Contents();

    auto withLength = [&](uint32_t len) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = char((len >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray badMarker = good;
    badMarker[1] = 'x';
    QByteArray badTag = good;
    badTag[8 + 4 + 3] = 99; // type tag of the first entry
    QByteArray hugeKey = good;
    hugeKey[8 + 3] = char(0x7F);

    const struct {
        const char* name;
        QByteArray image;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only, short", good.left(7)},
        {"bad marker", badMarker},
        {"length beyond data", withLength(uint32_t(good.size()) + 1)},
        {"length below header", withLength(4)},
        {"cut inside an entry", withLength(uint32_t(good.size()) - 1).left(good.size() - 1)},
        {"unknown type tag", badTag},
        {"key length past end", hugeKey},
    };
    for (const auto& c : cases) {
        PropertySet target;
        target.Write("Keep", int32_t{1});
        EXPECT_FALSE(target.SetContents(c.image)) << c.name;
        EXPECT_EQ(std::get<int32_t>(*target.Read("Keep")), 1) << c.name;
    }
}

// Mutated images are parsed or refused, never read past: a small deterministic fuzz run under the
// sanitizers.
TEST(PropertySet, SurvivesMutatedImages)
{
    PropertySet bag;
    bag.Write("ImgNames(1)", QStringLiteral("/home/user/照片/1.jpg"));
    bag.Write("SlideDuration(1)", 4.5f);
    bag.Write("NowI", int32_t{1});
    bag.Write("Flag", true);
    bag.Write("Small", int16_t{7});
    bag.Write("_(Type)Sizes", QByteArray("\x00\x00\x00\x01\x00\x00\x00\x02", 8));
    const QByteArray good = bag.Contents();

    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray image = good;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            const int at = static_cast<int>(next() % static_cast<uint32_t>(image.size()));
            switch (next() % 3) {
            case 0: image[at] = char(next() & 0xFF); break;
            case 1: image.truncate(at); break;
            default: image.insert(at, char(next() & 0xFF)); break;
            }
            if (image.isEmpty())
                break;
        }
        PropertySet target;
        if (target.SetContents(image)) {
            ++accepted;
            // Whatever was accepted reads and writes back without trouble.
            for (const auto& entry : target.Entries())
                (void)platform::ValueToText(entry.value);
            PropertySet again;
            EXPECT_TRUE(again.SetContents(target.Contents()));
        }
    }
    EXPECT_GT(accepted, 0); // some mutations only touch values
}
