/*
 * Turns pointer events on the preview canvas into moves and resizes of the edited text's
 * rectangle, and into moves of the photo in scale mode 1. MouseMove does the hit testing and
 * leaves its findings in the model's drag state; MouseDown trusts those flags to decide between
 * resize, text move and photo move, so a move has to come before a press. Later moves change only
 * the outlines in canvas pixels. MouseUp converts the visible outline to screen pixels, stores it
 * in the project data, hides it and asks for a redraw. A change of panel between events drops the
 * flags first.
 */
#include "app/CanvasDrag.h"

#include "platform/Rounding.h"

#include <cmath>

namespace {

constexpr float Tolerance = 3;  // canvas pixels around an edge that count as the edge
constexpr float MinMove = 2;    // smaller moves on both axes are ignored
constexpr float MinExtent = 24; // an edge moved inward keeps at least this size

bool IsTextPanel(int panel)
{
    return panel == CaptionPanel || panel == HeadlinePanel || panel == LyricPanel || panel == TitlePanel;
}

// Inclusive: with an edge at 100, positions 97 to 103 count as on it.
bool Near(float a, float b) { return std::fabs(a - b) <= Tolerance; }

bool Inside(const PhotoShape& r, float x, float y)
{
    return r.Left <= x && x <= r.Left + r.Width && r.Top <= y && y <= r.Top + r.Height;
}

// Corner cursors count here and in VerticalCursor, which is how ResizeText comes to apply both
// axes for them.
bool HorizontalCursor(CanvasCursor c)
{
    return c == CanvasCursor::SizeWE || c == CanvasCursor::SizeNWSE || c == CanvasCursor::SizeNESW;
}

bool VerticalCursor(CanvasCursor c)
{
    return c == CanvasCursor::SizeNS || c == CanvasCursor::SizeNWSE || c == CanvasCursor::SizeNESW;
}

bool IsCorner(CanvasCursor c) { return c == CanvasCursor::SizeNWSE || c == CanvasCursor::SizeNESW; }

} // namespace

// A canvas value of 120 on a canvas 480 wide and a screen 1920 wide has factor 4 and gives 480.
// Negative values pass through, which a photo standing partly off the canvas needs.
int32_t CanvasDrag::ToScreen(float canvasValue, int screenPixels, float canvasPixels)
{
    // A canvas without a size gives 0 instead of a division by zero.
    if (canvasPixels <= 0)
        return 0;
    const float factor = static_cast<float>(screenPixels) / canvasPixels;
    // The product of two singles is exact in a double, so only the final rounding decides.
    return platform::RoundToInt32(static_cast<double>(canvasValue) * factor);
}

bool CanvasDrag::IsTextLive(const CanvasInputs& in) const
{
    const ProjectSettings& s = m_.Settings;
    switch (in.VisiblePanel) {
    case CaptionPanel: return !in.CaptionEmpty;
    case HeadlinePanel: return !in.HeadlineEmpty;
    case LyricPanel: return !m_.Songs.ListLyricFile.isEmpty();
    // One enabled title with text is enough, either the opening or the ending.
    case TitlePanel: return (!in.OpeningEmpty && s.EnableOpening) || (!in.EndingEmpty && s.EnableEnding);
    default: return false;
    }
}

// Goes by EditRectKind, not by the visible panel. MouseMove uses it only to put the arrow back
// over a rectangle whose kind has no content; kind 0 and unknown kinds count as empty.
bool CanvasDrag::KindHasContent(const CanvasInputs& in) const
{
    switch (m_.Editor.EditRectKind) {
    case 1: return !in.CaptionEmpty;
    case 2: return !in.HeadlineEmpty;
    case 3: return !m_.Songs.ListLyricFile.isEmpty();
    case 4: return !in.OpeningEmpty;
    default: return false;
    }
}

