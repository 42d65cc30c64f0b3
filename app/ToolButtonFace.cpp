/*
 * Renders tool-button faces and the banner into QImages. A button face is built in layers: the
 * background, then the rounded rectangle of its state, then either the icon of button 50 or the
 * numbered package image. The model is only read and each call returns a new image, so the
 * functions need no order between them.
 */
#include "app/ToolButtonFace.h"

#include "project/PackValues.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/RoundRect.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>

namespace {

QColor ButtonFace() { return render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)); }

void RoundRect(QPainter& p, QSize inner, int radius, uint32_t pen, uint32_t fill)
{
    basGdiPlus::DrawRoundRect(p, radius, 0, 0, inner.width(), inner.height(), pen, fill, 1);
}

} // namespace

QImage DrawToolButtonFace(const AppModel& model, int index, int state, QSize inner, const QImage& programIcon)
{
    // An empty size becomes 1 by 1, because a QImage without pixels is null and cannot be painted
    // on.
    QImage face(inner.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    face.fill(ButtonFace());
    const ButtonColors& c = model.Env.Buttons;
    // A face 41 pixels wide gets radius 6, one of 40 gets 4.
    const int radius = inner.width() > 40 ? 6 : 4;
    {
        // The block ends this painter before another is opened on the same image; a QImage takes
        // one active painter at a time.
        QPainter p(&face);
        // Below index 18 the normal state draws no rectangle, so those buttons lie flat until
        // hovered or pressed.
        if (state == 1)
            RoundRect(p, inner, radius, c.BtnActivePenColor, c.BtnHoverFillColor);
        else if (state == 2)
            RoundRect(p, inner, radius, c.BtnActivePenColor, c.BtnPressedFillColor);
        else if (state == 0 && index >= 18)
            RoundRect(p, inner, radius, c.BtnNormalPenColor, c.BtnNormalFillColor);
    }
    if (index == 50) {
        const QString custom = model.Env.AppDir + QStringLiteral("Temp/icofinal.ico");
        QImage icon;
        if (model.Editor.UseCustomIcon && QFileInfo::exists(custom))
            icon = QIcon(custom).pixmap(32, 32).toImage();
        // An icon file that cannot be read leaves a null image and falls back to programIcon, just
        // like a missing file.
        if (icon.isNull())
            icon = programIcon;
        if (!icon.isNull()) {
            QPainter p(&face);
            // Centres the icon: an inner width of 40 gives a left edge of (40 - 32) / 2 = 4.
            p.drawImage(QRect((inner.width() - 32) / 2, (inner.height() - 32) / 2, 32, 32), icon);
        }
        return face;
    }
    QImage art(inner, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    // Package images count from 1, so button 0 takes "1.png".
    if (basPubicSubs::LoadPackageImage(model, art, QString::number(index + 1) + QStringLiteral(".png"), 4)) {
        QPainter p(&face);
        p.drawImage(0, 0, art);
    }
    return face;
}

QImage DrawBanner(const AppModel& model, QSize inner)
{
    QImage banner(inner.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    banner.fill(ButtonFace());
    basPubicSubs::LoadPackageImage(model, banner, QStringLiteral("Copyright.gif"), 0);
    if (model.Env.IsStandardDpi && model.Env.ScreenHeightPx > 699) {
        const QRgb highlight = render::QColorFromBgr(model.Env.LastHighlightColor).rgb();
        for (int y = 0; y < banner.height(); ++y) {
            // RGB32 holds one QRgb per pixel; the mask leaves its unused top byte out of the
            // comparison. A button face that is itself pure white is recoloured too.
            auto* row = reinterpret_cast<QRgb*>(banner.scanLine(y));
            for (int x = 0; x < banner.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = highlight;
        }
    }
    return banner;
}
