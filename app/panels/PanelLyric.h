#pragma once
// The lyric panel: the lyric styles ListLyricStyle, the lyric folder button 39, the lyric font
// buttons 40 and 35; the lyric file list and folder label go above.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelLyric : public PanelBase {
    Q_OBJECT
public:
    PanelLyric(MainContext& context, QWidget* parent);

    QListWidget* ListLyricStyle = nullptr;
};