// The last pointer position outlives the reset, because MouseMove measures its minimum distance
// from it.
void CanvasDrag::Reset()
{
    CanvasDragState& d = m_.Editor.Drag;
    const float lastX = d.LastCanvasX;
    const float lastY = d.LastCanvasY;
    d = CanvasDragState{};
    d.LastCanvasX = lastX;
    d.LastCanvasY = lastY;
}

void CanvasDrag::DropStateFromOtherPanel(const CanvasInputs& in)
{
    // A handle or rectangle found on another panel must not start a resize or move here.
    CanvasDragState& d = m_.Editor.Drag;
    if (d.StatePanel != in.VisiblePanel) {
        Reset();
        // Must follow Reset, which has just put StatePanel back to its default with the other
        // fields.
        d.StatePanel = in.VisiblePanel;
    }
}

void CanvasDrag::HoverReset()
{
    EditorState& e = m_.Editor;
    if (!e.Drag.IsDraggingText)
        e.ShapeTextPos.Visible = false;
    if (!e.Drag.IsDraggingPhoto)
        e.ShapePhotoPos.Visible = false;
}

// Resizes one axis. start and extent are the values at the press, while outStart and outExtent are
// the live outline, so each move is computed afresh and nothing accumulates. With start 100,
// extent 80 and a press at 100, moving to 90 gives d = -10, start 90 and extent 90: the far edge
// stays at 180. End means that no case fits, for example when the pointer is back at the anchor,
// and the outline stays as it was.
CanvasDrag::Step CanvasDrag::ResizeAxis(float pos, float anchor, float start, float extent, float& outStart,
                                        float& outExtent) const
{
    const float d = pos - anchor;
    if (d < 0 && pos < start && Near(start, anchor)) { // near edge outward
        outStart = start + d;
        outExtent = extent - d;
        return Step::Continue;
    }
    // Start and extent are checked separately against the minimum. With start 100 and extent 80, a
    // pointer at 170 is past 156 and would leave 10, so both keep the values of the last accepted
    // move.
    if (d > 0 && start < pos && pos < start + extent) { // near edge inward
        if (pos <= start + extent - MinExtent)
            outStart = pos;
        if (extent - d >= MinExtent)
            outExtent = extent - d;
        return Step::Continue;
    }
    // Pressed at 180 on the same rectangle and moved to 150, d is -30 and the extent becomes 50;
    // the start is not touched.
    if (d < 0 && start < pos && pos < start + extent) { // far edge inward
        if (extent + d >= MinExtent)
            outExtent = extent + d;
        return Step::Continue;
    }
    if (d > 0 && pos > start + extent && Near(start + extent, anchor)) { // far edge outward
        outExtent = extent + d;
        return Step::Continue;
    }
    return Step::End;
}

// Applies the axes that the cursor found at hover time allows. A single edge answers End even
// after a successful resize, so MouseMove stops there; a corner answers Continue only when both
// axes found a case, and MouseMove then tests the handles again on the new rectangle.
CanvasDrag::Step CanvasDrag::ResizeText(float x, float y)
{
    EditorState& e = m_.Editor;
    CanvasDragState& d = e.Drag;
    PhotoShape& r = e.ShapeTextPos;
    if (HorizontalCursor(d.Cursor)) {
        if (ResizeAxis(x, d.TextAnchorX, d.ResizeStartLeft, d.ResizeStartWidth, r.Left, r.Width) == Step::End)
            return Step::End;
        if (d.Cursor == CanvasCursor::SizeWE)
            return Step::End;
    }
    if (VerticalCursor(d.Cursor)) {
        if (ResizeAxis(y, d.TextAnchorY, d.ResizeStartTop, d.ResizeStartHeight, r.Top, r.Height) == Step::End)
            return Step::End;
        if (d.Cursor == CanvasCursor::SizeNS)
            return Step::End;
    }
    return IsCorner(d.Cursor) ? Step::Continue : Step::End;
}

