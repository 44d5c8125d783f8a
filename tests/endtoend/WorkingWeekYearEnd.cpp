// The week's year end: the balances and the statements against the journal,
// the fixed assets amortised, the year closed and the next one opened.
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "accounting/kvLDG542I.h"
#include "accounting/ui/kvLDG516A.h"
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG542.h"
#include "accounting/ui/kvLDG542I.h"
#include "accounting/ui/kvLDG579.h"
#include "accounting/ui/kvLDGResultadoAsientos.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/InvoicingDay.h"
#include "tests/endtoend/WalkSteps.h"
#include "tests/endtoend/WorkingWeek.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "reports/ReportEngine.h"
#include "tests/support/PdfTools.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::endtoend {

namespace {

// Each account's balance (debit positive) over the year's entries that
// `where` keeps, "account|balance", without the accounts that balance.
QString accountBalancesSql(int year, const QString &where)
{
    // Debits count positive and credits negative, so 121 on D and 100 on H give 21. trim_scale
    // drops trailing zeros and the order is fixed, so two results can be compared as plain text.
    // `where` sits in parentheses, which keeps an OR inside it from escaping the company and year
    // filters.
    return QStringLiteral("SELECT l.Cuenta, trim_scale(sum(CASE l.Signo WHEN 'D' THEN l.Importe ELSE -l.Importe END))"
                          " FROM LDGAsientosLin l JOIN LDGAsientosCab c ON c.Empresa = l.Empresa"
                          " AND c.Ejercicio = l.Ejercicio AND c.Numero = l.Numero WHERE l.Empresa = 1"
                          " AND l.Ejercicio = %1 AND (%2) GROUP BY l.Cuenta"
                          " HAVING sum(CASE l.Signo WHEN 'D' THEN l.Importe ELSE -l.Importe END) <> 0 ORDER BY 1")
        .arg(year)
        .arg(where);
}

} // namespace

// Statement `code` chosen in "Generador Balances" and "Calcular" clicked;
// its print of the whole year to PDF, as text.
QString WorkingWeekTest::printStatement(const QString &code, int year)
{
    QString text;
    // The ASSERT macros return without a value, which a method returning QString can't do, so the
    // steps run in a void lambda. When one fails, `text` stays empty and the caller's own checks
    // on the lines fail in turn.
    [&] {
        auto *generator = fromMenu<TkvLDG542>(QStringLiteral("LDG542"));
        ASSERT_NE(generator, nullptr);
        TfwDBGrid *grid = generator->Grid();
        ASSERT_NE(grid, nullptr);
        const int column = walkColumn(grid, "Codigo");
        ASSERT_GE(column, 0);
        const int row = rowShowing(grid, nullptr, "Codigo", code);
        ASSERT_GE(row, 0) << code.toStdString() << " no está en el generador";
        ASSERT_TRUE(test::clickCell(grid, grid->model()->index(row, column)));
        ASSERT_TRUE(test::clickWindowMenuItem(generator, QStringLiteral("&Informes"), QStringLiteral("Calcular")));
        auto *print = shownWindow<TkvLDG542I>(QStringLiteral("TkvLDG542I"));
        ASSERT_NE(print, nullptr);
        // The whole year typed into the options; "Imprimir" > "PDF", the
        // file's name given where it asks.
        ASSERT_TRUE(test::typeIntoSheet(print->Sheet(), QStringLiteral("Ejercicio"), QString::number(year)));
        ASSERT_TRUE(test::typeIntoSheet(print->Sheet(), QStringLiteral("Meses"), QStringLiteral("00..12")));
        // The directory and the PDF in it are removed when the lambda ends, so the text has to be
        // read before then.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
        // The answer is queued before the click, because the file name is asked for while the menu
        // item is being handled.
        m_messages.answer(TfwScriptedMessages::file(pdf));
        ASSERT_TRUE(test::clickButtonMenuItem(print->PrintButton(), print->PrintMenu(), QStringLiteral("PDF")));
        // Both conditions are needed: before the print starts Running() may already be false, and
        // the file may exist while it is still being written.
        test::waitUntil([print, &pdf] { return !print->Running() && QFile::exists(pdf); });
        test::settle();
        // These two confirm that the typed options reached the report, so a wrong figure later
        // can't come from a print of another year or range of months.
        EXPECT_EQ(print->Informe()->Ejercicio(), year);
        EXPECT_EQ(print->Informe()->Mes(), QStringLiteral("00..12"));
        text = testsupport::pdfText(pdf);
        shot("semana_informe");
        noErrors("informe definido");
        close(print);
        close(generator);
    }();
    return text;
}

