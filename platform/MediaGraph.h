#pragma once
// The media layer that measures songs: libavformat opens the file and finds its audio stream
// and length; MIDI files, which it cannot open, go through our own reader. A file that cannot
// be opened, has no audio stream or no decoder for it "cannot be rendered".
#include <QString>

namespace platform {

class MediaGraph {
public:
    MediaGraph();
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;

    // Builds the graph for a file; false when it cannot be rendered.
    bool RenderFile(const QString& path);
    // Length in seconds of the rendered file; 0 when nothing is rendered or the length is unknown.
    double Duration() const { return duration_; }

private:
    double duration_ = 0;
};

} // namespace platform
