#pragma once
// The photo frame choice on the model: the list's items, reading a package frame, the test frame
// or the user's PNG file into FrameFileBytes, and the frame rendered at the canvas size.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

struct AppModel;

namespace photoframe {

// Loads the frame picture (PNG bytes at the canvas size) into the effect engine's frame texture.
using FrameTextureFn = std::function<void(const QByteArray& framePng)>;

// The items of ListPicFrame: "无", the packages' frames (or "测试用相框"), the custom item and
// "更多相框下载...".
QStringList FrameListItems(const AppModel& model, bool usePackages);
inline const QString kNoFrame = QStringLiteral("无");
inline const QString kTestFrame = QStringLiteral("测试用相框");
inline const QString kCustomFrame = QStringLiteral("自定义 PNG 相框...");
inline const QString kMoreFrames = QStringLiteral("更多相框下载...");

// No frame: number 0, no path, no bytes.
void ClearFrame(AppModel& model);

// Frame n of the merged package list into FrameFileBytes; false (nothing changed) when the
// package cannot be read for the frame's whole size.
bool ReadPackageFrame(AppModel& model, int n);
// The resource package's "TESTFRAME.PNG" into FrameFileBytes; false when there is none.
bool ReadTestFrame(AppModel& model);
// Whether path names an existing file whose content is PNG.
bool IsPngFile(const QString& path);
// The user's PNG file into FrameFileBytes, re-encoded when it is too large to pack; false
// (nothing changed) when it cannot be read.
bool LoadUserFrameFile(AppModel& model, const QString& path);

// FrmMain.PrepareFrameImage: FramePngBytes from the frame drawn at the canvas' size; with
// withTexture and a ready device also the frame texture.
void PrepareFrameImage(AppModel& model, const QImage& canvas, bool withTexture, const FrameTextureFn& texture);

// What a click of the frame list asks of the window.
struct FrameClick {
    bool Handled = false;              // false: the click did nothing at all
    bool CustomControlsVisible = false; // LblPicFrame and PicBtn(44)
    bool Redraw = false;
    bool ShowNotice = false;            // the new-version notice, after the click
};
// FrmMain.ListPicFrame_Click for the selected index of a list of count items.
FrameClick ChooseFrameItem(AppModel& model, int index, int count, const QImage& canvas, const FrameTextureFn& texture);

// FrmMain.SetCustomPngFrame: a path of 7 characters or fewer (cancelled) answers Cancelled and
// changes nothing (the caller clears the frame); a path that is not a PNG by name and content
// answers Refused; otherwise the frame is set and the preview is to be redrawn.
enum class CustomFrameResult { Cancelled, Refused, Set };
CustomFrameResult SetCustomPngFrame(AppModel& model, const QString& path, const QImage& canvas,
                                    const FrameTextureFn& texture);

} // namespace photoframe
