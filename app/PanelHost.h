#pragma once
// What the settings and text panels ask of the main window besides MainContext: the canvas size,
// the pickers and dialogs, and the frame texture of the effect previews.
#include "app/Choosers.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The canvas' drawing area (PicDst's inner size).
    virtual QSize CanvasSize() const = 0;
    // The colour dialog seeded with initial (0x00BBGGRR); -1 when cancelled.
    virtual int32_t PickColor(uint32_t initial) = 0;
    // The open-file dialog with its preview; "" when cancelled.
    virtual QString ChooseFile(const choosers::FileChooserRequest& request) = 0;
    // The folder browser; "" when cancelled.
    virtual QString BrowseForFolder(const QString& start, const QString& title) = 0;
    // The new-version notice, modal.
    virtual void ShowNewVersionNotice() = 0;
    // Loads the frame picture (PNG at the canvas size) as the effect previews' frame texture.
    virtual void CreateFrameTexture(const QByteArray& framePng) = 0;
    // The text-style dialog for slot n, modal.
    virtual void ShowTextStyleDialog(int slot) = 0;
    // Tool button 50 painted again (it shows the custom icon).
    virtual void RepaintIconButton() = 0;
};
