#pragma once
// A shown main window in a program folder of its own, driven through its real controls: tool
// buttons, clicks on list rows, typing into boxes and leaving them; projects saved and opened
// through the tool buttons, the second time in a new window.
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ProgramFolder.h"
#include "app/ThumbStripView.h"
#include "app/ToolBar.h"
#include "app/WindowTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

class ShownWindow : public ProgramFolder {
protected:
    void TearDown() override { Close(); }

    void Open()
    {
        w_ = Start();
        w_->show();
        QApplication::processEvents();
        w_->Dialogs().BrowseForFolder = [this](const QString&, const QString&) { return folderAnswer_; };
        w_->Dialogs().ChooseFile = [this](const choosers::FileChooserRequest&) { return fileAnswer_; };
        w_->Dialogs().PickColor = [this](uint32_t) { return colourAnswer_; };
    }
    // The window goes as the program ends it: hidden first, so no box keeps the focus.
    void Close()
    {
        if (!w_)
            return;
        w_->hide();
        QApplication::processEvents();
        w_.reset();
    }

    AppModel& M() { return w_->Model(); }
    template <class T>
    T* Find(const QString& name) const
    {
        T* found = w_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void Click(int button)
    {
        QTest::mouseClick(w_->Tools().Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickWidget(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickRow(QListWidget* list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
    static QList<int> SelectedRows(const QListWidget* list)
    {
        QList<int> rows;
        for (int k = 0; k < list->count(); ++k)
            if (list->item(k)->isSelected())
                rows << k;
        return rows;
    }
    // Typed over the box's whole text, then the box is left (its check runs).
    static void TypeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        LeaveBox(box);
    }
    static void LeaveBox(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static QString TextOf(const QWidget* box)
    {
        if (auto* line = qobject_cast<const QLineEdit*>(box))
            return line->text();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
            return plain->toPlainText();
        return QStringLiteral("<not a text box>");
    }
    void Mouse(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, w_->PicDst->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(w_->PicDst, &e);
    }
    // A press and release at one point, the pointer moved there first.
    void ClickCanvas(QPointF pos)
    {
        Mouse(QEvent::MouseMove, pos - QPointF(5, 5), Qt::NoButton);
        Mouse(QEvent::MouseMove, pos, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, pos, Qt::NoButton);
    }
    QImage Canvas() const { return w_->PicDst->Shown(); }
    static int Differ(const QImage& a, const QImage& b) { return DifferentPixels(a, b); }

    // Photos of one colour each (red, green, blue, yellow, ...) in a folder.
    static QStringList MakePhotos(const QString& folder, int n)
    {
        static const QColor colours[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                                         QColor(200, 200, 30)};
        QDir().mkpath(folder);
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            QImage img(400, 300, QImage::Format_RGB32);
            img.fill(colours[i % 4]);
            paths << folder + QStringLiteral("photo%1.png").arg(i + 1);
            EXPECT_TRUE(img.save(paths.back()));
        }
        return paths;
    }
    // The photos added through the folder button.
    QStringList AddPhotos(int n)
    {
        const QStringList paths = MakePhotos(root_ + "photos/", n);
        folderAnswer_ = root_ + "photos/";
        Click(19);
        EXPECT_EQ(M().Photos.ImgList, paths);
        return paths;
    }
    // Songs of a few seconds with a lyric file beside the first, added through the music panel.
    QStringList AddSongsWithLyric(int n)
    {
        QStringList songs;
        for (int i = 0; i < n; ++i) {
            songs << root_ + QStringLiteral("song%1.wav").arg(i + 1);
            EXPECT_TRUE(WriteToneWav(songs.back(), 2 + i));
        }
        QFile lyric(root_ + "song1.lrc");
        EXPECT_TRUE(lyric.open(QIODevice::WriteOnly));
        lyric.write("[00:00.00]la la\n");
        lyric.close();
        prompter_.openAnswers.push_back(songs);
        const int panel = w_->PanelStack->currentIndex() + 1;
        Click(2);
        Click(25);
        Click(panel);
        EXPECT_EQ(M().Songs.NowM, n);
        return songs;
    }
    // Saved through the save button (the first time: the dialog answers path).
    void Save(const QString& path)
    {
        if (M().Editor.CurrentProjectFile.isEmpty())
            prompter_.saveAnswers.push_back(path);
        Click(13);
        ASSERT_TRUE(QFileInfo(path).isFile());
    }
    // This window ends; a new one starts without the settings file the old one may have left, and
    // opens the project through the open button.
    void ReopenInNewWindow(const QString& path)
    {
        Close();
        QFile::remove(root_ + "Kovex.ini");
        Open();
        prompter_.openAnswers.push_back({path});
        Click(12);
    }

    std::unique_ptr<FrmMain> w_;
    QString folderAnswer_, fileAnswer_;
    int32_t colourAnswer_ = -1;
};
