// The agents, commission groups and commission table windows offscreen:
// captions, default columns and load order, and the commission table's
// zero-factor warnings before a row is saved.
#include <gtest/gtest.h>

#include "framework/data/fwFields.h"
#include "masterdata/dmVendedores.h"
#include "customers/Commissions.h"
#include "customers/ui/CommissionWindows.h"
#include "framework/data/fwProcess.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CommissionBuilders.h"

namespace talvo::customers {
namespace {

// Opens the commission windows by class name on a database of their own and checks what they show:
// captions, default columns, row order, warnings and the report behind each report window. The
// builders write rows straight to the tables, so what a grid lists comes from its own query. A
// window is ended with Free() and settle() before the next one opens. The message boxes are
// recorded in the fixture's boxes, which the zero-factor test compares as a list.
class CommissionWindowsTest : public test::CustomerWindowTest<CommissionWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_commission_windows")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CommissionWindowsTest>::SetUp();
        // The tests share one database. Without this, the three rates of the first test could
        // still be in Comisiones when the zero-factor test expects exactly one row.
        s_db->clearTables({QStringLiteral("Comisiones"), QStringLiteral("ComisionesGrupos"),
            QStringLiteral("Vendedores"), QStringLiteral("_ModulesUser")});
    }
    // Walks the window's own dataset from first to last and joins the asked fields of each row
    // with '|'. Nothing is sorted here, so a comparison with the result also checks the load
    // order. The dataset is left at its end.
    static QStringList rows(TkvCommissionGrid *w, const QStringList &fields)
    {
        QStringList out;
        dataset::DataSet *ds = w->Component()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList cells;
            for (const QString &f : fields)
                cells << ds->FieldByName(f)->AsString();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(CommissionWindowsTest, WindowsShowTheirCaptionColumnsAndOrder)
{
    // Written out of order on purpose. The expected V1, V10, V2 is text order: by number V10 would
    // come last.
    for (const char *code : {"V2", "V10", "V1"})
        test::writeSalesAgent(*s_db, {.codigo = QLatin1String(code), .nombre = QLatin1String(code)});
    for (const char *code : {"G2", "G1"})
        test::writeCommissionGroup(*s_db, QLatin1String(code), QLatin1String(code));
    // These three tell the sort keys apart: by category and then group they read A|G2, B|G1, B|G2,
    // while group first would put B|G1 at the top.
    for (const auto &[grupo, categoria] : {std::pair {"G2", "B"}, std::pair {"G1", "B"}, std::pair {"G2", "A"}})
        test::writeCommissionRate(*s_db, {.grupo = QLatin1String(grupo), .categoria = QLatin1String(categoria)});
    struct Case {
        const char *className;
        const char *caption;
        const char *columns;
        QStringList fields;
        QStringList rows;
    };
    const Case cases[] = {
        {"TkvVE901", "Vendedores", "Codigo;Nombre;GrupoComis;Email1", {QStringLiteral("Codigo")},
            {QStringLiteral("V1"), QStringLiteral("V10"), QStringLiteral("V2")}},
        {"TkvVE902", "Grupos Comisiones", "Codigo;Descripcion", {QStringLiteral("Codigo")},
            {QStringLiteral("G1"), QStringLiteral("G2")}},
        {"TkvVE903", "Tabla Comisiones", "CategoriaProducto;GrupoComision;Comision;",
            {QStringLiteral("CategoriaProducto"), QStringLiteral("GrupoComision")},
            {QStringLiteral("A|G2"), QStringLiteral("B|G1"), QStringLiteral("B|G2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<TkvCommissionGrid>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->GetDefaultColumns(), QLatin1String(c.columns));
        EXPECT_TRUE(w->OwnsConnection());
        EXPECT_EQ(rows(w, c.fields), c.rows);
        w->Free();
        test::settle();
    }
}

// Both factors 0: the two warnings in order, and the row is saved all the same.
TEST_F(CommissionWindowsTest, ZeroFactorsWarnTwiceAndTheRowIsSaved)
{
    test::writeCommissionGroup(*s_db, QStringLiteral("G1"), QStringLiteral("Grupo 1"));
    auto *w = open<TkvCommissionGrid>(QStringLiteral("TkvVE903"));
    ASSERT_NE(w, nullptr);
    // The same grid class serves three tables, so the cast makes sure this window carries the
    // commission rates before their fields are used.
    auto *dc = qobject_cast<TdcComisiones *>(w->Component());
    ASSERT_NE(dc, nullptr);
    dc->Append();
    dc->GrupoComision->setAsString(QStringLiteral("G1"));
    dc->CategoriaProducto->setAsString(QStringLiteral("CAT"));
    dc->Comision->setAsFloat(5);
    dc->FactorDirecto->setAsFloat(0);
    dc->FactorIndirecto->setAsFloat(0);
    dc->Post();
    // Comparing the whole list fixes both the number of boxes and their order, direct factor
    // first.
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("Atención el factor Directo es 0, las ventas Directas no tendrán comisión"),
            QStringLiteral("Atención el factor Indirecto es 0, las ventas Indirectas no tendrán comisión")}));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("Comisiones")), 1);

    // Factors set: nothing to warn of.
    boxes.messages.clear();
    // Edits the row just posted. The recorded boxes were emptied first, so only what this second
    // Post says can count.
    dc->Edit();
    dc->FactorDirecto->setAsFloat(1);
    dc->FactorIndirecto->setAsFloat(0.5);
    dc->Post();
    EXPECT_TRUE(boxes.texts().isEmpty());
    w->Free();
    test::settle();
}

// The journals and the settlement open on reports of their own.
TEST_F(CommissionWindowsTest, ReportWindowsOpenWithTheirReports)
{
    // Three window classes share one window type and one report base, so only the class name and
    // caption differ between the cases.
    for (const auto &[className, caption] : {std::pair {"TkvVE420", "Diario de Facturación"},
             std::pair {"TkvVE421", "Diario de IVA"}, std::pair {"TkvVE422", "Diario de Comisiones"}}) {
        SCOPED_TRACE(className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(caption));
        EXPECT_NE(qobject_cast<TqrSalesJournal *>(w->Report()), nullptr);
        w->Free();
        test::settle();
    }
    auto *w = open<TkvVE906>(QStringLiteral("TkvVE906"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Liquidación Comisiones"));
    auto *report = dynamic_cast<kvVE906::TqrReport *>(w->Report());
    ASSERT_NE(report, nullptr);
    // Nobody has set the option yet, so this is the number of copies the settlement starts with.
    EXPECT_EQ(report->Options().FindField(QStringLiteral("Copias"))->GetValue().toInt(), 1);
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::customers
