/*
 * Implements the prompter with Qt: message boxes, file dialogs, and opening a path or address with
 * the desktop. Small mapping functions turn the platform's buttons and icons into Qt's and the
 * pressed button back into a platform result. Both file dialogs share Prepare and then set their
 * own modes. Messages and file dialogs are built on the stack over parent_ and block in exec()
 * until the user answers; a cancelled file dialog gives an empty result.
 */
#include "ui/QtPrompter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

QMessageBox::StandardButtons ButtonsOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the cases above; the box still gets a button to close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

MsgResult ResultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    // Covers the Cancel button and any other value exec() may return.
    default: return MsgResult::Cancel;
    }
}

void Prepare(QFileDialog& dialog, const platform::FileDialogRequest& request)
{
    // Forces Qt's own file dialog in place of the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title);
    // The filter is one string with ";;" between entries, so "A (*.a);;B (*.b)" becomes two
    // filters. Empty fields of the request are skipped and leave the dialog's defaults.
    if (!request.filter.isEmpty())
        dialog.setNameFilters(request.filter.split(";;"));
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    // This comes after setDirectory because a bare file name is taken relative to the folder the
    // dialog is in.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
}

} // namespace

MsgResult QtPrompter::Message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    // The program's texts break lines with a lone CR; the box needs LF.
    QString shown = text;
    // CR LF pairs go first; otherwise each would turn into two line feeds and show a blank line.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(IconOf(icon), title, shown, ButtonsOf(buttons), parent_);
    return ResultOf(box.exec());
}

QStringList QtPrompter::OpenFiles(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(parent_);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompter::SaveFile(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(parent_);
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The callers ask their own replace question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool QtPrompter::OpenWithDesktop(const QString& pathOrUrl)
{
    // An absolute path must go through fromLocalFile: parsed as a URL, the drive letter in
    // "C:/a.htm" would be read as a scheme.
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}
