#pragma once
// One picture file decoded ahead on a thread of its own for a drawing the window will make soon
// (the first photo's preview at the end of adding photos), so that the drawing finds it decoded
// instead of decoding on the window's thread.
#include "render/PictureLoad.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace render {

// Starts decoding path for drawing into a box of that size in that mode, in place of any picture
// decoded ahead before.
void DecodeAhead(const QString& path, QSize box, int32_t mode);
// The picture decoded ahead for exactly this path, box and mode, waiting for it when it is still
// being decoded; nullopt when none was started for them or the file changed since. Taken once.
std::optional<CodecImage> TakeDecodedAhead(const QString& path, QSize box, int32_t mode);
// Forgets the picture decoded ahead and returns once no decoding is under way (the window
// closing: nothing decodes on while the program ends).
void DropDecodedAhead();

} // namespace render
