// The amortisation entry of one period on PostgreSQL: the draft and its two
// lines, the asset's progress, the closed-year question, the dates no fiscal
// year holds and a failure that leaves nothing written.
#include <QTime>

#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDGAsientoInmovilizado.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "framework/data/fwTransaction.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

Currency assetMoney(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

class AmortizationEntryTest : public test::LedgerTest<AmortizationEntryTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_amortization")); }
    void SetUp() override
    {
        test::LedgerTest<AmortizationEntryTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCentros; "
                                  "DELETE FROM LDGCuentas; DELETE FROM LDGEjercicios; DELETE FROM LDGInmovilizado"));
        test::FxMasterCompany company;
        company.parameters
            = {QStringLiteral("ContableAnaliticaActivada=True"), QStringLiteral("ContableAnaliticaGrupos=6")};
        test::writeCompany(*s_db, company);
        for (const char *code : {"21300001", "28100001", "68100001"})
            test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta ") + code);
        test::writeCentre(*s_db, 1, QStringLiteral("C1"));
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        m_asset = create<TdcLDGInmovilizado>();
        m_entry = std::make_unique<TAsientoInmovilizado>(nullptr, m_conn.get());
        m_entry->Ask = [this](const TfwRuleNote &note) {
            m_questions << note;
            return m_answer;
        };
    }

    // Asset `codigo`: linear 1 200,00 over 4 years, monthly from 1 January
    // 2023, on 21300001 / 28100001 / 68100001 with centre C1.
    void writeAsset(int codigo, const QString &lastDate = QStringLiteral("NULL"), const char *pending = "1200",
        const char *yearly = "300")
    {
        s_db->exec(QStringLiteral(
            "INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, FechaCompra, ValorCompra, ValorPendiente, Anyos, "
            "Metodo, MetodoImporte, Periodicidad, CuentaInmovilizado, CuentaAcumulado, CuentaDotacion, Centro, "
            "UltimaFechaAmort) VALUES (1, %1, 'Furgoneta %1', '2023-01-01', 1200, %2, 4, 0, %3, 0, '21300001', "
            "'28100001', '68100001', 'C1', %4)")
                       .arg(codigo)
                       .arg(QString::fromLatin1(pending), QString::fromLatin1(yearly), lastDate));
    }
    void selectAsset(int codigo) { ASSERT_TRUE(m_asset->SelectByPK(codigo)); }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList headers()
    {
        return rows(QStringLiteral("SELECT Ejercicio, Numero, Estado, to_char(Fecha, 'YYYY-MM-DD'), Origen, "
                                   "OrigenDocumento FROM LDGAsientosCab ORDER BY Ejercicio, Numero"));
    }
    static QStringList lines()
    {
        return rows(QStringLiteral("SELECT Linea, Cuenta, Signo, Importe, Concepto, Documento, coalesce(Centro, '-') "
                                   "FROM LDGAsientosLin ORDER BY Ejercicio, Numero, Linea"));
    }
    static QString storedAsset(int codigo)
    {
        return rows(QStringLiteral("SELECT coalesce(to_char(UltimaFechaAmort, 'YYYY-MM-DD'), '-'), ValorPendiente, "
                                   "coalesce(AsientoEjercicio, 0), coalesce(AsientoNumero, 0) FROM LDGInmovilizado "
                                   "WHERE Empresa = 1 AND Codigo = %1")
                        .arg(codigo))
            .value(0);
    }

    TdcLDGInmovilizado *m_asset = nullptr;
    std::unique_ptr<TAsientoInmovilizado> m_entry;
    QList<TfwRuleNote> m_questions;
    int m_answer = 1;
};

// The draft's two lines (credit of the accumulated account, debit of the
// expense with the centre, as only it is analytic), its origin and the
// asset's progress.
TEST_F(AmortizationEntryTest, EntryOfAPeriod)
{
    writeAsset(7, QStringLiteral("'2023-12-31'"), "900");
    selectAsset(7);
    ASSERT_TRUE(m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2024, 1, 31)));

    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(m_entry->Ejercicio(), 2024);
    EXPECT_EQ(m_entry->Numero(), 2);
    EXPECT_EQ(headers(), QStringList {"2024|2|0|2024-01-31|7|7"});
    EXPECT_EQ(lines(),
        (QStringList {"10000|28100001|H|25|Furgoneta 7|21300001|-", "20000|68100001|D|25|Furgoneta 7|21300001|C1"}));
    EXPECT_EQ(storedAsset(7), QStringLiteral("2024-01-31|875|2024|2"));
    EXPECT_EQ(m_asset->ValorPendiente->AsCurrency(), assetMoney("875"));
}

