// The delivery-note printouts' data on PostgreSQL: what a label shows
// ("Calculados"), the copies of the document reports and the listing's
// average prices on its lines and in its total band.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/PurchaseNoteReports.h"
#include "purchases/kvPV320.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::purchases {
namespace {

// Note C-1 of supplier 1 at rate 2: line 10 of P001 (lot L7, expiring
// 2026-05-31, amount 10 of 5, nothing to invoice), line 20 without product
// (amount 30 of 3, all to invoice).
const char *const kReportNotes
    = "INSERT INTO Productos (Empresa, Codigo, Nombre, DimVariantes) VALUES (1, 'P001', 'Tornillo', 0);"
      "INSERT INTO ProductosAlergenos (Empresa, Producto, Alergeno) VALUES (1, 'P001', 'SOJA'), (1, 'P001',"
      " 'GLUTEN');"
      "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, ComNombre, Cotizacion,"
      " MonedaDecimales) VALUES (1, 'C-1', '2026-04-01', 0, 1, 'Proveedor Uno', 2, 2);"
      "INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, NumeroSerie,"
      " FechaCaducidad, Unidades, Cantidad, CantAFacturar, PrecioCompra, Importe) VALUES"
      " (1, 'C-1', 10, 'P001', 'Tornillo', 'Central', 'L7', '2026-05-31', 5, 5, 0, 2, 10),"
      " (1, 'C-1', 20, NULL, 'Portes', NULL, NULL, NULL, 3, 3, 3, 10, 30)";

class PurchaseNoteReportsTest : public test::DataConnectionTest<PurchaseNoteReportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("purchase_note_reports"), QString::fromLatin1(kReportNotes));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    // The label and note reports read on the program's main connection.
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseNoteReportsTest>::SetUp();
        SessionConnection = m_conn.get();
    }
    void TearDown() override
    {
        SessionConnection = nullptr;
        test::DataConnectionTest<PurchaseNoteReportsTest>::TearDown();
    }
};

TEST_F(PurchaseNoteReportsTest, LabelShowsProductLotExpiryAndAllergens)
{
    kvPV302E::TqrLiniaEtiquetas report(SessionContext(), m_owner.get());
    const auto calculated = [&](int linea) {
        bool skip = false;
        report.PrepareLine(QVariantList {QStringLiteral("C-1"), linea}, skip);
        EXPECT_FALSE(skip);
        QStringList out;
        for (const char *f : {"ProductoYLote", "ProductoLoteYFechaCaducidad", "Alergenos"})
            out << report.Calculated()->FieldByName(QString::fromLatin1(f))->AsString();
        return out;
    };
    EXPECT_EQ(calculated(10),
        (QStringList {QStringLiteral("P001 L7"), QStringLiteral("P001 L7 310526"), QStringLiteral("GLUTEN, SOJA")}));
    EXPECT_EQ(calculated(20), (QStringList {QString(), QString(), QString()}));
    bool skip = false;
    report.PrepareLine(QVariantList {QStringLiteral("C-1"), 99}, skip);
    EXPECT_TRUE(skip);
}

TEST_F(PurchaseNoteReportsTest, CopiesOutsideOneToAHundredPrintOne)
{
    kvPV302I::TqrReport note(SessionContext(), m_owner.get());
    kvPV302DI::TqrReport line(SessionContext(), m_owner.get());
    for (reports::TfwQueryPageReport *report : std::initializer_list<reports::TfwQueryPageReport *> {&note, &line})
        for (const auto &[typed, used] :
            {std::pair {0, 1}, std::pair {150, 1}, std::pair {7, 7}, std::pair {100, 100}}) {
            report->Options().FindField(QStringLiteral("Copias"))->SetValue(typed);
            report->ReadOptions();
            EXPECT_EQ(report->GetCopies(), used) << typed;
        }
}

// Nothing to invoice gives a 0 average on its line; the total band divides
// the local-currency sum by its own quantities.
TEST_F(PurchaseNoteReportsTest, ListingAveragesOnLinesAndTotals)
{
    TqrAlbaranesCompras report(m_conn.get(), SessionContext(), m_owner.get());
    report.DesignColumns()->clear();
    for (const char *name : {"_ImporteDL", "_PrecioNeto", "_PrecioNeto2"})
        report.DesignColumns()->Add(QString::fromLatin1(name), QString())->Total = true;
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_EQ(viewer.shown, 1);
    const QStringList rows = test::screenRows(*report.LineReport());
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.at(0), QStringLiteral("20|0|2"));
    EXPECT_EQ(rows.at(1), QStringLiteral("60|10|10"));
    // 80 over 3 to invoice and over 8 in all.
    EXPECT_EQ(rows.at(2), QStringLiteral("B:TOTALES (2)|80|26,6667|10"));
}

} // namespace
} // namespace talvo::purchases
