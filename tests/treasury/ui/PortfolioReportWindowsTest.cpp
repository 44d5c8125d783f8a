// The portfolio report windows offscreen: captions and the report each
// binds, the filters a listing opened from the risk statistic applies, the
// per-user periodic list of the planning and the periodic list's grid rules.
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "treasury/kvCA420.h"
#include "treasury/kvCA428.h"
#include "treasury/kvCA428P.h"
#include "treasury/kvCA625.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA420.h"
#include "treasury/ui/kvCA426.h"
#include "treasury/ui/kvCA428.h"
#include "treasury/ui/kvCA428P.h"
#include "treasury/ui/kvCA625.h"

namespace talvo {
namespace {

using namespace treasury;

// Windows are opened by class name through the base fixture's open helper, checked, then freed.
// The database is opened once for the whole suite, so the tests share it, including the per-user
// data that one of them saves.
class PortfolioReportWindowsTest
    : public test::AreaWindowTest<PortfolioReportWindowsTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_portfolio_windows")); }
};

TEST_F(PortfolioReportWindowsTest, EachWindowBindsItsReportOnItsSide)
{
    const struct {
        const char *cls, *caption;
        int side; // -1: no side
    } cases[] = {
        {"TkvCA420", "Listado de Pagos", 1},
        {"TkvCA620", "Listado de Cartera Cobros", 0},
        {"TkvCA625D", "Listado de Cartera Cobros", 0},
        {"TkvCA425D", "Listado de Cartera Pagos", 1},
        {"TkvCA625", "Riesgo en Cobros", 0},
        {"TkvCA425", "Previsión de Pagos", 1},
        {"TkvCA426", "Cuadre Cartera con Cuentas", -1},
        {"TkvCA428", "Planifcación Financiera", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cls);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.cls));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        // A failed qobject_cast gives null, so the value stays -1 when the report is neither a
        // bill listing nor a statistic. The two cases that expect -1 therefore also check the kind
        // of report.
        int side = -1;
        if (auto *listing = qobject_cast<kvCA420::TqrEfectos *>(w->Report()))
            side = listing->Cartera();
        else if (auto *statistic = qobject_cast<TqrEstadistica *>(w->Report()))
            side = statistic->Cartera();
        EXPECT_EQ(side, c.side);
        w->Free();
        test::settle();
    }
}

TEST_F(PortfolioReportWindowsTest, RiskListingAppliesTheHandedFilters)
{
    // Three filters go in and two come out: the FechaVto entry has an empty expression and is
    // dropped, while the others keep their order.
    const QVariant key = PresetFiltersKey(
        {{"Efectos", "Cuenta", "43000001"}, {"Efectos", "FechaVto", ""}, {"Efectos", "Cancelado", "0"}});
    auto *w = open<TkvCA625D>(QStringLiteral("TkvCA625D"), key);
    QStringList filters;
    for (int i = 0; i < w->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = w->FieldFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    EXPECT_EQ(filters, QStringList({"Efectos.Cuenta=43000001", "Efectos.Cancelado=0"}));
    w->Free();
}

TEST_F(PortfolioReportWindowsTest, PlanningKeepsThePeriodicListPerUser)
{
    auto *w = open<TkvCA428>(QStringLiteral("TkvCA428"));
    // The blank start shows that the text read back later comes from the save and is not a
    // default.
    EXPECT_TRUE(w->Planning()->PeriodicText.isEmpty());
    // The uneven spacing is deliberate input: the text must come back character for character, so
    // parsing and rewriting it would fail the comparison.
    w->Planning()->PeriodicText = QStringLiteral("{  \"DataSet\": [  ]}");
    w->SaveUserData();
    w->Free();
    test::settle();
    auto *again = open<TkvCA428>(QStringLiteral("TkvCA428"));
    EXPECT_EQ(again->Planning()->PeriodicText, QStringLiteral("{  \"DataSet\": [  ]}"));
    again->Free();
}

TEST_F(PortfolioReportWindowsTest, PeriodicGridRules)
{
    auto *owner = TfwMemoryDataComponent::Create<TdcPeriodicos>(m_owner.get());
    // Fills the owner with the five default rows, the count that the grid shows once it is bound
    // and again after a confirmed reset.
    owner->ResetDefaults();
    // The window is built by hand instead of through open, so finishCreate has to follow. QPointer
    // turns null if the window is destroyed earlier, and the delete at the end then does nothing.
    QPointer<TkvCA428P> w = new TkvCA428P(m_main);
    detail::finishCreate(w, QStringLiteral("TkvCA428P"));
    // Binding to null is allowed and leaves an empty list.
    w->Bind(nullptr);
    EXPECT_EQ(w->List()->RecordCount(), 0);
    w->Bind(owner);
    EXPECT_EQ(w->List()->RecordCount(), 5);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Pagos / Cobros Periódicos"));

    // A new row is a fixed amount; posting it unpaid names the rule broken.
    dataset::DataSet *ds = w->List()->DataSet();
    ds->Append();
    EXPECT_EQ(w->List()->Tipo->AsInteger(), TdcPeriodicos::tpImporteFijo);
    w->List()->Cuenta->setAsString(QStringLiteral("4720"));
    w->List()->Fecha->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    try {
        ds->Post();
        // Reached only if Post accepts the row without PagoCobro. The expected message carries the
        // account, which tells the user which row is meant.
        ADD_FAILURE() << "posted";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Pago / Cobro: No puede quedarse sin rellenar. (Cuenta: 4720)");
    }
    w->List()->PagoCobro->setAsInteger(TdcPeriodicos::pcPago);
    w->List()->Liquidacion->setAsInteger(TdcPeriodicos::lqMensual);
    EXPECT_FALSE(w->List()->Fecha->IsNull()); // the settlement date
    EXPECT_ANY_THROW(ds->Post()); // a fixed amount has no settlement
    // Going back to lqNinguna clears Fecha, so the date must be set again before the row can be
    // posted as the sixth.
    w->List()->Liquidacion->setAsInteger(TdcPeriodicos::lqNinguna);
    EXPECT_TRUE(w->List()->Fecha->IsNull());
    w->List()->Fecha->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    ds->Post();
    EXPECT_EQ(w->List()->RecordCount(), 6);

    // Back to the defaults: asked first; No keeps the rows.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->ResetDefaultAccounts();
    EXPECT_EQ(w->List()->RecordCount(), 6);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ResetDefaultAccounts();
    EXPECT_EQ(w->List()->RecordCount(), 5);
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("¿Desea restablecer las cuentas por defecto?")));
    w->List()->EmptyTable();
    // No answer is queued for this call; the message count staying at 2 proves that no box came
    // up.
    w->ResetDefaultAccounts();
    EXPECT_EQ(boxes.messages.size(), 2); // an empty list: not even asked
    delete w.data();
}

} // namespace
} // namespace talvo
