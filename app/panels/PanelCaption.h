#pragma once
// The caption panel: the static text of the current photo with its switches, the text-style
// button 31 and the apply-to-all button 42.
#include "app/panels/PanelBase.h"

class PanelHost;
class QCheckBox;
class QPlainTextEdit;

class PanelCaption : public PanelBase {
    Q_OBJECT
public:
    PanelCaption(MainContext& context, PanelHost& host, QWidget* parent);

    QCheckBox* ChkEnableCaption = nullptr;
    QPlainTextEdit* TxtCaption = nullptr;
    QCheckBox* ChkFilenameAsCaption = nullptr;

    static constexpr int MaxCaptionLength = 255;

    void CurrentPhotoChanged() override;
    // Tool buttons 31 and 42.
    void EditCaptionStyle();
    void ApplyCaptionToAll();

private:
    void TxtCaption_Change();
    void ChkFilenameAsCaption_Click(bool on);
    void ShowCaption(const QString& text);

    PanelHost& host_;
};
