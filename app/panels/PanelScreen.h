#pragma once
// The screen panel: the background group FraBK (solid colour, gradient, picture; button 30) and
// the photo-frame group FraPictureFrame with the frame list and the custom-frame button 44.
// The background options, colour labels and frame controls are filled in beside these.
#include "app/panels/PanelBase.h"

class QComboBox;
class QListWidget;

class PanelScreen : public PanelBase {
    Q_OBJECT
public:
    PanelScreen(MainContext& context, QWidget* parent);

    QGroupBox* FraBK = nullptr;
    QComboBox* CboBackgroundGradient = nullptr;
    QComboBox* CboBackgroundPictureMode = nullptr;
    QGroupBox* FraPictureFrame = nullptr;
    QListWidget* ListPicFrame = nullptr;
};
