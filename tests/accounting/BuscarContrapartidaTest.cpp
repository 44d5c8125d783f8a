// The counterpart proposal of model entries and the look-ups of an account's
// newest bill and VAT-book invoice.
#include "accounting/kvBuscarContrapartida.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// One journal line: entry (year, number, date), line, account, model, model
// line, centre.
struct FxModelLine {
    int year;
    int number;
    const char *date;
    int line;
    const char *account;
    int model; // -1: NULL
    int modelLine;
    const char *centre;
};

class BuscarContrapartidaTest : public test::LedgerTest<BuscarContrapartidaTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_counterpart")); }
    void SetUp() override
    {
        test::LedgerTest<BuscarContrapartidaTest>::SetUp();
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGFacturasIVA", "LDGFacturasCab", "Efectos"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    void writeLines(const std::vector<FxModelLine> &lines, int company = 1)
    {
        for (const FxModelLine &l : lines) {
            s_db->exec(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Fecha) "
                                      "SELECT %1, %2, %3, '%4' WHERE NOT EXISTS (SELECT 1 FROM LDGAsientosCab "
                                      "WHERE Empresa = %1 AND Ejercicio = %2 AND Numero = %3)")
                           .arg(company)
                           .arg(l.year)
                           .arg(l.number)
                           .arg(QLatin1String(l.date)));
            s_db->exec(
                QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, "
                               "Signo, Modelo, ModeloLinea, Centro) VALUES (%1, %2, %3, %4, '%5', 'D', %6, "
                               "%7, %8)")
                    .arg(company)
                    .arg(l.year)
                    .arg(l.number)
                    .arg(l.line)
                    .arg(QLatin1String(l.account))
                    .arg(l.model < 0 ? QStringLiteral("NULL") : QString::number(l.model))
                    .arg(l.modelLine)
                    .arg(*l.centre ? QStringLiteral("'%1'").arg(QLatin1String(l.centre)) : QStringLiteral("NULL")));
        }
    }
};

TEST_F(BuscarContrapartidaTest, TheNewestOtherUseOfTheAccountAnchors)
{
    writeLines({
        {2023, 1, "2023-12-01", 1, "43000001", 5, 1, ""},
        {2023, 1, "2023-12-01", 2, "70000001", 5, 2, "C23"},
        {2024, 3, "2024-02-01", 1, "43000001", 5, 1, ""},
        {2024, 3, "2024-02-01", 2, "70000003", 5, 2, "C3"},
        // Same date, same year: the higher line holding the account wins.
        {2024, 4, "2024-03-01", 1, "43000001", 5, 1, ""},
        {2024, 4, "2024-03-01", 2, "70000004", 5, 2, "C4"},
        {2024, 5, "2024-03-01", 1, "57200001", 5, 9, ""},
        {2024, 5, "2024-03-01", 2, "43000001", 5, 1, ""},
        {2024, 5, "2024-03-01", 3, "70000005", 5, 2, "C5"},
        // The entry being edited, newest of all.
        {2024, 9, "2024-06-01", 1, "43000001", 5, 1, ""},
        {2024, 9, "2024-06-01", 2, "70000009", 5, 2, "C9"},
        // Another company and another model never serve.
        {2024, 20, "2024-12-01", 1, "43000001", 6, 1, ""},
    });
    writeLines(
        {{2024, 30, "2024-12-01", 1, "43000001", 5, 1, ""}, {2024, 30, "2024-12-01", 2, "70000030", 5, 2, ""}}, 2);
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 2024, 9, 1));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000005"));
    EXPECT_EQ(centro, QStringLiteral("C5"));
    // Lines before the anchor's line are not part of the proposal.
    EXPECT_FALSE(search.FindModelLine(9, cuenta, centro, otro));
    EXPECT_TRUE(cuenta.isEmpty());
    EXPECT_TRUE(otro.isEmpty());

    // Editing entry 5's line leaves entry 9 as the newest use.
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 2024, 5, 2));
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000009"));

    EXPECT_FALSE(search.Prepare(1, QStringLiteral("43000099"), 5, 0, 0, 0));
    EXPECT_FALSE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_FALSE(search.LastLineOfModel(cuenta, centro, otro));
    EXPECT_FALSE(search.Prepare(1, QStringLiteral("  "), 5, 0, 0, 0));
}

TEST_F(BuscarContrapartidaTest, AnotherModelsLinesEndTheProposal)
{
    writeLines({
        {2024, 1, "2024-01-10", 1, "43000001", 5, 1, "A"},
        {2024, 1, "2024-01-10", 2, "70000001", 0, 0, "X"}, // Modelo 0 does not stop
        {2024, 1, "2024-01-10", 3, "70000002", -1, 0, "Y"}, // nor an empty one
        {2024, 1, "2024-01-10", 4, "47700001", 5, 2, "B"},
        {2024, 1, "2024-01-10", 5, "57200001", 7, 1, "Z"},
        {2024, 1, "2024-01-10", 6, "40000001", 5, 3, "W"},
    });
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 0, 0, 0));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("47700001"));
    EXPECT_EQ(centro, QStringLiteral("B"));
    EXPECT_FALSE(search.FindModelLine(3, cuenta, centro, otro));
    EXPECT_EQ(otro, QStringLiteral("7"));
    EXPECT_TRUE(cuenta.isEmpty());
    EXPECT_FALSE(search.LastLineOfModel(cuenta, centro, otro));
    EXPECT_EQ(otro, QStringLiteral("7"));
    EXPECT_EQ(cuenta, QStringLiteral("47700001"));
    EXPECT_EQ(centro, QStringLiteral("B"));
}

