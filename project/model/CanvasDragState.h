#pragma once
// The canvas drag state of the main window: the text outline, the pointer shape and the flags
// of a move or resize in progress. Positions are canvas pixels as the pointer events give them.

// The six pointer shapes the canvas uses. During a resize the shape decides which axes change.
enum class CanvasCursor { Arrow, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE };

struct CanvasDragState {
    bool IsOverTextRect = false;
    bool IsOnTextEdge = false;
    bool IsResizingText = false;
    bool IsDraggingText = false;
    bool IsOverPhotoRect = false;
    bool IsDraggingPhoto = false;
    bool IsTextOverPhoto = false;
    float TextAnchorX = 0, TextAnchorY = 0;
    float ResizeStartLeft = 0, ResizeStartTop = 0, ResizeStartWidth = 0, ResizeStartHeight = 0;
    float PhotoGrabX = 0, PhotoGrabY = 0;
    float LastCanvasX = 0, LastCanvasY = 0;
    CanvasCursor Cursor = CanvasCursor::Arrow;
    // The panel the hover state was taken on; a state taken on another panel is dropped.
    int StatePanel = -1;
};
