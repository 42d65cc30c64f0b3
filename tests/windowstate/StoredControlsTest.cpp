// Every control that stands for a value the project file stores, changed through the widget, the
// project saved, then opened in a new window: the model and the control must both hold the value.
// A control whose changes never reach the model (or whose model value never reaches it again)
// shows up here by name.
#include "app/ShownWindow.h"

#include "app/CanvasOptionStrip.h"
#include "app/MainMenu.h"
#include "platform/FrameClock.h"
#include "render/ColorUtil.h"
#include "ModalDialog.h"
#include "ui/FrmFont.h"
#include "ui/FrmSetSlideTime.h"
#include "ui/TextButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <functional>

namespace {

QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString Num(double v) { return QString::number(v); }
QString Rows(const QList<int>& rows)
{
    QStringList t;
    for (int r : rows)
        t << QString::number(r);
    return t.join(',');
}
QString Items(const QListWidget* list)
{
    QStringList t;
    for (int k = 0; k < list->count(); ++k)
        t << QFileInfo(list->item(k)->text()).fileName();
    return t.join(',');
}
QString Names(const QStringList& paths)
{
    QStringList t;
    for (const QString& p : paths)
        t << QFileInfo(p).fileName();
    return t.join(',');
}
QString Chosen(const std::vector<bool>& chosen)
{
    QList<int> rows;
    for (size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k])
            rows << static_cast<int>(k);
    return Rows(rows);
}
// The colour a swatch label shows, as #rrggbb.
QString SwatchColour(const QLabel* swatch)
{
    const QString css = swatch->styleSheet();
    const int at = css.indexOf(QStringLiteral("background-color:"));
    return at < 0 ? QString() : css.mid(at + 17).trimmed().left(7);
}
QString BgrName(uint32_t colour) { return render::QColorFromBgr(colour).name(); }

class StoredControls : public ShownWindow {
protected:
    struct Row {
        QString control;
        int panel; // the tool button that shows its panel; 0: always shown
        std::function<void()> change;
        std::function<QString(const AppModel&)> model;
        std::function<QString()> shown;
        QString stored; // the model's value after the change and after reopening; empty: whatever
                        // the change gave, as long as it differs from the value before
        QString show;   // what the control shows then (empty: what it showed after the change)
    };

