#!/usr/bin/env bash
# Makes the audio reference files with tools nobody here wrote (lame, ffmpeg, sox,
# python3-mutagen, python3-mido) and writes what those tools say about them to refs.tsv:
# "<file> TAB <tool> TAB <seconds>". Run by CTest before the audio tests.
# Usage: make_fixtures.sh OUTDIR
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
cd "$out"
PY=/usr/bin/python3 # the Debian python that has mutagen and mido
"$PY" -c 'import mutagen, mido' || PY=python3

refs=refs.tsv.tmp
rm -f refs.tsv # a failed run leaves no references of an earlier one behind
: > "$refs"
ref() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$refs"; }
ffdur() { ffprobe -v quiet -show_entries format=duration -of csv=p=0 "$1"; }
# The frames ffprobe demuxes and decodes, as seconds (a header's count plays no part).
ffcount() {
  ffprobe -v quiet -count_frames -select_streams a:0 -show_entries stream=nb_read_frames,sample_rate -of csv=p=0 "$1" |
    awk -F, '{ printf "%.9f\n", $2 * 1152 / $1 }'
}
mutdur() { "$PY" -c 'import mutagen, sys; print(mutagen.File(sys.argv[1]).info.length)' "$1"; }

# Sources: a two-tone stereo signal of exactly 10 s, and a mono one.
sox -q -R -D -n -r 44100 -c 2 -b 16 src10.wav synth 10 sine 440 sine 660
sox -q -R -D -n -r 44100 -c 1 -b 16 src10m.wav synth 10 sine 440