// The order matters. The amortisation must be in the journal before the balances and statements
// are checked, and all of that comes before the close, which adds entries of its own and brings
// every account to zero. It relies on entries already posted in the open year; with none, the
// check on `before` fails.
void WorkingWeekTest::CloseTheYear()
{
    newBoxes();
    // The oldest year still open (Estado 0) is the one to close. With no open year min() gives
    // null, which reads as 0 and stops the test at the next line.
    const int year
        = value(QStringLiteral("SELECT min(Ejercicio) FROM LDGEjercicios WHERE Empresa = 1 AND Estado = 0")).toInt();
    ASSERT_GT(year, 0);
    const QString y = QString::number(year);

    // The workshop's lift, bought on the first of December for 1 200 over
    // four years, amortised monthly.
    exec(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = 1 AND Cuenta IN ('21300009', '28200009', '68200009')"));
    // Each account comes after the shorter ones it falls under, down to the three eight-digit
    // accounts the asset row below refers to.
    addAccounts(
        {"2", "21", "213", "2130", "21300009", "28", "282", "2820", "28200009", "6", "68", "682", "6820", "68200009"});
    // 1200 over 4 years is 300 a year, the MetodoImporte given here, and 300 / 12 is 25 a month.
    // Bought on the first of December, the lift has one month to amortise in this year. Code 9 is
    // how the steps below find it again.
    exec(QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Estado, FechaCompra, ValorCompra,"
                        " ValorPendiente, Anyos, Metodo, MetodoImporte, Periodicidad, CuentaInmovilizado,"
                        " CuentaAcumulado, CuentaDotacion) VALUES (1, 9, 'Elevador', 0, '%1-12-01', 1200, 1200, 4, 0,"
                        " 300, 0, '21300009', '28200009', '68200009')")
             .arg(year));

    // "Amortizar": the lift ticked, "Finalizar"; its entry, opened from
    // "Asientos Generados", passed to the journal.
    {
        // A QPointer turns null if the window is deleted while the steps run, which is why `w` is
        // tested again before it is closed.
        QPointer<TkvLDG516A> w = fromMenu<TkvLDG516A>(QStringLiteral("LDG516A"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        // The list is filled by a query, so its rows can't be searched until that query is active.
        test::waitUntil([w] { return w->RunMaker()->GetQuery()->Active(); });
        // The lift's row, as the list shows it, ticked by a click on its check.
        ASSERT_TRUE(tickRow(
            w->Grid(), w->CheckColumn(), rowShowing(w->Grid(), w->CheckColumn(), "Codigo", QStringLiteral("9"))))
            << "el elevador no está en la lista";
        // Exactly the lift must be selected: another ticked asset would put more amortisation in
        // the journal than the test expects.
        ASSERT_EQ(w->SelectedCodes(), QList<int> {9});
        // Shared between the modal's callback and the wait below. Empty means that the callback
        // hasn't finished choosing an outcome, so every branch must store some text or the wait
        // would not be satisfied.
        auto passed = std::make_shared<QString>();
        {
            // Set up before "Finalizar" is clicked, since the list opens as a modal during that
            // click and has to be answered from inside it.
            const test::DeferredContext answering
                = test::answerModals<TkvLDGResultadoAsientos>({[passed, this](TkvLDGResultadoAsientos *list) {
                      // A failure is recorded as text rather than asserted here: an ASSERT would
                      // leave the callback early, with the modal list still open. This way the
                      // list is closed on every path and the text names the step that stopped.
                      if (!doubleClickRow(list->Grid(), 0)) {
                          *passed = QStringLiteral("sin asiento en la lista");
                      } else if (auto *entry = shownWindow<TkvLDG521>(QStringLiteral("TkvLDG521"))) {
                          *passed = test::clickWindowMenuItem(
                                        entry, QStringLiteral("&Asiento"), QStringLiteral("Pasar al Diario"))
                              ? QStringLiteral("pasado")
                              : QStringLiteral("sin Pasar al Diario");
                          close(entry);
                      } else {
                          *passed = QStringLiteral("el asiento no se abre");
                      }
                      closeWithEscape(list, "los asientos generados");
                  }});
            ASSERT_TRUE(test::clickButton(w->FinishButton()));
            test::waitUntil([passed] { return !passed->isEmpty(); });
            test::settle();
        }
        EXPECT_EQ(*passed, QStringLiteral("pasado"));
        noErrors("amortizar");
        if (w && w->isVisible())
            close(w);
    }
    // The entry is reached through the year and number stored on the asset, so this also proves
    // that the asset was linked to it. It must be in Estado 1, dated the last day of December,
    // with the month's 25 charged to the 682 account and credited to the 282 one.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.Estado, to_char(c.Fecha, 'MM-DD'), l.Cuenta, l.Signo, trim_scale(l.Importe)"
                                  " FROM LDGInmovilizado i JOIN LDGAsientosCab c ON c.Empresa = i.Empresa"
                                  " AND c.Ejercicio = i.AsientoEjercicio AND c.Numero = i.AsientoNumero"
                                  " JOIN LDGAsientosLin l ON l.Empresa = c.Empresa AND l.Ejercicio = c.Ejercicio"
                                  " AND l.Numero = c.Numero WHERE i.Empresa = 1 AND i.Codigo = 9 ORDER BY l.Cuenta")),
        (QStringList {"1|12-31|28200009|H|25", "1|12-31|68200009|D|25"}));

    // The balances are the journal's, line by line, before the close.
    EXPECT_EQ(test::SummaryDifferences(m_db->Database(), QStringLiteral("LDGSubcuentasSaldos"), JournalBalancesSql()),
        QStringList {});
    // This filter keeps entries in Estado 1, the state the amortisation entry had after "Pasar al
    // Diario". It is used again after the close, so both looks at the year count the same kind of
    // entry.
    const QString posted = QStringLiteral("c.Estado = 1");
    const QStringList before = rows(accountBalancesSql(year, posted));
    // Without posted entries, the comparisons that follow could succeed on empty data and prove
    // nothing.
    EXPECT_FALSE(before.isEmpty()) << "the week posted nothing";
    // Counts the posted entries whose debits and credits differ. The sum is taken entry by entry,
    // as two wrong entries could cancel out in a total for the year.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGAsientosCab c WHERE Empresa = 1 AND Ejercicio = %1"
                                   " AND Estado = 1 AND (SELECT sum(CASE Signo WHEN 'D' THEN Importe ELSE -Importe"
                                   " END) FROM LDGAsientosLin l WHERE l.Empresa = c.Empresa AND l.Ejercicio ="
                                   " c.Ejercicio AND l.Numero = c.Numero) <> 0")
                        .arg(year)),
        QStringLiteral("0"))
        << "an entry of the year does not balance";

    // The company's own balance sheet and profit and loss, defined in the
    // statement generator, print what the journal holds.
    exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES"
                        " ('SITW', 'Situación de la semana', now(), now()), ('PYGW', 'Resultados de la semana', now(),"
                        " now())"));
    // One table feeds both sides of the check: `formula` goes into the statement's definition, and
    // `prefixes` select the same accounts straight from the journal. The two must be changed
    // together, as "S6+S7" and "6,7" show.
    const struct {
        const char *statement;
        int line;
        const char *text, *formula, *prefixes;
    } statementLines[] = {
        {"SITW", 1, "Clientes", "S43", "43"},
        {"SITW", 2, "Amortizacion acumulada", "S28", "28"},
        {"SITW", 3, "IVA repercutido", "S477", "477"},
        {"PYGW", 1, "Ventas", "S70", "70"},
        {"PYGW", 2, "Dotacion amortizacion", "S68", "68"},
        {"PYGW", 3, "Resultado", "S6+S7", "6,7"},
    };
    for (const auto &l : statementLines)
        exec(
            QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI) VALUES ('%1', %2, '%3', '%4')")
                .arg(QLatin1String(l.statement))
                .arg(l.line)
                .arg(QLatin1String(l.text), QLatin1String(l.formula)));
    // The expected amounts are written with Spanish separators, so 25 becomes "25,00".
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    for (const char *statement : {"SITW", "PYGW"}) {
        SCOPED_TRACE(statement);
        const QString text = printStatement(QString::fromLatin1(statement), year);
        for (const auto &l : statementLines) {
            if (qstrcmp(l.statement, statement) != 0)
                continue;
            QStringList like;
            // Each prefix becomes its own condition, so "6,7" gives LIKE '6%' OR LIKE '7%'. The
            // "C" collation makes the match a plain comparison of characters, whatever collation
            // the column has.
            for (const QString &prefix : QString::fromLatin1(l.prefixes).split(u','))
                like << QStringLiteral("l.Cuenta COLLATE \"C\" LIKE '%1%'").arg(prefix);
            // Debit minus credit again, so sales are expected as a negative figure and a profit
            // shows as a negative "Resultado". With no matching lines coalesce gives 0 instead of
            // null.
            const double balance
                = value(QStringLiteral("SELECT coalesce(sum(CASE l.Signo WHEN 'D' THEN l.Importe ELSE"
                                       " -l.Importe END), 0) FROM LDGAsientosLin l JOIN LDGAsientosCab c"
                                       " ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND"
                                       " c.Numero = l.Numero WHERE l.Empresa = 1 AND l.Ejercicio = %1"
                                       " AND c.Estado = 1 AND (%2)")
                            .arg(year)
                            .arg(like.join(QStringLiteral(" OR "))))
                      .toDouble();
            const QString shown = QString::fromLatin1(l.text) + u' ' + spanish.toString(balance, 'f', 2);
            bool found = false;
            // simplified() reduces the runs of spaces that the PDF layout leaves between text and
            // amount to a single one. Only the start of the line is compared, so further columns
            // may follow.
            for (const QString &line : text.split(u'\n'))
                found = found || line.simplified().startsWith(shown);
            EXPECT_TRUE(found) << shown.toStdString() << " not in:\n" << text.toStdString();
        }
    }

    // The year's result goes to 12900001, as the accountant set it up.
    addAccounts({"1", "12", "129", "1290", "12900001"});

    // "Cerrar": its pages gone through, each entry generated and its card
    // closed, then "Finalizar".
    const QString lastEntry = value(
        QStringLiteral("SELECT max(Numero) FROM LDGAsientosCab WHERE Empresa = 1 AND Ejercicio = %1").arg(year));
    {
        // Drafts left by the week are passed to the journal when it offers.
        m_messages.onMessage = [this](const TfwMessageRequest &box) {
            // Just this question gets a Yes here; a message with other text is left unanswered by
            // the handler.
            if (box.text.startsWith(QStringLiteral("Hay asientos pendientes de pasar al diario")))
                m_messages.answer(TfwScriptedMessages::result(mrYes));
        };
        QPointer<TkvLDG579> w = fromMenu<TkvLDG579>(QStringLiteral("LDG579"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        ASSERT_EQ(w->Step(), 1) << m_messages.texts().join(u'\n').toStdString();
        auto cards = std::make_shared<int>(0);
        // Three pages, each with its own generate button. The counter must pass the page's index
        // before going on: page 0 needs one card shown, page 2 needs three.
        for (int step = 0; step < 3; ++step) {
            {
                // The answer is set up anew for each page and before the click, because the
                // entry's card opens as a modal that has to be closed for the click to finish.
                const test::DeferredContext answering = test::answerModals<TkvLDG521>({[cards](TkvLDG521 *card) {
                    ++*cards;
                    closeWithEscape(card, "el asiento de cierre");
                }});
                ASSERT_TRUE(test::clickButton(w->GenerateButton(step))) << step;
                test::waitUntil([cards, step] { return *cards > step; });
                test::settle();
            }
            ASSERT_GT(*cards, step) << step << ": " << askedSinceLastLook().join(u'\n').toStdString();
            noErrors("generar asiento de cierre");
            ASSERT_TRUE(test::clickButton(w->NextButton())) << step;
        }
        shot("semana_cierre");
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::settle();
        noErrors("cerrar el ejercicio");
        // The handler is removed so that it doesn't answer messages in later steps.
        m_messages.onMessage = nullptr;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = %1").arg(y)),
        QStringLiteral("1"));
    // `lastEntry` was read before the close, so the higher numbers in this year are the entries
    // the close made. Three were generated but two are expected here, since the opening entry
    // belongs to the next year.
    const QStringList made = rows(QStringLiteral("SELECT Numero, Comentario FROM LDGAsientosCab WHERE Empresa = 1"
                                                 " AND Ejercicio = %1 AND Numero > %2 ORDER BY Numero")
                                      .arg(y, lastEntry));
    ASSERT_EQ(made.size(), 2) << made.join(u'\n').toStdString();
    EXPECT_EQ(made.at(0).section(u'|', 1), QStringLiteral("Regularización ") + y);
    EXPECT_EQ(made.at(1).section(u'|', 1), QStringLiteral("Cierre ") + y);
    // Rows read "number|comment", so the first section is the closing entry's number, needed below
    // to leave that entry out.
    const QString closing = made.at(1).section(u'|', 0, 0);

    // Every account of the closed year balanced; the next year opens with
    // what the year carried: its balances after the regularisation.
    EXPECT_EQ(rows(accountBalancesSql(year, posted)), QStringList {});
    // With the closing entry counted every balance is zero; without it, the accounts show what
    // they held just before the closing, with income and expenses already regularised.
    const QStringList carried = rows(accountBalancesSql(year, posted + QStringLiteral(" AND c.Numero <> ") + closing));
    EXPECT_FALSE(carried.isEmpty());
    EXPECT_EQ(rows(accountBalancesSql(year + 1, QStringLiteral("c.Tipo = 0"))), carried);
    // The balances alone would also match if the opening were split over several entries, so their
    // number is checked too.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Empresa = 1 AND Ejercicio = %1"
                                   " AND Tipo = 0")
                        .arg(year + 1)),
        QStringLiteral("1"));
    // The result of the year went to 129 and nothing of 6 or 7 is carried.
    for (const QString &line : carried)
        EXPECT_FALSE(line.startsWith(u'6') || line.startsWith(u'7')) << line.toStdString();
    // Compared a second time because the regularisation, closing and opening entries must have
    // reached the stored balances as well.
    EXPECT_EQ(test::SummaryDifferences(m_db->Database(), QStringLiteral("LDGSubcuentasSaldos"), JournalBalancesSql()),
        QStringList {});
}

} // namespace talvo::endtoend
