/*
 * Paints a text button and runs its mouse and keyboard handling. Input events go from the button
 * to one TextButtonProtocol per window, which decides which button looks hovered or pressed and
 * calls back into Paint. Mouse and keyboard clicks both end in Release, which resets that shared
 * state before it emits clicked(), since the receiver may delete the window. The protocol also
 * filters the window's own events, to clear a hover and to send Enter to the default button.
 */
#include "ui/TextButton.h"

#include "render/ColorUtil.h"
#include "render/RoundRect.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

constexpr uint32_t kHighlightText = render::SysColorFlag | 14u;

double Dpi(const QWidget* w)
{
    if (const QScreen* s = w->screen())
        return s->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

// The hot button and the skip flag of one window, kept as a child object of that window.
class TextButtonProtocol : public QObject {
public:
    // As a child of the window the object is deleted with it. Mouse tracking makes the window
    // receive moves with no button held, which ClearHot depends on.
    explicit TextButtonProtocol(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("TextButtonProtocol"));
        window->setMouseTracking(true);
        window->installEventFilter(this);
    }

    // Finds the window's protocol object by its name, or creates it on first use, so that the
    // buttons of one window share their state. A button that is itself the window gets null, and
    // callers must handle that.
    static TextButtonProtocol* Of(TextButton* button)
    {
        QWidget* w = button->window();
        if (w == button)
            return nullptr;
        if (auto* p = w->findChild<TextButtonProtocol*>(QStringLiteral("TextButtonProtocol"), Qt::FindDirectChildrenOnly))
            return p;
        return new TextButtonProtocol(w);
    }

    void Press(TextButton* b)
    {
        b->Paint(TextButton::Pressed);
        hot_ = b;
    }

    void Move(TextButton* b)
    {
        // This also covers a pressed button being dragged, which is hot and so keeps its pressed
        // look.
        if (hot_ == b)
            return;
        // After a click on a button the hot button is null and the flag is set: the next move over
        // the button only clears the flag, and the one after that paints it hover.
        if (skip_) {
            skip_ = false;
            return;
        }
        if (hot_)
            hot_->Paint(TextButton::Normal);
        b->Paint(TextButton::Hover);
        hot_ = b;
    }

    void Release(TextButton* b)
    {
        b->Paint(TextButton::Normal);
        hot_ = nullptr;
        skip_ = true;
    }

    void LeaveHover(TextButton* b)
    {
        // A pressed button stays pressed when the pointer leaves, because its release is still to
        // come.
        if (hot_ == b && b->State() == TextButton::Hover) {
            b->Paint(TextButton::Normal);
            hot_ = nullptr;
        }
    }

    void ClearHot()
    {
        if (hot_ && hot_->State() != TextButton::Pressed) {
            hot_->Paint(TextButton::Normal);
            hot_ = nullptr;
        }
    }

protected:
    // A key press arrives here when the window has the focus or when the focused child left the
    // key unhandled. Returning false lets the window process the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::MouseMove) {
            ClearHot();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter with Ctrl, Alt or Meta is left to the window; Shift and the keypad are let
            // through.
            if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
                return false;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (TextButton* target = DefaultButton()) {
                    // As a click would: the box being typed in loses the focus first, so that
                    // its check runs before the button's action reads it.
                    target->setFocus(Qt::OtherFocusReason);
                    target->Click();
                    // The action may have deleted the window and this object with it, so no member
                    // is touched after Click.
                    return true;
                }
            }
        }
        return false;
    }

private:
    // A default button that is hidden or disabled is passed over; with no match Enter goes on to
    // the window.
    TextButton* DefaultButton() const
    {
        for (TextButton* b : window_->findChildren<TextButton*>())
            if (b->IsDefault() && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }

    QWidget* window_;
    // QPointer turns null when the button is deleted, so a hot button may disappear between two
    // events.
    QPointer<TextButton> hot_;
    bool skip_ = false;
};

TextButton::TextButton(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    // Without tracking, moves would arrive only while a mouse button is held, and no hover would
    // show.
    setMouseTracking(true);
    FitToCaption();
}

void TextButton::SetCaption(const QString& caption)
{
    caption_ = caption;
    FitToCaption();
    update();
}

void TextButton::SetDefault(bool isDefault) { default_ = isDefault; }

int TextButton::Padding() const { return basPubicSubs::FontPoints(font(), Dpi(this)) <= 10 ? 4 : 6; }

int TextButton::Corner() const { return basPubicSubs::FontPoints(font(), Dpi(this)) <= 10 ? 4 : 5; }

