// The financial-statement generator walked from the menu of a new
// installation at 1280x800, as a user does: "Generador Balances" opened by
// clicks on the menu, a new statement made with "Nuevo Informe" (F6) and
// its code and name answered, its lines typed into the grid of "Estructura
// Informe" (a faulty formula refused as it is typed, then all checked with
// "Chequear Formulas"), the statement calculated with "Calcular" for the
// year typed into its sheet and checked against journal entries written on
// the test's connection, and a line double-clicked to open its "Detalle
// Formula".
#include <QToolButton>

#include "accounting/dmLDGModelos.h"
#include "accounting/ui/kvLDG542.h"
#include "accounting/ui/kvLDG542D.h"
#include "accounting/ui/kvLDG542I.h"
#include "accounting/ui/kvLDG542L.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using reports::TfwModuleLReportPreview;
using reports::TLineReportGrid;

// One line of a journal entry: account, "D" or "H", amount.
struct StatementEntryLine {
    const char *account;
    const char *sign;
    const char *amount;
};

class StatementWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        m_year = QDate::currentDate().year();
        // The year before, for the statement's second column of figures.
        QSqlQuery q(m_db->Database());
        q.prepare(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                                 " ContadorAsientos) VALUES (1, ?, 0, ?, ?, 0)"));
        q.addBindValue(m_year - 1);
        q.addBindValue(QDate(m_year - 1, 1, 1));
        q.addBindValue(QDate(m_year - 1, 12, 31));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Each year a sale on credit, then part of it collected in cash:
        // this year 1.000 + VAT, 800 collected (570: 800, 430: 410, 700:
        // -1.000, 477: -210); the year before 500 + VAT, all collected (570:
        // 605, 430: 0, 700: -500, 477: -105).
        entry(m_year, 1, QDate(m_year, 1, 15),
            {{"43000001", "D", "1210"}, {"70000001", "H", "1000"}, {"47700001", "H", "210"}});
        entry(m_year, 2, QDate(m_year, 2, 10), {{"57000001", "D", "800"}, {"43000001", "H", "800"}});
        entry(m_year - 1, 1, QDate(m_year - 1, 3, 5),
            {{"43000001", "D", "605"}, {"70000001", "H", "500"}, {"47700001", "H", "105"}});
        entry(m_year - 1, 2, QDate(m_year - 1, 4, 5), {{"57000001", "D", "605"}, {"43000001", "H", "605"}});
    }

    // A posted entry of `year` and its lines, numbered from 1.
    void entry(int year, int number, const QDate &date, std::initializer_list<StatementEntryLine> lines)
    {
        QSqlQuery q(m_db->Database());
        q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes)"
                                 " VALUES (1, ?, ?, 1, 1, ?, ?)"));
        for (const QVariant &v : {QVariant(year), QVariant(number), QVariant(date), QVariant(date.month())})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int line = 0;
        for (const StatementEntryLine &l : lines) {
            q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo,"
                                     " Importe) VALUES (1, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)))"));
            for (const QVariant &v :
                {QVariant(year), QVariant(number), QVariant(++line), QVariant(QString::fromLatin1(l.account)),
                    QVariant(QString::fromLatin1(l.sign)), QVariant(QString::fromLatin1(l.amount))})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }

    // The column of the grid showing `field`; -1 when none does.
    static int gridColumn(TfwDBGrid *grid, const char *field)
    {
        for (int c = 0; c < grid->Columns().count(); ++c)
            if (grid->Columns().item(c)->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    // The cell of the current row under `field` clicked and `text` typed
    // into the editor its first character opens, then Return. Empty when
    // it went so; otherwise what was missing.
    static QString typeCell(TfwDBGrid *grid, const char *field, const QString &text)
    {
        const int column = gridColumn(grid, field);
        if (column < 0)
            return QStringLiteral("sin columna ") + QLatin1String(field);
        const QModelIndex cell = grid->model()->index(grid->CurrentRow(), column);
        if (!test::clickCell(grid, cell))
            return QStringLiteral("no se pulsa la celda de ") + QLatin1String(field)
                + QStringLiteral(" fila %1 col %2 filas %3 estado %4")
                      .arg(grid->CurrentRow())
                      .arg(column)
                      .arg(grid->model()->rowCount())
                      .arg(int(grid->DataSet()->State()));
        QTest::keyClicks(grid, text.left(1));
        test::settle();
        QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
        if (!line)
            return QStringLiteral("sin editor en ") + QLatin1String(field);
        QTest::keyClick(line, Qt::Key_Home);
        QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        test::settle();
        return {};
    }
    // The lines of the statement in the database, columns joined by '|'.
    QStringList statementLines(const QString &code)
    {
        return rows(QStringLiteral("SELECT Linea, COALESCE(TextoI, ''), COALESCE(FormulaI, ''), ImprimirI,"
                                   " COALESCE(TextoD, ''), COALESCE(FormulaD, ''), ImprimirD FROM LDGInformesLin"
                                   " WHERE Codigo = '%1' ORDER BY Linea")
                        .arg(code));
    }

    // The texts of the preview's line, cells joined by '|', trimmed.
    static QString lineText(const TLineReportGrid *grid, int row) { return previewLineText(grid, row); }
    static QStringList lines(const TfwModuleLReportPreview *preview) { return previewLines(preview); }
    static int textRow(const TLineReportGrid *grid, const QString &text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (lineText(grid, r).startsWith(text + u'|'))
                return r;
        return -1;
    }
    static int column(const TLineReportGrid *grid, const QString &name) { return previewColumn(grid, name); }

    // The cell of the line whose text is `text` under the column `name`
    // double-clicked.
    static bool doubleClick(TfwModuleLReportPreview *preview, const QString &text, const QString &name)
    {
        TLineReportGrid *grid = preview->Viewer()->Grid();
        const QModelIndex cell = grid->model()->index(textRow(grid, text), column(grid, name));
        return doubleClickPreviewCell(grid, cell);
    }
    // The button of a window's bar captioned `caption` clicked (a top
    // command without a menu of its own).
    static bool clickBarButton(QWidget *window, const QString &caption)
    {
        for (QToolButton *b : window->findChildren<QToolButton *>())
            if (b->isVisible() && !b->menu() && b->text().remove(u'&').trimmed() == QString(caption).remove(u'&'))
                return test::clickOnScreen(b, b->rect().center());
        return false;
    }
    // "Visualizar" clicked: the preview once its lines are there.
    TfwModuleLReportPreview *visualize(reports::TfwModuleLinesReport *w)
    {
        if (!test::clickButton(w->StartButton())) {
            ADD_FAILURE() << "Visualizar cannot be clicked";
            return nullptr;
        }
        TfwModuleLReportPreview *preview = nullptr;
        test::waitUntil([&] {
            preview = qobject_cast<TfwModuleLReportPreview *>(w->Report()->Preview.data());
            return !w->Running() && preview && preview->isVisible() && w->Report()->LineReport()
                && !w->Report()->LineReport()->Generating() && preview->Viewer()->Grid()->model()->rowCount() > 0;
        });
        if (!preview || !preview->isVisible())
            ADD_FAILURE() << "no preview: " << m_messages.texts().join(u'\n').toStdString();
        return preview;
    }

    int m_year = 0;
};

// A new statement made from the generator: its code and name answered, its
// lines typed in the structure editor (a formula ending in an operator
// refused as typed), the rows it leaves, then "Calcular" for this year
// against the year before and a line's formula detail.
TEST_F(StatementWalkTest, ANewStatementTypedCalculatedAndDetailed)
{
    auto *w = fromMenu<TkvLDG542>(QStringLiteral("LDG542"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generador de Informes"));
    noErrors("abrir");

    // "Nuevo Informe" by its key, F6, on the list.
    m_messages.answer(
        {TfwScriptedMessages::text(QStringLiteral("PYG")), TfwScriptedMessages::text(QStringLiteral("Resultados"))});
    TfwDBGrid *list = w->Grid();
    ASSERT_TRUE(test::clickOnScreen(list->viewport(), QPoint(20, 8)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    test::settle();
    EXPECT_EQ(m_messages.pendingAnswers(), 0);
    EXPECT_EQ(w->Informes()->Codigo->AsString(), QStringLiteral("PYG"));
    noErrors("nuevo informe");

    // The lines typed into the editor's grid: the first with Insert, the
    // next ones with Down on the last.
    auto typed = std::make_shared<QStringList>();
    {
        const test::DeferredContext editing = test::answerModals<TkvLDG542L>({[this, typed](TkvLDG542L *e) {
            *typed << e->ModuleCaption();
            TfwDBGrid *grid = e->Grid();
            if (!test::clickOnScreen(grid->viewport(), QPoint(20, 8)))
                *typed << QStringLiteral("no se pulsa la rejilla");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            test::settle();
            const auto type = [grid, typed](const char *field, const QString &text) {
                if (const QString missing = typeCell(grid, field, text); !missing.isEmpty())
                    *typed << missing;
            };
            type("TextoI", QStringLiteral("Ventas"));
            type("FormulaI", QStringLiteral("S700"));
            type("TextoD", QStringLiteral("IVA repercutido"));
            type("FormulaD", QStringLiteral("S477"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
            test::settle();
            type("TextoI", QStringLiteral("Caja menos clientes"));
            // Ending in an operator: refused where the formula ends.
            const qsizetype before = m_messages.messages.size();
            type("FormulaI", QStringLiteral("S570-S430+"));
            for (const TfwMessageRequest &box : m_messages.messages.mid(before))
                *typed << box.text;
            type("FormulaI", QStringLiteral("S570-S430"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
            test::settle();
            type("TextoI", QStringLiteral("Total"));
            type("FormulaI", QStringLiteral("TI1"));
            const qsizetype checked = m_messages.messages.size();
            if (!test::clickWindowMenuItem(e, QStringLiteral("&Acciones"), QStringLiteral("Chequear Formulas")))
                *typed << QStringLiteral("sin Chequear Formulas");
            for (const TfwMessageRequest &box : m_messages.messages.mid(checked))
                *typed << box.text;
            e->CloseModule();
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("&Informes"), QStringLiteral("Modificar Estructura")));
        test::waitUntil([typed] { return !typed->isEmpty(); });
        test::settle();
    }
    EXPECT_EQ(*typed,
        (QStringList {"Estructura Informe", "Error en Formula I. en posición: 11", "Chequeo Finalizado sin Errores."}));
    // The refusal and the check's end were the editor's only boxes.
    QStringList told;
    for (const TfwMessageRequest &box : newBoxes())
        told << box.text;
    EXPECT_EQ(told, (QStringList {"Error en Formula I. en posición: 11", "Chequeo Finalizado sin Errores."}));
    noErrors("estructura");
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre FROM LDGInformesCab WHERE Codigo = 'PYG'")),
        QStringList {"PYG|Resultados"});
    EXPECT_EQ(statementLines(QStringLiteral("PYG")),
        (QStringList {
            "1|Ventas|S700|0|IVA repercutido|S477|0", "2|Caja menos clientes|S570-S430|0|||0", "3|Total|TI1|0|||0"}));

    // "Calcular", the top command, opens the print of the row the list
    // stands on once the editor has gone; the year typed.
    ASSERT_TRUE(test::waitUntil([w] { return w->Informes()->Codigo->AsString() == QStringLiteral("PYG"); }))
        << w->Informes()->Codigo->AsString().toStdString();
    ASSERT_TRUE(clickBarButton(w, QStringLiteral("&Calcular")));
    auto *print = shownWindow<TkvLDG542I>(QStringLiteral("TkvLDG542I"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->ModuleCaption(), QStringLiteral("Resultados"));
    EXPECT_TRUE(test::typeIntoSheet(print->Sheet(), QStringLiteral("Ejercicio"), QString::number(m_year)));
    TfwModuleLReportPreview *preview = visualize(print);
    ASSERT_NE(preview, nullptr);
    shot("generador_informes");
    noErrors("calcular");
    // This year and the year before on each side; "Total" sums the lines
    // above it on the left.
    const TLineReportGrid *grid = preview->Viewer()->Grid();
    QStringList titles;
    for (const char *name : {"_ImporteEjercicioActualI", "_ImporteEjercicioAnteriorI", "_ImporteEjercicioActualD",
             "_ImporteEjercicioAnteriorD"})
        titles << grid->model()->headerData(column(grid, QLatin1String(name)), Qt::Horizontal).toString().trimmed();
    EXPECT_EQ(titles,
        (QStringList {QString::number(m_year), QString::number(m_year - 1), QString::number(m_year),
            QString::number(m_year - 1)}));
    QStringList shown;
    for (const QString &line : lines(preview))
        if (!QString(line).remove(u'|').isEmpty())
            shown << line;
    EXPECT_EQ(shown,
        (QStringList {"Ventas|-1.000,00|-500,00|IVA repercutido|-210,00|-105,00",
            "Caja menos clientes|390,00|605,00|||", "Total|-610,00|105,00|||"}))
        << lines(preview).join(u'\n').toStdString();

    // A double click on this year's figure of "Caja menos clientes" opens
    // its formula detail: each account with its balance, the operator, and
    // the result.
    auto detail = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering = test::answerModals<TkvLDG542D>({[detail](TkvLDG542D *d) {
            *detail << d->ModuleCaption();
            TfwMemoryDataSet *table = d->Table();
            for (table->First(); !table->Eof(); table->Next())
                *detail << table->FieldByName(QStringLiteral("Detalle"))->AsString() + u'|'
                        + table->FieldByName(QStringLiteral("Importe"))->AsString() + u'|'
                        + table->FieldByName(QStringLiteral("Cuenta"))->AsString() + u'|'
                        + table->FieldByName(QStringLiteral("Ejercicio"))->AsString();
            d->CloseModule();
        }});
        ASSERT_TRUE(
            doubleClick(preview, QStringLiteral("Caja menos clientes"), QStringLiteral("_ImporteEjercicioActualI")))
            << lines(preview).join(u'\n').toStdString();
        test::waitUntil([detail] { return !detail->isEmpty(); });
        test::settle();
    }
    noErrors("detalle");
    const QString year = QString::number(m_year);
    EXPECT_EQ(*detail,
        (QStringList {"Detalle Formula", "570  Caja, euros|800|570|" + year, "-|0||" + year,
            "430  Clientes|410|430|" + year, "=|390||"}));
    close(preview);
    close(print);
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
