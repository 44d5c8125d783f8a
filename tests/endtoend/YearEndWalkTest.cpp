// The year-end closing walked from the menu of a new installation at
// 1280x800: the first company's open year with two posted entries (expenses
// 1 000 paid from the bank, income 1 500 owed by a customer), "Cerrar"
// opened by clicks and taken through its pages, each entry generated and its
// card closed; the regularisation, closing and next year's opening checked
// in their rows; then "Reabrir " opened the same way and the year reopened
// deleting those entries.
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG579.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Prepares an open year with two balanced entries on top of the fresh installation. They are
// written as rows, so the walk itself exercises only the closing and the reopening.
class YearEndWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        // Takes the earliest open year instead of a fixed one. Text that is no number converts to
        // 0, which the next check stops.
        m_year = value(QStringLiteral("SELECT min(Ejercicio) FROM LDGEjercicios WHERE Empresa = 1 AND Estado = 0"))
                     .toInt();
        ASSERT_GT(m_year, 0);
        QSqlQuery q(m_db->Database());
        // The accounts the entries use and their groups, where the model
        // chart lacks them.
        addAccounts({"1", "12", "129", "1290", "12900001", "4", "43", "430", "4300", "43000001", "5", "57", "572",
            "5720", "57200001", "6", "60", "600", "6000", "60000001", "7", "70", "700", "7000", "70000001"});
        if (HasFailure())
            return;
        const struct {
            // The numbers 2 and 3 go with the counter set to 3 at the end of SetUp.
            int number;
            const char *debit, *credit, *amount;
        } entries[] = {{2, "60000001", "57200001", "1000"}, {3, "43000001", "70000001", "1500"}};
        for (const auto &e : entries) {
            q.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes)"
                                     " VALUES (1, ?, ?, 1, 1, ?, 3)"));
            // Values are bound by position, so their order has to follow the question marks: year,
            // number, date.
            q.addBindValue(m_year);
            q.addBindValue(e.number);
            q.addBindValue(QDate(m_year, 3, 10));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            int line = 0;
            for (const auto &[account, sign] : {std::pair {e.debit, "D"}, std::pair {e.credit, "H"}}) {
                q.prepare(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo,"
                                         " Importe) VALUES (1, ?, ?, ?, ?, ?, ?)"));
                q.addBindValue(m_year);
                q.addBindValue(e.number);
                q.addBindValue(++line);
                q.addBindValue(QString::fromLatin1(account));
                q.addBindValue(QString::fromLatin1(sign));
                q.addBindValue(QString::fromLatin1(e.amount));
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        }
        // Inserting rows by SQL does not go through the program's numbering, so the counter is set
        // by hand. The generated entries then get 4 and 5 and stay clear of 2 and 3.
        exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 3 WHERE Empresa = 1 AND Ejercicio = %1")
                 .arg(m_year));
    }
    QStringList lines(int year, const QString &number)
    {
        // The cast fixes two decimals, so that 500 reads "500.00" in the comparisons, and the
        // order by line makes the lists comparable.
        return rows(QStringLiteral("SELECT Linea, Cuenta, Signo, CAST(Importe AS numeric(19,2)) FROM LDGAsientosLin"
                                   " WHERE Empresa = 1 AND Ejercicio = %1 AND Numero = %2 ORDER BY Linea")
                        .arg(year)
                        .arg(number));
    }

    int m_year = 0;
};

