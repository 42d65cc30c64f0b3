/*
 * Provides what the panels have in common: the titled frame with a vertical body layout,
 * registered tool buttons, hover reset and list handling. A derived constructor adds its controls
 * to the body from top to bottom. Lists passed to WatchList send their events through eventFilter,
 * which turns Delete and dropped files into calls of the virtual hooks.
 */
#include "app/panels/PanelBase.h"

#include "app/MainContext.h"
#include "app/PicBtn.h"
#include "app/ToolBar.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const Captions[10] = {
    "编辑图片", "编辑背景音乐", "屏幕设置", "静态文字", "动态文字特效",
    "图片切换特效", "歌词", "片头或片尾", "屏幕保护信息", "其他屏保设置",
};

} // namespace

QString PanelBase::Caption(int index)
{
    // An index outside 0 to 9 gives an empty title instead of reading past the table.
    return index >= 0 && index < 10 ? QString::fromUtf8(Captions[index]) : QString();
}

PanelBase::PanelBase(MainContext& context, int index, QWidget* parent)
    : QGroupBox(Caption(index), parent), ctx_(context), index_(index), body_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("FraCT%1").arg(index));
    // Without tracking, Qt reports moves only while a mouse button is down, and the hover reset
    // would not run.
    setMouseTracking(true);
}

PicBtn* PanelBase::AddToolButton(int index, QBoxLayout* layout)
{
    // The panel is the Qt parent and deletes the button; the context is only told about it.
    auto* button = new PicBtn(index, index == 50 ? ToolBar::IconButtonPx : ToolBar::PanelButtonPx, this);
    layout->addWidget(button);
    ctx_.RegisterButton(button);
    return button;
}

QHBoxLayout* PanelBase::AddButtonRow(std::initializer_list<int> indices)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (int index : indices)
        AddToolButton(index, row);
    // The stretch takes the spare width and keeps the buttons together at the left.
    row->addStretch(1);
    body_->addLayout(row);
    return row;
}

void PanelBase::mouseMoveEvent(QMouseEvent* event)
{
    ctx_.ResetHover();
    QGroupBox::mouseMoveEvent(event);
}

void PanelBase::WatchList(QListWidget* list)
{
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DropOnly);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

bool PanelBase::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport receives the drops, the list itself the keys.
    auto* list = qobject_cast<QListWidget*>(watched);
    // A viewport is not a QListWidget itself, so its list is found through the parent.
    if (!list && watched->parent())
        list = qobject_cast<QListWidget*>(watched->parent());
    if (!list)
        return QGroupBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true consumes the key, so the list's own handling does not see it.
        if (watched == list && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            ListDeletePressed(list);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves both.
        // Drags without URLs go on to the default handling.
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // URLs that are not local files are skipped, so the hook can receive an empty list and
        // must cope with it.
        QStringList paths;
        if (drop->mimeData()->hasUrls())
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
        drop->acceptProposedAction();
        ListFilesDropped(list, paths);
        return true;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}
