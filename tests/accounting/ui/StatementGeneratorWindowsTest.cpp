// The statement generator, its structure editor and the statement print
// offscreen at 1280x800 with scripted answers: the new statement's
// questions, the line insertion, the formula checks, the print with its
// year titles and comparatives, its standard view and a line's detail.
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG542I.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG542.h"
#include "accounting/ui/kvLDG542I.h"
#include "accounting/ui/kvLDG542L.h"
#include "accounting/ui/kvLDG542LI.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

using Answer = TfwScriptedMessages;

// Works on one statement, BAL, whose two lines read accounts of a small ledger for 2023 and 2024.
// Windows are opened by class name through the real module opener, and the questions they ask are
// answered from a queue in boxes, which must be filled before the call that asks. Results are
// checked in the window's data, by SQL on the tables, in the rows of a screen viewer or in the
// text of a PDF. The fixture writes everything afresh, so tests may change or delete lines freely.
class StatementGeneratorWindowsTest : public test::MasterDataWindowTest<StatementGeneratorWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_statement_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<StatementGeneratorWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas"), QStringLiteral("LDGInformesCab")});
        // The print window stores its views in this table. Removing them lets the print test count
        // exactly one created view.
        s_db->exec(QStringLiteral("DELETE FROM _Modules WHERE ID = 'TkvLDG542I'"));
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2023});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // 43000001: 200 against 300 the year before; 57200001: 50 against nothing.
        test::writeJournalEntry(*s_db,
            {.year = 2024, .number = 1, .month = 1, .lines = {{"43000001", "D", "200"}, {"40000001", "H", "200"}}});
        // The credit goes to 43000002 and not to 43000001, whose balance for 2024 therefore stays
        // at 200.
        test::writeJournalEntry(*s_db,
            {.year = 2024, .number = 2, .month = 1, .lines = {{"57200001", "D", "50"}, {"43000002", "H", "50"}}});
        // This entry names its day because it belongs to 2023; the two of 2024 leave the date to
        // the builder.
        test::writeJournalEntry(*s_db,
            {.year = 2023,
                .number = 1,
                .date = QDate(2023, 1, 15),
                .month = 1,
                .lines = {{"43000001", "D", "300"}, {"40000001", "H", "300"}}});
        s_db->exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES "
                                  "('BAL', 'Balance de prueba', now(), now())"));
        // The first line has a formula on both sides. The second has a constant 0 on the left and
        // nulls on the right, which covers a line that prints no amounts.
        s_db->exec(QStringLiteral(
            "INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI, TextoD, FormulaD) VALUES "
            "('BAL', 1, 'Clientes', 'S43000001', 'Caja', 'S57200001'), ('BAL', 2, 'Nada', '#0', NULL, NULL)"));
        // Keeps the opener that was in place so TearDown can restore it, also after a test that
        // installs its own.
        m_previousOpener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::MasterDataWindowTest<StatementGeneratorWindowsTest>::TearDown();
    }
    void writeLines(int count)
    {
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesLin"));
        for (int i = 1; i <= count; ++i)
            s_db->exec(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI) VALUES "
                                      "('BAL', %1, 'L%1', 'S430')")
                           .arg(i));
    }
    static QString lines()
    {
        return value(QStringLiteral("SELECT string_agg(Linea || COALESCE(TextoI, '-'), ',' ORDER BY Linea) FROM "
                                    "LDGInformesLin WHERE Codigo = 'BAL'"))
            .toString();
    }
    static QVariant value(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }
    // Finds an open window of type T, or gives null. Pending events run first, so a window just
    // requested has time to appear. If several are open, the last one met wins and their order is
    // not fixed, so callers free the previous window before opening another.
    template<class T> static T *openWindow()
    {
        test::settle();
        T *found = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *form = qobject_cast<T *>(widget))
                found = form;
        return found;
    }

    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(StatementGeneratorWindowsTest, TheGeneratorOpensFromTheMenuOnTheLastStatement)
{
    // AAA sorts before BAL and PYG, so the first opening, with nothing remembered yet, must land
    // on it.
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES "
                              "('AAA', 'Primero', now(), now()), ('PYG', 'Resultados', now(), now())"));
    QPointer<TfwModuleForm> form = OpenModule(QStringLiteral("Tkv") + QStringLiteral("LDG542"));
    test::settle();
    auto *w = qobject_cast<TkvLDG542 *>(form.data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generador de Informes"));
    EXPECT_EQ(w->Informes()->Codigo->AsString(), QStringLiteral("AAA"));
    // Moves off the first statement, so that reopening on it would show that the position was
    // lost.
    ASSERT_TRUE(w->Informes()->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("PYG")));
    w->Free();
    // Lets the closing finish before the code is changed in the table and the window is opened
    // again.
    test::settle();
    // The statement current at closing is found again whatever its case.
    s_db->exec(QStringLiteral("UPDATE LDGInformesCab SET Codigo = 'pyg' WHERE Codigo = 'PYG'"));
    form = OpenModule(QStringLiteral("Tkv") + QStringLiteral("LDG542"));
    test::settle();
    w = qobject_cast<TkvLDG542 *>(form.data());
    ASSERT_NE(w, nullptr);
    // Opening on AAA here would mean that the remembered PYG was not matched to pyg.
    EXPECT_EQ(w->Informes()->Codigo->AsString(), QStringLiteral("pyg"));
    w->Free();
}

