#pragma once
// The three preview handlers of the main window's lists: the headline-effect list (FontList),
// the transition list (StyleList) and the lyric-style list (ListLyricStyle). Each holds IsBusy
// while it plays; the window's list handlers call them with the clicked row.
#include "effects/EffectPreviewHost.h"
#include "project/model/AppModel.h"

// The variant counters of one list: before a preview each counter at its limit starts again at
// 0, after it (also after an error) all three grow by 1.
struct VariantCounters {
    int FourWay = 0;  // 0..3
    int TwoWay = 0;   // 0..1
    int ThreeWay = 0; // 0..2, passed to nothing
    void ResetAtLimits();
    void Advance();
};

class EffectPreviewDrivers {
public:
    EffectPreviewDrivers(AppModel& model, EffectPreviewHost& host) : model_(model), host_(host) {}

    // Plays headline effect listIndex on the current photo and makes it the photo's effect.
    void FontList_Click(int listIndex);
    // Plays transition listIndex between the photo shown and the next of photos 1 and 2.
    void StyleList_Click(int listIndex);
    // Sets LyricStyle and plays the karaoke wipe of the dynamic styles.
    void ListLyricStyle_Click(int listIndex);

    const VariantCounters& FontCounters() const { return fontCounters_; }
    const VariantCounters& StyleCounters() const { return styleCounters_; }

private:
    AppModel& model_;
    EffectPreviewHost& host_;
    VariantCounters fontCounters_;
    VariantCounters styleCounters_;
};
