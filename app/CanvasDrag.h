#pragma once
// Moving and resizing the edited text's rectangle and moving the photo (scale mode 1) on the
// preview canvas. The rules work on the model's drag state and outlines; the canvas widget only
// forwards its pointer events here and shows the outlines and the cursor afterwards.
#include "project/model/AppModel.h"

// What the handlers read from the window besides the model.
struct CanvasInputs {
    int VisiblePanel = 0;      // the FraCT shown, 0..9
    bool CaptionEmpty = true;  // TxtCaption
    bool HeadlineEmpty = true; // TxtHeadline
    bool OpeningEmpty = true;  // TxtTitleOpening
    bool EndingEmpty = true;   // TxtTitleEnding
    float ScaleWidth = 0;      // PicDst's inner size, canvas pixels
    float ScaleHeight = 0;
};

// The panels whose text rectangles the canvas edits.
enum CanvasPanel : int { PhotoPanel = 0, CaptionPanel = 3, HeadlinePanel = 4, LyricPanel = 6, TitlePanel = 7 };

class CanvasDrag {
public:
    explicit CanvasDrag(AppModel& model) : m_(model) {}

    // Each answers whether the preview is to be redrawn now (the caller draws the current photo).
    bool MouseDown(float x, float y, const CanvasInputs& in);
    bool MouseMove(float x, float y, const CanvasInputs& in);
    bool MouseUp(float x, float y, const CanvasInputs& in);

    // The pointer left the canvas for the window or the canvas' frame: outlines not being
    // dragged are hidden.
    void HoverReset();
    // Drops every hover and drag flag (another panel was opened).
    void Reset();

    // Whether the visible panel's text rectangle has something to show.
    bool IsTextLive(const CanvasInputs& in) const;

    // A canvas length converted to screen pixels with the single-precision factor screen /
    // canvas, rounded to the nearest whole pixel (halves to even).
    static int32_t ToScreen(float canvasValue, int screenPixels, float canvasPixels);

private:
    enum class Step { Continue, End };
    Step ResizeText(float x, float y);
    Step ResizeAxis(float pos, float anchor, float start, float extent, float& outStart,
                    float& outExtent) const;
    bool KindHasContent(const CanvasInputs& in) const;
    void DropStateFromOtherPanel(const CanvasInputs& in);
    void StoreTextRect(const CanvasInputs& in);

    AppModel& m_;
};
