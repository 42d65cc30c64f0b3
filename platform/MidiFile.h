#pragma once
// The playing length of a Standard MIDI File (formats 0, 1 and 2, also wrapped in a RIFF
// "RMID" file): what the media layer reports for MIDI songs, which libavformat cannot open.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

struct MidiSummary {
    int Format = 0;        // 0, 1 or 2
    int Tracks = 0;        // track chunks read
    uint64_t LastTick = 0; // latest event of any track (formats 0 and 1), the sum of the tracks' for 2
    double Seconds = 0;    // time of the last event
};

// True when the bytes begin like a MIDI file ("MThd", or "RIFF" size "RMID").
bool LooksLikeMidi(const QByteArray& head);

// Parses a MIDI file image; nullopt when its header is not a valid MThd chunk. A track that
// ends early or holds a bad event is kept up to its last complete event.
std::optional<MidiSummary> ReadMidiFile(const QByteArray& bytes);
std::optional<MidiSummary> ReadMidiFile(const QString& path);

} // namespace platform
