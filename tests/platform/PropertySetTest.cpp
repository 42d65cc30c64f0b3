/*
 * Checks a bag of typed values under text keys that is saved to and loaded from one byte image.
 * The usual path is to write entries, take Contents, parse that with SetContents into a second
 * set, then read values or compare images. An image is an eight-byte header (two marker bytes, two
 * version bytes, the total length as a little-endian 32-bit number) followed by entries of key
 * length, key, type tag and value; several tests patch bytes at those offsets. Read moves on
 * through the entries of a repeated key, so the order and number of reads matter.
 */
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
    // The length is given because the first byte is NUL; taken as a C string the array would be
    // empty.
    bag.Write("Bytes", QByteArray("\x00\x01\xFF", 3));
    bag.Write("Empty", QString());

    const QByteArray image = bag.Contents();
    // Guards the indexing below: without a full header, image[0] and image[1] could lie outside
    // the array.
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
    // Comes after the reads on purpose: reading moves a position in the set but must leave the
    // written image byte for byte the same.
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
    // Four reads for three entries: the fourth finds nothing further and gives the last entry
    // again.
    for (const char* want : {"a", "b", "c", "c"})
        EXPECT_EQ(std::get<QString>(*back.Read("N(+cstr(i)+)")), QString(want));
}

TEST(PropertySet, AnEntryWrittenBetweenReadsComesInItsTurnAndCopiesReadOnTheirOwn)
{
    PropertySet bag;
    bag.Write("K", int32_t{1});
    bag.Write("Other", int32_t{9});
    bag.Write("K", int32_t{2});
    // Copied before the first read, so both sets start at the first entry of K. The later read and
    // write on bag must not show in the copy, which still reads 1 and counts 2.
    PropertySet copy = bag;
    EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), 1);
    // Written when 1 has been read and 2 has not. The new entry goes behind 2, so the next reads
    // give 2, then 3, then 3 again.
    bag.Write("K", int32_t{3});
    for (int want : {2, 3, 3})
        EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), want);
    EXPECT_EQ(bag.CountOf("K"), 3);
    EXPECT_EQ(std::get<int32_t>(*copy.Read("K")), 1);
    EXPECT_EQ(copy.CountOf("K"), 2);
    bag.Clear();
    EXPECT_FALSE(bag.Contains("K"));
    EXPECT_EQ(bag.CountOf("K"), 0);
    // Clear drops the read position along with the entries: a K written afterwards is read from
    // its first entry.
    bag.Write("K", int32_t{4});
    EXPECT_EQ(std::get<int32_t>(*bag.Read("K")), 4);
}

TEST(PropertySet, AcceptsTrailingBytesAfterTheImage)
{
    PropertySet bag;
    bag.Write("K", int32_t{7});
    PropertySet back;
    // The length in the header, not the size of the array, says where the image ends, so the 100
    // extra bytes are not parsed as entries.
    ASSERT_TRUE(back.SetContents(bag.Contents() + QByteArray(100, 'x')));
    EXPECT_EQ(std::get<int32_t>(*back.Read("K")), 7);
}

TEST(PropertySet, RefusesDamagedImagesAndKeepsItsContent)
{
    PropertySet bag;
    bag.Write("Key", QStringLiteral("value"));
    bag.Write("Long", int32_t{5});
    const QByteArray good = bag.Contents();

    // Copies the good image with another total length in bytes 4 to 7, lowest byte first: 4
    // becomes 04 00 00 00. The entries stay intact, so only the length can cause the refusal.
    auto withLength = [&](uint32_t len) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = char((len >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray badMarker = good;
    badMarker[1] = 'x';
    QByteArray badTag = good;
    // Skips the 8 header bytes, the 4 bytes of key length and the 3 bytes of "Key", which lands on
    // offset 15.
    badTag[8 + 4 + 3] = 99; // type tag of the first entry
    QByteArray hugeKey = good;
    // Offset 11 is the highest byte of the first key length, so 3 turns into 0x7F000003, over two
    // thousand million and far past the end. A bounds check that adds this to an offset in a
    // signed 32-bit number could overflow.
    hugeKey[8 + 3] = char(0x7F);

    // The cut image is shortened in both its header and its data, so the two agree and the parser
    // must notice for itself that the last entry runs out. The case "length beyond data" is the
    // reverse: whole entries, but a header that claims one byte more than there is.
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
        // A fresh set for each case, already holding an entry: a parser that emptied or filled the
        // set before finding the damage would lose Keep or change what it reads.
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
    // A linear congruential generator on unsigned numbers, where overflow wraps by definition.
    // With the fixed start value each run makes the same mutations, so a failure can be repeated.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray image = good;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a size above zero; the check at the end of the loop leaves it as
            // soon as a truncation at 0 has emptied the image.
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
            // An accepted image may be written back differently, for instance without trailing
            // bytes, so the test asks only that the result parses again, not that it equals the
            // mutated input.
            PropertySet again;
            EXPECT_TRUE(again.SetContents(target.Contents()));
        }
    }
    EXPECT_GT(accepted, 0); // some mutations only touch values
}

