/*
 * Builds the menu bar from a static table and reports each triggered item by its name. The
 * constructor gives every action its table name as object name; Item searches for that name and
 * the callback receives it. Renaming a row therefore also means changing the code that looks it up
 * or handles it.
 */
#include "app/MainMenu.h"

#include "render/ColorUtil.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A separator row has a null name and its other fields are not read. A null shortcut leaves the
// item without a key.
struct ItemRow {
    const char* name;    // nullptr: separator
    const char* text;
    const char* shortcut;
};

struct MenuRow {
    const char* name;
    const char* title;
    std::initializer_list<ItemRow> items;
};

const std::initializer_list<MenuRow>& Menus()
{
    // An ampersand marks the letter that picks the entry from the keyboard. The strings are
    // decoded with fromUtf8, so they must be compiled as UTF-8.
    static const std::initializer_list<MenuRow> menus = {
        {"mnuFile", "文件(&F)",
         {{"mnuNewProject", "新建屏幕保护(&N)", "Ctrl+N"},
          {nullptr, nullptr, nullptr},
          {"mnuOpenProject", "打开配置文件(&O)", "Ctrl+O"},
          {"mnuSaveProject", "保存配置文件为...(&S)", "Ctrl+S"},
          {nullptr, nullptr, nullptr},
          {"mnuPreview", "预览当前屏保(&P)", "Ctrl+P"},
          {"mnuBuildScreenSaver", "创建并保存屏保(&B)", "Ctrl+B"},
          {nullptr, nullptr, nullptr},
          {"mnuExit", "退出(&E)", nullptr}}},
        {"mnuEdit", "编辑(&E)",
         {{"mnuPhoto", "编辑图片(&P)", nullptr},
          {"mnuMusic", "编辑音乐(&M)", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuScreen", "屏幕设置(&S)", nullptr},
          {"mnuCaption", "静态文字(&C)", nullptr},
          {"mnuHeadline", "动态文字(&H)", nullptr},
          {"mnuTransition", "切换特效(&T)", nullptr},
          {nullptr, nullptr, nullptr},
          {"munLyric", "歌词设置(&L)", nullptr},
          {"mnuOpeningEnding", "片头和片尾(&O)", nullptr},
          {"mnuInfo", "屏保信息(&I)", nullptr},
          {"mnuOtherSettings", "其他屏保设置(&X)", nullptr}}},
        {"mnuWizard", "向导(&W)",
         {{"mnuTooltips", "显示提示信息(&T)", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuHowToAddPhoto", "如何添加图片", nullptr},
          {"mnuHowToAddMusic", "如何添加背景音乐", nullptr},
          {"mnuHowToAddLyric", "如何添加歌词文件", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuHowToBackground", "如何设置屏保背景", nullptr},
          {"mnuHowToFrame", "如何添加.png图片作为相框", nullptr},
          {"HowToCaption", "如何为图片添加静态文字", nullptr},
          {"HowToHeadline", "如何为图片添加动态文字", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuHowToPhotoPos", "如何改变图片的位置", nullptr},
          {"mnuHowToBuild", "如何创建屏幕保护", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuFAQ", "其他常见问题帮助", nullptr}}},
        {"mnuHelp", "帮助(&H)",
         {{"mnuHelpFile", "帮助文件(F1)", "F1"},
          {nullptr, nullptr, nullptr},
          {"mnuWebSite", "我们的网站(&W)", nullptr},
          {"mnuEmail", "写email给作者(&E)", nullptr},
          {nullptr, nullptr, nullptr},
          {"mnuAbout", "关于(&A)", nullptr}}},
    };
    return menus;
}

} // namespace

MainMenu::MainMenu(QMenuBar* bar, std::function<void(const QString& name)> triggered) : QObject(bar), bar_(bar)
{
    // The callback and the name are captured by value because the connection lives on after the
    // constructor returns. Using this as the context ends the connection when the MainMenu is
    // destroyed.
    auto connectItem = [this, triggered](QAction* action, const QString& name) {
        action->setObjectName(name);
        names_ << name;
        connect(action, &QAction::triggered, this, [triggered, name] { triggered(name); });
    };
    for (const MenuRow& m : Menus()) {
        QMenu* menu = bar_->addMenu(QString::fromUtf8(m.title));
        menu->setObjectName(QString::fromUtf8(m.name));
        for (const ItemRow& row : m.items) {
            if (!row.name) {
                // Separators bypass connectItem, which keeps them out of names_.
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(row.text));
            if (row.shortcut) {
                action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
                // With application scope the key can also work while another window of the program
                // is active.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            connectItem(action, QString::fromUtf8(row.name));
        }
    }
    // This action sits on the bar itself, so a click on its title triggers it without opening a
    // menu. Being connected last, it ends the name list.
    QAction* notice = bar_->addAction(QStringLiteral("新版本软件"));
    connectItem(notice, QStringLiteral("mnuPurchase"));
    // The lookup works only after the loop has named the action. Setting the check mark emits
    // toggled, not triggered, so the callback does not run here or in SetTooltipsChecked.
    QAction* tips = Item(QStringLiteral("mnuTooltips"));
    tips->setCheckable(true);
    tips->setChecked(true);
}

QAction* MainMenu::Item(const QString& name) const
{
    // The search goes down through the menus as well and gives null for an unknown name.
    return bar_->findChild<QAction*>(name);
}

void MainMenu::SetTooltipsChecked(bool on)
{
    if (QAction* tips = Item(QStringLiteral("mnuTooltips")))
        tips->setChecked(on);
}

void MainMenu::SetMenuBackground()
{
    const QColor face = render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace));
    // The sheet holds a fixed colour such as #f0f0f0, so a later change of the system colour needs
    // another call.
    const QString sheet = QStringLiteral("QMenuBar, QMenu { background-color: %1; }").arg(face.name());
    bar_->setStyleSheet(sheet);
}
