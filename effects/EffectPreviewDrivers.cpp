// The headline-effect, transition and lyric-style previews of the main window's lists.
#include "effects/EffectPreviewDrivers.h"

#include "effects/TransitionTable.h"
#include "effects/basDirect3D.h"
#include "effects/basFontEffectD3D.h"
#include "platform/Rounding.h"
#include "render/ColorUtil.h"
#include "render/PictureDrawPreview.h"
#include "render/PictureDrawRect.h"
#include "render/SlidePreview.h"
#include "render/TextMeasure.h"
#include "render/TextPath.h"

#include <algorithm>
#include <exception>

namespace {

int32_t R(double v) { return platform::RoundToInt32(v); }

QSize D3DTarget(const AppModel& m) { return QSize(m.D3D.D3DTargetWidth, m.D3D.D3DTargetHeight); }

} // namespace

// Called before a preview uses the counters, while Advance runs after it; between clicks a counter
// may therefore stand at its limit. FourWay gives 0, 1, 2, 3 and then 0 again.
void VariantCounters::ResetAtLimits()
{
    if (FourWay >= 4)
        FourWay = 0;
    if (TwoWay >= 2)
        TwoWay = 0;
    if (ThreeWay >= 3)
        ThreeWay = 0;
}

// The three move together but wrap separately, so from a common 0 the same combination returns
// after 12 clicks.
void VariantCounters::Advance()
{
    ++FourWay;
    ++TwoWay;
    ++ThreeWay;
}

// Plays the chosen headline effect on the current photo, or on a sample text if that photo has no
// headline. The photo goes into PicSource, from there into texture 1, and the effect draws over
// it.
void EffectPreviewDrivers::FontList_Click(int listIndex)
{
    EditorState& ed = model_.Editor;
    if (ed.IsLoading || !model_.Settings.EnableHeadlineEffect || !ed.EnableListClick || ed.IsBusy ||
        !model_.D3D.IsD3DReady || model_.Photos.NowI < 1)
        return;
    // Taken only after the guards and held to the end of the method, so it also covers switching
    // auto redraw back on.
    BusyLock busy(ed);
    const QSize canvas = host_.Canvas().CanvasSize();
    try {
        const AppEnvironment& env = model_.Env;
        const TextStyle& st = model_.Styles;
        PhotoEntry& photos = model_.Photos;
        // Headline positions are in screen pixels; these factors bring them to the preview. A
        // canvas 480 wide on a 1920 screen gives 0.25. The lower bound of 1 avoids a division by
        // zero.
        const float fx = static_cast<float>(canvas.width()) / static_cast<float>(std::max(1, env.ScreenWidthPx));
        const float fy = static_cast<float>(canvas.height()) / static_cast<float>(std::max(1, env.ScreenHeightPx));
        basFontEffectD3D::HeadlineText h;
        h.Text = QStringLiteral("屏幕保护制作");
        h.Scale = fx;
        const int cur = ed.CurrentPhoto;
        // The range is tested before the arrays are read; photo numbers start at 1. Only a photo
        // with its own headline stores the clicked style, so playing the sample leaves the project
        // alone.
        if (cur >= 1 && cur <= photos.NowI && !photos.ImgHeadline[cur].isEmpty()) {
            photos.HeadDynamicStyle[cur] = listIndex;
            h.Text = photos.ImgHeadline[cur];
            // With a factor of 0.25, a headline at 400 and 800 wide lands at 100 with a width of
            // 201, the extra pixel included.
            h.Rect = QRectF(photos.HeadPosX[cur] * fx, photos.HeadPosY[cur] * fy, fx * photos.HeadPosW[cur] + 1,
                            fy * photos.HeadPosH[cur] + 1);
        } else {
            // The sample text, centred in the preview.
            const QRectF m = basGdiPlus::MeasureText(canvas, h.Text, st.fFontName[HeadlineSlot],
                                                     static_cast<double>(R(st.fFontSize[HeadlineSlot] * fx)),
                                                     st.fFontStyle[HeadlineSlot]);
            // A canvas of 480 and a measured width of 200 put the sample at 140.
            h.Rect = QRectF((canvas.width() - m.width()) / 2, (canvas.height() - m.height()) / 2, m.width() + 1,
                            m.height() + 1);
        }
        host_.RefreshCanvas();
        fontCounters_.ResetAtLimits();
        // The colours go to the effect as arguments: the model stays as the user left it even if
        // the style dialog changes it while events are served.
        h.StartColour = basGdiPlus::ColorToArgb(st.FontStartColor[HeadlineSlot], 255);
        h.EndColour = basGdiPlus::ColorToArgb(st.FontEndColor[HeadlineSlot], 255);
        // The border is partly transparent: 170 of 255 is two thirds.
        h.BorderColour = basGdiPlus::ColorToArgb(st.BorderColor[HeadlineSlot], 170);
        // Comes after both branches because a stored position or a long sample may reach beyond
        // the back buffer.
        h.Rect = basDirect3D::ClampToBackBuffer(model_, h.Rect);
        // PicSource must be drawn before the next line uploads it. With no current photo, an empty
        // path and number 0 are passed.
        RenderPhotoPreview(model_, cur >= 1 ? host_.PhotoPath(cur) : QString(), cur >= 1 ? cur : 0, host_.PicSource(),
                           canvas, D3DTarget(model_));
        basDirect3D::LoadPictureBoxTexture(model_, host_.PicSource(), 1);
        host_.SetAutoRedraw(false);
        basFontEffectD3D::PlayHeadlineEffect(model_, listIndex, h, fontCounters_.FourWay);
    } catch (const std::exception&) {
    }
    // Reached after success and after a caught exception alike, so the canvas does not stay frozen
    // and the next click gets the next variant.
    host_.SetAutoRedraw(true);
    fontCounters_.Advance();
}

