/*
 * Builds small MIDI files byte by byte in memory and checks the length and track count that
 * platform::ReadMidiFile reports for them. The helpers nest like the format: bytes make events,
 * events make a track chunk with its length, and a header chunk goes in front. Each table row
 * pairs such an image with its expected seconds, or with nullopt where the reader must reject it.
 * Rows that need a wrong length or a cut chunk are spelled out by hand, because the helpers write
 * matching lengths.
 */
#include "platform/MidiFile.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Takes ints so that values above 0x7F need no cast in the lists, and appends byte by byte so that
// zeros are kept.
QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out += char(b);
    return out;
}
QByteArray BE32(uint32_t v) { return B({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}); }
// A length above 6 adds that many zero bytes after the three fields, so the declared size stays
// true: 8 gives two extra bytes. An SMPTE division such as 0xE728 is passed as its raw 16 bits.
QByteArray Header(int format, int tracks, int division, uint32_t length = 6)
{
    return "MThd" + BE32(length) + B({format >> 8, format & 0xFF, tracks >> 8, tracks & 0xFF, division >> 8 & 0xFF, division & 0xFF})
           + QByteArray(int(length > 6 ? length - 6 : 0), '\0');
}
QByteArray Track(const QByteArray& events) { return "MTrk" + BE32(uint32_t(events.size())) + events; }
// A tempo meta event after `delta` (a one-byte delta).
QByteArray Tempo(int delta, uint32_t micros) { return B({delta, 0xFF, 0x51, 0x03, int(micros >> 16), int(micros >> 8 & 0xFF), int(micros & 0xFF)}); }
// The delta is a single byte, so it must stay below 128; a larger value would set the continuation
// bit.
QByteArray NoteOn(int delta) { return B({delta, 0x90, 60, 100}); }
QByteArray End(int delta) { return B({delta, 0xFF, 0x2F, 0x00}); }
// A two-byte delta of n ticks (n < 16384).
QByteArray Delta(int n) { return B({0x80 | (n >> 7), n & 0x7F}); }
// For deltas that End cannot hold: 200 becomes 0x81 0x48, that is 1 * 128 + 72.
QByteArray EndAt(int delta) { return Delta(delta) + B({0xFF, 0x2F, 0x00}); }

struct MidiCase {
    const char* name;
    QByteArray bytes;
    std::optional<double> seconds; // nullopt: not a MIDI file
    // Compared only when seconds is set; rejected rows just carry 0.
    int tracks;
};
void PrintTo(const MidiCase& c, std::ostream* os) { *os << c.name; }

class MidiLength : public testing::TestWithParam<MidiCase> {};

TEST_P(MidiLength, EndsAtTheLastEvent)
{
    const MidiCase& c = GetParam();
    const auto midi = platform::ReadMidiFile(c.bytes);
    // Has to be an ASSERT: it stops a row whose file was wrongly rejected before midi is
    // dereferenced below.
    ASSERT_EQ(midi.has_value(), c.seconds.has_value());
    if (c.seconds) {
        EXPECT_NEAR(midi->Seconds, *c.seconds, 1e-9);
        EXPECT_EQ(midi->Tracks, c.tracks);
    }
}

// At 96 ticks a quarter and the default 0.5 s a quarter, 192 ticks last 1.0 s.
const QByteArray kNotes96 = NoteOn(0) + B({96, 0x80, 60, 0}) + End(96); // 192 ticks

