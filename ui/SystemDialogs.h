#pragma once
// Thin wrappers around the shared system dialogs: a folder, a colour, the window icon.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QColorDialog;
class QFileDialog;
class QWidget;

namespace basBrowseFolder {

// The folder dialog as BrowseForFolder shows it: folders only, opened on initialPath (the home
// folder when it is empty or gone), with the title; without a new-folder button unless allowed.
std::unique_ptr<QFileDialog> MakeFolderDialog(const QString& initialPath, QWidget* owner, const QString& title,
                                              bool allowNewFolder);

// The chosen folder, or "" when the user cancels.
QString BrowseForFolder(const QString& initialPath, QWidget* owner, const QString& title, bool allowNewFolder);

} // namespace basBrowseFolder

namespace basPubicSubs {

// The colour dialog opened on initial (0x00BBGGRR) with sixteen black custom colours.
std::unique_ptr<QColorDialog> MakeColorDialog(uint32_t initial, QWidget* owner);
// The chosen colour (pure black comes back as 0x010101, which the drawing keeps apart from
// "transparent"), or -1 when cancelled.
int32_t PickColor(uint32_t initial, QWidget* owner);

// Gives the window the program's own icon (the application's, else its main window's); without
// one the window keeps its own.
void SetFormIconFromFile(QWidget& form);

} // namespace basPubicSubs
