/*
 * Picks one font for a window and its controls, and derives the text buttons' colours from the
 * system palette. ApplySystemFont reads three desktop fonts, lets ChooseSystemFont vote, then sets
 * font and background on the form and on the children ThemeOf recognises. Separately,
 * InitThemeColors derives the button colours and publishes them in one shared store, which
 * CurrentButtonColors reads and fills itself if it is still empty.
 */
#include "ui/Theme.h"

#include "platform/Rounding.h"
#include "render/ColorUtil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kHighlight = render::SysColorFlag | 13u;
constexpr uint32_t kButtonShadow = render::SysColorFlag | 16u;
constexpr uint32_t kWindowBackground = render::SysColorFlag | 5u;

// Which of three values the vote picks: the rules run in this order and a later match wins.
template <typename T>
T Vote(const T& menu, const T& message, const T& smallCaption)
{
    // The result leaves the message value only when the small caption equals the menu. Menu 9,
    // message 10 and small caption 9 give 9; three different values give the message's.
    T chosen = message;
    if (message == menu)
        chosen = message;
    if (message == smallCaption)
        chosen = message;
    if (smallCaption == menu)
        chosen = menu;
    return chosen;
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

template <typename F>
uint32_t MapChannels(uint32_t colour, F f)
{
    // f must return 0 to 255, or its result would spill into the next channel. The top byte of the
    // input is dropped.
    return f(Channel(colour, 0)) | (f(Channel(colour, 8)) << 8) | (f(Channel(colour, 16)) << 16);
}

double ScreenDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}

DesktopFont FromQFont(const QFont& font) { return {font.family(), basPubicSubs::FontPoints(font, ScreenDpi())}; }

enum class Backing { Unchanged, ButtonFace, WindowBackground };
enum class Kind { Skip, Themed };

// What the theming does to a control of this kind; labels first, since a label is also a frame.
std::pair<Kind, Backing> ThemeOf(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w))
        return {Kind::Themed, Backing::Unchanged};
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QComboBox*>(w))
        return {Kind::Themed, Backing::WindowBackground};
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return {Kind::Themed, Backing::ButtonFace};
    // A plain frame (not a scroll area, which are the views and editors above) or a bare picture box.
    if (w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject)
        return {Kind::Themed, Backing::ButtonFace};
    // Subclasses with their own meta object end here, TextButton among them: it keeps its own
    // colours and gets a new font only by inheriting it from its parent.
    return {Kind::Skip, Backing::Unchanged};
}

void SetBacking(QWidget& w, Backing backing)
{
    if (backing == Backing::Unchanged)
        return;
    const uint32_t colour = backing == Backing::ButtonFace ? render::SysColorButtonFace : kWindowBackground;
    QPalette pal = w.palette();
    // Window is the role behind ordinary widgets, Base the one that text editors and lists fill
    // with.
    pal.setColor(backing == Backing::ButtonFace ? QPalette::Window : QPalette::Base,
                 render::QColorFromBgr(render::TranslateColor(colour)));
    w.setPalette(pal);
}

void SetFace(QWidget& w, const SystemFontChoice& choice)
{
    QFont font = w.font();
    // An empty face cannot be set: the control keeps the face it has.
    if (!choice.Face.isEmpty())
        font.setFamily(choice.Face);
    // setPointSize needs a value above zero, which the clamp in ChooseSystemFont guarantees.
    font.setPointSize(choice.Size);
    w.setFont(font);
}

std::optional<ButtonColors>& Published()
{
    // Created on first call and empty until colours are set or first asked for.
    static std::optional<ButtonColors> colours;
    return colours;
}

ButtonColors FromCurrentPalette()
{
    return basGdiPlus::DeriveButtonColors(render::TranslateColor(kHighlight), render::TranslateColor(kButtonShadow),
                                          render::TranslateColor(render::SysColorButtonFace));
}

} // namespace

