// Series letters and print formats, the posting lock, payment days, weight
// barcodes, conversion factors, CRM visibility and the free-text dialog.
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwException.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;
using testsupport::C;

// Filling appends to the list rather than replacing it: the one entry already there, an empty
// string and 26 letters make 28 items, so "A" lands at index 2 and "Z" at index 27.
TEST(Routines, SeriesLettersAndNumbers)
{
    QStringList items {QStringLiteral("antes")};
    FillSeriesLetters(&items);
    // This has to be fatal, because the lines below read index 27 and a shorter list would be read
    // past its end.
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items[1], QString());
    EXPECT_EQ(items[2], QStringLiteral("A"));
    EXPECT_EQ(items[27], QStringLiteral("Z"));
    // There is nothing to compare here; the call passes by returning without touching the null
    // pointer.
    FillSeriesLetters(nullptr);
    // The entry before "A" is a single space in this text, while FillSeriesLetters puts an empty
    // string in the same place.
    EXPECT_EQ(SeriesEnumText(), QStringLiteral("| |A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z"));

    const struct {
        const char *letter;
        // Zero is the answer for anything but exactly one capital from A to Z: lower case, a blank
        // on either side, two letters, "Ñ" and a digit all give it.
        int series;
    } letters[]
        = {{"A", 1}, {"Z", 26}, {"K", 11}, {"a", 0}, {" A", 0}, {"A ", 0}, {"", 0}, {"AB", 0}, {"Ñ", 0}, {"1", 0}};
    for (const auto &c : letters) {
        SCOPED_TRACE(c.letter);
        // The text must be read as UTF-8: "Ñ" takes two bytes, and read as Latin-1 it would become
        // two characters and test the length instead of the letter.
        EXPECT_EQ(SeriesFromLetter(QString::fromUtf8(c.letter)), c.series);
    }
    // Numbers just outside 1 to 26, and a negative one, give an empty string and no exception.
    for (int n : {-1, 0, 27})
        EXPECT_EQ(SeriesLetter(n), QString()) << n;
    // Ties the two conversions together, so a change to the numbering in one of them alone fails
    // here.
    for (int n = 1; n <= 26; ++n)
        EXPECT_EQ(SeriesFromLetter(SeriesLetter(n)), n);
}