// A period posted again makes an entry and leaves the asset as it was.
TEST_F(AmortizationEntryTest, RepeatedPeriodLeavesTheAsset)
{
    writeAsset(7, QStringLiteral("'2024-02-29'"), "850");
    selectAsset(7);
    ASSERT_TRUE(m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2024, 1, 31)));
    EXPECT_EQ(headers(), QStringList {"2024|2|0|2024-01-31|7|7"});
    EXPECT_EQ(storedAsset(7), QStringLiteral("2024-02-29|850|0|0"));
}

// A date no fiscal year holds writes nothing.
TEST_F(AmortizationEntryTest, DateOutsideEveryYear)
{
    writeAsset(7, QStringLiteral("'2024-12-31'"), "900");
    selectAsset(7);
    const QString raised = test::RaisedText(
        [this] { m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2030, 1, 31)); });
    EXPECT_FALSE(raised.isEmpty());
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(storedAsset(7), QStringLiteral("2024-12-31|900|0|0"));
    EXPECT_EQ(m_entry->Numero(), 0);
}

// A period of a closed year: "No" writes nothing; "Yes" dates the entry at
// the open year's opening and the asset takes the period's own date, so the
// schedule goes on with the next period.
TEST_F(AmortizationEntryTest, ClosedYear)
{
    writeAsset(7);
    selectAsset(7);
    m_answer = 0;
    EXPECT_FALSE(m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("1200"), QDate(2023, 1, 31)));
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(m_questions.at(0).Kind, TfwRuleKind::Question);
    EXPECT_EQ(m_questions.at(0).DefaultAnswer, 1);
    EXPECT_EQ(m_questions.at(0).Text,
        QStringLiteral("7: Furgoneta 7\n\nNo es posible crear el asiento con fecha 31-01-2023 porque el ejercicio "
                       "2023 esta cerrado. ¿Desea crear el asiento con fecha 01-01-2024?"));
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(storedAsset(7), QStringLiteral("-|1200|0|0"));

    m_answer = 1;
    ASSERT_TRUE(m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("1200"), QDate(2023, 1, 31)));
    EXPECT_EQ(headers(), QStringList {"2024|2|0|2024-01-01|7|7"});
    EXPECT_EQ(m_entry->FechaAsiento(), QDate(2024, 1, 1));
    EXPECT_EQ(storedAsset(7), QStringLiteral("2023-01-31|1175|2024|2"));

    TLDGCuadroAmortizacion schedule(nullptr);
    schedule.Calculate(*m_asset);
    schedule.GoToFirstPending();
    EXPECT_EQ(schedule.CurrentFecha(), QDate(2023, 2, 28));
    EXPECT_EQ(schedule.CurrentValorPendiente(), assetMoney("1175"));
}

// An asset the data component refuses to post (its yearly amount below 1)
// leaves neither entry nor change; inside a caller's transaction the entries
// made before the failure go with the caller's rollback.
TEST_F(AmortizationEntryTest, FailureLeavesNothing)
{
    writeAsset(7, QStringLiteral("'2023-12-31'"), "900");
    writeAsset(8, QStringLiteral("'2023-12-31'"), "900", "0");
    selectAsset(8);
    EXPECT_FALSE(test::RaisedText([this] {
        m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2024, 1, 31));
    }).isEmpty());
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(storedAsset(8), QStringLiteral("2023-12-31|900|0|0"));
    EXPECT_FALSE(m_asset->IsEditing());

    {
        TfwTransaction run(*m_conn);
        selectAsset(7);
        ASSERT_TRUE(m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2024, 1, 31)));
        selectAsset(8);
        EXPECT_FALSE(test::RaisedText([this] {
            m_entry->CreateEntry(*m_asset, assetMoney("25"), assetMoney("900"), QDate(2024, 1, 31));
        }).isEmpty());
    }
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(storedAsset(7), QStringLiteral("2023-12-31|900|0|0"));
}

} // namespace
} // namespace talvo