TEST_F(StatementGeneratorWindowsTest, ANewStatementAsksItsCodeThenItsName)
{
    // Each case lists the answers in the order the questions come and tells whether a statement
    // must result. Cancelling the code leaves one answer only, because the name is then never
    // asked.
    const struct {
        const char *name;
        std::vector<Answer::Answer> answers;
        bool added;
    } cases[] = {
        {"both given", {Answer::text(QStringLiteral("PYG")), Answer::text(QStringLiteral("Pérdidas"))}, true},
        {"code cancelled", {Answer::cancel()}, false},
        {"name cancelled", {Answer::text(QStringLiteral("PYG")), Answer::cancel()}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case stores PYG and the third types it again, so the code must be free before
        // each one.
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesCab WHERE Codigo <> 'BAL'"));
        QPointer<TkvLDG542> w = open<TkvLDG542>(QStringLiteral("TkvLDG542"));
        ASSERT_TRUE(w);
        for (const Answer::Answer &a : c.answers)
            boxes.answer(a);
        // A cancelled question leaves the insert silently.
        try {
            w->NewRecord();
            w->SaveChanges();
        } catch (const EAbort &) {
            // Reaching this point is right only for the cancelled cases; an abort with both
            // answers given fails here.
            EXPECT_FALSE(c.added);
        }
        // No answer may be left over: the window asked as many questions as the case provides for.
        EXPECT_EQ(boxes.pendingAnswers(), 0);
        // A cancelled insert must not leave a half-made record open.
        EXPECT_EQ(w->Informes()->DataSet()->State(), dataset::DataSetState::Browse);
        // Without rows string_agg gives null, which COALESCE turns into the empty text expected
        // for the cancelled cases.
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(string_agg(Codigo || ':' || Nombre, ','), '') FROM "
                                       "LDGInformesCab WHERE Codigo <> 'BAL'"))
                      .toString(),
            c.added ? QStringLiteral("PYG:Pérdidas") : QString());
        w->Free();
        test::settle();
    }
}

TEST_F(StatementGeneratorWindowsTest, ExportAndImportThroughTheirDialogs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("LDGINFBAL.TXT"));
    QPointer<TkvLDG542> w = open<TkvLDG542>(QStringLiteral("TkvLDG542"));
    ASSERT_TRUE(w);
    // The scripted dialog returns the path in the temporary folder; the name the window itself
    // proposed is kept in fileRequests and checked below.
    boxes.answer(Answer::file(file));
    w->ExportFile();
    ASSERT_FALSE(boxes.fileRequests.isEmpty());
    EXPECT_EQ(boxes.fileRequests.last().fileName, QStringLiteral("LDGINFBAL.TXT"));
    EXPECT_TRUE(boxes.fileRequests.last().confirmOverwrite);

    // Cancelling the question changes nothing; a new code imports beside it.
    const QString before = lines();
    // The file already contains BAL, so a question follows the dialog, and option 2 is the answer
    // that cancels.
    boxes.answer({Answer::file(file), Answer::option(2)});
    w->ImportFile();
    EXPECT_TRUE(boxes.fileRequests.last().fileName.endsWith(QStringLiteral("/LDGINFBAL.TXT")));
    ASSERT_FALSE(boxes.optionRequests.isEmpty());
    EXPECT_EQ(boxes.optionRequests.last().message,
        QStringLiteral("Ya Existe un informe con el código BAL\r\n ¿Que desea hacer?"));
    // Still one statement, so the cancelled import added no heading.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGInformesCab")).toInt(), 1);
    // Three answers are used in turn: the file, option 1 to import under another code, and that
    // code.
    boxes.answer({Answer::file(file), Answer::option(1), Answer::text(QStringLiteral("COPIA"))});
    w->ImportFile();
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    // After the import the window stands on the new statement and no longer on BAL.
    EXPECT_EQ(w->Informes()->Codigo->AsString(), QStringLiteral("COPIA"));
    EXPECT_EQ(lines(), before);
    // lines() reads BAL only, so the copy needs its own query.
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Linea || TextoI, ',' ORDER BY Linea) FROM LDGInformesLin "
                                   "WHERE Codigo = 'COPIA'"))
                  .toString(),
        QStringLiteral("1Clientes,2Nada"));
    w->Free();
}

