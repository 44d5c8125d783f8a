// The accounting utilities walked from the menu of a new installation at
// 1280x800, as a user does, on the first company's open year with three
// posted entries written beforehand, the second of them unbalanced:
// "Ejercicios Contables" refuses a counter below the highest entry, takes a
// higher one and a new year typed into its grid; "Buscar Descuadre" opens
// the unbalanced entry; "Intercambiar Cuentas " moves a bank sub-account's
// lines to another; the company's accounting is duplicated into a second
// company, exported to a folder and imported back over what was lost.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QApplication>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG591.h"
#include "accounting/EntryEditing.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/Field.h"
#include "shell/admin/CompanyData.h"
#include "shell/admin/ui/TkvGN910.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/RestrictedAreaPassword.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// One line of a posted entry: account, "D" or "H", amount.
struct UtilityEntryLine {
    const char *account;
    // An entry balances when its "D" amounts and its "H" amounts add up to the same sum.
    const char *sign;
    // Kept as text and cast to numeric in the insert, so the amount never passes through a
    // floating-point type.
    const char *amount;
};

// Each test starts from the same three entries that SetUp writes straight into the tables, so the
// expected numbers, accounts and amounts in the tests depend on the calls there. Changing one of
// those entries means changing the expected lines, the highest number 3 and the unbalanced number
// 2 as well.
class LedgerUtilitiesWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // Company 1's earliest open year. With no such row the text converts to 0, which the
        // assertion below turns into a failure.
        m_year = value(QStringLiteral("SELECT min(Ejercicio) FROM LDGEjercicios WHERE Empresa = 1 AND Estado = 0"))
                     .toInt();
        ASSERT_GT(m_year, 0);
        // Every level of the chart is listed, each parent ahead of its children, down to the
        // eight-digit sub-accounts that the entries use.
        addAccounts({"4", "43", "430", "4300", "43000001", "5", "57", "572", "5720", "57200001", "6", "60", "600",
            "6000", "60000001", "7", "70", "700", "7000", "70000001"});
        if (HasFailure())
            return;
        // The bank's second sub-account is made by the swap.
        exec(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '57200002'"));
        // Entry 1 balances at 1000 and entry 3 at 1500. Entry 2 has 1500 on "D" against 1400 on
        // "H", so it is 100 out and is the only one a search for unbalanced entries can find.
        entry(1, {{"60000001", "D", "1000"}, {"57200001", "H", "1000"}});
        entry(2, {{"43000001", "D", "1500"}, {"70000001", "H", "1400"}});
        entry(3, {{"57200001", "D", "1500"}, {"43000001", "H", "1500"}});
        // The entries were inserted without going through the program, so the year's counter is
        // brought level with the highest number by hand.
        exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 3 WHERE Empresa = 1 AND Ejercicio = %1")
                 .arg(m_year));
    }

    // Writes one header and its lines, numbered from 1 in the order given. A failed insert leaves
    // only this function, but it counts as a fatal failure, so GoogleTest does not run the test
    // body after SetUp.
    void entry(int number, std::initializer_list<UtilityEntryLine> lines)
    {
        QSqlQuery q(m_db->Database());
        q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes)"
                                 " VALUES (1, ?, ?, 1, 1, ?, 3)"));
        // The values are bound by position and must follow the order of the question marks. The
        // day is 10 plus the number, so entry 2 falls on 12 March, which agrees with the month 3
        // written in the statement.
        for (const QVariant &v : {QVariant(m_year), QVariant(number), QVariant(QDate(m_year, 3, 10 + number))})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int line = 0;
        for (const UtilityEntryLine &l : lines) {
            // Preparing again for each line starts with no bound values, so the six added below
            // belong to this line alone.
            q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo,"
                                     " Importe) VALUES (1, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)))"));
            for (const QVariant &v :
                {QVariant(m_year), QVariant(number), QVariant(++line), QVariant(QString::fromLatin1(l.account)),
                    QVariant(QString::fromLatin1(l.sign)), QVariant(QString::fromLatin1(l.amount))})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    // The company's entry lines, "year|number|line|account|sign|amount".
    QStringList entryLines(int company)
    {
        // The cast to two decimals gives amounts such as "1000.00", and the fixed order lets whole
        // lists be compared. The company is left out of the columns, so the lists of two companies
        // are equal when their entries are.
        return rows(QStringLiteral("SELECT Ejercicio, Numero, Linea, Cuenta, Signo, CAST(Importe AS numeric(19,2))"
                                   " FROM LDGAsientosLin WHERE Empresa = %1 ORDER BY Ejercicio, Numero, Linea")
                        .arg(company));
    }
    // The texts of the boxes shown since the last look.
    QStringList boxTexts()
    {
        QStringList out;
        for (const TfwMessageRequest &box : newBoxes())
            out << box.text;
        return out;
    }
    // The button that runs an options window: "Iniciar" or "Aceptar".
    static QPushButton *startOf(reports::TfwModuleOptionsForm *w)
    {
        // The start button is tried first and the first visible one wins. The result is null when
        // neither is there or visible.
        for (QPushButton *b : {w->btnStart(), w->btnOk()})
            if (b && b->isVisible())
                return b;
        return nullptr;
    }
    // Each value typed into the sheet's row of that caption.
    static void typeSheet(TfwCustomDataSheet *sheet, const QList<QPair<QString, QString>> &values)
    {
        // A value that can't be typed is reported with its caption, and the remaining ones are
        // still tried.
        for (const auto &[caption, text] : values)
            EXPECT_TRUE(test::typeIntoSheet(sheet, caption, text)) << caption.toStdString();
    }

    // Set in SetUp and used by the queries and expected texts; it is above 0 whenever a test body
    // runs.
    int m_year = 0;
    // The restricted entries ask the administrator's password again: typed and accepted.
    TypedRestrictedAreaPassword m_restricted {[this] { return m_form.autoNewPassword; }};
};

