/*
 * Edits one text style in a working copy and stores it in the model only after the dialog is
 * accepted. The constructor builds the lists and colour swatches and connects them before
 * Form_Load fills them, so loading passes through the same handlers as user input. List selections
 * write into copy_ directly, while swatch clicks arrive through eventFilter and PickInto. Run owns
 * the whole sequence: it shows the dialog, takes the copy, destroys the window and then stores the
 * slot.
 */
#include "ui/FrmFont.h"

#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "ui/DialogSizing.h"
#include "ui/ListRoutines.h"
#include "ui/SystemDialogs.h"
#include "ui/TextButton.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// Converts design units to pixels at 15 units each. Integer division drops the remainder, so a
// width of 700 becomes 46.
QRect Px(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

QListWidget* MakeList(QWidget* parent, const QRect& rect, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(rect);
    list->addItems(items);
    return list;
}

QLabel* MakeHeading(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left / 15, top / 15);
    return label;
}

} // namespace

FrmFont::FrmFont(AppModel& model, int slot, ColorPicker picker, QWidget* parent)
    : QDialog(parent), model_(model), slot_(slot), picker_(std::move(picker))
{
    // An empty std::function throws when called, so a missing picker is replaced here and PickInto
    // can call picker_ without a check.
    if (!picker_)
        picker_ = [](uint32_t initial, QWidget* owner) -> int64_t { return basPubicSubs::PickColor(initial, owner); };
    setWindowTitle(QStringLiteral("选择字体风格"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    Label1[0] = MakeHeading(this, QStringLiteral("字体"), 510, 450);
    Label1[1] = MakeHeading(this, QStringLiteral("大小"), 2595, 450);
    Label1[2] = MakeHeading(this, QStringLiteral("对齐"), 3630, 450);
    Label1[3] = MakeHeading(this, QStringLiteral("填充"), 5130, 450);
    Label1[4] = MakeHeading(this, QStringLiteral("字边"), 7215, 450);
    // This heading sits in Style, not Label1. Elements 1 to 4 of Style stay null, so code that
    // walks the array must test each pointer.
    Style[5] = MakeHeading(this, QStringLiteral("字型"), 8220, 450);
    Label1[5] = MakeHeading(this, QStringLiteral("字体色"), 5175, 2595);
    Label1[6] = MakeHeading(this, QStringLiteral("渐变色"), 6075, 2595);
    Style[0] = MakeHeading(this, QStringLiteral("边框色"), 6975, 2595);

    ListName = MakeList(this, Px(510, 780, 1800, 2445), model_.Env.InstalledFonts);
    ListSize = MakeList(this, Px(2610, 780, 700, 2445), fontdialog::SizeItems(slot_));
    ListAlign = MakeList(this, Px(3615, 780, 1200, 2445), fontdialog::AlignItems());
    ListPattern = MakeList(this, Px(5130, 780, 1800, 1500), fontdialog::PatternItems(slot_));
    ListBorderSize = MakeList(this, Px(7230, 780, 700, 1500), fontdialog::BorderSizeItems());
    ListStyle = MakeList(this, Px(8235, 780, 1200, 1500), fontdialog::StyleItems());

    auto swatch = [this](const QRect& rect, const QString& tip) {
        auto* l = new QLabel(this);
        l->setGeometry(rect);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        l->setToolTip(tip);
        // A QLabel has no click signal, so this object watches the label's mouse events in
        // eventFilter.
        l->installEventFilter(this);
        return l;
    };
    LblStartColor = swatch(Px(5190, 2925, 450, 250), QStringLiteral("点击选择字体颜色"));
    LblEndColor = swatch(Px(6075, 2925, 450, 250), QStringLiteral("点击选择字体渐变颜色"));
    LblBorderColor = swatch(Px(6975, 2925, 450, 250), QStringLiteral("点击选择字体边框颜色"));

    LblBtn[0] = new TextButton(QStringLiteral(" 确定 "), this);
    LblBtn[0]->PlaceCaptionAt(QPoint(8745 / 15, 3225 / 15));
    LblBtn[0]->SetDefault(true);
    connect(LblBtn[0], &TextButton::clicked, this, &QDialog::accept);

    // Each list writes its value into the working copy when its selection changes, by the user
    // or by the load step. Only a selection counts: a list taking the focus moves its current row
    // onto the first item without selecting it, which must not pick that item.
    auto onSelect = [this](QListWidget* list, std::function<void(int)> write) {
        // The list and the writer are captured by value, because onSelect's parameters are gone by
        // the time the signal fires.
        connect(list, &QListWidget::itemSelectionChanged, this, [list, write] {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            if (!selected.isEmpty())
                write(list->row(selected.first()));
        });
    };
    onSelect(ListName, [this](int row) { copy_.Name = ListName->item(row)->text(); });
    onSelect(ListSize, [this](int row) { copy_.Size = ListSize->item(row)->text().toInt(); });
    onSelect(ListAlign, [this](int row) { copy_.Align = row; });
    // Pattern rows depend on the slot, so the row is translated to the stored value. Alignment,
    // border width and style store the row number itself.
    onSelect(ListPattern, [this](int row) { copy_.Pattern = fontdialog::PatternValueOfRow(slot_, row); });
    onSelect(ListBorderSize, [this](int row) { copy_.BorderWidth = row; });
    onSelect(ListStyle, [this](int row) { copy_.Style = row; });

    Form_Load();
}

void FrmFont::Form_Load()
{
    basPubicSubs::ApplySystemFont(*this, model_.Env);
    basPubicSubs::SetFormIconFromFile(*this);
    // The copy must be loaded before any row is selected, since each selection writes straight
    // back into it.
    copy_ = basPubicSubs::LoadFontSlot(model_.Styles, slot_);

    // A value without an item selects nothing and so stays as it is.
    auto select = [](QListWidget* list, int row) {
        // Row -1 clears the selection, and the handlers ignore an empty selection. With three
        // items, a stored value of 5 selects nothing and copy_ keeps the 5.
        list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
    };
    select(ListName, basPubicSubs::ListFindText(ListName, copy_.Name, true));
    select(ListSize, basPubicSubs::ListFindText(ListSize, QString::number(copy_.Size), true));
    select(ListAlign, copy_.Align);
    select(ListPattern, fontdialog::PatternRowOfValue(slot_, copy_.Pattern));
    select(ListBorderSize, copy_.BorderWidth);
    select(ListStyle, copy_.Style);

    SetSwatch(LblStartColor, copy_.StartColor);
    SetSwatch(LblEndColor, copy_.EndColor);
    SetSwatch(LblBorderColor, copy_.BorderColor);

    // The slot decides which controls can be used. Disabled ones still show their values, and
    // those values are stored again unchanged on acceptance.
    const fontdialog::EnabledControls e = fontdialog::EnabledFor(slot_);
    ListName->setEnabled(e.Name);
    ListSize->setEnabled(e.Size);
    ListAlign->setEnabled(e.Align);
    ListPattern->setEnabled(e.Pattern);
    ListBorderSize->setEnabled(e.BorderSize);
    ListStyle->setEnabled(e.Style);
    LblStartColor->setEnabled(e.StartColor);
    LblEndColor->setEnabled(e.EndColor);
    LblBorderColor->setEnabled(e.BorderColor);
    // Gives 661 by 222 pixels: 9915 / 15, and 3780 / 15 less 30.
    FixDialogSize(*this, QSize(9915 / 15, 3780 / 15 - 30)); // the design's outer size less its title bar
}

// The palette is also where PickInto reads the current colour back, so the swatch and its field
// must be changed together. The disabled group is set as well, so a swatch that cannot be clicked
// still shows its colour.
void FrmFont::SetSwatch(QLabel* swatch, uint32_t colour)
{
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, render::QColorFromBgr(colour));
    pal.setColor(QPalette::Disabled, QPalette::Window, render::QColorFromBgr(colour));
    swatch->setPalette(pal);
}

// Acts on the release of the left button, and only while the pointer is still inside the swatch,
// so dragging off cancels the click. The enabled test is needed because a filter sees events
// before the label itself can refuse them. A handled release goes no further.
bool FrmFont::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* swatch = qobject_cast<QLabel*>(watched);
        if (swatch && swatch->isEnabled() && swatch->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            if (swatch == LblStartColor)
                PickInto(swatch, copy_.StartColor);
            else if (swatch == LblEndColor)
                PickInto(swatch, copy_.EndColor);
            else if (swatch == LblBorderColor)
                PickInto(swatch, copy_.BorderColor);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The field is a reference into copy_, so the chosen colour lands in the working copy and not in
// the model.
void FrmFont::PickInto(QLabel* swatch, uint32_t& field)
{
    const QColor shown = swatch->palette().color(QPalette::Window);
    // Packs the colour with red in the low byte: red 255, green 128, blue 0 becomes 0x000080FF.
    const uint32_t initial = static_cast<uint32_t>(shown.red()) | (static_cast<uint32_t>(shown.green()) << 8) |
                             (static_cast<uint32_t>(shown.blue()) << 16);
    const int64_t chosen = picker_(initial, this);
    // A negative result means cancelled and leaves both field and swatch alone. The 64-bit type
    // keeps -1 apart from every 32-bit colour.
    if (chosen < 0)
        return;
    field = static_cast<uint32_t>(chosen) & 0x00FFFFFFu;
    SetSwatch(swatch, field);
}

FontDialogResult FrmFont::Run(AppModel& model, QWidget* parent, ColorPicker picker)
{
    // The slot is read once, so the dialog and the store below work on the same style.
    const int slot = model.Styles.FontDialogSlot;
    FontWorkingCopy chosen;
    {
        FrmFont dialog(model, slot, std::move(picker), parent);
        // The empty result has both flags false, and the model's style is left as it was.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        chosen = dialog.WorkingCopy();
    }
    // Stored once the dialog is gone.
    FontDialogResult result;
    // Must be read before StoreFontSlot, or the comparison below would find no difference. A new
    // size or colour alone does not set HeadlineFontChanged.
    const QString headlineFontBefore = model.Styles.fFontName.Value(HeadlineSlot);
    basPubicSubs::StoreFontSlot(model, slot, chosen);
    result.Stored = true;
    result.HeadlineFontChanged = slot == HeadlineSlot && model.Styles.fFontName.Value(HeadlineSlot) != headlineFontBefore;
    return result;
}
