/*
 * Builds the fourteen main buttons, ten in the top row and four in the left column, and keeps a
 * table of tool buttons by index. A button enters the table through Register, which also passes
 * its mouse signals on to the CommandDispatcher. DrawToolButton is the one place that sets a face,
 * and it records the state it painted for PaintedState. One index links a button with its caption,
 * label, face and command.
 */
#include "app/ToolBar.h"

#include "app/CommandDispatcher.h"
#include "app/PicBtn.h"
#include "app/ToolButtonFace.h"
#include "project/model/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Ordered by button index and not by place on screen: entry 0 belongs to the last button of the
// left column.
const char* const Captions[14] = {"创建屏保", "编辑图片", "编辑音乐", "设置背景", "静态文字",
                                  "动态文字", "切换特效", "设置歌词", "片头片尾", "屏保信息",
                                  "其他设定", "预览屏保", "打开配置", "保存配置"};

} // namespace

ToolBar::ToolBar(AppModel& model, CommandDispatcher& dispatcher, QWidget* topRowParent, QWidget* leftColumnParent)
    : QObject(topRowParent), model_(model), dispatcher_(dispatcher), topRow_(topRowParent), leftColumn_(leftColumnParent)
{
    // The bar's background and the captions belong to the window's background: a move there must
    // reach the window (which takes the hover off), and without tracking Qt drops it here.
    topRow_->setMouseTracking(true);
    leftColumn_->setMouseTracking(true);
    auto* row = new QHBoxLayout(topRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // MakeMainButton returns the button, but the layout needs the cell around it, hence
    // parentWidget().
    for (int i = 1; i <= 10; ++i)
        row->addWidget(MakeMainButton(i, topRow_)->parentWidget());
    row->addStretch(1);
    banner_ = new QLabel(topRow_);
    banner_->setObjectName(QStringLiteral("PicCopyRight"));
    banner_->setFixedSize(200, MainButtonPx);
    row->addWidget(banner_);

    auto* column = new QVBoxLayout(leftColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Top to bottom: open, save, preview, create. With 1 to 10 above, each index from 0 to 13 is
    // made once.
    for (int i : {12, 13, 11, 0})
        column->addWidget(MakeMainButton(i, leftColumn_)->parentWidget());
    column->addStretch(1);
}

PicBtn* ToolBar::MakeMainButton(int index, QWidget* parent)
{
    // A cell of the button with its caption label under it.
    auto* cell = new QWidget(parent);
    cell->setMouseTracking(true);
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* button = new PicBtn(index, MainButtonPx, cell);
    auto* label = new QLabel(QString::fromUtf8(Captions[index]), cell);
    label->setObjectName(QStringLiteral("Label5_%1").arg(index));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setMouseTracking(true);
    v->addWidget(button, 0, Qt::AlignHCenter);
    v->addWidget(label);
    labels_[static_cast<size_t>(index)] = label;
    Register(button);
    return button;
}

// A button with an index outside the table is neither stored nor connected. A second one with the
// same index takes over the table entry, while the first one's signals stay connected.
void ToolBar::Register(PicBtn* button)
{
    const int index = button->Index();
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return;
    buttons_[static_cast<size_t>(index)] = button;
    connect(button, &PicBtn::MouseDown, this, [this](int i) { dispatcher_.MouseDown(i); });
    connect(button, &PicBtn::MouseMove, this, [this](int i) { dispatcher_.MouseMove(i); });
    connect(button, &PicBtn::MouseUp, this, [this](int i) { dispatcher_.MouseUp(i); });
}

PicBtn* ToolBar::Button(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)] : nullptr;
}

QLabel* ToolBar::Label5(int index) const
{
    return index >= 0 && index < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(index)] : nullptr;
}

// The answer 0 for an index outside the table cannot be told from a recorded state of 0.
int ToolBar::PaintedState(int index) const
{
    return index >= 0 && index < static_cast<int>(painted_.size()) ? painted_[static_cast<size_t>(index)] : 0;
}

void ToolBar::DrawToolButton(int index, int state)
{
    // An index without a registered button is skipped and its state is not recorded, so callers
    // may loop over ranges with gaps.
    PicBtn* button = Button(index);
    if (!button)
        return;
    painted_[static_cast<size_t>(index)] = state;
    button->SetFace(DrawToolButtonFace(model_, index, state, button->InnerSize(), programIcon_));
}

void ToolBar::PaintToolButtonsAndBanner()
{
    // Only the main buttons can come out pressed here, and at most one of them, the selected one.
    for (int i = 0; i <= 13; ++i)
        DrawToolButton(i, i == model_.Editor.SelectedToolButton ? CommandDispatcher::Pressed : CommandDispatcher::Normal);
    // These are drawn as normal whatever state they showed before; 14 to 17 are not repainted by
    // this function.
    for (int i = 18; i <= 44; ++i)
        DrawToolButton(i, CommandDispatcher::Normal);
    // Drawn at the label's fixed size, so the picture needs no scaling.
    banner_->setPixmap(QPixmap::fromImage(DrawBanner(model_, banner_->size())));
}