// Works in a fixed order: a running resize, the text handles, the text body, the photo, then the
// cursor. Each part reads flags that the ones before it set. The answer is false on every path,
// since the preview is drawn again only after MouseUp.
bool CanvasDrag::MouseMove(float x, float y, const CanvasInputs& in)
{
    EditorState& e = m_.Editor;
    if (m_.Photos.NowI == 0 || e.IsBusy)
        return false;
    DropStateFromOtherPanel(in);
    CanvasDragState& d = e.Drag;
    // An ignored move does not update the last position, so slow movement adds up: from 10, a move
    // to 11 is dropped and the next one to 12 is handled.
    if (!(std::fabs(x - d.LastCanvasX) >= MinMove || std::fabs(y - d.LastCanvasY) >= MinMove))
        return false;

    const bool live = IsTextLive(in);
    if (live && e.EditRectKind != 0) {
        if (d.IsResizingText && ResizeText(x, y) == Step::End)
            return false;
        const PhotoShape& r = e.ShapeTextPos;
        const float l = r.Left, t = r.Top, w = r.Width, h = r.Height;
        // Headlines have no resize handles and lyric lines only the left and right ones; captions
        // and titles have all eight.
        const bool headline = in.VisiblePanel == HeadlinePanel;
        const bool lyric = in.VisiblePanel == LyricPanel;
        CanvasCursor handle = CanvasCursor::Arrow;
        // Corners are tested before sides because a point near a corner also passes the side
        // tests.
        if ((Near(x, l) && Near(y, t)) || (Near(x, l + w) && Near(y, t + h))) {
            if (headline || lyric)
                return false;
            handle = CanvasCursor::SizeNWSE;
        } else if ((Near(x, l + w) && Near(y, t)) || (Near(x, l) && Near(y, t + h))) {
            if (headline || lyric)
                return false;
            handle = CanvasCursor::SizeNESW;
        } else if (t - Tolerance <= y && y <= t + h + Tolerance && (Near(x, l) || Near(x, l + w))) {
            if (headline)
                return false;
            handle = CanvasCursor::SizeWE;
        } else if (l - Tolerance <= x && x <= l + w + Tolerance && (Near(y, t) || Near(y, t + h))) {
            if (headline || lyric)
                return false;
            handle = CanvasCursor::SizeNS;
        }
        // On a handle the move ends here, before the body and photo rules could replace the cursor
        // or hide the outline.
        if (handle != CanvasCursor::Arrow) {
            d.Cursor = handle;
            d.IsOnTextEdge = true;
            e.ShapeTextPos.Visible = true;
            d.LastCanvasX = x;
            d.LastCanvasY = y;
            return false;
        }
        d.IsOverTextRect = Inside(r, x, y);
        d.IsOnTextEdge = false;
    } else {
        d.IsOverTextRect = false;
        d.IsOnTextEdge = false;
    }

    // The photo, in scale mode 1 on the photo panel, where no live text covers the pointer.
    PhotoShape& photo = e.ShapePhotoPos;
    const bool inside = Inside(photo, x, y);
    // Text lying over the photo takes the pointer, except during a photo drag, which may pass
    // beneath the text without being interrupted.
    d.IsTextOverPhoto = inside && d.IsOverTextRect && !d.IsDraggingPhoto;
    if (d.IsTextOverPhoto || in.VisiblePanel != PhotoPanel || m_.Settings.ImgDrawScale != 1 || d.IsDraggingText) {
        d.IsOverPhotoRect = false;
    } else {
        d.IsOverPhotoRect = inside;
        if (inside) {
            d.Cursor = CanvasCursor::SizeAll;
            e.ShapeTextPos.Visible = false;
            photo.Visible = true;
        } else if (!d.IsDraggingPhoto) {
            photo.Visible = false;
        }
        // The grab offset keeps the photo from jumping to the pointer: gripped at 130 with Left
        // 100 the offset is 30, so a pointer at 150 puts Left at 120.
        if (d.IsDraggingPhoto) {
            photo.Left = x - d.PhotoGrabX;
            photo.Top = y - d.PhotoGrabY;
        }
    }

    if (!d.IsDraggingPhoto && live) {
        if (d.IsOverTextRect) {
            d.Cursor = CanvasCursor::SizeAll;
            photo.Visible = false;
            e.ShapeTextPos.Visible = true;
            // A corner resize ends once the pointer is inside the rectangle and off its handles;
            // single-edge resizes have returned before this point.
            d.IsResizingText = false;
        } else if (!d.IsDraggingText) {
            // Hiding the outline also means that a release outside the rectangle stores nothing,
            // because MouseUp acts only on a visible one.
            e.ShapeTextPos.Visible = false;
        }
        if (d.IsDraggingText) {
            // During a move the anchor is the offset inside the rectangle, not a canvas position
            // as in a resize.
            e.ShapeTextPos.Left = x - d.TextAnchorX;
            e.ShapeTextPos.Top = y - d.TextAnchorY;
        }
    }

    // Runs last so that a cursor left over from an earlier handle or body does not stay when the
    // pointer is over neither rectangle.
    if (!d.IsOverTextRect && !d.IsOverPhotoRect)
        d.Cursor = CanvasCursor::Arrow;
    if (d.IsOverTextRect && !KindHasContent(in))
        d.Cursor = CanvasCursor::Arrow;
    d.LastCanvasX = x;
    d.LastCanvasY = y;
    return false;
}

