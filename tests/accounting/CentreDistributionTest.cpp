// The analytic centres' rules (type, checks before post, the distribution
// action), the working rows of one indirect centre's distribution with its
// closing questions and rewrite, and the imputation of indirect centres on a
// ledger of hand-worked figures.
#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDG581.h"
#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Each test starts from a company with analytic accounting switched on, the fiscal year 2024 and
// no centres, shares or entries. Helpers write the stored rows directly, past the rules under
// test, and read them back as short texts to compare.
class CentreDistributionTest : public test::LedgerTest<CentreDistributionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_centre_distribution")); }
    void SetUp() override
    {
        test::LedgerTest<CentreDistributionTest>::SetUp();
        s_db->clearTables(
            {QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"),
                QStringLiteral("LDGCentros"), QStringLiteral("LDGCentrosIndirectosReparto")});
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("ContableAnaliticaActivada=True")}});
        // Must follow writeCompany, so that the settings read are those with the parameter just
        // written.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.year = 2024});
        m_number = 0;
        m_notes.clear();
    }
    static void directs(std::initializer_list<const char *> codes)
    {
        std::vector<test::FxCentre> rows;
        for (const char *code : codes)
            rows.push_back(
                {.code = QLatin1String(code), .description = QStringLiteral("Centro ") + QLatin1String(code)});
        test::writeCentres(*s_db, rows);
    }
    // The formula decides the kind of distribution: left empty the percentages are fixed, while an
    // account prefix such as 621 makes them weights on the balances of that account.
    static void indirect(const QString &code, const QString &formula = QString())
    {
        test::writeCentres(
            *s_db, {{.code = code, .description = QStringLiteral("Indirecto ") + code, .type = 1, .formula = formula}});
    }
    // No check is made that the direct centre exists, which lets a test store a share for a centre
    // that was never written.
    static void shares(const QString &indirect, std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        std::vector<test::FxCentreShare> all;
        for (const auto &[direct, percent] : rows)
            all.push_back({.indirect = indirect, .direct = QLatin1String(direct), .percent = QLatin1String(percent)});
        test::writeCentreShares(*s_db, all);
    }
    // "direct=percent" of the indirect centre's rows in code order.
    static QString storedShares(const QString &indirect)
    {
        // Without rows string_agg gives NULL, which reads back as an empty text, so "nothing
        // stored" compares equal to QString(). The cast fixes two decimals: 60 is shown as 60.00.
        return value(
            QStringLiteral("SELECT string_agg(CentroDirecto || '=' || (PorcentajeReparto::numeric(9,2))::text, "
                           "' ' ORDER BY CentroDirecto) FROM LDGCentrosIndirectosReparto WHERE Empresa = 1 "
                           "AND CentroIndirecto = '%1'")
                .arg(indirect))
            .toString();
    }
    // One posted line of `amount` in an entry of its own, month 1 of 2024.
    void line(const char *account, const char *sign, const char *amount, const char *centre, int month = 1)
    {
        // A fresh number per call keeps the entries apart. The date stays 15 January even for
        // month 2, so a test that passes another month relies on the month column, not on the
        // date.
        ++m_number;
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = m_number,
                .date = QDate(2024, 1, 15),
                .state = 1,
                .month = month,
                .lines = {{QLatin1String(account), QLatin1String(sign), QLatin1String(amount)}}});
        // An empty centre leaves the line without any.
        if (*centre)
            test::setLineDetail(*s_db, {.year = 2024, .number = m_number, .centre = QLatin1String(centre)});
    }
    // Builds a handler that notes the text and default of what it is asked and gives a fixed
    // answer, 1 for yes and 0 for no. It captures the fixture, so it must not outlive the test.
    // Notes pile up until a test clears them.
    TfwAsk recorder(int answer)
    {
        return [this, answer](const TfwRuleNote &note) {
            m_notes << note.Text;
            m_defaults << note.DefaultAnswer;
            return answer;
        };
    }
    QString allocation(const QString &code)
    {
        auto *dc = create<TdcLDGCentros>();
        // Switched on before the row is read, so that the calculated text is there when asked for.
        dc->CalcRepartoOn = true;
        EXPECT_TRUE(dc->SelectByPK(code));
        // Copied out before the dataset, and the field with it, is deleted.
        const QString text = dc->CALReparto->AsString();
        delete dc;
        return text;
    }
    TLDGRepartoCentroIndirecto *distribution(const QString &code)
    {
        // The object gets m_owner as its owner, and the tests never delete it, even when they
        // replace their pointer with a newer one. Load raises on an unknown code, so no pointer is
        // returned then.
        auto *d = new TLDGRepartoCentroIndirecto(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        d->Load(code);
        return d;
    }
    // "code=percent" of the working rows ("" for an empty percentage).
    static QString workingRows(TLDGRepartoCentroIndirecto &d)
    {
        QStringList out;
        dataset::DataSet *ds = d.Rows()->DataSet();
        // The walk leaves the cursor at the end, so a test that wants to edit afterwards must
        // position it again.
        for (ds->First(); !ds->Eof(); ds->Next())
            out << d.Rows()->CentroDirecto->AsString() + u'='
                    + (d.Rows()->PorcentajeReparto->IsNull() ? QString()
                                                             : d.Rows()->PorcentajeReparto->AsCurrency().toString(2));
        return out.join(u' ');
    }
    // A null percent empties the cell, which is not the same as "0": zero is stored as a row, an
    // empty cell as none. The ASSERT leaves just this helper, so a centre that is not found fails
    // the test without stopping it.
    static void setPercent(TLDGRepartoCentroIndirecto &d, const QString &centre, const char *percent)
    {
        dataset::DataSet *ds = d.Rows()->DataSet();
        ASSERT_TRUE(ds->Locate(QStringLiteral("CentroDirecto"), centre));
        ds->Edit();
        if (percent)
            d.Rows()->PorcentajeReparto->setAsCurrency(Currency::parse(QLatin1String(percent)));
        else
            d.Rows()->PorcentajeReparto->Clear();
        ds->Post();
    }

    int m_number = 0;
    QStringList m_notes;
    QList<int> m_defaults;
};

