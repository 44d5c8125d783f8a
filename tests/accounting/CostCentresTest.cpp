// Cost centres and their allocation state, fixed assets and their bounds.
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwSession.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Rows are written with plain SQL and read back through the data modules and the two total
// calculators, so a test can store allocations that are incomplete or point at a dropped centre.
// The suite shares one database; codes such as D1 recur with a different status from test to test,
// which is why SetUp empties the three tables before each one.
class CostCentresTest : public test::LedgerTest<CostCentresTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_cost_centres")); }
    void SetUp() override
    {
        test::LedgerTest<CostCentresTest>::SetUp();
        for (const char *table : {"LDGCentros", "LDGCentrosIndirectosReparto", "LDGInmovilizado"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // centre: code, kind (0 direct, 1 indirect), status (0 active), formula.
    void centre(const QString &code, int kind, int status = 0, const QString &formula = QString())
    {
        // An empty formula is stored as NULL, not as an empty string. The last argument brings its
        // own quotes when there is a formula, so %4 stands bare in the statement.
        s_db->exec(QStringLiteral("INSERT INTO LDGCentros (Empresa, Codigo, Tipo, Estatus, Formula) "
                                  "VALUES (1, '%1', %2, %3, %4)")
                       .arg(code)
                       .arg(kind)
                       .arg(status)
                       .arg(formula.isEmpty() ? QStringLiteral("NULL") : u'\'' + formula + u'\''));
    }
    // Adds one row of the allocation table. Neither the sum of the percentages nor the status of
    // the direct centre is checked here; the tests depend on that to build totals of 90 and rows
    // onto dropped centres.
    void share(const QString &indirect, const QString &direct, int percent)
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGCentrosIndirectosReparto (Empresa, CentroIndirecto, "
                                  "CentroDirecto, PorcentajeReparto) VALUES (1, '%1', '%2', %3)")
                       .arg(indirect, direct)
                       .arg(percent));
    }
    // Reads the allocation text as a form would see it. A new module per call keeps the switch of
    // one call from reaching the next, and the switch is set before the row is selected: left off,
    // the field reads " - " even for an indirect centre.
    QString allocation(const QString &code)
    {
        auto *dc = create<TdcLDGCentros>();
        dc->CalcRepartoOn = true;
        EXPECT_TRUE(dc->SelectByPK(code));
        return dc->CALReparto->AsString();
    }
};