TEST_F(StatementGeneratorWindowsTest, InsertingAtLineThreeMovesTheLaterLinesUp)
{
    writeLines(5);
    QPointer<TkvLDG542L> w = open<TkvLDG542L>(QStringLiteral("TkvLDG542L"), QStringLiteral("BAL"));
    ASSERT_TRUE(w);
    // Only the first 18 characters, the length of "Estructura Informe", are compared; the rest of
    // the caption is left open.
    EXPECT_EQ(w->ModuleCaption().left(18), QStringLiteral("Estructura Informe"));
    ASSERT_TRUE(w->Lineas()->DataSet()->Locate(QStringLiteral("Linea"), 3));
    w->InsertLine();
    EXPECT_EQ(lines(), QStringLiteral("1L1,2L2,3-,4L3,5L4,6L5"));
    EXPECT_EQ(w->Lineas()->Linea->AsInteger(), 3);
    // A line appended at the end takes the next number.
    w->Lineas()->Append();
    w->Lineas()->TextoI->setAsString(QStringLiteral("fin"));
    w->Lineas()->Post();
    EXPECT_EQ(lines(), QStringLiteral("1L1,2L2,3-,4L3,5L4,6L5,7fin"));
    w->Free();
}

TEST_F(StatementGeneratorWindowsTest, FormulasAreCheckedAsTypedAndAllAtOnce)
{
    writeLines(3);
    QPointer<TkvLDG542L> w = open<TkvLDG542L>(QStringLiteral("TkvLDG542L"), QStringLiteral("BAL"));
    ASSERT_TRUE(w);
    TdcLDGInformesLin *l = w->Lineas();
    ASSERT_TRUE(l->DataSet()->Locate(QStringLiteral("Linea"), 2));
    // The record must be in edit state before its fields can be set.
    l->Edit();
    // "S430+" has five characters, so position 6 is just past the end, where the second operand is
    // missing.
    EXPECT_EQ(test::RaisedText([&] { l->FormulaI->setAsString(QStringLiteral("S430+")); }),
        QStringLiteral("Error en Formula I. en posición: 6"));
    EXPECT_EQ(test::RaisedText([&] { l->FormulaD->setAsString(QStringLiteral("S430/S431")); }), QString());
    l->Post();
    // The refused text must not reach the table: the left formula is still S430, while the valid
    // right one is stored.
    EXPECT_EQ(value(QStringLiteral("SELECT FormulaI || ' ' || FormulaD FROM LDGInformesLin WHERE Linea = 2")),
        QStringLiteral("S430 S430/S431"));

    w->CheckFormulas();
    // Takes the last message shown. If there were none, value() gives an empty string and the
    // comparison fails without reading outside the list.
    EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1), QStringLiteral("Chequeo Finalizado sin Errores."));

    // A formula stored faulty (older data) stops the check on its line.
    s_db->exec(QStringLiteral("UPDATE LDGInformesLin SET FormulaI = 'S43A' WHERE Linea = 3"));
    // The update went straight to the table, so the window's data must be read again to see it.
    l->Refresh();
    // In S43A the letter is the fourth character, hence position 4.
    EXPECT_EQ(test::RaisedText([&] { w->CheckFormulas(); }), QStringLiteral("Error en Formula I. en posición: 4"));
    EXPECT_EQ(l->Linea->AsInteger(), 3);
    EXPECT_EQ(w->Grid()->SelectedField(), l->FormulaI);
    w->Free();
}