// The series change asks through the window's call-back: the letters with
// the current one marked and preselected; a cancel, the same series or no
// one to ask changes nothing, while "A" (option 0) is a choice.
TEST(Routines, ChooseSeriesAsksThroughTheCallBack)
{
    const QString message = QStringLiteral("Seleccione la nueva serie\r\npara el albarán 7:");
    const struct {
        const char *name;
        // Two numberings meet in this table. The current and the chosen series count from 1, the
        // answer is an option index that counts from 0. Answer 4 therefore chooses series 5, and
        // with series 2 current, answer 1 is the same series and changes nothing.
        int current;
        std::optional<int> answer; // none: no call-back
        bool changed;
        int chosen;
    } cases[] = {
        {"another series", 2, 4, true, 5},
        {"series A, option 0", 3, 0, true, 1},
        {"cancelled", 2, -1, false, 0},
        {"the same series", 2, 1, false, 0},
        {"no one to ask", 2, std::nullopt, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TfwRuleNote> asked;
        TfwAsk ask;
        // Without an answer the call-back stays empty, which is how ChooseSeries learns that there
        // is no one to ask. The notes are captured by reference so that the test can read them
        // afterwards.
        if (c.answer)
            ask = [&asked, answer = *c.answer](const TfwRuleNote &note) {
                asked << note;
                return answer;
            };
        int chosen = 0;
        EXPECT_EQ(ChooseSeries(ask, message, c.current, chosen), c.changed);
        // In each unchanged case this is still the 0 the variable started with, so the output is
        // written for a real change only.
        EXPECT_EQ(chosen, c.chosen);
        if (!c.answer)
            continue;
        // One call asks one question. The assertion is fatal because first() needs an entry.
        ASSERT_EQ(asked.size(), 1);
        const TfwRuleNote &note = asked.first();
        EXPECT_EQ(note.Kind, TfwRuleKind::Question);
        EXPECT_EQ(note.Text, message);
        EXPECT_EQ(note.Caption, QStringLiteral("Canviar la Serie"));
        // There is no blank option, unlike the list from FillSeriesLetters, and so the option
        // index is the series minus 1.
        ASSERT_EQ(note.Options.size(), 26);
        // With series 2 current, index 1 must read "B (Serie Actual)" and index 2 a plain "C",
        // which shows that the mark is on the current letter and not on its neighbour.
        EXPECT_EQ(note.Options.at(c.current - 1), SeriesLetter(c.current) + QStringLiteral(" (Serie Actual)"));
        EXPECT_EQ(note.Options.at(c.current), SeriesLetter(c.current + 1));
        EXPECT_EQ(note.DefaultAnswer, c.current - 1);
        // Minus one lies outside the option indexes, so a cancel can't be mistaken for option 0,
        // which is series A.
        EXPECT_EQ(note.CancelAnswer, -1);
    }
}

// The text is a row of two-character days and the index counts them from 1. In "051520", index 3
// takes the fifth and sixth characters and gives 20. A last day of one character still counts, so
// "5" gives 5.
TEST(Routines, PaymentDays)
{
    const struct {
        const char *text;
        // Day 0 means there is no such day: index 0, an index after the last pair ("0515" has
        // two), an empty text, or a pair that is not a number, such as "x5". A leading blank is
        // accepted, so " 5" gives 5.
        int index, day;
    } cases[] = {{"0515", 1, 5}, {"0515", 2, 15}, {"0515", 3, 0}, {"5", 1, 5}, {"051520", 3, 20}, {"0515", 0, 0},
        {"0515", 4, 0}, {"x515", 1, 0}, {"", 1, 0}, {" 5", 1, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " #" << c.index);
        EXPECT_EQ(PaymentDayFromText(QString::fromUtf8(c.text), c.index), c.day);
    }
}

// The result has no sign: 2 x -3.5 gives 7. A factor of zero or less counts as 1, so -2 x 4 gives
// 4 and 0 x -3.5 gives 3.5. The product is rounded to four decimals, and a tie goes to the even
// digit: both 0.00015 and 0.00025 become 0.0002.
TEST(Routines, MultiplyByFactor)
{
    const struct {
        const char *factor, *value, *result;
    } cases[] = {
        {"0", "-3.5", "3.5"},
        {"-2", "4", "4"},
        {"2", "-3.5", "7"},
        {"2", "3.5", "7"},
        {"1.5", "0.0001", "0.0002"}, // 0.00015 to even
        {"2.5", "0.0001", "0.0002"}, // 0.00025 to even
        {"0.3333", "3", "0.9999"},
        {"166.386", "1000", "166386"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " x " << c.value);
        EXPECT_EQ(MultiplyByFactor(C(c.factor), C(c.value)), C(c.result));
    }
    // The product would be 10 to the 19th. An amount too large has to throw, since a wrapped
    // number would look like a valid one.
    EXPECT_THROW(MultiplyByFactor(C("100000000"), C("100000000000")), CurrencyError);
}

// The return value and the output text answer different questions. The return value says whether
// the text changed, ignoring case; the output holds the edited text whenever the dialog was
// accepted. "HOLA mundo" therefore returns false and still reaches the caller. Leaving the dialog
// empties the output.
TEST(Routines, EditTextDialogResult)
{
    struct Case {
        const char *name;
        bool accept;
        const char *edited;
        bool result;
        const char *newText;
    };
    const Case cases[] = {
        {"changed", true, "Otro texto", true, "Otro texto"},
        {"only the case changed", true, "HOLA mundo", false, "HOLA mundo"},
        {"unchanged", true, "Hola mundo", false, "Hola mundo"},
        {"left", false, "Otro texto", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString seenCaption;
        bool seenLines = false;
        // Puts a function in place of the edit window, so nothing opens and the caption and the
        // multi-line flag can be checked.
        ShellServices::Replace(
            &TShellServices::editTextRunner,
            [&](const QString &caption, const QString &, bool lines, QString *edited) {
                seenCaption = caption;
                seenLines = lines;
                *edited = QString::fromUtf8(c.edited);
                return c.accept;
            },
            "editTextRunner");
        // A value that no case expects, so an output left untouched would show.
        QString out = QStringLiteral("previo");
        EXPECT_EQ(EditTextDialog(QStringLiteral("Observaciones"), QStringLiteral("Hola mundo"), out, true), c.result);
        EXPECT_EQ(out, QString::fromUtf8(c.newText));
        EXPECT_EQ(seenCaption, QStringLiteral("Observaciones"));
        EXPECT_TRUE(seenLines);
    }
    // The last function installed refers to variables of the finished loop and must not stay
    // registered. With no editor at all, the dialog returns false and empties the output.
    ShellServices::Replace(&TShellServices::editTextRunner, {}, "editTextRunner");
    QString out = QStringLiteral("previo");
    EXPECT_FALSE(EditTextDialog(QStringLiteral("x"), QStringLiteral("y"), out, false));
    EXPECT_EQ(out, QString());
}

TEST(Routines, FieldTextGoesToTheZoomWindowOfTheField)
{
    dataset::MemTable table;
    table.addFieldDef(QStringLiteral("Notas"), dataset::FieldType::Memo);
    table.Open();
    QObject *seen = nullptr;
    // The service is shared by the whole process and the replacement refers to a local variable,
    // so the former one is kept here and put back at the end.
    const auto before = ReplaceService(
        &TfwServices::zoomText, [&](QObject *field) { seen = field; }, "test");
    // The column was defined as "Notas"; the lower-case name has to find the same field.
    ShowFieldTextForm(&table, QStringLiteral("notas"), true);
    EXPECT_EQ(seen, table.FindField(QStringLiteral("Notas")));
    // Cleared so that either of the next two calls would show if it reached the service; an
    // unknown field and a null table must both stop before it.
    seen = nullptr;
    ShowFieldTextForm(&table, QStringLiteral("NoExiste"), false);
    ShowFieldTextForm(nullptr, QStringLiteral("Notas"), false);
    EXPECT_EQ(seen, nullptr);
    ReplaceService(&TfwServices::zoomText, before, "test");
}

// A customer is refused only when three things hold together: the user is limited, the user has an
// agent code, and the customer's agent differs from it. Case and trailing blanks don't count as a
// difference, but a customer without an agent does.
TEST(Routines, CustomerVisibilityOfACrmUser)
{
    // The rights belong to the shared session, so they are saved here and put back after the loop.
    const UserSessionRights saved = State().UserRights();
    const struct {
        const char *name, *user;
        bool limited;
        const char *agent;
        bool refused;
    } cases[] = {
        {"own agent", "V01", true, "V01", false},
        {"own agent, other case and blanks", "V01", true, "v01  ", false},
        {"other agent", "V01", true, "V02", true},
        {"no agent on the customer", "V01", true, "", true},
        {"not limited", "V01", false, "V02", false},
        {"no agent code", "", true, "V02", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default rights, so nothing carries over from the case before.
        UserSessionRights r;
        r.crmUser = QString::fromUtf8(c.user);
        r.crmCustomers = c.limited;
        State().SetUserRights(r);
        if (c.refused) {
            try {
                CheckCustomerVisibility(QString::fromUtf8(c.agent));
                // Reached only if the check returned normally. An exception of another type is not
                // caught below and fails the test as well.
                ADD_FAILURE() << "not refused";
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(), QStringLiteral("No Tiene Permiso para Ver este Cliente o Prospecto"));
            }
        } else {
            EXPECT_NO_THROW(CheckCustomerVisibility(QString::fromUtf8(c.agent)));
        }
    }
    State().SetUserRights(saved);
}

// The routines that read the open company's settings.
class CompanyRoutinesTest : public test::DataConnectionTest<CompanyRoutinesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companyroutines")); }
    // open() loads the settings into state that outlives the test, so they are dropped before the
    // base fixture shuts down.
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<CompanyRoutinesTest>::TearDown();
    }
    // Leaves exactly one company in the table and makes it the active one. The row is written
    // first, then CurrentCompany is set, and the reload comes last so that it finds both. A test
    // may call this again to switch to other settings.
    void open(const QString &parameters, const QVariant &lock = QVariant())
    {
        s_db->exec(QStringLiteral("DELETE FROM Empresa"));
        QSqlQuery q(s_db->connection());
        q.prepare(
            QStringLiteral("INSERT INTO Empresa (ID, Nombre, Parametros, PeriodoProtegido) VALUES (1, 'E', ?, ?)"));
        q.addBindValue(parameters);
        // With no lock date given, a null that still has the date-time type is bound, so the
        // column receives NULL.
        q.addBindValue(lock.isValid() ? lock : QVariant(QMetaType(QMetaType::QDateTime)));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        CurrentCompany = 1;
        ReloadCompanySettings(m_conn.get());
    }
};