// A centre without formula needs two things: percentages that add up to 100 and a row for each
// active direct centre, here D1 to D3. A centre with a formula needs just the rows. The centres
// below break one condition at a time.
TEST_F(CostCentresTest, AllocationIsCompleteWithOneRowPerActiveDirectCentre)
{
    for (const char *code : {"D1", "D2", "D3"})
        centre(QString::fromLatin1(code), 0);
    centre(QStringLiteral("D4"), 0, 1); // dropped: does not count
    centre(QStringLiteral("FIJO"), 1);
    share(QStringLiteral("FIJO"), QStringLiteral("D1"), 50);
    share(QStringLiteral("FIJO"), QStringLiteral("D2"), 30);
    share(QStringLiteral("FIJO"), QStringLiteral("D3"), 20);
    // 60 + 40 = 100, so the sum alone would pass; DOS is refused because D3 is active and has no
    // row.
    centre(QStringLiteral("DOS"), 1);
    share(QStringLiteral("DOS"), QStringLiteral("D1"), 60);
    share(QStringLiteral("DOS"), QStringLiteral("D2"), 40);
    // The opposite of DOS: the three active centres have their row, but 50 + 30 + 10 = 90.
    centre(QStringLiteral("MAL"), 1);
    share(QStringLiteral("MAL"), QStringLiteral("D1"), 50);
    share(QStringLiteral("MAL"), QStringLiteral("D2"), 30);
    share(QStringLiteral("MAL"), QStringLiteral("D3"), 10);
    // D3 has no row: the row onto the dropped D4 does not stand in for it.
    centre(QStringLiteral("BAJA"), 1);
    // 50 + 30 + 20 = 100 over three rows, so comparing the sum and the plain number of rows with
    // the three active centres would accept it. The rows have to be matched against active
    // centres.
    share(QStringLiteral("BAJA"), QStringLiteral("D1"), 50);
    share(QStringLiteral("BAJA"), QStringLiteral("D2"), 30);
    share(QStringLiteral("BAJA"), QStringLiteral("D4"), 20);
    // The percentages add up to 3 and the result is still Ok: with a formula what counts is the
    // coverage, 3 rows for 3 active direct centres.
    centre(QStringLiteral("VAR"), 1, 0, QStringLiteral("6"));
    share(QStringLiteral("VAR"), QStringLiteral("D1"), 1);
    share(QStringLiteral("VAR"), QStringLiteral("D2"), 1);
    share(QStringLiteral("VAR"), QStringLiteral("D3"), 1);

    // The texts are compared with their surrounding spaces. D1 is a direct centre, which has
    // nothing to allocate and shows the dash.
    const struct {
        const char *code;
        const char *shown;
    } cases[] = {
        {"FIJO", " Ok "},
        {"DOS", " ¡Incorrecto! "},
        {"MAL", " ¡Incorrecto! "},
        {"BAJA", " ¡Incorrecto! "},
        {"VAR", " Ok "},
        {"D1", " - "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(allocation(QString::fromLatin1(c.code)), QString::fromUtf8(c.shown)) << c.code;

    TLDGCentrosBuscarTotalRepartoVariable variable(nullptr, m_conn.get(), 1);
    // The variable total is the covered share of the active direct centres: DOS has 2 of 3, and 2
    // / 3 * 100 gives 66.6667 at four decimals. Its percentages 60 and 40 play no part.
    EXPECT_EQ(variable.Execute(QStringLiteral("DOS")), Currency::parse(QStringLiteral("66.6667")));
    EXPECT_EQ(variable.Execute(QString()), Currency());
    TLDGCentrosBuscarTotalRepartoFijo fixed(nullptr, m_conn.get(), 1);
    // The fixed total is the sum of the percentages, 50 + 30 + 10. An unknown code, like the empty
    // one above, yields zero and no error.
    EXPECT_EQ(fixed.Execute(QStringLiteral("MAL")), Currency::fromInt(90));
    EXPECT_EQ(fixed.Execute(QStringLiteral("NADA")), Currency());
}

// With D1 dropped there are no active direct centres to divide by. The variable total is then
// zero, so VAR does not count as complete although it has a row of 100 percent.
TEST_F(CostCentresTest, WithoutActiveDirectCentresNothingIsComplete)
{
    centre(QStringLiteral("D1"), 0, 1);
    centre(QStringLiteral("VAR"), 1, 0, QStringLiteral("6"));
    share(QStringLiteral("VAR"), QStringLiteral("D1"), 100);
    TLDGCentrosBuscarTotalRepartoVariable variable(nullptr, m_conn.get(), 1);
    EXPECT_EQ(variable.Execute(QStringLiteral("VAR")), Currency());
    EXPECT_EQ(allocation(QStringLiteral("VAR")), QStringLiteral(" ¡Incorrecto! "));

    // Switched off, or a new indirect centre.
    auto *dc = create<TdcLDGCentros>();
    // This module has not had its switch set, so VAR, shown as incorrect a moment ago, now reads
    // as a dash.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("VAR")));
    EXPECT_EQ(dc->CALReparto->AsString(), QStringLiteral(" - "));
    dc->CalcRepartoOn = true;
    // With the switch on, an unposted row with Tipo 1 shows the prompt and no verdict. Cancel
    // drops the row, so nothing is stored.
    dc->OpenAndAppend();
    dc->Tipo->setAsInteger(1);
    EXPECT_EQ(dc->CALReparto->AsString(), QStringLiteral(" Pulse para Reparto!"));
    dc->Cancel();
}

TEST_F(CostCentresTest, DirectCentreRefusesAFormula)
{
    auto *dc = create<TdcLDGCentros>();
    dc->OpenAndAppend();
    dc->Codigo->setAsString(QStringLiteral("D1"));
    dc->Tipo->setAsInteger(0);
    dc->Formula->setAsString(QStringLiteral("6"));
    try {
        dc->Post();
        // Without this a Post that goes through would end the block unnoticed and the refusal
        // would not be tested.
        ADD_FAILURE() << "posted";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Reparto según Saldo Cuenta: Este campo solo debe rellenarse sí el centro es de tipo "
                           "Indirecto (Código: D1)"));
    }
    // The refused Post leaves the row open with its values. Changing the kind is enough for the
    // same formula to be accepted, which shows that the kind was the sole obstacle.
    dc->Tipo->setAsInteger(1);
    EXPECT_NO_THROW(dc->Post());
}

// The two enumerations read as texts, left-aligned; the allocation button's
// text is centred.
TEST_F(CostCentresTest, KindAndStatusAreLeftAligned)
{
    // No row is opened: the alignment belongs to the fields and can be read as soon as the module
    // exists.
    auto *dc = create<TdcLDGCentros>();
    EXPECT_EQ(dc->Tipo->Alignment(), dataset::Alignment::Left);
    EXPECT_EQ(dc->Estatus->Alignment(), dataset::Alignment::Left);
    EXPECT_EQ(dc->CALReparto->Alignment(), dataset::Alignment::Center);
}

