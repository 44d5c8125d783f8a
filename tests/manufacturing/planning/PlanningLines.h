#pragma once

#include <QHash>
#include <QString>

#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"

// The detail lines of a planning report's screen run, per product code and
// column name: the product's own columns as text, figures as numbers,
// empty cells empty.
namespace talvo::test {

using PlanningLines = QHash<QString, QHash<QString, QString>>;

inline PlanningLines planningLines(reports::TLineReport &report)
{
    PlanningLines out;
    dataset::MemTable *t = report.LineTable();
    for (t->First(); !t->Eof(); t->Next()) {
        if (t->FieldByName("#LT")->AsInteger() != 0)
            continue;
        QHash<QString, QString> line;
        for (int i = 0; i < report.ColumnCount(); ++i) {
            const reports::TLineReportCol *c = report.GetColumn(i);
            dataset::Field *f = t->FieldByName(c->LineFieldName);
            QString text;
            if (c->Name.startsWith(QStringLiteral("Productos_")))
                text = f->AsString();
            else if (!f->IsNull() && !f->AsString().isEmpty())
                text = QString::number(f->AsFloat());
            line.insert(c->Name, text);
        }
        out.insert(line.value(QStringLiteral("Productos_Codigo")), line);
    }
    return out;
}

} // namespace talvo::test
