// The MIDI reader: standard and RIFF-wrapped files, a finite length or none.
#include "FuzzInput.h"
#include "platform/MidiFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    (void)platform::LooksLikeMidi(bytes.left(12));
    const auto midi = platform::ReadMidiFile(bytes);
    if (midi) {
        FUZZ_CHECK(std::isfinite(midi->Seconds) && midi->Seconds >= 0);
    }
    return 0;
}
