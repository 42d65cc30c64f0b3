#include "app/panels/PanelScreen.h"

#include <QComboBox>
#include <QListWidget>
#include "app/PicBtn.h"

#include <QVBoxLayout>
#include <QHBoxLayout>

PanelScreen::PanelScreen(MainContext& context, QWidget* parent) : PanelBase(context, 2, parent)
{
    FraBK = new QGroupBox(this);
    FraBK->setObjectName(QStringLiteral("FraBK"));
    auto* bk = new QVBoxLayout(FraBK);
    CboBackgroundGradient = new QComboBox(FraBK);
    CboBackgroundGradient->setObjectName(QStringLiteral("CboBackgroundGradient"));
    CboBackgroundPictureMode = new QComboBox(FraBK);
    CboBackgroundPictureMode->setObjectName(QStringLiteral("CboBackgroundPictureMode"));
    bk->addWidget(CboBackgroundGradient);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(CboBackgroundPictureMode, 1);
    AddToolButton(30, pictureRow);
    bk->addLayout(pictureRow);
    Body()->addWidget(FraBK);

    FraPictureFrame = new QGroupBox(this);
    FraPictureFrame->setObjectName(QStringLiteral("FraPictureFrame"));
    auto* frame = new QVBoxLayout(FraPictureFrame);
    ListPicFrame = new QListWidget(FraPictureFrame);
    ListPicFrame->setObjectName(QStringLiteral("ListPicFrame"));
    frame->addWidget(ListPicFrame, 1);
    auto* frameRow = new QHBoxLayout;
    AddToolButton(44, frameRow)->hide(); // shown with the custom-frame item
    frameRow->addStretch(1);
    frame->addLayout(frameRow);
    Body()->addWidget(FraPictureFrame, 1);
}