// The type is locked on both sides of a stored share, for the centre that distributes and for the
// one that receives. A centre that no share names can change freely.
TEST_F(CentreDistributionTest, TypeOfACentreInADistributionStays)
{
    directs({"D1", "D2", "D3"});
    indirect(QStringLiteral("F"));
    shares(QStringLiteral("F"), {{"D1", "100"}});
    auto *centres = create<TdcLDGCentros>();
    TLDGCentrosRules rules(m_owner.get(), centres, recorder(1));
    rules.Attach();
    const QString refused
        = QStringLiteral("No es posible cambiar el tipo de este centro porque ya esta utilizado en el reparto");
    const struct {
        const char *code;
        int newType;
        bool refusedChange;
    } cases[] = {
        {"F", 0, true}, // the indirect centre itself
        {"D1", 1, true}, // a direct centre it distributes to
        {"D2", 1, false}, // a direct centre no row names
        {"D1", 0, false}, // its type typed again as it was
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(centres->SelectByPK(QLatin1String(c.code)));
        // Read before the edit, to prove that a refused change leaves the old value in the field.
        const int before = centres->Tipo->AsInteger();
        centres->Edit();
        // The refusal comes on the assignment itself, before any Post. An empty text means that
        // nothing was raised, as with D1, where the same type is set again.
        const QString raised = test::RaisedText([&] { centres->Tipo->setAsInteger(c.newType); });
        EXPECT_EQ(raised, c.refusedChange ? refused : QString()) << c.code;
        EXPECT_EQ(centres->Tipo->AsInteger(), c.refusedChange ? before : c.newType) << c.code;
        // Nothing is posted, so the cases do not affect one another, and D2 is direct again in the
        // table.
        centres->Cancel();
    }
    // A new row is direct.
    centres->Append();
    EXPECT_EQ(centres->Tipo->AsInteger(), 0);
    centres->Cancel();
}