// Only records how the gesture starts; nothing moves until the next MouseMove.
bool CanvasDrag::MouseDown(float x, float y, const CanvasInputs& in)
{
    EditorState& e = m_.Editor;
    if (m_.Photos.NowI == 0 || e.IsBusy)
        return false;
    DropStateFromOtherPanel(in);
    CanvasDragState& d = e.Drag;
    if (IsTextPanel(in.VisiblePanel)) {
        const PhotoShape& r = e.ShapeTextPos;
        // Tested before the body, since a point just inside an edge may still carry IsOverTextRect
        // from an earlier move.
        if (d.IsOnTextEdge) {
            d.IsResizingText = true;
            // For a resize the anchor is the press position itself, and the rectangle is copied as
            // the fixed base for ResizeAxis.
            d.TextAnchorX = x;
            d.TextAnchorY = y;
            d.ResizeStartLeft = r.Left;
            d.ResizeStartTop = r.Top;
            d.ResizeStartWidth = r.Width;
            d.ResizeStartHeight = r.Height;
            return false;
        }
        if (d.IsOverTextRect) {
            // For a move the anchor is the distance from the rectangle's corner to the pointer.
            d.TextAnchorX = x - r.Left;
            d.TextAnchorY = y - r.Top;
            d.IsDraggingText = true;
        }
    }
    if (m_.Settings.ImgDrawScale == 1 && in.VisiblePanel == PhotoPanel && d.IsOverPhotoRect && !d.IsTextOverPhoto) {
        d.PhotoGrabX = x - e.ShapePhotoPos.Left;
        d.PhotoGrabY = y - e.ShapePhotoPos.Top;
        d.IsDraggingPhoto = true;
    }
    return false;
}