namespace {

// An image of one entry whose key is the given bytes and whose String value is the same bytes.
QByteArray ImageWithRawKeyAndText(const QByteArray& bytes)
{
    // Built by hand rather than through Write, which takes text and so could not put invalid UTF-8
    // into an image.
    QByteArray body;
    auto u32 = [&body](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.append(char((v >> (8 * i)) & 0xFF));
    };
    u32(uint32_t(bytes.size()));
    body.append(bytes);
    // The type tag for a String value; its byte length and bytes follow, in the same form as the
    // key.
    body.append(char(3));
    u32(uint32_t(bytes.size()));
    body.append(bytes);
    // Marker, version 1 and a length of zero that is filled in below, once the size is known. The
    // explicit 8 keeps the NUL bytes.
    QByteArray image("\x93\xB2\x01\x00\x00\x00\x00\x00", 8);
    image.append(body);
    // The total counts the header too: for one byte of text it is 8 + 4 + 1 + 1 + 4 + 1 = 19.
    const auto len = uint32_t(image.size());
    for (int i = 0; i < 4; ++i)
        image[4 + i] = char((len >> (8 * i)) & 0xFF);
    return image;
}

} // namespace

// Keys and texts are kept as the bytes they read back as text: whatever UTF-8 the validator
// passes untouched must be exactly what Qt gives back, and the rest is stored the way Qt decodes it.
TEST(PropertySet, KeysAndTextsReadAsQtDecodesThem)
{
    // Each case sits at an edge of the UTF-8 rules. A leading byte order mark is valid UTF-8, yet
    // Qt drops it when decoding, so those bytes do not come back and are not canonical; the same
    // mark later in the text is kept.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"ascii", "Key"},
        {"chinese", "图片"},
        {"four-byte", "\xF0\x9F\x98\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF"},
        {"noncharacter", "\xEF\xBF\xBE"},
        {"nul inside", QByteArray("a\0b", 3)},
        {"byte order mark first", "\xEF\xBB\xBFKey"},
        {"byte order mark later", "K\xEF\xBB\xBF"},
        {"overlong", "\xC0\xAF"},
        {"overlong three", "\xE0\x80\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"beyond the last code point", "\xF4\x90\x80\x80"},
        {"cut sequence", "\xE5\x9B"},
        {"stray continuation", "a\x80"},
        {"invalid lead", "\xFF\xFE"},
        {"long ascii then bad", "abcdefghijklmnop\xC3"},
    };
    for (const auto& c : cases) {
        // Qt is the reference here. "a\x80" decodes to an a and U+FFFD, which encodes to the four
        // bytes 61 EF BF BD, so the original two bytes are not canonical.
        const QString text = QString::fromUtf8(c.bytes);
        EXPECT_EQ(platform::IsCanonicalUtf8(c.bytes), text.toUtf8() == c.bytes) << c.name;
        PropertySet bag;
        ASSERT_TRUE(bag.SetContents(ImageWithRawKeyAndText(c.bytes))) << c.name;
        EXPECT_EQ(bag.CountOf(text), 1) << c.name;
        EXPECT_EQ(std::get<QString>(*bag.Read(text)), text) << c.name;
        PropertySet written;
        written.Write(text, text);
        // Parsing must store the decoded form, not the raw bytes; otherwise a parsed set and one
        // written from the same text would give different images.
        EXPECT_EQ(bag.Contents(), written.Contents()) << c.name;
    }

    // Random short byte strings, mostly from the bytes that start or continue sequences.
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const uint8_t pool[] = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC1, 0xC2, 0xDF, 0xE0,
                            0xED, 0xEE, 0xEF, 0xBB, 0xF0, 0xF4, 0xF5, 0xFF, 0x00, 0x7F};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int n = 1 + static_cast<int>(next() % 6);
        // The shift by 8 throws away the lowest bits, which repeat after very few steps in a
        // generator of this kind.
        for (int i = 0; i < n; ++i)
            bytes.append(char(pool[(next() >> 8) % sizeof pool]));
        ASSERT_EQ(platform::IsCanonicalUtf8(bytes), QString::fromUtf8(bytes).toUtf8() == bytes) << bytes.toHex().constData();
    }
}