// Follows one dataset through a chain of saves in which later steps build on the rows of earlier
// ones, so their order matters: the reminder about direct centres appears once F is stored.
TEST_F(CentreDistributionTest, BeforePostAnIndirectCentreNeedsItsDistributionAndANewDirectOneIsRecalled)
{
    directs({"D1"});
    auto *centres = create<TdcLDGCentros>();
    TLDGCentrosRules rules(m_owner.get(), centres, recorder(1));
    rules.Attach();
    centres->SelectAll(QStringLiteral("Codigo"));
    // Returns the text raised by Post, empty on success. After a refusal the new row is still
    // being edited, so the caller has to cancel it before the next append.
    const auto append = [&](const char *code, int type, const char *formula = "") {
        centres->Append();
        centres->Codigo->setAsString(QLatin1String(code));
        centres->Tipo->setAsInteger(type);
        if (*formula)
            centres->Formula->setAsString(QLatin1String(formula));
        return test::RaisedText([&] { centres->Post(); });
    };
    // No indirect centre yet: a new direct one passes in silence.
    EXPECT_EQ(append("D2", 0), QString());
    EXPECT_TRUE(m_notes.isEmpty());
    const QString empty = QStringLiteral("Debe realizar el reparto de este centro Indirecto");
    // An indirect centre without any share row is refused.
    EXPECT_EQ(append("F", 1), empty);
    centres->Cancel();
    // A formula does not replace the share rows, so a variable centre is refused in the same way.
    EXPECT_EQ(append("V", 1, "62"), empty);
    centres->Cancel();

    // Saved through the distribution action, it passes without its rows.
    centres->Append();
    centres->Codigo->setAsString(QStringLiteral("F"));
    centres->Tipo->setAsInteger(1);
    // Breaks a circle: the distribution can be loaded only for a stored centre, while an ordinary
    // post demands that the distribution exist. This path stores the row without that demand and
    // returns its code for the next step.
    EXPECT_EQ(rules.SaveForDistribution(), QStringLiteral("F"));
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM LDGCentros WHERE Codigo = 'F'")).toInt(), 1);
    // The centre is saved but its distribution is still marked as wrong.
    EXPECT_EQ(allocation(QStringLiteral("F")), QStringLiteral(" ¡Incorrecto! "));
    // Edited outside it, the empty distribution is refused again.
    ASSERT_TRUE(centres->LocateByPK(QStringLiteral("F")));
    centres->Edit();
    centres->Descripcion->setAsString(QStringLiteral("Gastos generales"));
    // The exemption held for that one save, and a later ordinary post is checked again.
    EXPECT_EQ(test::RaisedText([&] { centres->Post(); }), empty);
    centres->Cancel();
    // A single share of 30 is enough for the post below. The check asks whether rows exist, not
    // whether they add up to 100.
    shares(QStringLiteral("F"), {{"D1", "30"}});
    centres->Edit();
    centres->Descripcion->setAsString(QStringLiteral("Gastos generales"));
    EXPECT_EQ(test::RaisedText([&] { centres->Post(); }), QString());

    // Now a new direct centre is recalled, and still saved.
    EXPECT_EQ(append("D3", 0), QString());
    // The list holds just this note, which also shows that no earlier step informed of anything.
    EXPECT_EQ(m_notes,
        QStringList {QStringLiteral("No olvide realizar el reparto de este nuevo centro en los centros Indirectos")});
    // The note is a reminder and does not block the post.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM LDGCentros WHERE Codigo = 'D3'")).toInt(), 1);
    // An edited direct centre is not.
    m_notes.clear();
    ASSERT_TRUE(centres->LocateByPK(QStringLiteral("D1")));
    centres->Edit();
    centres->Descripcion->setAsString(QStringLiteral("Tienda"));
    EXPECT_EQ(test::RaisedText([&] { centres->Post(); }), QString());
    EXPECT_TRUE(m_notes.isEmpty());

    // The distribution action on a direct centre only informs.
    EXPECT_EQ(rules.SaveForDistribution(), QString());
    EXPECT_EQ(m_notes,
        QStringList {QStringLiteral("Solo es posible establecer el reparto para los centros de tipo Indirecto")});
}

