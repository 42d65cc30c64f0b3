#pragma once
// What the editor is doing right now: locks, modes, the current file and selection.
#include "project/model/CanvasDragState.h"
#include "project/model/PreviewCacheKey.h"

#include <QString>

// A rectangle outline on the canvas: the photo in scale mode 1 (ShapePhotoPos) or the text
// being edited (ShapeTextPos).
struct PhotoShape {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = false;
};

struct EditorState {
    bool IsBusy = false;
    bool IsLoading = false;
    bool IsSilentClear = false;
    bool IsSettingsOnlyLoad = true;
    bool IsClosing = false;
    bool IsAutoSaving = false;
    bool IsPreviewMode = true;
    bool IsActivated = false;
    bool EnableListClick = true;
    QString CurrentProjectFile;
    QString OutputFile;
    int CurrentPhoto = 0;
    int EditRectKind = 0;      // 0 none, 1 caption, 2 headline, 3 lyric, 4 title
    int TitlePreviewMode = 1;  // 1 opening, 2 ending
    int SelectedToolButton = 1;
    int HoveredToolButton = 0;
    int SelectedStripSlot = 0;
    int LastDrawnPhoto = 0;
    int SourcePhotoIndex = 0;    // the photo last rendered into PicSource
    PreviewCacheKey PreviewKey;  // settings of the last composition
    PhotoShape ShapePhotoPos;    // the photo in scale mode 1, screen pixels until converted
    PhotoShape ShapeTextPos;     // the edited text's rectangle, canvas pixels
    CanvasDragState Drag;        // the canvas pointer handlers' state
    int TransitionPictureNo = 1;
    bool IsIconDialog = false;
    int HeadlineLineHeight = 0;  // one headline line in screen pixels
    bool IsFullScreenView = false; // the full-screen photo view is up (frames come at full size)
    bool UseCustomIcon = false;  // Temp/icofinal.ico holds the user's icon for the build
    int TransitionDuration = 1000; // ms, time budget of one transition preview
    // The question asked before a project without a file is closed, replaced or left.
    QString SavePromptText = QStringLiteral(
        "屏幕保护设置已被修改，要将当前设置保存为配置文件吗？\r"
        "当需要修改这个屏保时，通过点击“打开配置”按钮，可方便地再次加载所有的屏保设置。");
};

// Holds IsBusy for a long operation. A nested holder never clears the outer holder's lock.
class BusyLock {
public:
    explicit BusyLock(EditorState& state) : state_(state), owner_(!state.IsBusy) { state_.IsBusy = true; }
    ~BusyLock()
    {
        if (owner_)
            state_.IsBusy = false;
    }
    BusyLock(const BusyLock&) = delete;
    BusyLock& operator=(const BusyLock&) = delete;

private:
    EditorState& state_;
    bool owner_;
};

// Holds IsLoading while code sets controls: their handlers then skip writing back. A nested holder
// never clears the outer holder's flag.
class LoadingGuard {
public:
    explicit LoadingGuard(EditorState& state) : state_(state), owner_(!state.IsLoading) { state_.IsLoading = true; }
    ~LoadingGuard()
    {
        if (owner_)
            state_.IsLoading = false;
    }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    EditorState& state_;
    bool owner_;
};

// Lowers EnableListClick while code changes a list's selection; the previous value comes back.
class ListClickPause {
public:
    explicit ListClickPause(EditorState& state) : state_(state), was_(state.EnableListClick) { state_.EnableListClick = false; }
    ~ListClickPause() { state_.EnableListClick = was_; }
    ListClickPause(const ListClickPause&) = delete;
    ListClickPause& operator=(const ListClickPause&) = delete;

private:
    EditorState& state_;
    bool was_;
};