namespace basPubicSubs {

SystemFontChoice ChooseSystemFont(const DesktopFont& menu, const DesktopFont& message, const DesktopFont& smallCaption,
                                  bool isLargeDpi)
{
    SystemFontChoice choice;
    // Face and size are voted separately, so the resulting pair need not match any one of the
    // three fonts.
    choice.Face = Vote(menu.Face, message.Face, smallCaption.Face);
    int size = Vote(menu.Size, message.Size, smallCaption.Size);
    if (isLargeDpi)
        --size;
    // On a large-DPI screen a voted 8 drops to 7 and is raised to 8 again. An unknown size of 0
    // also ends at 8.
    choice.Size = std::clamp(size, 8, 11);
    return choice;
}

uint32_t TranslateSysColor(uint32_t colour) { return render::TranslateColor(colour); }

int FontPoints(const QFont& font, double dotsPerInch)
{
    // Qt reports -1 here for a font set in pixels, which is then converted: 16 pixels at 96 dots
    // per inch are 72 / 96 * 16 = 12 points. With neither size usable the result is 0.
    if (font.pointSizeF() > 0)
        return platform::RoundToInt32(font.pointSizeF());
    if (font.pixelSize() > 0 && dotsPerInch > 0)
        return platform::RoundToInt32(72.0 / dotsPerInch * font.pixelSize());
    return 0;
}

// Without a font registered for the named class, Qt returns the application's default font.
DesktopFont DesktopMenuFont() { return FromQFont(QApplication::font("QMenu")); }
DesktopFont DesktopMessageFont() { return FromQFont(QApplication::font("QMessageBox")); }
DesktopFont DesktopSmallCaptionFont() { return FromQFont(QFontDatabase::systemFont(QFontDatabase::TitleFont)); }

void ApplySystemFont(QWidget& form, AppEnvironment& env)
{
    const SystemFontChoice choice =
        ChooseSystemFont(DesktopMenuFont(), DesktopMessageFont(), DesktopSmallCaptionFont(), env.IsLargeDpi);
    SetFace(form, choice);
    SetBacking(form, Backing::ButtonFace);
    env.UiFontName = choice.Face;
    env.UiFontSize = choice.Size;
    // The search covers all levels below the form but only controls that exist now, so call this
    // after the form is built.
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const auto [kind, backing] = ThemeOf(child);
        if (kind == Kind::Skip)
            continue;
        SetBacking(*child, backing);
        SetFace(*child, choice);
    }
}

} // namespace basPubicSubs

namespace basGdiPlus {

ButtonColors DeriveButtonColors(uint32_t highlight, uint32_t buttonShadow, uint32_t buttonFace)
{
    ButtonColors c;
    const uint32_t hover = MapChannels(highlight, [](uint32_t v) {
        // Moves the channel halfway to white; ties go to the even number, so 120 gives 187.5 and
        // then 188, while 2 gives 128.5 and then 128.
        return static_cast<uint32_t>(platform::RoundHalfEven((v + 255) / 2.0));
    });
    c.BtnHoverFillColor = ColorToArgb(hover, 255);
    c.BtnActivePenColor = ColorToArgb(highlight, 255);
    c.BtnNormalPenColor = ColorToArgb(buttonShadow, 255);
    // The test stops the unsigned subtraction from wrapping below 12. A face channel of 240 gives
    // 228 here, 255 - 228 = 27 for the pressed text, and 252 for the normal fill.
    const uint32_t dark = MapChannels(buttonFace, [](uint32_t v) { return v >= 12 ? v - 12 : 0u; });
    c.BtnPressedTextColor = MapChannels(dark, [](uint32_t v) { return 255 - v; });
    c.BtnPressedFillColor = ColorToArgb(dark, 255);
    const uint32_t light = MapChannels(buttonFace, [](uint32_t v) { return std::min(v + 12, 255u); });
    c.BtnNormalFillColor = ColorToArgb(light, 255);
    return c;
}

void InitThemeColors(AppEnvironment& env)
{
    env.Buttons = FromCurrentPalette();
    // The environment and the shared store get the same values. Buttons read the store while
    // painting, so visible ones change at their next repaint.
    theme::SetCurrentButtonColors(env.Buttons);
}

} // namespace basGdiPlus

namespace theme {

const ButtonColors& CurrentButtonColors()
{
    auto& colours = Published();
    // Derived once and then kept: a later palette change shows only after SetCurrentButtonColors.
    // The returned reference points into the shared store, so it sees later updates.
    if (!colours)
        colours = FromCurrentPalette();
    return *colours;
}

void SetCurrentButtonColors(const ButtonColors& colours) { Published() = colours; }

uint32_t HighlightColor() { return render::TranslateColor(kHighlight); }

} // namespace theme