// The delta before an end-of-track event counts towards the length, but the delta of an event that
// is broken or cut short does not: DataByteWithoutStatusEndsTheTrack stays at 0.0 despite its 96
// ticks. In an SMPTE division the high byte is the negated frame rate and the low byte the ticks
// per frame: 0xE728 is 25 * 40 = 1000 ticks a second, so 1000 ticks last 1.0 s whatever the tempo
// event says. 0xE928 would mean 23 frames, which is no SMPTE rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiLength,
    testing::Values(
        MidiCase{"Format0DefaultTempo", Header(0, 1, 96) + Track(kNotes96), 1.0, 1},
        // 100 ticks at 1 s a quarter, then 200 at 0.25 s.
        MidiCase{"TempoChangeMidTrack", Header(0, 1, 100) + Track(Tempo(0, 1000000) + NoteOn(100) + Tempo(0, 250000) + EndAt(200)), 1.5, 1},
        MidiCase{"TempoTrackRulesTheOthers", Header(1, 2, 100) + Track(Tempo(0, 1000000) + End(0)) + Track(NoteOn(100) + End(100)), 2.0, 2},
        // A tempo change in the last track also times the first: 100 ticks at 0.5 s, 200 at 0.125 s.
        MidiCase{"TempoChangeInALaterTrack", Header(1, 3, 100) + Track(EndAt(300)) + Track(End(0)) + Track(Tempo(100, 125000) + End(0)), 0.75, 3},
        MidiCase{"LongestTrackEnds", Header(1, 2, 96) + Track(End(96)) + Track(EndAt(960)), 5.0, 2},
        // Format 2: independent sequences one after another, each with its own tempo.
        MidiCase{"Format2AddsTheTracks", Header(2, 2, 100) + Track(Tempo(0, 1000000) + End(100)) + Track(End(100)), 1.5, 2},
        MidiCase{"Smpte25Frames40Ticks", Header(0, 1, 0xE728) + Track(Tempo(0, 1000000) + EndAt(1000)), 1.0, 1},
        MidiCase{"Smpte29Point97", Header(0, 1, 0xE364) + Track(EndAt(3000)), 1.001, 1}, // 30000/1001 frames a second
        MidiCase{"RunningStatus", Header(0, 1, 96) + Track(B({0, 0x90, 60, 100, 96, 60, 0, 96, 62, 100, 0, 0xC0, 5, 0, 7})), 1.0, 1},
        MidiCase{"RunningStatusAcrossMeta", Header(0, 1, 96) + Track(B({0, 0x90, 60, 100, 0, 0xFF, 0x01, 2, 'h', 'i'}) + Delta(192) + B({60, 0})), 1.0, 1},
        MidiCase{"SysexAndLongMetaAreSkipped",
                 Header(0, 1, 96) + Track(B({0, 0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0, 0xFF, 0x01, 0x81, 0x00}) + QByteArray(128, 'a') + B({0, 0xF7, 1, 0xF7}) + EndAt(192)), 1.0, 1},
        MidiCase{"NoEndOfTrack", Header(0, 1, 96) + Track(NoteOn(0) + B({96, 0x80, 60, 0})), 0.5, 1},
        MidiCase{"EventsAfterEndOfTrackDoNotCount", Header(0, 1, 96) + Track(End(96) + NoteOn(96)), 0.5, 1},
        MidiCase{"CutTrackKeepsItsCompleteEvents", Header(0, 1, 96) + "MTrk" + BE32(1000) + NoteOn(96) + B({96, 0x80, 60}), 0.5, 1},
        MidiCase{"DataByteWithoutStatusEndsTheTrack", Header(0, 1, 96) + Track(B({96, 60, 0}) + End(96)), 0.0, 1},
        MidiCase{"OverlongDeltaEndsTheTrack", Header(0, 1, 96) + Track(NoteOn(96) + B({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 0})), 0.5, 1},
        MidiCase{"SystemMessageEndsTheTrack", Header(0, 1, 96) + Track(NoteOn(96) + B({96, 0xF8}) + End(96)), 0.5, 1},
        MidiCase{"UnknownChunksAreSkipped", Header(1, 1, 96, 8) + "XFIH" + BE32(3) + "abc" + Track(EndAt(192)), 1.0, 1},
        MidiCase{"FewerTracksThanDeclared", Header(1, 5, 96) + Track(EndAt(192)), 1.0, 1},
        MidiCase{"ExtraTracksBeyondTheCountAreIgnored", Header(1, 1, 96) + Track(End(96)) + Track(EndAt(192)), 0.5, 1},
        MidiCase{"NoTracks", Header(0, 0, 96), 0.0, 0},
        MidiCase{"Rmid", "RIFF" + B({36, 0, 0, 0}) + "RMID" + "LIST" + B({2, 0, 0, 0}) + "ab" + "data" + B({26, 0, 0, 0}) + Header(0, 1, 96) + Track(End(96)), 0.5, 1},
        MidiCase{"NotMidi", QByteArray("RIFF\0\0\0\0WAVE", 12), std::nullopt, 0},
        MidiCase{"HeaderTooShort", "MThd" + BE32(4) + B({0, 0, 0, 1}), std::nullopt, 0},
        MidiCase{"HeaderLengthPastTheEnd", "MThd" + BE32(600) + B({0, 0, 0, 1, 0, 96}), std::nullopt, 0},
        MidiCase{"Format3", Header(3, 1, 96) + Track(End(96)), std::nullopt, 0},
        MidiCase{"ZeroDivision", Header(0, 1, 0) + Track(End(96)), std::nullopt, 0},
        MidiCase{"UnknownSmpteRate", Header(0, 1, 0xE928) + Track(End(96)), std::nullopt, 0},
        MidiCase{"SmpteWithoutTicks", Header(0, 1, 0xE700) + Track(End(96)), std::nullopt, 0},
        MidiCase{"RmidWithoutData", "RIFF" + B({4, 0, 0, 0}) + "RMID", std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFile, RecognisesTheTwoWrappings)
{
    EXPECT_TRUE(platform::LooksLikeMidi("MThd\0\0\0\x06"));
    // The explicit 12 keeps the zeros inside the literal; without it the array would end at the
    // first one and lose the RMID at offset 8.
    EXPECT_TRUE(platform::LooksLikeMidi(QByteArray("RIFF\x10\0\0\0RMID", 12)));
    EXPECT_FALSE(platform::LooksLikeMidi(QByteArray("RIFF\x10\0\0\0WAVE", 12)));
    // Input shorter than the four-byte mark has to give false.
    EXPECT_FALSE(platform::LooksLikeMidi("MTh"));
}

} // namespace