TEST(PropertySet, TwoKeysThatDecodeAlikeAreOneKey)
{
    // Both invalid bytes read as U+FFFD, so the image holds one key with two entries.
    QByteArray image = ImageWithRawKeyAndText("\xFF");
    // Without its header the second image is a bare entry that can be put behind the first.
    const QByteArray second = ImageWithRawKeyAndText("\xFE").mid(8);
    image.append(second);
    // The length must grow from 19 to 30 to take in the 11 added bytes; with the old value the
    // second entry would count as trailing data and be passed over.
    const auto len = uint32_t(image.size());
    for (int i = 0; i < 4; ++i)
        image[4 + i] = char((len >> (8 * i)) & 0xFF);
    PropertySet bag;
    ASSERT_TRUE(bag.SetContents(image));
    EXPECT_EQ(bag.CountOf(QString(QChar(0xFFFD))), 2);
    EXPECT_EQ(bag.Entries().size(), 2u);
}

TEST(PropertySet, LatinOneKeysAndOddTextsAreWrittenAsTheirQStrings)
{
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xD800)); // a lone surrogate: written however Qt writes it
    const struct {
        const char* name;
        QString text;
    } cases[] = {{"ascii", "NowI"},
                 {"latin-1", QString::fromLatin1("caf\xE9")},
                 {"latin-1 past the first eight bytes", QString::fromLatin1("caf\xE9 au lait tr\xE8s chaud")},
                 {"lone surrogate", lone},
                 {"byte order mark first", QString(QChar(0xFEFF)) + QStringLiteral("图")},
                 {"two-byte letters", QStringLiteral("Grüße, ça va")},
                 {"Chinese path", QStringLiteral("/home/user/图片/旅行/2024/IMG_00001.jpg")},
                 {"a pair for a character beyond the plane", QStringLiteral("a😀b𠀀")},
                 {"the last units of each length", QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF)},
                 {"a high surrogate at the end", QStringLiteral("abc") + QChar(0xD83D)},
                 {"a low surrogate alone", QStringLiteral("ab") + QChar(0xDE00) + QStringLiteral("cdefgh")},
                 {"empty", ""}};
    for (const auto& c : cases) {
        // Lossy for text outside Latin-1. That does no harm, because both sets compared below take
        // their key from these same bytes and only the value comes from the full text.
        const QByteArray latin1 = c.text.toLatin1();
        PropertySet viaString;
        PropertySet viaLatin1;
        viaString.Write(c.text, c.text);
        viaLatin1.Write(QString::fromLatin1(latin1), c.text);
        PropertySet viaView;
        viaView.Write(QLatin1StringView(latin1), c.text);
        EXPECT_EQ(viaView.Contents(), viaLatin1.Contents()) << c.name;
        // Steps over header, key length, key, type tag and text length to reach the text. For
        // "NowI" that is 8 + 4 + 4 + 1 + 4 = 21. The key is measured in UTF-8 bytes, since an
        // accented letter takes two.
        EXPECT_EQ(viaString.Contents().mid(8 + 4 + c.text.toUtf8().size() + 1 + 4), c.text.toUtf8()) << c.name;
        PropertySet viaText;
        viaText.WriteText(QLatin1StringView("K"), c.text);
        EXPECT_EQ(viaText.Contents().mid(8 + 4 + 1 + 1 + 4), c.text.toUtf8()) << c.name;
    }
}