// Loading joins two sources: the active direct centres give the rows, and the stored shares fill
// in the percentages where there are any.
TEST_F(CentreDistributionTest, WorkingRowsAreTheActiveDirectCentresInCodeOrder)
{
    directs({"D3", "D1", "D2"});
    // A centre with status 1 is not active. It gets a share of 10 below and must still be missing
    // from the working rows.
    test::writeCentres(*s_db, {{.code = QStringLiteral("D0"), .status = 1}});
    indirect(QStringLiteral("F"));
    shares(QStringLiteral("F"), {{"D2", "40"}, {"D0", "10"}});
    indirect(QStringLiteral("V"), QStringLiteral("621"));

    TLDGRepartoCentroIndirecto *fixed = distribution(QStringLiteral("F"));
    // D1 and D3 have no stored share and show an empty cell, not zero. The code order holds
    // although the centres were written as D3, D1, D2.
    EXPECT_EQ(workingRows(*fixed), QStringLiteral("D1= D2=40.00 D3="));
    EXPECT_EQ(fixed->Caption(), QStringLiteral("Reparto Fijo Centro Indirecto - F - Indirecto F"));
    EXPECT_EQ(fixed->Rows()->PorcentajeReparto->DisplayLabel(), QStringLiteral("% Reparto Fijo"));
    // Filling the rows while loading must not count as a change, or closing an untouched window
    // would rewrite the shares.
    EXPECT_FALSE(fixed->Modified());
    // Rows are neither added nor removed, without a word.
    dataset::DataSet *ds = fixed->Rows()->DataSet();
    // The dataset refuses with the silent Abort, caught here on the inside. Any other exception
    // would reach RaisedText and give a text, so the empty result proves that no message is
    // raised.
    EXPECT_EQ(test::RaisedText([&] {
        try {
            ds->Append();
        } catch (const dataset::Abort &) {
        }
    }),
        QString());
    EXPECT_EQ(test::RaisedText([&] {
        try {
            ds->Delete();
        } catch (const dataset::Abort &) {
        }
    }),
        QString());
    // Still D1, D2 and D3, so neither attempt had an effect.
    EXPECT_EQ(ds->RecordCount(), 3);
    // Only 0 to 100, and the code stays.
    ds->First();
    ds->Edit();
    // Values just outside the range, 101 and -1, are refused on assignment, so they never wait for
    // Post.
    EXPECT_FALSE(
        test::RaisedText([&] { fixed->Rows()->PorcentajeReparto->setAsCurrency(Currency::fromInt(101)); }).isEmpty());
    EXPECT_FALSE(
        test::RaisedText([&] { fixed->Rows()->PorcentajeReparto->setAsCurrency(Currency::fromInt(-1)); }).isEmpty());
    ds->Cancel();
    EXPECT_TRUE(fixed->Rows()->CentroDirecto->ReadOnly());

    TLDGRepartoCentroIndirecto *variable = distribution(QStringLiteral("V"));
    EXPECT_EQ(variable->Caption(), QStringLiteral("Reparto Variable Centro Indirecto - V - Indirecto V"));
    // For a variable centre the heading names the account whose balances are weighted.
    EXPECT_EQ(variable->Rows()->PorcentajeReparto->DisplayLabel(), QStringLiteral("% Cuenta 621"));
    EXPECT_EQ(workingRows(*variable), QStringLiteral("D1= D2= D3="));

    EXPECT_FALSE(test::RaisedText([&] { distribution(QStringLiteral("NADA")); }).isEmpty());
}

