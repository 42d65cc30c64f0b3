/*
 * Each test gets a temporary directory that SetUp fills with copies of gmi.src and the frame
 * packages, so deleting or overwriting them never reaches the build output. Start loads a window
 * on that directory with prompter_ attached before Form_Load, and AddPhotos then fills the loaded
 * window's model directly.
 */
#pragma once
// A program folder of its own for each test, with the built packages beside it.
#include "FakePrompter.h"
#include "TestData.h"
#include "app/FrmMain.h"
#include "project/model/ModelDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + "/";
        const QDir built(KOVEX_TEST_PROGRAM_DIR);
        for (const QString& name : built.entryList({"gmi.src", "*.frame"}, QDir::Files))
            QFile::copy(built.filePath(name), root_ + name);
    }

    std::unique_ptr<FrmMain> Start()
    {
        auto w = std::make_unique<FrmMain>(dir_.path());
        w->SetPrompter(&prompter_);
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    void AddPhotos(FrmMain& w, int n)
    {
        AppModel& m = w.Model();
        for (int i = 1; i <= n; ++i) {
            // Slots count from 1: n = 2 fills slots 1 and 2 and leaves NowI at 2. Only names are
            // entered; no image file is created.
            m.Photos.NowI = i;
            GrowPhotoArrays(m);
            m.Photos.ImgNames[i] = root_ + QString("photo%1.jpg").arg(i);
            m.Photos.ImgCaption[i] = QString("caption %1").arg(i);
            m.Photos.ImgList << m.Photos.ImgNames[i];
        }
    }

    QTemporaryDir dir_;
    QString root_;
    FakePrompter prompter_;
};