TEST(PropertySet, WritesVersionOneWhateverTheImageSaid)
{
    PropertySet bag;
    bag.Write("K", int32_t{1});
    QByteArray image = bag.Contents();
    // Bytes 2 and 3 hold the version. Other values are accepted on reading but not remembered, so
    // the image written afterwards is the same as the one from bag.
    image[2] = char(7);
    image[3] = char(9);
    PropertySet back;
    ASSERT_TRUE(back.SetContents(image));
    EXPECT_EQ(back.Contents(), bag.Contents());
}

TEST(PropertySet, ParsedSetsTakeNewEntriesInTheirTurn)
{
    PropertySet bag;
    bag.Write("K", int32_t{1});
    bag.Write("K", int32_t{2});
    PropertySet back;
    ASSERT_TRUE(back.SetContents(bag.Contents()));
    EXPECT_EQ(std::get<int32_t>(*back.Read("K")), 1);
    // The set was filled by parsing and has been read once, so this checks that a new entry joins
    // the parsed ones of K and that the read position stays at 2.
    back.Write("K", int32_t{3});
    back.Write("New", QStringLiteral("n"));
    EXPECT_TRUE(back.Contains("New"));
    for (int want : {2, 3, 3})
        EXPECT_EQ(std::get<int32_t>(*back.Read("K")), want);
    EXPECT_EQ(back.CountOf("K"), 3);
    // The image written after the parse is the parsed one with the new entries behind it.
    PropertySet same;
    for (int v : {1, 2, 3})
        same.Write("K", int32_t{v});
    same.Write("New", QStringLiteral("n"));
    EXPECT_EQ(back.Contents(), same.Contents());
}

TEST(PropertySet, ManyKeysAreAllFound)
{
    // Enough keys to grow the index several times, read back in another order.
    PropertySet bag;
    for (int i = 0; i < 5000; ++i)
        bag.Write(QStringLiteral("Key(%1)").arg(i), int32_t{i});
    PropertySet back;
    ASSERT_TRUE(back.SetContents(bag.Contents()));
    // Going down in sevens from 4999 to 1 makes 715 lookups in an order unlike that of writing, so
    // a search that only guesses the next entry in line cannot pass.
    for (int i = 4999; i >= 0; i -= 7)
        ASSERT_EQ(std::get<int32_t>(*back.Read(QStringLiteral("Key(%1)").arg(i))), i);
    EXPECT_FALSE(back.Contains("Key(5000)"));
    EXPECT_EQ(back.Count(), 5000u);
}

TEST(PropertySet, TypedWritesStoreWhatValueWritesStore)
{
    PropertySet typed;
    typed.WriteLong(QLatin1StringView("Long(1)"), -7);
    typed.WriteSingle(QLatin1StringView("Single(1)"), 2.5f);
    typed.WriteText(QLatin1StringView("Text(1)"), QStringLiteral("海边的日落"));
    // A null string must be stored by the typed call just as by the general one, as an entry with
    // empty text and not as a missing entry.
    typed.WriteText(QLatin1StringView("Text(2)"), QString());
    PropertySet general;
    general.Write(QStringLiteral("Long(1)"), int32_t{-7});
    general.Write(QStringLiteral("Single(1)"), 2.5f);
    general.Write(QStringLiteral("Text(1)"), QStringLiteral("海边的日落"));
    general.Write(QStringLiteral("Text(2)"), QString());
    EXPECT_EQ(typed.Contents(), general.Contents());
}

TEST(PropertySet, ReservedRoomChangesNothingWritten)
{
    PropertySet roomy;
    // Asks for far more than one entry needs; spare room must show neither in the bytes nor in the
    // length of the image.
    roomy.Reserve(1 << 20, 1000);
    roomy.Write("K", int32_t{1});
    PropertySet plain;
    plain.Write("K", int32_t{1});
    EXPECT_EQ(roomy.Contents(), plain.Contents());
    EXPECT_EQ(roomy.Contents().size(), plain.Contents().size());
}
