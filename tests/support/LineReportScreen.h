#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/fwQueryReport.h"

// A listing's screen run without a window: the "preview" only attaches to
// the engine, whose line table then holds what the viewer would show.
namespace talvo::test {

struct ScreenViewer {
    ScreenViewer()
    {
        m_previous = reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview,
            {[this](reports::TfwQueryLineReport &, reports::TLineReport &engine) -> QObject * {
                 engine.SetViewing(true);
                 ++shown;
                 return &m_window;
             },
                nullptr},
            "test");
    }
    ~ScreenViewer()
    {
        reports::ReportsServices::Replace(&reports::TReportsServices::queryReportPreview, m_previous, "test");
    }
    ScreenViewer(const ScreenViewer &) = delete;
    ScreenViewer &operator=(const ScreenViewer &) = delete;
    int shown = 0;

private:
    QObject m_window;
    reports::TfwQueryReportPreviewHooks m_previous;
};

// The rows of a screen run: "B:" and the band text for band lines, then the
// values of the visible columns, "|"-separated; blank lines are left out.
// Replaces the report's view: columns as "Table.Field" or a calculated
// name; a trailing "+" totals the column.
inline void setViewColumns(reports::TfwQueryLineReport &report, const QStringList &columns)
{
    report.DesignColumns()->clear();
    for (QString c : columns) {
        const bool total = c.endsWith(u'+');
        if (total)
            c.chop(1);
        const QString table = c.contains(u'.') ? c.section(u'.', 0, 0) : QString();
        report.DesignColumns()->Add(c.section(u'.', -1), table)->Total = total;
    }
}

inline QStringList screenRows(reports::TCustomLineReport &report)
{
    QHash<int, QString> bandTexts;
    if (dataset::MemTable *b = report.BandTable(); b->Active())
        for (b->First(); !b->Eof(); b->Next())
            bandTexts.insert(b->FieldByName("#ID")->AsInteger(), b->FieldByName("#Text")->AsString().trimmed());
    QStringList out;
    dataset::MemTable *t = report.LineTable();
    for (t->First(); !t->Eof(); t->Next()) {
        const int kind = t->FieldByName("#LT")->AsInteger();
        if (kind == 1)
            continue;
        QStringList parts;
        if (kind == 2)
            parts << QStringLiteral("B:") + bandTexts.value(t->FieldByName("#BT")->AsInteger());
        for (int i = 0; i < report.ColumnCount(); ++i) {
            dataset::Field *f = t->FieldByName(report.GetColumn(i)->LineFieldName);
            parts << (f->IsNull() ? QString() : f->AsString());
        }
        out << parts.join(u'|');
    }
    return out;
}

} // namespace talvo::test