TEST_F(LedgerUtilitiesWalkTest, FiscalYearsTakeACounterAndANewYear)
{
    QPointer<TkvLDG591> w = fromMenu<TkvLDG591>(QStringLiteral("LDG591"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Ejercicios Contables"));
    noErrors("abrir");
    TfwDBGrid *grid = w->Grid();
    ASSERT_NE(grid, nullptr);
    // The keys sent below, and the later look at the focused widget, need the grid's window to be
    // active.
    ASSERT_TRUE(test::ensureActive(grid));
    int row = -1;
    // The row is found by the year it shows and the column by its field name, so neither sorting
    // nor column order matters. If the year isn't shown, row stays at -1 and the assertion stops
    // the test.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, walkColumn(grid, "Ejercicio")).data().toInt() == m_year)
            row = r;
    ASSERT_GE(row, 0);

    // A counter below the highest entry is refused naming it.
    ASSERT_EQ(typeIntoCell(grid, row, "ContadorAsientos", QStringLiteral("2")), QString());
    pressInGrid(grid, Qt::Key_Return);
    const QStringList refused = boxTexts();
    EXPECT_TRUE(refused.contains(
        QStringLiteral("Número Incorrecto. El último número de asiento que ya existe es el número: 3")))
        << refused.join(u'\n').toStdString();
    // The refused 2 is abandoned before 9, which is above the highest entry number 3, is typed
    // into the same cell.
    pressInGrid(grid, Qt::Key_Escape);
    ASSERT_EQ(typeIntoCell(grid, row, "ContadorAsientos", QStringLiteral("9")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    noErrors("contador");
    // Read from the table rather than the grid, which shows that the counter was really stored.
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorAsientos FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = %1")
                        .arg(m_year)),
        QStringLiteral("9"));

    // "Ejercicios" > "Crear": the next year typed, its dates filled.
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Ejercicios"), QStringLiteral("Crear")));
    // Without a new row in insertion, the year typed next would go over that of an existing one.
    ASSERT_EQ(w->Years()->DataSet()->State(), dataset::DataSetState::Insert);
    const int next = m_year + 1;
    // The new row's year is being edited: the year typed over it.
    auto *yearEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(yearEditor, nullptr);
    // Home followed by Shift+End selects the whole text, so the typed year replaces what the
    // editor held instead of being added to it.
    QTest::keyClick(yearEditor, Qt::Key_Home);
    QTest::keyClick(yearEditor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(yearEditor, QString::number(next));
    QTest::keyClick(yearEditor, Qt::Key_Return);
    test::settle();
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    shot("ejercicios_contables");
    noErrors("crear");
    // Only the year was typed; the opening and closing dates and the state come from the program.
    // A single arg fills all three places, so 2031 would give "2031|2031-01-01|2031-12-31|0".
    // State 0 is the one SetUp looks for in an open year.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ejercicio, CAST(FechaApertura AS date), CAST(FechaCierre AS date), Estado"
                                  " FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = %1")
                       .arg(next)),
        QStringList {QStringLiteral("%1|%1-01-01|%1-12-31|0").arg(next)});
    close(w);
}

