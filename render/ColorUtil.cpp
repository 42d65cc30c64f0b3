#include "render/ColorUtil.h"

#include <QGuiApplication>
#include <QPalette>

namespace basGdiPlus {

uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

uint32_t ColorToArgb(uint32_t colour, uint32_t alpha)
{
    return MakeArgb(alpha, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace basGdiPlus

namespace render {

namespace {

struct SysColorRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    uint32_t fallback; // 0x00BBGGRR of the classic theme, used without an application palette
};

// Windows system colour indices and the palette roles that play their part here.
constexpr SysColorRole Roles[] = {
    {0, QPalette::Active, QPalette::Window, 0xC8C8C8},           // scroll bar
    {1, QPalette::Active, QPalette::Dark, 0x000000},             // desktop
    {2, QPalette::Active, QPalette::Highlight, 0xD1B499},        // active caption
    {3, QPalette::Inactive, QPalette::Highlight, 0xDBCDBF},      // inactive caption
    {4, QPalette::Active, QPalette::Window, 0xF0F0F0},           // menu
    {5, QPalette::Active, QPalette::Base, 0xFFFFFF},             // window
    {6, QPalette::Active, QPalette::Shadow, 0x646464},           // window frame
    {7, QPalette::Active, QPalette::WindowText, 0x000000},       // menu text
    {8, QPalette::Active, QPalette::Text, 0x000000},             // window text
    {9, QPalette::Active, QPalette::HighlightedText, 0x000000},  // caption text
    {10, QPalette::Active, QPalette::Mid, 0xB4B4B4},             // active border
    {11, QPalette::Inactive, QPalette::Mid, 0xFCF7F4},           // inactive border
    {12, QPalette::Active, QPalette::Dark, 0xABABAB},            // application workspace
    {13, QPalette::Active, QPalette::Highlight, 0xFF9933},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText, 0xFFFFFF}, // highlight text
    {15, QPalette::Active, QPalette::Button, 0xF0F0F0},          // button face
    {16, QPalette::Active, QPalette::Mid, 0xA0A0A0},             // button shadow
    {17, QPalette::Disabled, QPalette::Text, 0x6D6D6D},          // grey text
    {18, QPalette::Active, QPalette::ButtonText, 0x000000},      // button text
    {19, QPalette::Inactive, QPalette::WindowText, 0x544E43},    // inactive caption text
    {20, QPalette::Active, QPalette::Light, 0xFFFFFF},           // button highlight
    {21, QPalette::Active, QPalette::Shadow, 0x696969},          // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight, 0xE3E3E3},        // 3D light
    {23, QPalette::Active, QPalette::ToolTipText, 0x000000},     // tool-tip text
    {24, QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},     // tool-tip back
    {26, QPalette::Active, QPalette::Link, 0xCC6600},            // hot-track
    {27, QPalette::Active, QPalette::Highlight, 0xEAD1B9},       // active caption gradient
    {28, QPalette::Inactive, QPalette::Highlight, 0xF2E4D7},     // inactive caption gradient
    {29, QPalette::Active, QPalette::Highlight, 0xFF9933},       // menu highlight
    {30, QPalette::Active, QPalette::Window, 0xF0F0F0},          // menu bar
};

} // namespace

uint32_t SystemColor(int index)
{
    for (const SysColorRole& r : Roles) {
        if (r.index != index)
            continue;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return r.fallback;
        return BgrFromQColor(QGuiApplication::palette().color(r.group, r.role));
    }
    return 0; // indices without a colour read as black, as GetSysColor answers
}

uint32_t TranslateColor(uint32_t colour)
{
    if ((colour & SysColorFlag) == 0)
        return colour;
    return SystemColor(static_cast<int>(colour & ~SysColorFlag));
}

} // namespace render