// Expects the outline already clamped by MouseUp. Captions and headlines are stored per photo,
// lyrics and titles once for the project.
void CanvasDrag::StoreTextRect(const CanvasInputs& in)
{
    const PhotoShape& r = m_.Editor.ShapeTextPos;
    const int sw = m_.Env.ScreenWidthPx;
    const int sh = m_.Env.ScreenHeightPx;
    const int32_t x = ToScreen(r.Left, sw, in.ScaleWidth);
    const int32_t y = ToScreen(r.Top, sh, in.ScaleHeight);
    const int32_t w = ToScreen(r.Width, sw, in.ScaleWidth);
    const int32_t h = ToScreen(r.Height, sh, in.ScaleHeight);
    PhotoEntry& p = m_.Photos;
    const int cur = m_.Editor.CurrentPhoto;
    // Photo indices start at 1, and NowI is the last one in use.
    const bool photo = cur >= 1 && cur <= p.NowI;
    TextRects& t = m_.Rects;
    auto storePhotoRect = [&](VbArray<int32_t>& px, VbArray<int32_t>& py, VbArray<int32_t>& pw, VbArray<int32_t>& ph) {
        // All four arrays are checked before the first write, so a rectangle is stored whole or
        // not at all.
        if (!photo || !px.InRange(cur) || !py.InRange(cur) || !pw.InRange(cur) || !ph.InRange(cur))
            return;
        px[cur] = x;
        py[cur] = y;
        pw[cur] = w;
        ph[cur] = h;
    };
    switch (in.VisiblePanel) {
    case CaptionPanel: storePhotoRect(p.CapPosX, p.CapPosY, p.CapPosW, p.CapPosH); break;
    case HeadlinePanel: storePhotoRect(p.HeadPosX, p.HeadPosY, p.HeadPosW, p.HeadPosH); break;
    case LyricPanel:
        // The lyric line's height is measured from its font, never taken from the canvas.
        t.LyricPosX = x;
        t.LyricPosY = y;
        t.LyricPosW = w;
        break;
    case TitlePanel:
        t.TitlePosX = x;
        t.TitlePosY = y;
        t.TitlePosW = w;
        t.TitlePosH = h;
        break;
    default: break;
    }
}

// Commits whichever outline is visible, whether or not it was moved, then ends the gesture.
bool CanvasDrag::MouseUp(float, float, const CanvasInputs& in)
{
    EditorState& e = m_.Editor;
    if (m_.Photos.NowI == 0 || e.IsBusy)
        return false;
    DropStateFromOtherPanel(in);
    CanvasDragState& d = e.Drag;
    bool redraw = false;
    const float sw = in.ScaleWidth;
    const float sh = in.ScaleHeight;
    PhotoShape& r = e.ShapeTextPos;
    if (IsTextPanel(in.VisiblePanel) && r.Visible) {
        // Size is limited before position, so the right and bottom limits below cannot push the
        // rectangle past 0. On a canvas 400 wide, a rectangle at 350 with width 100 moves to 300.
        if (r.Width > sw) {
            r.Width = sw;
            r.Left = 0;
        }
        if (r.Height > sh) {
            r.Height = sh;
            r.Top = 0;
        }
        if (r.Left + r.Width > sw)
            r.Left = sw - r.Width;
        if (r.Top + r.Height > sh)
            r.Top = sh - r.Height;
        if (r.Left < 0)
            r.Left = 0;
        if (r.Top < 0)
            r.Top = 0;
        StoreTextRect(in);
        redraw = true;
        r.Visible = false;
    }
    // Cleared even when nothing was stored, so that a later move without a button does not go on
    // dragging.
    d.IsDraggingText = false;
    d.IsTextOverPhoto = false;
    d.IsResizingText = false;

    if (m_.Settings.ImgDrawScale == 1 && in.VisiblePanel == PhotoPanel) {
        PhotoShape& photo = e.ShapePhotoPos;
        const int cur = e.CurrentPhoto;
        if (photo.Visible && cur >= 1 && m_.Photos.ImgPosX.InRange(cur)) {
            // Not clamped: a photo may stand partly off the canvas.
            m_.Photos.ImgPosX[cur] = ToScreen(photo.Left, m_.Env.ScreenWidthPx, sw);
            m_.Photos.ImgPosY[cur] = ToScreen(photo.Top, m_.Env.ScreenHeightPx, sh);
            redraw = true;
            photo.Visible = false;
        }
        d.IsDraggingPhoto = false;
    }
    return redraw;
}
