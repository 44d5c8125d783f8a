// The rules of a container's inspections, irregularities and billing lines:
// the restricted right and the invoiced inspection, the irregularity never
// deleted, the "Otros" amount and fields, the change and delete refusals of
// a billing line in their order and the date of the pending delivery note.
#include <QDateTime>

#include "customs/GDAContainerLines.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StopText.h"

namespace talvo::customs {
namespace {

// Tries the refusal rules for a container's inspections, irregularities and billing lines, and the
// amount and date worked out for those lines. The free GDA functions take plain values and need no
// rows; the m_rules methods work on the database and, for a change or a delete, judge the record
// loaded in m_line. A delete test therefore writes its rows, loads one with selectLine and then
// asks the rule. Refusals are compared as text, an empty text meaning that the rule let the call
// through.
class ContainerLinesTest : public test::DataConnectionTest<ContainerLinesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_container_lines"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearContainers(*s_db);
        // The note headers must go too: the change and delete rules look for the header of a
        // line's note, so one left by another test could bring a different refusal.
        s_db->clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab")});
        m_rules = new TpcGDALineasContenedor(m_owner.get(), m_conn.get(), SessionContext());
        m_line = TfwDataComponent::Create<TdcGDAFacturacion>(m_owner.get(), QString(), m_conn.get(), SessionContext());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // The key is the container, here 1, and the line. The record keeps what was read, so a row
    // changed by direct SQL has to be selected again before the rule sees the change.
    void selectLine(int linea) { m_line->SelectByPKOrRaise(QVariantList {1, linea}); }

    TpcGDALineasContenedor *m_rules = nullptr;
    TdcGDAFacturacion *m_line = nullptr;
};

TEST_F(ContainerLinesTest, InspectionAndIrregularityRefusals)
{
    const QString noRight = QStringLiteral("No tiene permiso para realizar esta acción");
    EXPECT_EQ(test::stopTextOf([] { GDACheckInspectionChange(false); }), noRight);
    EXPECT_EQ(test::stopTextOf([] { GDACheckInspectionChange(true); }), QString());
    EXPECT_EQ(test::stopTextOf([] { GDACheckInspectionDelete(false, false); }), noRight);
    // The right alone is not enough: with it, the second flag, the invoiced state, still refuses
    // the delete.
    EXPECT_EQ(test::stopTextOf([] { GDACheckInspectionDelete(true, true); }),
        QStringLiteral("No es posible borrar una inspección facturada"));
    EXPECT_EQ(test::stopTextOf([] { GDACheckInspectionDelete(true, false); }), QString());
    EXPECT_EQ(test::stopTextOf([] { GDARefuseIrregularityDelete(); }),
        QStringLiteral("No es posible borrar una irregularidad"));
}

TEST_F(ContainerLinesTest, OtrosAmountAndFields)
{
    EXPECT_EQ(GDAOtrosImporte(3, 2.5, 2), Currency::parse(QStringLiteral("7.5")));
    // 0.125 is exact in binary, a true tie at the 2 decimals asked for; the half goes up to 0.13,
    // where rounding to even would give 0.12.
    EXPECT_EQ(GDAOtrosImporte(1, 0.125, 2), Currency::parse(QStringLiteral("0.13")));
    EXPECT_EQ(test::stopTextOf([] { GDACheckOtrosField(QStringLiteral("Días"), 2, kGDACalculoOtros); }),
        QStringLiteral("Días: Este campo no se puede rellenar si el tipo de calculo es \"Otros\""));
    // Zero counts as not filled in, so 0 days pass where 2 are refused.
    EXPECT_EQ(test::stopTextOf([] { GDACheckOtrosField(QStringLiteral("Días"), 0, kGDACalculoOtros); }), QString());
    EXPECT_EQ(test::stopTextOf([] { GDACheckOtrosField(QStringLiteral("Bultos"), 2, kGDAPorBulto); }), QString());
}

// A line in a delivery note that still exists is refused first; then a
// later line; then a line made by a movement. A note deleted in the sales
// area frees its lines again.
TEST_F(ContainerLinesTest, BillingLineDeleteRefusalsInOrder)
{
    test::writeContainer(*s_db, {});
    test::writeContainerBilling(*s_db, {.line = 1, .deliveryNote = QStringLiteral("A000001")});
    test::writeContainerBilling(*s_db, {.line = 2});
    s_db->exec(QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, VenCliente) VALUES"
                              " (1, 'A000001', 1, '2026-03-02', 7)"));
    const QString inNote = QStringLiteral("No es posible borrar una línea de facturación una vez se ha creado el "
                                          "albarán. Para modificar/borrar esta línea deberá borrar el albarán");
    selectLine(1);
    EXPECT_EQ(test::stopTextOf([&] { m_rules->CheckLineChange(*m_line); }), inNote);
    EXPECT_EQ(test::stopTextOf([&] { m_rules->CheckLineDelete(*m_line); }), inNote);
    s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasCab"));
    EXPECT_EQ(test::stopTextOf([&] { m_rules->CheckLineChange(*m_line); }), QString());
    EXPECT_TRUE(test::stopTextOf([&] {
        m_rules->CheckLineDelete(*m_line);
    }).startsWith(QStringLiteral("No es posible borrar esta línea de facturación porque hay líneas")));
    s_db->exec(QStringLiteral("UPDATE GDAFacturacion SET LineaMovimiento = 3 WHERE Linea = 2"));
    selectLine(2);
    EXPECT_EQ(test::stopTextOf([&] { m_rules->CheckLineDelete(*m_line); }),
        QStringLiteral("No es posible borrar una línea de facturación creada desde un movimiento. Retroceder la "
                       "facturación desde el formulario del Movimiento"));
    s_db->exec(QStringLiteral("UPDATE GDAFacturacion SET LineaMovimiento = 0 WHERE Linea = 2"));
    selectLine(2);
    EXPECT_EQ(test::stopTextOf([&] { m_rules->CheckLineDelete(*m_line); }), QString());
    EXPECT_EQ(m_rules->HighestLinea(1), 2);
}

// The note's date is that of the last line with an amount and no note;
// lines of amount 0 do not count.
TEST_F(ContainerLinesTest, PendingNoteDate)
{
    test::writeContainer(*s_db, {});
    EXPECT_FALSE(m_rules->PendingNoteDate(1).has_value());
    test::writeContainerBilling(*s_db, {.line = 1, .date = QStringLiteral("2026-03-02")});
    test::writeContainerBilling(
        *s_db, {.line = 2, .date = QStringLiteral("2026-03-04"), .amount = QStringLiteral("0")});
    EXPECT_EQ(m_rules->PendingNoteDate(1), QDate(2026, 3, 2));
    test::writeContainerBilling(
        *s_db, {.line = 3, .date = QStringLiteral("2026-03-05"), .deliveryNote = QStringLiteral("A000009")});
    EXPECT_EQ(m_rules->PendingNoteDate(1), QDate(2026, 3, 2));
}

} // namespace
} // namespace talvo::customs