TEST_F(StatementGeneratorWindowsTest, TheStructureListingShowsTheFilteredStatementsLines)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES "
                              "('OTRO', 'Otro', now(), now())"));
    // The second statement has a line of its own; without the filter the listing would show three
    // lines and not two.
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI) VALUES ('OTRO', 1, 'Ajeno')"));
    // Created and shown in two steps, because the filter must be in place before the window is
    // shown.
    auto *w = static_cast<TkvLDG542LI *>(CreateModule(QStringLiteral("TkvLDG542LI")));
    ASSERT_NE(w, nullptr);
    w->FieldFilters()->Add(QStringLiteral("LDGInformesCab"), QStringLiteral("Codigo"), QStringLiteral("BAL"));
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Imprimir Estructura"));
    // Has to exist before the report starts, since it receives the output.
    test::ScreenViewer viewer;
    w->StartReport(0);
    test::settle();
    ASSERT_EQ(viewer.shown, 1);
    QStringList details;
    for (const QString &row : test::screenRows(*w->Report()->LineReport()))
        if (!row.startsWith(QLatin1String("B:")))
            details << row;
    ASSERT_EQ(details.size(), 2) << details.join(u'\n').toStdString();
    // Only the start of the row is compared, which covers the statement and the left side; the
    // right side is not checked here.
    EXPECT_TRUE(details.value(0).startsWith(QStringLiteral("BAL|Balance de prueba|1|Clientes|S43000001")))
        << details.join(u'\n').toStdString();
    EXPECT_TRUE(details.value(1).startsWith(QStringLiteral("BAL|Balance de prueba|2|Nada|#0")))
        << details.join(u'\n').toStdString();
    w->Free();
}

TEST_F(StatementGeneratorWindowsTest, CalcularPrintsTheStatementWithItsComparatives)
{
    QPointer<TkvLDG542> generator = open<TkvLDG542>(QStringLiteral("TkvLDG542"));
    ASSERT_TRUE(generator);
    // BAL is the only statement, so the generator opens on it, and Calculate prints the current
    // one.
    ASSERT_EQ(generator->Informes()->Codigo->AsString(), QStringLiteral("BAL"));
    generator->Calculate();
    QPointer<TkvLDG542I> print = openWindow<TkvLDG542I>();
    ASSERT_TRUE(print);
    EXPECT_EQ(print->ModuleCaption(), QStringLiteral("Balance de prueba"));
    // The view is named after the statement's code, so each statement can have its own.
    EXPECT_EQ(print->ActiveView(), QStringLiteral("BAL Estandard"));
    kvLDG542I::TqrLDGReport *report = print->Informe();
    // The year must match the fixture: 2024 is compared with 2023, and the month range 00..12
    // includes the entries of month 1.
    report->SetOption(QStringLiteral("Ejercicio"), 2024);
    report->SetOption(QStringLiteral("Mes"), QStringLiteral("00..12"));
    // The comparatives are not among the columns the view starts with, so both sides are added
    // here.
    for (const char *name : {"_ComparativoI", "_ComparativoD"})
        report->DesignColumns()->Add(QLatin1String(name));
    // Columns 350 wide drop to 150, which frees 200 each for the two just added.
    for (int i = 0; i < report->DesignColumns()->Count(); ++i)
        if (report->DesignColumns()->GetItem(i)->Width == 350)
            report->DesignColumns()->GetItem(i)->Width = 150;

    QTemporaryDir dir;
    report->Output = reports::TfwLineReportOutput::lroPDF;
    report->ExportFileName = dir.filePath(QStringLiteral("balance.pdf"));
    reports::InstallReportEngineWindows();
    report->Run();
    const QString text = testsupport::pdfText(report->ExportFileName);
    // Keeps the lines with a known text or the year and reduces their spacing to single blanks. On
    // the left 200 against 300 gives -100 / 300, printed as -33,33%. On the right 50 against 0
    // gives 100,00%, with no amount for the year before. Either position of the left comparative
    // in the row is accepted below.
    QStringList rows;
    for (const QString &line : text.split(u'\n'))
        if (line.contains(QLatin1String("Clientes")) || line.contains(QLatin1String("Nada"))
            || line.contains(QLatin1String("2024")))
            rows << line.simplified();
    // The years head their columns; 100 when the year before is 0, the
    // ratio rounded, and nothing printed for a comparative of 0.
    EXPECT_TRUE(text.contains(QLatin1String("Balance de prueba"))) << text.toStdString();
    EXPECT_TRUE(rows.join(u'\n').contains(QLatin1String("2024 2023"))) << text.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Clientes 200,00 300,00 Caja 50,00 -33,33% 100,00%"))
        || rows.contains(QStringLiteral("Clientes 200,00 300,00 -33,33% Caja 50,00 100,00%")))
        << rows.join(u'\n').toStdString();
    // The whole line must be just "Nada": the constant 0 and the empty right side print no
    // amounts.
    EXPECT_TRUE(rows.contains(QStringLiteral("Nada"))) << rows.join(u'\n').toStdString();

    // A second opening finds the statement's view and makes no other.
    print->Free();
    generator->Calculate();
    // The first window was freed, so the one found here belongs to the second call.
    print = openWindow<TkvLDG542I>();
    ASSERT_TRUE(print);
    EXPECT_EQ(print->ActiveView(), QStringLiteral("BAL Estandard"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM _Modules WHERE ID = 'TkvLDG542I' AND Name = 'BAL Estandard' "
                                   "AND Type = 3"))
                  .toInt(),
        1);
    print->Free();
    generator->Free();
}