TEST_F(CostCentresTest, AssetInstalmentBoundsAndState)
{
    const QString minimum = QStringLiteral("El valor mínimo permitido para el campo \"Método Cuota / %\" es 1,00 "
                                           "(Objeto:TdcLDGInmovilizado)");
    const QString maximum = QStringLiteral("El valor máximo permitido para el campo \"Método Cuota / %\" es 100,00 "
                                           "(Objeto:TdcLDGInmovilizado)");
    struct Case {
        int method; // -1: the new row's defaults
        int amount;
        QString error;
    };
    // The bounds depend on the method. A new row's own instalment value falls below the minimum of
    // 1, so the defaults do not post as they are. 150 passes with method 0 and exceeds the maximum
    // with method 2; 100 is accepted with method 1. The amount of the first case is not written.
    const Case cases[] = {
        {-1, 0, minimum},
        {0, 150, QString()},
        {2, 150, maximum},
        {1, 100, QString()},
    };
    auto *dc = create<TdcLDGInmovilizado>();
    int code = 0;
    for (const Case &c : cases) {
        dc->OpenAndAppend();
        dc->Codigo->setAsInteger(++code);
        dc->Nombre->setAsString(QStringLiteral("Furgoneta"));
        dc->FechaCompra->setAsDateTime(QDate(2026, 1, 1).startOfDay());
        dc->ValorCompra->setAsCurrency(Currency::fromInt(1000));
        // The other fields get valid values, so the instalment is the one thing left that can be
        // refused.
        for (TfwStringField *f : {dc->CuentaInmovilizado, dc->CuentaAcumulado, dc->CuentaDotacion})
            f->setAsString(QStringLiteral("21800000"));
        if (c.method >= 0) {
            dc->Metodo->setAsInteger(c.method);
            dc->MetodoImporte->setAsCurrency(Currency::fromInt(c.amount));
        }
        QString error;
        try {
            dc->Post();
        } catch (const MessageError &e) {
            error = e.message();
            // Drops the refused row before the next pass appends another one. Its code is not
            // reused, as the counter has already moved on.
            dc->Cancel();
        }
        EXPECT_EQ(error, c.error) << code;
    }

    // Fully amortised shows "Cancelado"; a pending value or no purchase value, "Activo".
    const struct {
        const char *purchase;
        const char *pending; // nullptr: empty
        const char *shown;
    } states[]
        = {{"1000", "0", "Cancelado"}, {"1000", nullptr, "Cancelado"}, {"1000", "200", "Activo"}, {"0", "0", "Activo"}};
    // Code 1 was refused by the minimum and not stored; 2 is the first asset that exists.
    ASSERT_TRUE(dc->SelectByPK(2));
    // An empty pending value counts as zero, so 1000 with nothing pending is Cancelado. A purchase
    // value of 0 stays Activo even with 0 pending.
    for (const auto &s : states) {
        dc->Edit();
        dc->ValorCompra->setAsCurrency(Currency::parse(QString::fromLatin1(s.purchase)));
        if (s.pending)
            dc->ValorPendiente->setAsCurrency(Currency::parse(QString::fromLatin1(s.pending)));
        else
            dc->ValorPendiente->Clear();
        dc->Post();
        EXPECT_EQ(dc->CALEstado->DisplayText(), QString::fromLatin1(s.shown)) << s.purchase << ' ' << s.pending;
    }
}

// D1 is dropped and still listed, so the lookup filters by kind and company but not by status. The
// rows go in as D2, D1 and come out sorted. Vehículos is used by two assets and appears once; D9
// and Otros belong to company 2 and stay out.
TEST_F(CostCentresTest, LookupsListTheCompanysDirectCentresAndCategoriesInUse)
{
    centre(QStringLiteral("D2"), 0);
    centre(QStringLiteral("D1"), 0, 1);
    centre(QStringLiteral("I1"), 1);
    // Plain SQL because the centre helper writes to company 1 alone, and the test needs rows of a
    // second company.
    s_db->exec(QStringLiteral("INSERT INTO LDGCentros (Empresa, Codigo, Tipo, Estatus) VALUES (2, 'D9', 0, 0);"
                              "INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Categoria, FechaCompra, "
                              "CuentaInmovilizado, CuentaAcumulado, CuentaDotacion) VALUES "
                              "(1, 1, 'a', 'Vehículos', '2026-01-01', '1', '1', '1'),"
                              "(1, 2, 'b', 'Equipos', '2026-01-01', '1', '1', '1'),"
                              "(1, 3, 'c', 'Vehículos', '2026-01-01', '1', '1', '1'),"
                              "(2, 1, 'd', 'Otros', '2026-01-01', '1', '1', '1')"));
    TluLDGCentrosDirectos directs;
    directs.SetCompany(1);
    directs.PrepareList();
    ASSERT_TRUE(directs.OpenList());
    EXPECT_EQ(test::ColumnValues(directs.GetListDataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("D1"), QStringLiteral("D2")}));
    EXPECT_EQ(directs.EditModule(), QStringLiteral("TkvLDG581"));

    TluLDGInmovilizadoCategorias categories;
    categories.SetCompany(1);
    categories.PrepareList();
    ASSERT_TRUE(categories.OpenList());
    EXPECT_EQ(test::ColumnValues(categories.GetListDataSet(), QStringLiteral("Categoria")),
        (QStringList {QStringLiteral("Equipos"), QStringLiteral("Vehículos")}));
}

} // namespace
} // namespace talvo
