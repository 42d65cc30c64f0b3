/*
 * Runs one widget in two roles: a progress strip docked as a child of the main window, and a
 * topmost window showing a finished picture. viewOpen_ tells the roles apart for painting and
 * input, while IsFullScreenView in the shared editor state must also be set before a click or key
 * closes the view. Every way of closing goes through EndView, whose signal ends the loop in
 * ShowView. RunFullScreenView wraps this by composing the picture, hiding the editor and restoring
 * it afterwards.
 */
#include "ui/FrmFullScreen.h"

#include "platform/Rounding.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/FullScreen.h"
#include "render/SlidePreview.h"
#include "ui/Theme.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPainter>

FrmFullScreen::FrmFullScreen(EditorState& editor, AppEnvironment& env, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint), editor_(editor), env_(env)
{
    setObjectName(QStringLiteral("FrmFullScreen"));
    // Qt then does not clear the background, so paintEvent has to fill the whole rectangle in both
    // roles.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    basPubicSubs::ApplySystemFont(*this, env_);
}

FrmFullScreen::~FrmFullScreen()
{
    // Closed by its owner while it was the view: the flag must not stay set.
    if (viewOpen_)
        editor_.IsFullScreenView = false;
}

QPoint FrmFullScreen::StripPosition(QSize mainWindow)
{
    const int left = (mainWindow.width() - ProgressStrip::Width) / 2;
    // Half the spare height is enlarged by a tenth: 200 spare pixels put the top at 110 instead of
    // 100.
    const auto top = platform::RoundHalfEven((mainWindow.height() - ProgressStrip::Height) / 2.0 * 1.1);
    return {left, static_cast<int>(top)};
}

void FrmFullScreen::InitProgress(QWidget& mainWindow)
{
    // Changing the parent hides a widget, so show is needed again below. The final repaint draws
    // at once, without waiting for the event loop.
    setParent(&mainWindow, Qt::Widget);
    ::InitProgress(strip_);
    setFixedSize(ProgressStrip::Width, ProgressStrip::Height);
    move(StripPosition(mainWindow.size()));
    raise();
    show();
    repaint();
}

void FrmFullScreen::ShowProgress(float percent, const QString& caption)
{
    // The repaint is queued first so that the message loop inside the step shows the step's result.
    update();
    basPubicSubs::ShowProgress(strip_, percent, caption);
}

void FrmFullScreen::OpenView(const QImage& picture, const QRect& screen)
{
    picture_ = picture;
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    // Lifts the fixed size set by InitProgress, which would otherwise keep the window at strip
    // size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(screen);
    // Set before show, so that the first paint draws the picture and not the strip.
    viewOpen_ = true;
    show();
    raise();
    activateWindow();
    setFocus();
}

void FrmFullScreen::ShowView(const QImage& picture, const QRect& screen)
{
    OpenView(picture, screen);
    QEventLoop loop;
    connect(this, &FrmFullScreen::viewClosed, &loop, &QEventLoop::quit);
    // The view may already have closed while it was being shown. Its signal would then be past,
    // and the loop would never end.
    if (viewOpen_)
        loop.exec();
}

void FrmFullScreen::EndView()
{
    // A second call, such as a close after a click, stops here, so viewClosed is emitted once per
    // view.
    if (!viewOpen_)
        return;
    viewOpen_ = false;
    hide();
    picture_ = QImage();
    editor_.IsFullScreenView = false;
    emit viewClosed();
}

void FrmFullScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (viewOpen_) {
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, picture_);
        return;
    }
    p.fillRect(rect(), render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    if (strip_.Picture.isNull())
        return;
    p.drawImage(0, 0, strip_.Picture);
    if (strip_.LabelVisible) {
        p.setPen(render::QColorFromBgr(strip_.LabelColor));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, strip_.LblProgressBar);
    }
}

void FrmFullScreen::mousePressEvent(QMouseEvent* event)
{
    // A click on the strip during long work does nothing.
    if (editor_.IsFullScreenView && viewOpen_)
        EndView();
    event->accept();
}

void FrmFullScreen::keyPressEvent(QKeyEvent* event)
{
    if (editor_.IsFullScreenView && viewOpen_)
        EndView();
    event->accept();
}

void FrmFullScreen::closeEvent(QCloseEvent* event)
{
    // Without this, closing through the window manager would leave ShowView waiting.
    EndView();
    event->accept();
}

bool RunFullScreenView(AppModel& model, SlidePreviewSurfaces& surfaces, QWidget& editor, QSize canvas,
                       const QRect& screen)
{
    // Composed before the editor is hidden, so a null picture can return with nothing to restore.
    const QImage picture = ShowFullScreenPreview(model, surfaces, screen.size());
    if (picture.isNull())
        return false;
    // Has no parent, so hiding the editor does not hide the view with it.
    FrmFullScreen view(model.Editor, model.Env);
    editor.hide();
    view.ShowView(picture, screen);
    model.Editor.IsFullScreenView = false;
    EndFullScreenPreview(model, surfaces, canvas);
    editor.show();
    return true;
}
