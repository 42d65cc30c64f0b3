#pragma once
// The headline panel: the switch, the current photo's headline, the headline effects FontList
// and the headline style button 36.
#include "app/panels/PanelBase.h"

class PanelHost;
class QCheckBox;
class QLineEdit;
class QListWidget;

class PanelHeadline : public PanelBase {
    Q_OBJECT
public:
    PanelHeadline(MainContext& context, PanelHost& host, QWidget* parent);

    QCheckBox* ChkEnableFontEffect = nullptr;
    QLineEdit* TxtHeadline = nullptr;
    QListWidget* FontList = nullptr;

    static constexpr int MaxHeadlineLength = 124;
    // The headline font name as the style dialog found it when it last opened.
    QString LastHeadlineFontName;

    void CurrentPhotoChanged() override;
    // Tool button 36: the style dialog, then the re-measuring.
    void EditHeadlineStyle();

private:
    // FontList's row mirrored in FontListIndex, and a choice of the user made the current
    // photo's effect when it has a headline.
    void FontList_Change(int row);

    PanelHost& host_;
};
