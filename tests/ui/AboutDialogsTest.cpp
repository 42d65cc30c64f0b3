// The About box and the new-version notice: texts, buttons, links and the do-not-show box.
#include "ModalDialog.h"
#include "TestPrinters.h"
#include "app/FakePrompter.h"
#include "TestData.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "ui/FrmAbout.h"
#include "ui/FrmPrompt.h"
#include "ui/LinkLabel.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// These tests build the About box (FrmAbout) and the new-version notice (FrmPrompt) and work them
// with mouse clicks at widget centres, as a user would. The fixture hands each box a model, a
// FakePrompter that keeps its messages, and an opener that adds every URL to a list, so no browser
// or mail client starts. Tests that construct a box read its labels directly. Those that go
// through ShowAbout register a WhenShown handler first, because the click that ends the box has to
// come while ShowAbout is still running.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title ends in a blank, so the title checks also show that the text reaches the
        // window untrimmed.
        model.Env.ProductTitle = "Kovex照片屏保制作 ";
        model.Env.AppVersion = "1.47";
    }
    AppModel model;
    FakePrompter prompter;
    QList<QUrl> opened;
    UrlOpener opener = [this](const QUrl& u) {
        opened << u;
        return true;
    };
};

TEST_F(About, ShowsTitleVersionAndTheNotice)
{
    FrmAbout d(model, prompter, nullptr, opener);
    d.show();
    EXPECT_EQ(d.windowTitle(), model.Env.ProductTitle);
    EXPECT_EQ(d.LblTitle->text(), model.Env.ProductTitle);
    EXPECT_EQ(d.LblVersion->text(), "版本 1.47");
    EXPECT_EQ(d.Label1->text(), "本软件已被新软件取代，新软件名为：");
    EXPECT_EQ(d.Label11->text(), "Velmora图片幻灯");
    // A child widget counts as not visible while its window is hidden, so this says something
    // about the button itself only because the box was shown above.
    EXPECT_FALSE(d.LblBtn[0]->isVisible());
    EXPECT_EQ(d.LblBtn[1]->Caption(), " 新版本软件 ");
    EXPECT_EQ(d.LblBtn[2]->Caption(), " 确定 ");
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.LblSupportEmail->cursor().shape(), d.LblWebSite->cursor().shape());
}

TEST_F(About, TheLogoComesFromThePackage)
{
    {
        // The inner scope destroys this box before the package is loaded. The second box has to be
        // built after the load to get its picture.
        FrmAbout without(model, prompter, nullptr, opener);
        EXPECT_TRUE(without.PicLogo->pixmap().isNull()) << "no package loaded";
    }
    model.Env.AppDir = QStringLiteral(KOVEX_TEST_PROGRAM_DIR) + "/";
    ASSERT_TRUE(basPropertyBag::LoadImagePackage(model));
    FrmAbout d(model, prompter, nullptr, opener);
    const QImage logo = d.PicLogo->pixmap().toImage();
    ASSERT_EQ(logo.size(), QSize(112, 112));
    // Every fourth pixel both ways gives 28 x 28 = 784 samples of the 112 x 112 logo, each
    // compared with the top left corner. A plain fill would count 0.
    int differing = 0;
    for (int y = 0; y < logo.height(); y += 4)
        for (int x = 0; x < logo.width(); x += 4)
            differing += logo.pixel(x, y) != logo.pixel(0, 0);
    EXPECT_GT(differing, 50) << "the logo is drawn, not only the button face";
}

TEST_F(About, LinksOpenTheSiteAndTheMailClient)
{
    FrmAbout d(model, prompter, nullptr, opener);
    d.show();
    Click(d.LblWebSite);
    Click(d.LblSupportEmail);
    ASSERT_EQ(opened.size(), 2);
    // The expected URLs are built from the label texts, so a changed address needs no change here.
    EXPECT_EQ(opened[0], QUrl(d.LblWebSite->text()));
    EXPECT_EQ(opened[1], QUrl("mailto:" + d.LblSupportEmail->text()));
    // The menu commands use the same addresses without showing the box.
    EXPECT_TRUE(OpenMakerWebSite(model, prompter, nullptr, opener));
    EXPECT_TRUE(WriteSupportEmail(model, prompter, nullptr, opener));
    EXPECT_EQ(opened[2], opened[0]);
    EXPECT_EQ(opened[3], opened[1]);
}

