/*
 * Handles press, hover and release for the tool buttons and runs the command registered for each.
 * Hovered and selected indices live in the shared EditorState, and painting and tips go out
 * through the View callbacks. While the editor is busy the three handlers do nothing. A release
 * settles the button looks and state first and runs the command last, under a guard that ignores
 * further releases until it ends or is released.
 */
#include "app/CommandDispatcher.h"

#include "project/model/EditorState.h"
#include "project/model/ProjectSettings.h"

namespace {

// Indexed by button number. The null entries hold the places of 14 to 17 and 45 to 49, which do
// not exist; removing them would shift the later tips.
const char* const Tips[CommandDispatcher::ButtonCount] = {
    "创建屏幕保护文件 ",
    "添加、删除和排列图片 ",
    "添加、删除和排列背景音乐 ",
    "为屏幕保护背景选择颜色、图片或轮廓 ",
    "编辑静态文字并调整文字的屏幕位置 ",
    "编辑动态文字和选择动态文字特效 ",
    "选择随机使用的图片切换特效 ",
    "添加并设置歌词 ",
    "编辑屏幕保护的片头或片尾 ",
    "编辑屏幕保护信息，包括名称、作者、email、网站、说明和版权 ",
    "其他屏幕保护设置 ",
    "预览测试当前屏幕保护，不会创建正式屏保文件 ",
    "打开屏幕保护的配置文件 ",
    "把屏幕保护的设置内容保存为配置文件 ",
    nullptr, nullptr, nullptr, nullptr,
    "全屏幕预览当前图片 ",
    "添加一个文件夹里面的图片到屏幕保护中 ",
    "添加图片到屏幕保护中 ",
    "从列表中删除当前选中的图片 ",
    "将当前选中的图片在列表顺序中上移一位 ",
    "将当前选中的图片在列表顺序中下移一位 ",
    "从列表中清除所有图片 ",
    "添加背景音乐(.mp3, .wma, .wav, .mid)到屏幕保护中 ",
    "从列表中删除当前选中的音乐文件 ",
    "将当前选中的音乐文件在列表顺序中上移一位 ",
    "将当前选中的音乐文件在列表顺序中下移一位 ",
    "从列表中清除所有音乐文件 ",
    "选择一张图片作为屏幕保护的背景 ",
    "选择静态文字的大小、颜色等 ",
    "选中所有图片切换特效 ",
    "不选中任何图片切换特效 ",
    "选择一张需要在片尾显示的图片 ",
    "设置动态歌词字体 ",
    "选择动态文字的大小、颜色等 ",
    "选择一张需要在片头显示的图片 ",
    "选择一张图片在打开屏幕保护时显示的Logo图片 ",
    "指定一個目录让程序自动寻找对应的歌词文件 ",
    "选择歌词文字的大小、颜色等 ",
    "选择片头或片尾文字的大小、颜色等 ",
    "把静态文字和位置应用到所有已存在的图片 ",
    "为每张图片设置不同的持续/间隔时间 ",
    "选择透明PNG图片作为相框 ",
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "为完整屏幕保护文件自定义一个图标 ",
};

} // namespace

CommandDispatcher::CommandDispatcher(EditorState& editor, const ProjectSettings& settings, View view)
    : editor_(editor), settings_(settings), view_(std::move(view))
{
}

bool CommandDispatcher::Exists(int index)
{
    return (index >= 0 && index <= 13) || (index >= 18 && index <= 44) || index == 50;
}

QString CommandDispatcher::TipText(int index)
{
    if (index < 0 || index >= ButtonCount || !Tips[index])
        return {};
    return QString::fromUtf8(Tips[index]);
}

void CommandDispatcher::SetCommand(int index, std::function<void()> command)
{
    if (index >= 0 && index < ButtonCount)
        commands_[static_cast<size_t>(index)] = std::move(command);
}

// Indices without a button are skipped, so callers may pass -1 when nothing is selected.
void CommandDispatcher::Draw(int index, int state)
{
    if (view_.DrawButton && Exists(index))
        view_.DrawButton(index, state);
}

void CommandDispatcher::MouseDown(int index)
{
    if (editor_.IsBusy)
        return;
    Draw(index, Pressed);
    // Makes the pressed button count as hovered, so moving on it does not replace the pressed
    // look.
    editor_.HoveredToolButton = index;
}

void CommandDispatcher::MouseMove(int index)
{
    if (editor_.IsBusy)
        return;
    // Comes before the early returns, so each move arms the tip, even on the selected button.
    if (settings_.IsShowTip && view_.ArmTip)
        view_.ArmTip(TipText(index));
    if (index == editor_.HoveredToolButton)
        return;
    // Set by MouseUp: the first move after a release is dropped, and the next one may show the
    // hover look.
    if (skipNextHover_) {
        skipNextHover_ = false;
        return;
    }
    // The selected panel button keeps its pressed look.
    if (index == editor_.SelectedToolButton)
        return;
    // The button being left goes back to its resting look, which is Pressed for the selected panel
    // button.
    if (editor_.HoveredToolButton != -1)
        Draw(editor_.HoveredToolButton,
             editor_.HoveredToolButton == editor_.SelectedToolButton ? Pressed : Normal);
    Draw(index, Hovered);
    editor_.HoveredToolButton = index;
}

void CommandDispatcher::MouseUp(int index)
{
    // A command that leads back here is ignored unless ReleaseGuard was called first.
    if (editor_.IsBusy || inCommand_)
        return;
    inCommand_ = true;
    // The buttons take no focus: the box being typed in is checked as if it had lost it.
    if (view_.FinishEditing)
        view_.FinishEditing();
    // Panel buttons 1 to 10 stay pressed, one at a time; the others spring back at once.
    if (IsPanelButton(index)) {
        if (editor_.SelectedToolButton != index)
            Draw(editor_.SelectedToolButton, Normal);
        editor_.SelectedToolButton = index;
        Draw(index, Pressed);
    } else {
        Draw(index, Normal);
    }
    editor_.HoveredToolButton = -1;
    skipNextHover_ = true;
    if (settings_.IsShowTip && view_.ClearTip)
        view_.ClearTip();
    // A copy: a command may replace the table (it never does today, but a dangling call is worse).
    if (index >= 0 && index < ButtonCount) {
        const std::function<void()> command = commands_[static_cast<size_t>(index)];
        if (command)
            command();
    }
    inCommand_ = false;
}
