#pragma once
// Faces of the tool and panel buttons: a glyph on a transparent square, so that the button's
// state rectangle (hover, pressed) shows around it.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace art {

// The names DrawButtonFace knows.
QStringList ButtonGlyphs();

// A size x size face with the named glyph in colour base; a null image for an unknown name.
QImage DrawButtonFace(const QString& glyph, QColor base, int size);

} // namespace art
