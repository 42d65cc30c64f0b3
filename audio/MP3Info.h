#pragma once
// Reads an MPEG audio file once and answers the properties of its stream: where the first
// frame lies, version, layer, channels, rates, flags, frame count and duration, taking a
// Xing, Info or VBRI header in the first frame and an ID3v1 tag at the end into account.
// Decodes no audio; reads the first blocks, the first frame and the tail's 3 tag bytes, and for
// a stream without a VBR or Info header two small windows further on; where the frames must be
// counted their headers are walked in large reads.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class MP3Info {
public:
    MP3Info();
    ~MP3Info();
    MP3Info(const MP3Info&) = delete;
    MP3Info& operator=(const MP3Info&) = delete;

    int64_t FirstFrame() const { return firstFrame_; } // 0 after a failed read
    double Duration() const { return info_.Duration; } // milliseconds, 0 when none was found
    int32_t Channels() const { return info_.Channels; }
    int32_t SampleRate() const { return info_.SampleRate; }
    int32_t BitRate() const { return info_.BitRate; } // bit/s; the average for Xing and VBRI streams
    int64_t FileSize() const { return fileSize_; }
    int64_t MpegBytes() const { return info_.MpegBytes; }
    int64_t Frames() const { return info_.Frames; }
    int32_t Layer() const { return info_.Layer; }
    float MpegVersion() const { return info_.MpegVersion; }
    bool CopyrightBit() const { return info_.CopyrightBit; }
    bool OriginalBit() const { return info_.OriginalBit; }
    bool PrivateBit() const { return info_.PrivateBit; }
    bool Protected() const { return info_.Protected; } // a CRC follows the header
    int16_t Emphasis() const { return info_.Emphasis; } // -1 when the header names one, else 0
    bool IsVBR() const { return info_.VbrKind != 0; }    // an Info header does not count
    // True when the last read walked the frame headers to count them: the stream changes its
    // bit rate without a header that counts it, or the header's count cannot be true.
    bool CountedFrames() const { return countedFrames_; }

    // Reads the file; true when a first frame (confirmed by the frame after it) was found.
    bool ReadMP3Info(const QString& strPath);

    // What the last read cost the file system.
    struct IoStats {
        int64_t BytesRead = 0;
        int Reads = 0;
        int Seeks = 0;
    };
    const IoStats& LastIoStats() const { return io_; }

private:
    class FileCursor;

    struct FrameHeader {
        std::array<uint8_t, 4> Raw{};
        uint32_t VersionId = 0; // 0 = 2.5, 1 = reserved, 2 = 2, 3 = 1
        uint32_t LayerBits = 0; // 1 = III, 2 = II, 3 = I, 0 = reserved
        bool ProtectionBit = false;
        uint32_t BitRateIndex = 0;
        uint32_t SampleRateIndex = 0;
        bool Padding = false;
        bool Private = false;
        uint32_t ChannelMode = 0; // 3 = mono
        uint32_t ModeExtension = 0;
        bool Copyright = false;
        bool Original = false;
        uint32_t Emphasis = 0;
    };
    struct XingHeader {
        uint32_t Flags = 0;
        uint32_t Bytes = 0;
        uint32_t Frames = 0;
        uint32_t Quality = 0;
        std::array<uint8_t, 100> Toc{};
    };
    struct VbriHeader {
        uint16_t Version = 0;
        double Delay = 0;
        uint16_t Quality = 0;
        uint32_t Bytes = 0;
        uint32_t Frames = 0;
        uint16_t TocEntries = 0;
        uint16_t TocScale = 0;
        uint16_t TocEntrySize = 0;
        uint16_t FramesPerEntry = 0;
        std::vector<int64_t> Toc; // entry values times the scale
    };
    struct StreamInfo {
        int32_t Channels = 0;
        int32_t SampleRate = 0;
        int32_t BitRate = 0;
        int64_t MpegBytes = 0;
        int64_t Frames = 0;
        int32_t Layer = 0;
        float MpegVersion = 0;
        bool CopyrightBit = false;
        bool OriginalBit = false;
        bool PrivateBit = false;
        bool Protected = false;
        bool Padding = false;
        int16_t Emphasis = 0;
        double Duration = 0;
        int VbrKind = 0; // 0 none, 1 Xing, 2 VBRI
        bool HasInfo = false;
        XingHeader Xing;
        XingHeader Info;
        VbriHeader Vbri;
    };

    void ParseStreamInfo(FileCursor& file);
    bool FindFirstFrame(FileCursor& file);
    int64_t GetId3v2End(FileCursor& file, int64_t tagStart) const;
    bool ReadVbriHeader(const QByteArray& frame, int64_t offset);
    static bool ReadXingHeader(const QByteArray& frame, int64_t offset, XingHeader& out);
    static bool ReadBigEndian(const QByteArray& buf, int64_t& cursor, int bytes, uint32_t& value);
    static bool IsValidFrameHeader(const FrameHeader& h);
    FrameHeader ReadFrameHeader(FileCursor& file, int64_t offset) const;
    static FrameHeader SplitFrameHeader(const std::array<uint8_t, 4>& raw);
    bool MatchFrameSync(uint8_t b);
    static bool MatchId3Tag(const QByteArray& header);
    static int SideInfoSize(const FrameHeader& h);
    static int64_t FrameLength(const FrameHeader& h);
    static int SamplesPerFrame(const FrameHeader& h);
    static int32_t BitRateFromIndex(const FrameHeader& h);
    static float MpegVersionValue(const FrameHeader& h);
    static int32_t SampleRateFromIndex(const FrameHeader& h);
    static int32_t LayerFromBits(const FrameHeader& h);
    static uint32_t DecodeSyncSafe(const QByteArray& buf, int64_t offset);
    bool FindId3v1Tag(FileCursor& file) const;
    static QByteArray BytesToString(const QByteArray& buf, int64_t offset, int64_t n);
    int64_t PlausibleFrameCount(uint32_t frames, const FrameHeader& h) const;
    static int64_t SmallestFrameLength(const FrameHeader& h);
    bool BitRateChangesInCache(FileCursor& file, const FrameHeader& first) const;
    bool BitRateChangesFurtherOn(FileCursor& file, const FrameHeader& first, int64_t end) const;
    int64_t CountFrames(FileCursor& file, const FrameHeader& first, int64_t from, int64_t end) const;
    static bool SameStream(const FrameHeader& a, const FrameHeader& b);
    int64_t PlausibleByteCount(uint32_t bytes) const;

    StreamInfo info_;
    int64_t fileSize_ = 0;
    int64_t firstFrame_ = 0;
    int64_t firstFrameLength_ = 0;
    bool lastWasFF_ = false; // the sync matcher: the byte before was 0xFF
    bool countedFrames_ = false;
    IoStats io_;
};
