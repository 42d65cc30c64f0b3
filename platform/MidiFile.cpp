#include "platform/MidiFile.h"

#include "platform/ByteReader.h"
#include "platform/FileBytes.h"

#include <algorithm>
#include <vector>

// Layout read here (big-endian):
//   "MThd" u32 len(>= 6) | u16 format | u16 tracks | u16 division (bit 15: -fps << 8 | ticks per frame)
//   "MTrk" u32 len | events: vlq delta, then a channel message (running status allowed),
//          F0/F7 vlq len data (sysex), or FF type vlq len data (meta; 51 = tempo, 2F = end of track)
//   other chunks are skipped. RMID: "RIFF" u32 size "RMID", then chunks, the SMF in "data".

namespace platform {

namespace {

constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note
// Far beyond any song: a larger file is refused rather than held in memory.
constexpr int64_t MaxMidiFileBytes = int64_t(256) << 20;

struct TempoChange {
    uint64_t Tick;
    uint32_t MicrosPerQuarter;
};

struct TrackScan {
    uint64_t LastTick = 0;
    std::vector<TempoChange> Tempos;
};

std::optional<uint32_t> ReadVlq(ByteReader& r)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        auto b = r.U8();
        if (!b)
            return std::nullopt;
        v = (v << 7) | (*b & 0x7F);
        if (!(*b & 0x80))
            return v;
    }
    return std::nullopt; // more than four bytes
}

// Events up to the end of track, the end of the data or the first bad event.
TrackScan ScanTrack(ByteReader r)
{
    TrackScan scan;
    uint64_t tick = 0;
    uint8_t running = 0;
    while (r.Remaining() > 0) {
        auto delta = ReadVlq(r);
        auto first = delta ? r.U8() : std::nullopt;
        if (!first)
            break;
        const uint64_t at = tick + *delta;
        uint8_t status = *first;
        bool haveFirstData = false;
        if (status < 0x80) {
            if (running == 0)
                break;
            status = running;
            haveFirstData = true;
        }
        if (status == 0xFF) {
            auto type = r.U8();
            auto len = type ? ReadVlq(r) : std::nullopt;
            if (!len || *len > r.Remaining())
                break;
            const uint64_t dataAt = r.Position();
            if (*type == 0x51 && *len >= 3) {
                const uint8_t* d = r.Data() + dataAt;
                scan.Tempos.push_back({at, (uint32_t{d[0]} << 16) | (uint32_t{d[1]} << 8) | d[2]});
            }
            r.Skip(*len);
            tick = at;
            scan.LastTick = at;
            if (*type == 0x2F)
                break;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            auto len = ReadVlq(r);
            if (!len || !r.Skip(*len))
                break;
        } else if (status >= 0xF0) {
            break; // not allowed in a file
        } else {
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (!r.Skip(static_cast<uint64_t>(dataBytes - (haveFirstData ? 1 : 0))))
                break;
            running = status;
        }
        tick = at;
        scan.LastTick = at;
    }
    return scan;
}

// Seconds at `tick` under a tempo map sorted by tick.
double SecondsAt(uint64_t tick, const std::vector<TempoChange>& tempos, double ticksPerQuarter)
{
    double seconds = 0;
    uint64_t from = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& t : tempos) {
        if (t.Tick >= tick)
            break;
        seconds += static_cast<double>(t.Tick - from) * tempo / 1e6 / ticksPerQuarter;
        from = t.Tick;
        tempo = t.MicrosPerQuarter;
    }
    return seconds + static_cast<double>(tick - from) * tempo / 1e6 / ticksPerQuarter;
}

// The SMF image inside a RIFF RMID file, or the bytes themselves.
QByteArray UnwrapRmid(const QByteArray& bytes)
{
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID")
        return bytes;
    ByteReader r(bytes);
    r.Seek(12);
    while (r.Remaining() >= 8) {
        auto id = r.Bytes(4);
        auto len = r.U32LE();
        if (!id || !len)
            break;
        if (*id == "data")
            return *r.Bytes(std::min<uint64_t>(*len, r.Remaining()));
        if (!r.Skip(std::min<uint64_t>(*len + (*len & 1), r.Remaining())))
            break;
    }
    return {};
}

} // namespace

bool LooksLikeMidi(const QByteArray& head)
{
    return head.startsWith("MThd") || (head.startsWith("RIFF") && head.mid(8, 4) == "RMID");
}

std::optional<MidiSummary> ReadMidiFile(const QByteArray& bytes)
{
    const QByteArray smf = UnwrapRmid(bytes);
    ByteReader r(smf);
    auto id = r.Bytes(4);
    auto headerLen = r.U32BE();
    if (!id || *id != "MThd" || !headerLen || *headerLen < 6 || *headerLen > r.Remaining())
        return std::nullopt;
    const uint64_t afterHeader = r.Position() + *headerLen;
    const uint16_t format = *r.U16BE();
    const uint16_t declaredTracks = *r.U16BE();
    const uint16_t division = *r.U16BE();
    if (format > 2)
        return std::nullopt;

    double ticksPerQuarter = 0;
    double ticksPerSecond = 0; // SMPTE time: ticks are absolute and tempo changes do not apply
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0)
            return std::nullopt;
        ticksPerSecond = (fps == 29 ? 30000.0 / 1001.0 : fps) * ticksPerFrame;
    } else {
        if (division == 0)
            return std::nullopt;
        ticksPerQuarter = division;
    }
    r.Seek(afterHeader);

    std::vector<TrackScan> tracks;
    while (tracks.size() < declaredTracks && r.Remaining() >= 8) {
        const QByteArray chunk = *r.Bytes(4);
        const uint32_t declared = *r.U32BE();
        const uint64_t len = std::min<uint64_t>(declared, r.Remaining()); // a short last chunk is read as far as it goes
        if (chunk == "MTrk")
            tracks.push_back(ScanTrack(ByteReader(reinterpret_cast<const char*>(r.Data() + r.Position()), len)));
        r.Skip(len);
    }

    MidiSummary out;
    out.Format = format;
    out.Tracks = static_cast<int>(tracks.size());
    auto seconds = [&](uint64_t tick, std::vector<TempoChange> tempos) {
        if (ticksPerSecond > 0)
            return static_cast<double>(tick) / ticksPerSecond;
        std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
        return SecondsAt(tick, tempos, ticksPerQuarter);
    };
    if (format == 2) {
        // Independent sequences played one after another, each with its own tempo.
        for (const TrackScan& t : tracks) {
            out.LastTick += t.LastTick;
            out.Seconds += seconds(t.LastTick, t.Tempos);
        }
    } else {
        // One time line: tempo changes of every track apply to all of them.
        std::vector<TempoChange> tempos;
        for (const TrackScan& t : tracks) {
            out.LastTick = std::max(out.LastTick, t.LastTick);
            tempos.insert(tempos.end(), t.Tempos.begin(), t.Tempos.end());
        }
        out.Seconds = seconds(out.LastTick, std::move(tempos));
    }
    return out;
}

std::optional<MidiSummary> ReadMidiFile(const QString& path)
{
    // Read into memory rather than mapped: a file cut shorter while mapped faults on access.
    const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxMidiFileBytes);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return ReadMidiFile(*bytes);
}

} // namespace platform
