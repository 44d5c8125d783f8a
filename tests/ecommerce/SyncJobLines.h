#pragma once

#include <QString>
#include <QStringList>

#include "ecommerce/ylosSyncBase.h"

namespace talvo::test {

// The lines a job gives while a test runs it: its log ("I " information,
// "E " error, then the text), progress and status lines.
struct TSyncJobLines {
    QStringList log;
    QStringList progress;
    QStringList status;

    void Attach(ecommerce::TylosSyncBase &job)
    {
        *this = {};
        job.OnLog = [this](ecommerce::TylosSyncBase &, const QString &text, bool error) {
            log << (error ? QStringLiteral("E ") : QStringLiteral("I ")) + text;
        };
        job.OnProgress = [this](ecommerce::TylosSyncBase &, const QString &text, int) { progress << text; };
        job.OnStatus = [this](ecommerce::TylosSyncBase &, const QString &text, bool) { status << text; };
    }
};

} // namespace talvo::test
