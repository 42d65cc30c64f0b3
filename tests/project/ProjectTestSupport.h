/*
 * Gives the project-file tests a window without a user interface. A test builds an AppModel with
 * the small builders, queues its answers in ScriptedPrompter and passes ModelHost to the code
 * under test, which changes the model through it. The prompter and the host both record what they
 * were asked, so a test can check the messages and the order of the steps as well as the final
 * model. ModelHost works on the same AppModel the test holds, so that model has to outlive it.
 * ProjectFolderTest ties these together around a temporary folder that serves as the program
 * folder.
 */
#pragma once
// Shared pieces of the project-file tests: a scripted prompter, a host that does the model side
// of the window's steps, and small project builders.
#include "TestPrinters.h"

#include "platform/Prompter.h"
#include "project/Builder.h"
#include "project/ProjectFilesHost.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

// Answers must be queued before the code under test runs. When a queue runs dry the prompter goes
// on with Ok or cancel, so an unexpected extra question doesn't stop the test; check the recorded
// messages to notice it.
class ScriptedPrompter : public platform::Prompter {
public:
    struct Shown {
        QString text;
        platform::MsgButtons buttons;
        platform::MsgIcon icon;
    };
    std::deque<platform::MsgResult> answers; // popped per message; Ok when empty
    std::deque<QString> files;                // popped per dialog; "" (cancel) when empty
    QList<Shown> messages;
    QList<platform::FileDialogRequest> openRequests, saveRequests;