TEST_F(About, ALinkTheDesktopCannotOpenIsNamed)
{
    FrmAbout d(model, prompter, nullptr, [](const QUrl&) { return false; });
    // The handler is called directly because a mouse click would not hand back its result.
    EXPECT_FALSE(d.LblWebSite_Click());
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(d.LblWebSite->text()));
}

TEST_F(About, NewVersionButtonClosesTheBoxThenOpensTheNotice)
{
    QStringList seen;
    WhenShown("FrmAbout", [&](QDialog& d) {
        seen << "about";
        // Registered before the click below, since that click starts the way to the notice.
        WhenShown("FrmPrompt", [&](QDialog& p) {
            seen << "prompt";
            // The About box is gone by now.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "FrmAbout")
                    seen << "about still there";
            Click(p.findChild<TextButton*>());
        });
        Click(qobject_cast<FrmAbout*>(&d)->LblBtn[1]);
    });
    ShowAbout(model, prompter, nullptr);
    // A surviving About box would add "about still there" as a third entry, and a notice that
    // never came would leave only "about".
    EXPECT_EQ(seen, (QStringList{"about", "prompt"}));
}

TEST_F(About, OkOnlyCloses)
{
    QStringList seen;
    WhenShown("FrmAbout", [&](QDialog& d) {
        seen << "about";
        Click(qobject_cast<FrmAbout*>(&d)->LblBtn[2]);
    });
    ShowAbout(model, prompter, nullptr);
    EXPECT_EQ(seen, QStringList{"about"});
    // No modal box may be left, so the notice did not follow the OK button.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(About, NoticeBoxFollowsAndSetsIsPrompt1)
{
    // Each pass builds a new notice, so the box has to take its tick from the setting. The click
    // then flips it: false becomes true, and true becomes false. The setting changes while the
    // notice is still open.
    for (bool before : {false, true}) {
        model.Settings.IsPrompt1 = before;
        FrmPrompt p(model, prompter, nullptr, opener);
        p.show();
        EXPECT_EQ(p.windowTitle(), "提示");
        EXPECT_EQ(p.ChkDoNotShowNextTime1->text(), "下次不再显示");
        EXPECT_EQ(p.ChkDoNotShowNextTime1->isChecked(), before);
        // The click goes 5 px from the left edge, where the tick square is. The centre of a wide
        // check box can lie beyond its text, where QCheckBox ignores the mouse.
        QTest::mouseClick(p.ChkDoNotShowNextTime1, Qt::LeftButton, {}, QPoint(5, p.ChkDoNotShowNextTime1->height() / 2));
        EXPECT_EQ(model.Settings.IsPrompt1, !before);
    }
}

TEST_F(About, NoticeLinksOpenTheDownloadPages)
{
    FrmPrompt p(model, prompter, nullptr, opener);
    p.show();
    EXPECT_EQ(p.Label1->text(), "本软件已被新软件取代，新软件名为：");
    EXPECT_EQ(p.Label11->text(), "Velmora图片幻灯");
    EXPECT_EQ(p.Label12->text(), "<Velmora屏保制作> ");
    EXPECT_EQ(p.Label12->textFormat(), Qt::PlainText) << "shown with its angle brackets, not as markup";
    EXPECT_TRUE(p.Label7->text().endsWith(QStringLiteral("：")));
    EXPECT_EQ(p.LblBtn0->Caption(), " 确定 ");
    // Colours: the successor's name red, this product's green, both bold; links blue with the hand.
    const auto ink = [](const QLabel* l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_EQ(ink(p.Label11), QColor(255, 0, 0));
    EXPECT_EQ(ink(p.Label12), QColor(0, 128, 0));
    EXPECT_TRUE(p.Label11->font().bold() && p.Label12->font().bold());
    for (const LinkLabel* link : {p.Label10, p.Label13}) {
        EXPECT_EQ(ink(link), QColor(0, 0, 255));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(p.Label4->text(), "新版本软件下载地址：");
    EXPECT_EQ(p.Label14->text(), "更多下载点：");
    Click(p.Label10);
    Click(p.Label13);
    // Comparing the whole list fixes the order of the two links and rules out an extra URL.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(p.Label10->text()), QUrl(p.Label13->text())}));
}

} // namespace
