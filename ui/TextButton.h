#pragma once
// The dialogs' owner-drawn text button: its caption (with its own padding blanks, " 确定 ") on a
// rounded rectangle painted normal, hover or pressed in the theme's button colours.
//
// The buttons of one window share a hot button and a skip flag: a press paints the button
// pressed and makes it hot; the release paints it normal, clears the hot button, sets the skip
// flag and then emits clicked() (also when the pointer was dragged off before the release); a
// move onto a button that is not hot is ignored once after a release, else it paints the old hot
// button normal and the new one hover; a move over the bare window or leaving a hovered button
// paints it normal. Enter clicks the focused text button, else the window's default one; Esc in a
// dialog is its close box (the dialog rejects).
#include <QWidget>

class TextButton : public QWidget {
    Q_OBJECT
public:
    enum PaintState { Normal = 0, Hover = 1, Pressed = 2 };

    explicit TextButton(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    PaintState State() const { return state_; }
    // The button Enter clicks when no text button has the focus.
    void SetDefault(bool isDefault);
    bool IsDefault() const { return default_; }

    // 4 pixels up to 10 points of the caption's font, else 6; the corner 4 or 5 likewise.
    int Padding() const;
    int Corner() const;
    // Where the caption sits inside the box: (2 x padding, 1.5 x padding).
    QPoint CaptionOffset() const;
    // Moves the box so that its caption lies at pos of the parent, as a label placed there would.
    void PlaceCaptionAt(QPoint pos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Runs the button as a press and release would.
    void Click();

    // The painted look of a state: caption, fill and outline colours for the current theme.
    struct Look {
        QColor Text;
        QColor Fill;
        QColor Outline;
    };
    static Look LookOf(PaintState state);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TextButtonProtocol;
    void Paint(PaintState state);
    void Release();
    void FitToCaption();

    QString caption_;
    PaintState state_ = Normal;
    bool default_ = false;
    QPoint fittedOffset_; // the caption offset the box was last sized for
};
