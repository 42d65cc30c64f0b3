#pragma once
// The picture of one tool button: the button face, the rounded rectangle of its state and its
// package image (or, for button 50, the icon the build will carry). Widget-free.
#include <QImage>
#include <QSize>

struct AppModel;

// state: 0 normal, 1 hovered, 2 pressed. programIcon: the program's own icon, drawn on button 50
// when no custom icon is chosen.
QImage DrawToolButtonFace(const AppModel& model, int index, int state, QSize inner, const QImage& programIcon);

// The banner: the package's "Copyright.gif" centred on the button face; on a standard-dpi screen
// of at least 700 pixels its pure white pixels take the highlight colour.
QImage DrawBanner(const AppModel& model, QSize inner);
