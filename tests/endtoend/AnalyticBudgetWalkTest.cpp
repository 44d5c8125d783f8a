// The analytic centres and the account budgets walked from the menu of a
// new installation at 1280x800, as a user does: "Centros Analítica" with
// two direct centres and an indirect one typed into its grid, the indirect
// one's "Reparto" opened from the window's menu, its percentages typed and
// the closing question answered; then "Entrar Presupuesto" with the year
// typed, an account's row double-clicked, a month typed into "Presupuesto
// Cuenta" and an amount spread over the twelve months. The rows stored are
// checked on the test's connection.
#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDG581.h"
#include "accounting/kvLDG585DS.h"
#include "accounting/kvLDG585E.h"
#include "accounting/ui/kvLDG581.h"
#include "accounting/ui/kvLDG581R.h"
#include "accounting/ui/kvLDG585.h"
#include "accounting/ui/kvLDG585E.h"
#include "accounting/ui/kvLDG585L.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class AnalyticBudgetWalkTest : public FreshProgramTest {
protected:
    // The column of the grid showing `field`; -1 when none does.
    static int walkGridColumn(TfwDBGrid *grid, const char *field)
    {
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (const dataset::Field *f = grid->ColumnField(grid->ColumnAt(c));
                f && f->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    static QStringList walkGridColumns(TfwDBGrid *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (const dataset::Field *f = grid->ColumnField(grid->ColumnAt(c)))
                out << f->FieldName();
        return out;
    }
    // The cell of row `row` under `field` clicked and `text` typed into the
    // editor its first character opens, then Return. Empty when it went so;
    // otherwise what was missing.
    static QString typeCell(TfwDBGrid *grid, int row, const char *field, const QString &text)
    {
        const int column = walkGridColumn(grid, field);
        if (column < 0)
            return QStringLiteral("sin columna ") + QLatin1String(field) + QStringLiteral(" entre ")
                + walkGridColumns(grid).join(u',');
        const QModelIndex cell = grid->model()->index(row, column);
        if (!test::clickCell(grid, cell))
            return QStringLiteral("no se pulsa la celda de ") + QLatin1String(field)
                + QStringLiteral(" fila %1 filas %2").arg(row).arg(grid->model()->rowCount());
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
    // The cell of the current row under `field` clicked, its list dropped
    // and the item `item` clicked. The next gesture must not
    // click where the list was.
    static QString pickCell(TfwDBGrid *grid, const char *field, const QString &item)
    {
        const int column = walkGridColumn(grid, field);
        if (column < 0)
            return QStringLiteral("sin columna ") + QLatin1String(field);
        if (!test::clickCell(grid, grid->model()->index(grid->CurrentRow(), column)))
            return QStringLiteral("no se pulsa la celda de ") + QLatin1String(field);
        // The item's first letter opens the cell's editor; Alt+Down drops
        // its list.
        QTest::keyClicks(grid, item.left(1));
        test::settle();
        QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
        if (!line)
            return QStringLiteral("sin editor en ") + QLatin1String(field);
        QTest::keyClick(line, Qt::Key_Down, Qt::AltModifier);
        auto *editor = qobject_cast<TfwDBGridInplaceEdit *>(grid->InplaceEditor());
        if (!editor || !editor->DroppedDown())
            return QStringLiteral("sin lista en ") + QLatin1String(field);
        QListWidget *list = editor->ItemList();
        const QList<QListWidgetItem *> found
            = list ? list->findItems(item, Qt::MatchExactly) : QList<QListWidgetItem *>();
        if (found.isEmpty())
            return QStringLiteral("sin ") + item + QStringLiteral(" en la lista de ") + QLatin1String(field);
        list->scrollToItem(found.first());
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        test::settle();
        return {};
    }
    static int walkGridRow(TfwDBGrid *grid, const char *field, const QString &value)
    {
        const int column = walkGridColumn(grid, field);
        for (int r = 0; column >= 0 && r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, column).data().toString().trimmed() == value)
                return r;
        return -1;
    }
};

// Two direct centres and an indirect one typed into the grid, the
// indirect one distributed 60 / 35 from "Reparto": the question on a sum
// short of 100 answered "No" keeps the window and writes nothing, then
// "Sí" writes the rows.
TEST_F(AnalyticBudgetWalkTest, CentresTypedAndTheIndirectOneDistributed)
{
    auto *w = fromMenu<TkvLDG581>(QStringLiteral("LDG581"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Centros Analítica"));
    noErrors("abrir");
    TfwDBGrid *grid = w->Grid();
    ASSERT_TRUE(test::clickOnScreen(grid->viewport(), QPoint(20, 8)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    test::settle();
    const auto type = [grid](const char *field, const QString &text) {
        const QString missing = typeCell(grid, grid->CurrentRow(), field, text);
        EXPECT_TRUE(missing.isEmpty()) << field << ": " << missing.toStdString();
    };
    type("Codigo", QStringLiteral("D1"));
    type("Descripcion", QStringLiteral("Taller"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    test::settle();
    type("Codigo", QStringLiteral("D2"));
    type("Descripcion", QStringLiteral("Almacenes"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    test::settle();
    type("Codigo", QStringLiteral("I1"));
    type("Descripcion", QStringLiteral("Generales"));
    {
        const QString missing = pickCell(grid, "Tipo", QStringLiteral("Indirecto"));
        EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    }
    noErrors("centros");
    // The direct centres are stored as each row was left; no indirect
    // centre existed then, so no reminder came.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tipo, Estatus FROM LDGCentros WHERE Empresa = 1"
                                  " ORDER BY Codigo")),
        (QStringList {"D1|Taller|0|0", "D2|Almacenes|0|0"}));

    // "Reparto" from the window's menu saves the indirect row and opens its
    // distribution.
    auto seen = std::make_shared<QStringList>();
    auto done = std::make_shared<bool>(false);
    {
        const test::DeferredContext distributing = test::answerModals<TkvLDG581R>({[this, seen, done](TkvLDG581R *r) {
            *seen << r->ModuleCaption();
            TfwDBGrid *rg = r->Grid();
            const int d1 = walkGridRow(rg, "CentroDirecto", QStringLiteral("D1"));
            const int d2 = walkGridRow(rg, "CentroDirecto", QStringLiteral("D2"));
            *seen << QString::number(rg->model()->rowCount()) + u'|' + QString::number(d1) + u'|' + QString::number(d2);
            for (const auto &[row, text] : {std::pair {d1, QStringLiteral("60")}, {d2, QStringLiteral("35")}})
                if (const QString missing = typeCell(rg, row, "PorcentajeReparto", text); !missing.isEmpty())
                    *seen << missing;
            // "No", the default, keeps the window open.
            const qsizetype before = m_messages.messages.size();
            m_messages.answer(TfwScriptedMessages::enter());
            *seen << (r->CloseModule() ? QStringLiteral("cerrada") : QStringLiteral("abierta"));
            test::settle();
            for (const TfwMessageRequest &box : m_messages.messages.mid(before))
                *seen << box.text;
            *seen << QString::number(
                rows(QStringLiteral("SELECT * FROM LDGCentrosIndirectosReparto WHERE Empresa = 1")).size());
            m_messages.answer(TfwScriptedMessages::result(mrYes));
            *seen << (r->CloseModule() ? QStringLiteral("cerrada") : QStringLiteral("abierta"));
            *done = true;
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Reparto"), QStringLiteral("Reparto")));
        test::waitUntil([done] { return *done; });
        test::settle();
    }
    const QString question = QStringLiteral(
        "La suma de los porcentajes de reparto fijo es igual a 95% cuando lo correcto deberia ser igual al "
        "100%\n\n¿Guardar los valores a pesar de la incorreción?");
    EXPECT_EQ(*seen,
        (QStringList {"Reparto Fijo Centro Indirecto - I1 - Generales", "2|0|1", "abierta", question, "0", "cerrada"}));
    noErrors("reparto");
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tipo, Estatus FROM LDGCentros WHERE Empresa = 1"
                                  " ORDER BY Codigo")),
        (QStringList {"D1|Taller|0|0", "D2|Almacenes|0|0", "I1|Generales|1|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CentroIndirecto, CentroDirecto, PorcentajeReparto::numeric(19,4)::text"
                                  " FROM LDGCentrosIndirectosReparto WHERE Empresa = 1 ORDER BY CentroDirecto")),
        (QStringList {"I1|D1|60.0000", "I1|D2|35.0000"}));
    // The grid is back on the indirect centre.
    EXPECT_EQ(w->Centros()->Codigo->AsString(), QStringLiteral("I1"));
    shot("centros_analitica");
    close(w);
    noErrors("cerrar");
}

// The year typed on "Entrar Presupuesto", an account of group 6 double-
// clicked: on "Presupuesto Cuenta" a month typed under "Debe" is written at
// once and 1000 typed under "A Repartir x 12" of "Haber" gives twelve
// months of 83,3333.
TEST_F(AnalyticBudgetWalkTest, AnAccountBudgetTypedAndSpread)
{
    const int year = QDate::currentDate().year();
    auto *w = fromMenu<TkvLDG585>(QStringLiteral("LDG585"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Entrar Presupuesto"));
    noErrors("abrir");
    TkvLDG585L *list = w->List();
    ASSERT_NE(list, nullptr);
    type(w, "Entero1", QString::number(year));
    noErrors("ejercicio");
    TfwMemoryDataSet *accounts = list->Accounts()->Table();
    ASSERT_TRUE(test::waitUntil([accounts] { return accounts->Active() && !accounts->IsEmpty(); }));
    TfwDBGrid *grid = list->Grid();
    const int column = walkGridColumn(grid, "Cuenta");
    ASSERT_GE(column, 0) << walkGridColumns(grid).join(u',').toStdString();
    const QString account = grid->model()->index(0, column).data().toString().trimmed();
    ASSERT_TRUE(account.startsWith(u'6')) << account.toStdString();

    auto seen = std::make_shared<QStringList>();
    auto done = std::make_shared<bool>(false);
    {
        const test::DeferredContext editing = test::answerModals<TkvLDG585E>({[seen, done](TkvLDG585E *e) {
            *seen << e->ModuleCaption();
            if (const QString missing = typeCell(e->Grid(0), 0, "Mes3", QStringLiteral("120")); !missing.isEmpty())
                *seen << missing;
            if (const QString missing = typeCell(e->Grid(1), 0, "ARepartirX12", QStringLiteral("1000"));
                !missing.isEmpty())
                *seen << missing;
            e->CloseModule();
            *done = true;
        }});
        const QModelIndex cell = grid->model()->index(0, column);
        grid->scrollTo(cell);
        ASSERT_TRUE(test::ensureActive(grid));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
        test::settle();
        ASSERT_TRUE(test::waitUntil([done] { return *done; }));
        test::settle();
    }
    EXPECT_EQ(*seen, QStringList {"Presupuesto Cuenta"});
    noErrors("presupuesto");
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("%1|%2|83.3333")
                        .arg(m)
                        .arg(m == 3 ? QStringLiteral("120.0000") : QStringLiteral("0.0000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Mes, Debe::numeric(19,4)::text, Haber::numeric(19,4)::text"
                                  " FROM LDGCuentasPresupuesto WHERE Empresa = 1 AND Ejercicio = %1 AND Cuenta = '%2'"
                                  " AND Centro = '' ORDER BY Mes")
                       .arg(year)
                       .arg(account)),
        expected);
    // The list computes again: the account's budgeted balance.
    ASSERT_TRUE(accounts->Locate(QStringLiteral("Cuenta"), account));
    EXPECT_EQ(accounts->FieldByName(QStringLiteral("Saldo"))->AsCurrency().toString(4), QStringLiteral("-879.9996"));
    shot("presupuesto_cuenta");
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
