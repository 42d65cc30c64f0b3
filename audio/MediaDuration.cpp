#include "audio/MediaDuration.h"

// Placeholder until the media layer lands: nothing can be measured yet.
float GetSongDuration(const QString&) { return -1.0f; }

namespace basPubicSubs {
float GetMediaDuration(const QString&, float known) { return known > 0 ? known : 0.0f; }
} // namespace basPubicSubs