TEST_F(YearEndWalkTest, ClosesTheYearFromTheMenuAndReopensIt)
{
    const QString year = QString::number(m_year);
    const QString next = QString::number(m_year + 1);
    // A QPointer turns null if the window is destroyed, where a plain pointer would be left
    // dangling.
    QPointer<TkvLDG579> w = fromMenu<TkvLDG579>(QStringLiteral("LDG579"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cerrar Ejercicio"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    noErrors("inicio");
    ASSERT_EQ(w->Step(), 1);
    // The test does not tick these boxes itself: the regularisation checked below depends on the
    // window proposing groups 6 and 7.
    EXPECT_TRUE(w->GroupBox(6)->isChecked());
    EXPECT_TRUE(w->GroupBox(7)->isChecked());
    shot("cierre_regularizacion");
    // Shared by value with the handler and the wait below, so the list stays alive for as long as
    // either of them holds it.
    auto cards = std::make_shared<QStringList>();
    // Turns 0, 1 and 2 generate the regularisation, the closing and the opening. The window's own
    // step runs one ahead, so "Next" leads from step + 1 to step + 2 and the loop ends on 4.
    for (int step = 0; step < 3; ++step) {
        {
            // One handler for the one card each generation shows. It is set up before the click
            // and closes the card, and its scope ends before the next turn sets up its own.
            const test::DeferredContext answering = test::answerModals<TkvLDG521>({[cards](TkvLDG521 *card) {
                *cards << card->ModuleCaption();
                card->CloseModule();
            }});
            ASSERT_TRUE(test::clickButton(w->GenerateButton(step))) << step;
            // The list grows by one caption per turn, so in turn 1 the wait ends once it holds
            // two.
            test::waitUntil([cards, step] { return cards->size() > step; });
            test::settle();
        }
        noErrors("generar");
        ASSERT_TRUE(test::clickButton(w->NextButton())) << step;
        EXPECT_EQ(w->Step(), step + 2);
    }
    EXPECT_EQ(cards->size(), 3);
    noErrors("asientos");
    // The two prepared entries have Tipo 1 and are left out. The generated ones are numbers 4 and
    // 5 in month 13 of the year, and number 1 in month 0 of the next.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ejercicio, Numero, Estado, Tipo, Mes, Comentario FROM LDGAsientosCab WHERE "
                                  "Empresa = 1 AND Tipo <> 1 ORDER BY Ejercicio, Numero")),
        (QStringList {year + QStringLiteral("|4|1|2|13|Regularización ") + year,
            year + QStringLiteral("|5|1|2|13|Cierre ") + year, next + QStringLiteral("|1|1|0|0|Apertura ") + next}));
    // Each account of groups 6 and 7 gets a line opposite to its balance: expenses stood at D 1000
    // and get H 1000, income at H 1500 and gets D 1500. The difference, 1500 - 1000 = 500, goes to
    // 12900001 as a profit.
    EXPECT_EQ(lines(m_year, QStringLiteral("4")),
        (QStringList {QStringLiteral("5000|60000001|H|1000.00"), QStringLiteral("10000|70000001|D|1500.00"),
            QStringLiteral("20000|12900001|H|500.00")}));
    // The same reversal for the accounts that still have a balance, now including the result: H
    // 500 becomes D 500, the customer's D 1500 becomes H 1500 and the bank's H 1000 becomes D
    // 1000.
    EXPECT_EQ(lines(m_year, QStringLiteral("5")),
        (QStringList {QStringLiteral("5000|12900001|D|500.00"), QStringLiteral("10000|43000001|H|1500.00"),
            QStringLiteral("15000|57200001|D|1000.00")}));
    // The closing's lines with their signs turned round, which brings the balances back in the new
    // year.
    EXPECT_EQ(lines(m_year + 1, QStringLiteral("1")),
        (QStringList {QStringLiteral("25000|12900001|H|500.00"), QStringLiteral("35000|43000001|D|1500.00"),
            QStringLiteral("45000|57200001|H|1000.00")}));
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::settle();
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = ") + year),
        QStringLiteral("1"));
    noErrors("finalizar");

    QPointer<TkvLDG578> r = fromMenu<TkvLDG578>(QStringLiteral("LDG578"));
    ASSERT_TRUE(r);
    noErrors("abrir reabrir");
    ASSERT_TRUE(test::clickButton(r->NextButton()));
    // The regularisation, the closing and the next year's opening.
    EXPECT_EQ(r->EntriesList()->count(), 3);
    // Clicks near the left edge at mid height, as QTest would otherwise click the widget's centre.
    // The check that follows proves that the click took effect.
    QTest::mouseClick(r->DeleteButton(), Qt::LeftButton, {}, QPoint(8, r->DeleteButton()->height() / 2));
    test::settle();
    ASSERT_TRUE(r->DeleteButton()->isChecked());
    shot("reabrir");
    // The answer has to be waiting before the click, because the question comes up while the click
    // is handled.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    ASSERT_TRUE(test::clickButton(r->NextButton()));
    test::settle();
    noErrors("reabrir");
    EXPECT_EQ(r->Step(), 2);
    // Besides being open again, the year has its counter back at 3, so another closing would start
    // from number 4 as this one did.
    EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || ContadorAsientos FROM LDGEjercicios WHERE Empresa = 1 "
                                   "AND Ejercicio = ")
                  + year),
        QStringLiteral("0|3"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Empresa = 1 AND Tipo <> 1")),
        QStringLiteral("0"));
    // Lines are counted apart from their headers, to find any left without one. The next year
    // needs its own condition, because its opening is number 1 and "Numero > 3" would miss it.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Empresa = 1 AND (Numero > 3 OR "
                                   "Ejercicio = ")
                  + next + u')'),
        QStringLiteral("0"));
    ASSERT_TRUE(test::clickButton(r->FinishButton()));
    test::settle();
}

} // namespace
} // namespace talvo::endtoend
