/*
 * Sets up Qt's folder and colour dialogs and turns their outcome into plain values, and gives a
 * form the program's icon. A Make function returns a configured dialog that is not yet shown; its
 * Browse or Pick partner runs it modally and reports a cancel as "" or -1. The returned unique_ptr
 * owns the dialog, although it also has a parent widget.
 */
#include "ui/SystemDialogs.h"

#include "render/ColorUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace basBrowseFolder {

std::unique_ptr<QFileDialog> MakeFolderDialog(const QString& initialPath, QWidget* owner, const QString& title,
                                              bool allowNewFolder)
{
    // isDir() is false for a file as well as for a missing path, so both start at the home folder.
    const QString start = !initialPath.isEmpty() && QFileInfo(initialPath).isDir() ? initialPath : QDir::homePath();
    auto dialog = std::make_unique<QFileDialog>(owner, title, start);
    // Set before the button lookup below, which finds its child by object name in Qt's own widget
    // dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!allowNewFolder) {
        // Read-only also takes the folder creation out of the context menu.
        dialog->setOption(QFileDialog::ReadOnly, true);
        if (auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("newFolderButton")))
            button->hide();
    }
    dialog->setWindowModality(Qt::WindowModal);
    if (!initialPath.isEmpty() && QFileInfo(initialPath).isDir())
        dialog->selectFile(QDir(initialPath).absolutePath());
    return dialog;
}

QString BrowseForFolder(const QString& initialPath, QWidget* owner, const QString& title, bool allowNewFolder)
{
    auto dialog = MakeFolderDialog(initialPath, owner, title, allowNewFolder);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedFiles();
    // An accepted dialog can still name something that is not an existing folder; the caller then
    // gets the same "" as for a cancel.
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir())
        return QString();
    return QDir::toNativeSeparators(chosen.first());
}

} // namespace basBrowseFolder

namespace basPubicSubs {

std::unique_ptr<QColorDialog> MakeColorDialog(uint32_t initial, QWidget* owner)
{
    // A fresh table each time: nothing is kept between two choices.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::black));
    auto dialog = std::make_unique<QColorDialog>(render::QColorFromBgr(render::TranslateColor(initial)), owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

int32_t PickColor(uint32_t initial, QWidget* owner)
{
    auto dialog = MakeColorDialog(initial, owner);
    if (dialog->exec() != QDialog::Accepted)
        return -1;
    const uint32_t chosen = render::BgrFromQColor(dialog->selectedColor());
    // The cast keeps -1 free to mean cancelled as long as the colour's top byte is zero.
    return static_cast<int32_t>(chosen == 0 ? 0x010101u : chosen);
}

void SetFormIconFromFile(QWidget& form)
{
    // The program's icon is the application's, or else the one its main window shows.
    QIcon icon = QApplication::windowIcon();
    // Climbs from the parent upwards and stops at the first window that has an icon.
    for (const QWidget* owner = form.parentWidget(); icon.isNull() && owner; owner = owner->parentWidget())
        icon = owner->window()->windowIcon();
    if (!icon.isNull())
        form.setWindowIcon(icon);
}

} // namespace basPubicSubs