// A fixed distribution is judged by its sum and a variable one by whether all direct centres have
// a value. Each case closes once with "no" and once with "yes", then saves.
TEST_F(CentreDistributionTest, ClosingAsksAboutAnIncompleteDistributionWithNoByDefault)
{
    directs({"D1", "D2", "D3"});
    indirect(QStringLiteral("F"));
    indirect(QStringLiteral("V"), QStringLiteral("621"));
    // In the marker %1% the first part is replaced and the last sign stays as a percent sign. The
    // number is written with a decimal comma and no needless zeros: 50 + 49.5 gives 99,5.
    const QString fixedQuestion
        = QStringLiteral("La suma de los porcentajes de reparto fijo es igual a %1% cuando lo "
                         "correcto deberia ser igual al 100%\n\n¿Guardar los valores a pesar de "
                         "la incorreción?");
    const QString variableQuestion = QStringLiteral(
        "ATENCIÓN: No ha realizado la asignación en todos los centros Directos\n\n¿Guardar a pesar de la incorreción?");
    const struct {
        const char *name;
        const char *centre;
        std::vector<std::pair<const char *, const char *>> percents;
        QString question; // empty: none asked
    } cases[] = {
        {"fixed at 95", "F", {{"D1", "50"}, {"D2", "45"}}, fixedQuestion.arg(QStringLiteral("95"))},
        {"fixed at 99,5", "F", {{"D1", "50"}, {"D2", "49.5"}}, fixedQuestion.arg(QStringLiteral("99,5"))},
        // 100 without a row for D3: complete enough to close.
        {"fixed at 100", "F", {{"D1", "60"}, {"D2", "40"}}, QString()},
        {"variable on two of three", "V", {{"D1", "1"}, {"D2", "1"}}, variableQuestion},
        {"variable on all", "V", {{"D1", "1"}, {"D2", "0"}, {"D3", "5"}}, QString()},
    };
    for (const auto &c : cases) {
        // Shares saved by the previous case would otherwise be loaded again: the 45 of the first
        // case, for instance, would stand in D2 before the second one types 49.5.
        s_db->exec(QStringLiteral("DELETE FROM LDGCentrosIndirectosReparto"));
        // "No" keeps the window open and writes nothing.
        TLDGRepartoCentroIndirecto *d = distribution(QLatin1String(c.centre));
        for (const auto &[centre, percent] : c.percents)
            setPercent(*d, QLatin1String(centre), percent);
        EXPECT_TRUE(d->Modified()) << c.name;
        m_notes.clear();
        m_defaults.clear();
        // With "no" as the answer, true can only mean that no question was put, as for 60 + 40 =
        // 100.
        const bool closes = d->ConfirmClose(recorder(0));
        EXPECT_EQ(closes, c.question.isEmpty()) << c.name;
        EXPECT_EQ(m_notes, c.question.isEmpty() ? QStringList() : QStringList {c.question}) << c.name;
        if (!c.question.isEmpty()) {
            EXPECT_EQ(m_defaults, QList<int> {2}) << c.name;
        }
        // Holds for the cases that may close as well: ConfirmClose decides but never writes, and
        // storing is left to Save.
        EXPECT_EQ(storedShares(QLatin1String(c.centre)), QString()) << c.name;
        // "Yes" saves what was entered.
        ASSERT_TRUE(d->ConfirmClose(recorder(1))) << c.name;
        d->Save();
        QStringList expected;
        // Expects exactly the cells that were typed, so an entered 0 counts as a row (D2=0.00) and
        // an untouched centre has none. Sorting matches the code order of storedShares.
        for (const auto &[centre, percent] : c.percents)
            expected << QLatin1String(centre) + u'=' + Currency::parse(QLatin1String(percent)).toString(2);
        expected.sort();
        EXPECT_EQ(storedShares(QLatin1String(c.centre)), expected.join(u' ')) << c.name;
    }
}

