// The fixed assets walked from the menu of a new installation at 1280x800,
// as a user does: the first company with the model chart and the asset's
// three sub-accounts, then "Inmovilizado" opened by clicks on the menu, a
// new asset typed into its card and saved; and "Amortizar" opened the same
// way, the asset ticked in its list and the run finished, its journal entry
// written as a draft and the asset's last amortisation date moved on.
#include "accounting/dmLDGCentros.h"
#include "accounting/ui/kvLDG516.h"
#include "accounting/ui/kvLDG516A.h"
#include "accounting/ui/kvLDGResultadoAsientos.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class FixedAssetWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        m_year = QDate::currentDate().year();
        // The lathe's asset, accumulated amortisation and charge accounts.
        QSqlQuery q(m_db->Database());
        for (const auto &[code, title] : {std::pair {"21300005", "Torno"}, std::pair {"28200005", "A.A. Torno"},
                 std::pair {"68200005", "Dotación Torno"}}) {
            q.prepare(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = ?"));
            q.addBindValue(QString::fromLatin1(code));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            q.prepare(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, Estatus) VALUES (1, ?, ?, 0)"));
            q.addBindValue(QString::fromLatin1(code));
            q.addBindValue(QString::fromUtf8(title));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }

    // The item `item` of the edit's drop-down chosen with the keyboard, so
    // no click lands where the list was.
    void pick(TfwMFData *card, const char *field, const QString &item)
    {
        TfwDBEdit *e = edit(card, field);
        if (!e)
            return;
        QAbstractItemView *list = test::dropDown(e);
        if (!list) {
            ADD_FAILURE() << field << " does not drop its list";
            return;
        }
        // Up to the first row, then down to the item.
        for (int i = 0; i <= list->model()->rowCount() && list->currentIndex().row() > 0; ++i)
            QTest::keyClick(e, Qt::Key_Up);
        for (int i = 0; i <= list->model()->rowCount() && list->currentIndex().data().toString() != item; ++i)
            QTest::keyClick(e, Qt::Key_Down);
        EXPECT_EQ(list->currentIndex().data().toString(), item) << field;
        QTest::keyClick(e, Qt::Key_Return);
        test::settle();
        EXPECT_FALSE(e->DroppedDown()) << field;
    }

    // The list's row `row` ticked by a click on its check cell.
    static bool tick(TfwModuleQueryWizard *w, int row)
    {
        TfwDBGrid *grid = w->Grid();
        for (int c = 0; grid && c < grid->model()->columnCount(); ++c)
            if (grid->ColumnAt(c) == w->CheckColumn())
                return test::clickCell(grid, grid->model()->index(row, c));
        return false;
    }
    static QStringList listed(TfwModuleQueryWizard *w)
    {
        QStringList out;
        TfwQuery *q = w->RunMaker()->GetQuery();
        if (!q->Active())
            return out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("Codigo"))->AsString();
        q->First();
        return out;
    }

    QString date(int month, int day) const { return QDate(m_year, month, day).toString(QStringLiteral("dd/MM/yyyy")); }
    QString isoDate(int month, int day) const { return QDate(m_year, month, day).toString(Qt::ISODate); }

    int m_year = 0;
};

// "Inmovilizado": a new asset from the card's menu; the asset account typed
// fills the name and the two other accounts; the purchase value and date,
// "Lineal" over 4 years, monthly, typed and picked; saved, the row is in
// the table with the quota computed and the whole value pending.
TEST_F(FixedAssetWalkTest, EntersANewAssetOnTheCard)
{
    auto *w = fromMenu<TkvLDG516>(QStringLiteral("LDG516"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Inmovilizado"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Inmovilizado"), QStringLiteral("Crear Nuevo")));
    TdcLDGInmovilizado *a = w->Assets();
    ASSERT_EQ(a->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(a->Codigo->AsInteger(), 1);
    type(w, "CuentaInmovilizado", QStringLiteral("21300005"));
    EXPECT_EQ(a->Nombre->AsString(), QStringLiteral("Torno"));
    EXPECT_EQ(a->CuentaAcumulado->AsString(), QStringLiteral("28200005"));
    EXPECT_EQ(a->CuentaDotacion->AsString(), QStringLiteral("68200005"));
    type(w, "FechaCompra", date(1, 1));
    type(w, "ValorCompra", QStringLiteral("1200"));
    pick(w, "Metodo", QStringLiteral("Lineal"));
    type(w, "Anyos", QStringLiteral("4"));
    pick(w, "Periodicidad", QStringLiteral("Mensual"));
    EXPECT_EQ(a->MetodoImporte->AsCurrency(), Currency::fromInt(300));
    EXPECT_EQ(a->ValorPendiente->AsCurrency(), Currency::fromInt(1200));
    noErrors("teclear");
    shot("inmovilizado_nuevo");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    EXPECT_EQ(a->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, Estado, FechaCompra, ValorCompra, ValorPendiente, Metodo,"
                                  " Anyos, MetodoImporte, Periodicidad, CuentaInmovilizado, CuentaAcumulado,"
                                  " CuentaDotacion, UltimaFechaAmort FROM LDGInmovilizado WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|Torno|0|") + isoDate(1, 1)
            + QStringLiteral("T00:00:00.000|1200.0000|1200.0000|0|4|300.0000|0|21300005|28200005|68200005|")});
    close(w);
    noErrors("cerrar");
}

