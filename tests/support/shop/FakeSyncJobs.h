#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "ecommerce/ylosWindowRuns.h"

namespace talvo::test {

class TestDatabase;

// What a stand-in job does in each operation it is run for.
struct TFakeJobScript {
    // Writes (when missing) the row of its name on both sides through the job's own
    // connections (inside the step's transactions): FAMILIA on the shop,
    // ProductosFabricantes on the program.
    bool write = true;
    // Logs "<name>" with this kind (-1: nothing).
    int logKind = -1;
    // Raises "Fallo <name>" after writing.
    bool fail = false;
};

// A maker of a stand-in job named `name` that records "<name>:<operation>"
// in `calls` (the engine's operations a window runs) and whether it was made
// Interactive ("<name>:Interactive").
ecommerce::TylosJobMaker FakeJobMaker(const QString &name, QStringList *calls, TFakeJobScript script = {});
// Every node of a window on stand-ins named after their node.
ecommerce::TylosWindowJobs FakeWindowJobs(QStringList *calls);

// The rows the stand-ins wrote, sorted: on the shop and on the program.
QStringList FakeShopRows(const QString &shopDatabase);
QStringList FakeProgramRows(TestDatabase &db);

} // namespace talvo::test