TEST_F(StatementGeneratorWindowsTest, AClickOnALineOpensItsFormulaDetail)
{
    QPointer<TkvLDG542I> print = open<TkvLDG542I>(QStringLiteral("TkvLDG542I"), QStringLiteral("BAL"));
    ASSERT_TRUE(print);
    kvLDG542I::TqrLDGReport *report = print->Informe();
    report->SetOption(QStringLiteral("Ejercicio"), 2024);
    report->SetOption(QStringLiteral("Detalle"), 3);
    test::ScreenViewer viewer;
    print->StartReport(0);
    test::settle();
    ASSERT_EQ(viewer.shown, 1);
    reports::TLineReport *engine = report->LineReport();
    ASSERT_NE(engine, nullptr);
    // The column is looked up by name in the engine, which needs the report to have run, and is
    // later passed to DrillDown as the one clicked.
    reports::TLineReportCol *actualI = nullptr;
    for (int i = 0; i < engine->ColumnsCount(); ++i)
        if (engine->Columns(i).Name == u"_ImporteEjercicioActualI")
            actualI = &engine->Columns(i);
    ASSERT_NE(actualI, nullptr);

    QStringList opened;
    QVariant openedKey;
    // From here on no window is created: the opener only notes the class, the key and whether it
    // was asked to be modal. It holds references to local variables, so the standard opener is
    // installed again before the test ends.
    SetModuleWindowOpener([&](const QString &className, const QVariant &key, bool modal) {
        opened << className + (modal ? QStringLiteral(" modal") : QString());
        openedKey = key;
        return QVariant();
    });
    engine->DrillDown(actualI, nullptr, kvLDG542I::StatementRowKey(1, QString(), QString()));
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvLDG542D modal")});
    const TLDGFormulaDetailKey detail = ReadFormulaDetailKey(openedKey);
    EXPECT_FALSE(detail.Filas.isEmpty());

    // An account row opens the trial balance of its side's account, not
    // while companies are consolidated.
    opened.clear();
    // The account is given for the left side, the same side as the clicked column.
    engine->DrillDown(actualI, nullptr, kvLDG542I::StatementRowKey(0, QStringLiteral("43000001"), QString()));
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvLDG542DC modal")});
    TLDGSingleBalanceKey balance;
    // The key must be readable before its fields mean anything, so a failure stops the test here.
    ASSERT_TRUE(ReadSingleBalanceKey(openedKey, balance));
    EXPECT_EQ(balance.Cuenta, QStringLiteral("43000001"));
    EXPECT_EQ(balance.Ejercicio, 2024);
    // Emptied first, so that the list staying empty proves the refusal came before any window was
    // requested.
    opened.clear();
    // Set after the run without printing again: the click checks the option as it stands at that
    // moment.
    report->SetOption(QStringLiteral("Consolidar"), QStringLiteral("2"));
    EXPECT_EQ(test::RaisedText([&] {
        engine->DrillDown(actualI, nullptr, kvLDG542I::StatementRowKey(0, QStringLiteral("43000001"), QString()));
    }),
        QStringLiteral("No es posible ver el Detalle cuando se consolidan empresas"));
    EXPECT_TRUE(opened.isEmpty());
    InstallModuleWindowOpener();
    print->Free();
}

} // namespace
} // namespace talvo