# MPEG audio.
lame --quiet -b 128 src10.wav cbr128_info.mp3           # CBR with an "Info" header
lame --quiet -V 4 src10.wav vbr_xing.mp3                # VBR with a "Xing" header
lame --quiet -b 128 -t src10.wav cbr128_noheader.mp3    # no Xing/Info frame
lame --quiet -V 2 -t src10.wav vbr_noheader.mp3         # VBR without a header: the first frame's rate is all we know
lame --quiet --resample 22.05 -b 64 src10.wav mpeg2.mp3
lame --quiet --resample 8 -b 16 src10.wav mpeg25.mp3
lame --quiet -m m -b 64 src10m.wav mono.mp3
lame --quiet -p -b 128 src10.wav crc.mp3                # CRC after every header
lame --quiet -c -b 128 src10.wav copyright.mp3
lame --quiet -o -b 128 src10.wav nonoriginal.mp3
lame --quiet -e 5 -b 128 src10.wav emphasis.mp3
lame --quiet --vbr-new -V 5 -t src10.wav vbr5_noheader.mp3 # what older encoders wrote: VBR, no Xing frame
# The same behind 1.5 s of silence: its 32 kbit/s frames fill every block the frame search reads.
sox -q -R -D -n -r 44100 -c 2 -b 16 silence.wav trim 0 1.5
sox -q -R -D silence.wav src10.wav src_silent_start.wav
lame --quiet --vbr-new -V 5 -t src_silent_start.wav vbr5_silent_start.mp3
ffmpeg -v quiet -y -i src10.wav -c:a mp2 -b:a 192k -f mp2 layer2.mp3
# A one-second 40 kbit/s stream (40 frames, too small a rate for lame to write an Info frame)
# behind a Xing frame of our own that claims 2^32 - 1 frames: 5 kB a header says last 3.6 years.
sox -q -R -D -n -r 44100 -c 2 -b 16 src1.wav synth 1 sine 440
lame --quiet --resample 44.1 -b 40 -t src1.wav cbr40_noheader.mp3
"$PY" - <<'PY'
audio = open('cbr40_noheader.mp3', 'rb').read()
frame = bytearray(130)  # 144 * 40000 / 44100, no padding
frame[0:4] = audio[0:4]
frame[2] &= 0xFD  # no padding bit
frame[36:48] = b'Xing' + (1).to_bytes(4, 'big') + (2**32 - 1).to_bytes(4, 'big')
open('forged_xing_count.mp3', 'wb').write(bytes(frame) + audio)
PY
ffmpeg -v quiet -y -i src10m.wav -c:a mp2 -b:a 32k -f mp2 layer2_mono32.mp3
# A stray 0xFF right before the first frame.
{ printf '\377'; cat vbr_xing.mp3; } > stray_ff.mp3
# A VBRI header (lame writes none): a 128 kbit/s frame holding it, then the header-less VBR
# stream, whose frames ffprobe counts by decoding them.
vbri_frames=$(ffprobe -v quiet -count_frames -select_streams a:0 -show_entries stream=nb_read_frames -of csv=p=0 vbr_noheader.mp3)
"$PY" - "$vbri_frames" <<'PY'
import sys
frames = int(sys.argv[1])
audio = open('vbr_noheader.mp3', 'rb').read()
frame = bytearray(417)
frame[0:4] = b'\xff\xfb\x90\x64'
entries, entry_size = 100, 2
per_entry = -(-frames // entries)
toc = b''.join((len(audio) // entries).to_bytes(entry_size, 'big') for _ in range(entries))
vbri = (b'VBRI' + (1).to_bytes(2, 'big') + (0x4B0).to_bytes(2, 'big') + (75).to_bytes(2, 'big')
        + (len(frame) + len(audio)).to_bytes(4, 'big') + frames.to_bytes(4, 'big')
        + entries.to_bytes(2, 'big') + (1).to_bytes(2, 'big') + entry_size.to_bytes(2, 'big')
        + per_entry.to_bytes(2, 'big') + toc)
frame[36:36 + len(vbri)] = vbri
open('vbri.mp3', 'wb').write(bytes(frame) + audio)
PY

# ID3 tags of every version, each with a large picture (seeded random bytes, so the picture
# holds "ID3" and sync-like bytes), an ID3v1 tag, and an ID3v2.4 tag with a footer.
"$PY" - <<'PY'
import random, shutil, struct
from mutagen.id3 import ID3, APIC, TIT2

pic = random.Random(6).randbytes(300_000)

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

for version in (3, 4):
    name = f'id3v2{version}_pic.mp3'
    shutil.copy('cbr128_info.mp3', name)
    tag = ID3()
    tag.add(TIT2(encoding=1 if version == 3 else 3, text='测试 song'))
    tag.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='cover', data=pic))
    tag.save(name, v2_version=version)

shutil.copy('vbr_xing.mp3', 'id3v1.mp3')
tag = ID3()
tag.add(TIT2(encoding=0, text='v1 title'))
tag.save('id3v1.mp3', v1=2, v2_version=3)

audio = open('cbr128_info.mp3', 'rb').read()
# ID3v2.2 (mutagen writes 2.3 and 2.4 only): three-letter frames with 24-bit sizes.
def frame22(fid, data):
    return fid + len(data).to_bytes(3, 'big') + data
body = frame22(b'TT2', b'\x00v2.2 title') + frame22(b'PIC', b'\x00JPG\x03cover\x00' + pic)
open('id3v22_pic.mp3', 'wb').write(b'ID3\x02\x00\x00' + syncsafe(len(body)) + body + audio)
# ID3v2.4 with a footer ("3DI"), which adds 10 bytes the size does not count.
def frame24(fid, data):
    return fid + syncsafe(len(data)) + b'\x00\x00' + data
body = frame24(b'TIT2', b'\x03footer') + frame24(b'APIC', b'\x00image/jpeg\x00\x03cover\x00' + pic)
open('id3v24_footer.mp3', 'wb').write(b'ID3\x04\x00\x10' + syncsafe(len(body)) + body
                                      + b'3DI\x04\x00\x10' + syncsafe(len(body)) + audio)
PY

# Windows Media audio.
ffmpeg -v quiet -y -i src10.wav -t 3 -c:a wmav1 wma1.wma
ffmpeg -v quiet -y -i src10.wav -t 3 -c:a wmav2 wma2.wma

# WAV: sox at 8, 16 and 24 bits (24 bits comes as WAVE_FORMAT_EXTENSIBLE), ffmpeg with a LIST
# chunk between fmt and data, and the 0.3 s limit of the media layer.
sox -q -R -D -n -r 8000 -c 1 -b 8 wav8.wav synth 2.5 sine 440
sox -q -R -D -n -r 44100 -c 2 -b 16 wav16.wav synth 10 sine 440
sox -q -R -D -n -r 48000 -c 1 -b 24 wav24.wav synth 3.25 sine 440
ffmpeg -v quiet -y -i src10.wav -t 3 wav_list.wav
sox -q -R -D -n -r 8000 -c 1 -b 16 wav_0300.wav synth 0.3 sine 440
sox -q -R -D -n -r 8000 -c 1 -b 16 wav_0301.wav synth 0.301 sine 440

# MIDI by mido: tempo changes in several tracks, running status, sysex and meta events; an
# RMID wrapper of our own around the format 1 file.
"$PY" - <<'PY'
import mido
from mido import MidiFile, MidiTrack, Message, MetaMessage

def notes(track, count, step, channel=0):
    for i in range(count):
        track.append(Message('note_on', note=60 + i % 12, velocity=90, channel=channel, time=step))
        track.append(Message('note_off', note=60 + i % 12, velocity=0, channel=channel, time=step))

f0 = MidiFile(type=0, ticks_per_beat=96)
t = MidiTrack(); f0.tracks.append(t)
t.append(MetaMessage('track_name', name='type 0'))
t.append(MetaMessage('set_tempo', tempo=600000))
t.append(Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01]))
notes(t, 20, 48)
t.append(MetaMessage('set_tempo', tempo=300000, time=0))
notes(t, 20, 48)
t.append(MetaMessage('end_of_track', time=96))
f0.save('type0.mid')

