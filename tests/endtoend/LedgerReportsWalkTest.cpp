// The ledger's balance listings walked from the menu of a new installation
// at 1280x800, as a user does: the first company with the model chart, a
// few journal entries in three months of its fiscal year and one of the
// year before (written on the test's connection), then "Balance Sumas y
// Saldos", "Listado de Saldos", "Comparativos" and "Diario Resumido" opened
// by clicks on the menu, their parameters typed into the sheet, picked from
// its list or chosen in the months selector, run with "Visualizar", and the
// rows the screen shows checked against the entries; a cell double-clicked
// opens what lies behind its figure.
#include <QGroupBox>
#include <QRadioButton>

#include "accounting/ui/kvLDGBalanceWindows.h"
#include "accounting/ui/kvLDGMeses.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwClass.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using reports::TfwModuleLinesReport;
using reports::TfwModuleLReportPreview;
using reports::TLineReportGrid;

// One line of a journal entry: account, "D" or "H", amount.
struct WalkEntryLine {
    const char *account;
    const char *sign;
    const char *amount;
};

class LedgerReportsWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        m_year = QDate::currentDate().year();
        // The year before, opened for the comparative.
        QSqlQuery q(m_db->Database());
        q.prepare(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                                 " ContadorAsientos) VALUES (1, ?, 0, ?, ?, 0)"));
        q.addBindValue(m_year - 1);
        q.addBindValue(QDate(m_year - 1, 1, 1));
        q.addBindValue(QDate(m_year - 1, 12, 31));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // A sale collected in January; in March a purchase paid and cash
        // drawn from the bank: the sales and output VAT move in January
        // only, the purchases and the cash in March only; in April, bank
        // charges, which no range up to March reaches. The year before,
        // one sale in February.
        entry(m_year, 1, QDate(m_year, 1, 15),
            {{"57200001", "D", "1210"}, {"70000001", "H", "1000"}, {"47700001", "H", "210"}});
        entry(m_year, 2, QDate(m_year, 3, 10), {{"60000001", "D", "400"}, {"57200001", "H", "400"}});
        entry(m_year, 3, QDate(m_year, 3, 20), {{"57000001", "D", "150"}, {"57200001", "H", "150"}});
        entry(m_year, 4, QDate(m_year, 4, 8), {{"62600001", "D", "25"}, {"57200001", "H", "25"}});
        entry(m_year - 1, 1, QDate(m_year - 1, 2, 5), {{"57200001", "D", "500"}, {"70000001", "H", "500"}});
    }

    // A posted entry of `year` and its lines, numbered from 1.
    void entry(int year, int number, const QDate &date, std::initializer_list<WalkEntryLine> lines)
    {
        QSqlQuery q(m_db->Database());
        q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes)"
                                 " VALUES (1, ?, ?, 1, 1, ?, ?)"));
        for (const QVariant &v : {QVariant(year), QVariant(number), QVariant(date), QVariant(date.month())})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int line = 0;
        for (const WalkEntryLine &l : lines) {
            q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo,"
                                     " Importe) VALUES (1, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)))"));
            for (const QVariant &v :
                {QVariant(year), QVariant(number), QVariant(++line), QVariant(QString::fromLatin1(l.account)),
                    QVariant(QString::fromLatin1(l.sign)), QVariant(QString::fromLatin1(l.amount))})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }

    // Types each parameter into the listing's sheet, captions first.
    void typeParameters(TfwModuleLinesReport *w, const QList<QPair<QString, QString>> &values)
    {
        for (const auto &[caption, text] : values)
            EXPECT_TRUE(test::typeIntoSheet(w->Sheet(), caption, text))
                << caption.toStdString() << " not on the sheet: " << sheetCaptions(w).join(u',').toStdString();
    }
    // What the sheet shows as the value of the row captioned `caption`.
    static QString sheetText(TfwModuleLinesReport *w, const QString &caption)
    {
        for (int r = 0; r < w->Sheet()->RowCount(); ++r)
            if (w->Sheet()->RowNode(r)->GetCaption() == caption)
                return w->Sheet()->RowNode(r)->GetDisplayText();
        return QString();
    }
    static QStringList sheetCaptions(TfwModuleLinesReport *w)
    {
        QStringList out;
        for (int r = 0; r < w->Sheet()->RowCount(); ++r)
            out << w->Sheet()->RowNode(r)->GetCaption();
        return out;
    }

    // The months chosen in "Selección Periodo Meses", opened from the button
    // of "Meses": the radio buttons of `from` and `to` clicked, then
    // "Aceptar". Its caption, the range it opened on and the range chosen.
    QStringList chooseMonths(TfwModuleLinesReport *w, const QString &from, const QString &to)
    {
        if (!test::clickSheetValue(w->Sheet(), QStringLiteral("Meses"))) {
            ADD_FAILURE() << "no Meses among " << sheetCaptions(w).join(u',').toStdString();
            return {};
        }
        auto chooser = std::make_shared<QStringList>();
        const test::DeferredContext answering
            = test::answerModals<TkvLDGMesesForm>({[chooser, from, to](TkvLDGMesesForm *m) {
                  *chooser << m->ModuleCaption() << m->GetRange();
                  const auto pick = [](QGroupBox *group, const QString &caption) {
                      for (QRadioButton *b : group->findChildren<QRadioButton *>())
                          if (b->text() == caption)
                              return test::clickOnScreen(b, QPoint(6, b->height() / 2));
                      return false;
                  };
                  if (!pick(m->DesdeMes(), from) || !pick(m->HastaMes(), to))
                      *chooser << QStringLiteral("sin meses");
                  *chooser << m->GetRange();
                  if (!test::clickButton(m->btnOk()))
                      m->btnCancel()->click();
              }});
        if (!test::clickSheetEditorButton(w->Sheet())) {
            ADD_FAILURE() << "no button on Meses";
            return {};
        }
        test::waitUntil([chooser] { return chooser->size() >= 3; });
        test::settle();
        return *chooser;
    }

    // "Visualizar" clicked: the preview once its lines are there.
    TfwModuleLReportPreview *visualize(TfwModuleLinesReport *w)
    {
        return visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
    }

    // The texts of the preview's line, cells joined by '|', trimmed.
    static QString lineText(const TLineReportGrid *grid, int row) { return previewLineText(grid, row); }
    static QStringList lines(const TfwModuleLReportPreview *preview) { return previewLines(preview); }
    // The lines that show something: a band line as "B:", its text and
    // the cells after the first.
    static QStringList filledLines(const TfwModuleLReportPreview *preview)
    {
        QStringList out;
        const TLineReportGrid *grid = preview->Viewer()->Grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QString band;
            if (grid->RowKind(r) == int(reports::TLineKind::Band) && grid->RowBand(r, &band))
                out << QStringLiteral("B:") + band.trimmed() + u'|' + lineText(grid, r).section(u'|', 1);
            else if (const QString line = lineText(grid, r); !QString(line).remove(u'|').isEmpty())
                out << line;
        }
        return out;
    }
    // The lines whose first cell is one of `accounts` with its title.
    static QStringList accountLines(const TfwModuleLReportPreview *preview, const QStringList &accounts)
    {
        QStringList out;
        for (const QString &line : lines(preview))
            for (const QString &account : accounts)
                if (line.startsWith(account + QStringLiteral("  ")))
                    out << account + u'|' + line.section(u'|', 1);
        return out;
    }
    // A line as `accountLines` gives it: the account, then the figures.
    static QString row(const QString &account, const QStringList &figures)
    {
        return account + u'|' + figures.join(u'|');
    }
    static int accountRow(const TLineReportGrid *grid, const QString &account)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (lineText(grid, r).startsWith(account + QStringLiteral("  ")))
                return r;
        return -1;
    }
    static int column(const TLineReportGrid *grid, const QString &name) { return previewColumn(grid, name); }
    // The cell of `account` under the column `name` double-clicked.
    bool doubleClick(TfwModuleLReportPreview *preview, const QString &account, const QString &name)
    {
        TLineReportGrid *grid = preview->Viewer()->Grid();
        const QModelIndex cell = grid->model()->index(accountRow(grid, account), column(grid, name));
        return doubleClickPreviewCell(grid, cell);
    }
    // The listing and its preview closed, as the user does when done.
    void closeListing(TfwModuleLReportPreview *preview, TfwModuleLinesReport *w)
    {
        if (preview)
            close(preview);
        close(w);
    }

    int m_year = 0;
};

