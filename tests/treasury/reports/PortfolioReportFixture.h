/*
 * Gives report tests a common base that runs a report and turns its line table into strings to
 * compare. A suite calls OpenDatabase once before its tests; SetUp then points the session at that
 * database, opens a connection for the report and swaps the window opener for one that records its
 * calls in `opened`. TearDown puts the former opener back and drops the connection, and the
 * database goes with the suite. shownRows does the run itself, so a test sets columns, filters and
 * options first.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "reports/fwQueryReport.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/TestDatabase.h"

// A database per suite, the session on it in Spanish formats, a recording
// window opener, and the screen rows of a report as the viewer shows them.
namespace talvo::test {

struct OpenedWindow {
    QString className;
    QVariant key;
    bool modal = false;
};

// The suite class is a parameter so that the static `s_db` exists separately for each suite; with
// a plain base class all suites would share one pointer.
template<class Suite> class PortfolioReportTest : public ::testing::Test {
protected:
    static void OpenDatabase(const QString &name) { s_db = new TestDatabase(name); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        PointSessionAt(*s_db);
        CurrentCompany = 1;
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        // The recorder captures this fixture, so it must not stay installed past TearDown. The
        // empty QVariant it returns is what a report gets back from opening a window.
        m_previousOpener = SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool modal) {
            opened.push_back({cls, key, modal});
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        m_conn.reset();
    }

    // The rows of a screen run with numbers in their column's format.
    static QStringList shownRows(reports::TfwQueryLineReport &report)
    {
        report.Run();
        reports::TLineReport *engine = report.LineReport();
        if (!engine)
            return {QStringLiteral("<no run>")};
        QStringList out;
        dataset::MemTable *t = engine->LineTable();
        QHash<int, QString> bandTexts;
        // Band texts live in a table of their own. They are gathered by "#ID" first, because a
        // band line carries just that number, in "#BT".
        if (dataset::MemTable *b = engine->BandTable(); b->Active())
            for (b->First(); !b->Eof(); b->Next())
                bandTexts.insert(b->FieldByName("#ID")->AsInteger(), b->FieldByName("#Text")->AsString().trimmed());
        for (t->First(); !t->Eof(); t->Next()) {
            const int kind = t->FieldByName("#LT")->AsInteger();
            // Lines of kind 1 are left out of the result. Kind 2 is a band and gets a "B:" part in
            // front; other kinds are written as plain lines.
            if (kind == 1)
                continue;
            QStringList parts;
            if (kind == 2)
                parts << QStringLiteral("B:") + bandTexts.value(t->FieldByName("#BT")->AsInteger());
            for (int i = 0; i < engine->ColumnCount(); ++i) {
                reports::TLineReportCol *c = engine->GetColumn(i);
                dataset::Field *f = t->FieldByName(c->LineFieldName);
                // A null still adds an empty part, so a column keeps its position in the joined
                // row.
                if (f->IsNull())
                    parts << QString();
                else if (f->IsNumeric() && !c->DisplayFormat().isEmpty())
                    parts << FormatFloat(c->DisplayFormat(), f->AsFloat());
                else
                    parts << f->AsString();
            }
            out << parts.join(u'|');
        }
        return out;
    }

    SessionGuard m_guard;
    static inline TestDatabase *s_db = nullptr;
    std::unique_ptr<TfwConnection> m_conn;
    std::vector<OpenedWindow> opened;
    ScreenViewer m_viewer;

private:
    TfwModuleWindowOpener m_previousOpener;
};

} // namespace talvo::test