f1 = MidiFile(type=1, ticks_per_beat=480)
tempo = MidiTrack(); f1.tracks.append(tempo)
tempo.append(MetaMessage('set_tempo', tempo=400000))
tempo.append(MetaMessage('set_tempo', tempo=800000, time=1920))
tempo.append(MetaMessage('end_of_track', time=0))
melody = MidiTrack(); f1.tracks.append(melody)
notes(melody, 40, 120, channel=1)
melody.append(MetaMessage('set_tempo', tempo=250000, time=0))  # a tempo change outside track 0
notes(melody, 16, 240, channel=1)
bass = MidiTrack(); f1.tracks.append(bass)
notes(bass, 10, 960, channel=2)
f1.save('type1.mid')

f2 = MidiFile(type=2, ticks_per_beat=240)
for k, tempo_us in enumerate((500000, 1000000)):
    tr = MidiTrack(); f2.tracks.append(tr)
    tr.append(MetaMessage('set_tempo', tempo=tempo_us))
    notes(tr, 8 + 4 * k, 120)
f2.save('type2.mid')
# mido refuses a length for format 2; the tracks play one after another.
total = sum(MidiFile(type=0, ticks_per_beat=240, tracks=[tr]).length for tr in f2.tracks)
open('type2.mido', 'w').write(f'{total}\n')

smf = open('type1.mid', 'rb').read()
data = b'data' + len(smf).to_bytes(4, 'little') + smf + (b'\0' if len(smf) % 2 else b'')
open('type1.rmi', 'wb').write(b'RIFF' + (4 + len(data)).to_bytes(4, 'little') + b'RMID' + data)
PY

for f in *.mp3 *.wma; do ref "$f" ffprobe "$(ffdur "$f")"; ref "$f" mutagen "$(mutdur "$f")"; done
for f in vbr_noheader.mp3 vbr5_noheader.mp3 vbr5_silent_start.mp3 forged_xing_count.mp3; do ref "$f" ffcount "$(ffcount "$f")"; done
for f in wav*.wav; do ref "$f" soxi "$(soxi -D "$f")"; ref "$f" ffprobe "$(ffdur "$f")"; done
for f in type0.mid type1.mid type1.rmi; do
  ref "$f" mido "$("$PY" -c 'import mido, sys; print(mido.MidiFile(sys.argv[1]).length)' "${f%.*}.mid")"
done
ref type2.mid mido "$(cat type2.mido)"
rm -f src10.wav src10m.wav src1.wav silence.wav src_silent_start.wav type2.mido
if awk -F'\t' '$3 == "" { bad = 1 } END { exit !bad }' "$refs"; then
  echo "a reference tool gave no value" >&2
  exit 1
fi
mv "$refs" refs.tsv