// The name is looked up in three steps: the line for the series' own letter, then the line for A,
// then the fixed "Estandard". Series 3 finds its own "Ticket", series 2 has no line and takes
// "Factura A", and 0 and 27, which have no letter, take it too.
TEST_F(CompanyRoutinesTest, SeriesPrintFormats)
{
    open(QStringLiteral("SerieFmtDocA=Factura A\r\nSerieFmtDocC=Ticket\r\n"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 3), QStringLiteral("Ticket"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 2), QStringLiteral("Factura A"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 0), QStringLiteral("Factura A"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 27), QStringLiteral("Factura A"));
    // Without the line for A the second step finds nothing, and "Ticket" must not be lent to other
    // series.
    open(QStringLiteral("SerieFmtDocC=Ticket\r\n"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 0), QStringLiteral("Estandard"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 1), QStringLiteral("Estandard"));
    EXPECT_EQ(SeriesName(kvRegistroEmpresaActiva(), 3), QStringLiteral("Ticket"));
}

// The lock date itself is still locked: 31-12-2023 is refused and 1-1-2024 is the first day
// accepted. A missing date counts as 30-12-1899, which lies before the lock and is refused with
// that date in the text.
TEST_F(CompanyRoutinesTest, PeriodLock)
{
    open(QString(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    const struct {
        QDate date;
        const char *refusal;
    } cases[] = {
        {QDate(2023, 12, 31), "31-12-2023: Periodo Bloqueado"}, {QDate(2023, 6, 15), "15-06-2023: Periodo Bloqueado"},
        {QDate(2024, 1, 1), nullptr}, {QDate(), "30-12-1899: Periodo Bloqueado"}, // no date is the zero date
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + "/");
        if (!c.refusal) {
            EXPECT_NO_THROW(CheckPeriodLock(kvRegistroEmpresaActiva(), c.date));
            continue;
        }
        try {
            CheckPeriodLock(kvRegistroEmpresaActiva(), c.date);
            ADD_FAILURE() << "not refused";
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
    }
    // With no lock date stored nothing is locked, and even the missing date passes.
    open(QString());
    for (const QDate &d : {QDate(1900, 1, 1), QDate(2023, 12, 31), QDate()})
        EXPECT_NO_THROW(CheckPeriodLock(kvRegistroEmpresaActiva(), d));
}

// Two conditions must both hold: the company's prefix and a correct check digit. For 281234567890
// the weighted sum is 27 + 3 x 28 = 111, and 9 brings it to 120, so the code ending in 9 passes
// and the one ending in 3 fails.
TEST_F(CompanyRoutinesTest, WeightBarcodes)
{
    // 2812345678909 and 2212345678907 are valid EAN-13 codes.
    open(QString());
    // This code is a valid one, so only the missing prefix setting can make the answer false.
    EXPECT_FALSE(IsWeightBarcode(kvRegistroEmpresaActiva(), QStringLiteral("2812345678909")));
    open(QStringLiteral("EANPesoDigitosPrefijo=28\r\n"));
    const struct {
        const char *code;
        bool weight;
    } cases[]
        = {{"2812345678909", true}, {"2812345678903", false}, {"2212345678907", false}, {"28123", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsWeightBarcode(kvRegistroEmpresaActiva(), QString::fromUtf8(c.code)), c.weight) << c.code;
}

// The position in the array is what counts here; swapping the two texts would show active entries
// as "Baja".
TEST(Routines, StateTexts)
{
    EXPECT_EQ(ActiveStateTexts[0], QStringLiteral("Activo"));
    EXPECT_EQ(ActiveStateTexts[1], QStringLiteral("Baja"));
}

} // namespace