// "Balance Sumas y Saldos": the year and the months typed, January to
// March. The month columns are March's, the accumulated ones the three
// months, the opening none; the sales of January show in the accumulated
// columns only. A double-click on the purchases' "Debe Mes" opens
// "Detalle Saldo" on that account, month and year, whose run lists the
// purchase.
TEST_F(LedgerReportsWalkTest, TrialBalanceOfTheMonthsTyped)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("LDG541"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Balances"));
    // The months typed last: the click on "Visualizar" takes them.
    typeParameters(w, {{QStringLiteral("Ejercicio"), QString::number(m_year)}, {QStringLiteral("Meses"), "01..03"}});
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("balance_sumas_saldos");
    noErrors("balance");
    // Debe, Haber, Saldo: opening, March, January to March.
    EXPECT_EQ(accountLines(preview, {"47700001", "57000001", "57200001", "60000001", "70000001"}),
        (QStringList {row("47700001", {"", "", "", "", "", "", "", "210,00", "-210,00"}),
            row("57000001", {"", "", "", "150,00", "", "150,00", "150,00", "", "150,00"}),
            row("57200001", {"", "", "", "", "550,00", "-550,00", "1.210,00", "550,00", "660,00"}),
            row("60000001", {"", "", "", "400,00", "", "400,00", "400,00", "", "400,00"}),
            row("70000001", {"", "", "", "", "", "", "", "1.000,00", "-1.000,00"})}))
        << lines(preview).join(u'\n').toStdString();
    // The totals sum the sub-accounts alone.
    EXPECT_EQ(filledLines(preview).value(filledLines(preview).size() - 1),
        row("B:TOTALES (" + value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 1")) + u')',
            {"", "", "", "550,00", "550,00", "", "1.760,00", "1.760,00", ""}));
    ASSERT_TRUE(doubleClick(preview, QStringLiteral("60000001"), QStringLiteral("_DebeMes")));
    auto *detail = shownWindow<TkvLDG541D>(QStringLiteral("TkvLDG541D"));
    ASSERT_NE(detail, nullptr) << lines(preview).join(u'\n').toStdString();
    EXPECT_EQ(detail->ModuleCaption(), QStringLiteral("Detalle Saldo"));
    QStringList filters;
    for (int i = 0; i < detail->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = detail->FieldFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    EXPECT_EQ(filters,
        (QStringList {"LDGCuentas.Cuenta=60000001*", "LDGAsientosCab.Mes=3",
            "LDGAsientosCab.Ejercicio=" + QString::number(m_year)}));
    TfwModuleLReportPreview *detailPreview = visualize(detail);
    ASSERT_NE(detailPreview, nullptr);
    shot("detalle_saldo");
    noErrors("detalle");
    const QStringList detailLines = lines(detailPreview);
    // The purchase's line alone: entry 2 of 10 March, its debit and the
    // running balance (after the year, which shows as any integer does).
    QStringList detailEntries;
    for (const QString &line : detailLines)
        if (!QString(line).remove(u'|').isEmpty())
            detailEntries << line.section(u'|', 1);
    EXPECT_EQ(detailEntries, QStringList {"2|10-03-" + QString::number(m_year) + "|60000001||400,00||400,00"})
        << detailLines.join(u'\n').toStdString();
    closeListing(detailPreview, detail);
    closeListing(preview, w);
    noErrors("cerrar");
}

// "Listado de Saldos": the months chosen in "Selección Periodo Meses",
// opened from the button of "Meses": January alone, where the purchases
// and the cash have nothing and the bank holds the sale.
TEST_F(LedgerReportsWalkTest, BalancesListingOfTheMonthsChosenInTheSelector)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("LDG543"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Saldos"));
    EXPECT_EQ(chooseMonths(w, QStringLiteral("01 - enero"), QStringLiteral("01 - enero")),
        (QStringList {"Selección Periodo Meses", "00..12", "01"}));
    EXPECT_EQ(sheetText(w, QStringLiteral("Meses")), QStringLiteral("01"));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("listado_saldos");
    noErrors("saldos");
    EXPECT_EQ(accountLines(preview, {"47700001", "57000001", "57200001", "60000001", "70000001"}),
        (QStringList {row("47700001", {"", "", "", "", "210,00", "-210,00", "", "210,00", "-210,00"}),
            row("57000001", {"", "", "", "", "", "", "", "", ""}),
            row("57200001", {"", "", "", "1.210,00", "", "1.210,00", "1.210,00", "", "1.210,00"}),
            row("60000001", {"", "", "", "", "", "", "", "", ""}),
            row("70000001", {"", "", "", "", "1.000,00", "-1.000,00", "", "1.000,00", "-1.000,00"})}))
        << lines(preview).join(u'\n').toStdString();
    EXPECT_EQ(filledLines(preview).value(filledLines(preview).size() - 1),
        row("B:TOTALES (" + value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 1")) + u')',
            {"", "", "", "1.210,00", "1.210,00", "", "1.210,00", "1.210,00", ""}));
    closeListing(preview, w);
    noErrors("cerrar");
}

// The levels and the centre, text options with a button, take what the
// user types as well: in the trial balance and in the comparative (each
// value kept once the user moves on to the next).
TEST_F(LedgerReportsWalkTest, LevelsAndCentreAreTypedAsWellAsChosen)
{
    for (const auto &[code, centre] : {std::pair {"LDG541", "Centro"}, std::pair {"LDG544", "Analítica Centro"}}) {
        auto *w = fromMenu<TfwModuleLinesReport>(QString::fromLatin1(code));
        ASSERT_NE(w, nullptr) << code;
        typeParameters(w,
            {{QStringLiteral("Niveles"), QStringLiteral("1;2")}, {QString::fromUtf8(centre), QStringLiteral("A01")},
                {QStringLiteral("Meses"), QStringLiteral("00..12")}});
        EXPECT_EQ(sheetText(w, QStringLiteral("Niveles")), QStringLiteral("1;2")) << code;
        EXPECT_EQ(sheetText(w, QString::fromUtf8(centre)), QStringLiteral("A01")) << code;
        w->close();
        test::settle();
    }
    noErrors("niveles");
}

// "Comparativos": this year against the one before over January to March
// chosen in the months selector, the two years typed. The bank and the
// sales hold both years' figures; a double-click on the bank's balance
// opens its "Saldos Mensuales" of both years, every month.
TEST_F(LedgerReportsWalkTest, ComparativeOfTwoYears)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("LDG544"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Comparativo Saldos"));
    typeParameters(w,
        {{QStringLiteral("Ejercicio Actual"), QString::number(m_year)},
            {QStringLiteral("Ejercicio Anterior"), QString::number(m_year - 1)}});
    EXPECT_EQ(chooseMonths(w, QStringLiteral("01 - enero"), QStringLiteral("03 - marzo")),
        (QStringList {"Selección Periodo Meses", "00..12", "01..03"}));
    EXPECT_EQ(sheetText(w, QStringLiteral("Meses")), QStringLiteral("01..03"));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("comparativos");
    noErrors("comparativos");
    // Balance of each year, its difference and deviation in percent; debit
    // and credit of each year and their differences.
    EXPECT_EQ(accountLines(preview, {"47700001", "57200001", "60000001", "70000001"}),
        (QStringList {row("47700001", {"-210,00", "", "-210,00", "", "", "", "", "210,00", "", "210,00"}),
            row("57200001",
                {"660,00", "500,00", "160,00", "32,00", "1.210,00", "500,00", "710,00", "550,00", "", "550,00"}),
            row("60000001", {"400,00", "", "400,00", "", "400,00", "", "400,00", "", "", ""}),
            row("70000001",
                {"-1.000,00", "-500,00", "-500,00", "100,00", "", "", "", "1.000,00", "500,00", "500,00"})}))
        << lines(preview).join(u'\n').toStdString();
    ASSERT_TRUE(doubleClick(preview, QStringLiteral("57200001"), QStringLiteral("_SaldoEjercicio1")));
    auto *monthly = shownWindow<TkvLDG511S>(QStringLiteral("TkvLDG511S"));
    ASSERT_NE(monthly, nullptr) << lines(preview).join(u'\n').toStdString();
    EXPECT_EQ(monthly->ModuleCaption(), QStringLiteral("Saldos Mensuales"));
    EXPECT_EQ(monthly->Year, m_year);
    EXPECT_EQ(monthly->CompareYear, m_year - 1);
    EXPECT_EQ(monthly->SignMode(), u'S');
    // The months named, with the bank's balance of each year, difference
    // and deviation (none from a year without a balance).
    QStringList months;
    TfwDBGrid *grid = monthly->Grid();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(r, c).data().toString().trimmed();
        if (!cells.value(0).isEmpty())
            months << cells.join(u'|');
    }
    QStringList expected {"Inicial||||", "Enero|1.210,00||1.210,00|0,00", "Febrero||500,00|-500,00|-100,00",
        "Marzo|-550,00||-550,00|0,00", "Abril|-25,00||-25,00|0,00"};
    for (const char *name : {"Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"})
        expected << QLatin1String(name) + QStringLiteral("||||");
    expected << QStringLiteral("TOTALES|635,00|500,00|135,00|27,00");
    EXPECT_EQ(months, expected) << months.join(u'\n').toStdString();
    close(monthly);
    closeListing(preview, w);
    noErrors("cerrar");
}

