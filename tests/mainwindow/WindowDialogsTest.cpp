// The window's side of the text-style and slide-time dialogs: what it measures again after the
// headline style, and what the slide-time dialog asks of it (the interval, the current photo).
#include "ModalDialog.h"
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/ProgramFolder.h"
#include "app/ToolBar.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelPhotos.h"
#include "ui/FrmSetSlideTime.h"
#include "ui/QtPrompter.h"
#include "ui/TextButton.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <functional>
#include <QListWidget>
#include <QTest>

namespace {

class WindowDialogs : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
    }
    AppModel& M() { return w_->Model(); }

    std::unique_ptr<FrmMain> w_;
};

// The other photos' headlines are measured again only when the dialog changed the headline font,
// not because the font differs from one seen before (a project opened since, say): their stored
// sizes stay as they are otherwise.
struct HeadlineCase {
    const char* name;
    bool dialogChangesFont;
    bool othersMeasured;
};

class HeadlineStyleAfterDialog : public WindowDialogs, public testing::WithParamInterface<HeadlineCase> {};

TEST_P(HeadlineStyleAfterDialog, OtherPhotosMeasuredOnlyForANewFont)
{
    AddPhotos(*w_, 2);
    PhotoEntry& p = M().Photos;
    p.ImgHeadline[1] = QStringLiteral("第一张");
    p.ImgHeadline[2] = QStringLiteral("第二张的标题");
    M().Editor.CurrentPhoto = 1;
    // The headline font as a project opened after start-up left it.
    M().Styles.fFontName[HeadlineSlot] = QStringLiteral("Noto Serif");
    p.HeadPosW[2] = 9999;
    p.HeadPosH[2] = 8888;
    int shown = 0;
    w_->Dialogs().ShowFont = [&](int slot) {
        EXPECT_EQ(slot, HeadlineSlot);
        ++shown;
        if (GetParam().dialogChangesFont)
            M().Styles.fFontName[HeadlineSlot] = QStringLiteral("DejaVu Sans");
    };
    w_->Panels().Headline->EditHeadlineStyle();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(p.HeadPosW[2] != 9999, GetParam().othersMeasured);
    EXPECT_EQ(p.HeadPosH[2] != 8888, GetParam().othersMeasured);
    EXPECT_EQ(w_->Panels().Headline->LastHeadlineFontName, M().Styles.fFontName[HeadlineSlot]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlineStyleAfterDialog,
                         testing::Values(HeadlineCase{"font_unchanged", false, false}, HeadlineCase{"font_changed", true, true}),
                         [](const testing::TestParamInfo<HeadlineCase>& i) { return std::string(i.param.name); });

// The real slide-time dialog from the window: photos without a time show the interval box's
// text, choosing one photo makes it current in the window, and " 保存 " stores.
TEST_F(WindowDialogs, SlideTimeDialogUsesTheWindowsIntervalAndCurrentPhoto)
{
    AddPhotos(*w_, 3);
    w_->ShowPhotoList({0});
    M().Photos.SlideDuration[2] = 6.5f;
    auto* interval = w_->findChild<QLineEdit*>(QStringLiteral("TxtTime"));
    ASSERT_TRUE(interval);
    const QString intervalText = interval->text();
    ASSERT_FALSE(intervalText.isEmpty());

    QStringList items;
    int currentAfterClick = 0;
    WhenShown<FrmSetSlideTime>({}, [&](FrmSetSlideTime& d) {
        for (int i = 0; i < d.ImgList->count(); ++i)
            items << d.ImgList->item(i)->text();
        QListWidgetItem* third = d.ImgList->item(2);
        QTest::mouseClick(d.ImgList->viewport(), Qt::LeftButton, {}, d.ImgList->visualItemRect(third).center());
        currentAfterClick = M().Editor.CurrentPhoto;
        d.TxtTime->setText(QStringLiteral("12"));
        QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
        QTest::mouseClick(d.LblBtn[0], Qt::LeftButton);
    });
    ASSERT_TRUE(w_->Dialogs().ShowSlideTime);
    w_->Dialogs().ShowSlideTime();
    EXPECT_EQ(items, (QStringList{"photo1.jpg: " + intervalText + " 秒", "photo2.jpg: 6.5 秒", "photo3.jpg: " + intervalText + " 秒"}));
    EXPECT_EQ(currentAfterClick, 3);
    EXPECT_EQ(M().Photos.SlideDuration.Data(), (std::vector<float>{0.0f, 6.5f, 12.0f}));
    EXPECT_EQ(w_->Panels().Photos->ImgList->selectedItems().size(), 1);
}

// The help pages send the user to buttons that are where they say: "顶部的“X”按钮" names a
// button of the top row, "左侧的“X”按钮" one of the left column; and they say where the player's
// two files go.
TEST_F(WindowDialogs, TheHelpPagesNameTheButtonsWhereTheyAre)
{
    QStringList top, left;
    for (int i = 0; i <= 13; ++i)
        (i >= 1 && i <= 10 ? top : left) << w_->Tools().Label5(i)->text();
    const QRegularExpression cited(QStringLiteral("(顶部|左侧)的“([^”]+)”按钮"));
    QString all;
    int citations = 0;
    for (const char* page : {"index.htm", "faq.htm"}) {
        QFile f(QStringLiteral(KOVEX_TEST_PROGRAM_DIR) + "/help/" + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page;
        const QString html = QString::fromUtf8(f.readAll());
        all += html;
        for (auto it = cited.globalMatch(html); it.hasNext(); ++citations) {
            const QRegularExpressionMatch m = it.next();
            const QStringList& row = m.captured(1) == QStringLiteral("顶部") ? top : left;
            EXPECT_TRUE(row.contains(m.captured(2))) << page << ": " << m.captured(0).toStdString();
        }
    }
    EXPECT_GE(citations, 8);
    for (const char* text : {"Kovex.bfq", "d3dx9_42.dll", "程序文件夹", "预览区正下方的下拉框", "预览区下方的缩略图条"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(all.contains(QStringLiteral("“其他屏保设置”面板中设置")));
}

// Every dialog the window opens fits the free area of the screen, the open dialog with its
// preview panel included (651 pixels high on a 600-pixel screen before).
TEST_F(WindowDialogs, EveryDialogFitsTheScreensFreeArea)
{
    AddPhotos(*w_, 2);
    M().Editor.CurrentPhoto = 1;
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get(), 5000));
    struct Row {
        const char* name;
        std::function<void()> open;
    };
    const Row rows[] = {
        {"add photos", [this] { w_->PressPanelButton(20); }},
        {"icon", [this] { w_->PressPanelButton(50); }},
        {"caption style", [this] { w_->PressPanelButton(31); }},
        {"slide times", [this] { w_->PressPanelButton(43); }},
        {"build", [this] { w_->PressPanelButton(0); }},
        {"about", [this] { w_->RunMenuItem(QStringLiteral("mnuAbout")); }},
        {"colour", [this] { w_->Dialogs().PickColor(0x00FF8040); }},
        {"message", [this] {
             QtPrompter box(w_.get());
             box.Message(QStringLiteral("消息"), platform::MsgButtons::Ok, platform::MsgIcon::Information, QString());
         }},
    };
    for (const Row& r : rows) {
        QRect frame, area;
        QString shown;
        WhenShown<QDialog>({}, [&](QDialog& d) {
            shown = d.metaObject()->className();
            frame = d.frameGeometry();
            area = d.screen()->availableGeometry();
            d.reject();
        });
        r.open();
        ASSERT_FALSE(shown.isEmpty()) << r.name;
        EXPECT_TRUE(area.contains(frame)) << r.name << " (" << shown.toStdString() << "): " << frame.x() << ","
                                          << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
                                          << area.width() << "x" << area.height();
        // Still over the window, not pushed into a corner.
        EXPECT_TRUE(w_->frameGeometry().contains(frame.center())) << r.name;
    }
}

} // namespace