// Plays a transition from the source photo to photo 1 or 2 and leaves the new picture standing.
// Both pictures go through the one PicSource, so each is uploaded before the next is drawn.
void EffectPreviewDrivers::StyleList_Click(int listIndex)
{
    EditorState& ed = model_.Editor;
    if (ed.IsLoading)
        return;
    // A click while another preview plays does nothing, not even the two-photo message.
    if (ed.IsBusy)
        return;
    if (!host_.RequireTwoPhotos())
        return;
    if (!model_.D3D.IsD3DReady)
        return;
    BusyLock busy(ed);
    bool advanced = false;
    try {
        styleCounters_.ResetAtLimits();
        const QSize canvas = host_.Canvas().CanvasSize();
        const int cw = canvas.width();
        // Switches between photos 1 and 2 on each click: 1 becomes 2, and anything else becomes 1.
        // Both must exist, hence the two-photo check above.
        ed.TransitionPictureNo = ed.TransitionPictureNo == 1 ? 2 : 1;
        const int nowI = model_.Photos.NowI;
        // A source number outside the loaded photos falls back to photo 1.
        const int from = ed.SourcePhotoIndex >= 1 && ed.SourcePhotoIndex <= nowI ? ed.SourcePhotoIndex : 1;
        RenderPhotoPreview(model_, host_.PhotoPath(from), from, host_.PicSource(), canvas, D3DTarget(model_));
        basDirect3D::LoadPictureBoxTexture(model_, host_.PicSource(), 1);
        const int to = ed.TransitionPictureNo;
        RenderPhotoPreview(model_, host_.PhotoPath(to), to, host_.PicSource(), canvas, D3DTarget(model_));
        basDirect3D::LoadPictureBoxTexture(model_, host_.PicSource(), 2);
        // The transition keeps its own copy of the new picture: typing during the preview
        // redraws PicSource, and must not change what the transition ends on.
        QImage newPicture = host_.PicSource().copy();
        host_.SetAutoRedraw(false);
        model_.D3D.TransitionStepX = 2;
        model_.D3D.TransitionStepY = 2;
        // The last value is a twentieth of the canvas width, for example 40 for 800 pixels.
        const TransitionCall call{model_, host_.Canvas(), newPicture, styleCounters_.FourWay, styleCounters_.TwoWay,
                                  R(cw / 20.0)};
        PlayTransition(listIndex, call);
        styleCounters_.Advance();
        // Remembers that the counters have moved, so an exception in the lines below does not
        // advance them twice.
        advanced = true;
        host_.SetAutoRedraw(true);
        // The frame is drawn into the private copy after the transition, so ShowStill shows photo
        // and frame together.
        if (model_.D3D.IsD3DReady && model_.Settings.PictureFrameNum != 0 && model_.Frames.FramePngBytes.size() > 1)
            basGdiPlus::DrawImageBytesRect(newPicture, model_.Frames.FramePngBytes, 0, 0, static_cast<float>(cw),
                                           static_cast<float>(canvas.height()));
        host_.ShowStill(newPicture);
        return;
    } catch (const std::exception&) {
    }
    // An error ends the click: the counters still move on, once.
    if (!advanced)
        styleCounters_.Advance();
    // Only the error path gets here; the normal one has already restored auto redraw and returned.
    host_.SetAutoRedraw(true);
}