// "Diario Resumido": January to March picked from the list of "Meses";
// each month with entries shows the sums of its accounts and its total,
// the month without entries and April nothing. Then the year before,
// typed.
TEST_F(LedgerReportsWalkTest, SummarisedJournalMonthByMonth)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("LDG536"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Diario Resumido"));
    typeParameters(w, {{QStringLiteral("Ejercicio"), QString::number(m_year)}});
    ASSERT_TRUE(test::pickInSheet(w->Sheet(), QStringLiteral("Meses"), QStringLiteral("01..03")));
    EXPECT_EQ(sheetText(w, QStringLiteral("Meses")), QStringLiteral("01..03"));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("diario_resumido");
    noErrors("diario");
    EXPECT_EQ(filledLines(preview),
        (QStringList {"B:ENERO " + QString::number(m_year) + "|||",
            "47700001|Hacienda Pública, IVA repercutido||210,00",
            "57200001|Bancos e instituciones de crédito c/c vista, euros|1.210,00|",
            "70000001|Ventas de mercaderías||1.000,00",
            "B:TOTAL ENERO " + QString::number(m_year) + " .............||1.210,00|1.210,00",
            "B:MARZO " + QString::number(m_year) + "|||", "57000001|Caja, euros|150,00|",
            "57200001|Bancos e instituciones de crédito c/c vista, euros||550,00",
            "60000001|Compras de mercaderías|400,00|",
            "B:TOTAL MARZO " + QString::number(m_year) + " .............||550,00|550,00",
            "B:TOTALES (6)||1.760,00|1.760,00"}))
        << lines(preview).join(u'\n').toStdString();
    close(preview);
    // The year before, typed last: the click on "Visualizar" takes it. Its
    // one month's total is not repeated as a grand total.
    typeParameters(w, {{QStringLiteral("Ejercicio"), QString::number(m_year - 1)}});
    preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    noErrors("diario anterior");
    EXPECT_EQ(filledLines(preview),
        (QStringList {"B:FEBRERO " + QString::number(m_year - 1) + "|||",
            "57200001|Bancos e instituciones de crédito c/c vista, euros|500,00|",
            "70000001|Ventas de mercaderías||500,00",
            "B:TOTAL FEBRERO " + QString::number(m_year - 1) + " .............||500,00|500,00"}))
        << lines(preview).join(u'\n').toStdString();
    closeListing(preview, w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