// Save replaces the stored rows of the centre by the cells that hold a value. The steps build on
// each other, from 60/40 without D3 to a rewrite that fails halfway.
TEST_F(CentreDistributionTest, ZeroStoresARowAClearedCellRemovesItAndAFailedRewriteKeepsTheOldRows)
{
    directs({"D1", "D2", "D3"});
    indirect(QStringLiteral("F"));
    shares(QStringLiteral("F"), {{"D1", "60"}, {"D2", "40"}});
    // 100 % without a row for D3 is not complete; 0 for it makes it so.
    EXPECT_EQ(allocation(QStringLiteral("F")), QStringLiteral(" ¡Incorrecto! "));
    TLDGRepartoCentroIndirecto *d = distribution(QStringLiteral("F"));
    setPercent(*d, QStringLiteral("D3"), "0");
    // The handler would answer "no", so true shows that 60 + 40 + 0 = 100 closed without a
    // question.
    ASSERT_TRUE(d->ConfirmClose(recorder(0)));
    EXPECT_TRUE(m_notes.isEmpty());
    d->Save();
    EXPECT_EQ(storedShares(QStringLiteral("F")), QStringLiteral("D1=60.00 D2=40.00 D3=0.00"));
    EXPECT_EQ(allocation(QStringLiteral("F")), QStringLiteral(" Ok "));

    d = distribution(QStringLiteral("F"));
    // Emptying D2 removes its row, while D3 keeps the zero saved before. D1 is raised to 100 so
    // that the sum stays complete.
    setPercent(*d, QStringLiteral("D2"), nullptr);
    setPercent(*d, QStringLiteral("D1"), "100");
    d->Save();
    EXPECT_EQ(storedShares(QStringLiteral("F")), QStringLiteral("D1=100.00 D3=0.00"));

    // A failure between the removal and the insert leaves the old rows.
    d = distribution(QStringLiteral("F"));
    setPercent(*d, QStringLiteral("D1"), "10");
    // The hook runs when the old rows are already deleted and the new ones not yet written. Both
    // steps must be undone together, or F would be left without any share.
    d->AfterDelete = [] { RaiseStop(QStringLiteral("fallo")); };
    EXPECT_EQ(test::RaisedText([&] { d->Save(); }), QStringLiteral("fallo"));
    EXPECT_EQ(storedShares(QStringLiteral("F")), QStringLiteral("D1=100.00 D3=0.00"));
    // The change stays pending after the failure, so another Save can still write it.
    EXPECT_TRUE(d->Modified());
    // Unmodified, closing writes nothing.
    d = distribution(QStringLiteral("F"));
    // Alters the table after the rows were loaded. A Save that wrote in spite of no changes would
    // put D3 back to 0.00, so the 7.00 below shows that it left the table alone.
    s_db->exec(
        QStringLiteral("UPDATE LDGCentrosIndirectosReparto SET PorcentajeReparto = 7 WHERE CentroDirecto = 'D3'"));
    d->Save();
    EXPECT_EQ(storedShares(QStringLiteral("F")), QStringLiteral("D1=100.00 D3=7.00"));
}

// The stored share points to D1, which does not exist as a centre. Its 100 alone must not make the
// distribution complete.
TEST_F(CentreDistributionTest, CompanyWithoutDirectCentresHasNoCompleteDistribution)
{
    indirect(QStringLiteral("F"));
    shares(QStringLiteral("F"), {{"D1", "100"}});
    EXPECT_EQ(allocation(QStringLiteral("F")), QStringLiteral(" ¡Incorrecto! "));
    TLDGRepartoCentroIndirecto *d = distribution(QStringLiteral("F"));
    // Rows come from the direct centres, not from the shares, so there are none, and the coverage
    // is zero rather than the stored 100.
    EXPECT_EQ(d->Rows()->DataSet()->RecordCount(), 0);
    EXPECT_EQ(d->Coverage(), Currency());
}

