/*
 * Implements ISIIProgress by appending one string per call to a single public list, so a test can
 * compare the whole sequence in call order. Begin(3) followed by Step leaves "begin:3" and "step".
 * Nothing here clears the list between runs.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "tax/SIIProgress.h"

namespace talvo::test {

// What a run shows, one line a call ("phase:..", "task:..", "step", ...).
class RecordedProgress final : public ISIIProgress {
public:
    void Begin(int total) override { lines << QStringLiteral("begin:") + QString::number(total); }
    void SetPhase(const QString &text) override { lines << QStringLiteral("phase:") + text; }
    void SetTask(const QString &text) override { lines << QStringLiteral("task:") + text; }
    void Step() override { lines << QStringLiteral("step"); }
    void Begin2(int total) override { lines << QStringLiteral("begin2:") + QString::number(total); }
    void Step2() override { lines << QStringLiteral("step2"); }
    void End() override { lines << QStringLiteral("end"); }
    QStringList lines;
};

} // namespace talvo::test