// "Amortizar": the asset bought on 1 January, nothing posted yet, is listed;
// ticked and finished, the run writes the draft entry of January (25,00 to
// the accumulated amortisation, charged to the expense account), shows it
// in "Asientos Generados" and closes; the asset is posted up to 31 January.
TEST_F(FixedAssetWalkTest, AmortisesTheTickedAssetInABatch)
{
    exec(QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Estado, FechaCompra, ValorCompra,"
                        " ValorPendiente, Anyos, Metodo, MetodoImporte, Periodicidad, CuentaInmovilizado,"
                        " CuentaAcumulado, CuentaDotacion) VALUES (1, 1, 'Torno', 0, '%1', 1200, 1200, 4, 0, 300, 0,"
                        " '21300005', '28200005', '68200005')")
             .arg(isoDate(1, 1)));
    QPointer<TkvLDG516A> w = fromMenu<TkvLDG516A>(QStringLiteral("LDG516A"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Amortizar"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    test::waitUntil([w] { return w->RunMaker()->GetQuery()->Active(); });
    ASSERT_EQ(listed(w), QStringList {QStringLiteral("1")});
    ASSERT_TRUE(tick(w, 0));
    EXPECT_EQ(w->SelectedCodes(), QList<int> {1});
    shot("amortizar");
    auto shown = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering
            = test::answerModals<TkvLDGResultadoAsientos>({[shown](TkvLDGResultadoAsientos *list) {
                  *shown << list->ModuleCaption();
                  for (dataset::DataSet *d = list->MainDataSet(); d && !d->Eof(); d->Next())
                      *shown << d->FieldByName(QStringLiteral("Numero"))->AsString();
                  list->CloseModule();
              }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([shown] { return !shown->isEmpty(); });
        test::settle();
    }
    noErrors("amortizar");
    EXPECT_EQ(shown->value(0), QStringLiteral("Asientos Generados"));
    EXPECT_EQ(shown->size(), 2) << shown->join(u',').toStdString();
    test::waitUntil([w] { return w.isNull() || !w->isVisible(); });
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // One draft entry of origin 7 from the asset, numbered by the year's
    // counter, which the asset points to.
    const QString year = QString::number(m_year);
    const QString number = value(QStringLiteral("SELECT Numero FROM LDGAsientosCab WHERE Empresa = 1"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT ContadorAsientos FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = ") + year),
        number);
    EXPECT_EQ(rows(QStringLiteral("SELECT Ejercicio, Estado, Fecha, Origen, OrigenDocumento"
                                  " FROM LDGAsientosCab WHERE Empresa = 1")),
        QStringList {year + QStringLiteral("|0|") + isoDate(1, 31) + QStringLiteral("T00:00:00.000|7|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Signo, Importe, Concepto, Documento FROM LDGAsientosLin"
                                  " WHERE Empresa = 1 ORDER BY Linea")),
        (QStringList {
            QStringLiteral("28200005|H|25.0000|Torno|21300005"), QStringLiteral("68200005|D|25.0000|Torno|21300005")}));
    EXPECT_EQ(shown->value(1), number);
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimaFechaAmort, ValorPendiente, AsientoEjercicio, AsientoNumero"
                                  " FROM LDGInmovilizado WHERE Empresa = 1 AND Codigo = 1")),
        QStringList {isoDate(1, 31) + QStringLiteral("T00:00:00.000|1175.0000|") + year + u'|' + number});
}

} // namespace
} // namespace talvo::endtoend