TEST_F(LedgerUtilitiesWalkTest, FindsTheUnbalancedEntry)
{
    QPointer<TkvLDG593> w = fromMenu<TkvLDG593>(QStringLiteral("LDG593"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Descuadres"));
    noErrors("abrir");
    typeSheet(w->DataSheet(), {{QStringLiteral("Ejercicio"), QString::number(m_year)}});
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    TkvLDG521 *card = shownWindow<TkvLDG521>(QStringLiteral("TkvLDG521"));
    // If the entry's window didn't open, the texts of the messages go into the failure, as they
    // may tell why.
    ASSERT_NE(card, nullptr) << m_messages.texts().join(u'\n').toStdString();
    test::settle();
    EXPECT_EQ(card->Editor()->Cab->Ejercicio->AsInteger(), m_year);
    EXPECT_EQ(card->Editor()->Cab->Numero->AsInteger(), 2);
    // The boxes themselves are taken here, not just their texts, because the type has to be
    // checked too.
    const QList<TfwMessageRequest> boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().type, mtWarning);
    shot("buscar_descuadre");
    close(card);
    // The QPointer turns null if the window has been destroyed in the meantime, so it is closed
    // only if it still exists.
    if (w)
        close(w);
    noErrors("buscar");
}

TEST_F(LedgerUtilitiesWalkTest, SwapsOneBankSubaccountForAnother)
{
    QPointer<TkvLDG595> w = fromMenu<TkvLDG595>(QStringLiteral("LDG595"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Intercambiar Cuentas"));
    noErrors("abrir");
    typeSheet(w->DataSheet(),
        {{QStringLiteral("Origen"), QStringLiteral("57200001")},
            {QStringLiteral("Destino"), QStringLiteral("57200002")}});
    // The answer is queued before the click, ready for the confirmation that the click brings up.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    shot("intercambiar_cuentas");
    ASSERT_TRUE(test::clickButton(w->btnStart()));
    test::settle();
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("57200001"))) << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("57200002"))) << texts.at(0).toStdString();
    EXPECT_EQ(texts.at(1), QStringLiteral("Intercambio Finalizado"));
    const QString y = QString::number(m_year);
    EXPECT_EQ(entryLines(1),
        (QStringList {y + "|1|1|60000001|D|1000.00", y + "|1|2|57200002|H|1000.00", y + "|2|1|43000001|D|1500.00",
            y + "|2|2|70000001|H|1400.00", y + "|3|1|57200002|D|1500.00", y + "|3|2|43000001|H|1500.00"}));
    // The destination account did not exist before the swap, so its title can only have been given
    // to it by the swap, and it must match that of the origin.
    EXPECT_EQ(value(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '57200002'")),
        value(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '57200001'")));
    if (w)
        close(w);
    noErrors("intercambiar");
}

TEST_F(LedgerUtilitiesWalkTest, DuplicatesExportsAndImportsTheAccounting)
{
    // Taken before anything is changed: three entries of two lines each. The copy in company 2 and
    // the result of the import are both measured against it.
    const QStringList lines = entryLines(1);
    ASSERT_EQ(lines.size(), 6);
    const QString accounts = QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = %1 ORDER BY Cuenta");

    // "Duplicar Empresa": company 2 made as a copy of the first.
    QPointer<TkvLDG594> copy = fromMenu<TkvLDG594>(QStringLiteral("LDG594"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ModuleCaption(), QStringLiteral("Duplicar Empresa (Solo Datos Contables)"));
    noErrors("abrir duplicar");
    // Typing a company that doesn't exist raises the question of creating it and then asks for its
    // name, so both answers must be queued before the sheet is filled in. The confirmation after
    // the start button gets its own answer further down.
    m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::text(QStringLiteral("Copia Walk"))});
    typeSheet(copy->DataSheet(), {{QStringLiteral("Empresa Destino"), QStringLiteral("2")}});
    shot("duplicar_empresa");
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    ASSERT_TRUE(test::clickButton(copy->btnStart()));
    test::settle();
    // The prompt for the name is not among these boxes; that it was answered shows in the
    // company's name, checked below.
    EXPECT_EQ(boxTexts(),
        (QStringList {QStringLiteral("La Empresa Destino no existe. ¿Desea Crearla?"),
            QStringLiteral("¿Confirma la Duplicación de la Empresa?"), QStringLiteral("Duplicación Finalizada")}));
    noErrors("duplicar");
    EXPECT_EQ(value(QStringLiteral("SELECT Nombre FROM Empresa WHERE ID = 2")), QStringLiteral("Copia Walk"));
    EXPECT_EQ(entryLines(2), lines);
    EXPECT_EQ(rows(accounts.arg(2)), rows(accounts.arg(1)));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGEjercicios WHERE Empresa = 2")),
        value(QStringLiteral("SELECT count(*) FROM LDGEjercicios WHERE Empresa = 1")));

    // "Exportar Empresa": the first company's accounting to a folder.
    const QString folder = QDir(m_folder.path()).filePath(QStringLiteral("contabilidad"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QPointer<TkvLDG597> out = fromMenu<TkvLDG597>(QStringLiteral("LDG597"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->ModuleCaption(), QStringLiteral("Exportar Empresa (Solo Datos Contables)"));
    noErrors("abrir exportar");
    // The folder chosen in the folder dialog of "Carpeta Destino".
    m_messages.answer(TfwScriptedMessages::file(folder));
    TfwDataSheetNode *folderNode = out->DataSheet()->NodeByName(QStringLiteral("CarpetaDatos"));
    ASSERT_TRUE(folderNode && folderNode->OnButtonClick);
    // The node's button handler is called directly, with the folder already queued as the answer
    // to the dialog it opens.
    folderNode->OnButtonClick(folderNode);
    test::settle();
    EXPECT_EQ(out->Folder(), folder);
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    ASSERT_TRUE(test::clickButton(startOf(out)));
    test::settle();
    const QStringList exported = boxTexts();
    ASSERT_EQ(exported.size(), 2) << exported.join(u'\n').toStdString();
    // Only the beginning is compared, since the text goes on after the company's number.
    EXPECT_TRUE(
        exported.at(0).startsWith(QStringLiteral("¿Confirma la exportación de datos contables de la empresa: 1 - ")))
        << exported.at(0).toStdString();
    EXPECT_EQ(exported.at(1), QStringLiteral("Exportación Finalizada"));
    noErrors("exportar");
    for (const char *table : {"Empresa", "LDGCuentas", "LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin"}) {
        QFile file(ExportFileOf(folder, QString::fromLatin1(table)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table;
        EXPECT_GT(file.size(), 0) << table;
    }
    {
        QFile file(ExportFileOf(folder, QStringLiteral("LDGAsientosLin")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        // The account numbers are plain digits, so they can be searched for in the raw bytes
        // without parsing the XML.
        for (const char *account : {"60000001", "57200001", "70000001", "43000001"})
            EXPECT_TRUE(xml.contains(account)) << account;
    }

    // What is lost after the export comes back with "Importar Empresa".
    exec(QStringLiteral("DELETE FROM LDGAsientosLin WHERE Empresa = 1 AND Numero = 3"));
    exec(QStringLiteral("DELETE FROM LDGAsientosCab WHERE Empresa = 1 AND Numero = 3"));
    exec(QStringLiteral("UPDATE LDGCuentas SET Titulo = 'Perdido' WHERE Empresa = 1 AND Cuenta = '57200001'"));
    QPointer<TkvLDG598> in = fromMenu<TkvLDG598>(QStringLiteral("LDG598"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ModuleCaption(), QStringLiteral("Importar Empresa (Solo Datos Contables)"));
    noErrors("abrir importar");
    m_messages.answer(TfwScriptedMessages::file(folder));
    TfwDataSheetNode *source = in->DataSheet()->NodeByName(QStringLiteral("CarpetaDatos"));
    ASSERT_TRUE(source && source->OnButtonClick);
    source->OnButtonClick(source);
    test::settle();
    EXPECT_EQ(in->Folder(), folder);
    // Two questions come before the import runs, the confirmation and the "ATENCIÓN" warning, and
    // each needs its own yes. With the closing notice that makes the three boxes expected below.
    m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    ASSERT_TRUE(test::clickButton(startOf(in)));
    test::settle();
    const QStringList imported = boxTexts();
    ASSERT_EQ(imported.size(), 3) << imported.join(u'\n').toStdString();
    EXPECT_TRUE(imported.at(0).endsWith(QStringLiteral("\n\n¿Confirma la importación?")))
        << imported.at(0).toStdString();
    EXPECT_TRUE(imported.at(1).startsWith(QStringLiteral("ATENCIÓN"))) << imported.at(1).toStdString();
    EXPECT_EQ(imported.at(2), QStringLiteral("Importación Finalizada"));
    noErrors("importar");
    EXPECT_EQ(entryLines(1), lines);
    // Company 2 was copied before the title was altered and has not been touched since, so it
    // serves as the reference for company 1's accounts.
    EXPECT_EQ(rows(accounts.arg(1)), rows(accounts.arg(2)));
    // entryLines reads only the lines table, so the header of entry 3 is checked apart; exactly
    // one also rules out a duplicate.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Empresa = 1 AND Numero = 3")),
        QStringLiteral("1"));
    // One request for each of the three windows opened from the menu in this test: duplicate,
    // export and import.
    EXPECT_EQ(m_restricted.Asked(), 3);
}

} // namespace
} // namespace talvo::endtoend