TEST_F(BuscarContrapartidaTest, LastLineOfAModelAlone)
{
    writeLines({
        {2024, 1, "2024-01-10", 1, "43000001", 5, 1, ""},
        {2024, 1, "2024-01-10", 2, "70000001", 5, 2, "C1"},
    });
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 0, 0, 0));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.LastLineOfModel(cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000001"));
    EXPECT_EQ(centro, QStringLiteral("C1"));
    EXPECT_TRUE(otro.isEmpty());
}

TEST_F(BuscarContrapartidaTest, NewestBillOfTheAccount)
{
    TkvBuscarDatosUltimoEfecto search(nullptr);
    QString tipo = QStringLiteral("x"), banco = QStringLiteral("y");
    EXPECT_FALSE(search.Execute(QStringLiteral("43000001"), tipo, banco));
    EXPECT_TRUE(tipo.isEmpty());
    EXPECT_TRUE(banco.isEmpty());
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta, TipoEfecto, Banco) VALUES "
                              "(1, 10, '43000001', 'REC', 'B1'), (1, 12, '43000001', 'PAG', 'B2'), "
                              "(1, 11, '43000001', 'TAL', 'B3'), (2, 50, '43000001', 'OTR', 'B9'), "
                              "(1, 60, '43000002', 'OTR', 'B9')"));
    ASSERT_TRUE(search.Execute(QStringLiteral("43000001"), tipo, banco));
    EXPECT_EQ(tipo, QStringLiteral("PAG"));
    EXPECT_EQ(banco, QStringLiteral("B2"));
}

TEST_F(BuscarContrapartidaTest, NewestInvoiceOfTheAccountByBook)
{
    test::FxMasterCompany company;
    company.parameters = {QStringLiteral("ContableSoportadoPorcIVA=10"), QStringLiteral("ContableSoportadoPorcRE=1"),
        QStringLiteral("ContableRepercutidoPorcIVA=21"), QStringLiteral("ContableRepercutidoPorcRE=5,2")};
    test::writeCompany(*s_db, company);
    ReloadCompanySettings(m_conn.get());

    TkvBuscarDatosUltimaFactura search(nullptr);
    TDatosUltimaFactura d;
    EXPECT_FALSE(search.Execute(QStringLiteral("40000001"), 0, d));
    EXPECT_EQ(d.PorcIVA, Currency::fromInt(10));
    EXPECT_EQ(d.PorcRE, Currency::fromInt(1));
    EXPECT_EQ(d.PorcDeducible, Currency::fromInt(100));
    EXPECT_FALSE(search.Execute(QStringLiteral("40000001"), 3, d)); // any other book is the issued one
    EXPECT_EQ(d.PorcIVA, Currency::fromInt(21));
    EXPECT_EQ(d.PorcRE, Currency::parse(QStringLiteral("5.2")));

    s_db->exec(QStringLiteral(
        "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Tipo, Cuenta, IRPFPorc, "
        "DescripcionOperacion) VALUES "
        "(1, 2023, 0, 90, '2023-05-01', '2023-05-01', 1, '40000001', 7, 'vieja'),"
        "(1, 2024, 0, 3, '2024-05-01', '2024-05-01', 2, '40000001', 15, 'Servicios'),"
        "(1, 2024, 0, 2, '2024-04-01', '2024-04-01', 1, '40000001', 0, 'anterior'),"
        "(1, 2024, 1, 8, '2024-05-01', '2024-05-01', 3, '40000001', 0, 'emitida'),"
        "(1, 2024, 0, 4, '2024-05-01', '2024-05-01', 0, '40000002', NULL, NULL)"));
    s_db->exec(QStringLiteral("INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, PorcIVA, PorcRE, "
                              "PorcDeducible) VALUES (1, 2024, 0, 3, 2, 4, 0.5, 30), (1, 2024, 0, 3, 1, 21, 5.2, "
                              "NULL), (1, 2024, 1, 8, 1, 10, 1.4, 50)"));
    ASSERT_TRUE(search.Execute(QStringLiteral("40000001"), 0, d));
    EXPECT_EQ(d.Tipo, 2);
    EXPECT_EQ(d.IRPFPorc, Currency::fromInt(15));
    EXPECT_EQ(d.PorcIVA, Currency::fromInt(21)); // the first VAT line
    EXPECT_EQ(d.PorcRE, Currency::parse(QStringLiteral("5.2")));
    EXPECT_EQ(d.PorcDeducible, Currency::fromInt(100)); // NULL on that line
    EXPECT_EQ(d.DescripcionOperacion, QStringLiteral("Servicios"));

    ASSERT_TRUE(search.Execute(QStringLiteral("40000001"), 1, d));
    EXPECT_EQ(d.Tipo, 3);
    EXPECT_EQ(d.PorcIVA, Currency::fromInt(10));
    EXPECT_EQ(d.PorcDeducible, Currency::fromInt(100)); // issued: whatever its line holds

    s_db->exec(QStringLiteral("UPDATE LDGFacturasIVA SET PorcDeducible = 40 WHERE Numero = 3 AND Lin = 1"));
    ASSERT_TRUE(search.Execute(QStringLiteral("40000001"), 0, d));
    EXPECT_EQ(d.PorcDeducible, Currency::fromInt(40));

    ASSERT_TRUE(search.Execute(QStringLiteral("40000002"), 0, d)); // no VAT lines
    EXPECT_EQ(d.PorcIVA, Currency());
    EXPECT_EQ(d.PorcRE, Currency());
    EXPECT_EQ(d.IRPFPorc, Currency());
    EXPECT_EQ(d.PorcDeducible, Currency::fromInt(100));
    ClearCompanySettings();
}

} // namespace
} // namespace talvo
