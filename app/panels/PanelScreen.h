#pragma once
// The screen panel: the background group FraBK (solid colour, gradient, picture; button 30) and
// the photo-frame group FraPictureFrame with the frame list and the custom-frame button 44.
#include "app/panels/PanelBase.h"
#include "project/ProjectFilesHost.h"

#include <array>
#include <cstdint>

class PanelHost;
class PicBtn;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

class PanelScreen : public PanelBase {
    Q_OBJECT
public:
    PanelScreen(MainContext& context, PanelHost& host, QWidget* parent);

    QGroupBox* FraBK = nullptr;
    std::array<QRadioButton*, 3> OptBK{};
    QLabel* LblSolidColor = nullptr;
    QLabel* LblBeginColor = nullptr;
    QLabel* LblEndColor = nullptr;
    QComboBox* CboBackgroundGradient = nullptr;
    QComboBox* CboBackgroundPictureMode = nullptr;
    PicBtn* PicBtn30 = nullptr;
    QGroupBox* FraPictureFrame = nullptr;
    QListWidget* ListPicFrame = nullptr;
    QLabel* LblPicFrame = nullptr;
    PicBtn* PicBtn44 = nullptr;

    void ShowSettings(const SettingsControlValues& values);
    void PhotosCleared() override;

    // The frame list: filled at start-up; cleared to "无"; a user's PNG file chosen by a loaded
    // project (false: not a PNG, nothing changed).
    void FillFrameList(bool usePackages);
    void ClearPhotoFrame();
    bool LoadCustomFrame(const QString& path);
    void ShowCustomFrameControls(bool visible);
    // Tool buttons 30 and 44.
    void ChooseBackgroundPicture();
    void ChooseCustomFrame();

private:
    void OptBK_Click(int index);
    void PickSwatchColor(QLabel* swatch, uint32_t& colour);
    void ListPicFrame_Click();
    void RedrawWhenCurrent();
    void PrepareFrame();

    PanelHost& host_;
};