    bool Checked(const QString& name) { return Find<QAbstractButton>(name)->isChecked(); }
    // Clicked on its indicator: a box is wider than its text, and only the two take a click.
    void Toggle(const QString& name)
    {
        auto* button = Find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QApplication::processEvents();
    }
    QListWidget* List(const QString& name) { return Find<QListWidget>(name); }
    int CurrentRow(const QString& name) { return List(name)->currentRow(); }
    void Choose(const QString& name, int index)
    {
        auto* combo = Find<QComboBox>(name);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < index; ++k)
            QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
    }
    int ComboIndex(const QString& name) { return Find<QComboBox>(name)->currentIndex(); }
    void Type(const QString& name, const QString& text) { TypeInto(Find<QWidget>(name), text); }
    QString Text(const QString& name) { return TextOf(Find<QWidget>(name)); }
    void PickSwatch(const QString& name, int32_t colour)
    {
        colourAnswer_ = colour;
        ClickWidget(Find<QLabel>(name));
    }

    // A check box written as a Boolean of the settings.
    Row Check(const QString& name, int panel, bool ProjectSettings::*field, bool after)
    {
        return {name,
                panel,
                [this, name] { Toggle(name); },
                [field](const AppModel& m) { return Bool(m.Settings.*field); },
                [this, name] { return Bool(Checked(name)); },
                Bool(after),
                Bool(after)};
    }
    // An option button of a group: the group's value after it is clicked.
    Row Option(const QString& name, int panel, std::function<QString(const AppModel&)> model, const QString& stored)
    {
        return {name, panel, [this, name] { Toggle(name); }, std::move(model), [this, name] { return Bool(Checked(name)); },
                stored, Bool(true)};
    }
    // A text box mirrored into a settings text.
    Row Box(const QString& name, int panel, std::function<QString(const AppModel&)> model, const QString& typed,
            const QString& stored)
    {
        return {name, panel, [this, name, typed] { Type(name, typed); }, std::move(model), [this, name] { return Text(name); },
                stored, typed};
    }


    // A picture chosen through its tool button (the button shows no path of its own).
    Row Picture(const QString& name, int panel, int button, QString ProjectSettings::*field, const QString& path)
    {
        return {name, panel,
                [this, button, path] {
                    fileAnswer_ = path;
                    Click(button);
                },
                [field](const AppModel& m) { return QFileInfo(m.Settings.*field).fileName(); }, {},
                QFileInfo(path).fileName(), {}};
    }
    // The outline of the panel's text dragged on the canvas by a few pixels.
    Row Dragged(const QString& name, int panel, std::function<QString(const AppModel&)> model)
    {
        return {name, panel, [this] { DragOutline(); }, std::move(model), {}, {}, {}};
    }
    void DragOutline()
    {
        const PhotoShape s = M().Editor.ShapeTextPos;
        // In small steps, as a hand moves it: the outline follows, so the pointer never lands on
        // an edge of a thin outline.
        QPointF at(s.Left + s.Width / 2, s.Top + s.Height / 2);
        Mouse(QEvent::MouseMove, at - QPointF(5, 5), Qt::NoButton);
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int k = 0; k < 10; ++k) {
            at += QPointF(3, 2);
            Mouse(QEvent::MouseMove, at, Qt::LeftButton);
        }
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QApplication::processEvents();
    }
    // A text style's size picked in the style dialog of its button, stored by " 确定 "; what the
    // dialog shows when it opens again is the control's value.
    Row Styled(const QString& name, int panel, int button, std::function<QString(const AppModel&)> model)
    {
        return {name, panel,
                [this, button] {
                    WhenShown<FrmFont>({}, [](FrmFont& d) {
                        ClickRow(d.ListSize, d.ListSize->currentRow() == 2 ? 3 : 2);
                        QTest::mouseClick(d.LblBtn[0], Qt::LeftButton);
                    });
                    Click(button);
                },
                std::move(model),
                [this, button] {
                    QString size;
                    WhenShown<FrmFont>({}, [&size](FrmFont& d) {
                        size = d.ListSize->currentItem() ? d.ListSize->currentItem()->text() : QString();
                        d.reject();
                    });
                    Click(button);
                    return size;
                },
                {}, {}};
    }
    // The first photo's own time set in the slide-time dialog and saved; the dialog's list shows it.
    Row SlideTime()
    {
        auto listed = [this] {
            QString first;
            WhenShown<FrmSetSlideTime>({}, [&first](FrmSetSlideTime& d) {
                first = d.ImgList->item(0)->text();
                d.reject();
            });
            Click(43);
            return first;
        };
        return {"FrmSetSlideTime", 1,
                [this] {
                    WhenShown<FrmSetSlideTime>({}, [](FrmSetSlideTime& d) {
                        ClickRow(d.ImgList, 0);
                        TypeInto(d.TxtTime, "7");
                        QTest::mouseClick(d.LblBtn[2], Qt::LeftButton); // " 设置 "
                        QTest::mouseClick(d.LblBtn[0], Qt::LeftButton); // " 保存 "
                    });
                    Click(43);
                },
                [](const AppModel& m) { return Num(m.Photos.SlideDuration[1]); }, listed, "7", "photo2.png: 7 秒"};
        // (After reopening the slides follow the songs, and the dialog does not open: the model is checked.)
    }
    static QString RectText(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h);
    }

    std::vector<Row> Table()
    {
        const QString lyricFolder = root_ + "lyrics/";
        std::vector<Row> rows = {
            // Photo panel. The list's order first: the later rows edit photo 1 as it is then.
            {"ImgList", 1,
             [this] {
                 ClickRow(List("ImgList"), 1);
                 Click(22);
             },
             [](const AppModel& m) { return Names(m.Photos.ImgList); }, [this] { return Items(List("ImgList")); },
             "photo2.png,photo1.png", "photo2.png,photo1.png"},
            // The photo's own time, before the photos follow the songs (then the dialog has no times).
            SlideTime(),
            Check("ChkPhotoRandom", 1, &ProjectSettings::PlayPhotoInRamdomOrder, true),
            Box("TxtTime", 1, [](const AppModel& m) { return m.Settings.TxtTime; }, "12.5", "12.5"),
            Option("OptSync", 1, [](const AppModel& m) { return Bool(m.Settings.EnableSync); }, "1"),
            // Music panel.
            {"MusicList", 2,
             [this] {
                 AddSongsWithLyric(2);
                 ClickRow(List("MusicList"), 0);
                 Click(28);
             },
             [](const AppModel& m) { return Names(m.Songs.MusicList) + "|" + Names(m.Songs.ListLyricFile); },
             [this] { return Items(List("MusicList")) + "|" + Items(List("ListLyricFile")); },
             "song2.wav,song1.wav|song1.lrc", "song2.wav,song1.wav|song1.lrc"},
            Check("ChkMuteSound", 2, &ProjectSettings::MuteSound, true),
            Option("OptMusicOrder2", 2, [](const AppModel& m) { return Num(m.Settings.PlayMusicOrder); }, "2"),
            // Screen panel: each background control while its kind is chosen.
            {"LblSolidColor", 3, [this] { PickSwatch("LblSolidColor", 0x00336699); },
             [](const AppModel& m) { return BgrName(m.Settings.SolidColor); },
             [this] { return SwatchColour(Find<QLabel>("LblSolidColor")); }, "#996633", "#996633"},
            {"CboBackgroundPictureMode", 3,
             [this] {
                 Toggle("OptBK2");
                 Choose("CboBackgroundPictureMode", 1);
             },
             [](const AppModel& m) { return Num(m.Settings.BackgroundDrawScale); },
             [this] { return Num(ComboIndex("CboBackgroundPictureMode")); }, "4", "1"},
            Picture("PicBtn30", 3, 30, &ProjectSettings::BackGroundPicture, root_ + "photos/photo1.png"),
            Option("OptBK1", 3, [](const AppModel& m) { return m.Settings.BackGroundSet; }, "2"),
            {"CboBackgroundGradient", 3, [this] { Choose("CboBackgroundGradient", 3); },
             [](const AppModel& m) { return Num(m.Settings.BackgroundGradientMode); },
             [this] { return Num(ComboIndex("CboBackgroundGradient")); }, "3", "3"},
            {"LblBeginColor", 3, [this] { PickSwatch("LblBeginColor", 0x00102030); },
             [](const AppModel& m) { return BgrName(m.Settings.BeginColor); },
             [this] { return SwatchColour(Find<QLabel>("LblBeginColor")); }, "#302010", "#302010"},
            {"LblEndColor", 3, [this] { PickSwatch("LblEndColor", 0x00A0B0C0); },
             [](const AppModel& m) { return BgrName(m.Settings.EndColor); },
             [this] { return SwatchColour(Find<QLabel>("LblEndColor")); }, "#c0b0a0", "#c0b0a0"},
            // A frame of the user's own (a package frame is never restored from a file).
            {"ListPicFrame", 3,
             [this] {
                 QImage frame(160, 120, QImage::Format_ARGB32);
                 frame.fill(Qt::transparent);
                 fileAnswer_ = root_ + "frame.png";
                 ASSERT_TRUE(frame.save(fileAnswer_));
                 ClickRow(List("ListPicFrame"), List("ListPicFrame")->count() - 2); // "自定义 PNG 相框..."
                 Click(44);
             },
             [](const AppModel& m) {
                 return Num(m.Settings.PictureFrameNum) + "|" + QFileInfo(m.Settings.PictureFrameImage).fileName();
             },
             [this] {
                 QListWidget* frames = List("ListPicFrame");
                 return frames->currentRow() == frames->count() - 2 ? QStringLiteral("custom") : Num(frames->currentRow());
             },
             "-1|frame.png", "custom"},
            // Under the canvas.
            {"ComboPhotoScale", 0, [this] { Choose("ComboPhotoScale", 4); },
             [](const AppModel& m) { return Num(m.Settings.ImgDrawScale); },
             [this] { return Num(ComboIndex("ComboPhotoScale")); }, "4", "4"},
            // Caption panel: file names as captions first, then the caption typed over it.
            Check("ChkEnableCaption", 4, &ProjectSettings::EnableCaption, false),
            Check("ChkFilenameAsCaption", 4, &ProjectSettings::FilenameAsCaption, true),
            Box("TxtCaption", 4, [](const AppModel& m) { return m.Photos.ImgCaption[1]; }, "Beach day", "Beach day"),
            Dragged("PicDst caption", 4,
                    [](const AppModel& m) {
                        const PhotoEntry& p = m.Photos;
                        return RectText(p.CapPosX[1], p.CapPosY[1], p.CapPosW[1], p.CapPosH[1]);
                    }),
            Styled("PicBtn31", 4, 31, [](const AppModel& m) { return Num(m.Styles.fFontSize[1]); }),
            // Headline panel: with the effects off, a chosen effect is still the photo's.
            Check("ChkEnableFontEffect", 5, &ProjectSettings::EnableHeadlineEffect, false),
            Box("TxtHeadline", 5, [](const AppModel& m) { return m.Photos.ImgHeadline[1]; }, "Summer", "Summer"),
            Dragged("PicDst headline", 5,
                    [](const AppModel& m) { return QStringLiteral("%1,%2").arg(m.Photos.HeadPosX[1]).arg(m.Photos.HeadPosY[1]); }),
            Styled("PicBtn36", 5, 36, [](const AppModel& m) { return Num(m.Photos.HeadSize[1]); }),
            {"FontList", 5, [this] { ClickRow(List("FontList"), 4); },
             [](const AppModel& m) { return Num(m.Photos.HeadDynamicStyle[1]); },
             [this] { return Num(CurrentRow("FontList")); }, "4", "4"},
            // Transition panel.
            Check("ChkEnableTransition", 6, &ProjectSettings::EnableTransition, false),
            {"StyleList", 6,
             [this] {
                 Click(33);
                 ClickRow(List("StyleList"), 2);
                 ClickRow(List("StyleList"), 7);
             },
             [](const AppModel& m) { return Chosen(m.Settings.StyleListSelected); },
             [this] { return Rows(SelectedRows(List("StyleList"))); }, "2,7", "2,7"},
            // Lyric panel.
            Check("ChkEnableLyric", 7, &ProjectSettings::EnableLyric, false),
            {"ListLyricStyle", 7, [this] { ClickRow(List("ListLyricStyle"), 0); },
             [](const AppModel& m) { return Num(m.Settings.LyricStyle); },
             [this] { return Num(CurrentRow("ListLyricStyle")); }, "0", "0"},
            Dragged("PicDst lyric", 7,
                    [](const AppModel& m) { return QStringLiteral("%1,%2").arg(m.Rects.LyricPosX).arg(m.Rects.LyricPosY); }),
            Styled("PicBtn40", 7, 40, [](const AppModel& m) { return Num(m.Styles.fFontSize[3]); }),
            {"LblLyricFolder", 7,
             [this, lyricFolder] {
                 QDir().mkpath(lyricFolder);
                 folderAnswer_ = lyricFolder;
                 Click(39);
             },
             [](const AppModel& m) { return m.Songs.LyricFolder; },
             [this] { return Find<QLabel>("LblLyricFolder")->text(); }, lyricFolder, lyricFolder},
            // Opening and ending.
            Check("ChkEnableOpening", 8, &ProjectSettings::EnableOpening, true),
            Box("TxtTitleOpening", 8, [](const AppModel& m) { return m.Settings.TitleText[1]; }, "Hello", "Hello"),
            Dragged("PicDst title", 8,
                    [](const AppModel& m) {
                        const TextRects& r = m.Rects;
                        return RectText(r.TitlePosX, r.TitlePosY, r.TitlePosW, r.TitlePosH);
                    }),
            Styled("PicBtn41", 8, 41, [](const AppModel& m) { return Num(m.Styles.fFontSize[4]); }),
            Picture("PicBtn37", 8, 37, &ProjectSettings::OpeningImage, root_ + "photos/photo1.png"),
            Box("TxtOpeningTime", 8, [](const AppModel& m) { return m.Settings.TxtOpeningTime; }, "12", "12"),
            Check("ChkEnableEnding", 8, &ProjectSettings::EnableEnding, true),
            Box("TxtTitleEnding", 8, [](const AppModel& m) { return m.Settings.TitleText[2]; }, "Bye", "Bye"),
            Picture("PicBtn34", 8, 34, &ProjectSettings::EndingImage, root_ + "photos/photo2.png"),
            Box("TxtEndingTime", 8, [](const AppModel& m) { return m.Settings.TxtEndingTime; }, "9", "9"),
            {"ListTitleStyle", 8, [this] { ClickRow(List("ListTitleStyle"), 2); },
             [](const AppModel& m) { return Num(m.Settings.TitleStyle); },
             [this] { return Num(CurrentRow("ListTitleStyle")); }, "2", "2"},
            // Other settings.
            Check("ChkIgnoreMouseMove", 10, &ProjectSettings::IgnoreMouseMove, true),
            Check("ChkIgnoreMouseEvents", 10, &ProjectSettings::ShowCursor, true),
            // The tips switch of the menu is a stored setting too.
            {"mnuTooltips", 0, [this] { w_->Menu().Item("mnuTooltips")->trigger(); },
             [](const AppModel& m) { return Bool(m.Settings.IsShowTip); },
             [this] { return Bool(w_->Menu().Item("mnuTooltips")->isChecked()); }, "0", "0"},
        };
        const char* const info[6] = {"Holiday", "Ann", "ann@example.org", "example.org", "Sea and sand", "Ann 2026"};
        for (int i = 0; i < 6; ++i)
            rows.push_back(Box(QStringLiteral("TxtSetting%1").arg(i), 9,
                               [i](const AppModel& m) { return m.Settings.TxtSetting[static_cast<size_t>(i)]; },
                               QString::fromUtf8(info[i]), QString::fromUtf8(info[i])));
        return rows;
    }
};