    platform::MsgResult Message(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                const QString&) override
    {
        messages.append({text, buttons, icon});
        if (answers.empty())
            return platform::MsgResult::Ok;
        // Copied before pop_front, because the pop destroys the element and a reference to it
        // would dangle.
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList OpenFiles(const platform::FileDialogRequest& request) override
    {
        openRequests.append(request);
        // Open and save dialogs draw from the same queue, so file names have to be queued in the
        // order in which the dialogs appear, whatever their kind.
        const QString f = Next();
        // A cancelled dialog must come back as an empty list and not as a list holding one empty
        // name.
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    QString SaveFile(const platform::FileDialogRequest& request) override
    {
        saveRequests.append(request);
        return Next();
    }
    // Reports failure and starts nothing, so no test opens a program on the desktop.
    bool OpenWithDesktop(const QString&) override { return false; }

private:
    QString Next()
    {
        if (files.empty())
            return {};
        const QString f = files.front();
        files.pop_front();
        return f;
    }
};

// Does what the window's operations do to the model, and records the calls.
class ModelHost : public ProjectFilesHost {
public:
    explicit ModelHost(AppModel& m) : m_(m) {}
    QStringList calls;
    bool twoPhotos = true;
    bool mayReplace = true;
    platform::Prompter* asksToReplace = nullptr; // set: the window's own replace question
    bool framePng = true;
    bool clearKeepsProjectFile = false; // as a window whose ClearPhotos leaves CurrentProjectFile
    SettingsControlValues shown;

    bool RequireTwoPhotos() override
    {
        calls << "RequireTwoPhotos";
        // Both must hold: the flag can force a refusal, but it can't make a model with fewer than
        // two photos pass.
        return twoPhotos && m_.Photos.NowI >= 2;
    }
    bool ConfirmReplaceFile(const QString& path) override
    {
        calls << "ConfirmReplaceFile";
        // With a prompter set, the real question is asked and mayReplace is ignored. The leading
        // :: is required, because inside this method the plain name finds the member and hides the
        // free function.
        return asksToReplace ? ::ConfirmReplaceFile(path, *asksToReplace) : mayReplace;
    }
    void ClearPhotos() override
    {
        calls << "ClearPhotos";
        m_.Photos.ImgList.clear();
        m_.Photos.NowI = 0;
        // The arrays are cut to the new count of 0, so no caption or position of an old photo is
        // left for the next project.
        ResizePhotoArrays(m_.Photos, 0);
        m_.Settings.OpeningImage.clear();
        m_.Settings.EndingImage.clear();
        m_.Settings.LogoImage.clear();
        m_.Settings.BackGroundPicture.clear();
        m_.Settings.BackGroundSet = "1";
        if (!clearKeepsProjectFile)
            m_.Editor.CurrentProjectFile.clear();
    }
    void ClearMusic() override
    {
        calls << "ClearMusic";
        m_.Songs.MusicList.clear();
        m_.Songs.ListLyricFile.clear();
        m_.Songs.SongDuration.Erase();
        m_.Songs.NowM = 0;
    }
    // The items are positions counted from 0 and must be in ascending order without duplicates.
    // They are removed from the back, so the earlier positions stay valid: for {0, 2} the third
    // photo goes first, then the first.
    void RemovePhotos(const QList<int>& items) override
    {
        calls << "RemovePhotos";
        removedPhotos = items;
        for (qsizetype k = items.size() - 1; k >= 0; --k) {
            const int n = items[k] + 1;
            ForEachPhotoArray(m_.Photos, [n](auto& arr) {
                auto& d = arr.Data();
                // Turns the photo number into an offset from the array's lower bound: in an array
                // starting at 1, photo 3 sits at offset 2. Each photo array loses the same number,
                // which keeps them in step.
                d.erase(d.begin() + (n - arr.Lower()));
            });
            m_.Photos.ImgList.removeAt(items[k]);
            --m_.Photos.NowI;
        }
    }
    void RemoveSongs(const QList<int>& items) override
    {
        calls << "RemoveSongs";
        removedSongs = items;
        for (qsizetype k = items.size() - 1; k >= 0; --k) {
            m_.Songs.MusicList.removeAt(items[k]);
            auto& d = m_.Songs.SongDuration.Data();
            // Song 1 is at offset 0 of the data, so the list position can be used as it is, unlike
            // the photo number above.
            d.erase(d.begin() + items[k]);
            --m_.Songs.NowM;
        }
    }
    void BuildThumbnails() override { calls << "BuildThumbnails"; }
    void ShowSettings(const SettingsControlValues& values) override
    {
        calls << "ShowSettings";
        shown = values;
        // Taken during the call, because loading clears the flag before it returns and a test
        // could not see it afterwards.
        loadingWhileShown = m_.Editor.IsLoading;
    }
    void ClearPhotoFrame() override
    {
        calls << "ClearPhotoFrame";
        m_.Settings.PictureFrameNum = 0;
        m_.Settings.PictureFrameImage.clear();
        // One zero byte and not an empty array, so code asking whether the bytes are empty gets no
        // for an answer.
        m_.Frames.FrameFileBytes = QByteArray(1, '\0');
    }
    // Records just the file name, so expected calls don't depend on the temporary folder. If
    // framePng is false the old frame bytes stay in place.
    bool LoadCustomFrame(const QString& path) override
    {
        calls << "LoadCustomFrame:" + QFileInfo(path).fileName();
        if (framePng)
            m_.Frames.FrameFileBytes = QByteArray("png");
        return framePng;
    }
    void ShowCustomFrameControls(bool visible) override { calls << (visible ? "CustomFrameShown" : "CustomFrameHidden"); }

    QList<int> removedPhotos, removedSongs;
    bool loadingWhileShown = false;

private:
    AppModel& m_;
};

// A model on a 1024 x 768 screen with the program folder `appDir`.
inline void UseScreen(AppModel& m, int w = 1024, int h = 768)
{
    m.Env.ScreenWidthPx = w;
    m.Env.ScreenHeightPx = h;
    ApplyModelDefaults(m);
}

// Appends a photo the way the editor does.
inline void AddPhoto(AppModel& m, const QString& path, const QString& caption = {}, const QString& headline = {})
{
    // The count goes up first, since it is the index of the new photo in the arrays. ImgList
    // counts from 0, so photo n is its entry n - 1.
    ++m.Photos.NowI;
    GrowPhotoArrays(m);
    m.Photos.ImgNames[m.Photos.NowI] = path;
    m.Photos.ImgList.append(path);
    m.Photos.ImgCaption[m.Photos.NowI] = caption;
    m.Photos.ImgHeadline[m.Photos.NowI] = headline;
}

inline void AddSong(AppModel& m, const QString& path, float seconds)
{
    ++m.Songs.NowM;
    // Grows the array by one place and keeps the durations of the songs added before.
    m.Songs.SongDuration.ReDimPreserve(m.Songs.NowM, 1);
    m.Songs.SongDuration[m.Songs.NowM] = seconds;
    m.Songs.MusicList.append(path);
}

// Keeps the order of the bag's entries, which the order tests depend on.
inline QStringList KeysOf(const platform::PropertySet& bag)
{
    QStringList keys;
    for (const auto& e : bag.Entries())
        keys << e.key;
    return keys;
}

// Creates the parent folders and replaces an existing file. A file that can't be opened is passed
// over silently and shows up only in the test's later checks.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A missing file and an empty one both give an empty array, so this can't be used to tell them
// apart.
inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder of its own and a model on a 1024 x 768 screen past start-up.
class ProjectFolderTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseScreen(m);
        // QTemporaryDir::path() ends without a slash, so one is added.
        m.Env.AppDir = dir.path() + "/";
        m.Editor.IsSettingsOnlyLoad = false;
    }
    // A model as the program starts in the same folder.
    AppModel StartingModel() const
    {
        AppModel start;
        UseScreen(start);
        start.Env.AppDir = m.Env.AppDir;
        return start;
    }

    // The order of these members matters: host refers to m, so m has to be built before it and
    // destroyed after it. The folder is deleted with dir, after the others are gone.
    QTemporaryDir dir;
    AppModel m;
    ScriptedPrompter prompter;
    ModelHost host{m};
};
