#pragma once
// Fixed dialogs keep their design size, grown where the desktop's font makes a control reach
// past it (the text buttons size themselves around their captions).
#include <QDialog>
#include <algorithm>

inline void FixDialogSize(QDialog& dialog, QSize design, int margin = 8)
{
    const QRect used = dialog.childrenRect();
    dialog.setFixedSize(std::max(design.width(), used.right() + 1 + margin), std::max(design.height(), used.bottom() + 1 + margin));
}