// Stores the lyric style and, for styles 2 and 3, plays a wipe that uncovers the highlighted lyric
// column by column. The finished picture is drawn off screen first; the wipe only copies strips of
// it.
void EffectPreviewDrivers::ListLyricStyle_Click(int listIndex)
{
    EditorState& ed = model_.Editor;
    if (ed.IsLoading || ed.IsBusy || model_.Photos.NowI == 0)
        return;
    BusyLock busy(ed);
    host_.SetLyricStyleListEnabled(false);
    // Tells the end of the method whether auto redraw was switched off, so an early failure or a
    // still style does not touch it.
    bool drawing = false;
    try {
        ProjectSettings& set = model_.Settings;
        set.LyricStyle = listIndex;
        const bool dynamic = listIndex == 2 || listIndex == 3;
        host_.ShowLyricHighlightControls(dynamic);
        host_.MeasureLyricLine();
        const int cur = ed.CurrentPhoto;
        // Redraws PicSource in the new style before it is read below as the base of the wipe.
        if (cur > 0)
            host_.DrawPreview(host_.PhotoPath(cur));
        if (cur >= 1 && dynamic) {
            const AppEnvironment& env = model_.Env;
            const TextStyle& st = model_.Styles;
            const TextRects& rc = model_.Rects;
            const QImage& source = host_.PicSource();
            const QSize canvas = host_.Canvas().CanvasSize();
            const int sw = std::max(1, env.ScreenWidthPx);
            const int sh = std::max(1, env.ScreenHeightPx);
            float fx = 1, fy = 1;
            // Lyric positions are in screen pixels. A source at least as wide as the screen is
            // used unscaled; a narrower one shrinks both position and font size.
            if (source.width() < sw) {
                fx = static_cast<float>(source.width()) / static_cast<float>(sw);
                fy = static_cast<float>(source.height()) / static_cast<float>(sh);
            }
            // B: the composition with the highlighted lyric; A: B at the canvas's size.
            QImage b = source.convertToFormat(QImage::Format_RGB32);
            QRectF rect = basGdiPlus::ClampTextRect(
                QRectF(rc.LyricPosX * fx, rc.LyricPosY * fy, fx * rc.LyricPosW, fy * rc.LyricPosH), b.size());
            const uint32_t c1 = basGdiPlus::ColorToArgb(st.LyricDynamicFontStartColor, 255);
            const uint32_t c2 = basGdiPlus::ColorToArgb(st.LyricDynamicFontEndColor, 255);
            const uint32_t outline = basGdiPlus::ColorToArgb(st.BorderColor[LyricSlot], 170);
            const basGdiPlus::TextFillContext fill = basGdiPlus::TextFillFor(model_, b.width(), b.height());
            auto drawLine = [&](int align) {
                basGdiPlus::DrawTextPath(b, fill, kLyricSampleText, align, st.fFontName[LyricSlot],
                                         st.fFontSize[LyricSlot] * static_cast<double>(fx), st.fFontStyle[LyricSlot],
                                         rect, R(st.fBorderWidth[LyricSlot] * fx), st.LyricDynamicFontPattern, false, c1,
                                         c2, outline, true, false);
            };
            if (listIndex == 2) {
                drawLine(4);
            } else {
                drawLine(3);
                // The lambda reads rect by reference, so moving it shifts the second line by
                // exactly one height: a top of 500 and a height of 60 give 560.
                rect.moveTop(rect.y() + rect.height());
                drawLine(5);
            }
            // Has the size of the canvas, so the wipe can copy each column to the same place
            // without scaling.
            QImage a(canvas, QImage::Format_RGB32);
            ScaledPreview scaler;
            DrawSourceIntoCanvas(scaler, b, a, 0, b.rect());

            host_.SetAutoRedraw(false);
            drawing = true;
            // A second pair of factors, from screen to canvas; fx and fy above apply to PicSource,
            // which may have another size.
            const float gx = static_cast<float>(canvas.width()) / static_cast<float>(sw);
            const float gy = static_cast<float>(canvas.height()) / static_cast<float>(sh);
            platform::FrameClock& clock = platform::Clock();
            const int64_t t0 = clock.NowMs();
            int64_t count = 0;
            // The lyric rectangle comes from a file and may be any size: the wipe runs over its
            // columns on the preview only, at the same pace (its width a second).
            const int cw = canvas.width();
            // Also sets the pace: this many columns a second.
            const int64_t width = std::clamp(R(rc.LyricPosW * gx), 0, cw);
            const int first = std::clamp(R(rc.LyricPosX * gx), 0, cw);
            // Capped at the last canvas column. With gx = 0.25, a lyric at 400 and 800 wide runs
            // from column 100 to 300. If the lyric starts right of the canvas, last is below first
            // and the loop does not run.
            const int last = std::min(R(rc.LyricPosW * gx + gx * rc.LyricPosX), cw - 1);
            const int height = std::clamp(R(rc.LyricPosH * gy), 0, canvas.height());
            const QRect preview(QPoint(0, 0), canvas);
            auto wipe = [&](int top) {
                // Bounds the top before the rectangle is built, which keeps its arithmetic small;
                // at either limit the strip lies wholly outside the preview and nothing is copied.
                top = std::clamp(top, -canvas.height(), canvas.height());
                for (int j = first; j <= last; ++j) {
                    const QRect column = QRect(j, top, 1, height).intersected(preview);
                    if (!column.isEmpty())
                        host_.CopyToCanvas(a, column);
                    // Counts columns that were not copied too, so a lyric outside the preview
                    // takes its usual time. The wait is rounded up: with width 200, 10 columns
                    // done and 20 ms gone, (10000 - 4000 + 199) / 200 gives 30 ms, which reaches
                    // the 50 ms due.
                    ++count;
                    // count / width > elapsed / 1000, without dividing by a width that may be 0:
                    // a lyric with no width is not paced at all.
                    while (width > 0 && count * 1000 > (clock.NowMs() - t0) * width)
                        clock.WaitMs(static_cast<int>(std::max<int64_t>(
                            1, (count * 1000 - (clock.NowMs() - t0) * width + width - 1) / width)));
                    // Serves events once per column, even when no wait was needed, so the window
                    // keeps responding. Clicks arriving here meet the IsBusy guards.
                    clock.PumpOnce();
                }
            };
            wipe(R(gy * rc.LyricPosY));
            // The second line starts one lyric height lower. Count and start time carry on from
            // the first wipe, so the pace runs through both.
            if (listIndex == 3)
                wipe(R(gy * (static_cast<double>(rc.LyricPosY) + rc.LyricPosH)));
        }
    } catch (const std::exception&) {
    }
    if (drawing)
        host_.SetAutoRedraw(true);
    // Runs after a caught exception as well, so the list cannot stay disabled.
    host_.SetLyricStyleListEnabled(true);
}
