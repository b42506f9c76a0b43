#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// What the board's handlers share while the exercise runs. Strip and slot indices
// run from 0 to 15; a strip's number, as its Tag carries it, is its index plus one.
struct ExerciseState
{
    // Caption strips, answer slots and pool positions alike.
    static constexpr int stripCount = 16;

    // The pool strip that the board made visible last.
    qint16 shownStrip = 0;
    // The strip index at each pool position; entries above lastPoolPosition are stale.
    std::array<qint16, stripCount> poolOrder{};
    // The strip number that each slot must hold.
    std::array<QString, stripCount> answerKey;
    // True until a check fails for the first time.
    bool firstTry = true;
    // The wall-clock point from which the working time counts.
    QDateTime startInstant;
    // The number of strips in the pool minus one; -1 when the pool is empty. HScroll's
    // Max follows it, and stays 0 while the pool is empty.
    qint16 lastPoolPosition = 0;
};
