#pragma once
// The main editor window: owns the model, the controls and the start-up and shutdown sequence.
#include "app/SingleInstance.h"
#include "project/ProjectFilesHost.h"
#include "project/model/AppModel.h"
#include "render/ThumbStrip.h"
#include "ui/ProgressStrip.h"
#include "render/clsMemDC.h"
#include "ui/QtPrompter.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTimer;

class FrmMain : public QMainWindow, public ProjectFilesHost {
    Q_OBJECT
public:
    // appDir: the program folder (the executable's folder in normal use).
    explicit FrmMain(const QString& appDir, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The start-up sequence. False: the program must end now (another instance runs, or the
    // graphics system did not start); nothing was shown.
    bool Form_Load();

    AppModel& Model() { return model_; }
    platform::Prompter& Prompter() { return *prompter_; }
    void SetPrompter(platform::Prompter* prompter) { prompter_ = prompter ? prompter : &qtPrompter_; }

    // Controls whose names the rest of the program uses.
    QLabel* PicDst = nullptr;
    std::array<QGroupBox*, 10> FraCT{};
    QStackedWidget* PanelStack = nullptr;
    QComboBox* ComboPhotoScale = nullptr;
    QComboBox* CboBackgroundGradient = nullptr;
    QComboBox* CboBackgroundPictureMode = nullptr;
    QListWidget* ListLyricStyle = nullptr;
    QListWidget* ListTitleStyle = nullptr;
    QListWidget* FontList = nullptr;
    QListWidget* StyleList = nullptr;
    QGroupBox* FraPictureFrame = nullptr;
    QListWidget* ListPicFrame = nullptr;
    std::array<QRadioButton*, 2> OptPhotoState{};
    QTimer* Timer1 = nullptr;
    // The last slide composition at canvas size, for redraws that change only the texts.
    clsMemDC PreviewCache;
    // The thumbnail cache picture and the strip's slot pictures.
    ThumbSurfaces Thumbnails;
    // The progress strip of long operations, shown over the canvas while they run.
    ProgressStrip Progress;
    QLabel* PicProgress = nullptr;
    // Inner size of one strip slot (PicList), in pixels.
    static constexpr int ThumbSlotWidth = 64;
    static constexpr int ThumbSlotHeight = 48;

    static QString D3DErrorTextFor(int d3dInitState);
    int D3DInitState = 0;

    // The window's side of opening, saving and applying a project.
    bool RequireTwoPhotos() override;
    bool ConfirmReplaceFile(const QString& path) override;
    void ClearPhotos() override;
    void ClearMusic() override;
    void RemovePhotos(const QList<int>& listIndices) override;
    void RemoveSongs(const QList<int>& listIndices) override;
    void BuildThumbnails() override;
    void ShowSettings(const SettingsControlValues& values) override;
    void ClearPhotoFrame() override;
    bool LoadCustomFrame(const QString& path) override;
    void ShowCustomFrameControls(bool visible) override;

    // One lyric line's height into LyricPosH; one headline line's height in screen pixels.
    void MeasureLyricLine();
    int MeasureHeadlineLine();

    // Rebuilds the frame list: none, the packages' frames (or the test frame), custom, more.
    void FillFrameList(bool usePackages);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void FillFixedLists();
    void ShowProgressStrip();
    void ShowDirect3DState();
    void Form_Activate();
    // False cancels the close.
    bool Form_QueryUnload();
    void Form_Unload();

    QString requestedAppDir_;
    AppModel model_;
    QtPrompter qtPrompter_;
    platform::Prompter* prompter_ = &qtPrompter_;
    std::unique_ptr<SingleInstance> instance_;
    bool unloaded_ = false;
};
