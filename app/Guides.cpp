/*
 * Plays scripted demos that glide the cursor to a button, press it and glide on to a control. Run
 * chooses the script, Glide finds a control by name through hooks_.Find, and MoveCursorToPoint
 * walks the points of GlidePath. Abort can arrive while a wait handles events; aborted_ is then
 * checked before each move, wait and press, so the rest of the script runs out without moving the
 * cursor.
 */
#include "app/Guides.h"

#include "app/CursorMover.h"
#include "platform/Rounding.h"
#include "project/model/AppModel.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>

Guides::Guides(AppModel& model, CursorMover& mover, Hooks hooks) : model_(model), mover_(&mover), hooks_(std::move(hooks))
{
}

std::vector<QPoint> Guides::GlidePath(QPoint from, QPoint to)
{
    std::vector<QPoint> path;
    path.reserve(100);
    // Starting at 1 leaves out the starting point, and t = 1 at the end gives the target itself.
    // From x = 0 to 200 the steps are 2, 4 and so on up to 200.
    for (int k = 1; k <= 100; ++k) {
        const double t = k / 100.0;
        path.emplace_back(platform::RoundToInt32(from.x() + (to.x() - from.x()) * t),
                          platform::RoundToInt32(from.y() + (to.y() - from.y()) * t));
    }
    return path;
}

void Guides::Wait(int ms)
{
    if (!aborted_ && hooks_.Wait)
        hooks_.Wait(ms);
}

void Guides::MoveCursorToControl(QWidget* control)
{
    if (!control || aborted_)
        return;
    MoveCursorToPoint(control->mapToGlobal(control->rect().center()));
}

void Guides::MoveCursorToPoint(QPoint target)
{
    if (aborted_)
        return;
    // The path is fixed at the start, so a mouse moved by hand does not bend it. With 4 ms a
    // point, a glide waits about 400 ms in all.
    for (const QPoint& p : GlidePath(mover_->Pos(), target)) {
        if (aborted_)
            return;
        mover_->SetPos(p);
        Wait(4);
    }
}

void Guides::Glide(const QString& name)
{
    if (hooks_.Find)
        MoveCursorToControl(hooks_.Find(name));
}

void Guides::PressAndRelease(int index)
{
    Glide(QStringLiteral("PicBtn%1").arg(index));
    Wait(500);
    if (!aborted_ && hooks_.PressPanelButton)
        hooks_.PressPanelButton(index);
    Wait(500);
    // Unlike the press, the release is not skipped after an abort.
    if (hooks_.ReleaseCapture)
        hooks_.ReleaseCapture();
}

void Guides::Run(Demo demo)
{
    // A second demo started from an event during a wait is refused here.
    if (model_.Editor.IsBusy || running_)
        return;
    running_ = true;
    aborted_ = false;
    switch (demo) {
    case Demo::AddPhoto:
        PressAndRelease(1);
        Glide(QStringLiteral("PicBtn20"));
        break;
    case Demo::AddMusic:
        PressAndRelease(2);
        Glide(QStringLiteral("PicBtn25"));
        break;
    case Demo::AddLyric:
        PressAndRelease(7);
        Glide(QStringLiteral("PicBtn39"));
        break;
    case Demo::Background: {
        PressAndRelease(3);
        const int kind = model_.Settings.BackGroundSet.toInt();
        // The option names count from 0: kind 3 gives OptBK2, while kinds 0 and 1 both give
        // OptBK0.
        Glide(QStringLiteral("OptBK%1").arg(qMax(0, kind - 1)));
        Wait(500);
        if (kind == 1)
            Glide(QStringLiteral("LblSolidColor"));
        else if (kind == 2)
            Glide(QStringLiteral("LblBeginColor"));
        else if (kind == 3)
            Glide(QStringLiteral("PicBtn30"));
        break;
    }
    case Demo::Frame: {
        PressAndRelease(3);
        Glide(QStringLiteral("ListPicFrame"));
        auto* list = hooks_.Find ? qobject_cast<QListWidget*>(hooks_.Find(QStringLiteral("ListPicFrame"))) : nullptr;
        // With five rows this selects row 3; fewer than two rows would give a negative number.
        if (!aborted_ && list && list->count() >= 2)
            list->setCurrentRow(list->count() - 2); // the custom PNG frame entry
        Wait(500);
        Glide(QStringLiteral("PicBtn44"));
        break;
    }
    case Demo::Caption:
        PressAndRelease(4);
        Glide(QStringLiteral("TxtCaption"));
        break;
    case Demo::Headline:
        PressAndRelease(5);
        Glide(QStringLiteral("TxtHeadline"));
        break;
    case Demo::PhotoPos: {
        PressAndRelease(1);
        Glide(QStringLiteral("ComboPhotoScale"));
        Wait(500);
        auto* combo = hooks_.Find ? qobject_cast<QComboBox*>(hooks_.Find(QStringLiteral("ComboPhotoScale"))) : nullptr;
        if (!aborted_ && combo && combo->count() > 1)
            combo->setCurrentIndex(1);
        if (model_.Photos.NowI > 0) {
            Wait(500);
            if (!aborted_ && hooks_.PhotoShapeCentre)
                MoveCursorToPoint(hooks_.PhotoShapeCentre());
        }
        break;
    }
    case Demo::Build:
        Glide(QStringLiteral("PicBtn0"));
        break;
    }
    running_ = false;
}