TEST_F(StoredControls, SurviveSaveAndReopenInModelAndControl)
{
    // The transition and lyric previews the clicks play take no wall-clock time.
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock(clock);
    Open();
    AddPhotos(2);
    std::vector<Row> rows = Table();
    for (Row& row : rows) {
        SCOPED_TRACE(row.control.toStdString());
        if (row.panel > 0)
            Click(row.panel);
        const QString before = row.model(M());
        ASSERT_NE(before, row.stored) << "the change must differ from what the window starts with";
        row.change();
        if (row.stored.isEmpty()) {
            row.stored = row.model(M());
            EXPECT_NE(row.stored, before) << "the change did not reach the model at once";
        }
        EXPECT_EQ(row.model(M()), row.stored) << "the change did not reach the model at once";
        if (!row.shown)
            continue;
        if (row.show.isEmpty())
            row.show = row.shown();
        EXPECT_EQ(row.shown(), row.show);
    }
    Click(1);
    const QString project = root_ + "Project/every-control.kvx";
    Save(project);

    ReopenInNewWindow(project);
    ASSERT_EQ(M().Photos.NowI, 2);
    for (Row& row : rows) {
        SCOPED_TRACE(row.control.toStdString());
        if (row.panel > 0)
            Click(row.panel);
        EXPECT_EQ(row.model(M()), row.stored) << "model after reopening";
        if (row.shown && row.control != "FrmSetSlideTime") {
            EXPECT_EQ(row.shown(), row.show) << "control after reopening";
        }
    }
}

} // namespace