QPoint TextButton::CaptionOffset() const
{
    const int p = Padding();
    return {2 * p, p * 3 / 2};
}

void TextButton::PlaceCaptionAt(QPoint pos) { move(pos - CaptionOffset()); }

// Twice the caption offset is added around the text: a caption 40 wide and 15 high with padding 4
// gives 40 + 16 = 56 by 15 + 12 = 27.
QSize TextButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int p = Padding();
    return {fm.horizontalAdvance(caption_) + 4 * p, fm.height() + p * 3};
}

void TextButton::FitToCaption()
{
    setFixedSize(sizeHint());
    // Recorded with the size because changeEvent needs the old offset when the font, and with it
    // CaptionOffset(), has already changed.
    fittedOffset_ = CaptionOffset();
    updateGeometry();
}

TextButton::Look TextButton::LookOf(PaintState state)
{
    const ButtonColors& c = theme::CurrentButtonColors();
    switch (state) {
    case Hover:
        return {render::QColorFromBgr(render::TranslateColor(kHighlightText)), QColor::fromRgba(c.BtnHoverFillColor),
                QColor::fromRgba(c.BtnActivePenColor)};
    case Pressed:
        // The pressed text colour is stored as 0x00BBGGRR, unlike the fills and pens, which are
        // ARGB, hence the different conversion.
        return {render::QColorFromBgr(c.BtnPressedTextColor), QColor::fromRgba(c.BtnPressedFillColor),
                QColor::fromRgba(c.BtnActivePenColor)};
    case Normal:
        break;
    }
    return {QColor(Qt::black), QColor::fromRgba(c.BtnNormalFillColor), QColor::fromRgba(c.BtnNormalPenColor)};
}

void TextButton::Paint(PaintState state)
{
    state_ = state;
    update();
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The corners outside the rounded shape show the button face, the window's own colour.
    painter.fillRect(rect(), render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    const Look look = LookOf(state_);
    basGdiPlus::DrawRoundRect(painter, Corner(), 0, 0, width(), height(), look.Outline.rgba(), look.Fill.rgba(), 1);
    painter.setFont(font());
    painter.setPen(isEnabled() ? look.Text : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics fm(font());
    const QPoint at = CaptionOffset();
    // drawText takes the baseline, so the ascent is added to the caption's top.
    painter.drawText(at.x(), at.y() + fm.ascent(), caption_);
    if (hasFocus()) {
        QPen dots(look.Outline, 1, Qt::DotLine);
        painter.setPen(dots);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The outline ends one pixel beyond the rectangle's width and height, so -4 leaves the
        // same 3 pixel margin as on the left and top.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TextButton::mousePressEvent(QMouseEvent* event)
{
    if (auto* p = TextButtonProtocol::Of(this))
        p->Press(this);
    else
        Paint(Pressed);
    event->accept();
}

void TextButton::mouseMoveEvent(QMouseEvent* event)
{
    if (auto* p = TextButtonProtocol::Of(this))
        p->Move(this);
    // An accepted move does not travel on to the window, where the filter would clear the hover
    // just painted.
    event->accept();
}

void TextButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Release();
}

void TextButton::Release()
{
    if (auto* p = TextButtonProtocol::Of(this))
        p->Release(this);
    else
        Paint(Normal);
    // Last: the action may close and delete the window.
    emit clicked();
}

// Both paints only schedule an update and Release follows at once, so the pressed look is normally
// not seen. A keyboard click sets the skip flag too.
void TextButton::Click()
{
    if (auto* p = TextButtonProtocol::Of(this))
        p->Press(this);
    Release();
}

void TextButton::leaveEvent(QEvent* event)
{
    if (auto* p = TextButtonProtocol::Of(this))
        p->LeaveHover(this);
    QWidget::leaveEvent(event);
}

void TextButton::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Click();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void TextButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The box grows or shrinks around the caption, which keeps its place.
        const QPoint captionAt = pos() + fittedOffset_;
        FitToCaption();
        // Going from padding 4 to 6, a box at (92, 44) has its caption at (100, 50); the new
        // offset (12, 9) moves the box to (88, 41).
        move(captionAt - fittedOffset_);
    }
    QWidget::changeEvent(event);
}

void TextButton::showEvent(QShowEvent* event)
{
    // Called for its side effect: the window's filter must exist before the first mouse event, so
    // that Enter reaches the default button from the start.
    TextButtonProtocol::Of(this);
    QWidget::showEvent(event);
}
