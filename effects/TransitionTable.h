#pragma once
// The transition list's rows and the procedure each plays, with the argument it gets.
#include "platform/FrameSink.h"
#include "project/model/AppModel.h"

#include <QImage>
#include <QString>
#include <span>

// What the driver hands to the procedure of a row.
struct TransitionCall {
    AppModel& Model;
    platform::FrameSink& PicDst;
    const QImage& PicSource; // the new picture's still (a private copy the driver keeps)
    int FourWay = 0;         // the list's four-way counter, 0..3
    int TwoWay = 0;          // the list's two-way counter, 0..1
    int CellSize = 0;        // the fancy squares' cell: round(canvas width / 20)
};

struct TransitionEntry {
    const char16_t* Item;                  // the list's caption
    void (*Play)(const TransitionCall& c); // calls the procedure with its argument
};

// The 23 rows of StyleList, in list order.
std::span<const TransitionEntry> TransitionTable();
// Plays the row's procedure; false (nothing played) for a row outside the table.
bool PlayTransition(int listIndex, const TransitionCall& call);