// Three direct centres D1, D2, D3; F fixed 60/40/0; V weighted by the
// balances of 621 with weights 50/50/100, D3 without such a balance:
// B = 300, 100, none; S = 300 x 50 / 100 + 100 x 50 / 100 = 200, so V gives
// D1 75 % and D2 25 %, D3 nothing.
TEST_F(CentreDistributionTest, ImputationGivesTheHandWorkedFigures)
{
    directs({"D1", "D2", "D3"});
    indirect(QStringLiteral("F"));
    // D3 gets nothing but needs its zero row, since a distribution lacking one of the direct
    // centres is not reported as Ok.
    shares(QStringLiteral("F"), {{"D1", "60"}, {"D2", "40"}, {"D3", "0"}});
    indirect(QStringLiteral("V"), QStringLiteral("621"));
    // These are weights, not parts of a whole: they add up to 200 and the distribution is still
    // complete, as each direct centre has one.
    shares(QStringLiteral("V"), {{"D1", "50"}, {"D2", "50"}, {"D3", "100"}});
    line("62900001", "D", "1000", "F");
    // Debit and credit are distributed separately and not netted: D1 takes 600 of the debit and 60
    // of the credit, not 540 of a balance of 900.
    line("62900001", "H", "100", "F");
    line("62900001", "D", "500", "V");
    line("62900001", "D", "200", "D1");
    // This line and the next give V its bases, and they also count as figures of D1 and D2
    // themselves.
    line("62100001", "D", "300", "D1");
    line("62100001", "D", "100", "D2");
    // If it slipped in, D1 would show 200 + 10999 x 60 % + 375 = 7174.40 in debit instead of 1175.
    line("62900001", "D", "9999", "F", 2); // another month
    EXPECT_EQ(allocation(QStringLiteral("F")), QStringLiteral(" Ok "));
    EXPECT_EQ(allocation(QStringLiteral("V")), QStringLiteral(" Ok "));

    // Distribution moves figures without creating or losing any. D1 and D2 together give 1175 +
    // 525 = 1700, the same as no centre filter at all: 1000 + 500 + 200. Without imputation D1
    // keeps just its own 200. The group 62 adds 1175 and 300 to 1475.
    const struct {
        const char *centre;
        bool impute;
        const char *account;
        const char *expected; // debit/credit
    } cases[] = {
        // 200 + 1000 x 60 % + 500 x 75 %; 100 x 60 %.
        {"D1", true, "62900001", "1175.0000/60.0000"},
        // 1000 x 40 % + 500 x 25 %; 100 x 40 %.
        {"D2", true, "62900001", "525.0000/40.0000"},
        {"D3", true, "62900001", "0.0000/0.0000"},
        {"D1|D2", true, "62900001", "1700.0000/100.0000"},
        {"D1", false, "62900001", "200.0000/0.0000"},
        {"D1", true, "62100001", "300.0000/0.0000"},
        // The group adds both accounts' figures of the centre.
        {"D1", true, "62", "1475.0000/60.0000"},
        // An indirect centre named takes in nothing.
        {"F", true, "62900001", "1000.0000/100.0000"},
        {"", true, "62900001", "1700.0000/100.0000"},
    };
    for (const auto &c : cases) {
        // A new calculator per case, so no figures loaded for one centre can reach the next.
        TLDGSaldosCuentas calc(m_owner.get(), m_conn.get());
        calc.Load(1, 2024, 1, 1, QString(), QLatin1String(c.centre), c.impute, QString(), QString(), QString());
        // Picks the account within the figures already loaded. A shorter code such as 62 selects
        // the whole group.
        calc.Locate(QLatin1String(c.account));
        EXPECT_EQ(calc.Debe().toString() + u'/' + calc.Haber().toString(), QLatin1String(c.expected))
            << c.centre << " " << c.account << " " << c.impute;
    }
}

} // namespace
} // namespace talvo
