// The headline-effect, transition and lyric-style lists play their previews.
#include "app/FrmMain.h"

#include "app/PanelBindings.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ToolBar.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelTransition.h"

#include "platform/SystemFolder.h"

#include <QLabel>
#include <QListWidget>

namespace {

// A list's Click: a change of the current row (by the user or in code) and a click on the row
// that is current already.
void OnListClick(QListWidget* list, QObject* context, std::function<void(int)> click)
{
    // Whether the press of the click under way changed the row (and so played it already). Each
    // press starts afresh: a change by keys or by code before it must not swallow the click.
    auto changed = std::make_shared<bool>(false);
    panelbind::OnMousePress(list->viewport(), [changed] { *changed = false; });
    QObject::connect(list, &QListWidget::currentRowChanged, context, [changed, click](int row) {
        *changed = true;
        click(row);
    });
    QObject::connect(list, &QListWidget::itemClicked, context, [list, changed, click](QListWidgetItem* item) {
        const bool handled = *changed;
        *changed = false;
        if (!handled && item)
            click(list->row(item));
    });
}

} // namespace

void FrmMain::ConnectEffectLists()
{
    MainEffectHost::Hooks hooks;
    hooks.RequireTwoPhotos = [this] { return RequireTwoPhotos(); };
    hooks.MeasureLyricLine = [this] { MeasureLyricLine(); };
    hooks.ShowLyricHighlightControls = [this](bool visible) {
        if (PicBtn* b = toolBar_ ? toolBar_->Button(35) : nullptr)
            b->setVisible(visible);
        if (auto* label = findChild<QLabel*>(QStringLiteral("Label1_7")))
            label->setVisible(visible);
    };
    hooks.SetLyricStyleListEnabled = [this](bool enabled) { panels_.Lyric->ListLyricStyle->setEnabled(enabled); };
    effectHost_ = std::make_unique<MainEffectHost>(model_, *PicDst, std::move(hooks));
    effectDrivers_ = std::make_unique<EffectPreviewDrivers>(model_, *effectHost_);

    OnListClick(panels_.Headline->FontList, this, [this](int row) { effectDrivers_->FontList_Click(row); });
    OnListClick(panels_.Lyric->ListLyricStyle, this, [this](int row) { effectDrivers_->ListLyricStyle_Click(row); });
    // The transition list selects several rows: every click plays the clicked row.
    connect(panels_.Transition->StyleList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        effectDrivers_->StyleList_Click(panels_.Transition->StyleList->row(item));
    });
}

void FrmMain::DetectWow64()
{
    model_.Env.IsWow64 = false;
}

void FrmMain::GetSystemFolder()
{
    model_.Env.SystemDir = platform::SystemFolderFrom(platform::SharedLibraryFolder(), platform::FallbackLibraryFolder());
}
