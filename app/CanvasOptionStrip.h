#pragma once
// The strip under the canvas: the photo scale combo ComboPhotoScale, the container
// PicUseAsContainer(12) with the photo-state options OptPhotoState(0) and (1), and the full-screen
// button 18.
#include <QWidget>
#include <array>

class MainContext;
class QComboBox;
class QRadioButton;

class CanvasOptionStrip : public QWidget {
    Q_OBJECT
public:
    CanvasOptionStrip(MainContext& context, QWidget* parent);

    QComboBox* ComboPhotoScale = nullptr;
    QWidget* PicUseAsContainer12 = nullptr;
    std::array<QRadioButton*, 2> OptPhotoState{};

    // Fits the option container between the combo and the button for a canvas this wide.
    void FitToCanvas(int canvasWidth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainContext& ctx_;
};
