// Supplier components: new-row defaults, stamps, the account from the code,
// the holiday period, the checks before use in a document, address blocks,
// IBAN check and the lookups of a supplier's rows.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProveedores.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo {
namespace {

// Tests supplier rows and what depends on them: defaults and stamps, the account derived from the
// code, holiday periods, the questions asked before a supplier is used in a document, address
// texts, bank accounts and lookups. newSupplier gives a pending row for rules that act on typed
// values, and storedSupplier gives a saved and selected one for checks on existing suppliers.
// Company settings, service hooks and the window opener are shared by the whole process, so SetUp
// installs what the tests need and TearDown takes it away again.
class ProveedoresTest : public test::DataConnectionTest<ProveedoresTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_proveedores")); }

    void SetUp() override
    {
        test::DataConnectionTest<ProveedoresTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Proveedores"));
        // Starts each test from a company without special parameters, so settings written by an
        // earlier test do not leak in.
        useCompany({});
        // The supplier's questions go through the program's boxes, as the
        // master data's windows give them.
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    }
    void TearDown() override
    {
        // An empty function takes the hook out again. The hooks are global, and one left in place
        // would go on answering for the tests that follow.
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        SetModuleWindowOpener({});
        ClearCompanySettings();
        test::DataConnectionTest<ProveedoresTest>::TearDown();
    }

    // Writing the company row is not enough, since the program works from loaded settings; the
    // reload makes the parameters count. Each parameter is a text of the form name=value.
    void useCompany(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // A new supplier row in edit, not posted.
    TdcProveedores *newSupplier(int code = 5)
    {
        auto *dc = create<TdcProveedores>();
        // The search for code 0 serves to open the component; the row that the tests use comes
        // from Append.
        dc->SelectWhere(QStringLiteral("Codigo"), 0, QString(), -1, QStringLiteral("="));
        dc->Append();
        dc->Codigo->setAsInteger(code);
        dc->Nombre->setAsString(QStringLiteral("Suministros Norte"));
        dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
        return dc;
    }

    // The supplier of the builder, selected.
    TdcProveedores *storedSupplier(const test::FxSupplier &supplier)
    {
        test::writeSupplier(*s_db, supplier);
        auto *dc = create<TdcProveedores>();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer. On failure the test is marked as failed but still gets
        // the component.
        EXPECT_TRUE(dc->SelectByPK(supplier.code));
        return dc;
    }
};

TEST_F(ProveedoresTest, NewRowHasItsDefaultsBeforeAnythingIsTyped)
{
    auto *dc = create<TdcProveedores>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->TipoNIF->AsInteger(), 1);
    EXPECT_EQ(dc->TTelefono3->AsInteger(), 6);
    EXPECT_EQ(dc->AplicarIPV->AsInteger(), 0);
    // The start date is today at midnight, a plain day without a time.
    EXPECT_EQ(dc->FechaAlta->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(dc->GetCompanyField()->AsInteger(), 1);
    EXPECT_EQ(dc->Codigo->DisplayWidth(), 6); // 8 - 5 + 3
}

TEST_F(ProveedoresTest, PostStampsTheUserAndTheTime)
{
    CurrentUserId = 7;
    // One second early, so that a stored time which has lost its fraction of a second does not
    // appear to lie before the post.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto *dc = newSupplier();
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(5));
    EXPECT_EQ(dc->Operador->AsInteger(), 7);
    EXPECT_GE(dc->Actualizado->AsDateTime(), before);
}

struct AccountCase {
    const char *name;
    // Empty stands for the company's defaults, which give group 40 and eight-digit sub-accounts.
    QStringList parameters;
    int code;
    QString expected;
};

TEST_F(ProveedoresTest, AccountFromCode)
{
    // The account is the group followed by the code, filled with zeros up to the sub-account
    // length: 40 and 123 give 40000123 in eight digits and 4000000123 in ten. Only the first entry
    // of the group list counts, so 41;40 uses 41, and an empty first entry does not fall back to
    // the 40 behind it. A code with eight digits or more is taken as the account itself.
    const AccountCase cases[] = {
        {"group 40 and code 123 in eight digits", {}, 123, QStringLiteral("40000123")},
        {"first group of the list", {QStringLiteral("ContableGruposProveedores=41;40")}, 7, QStringLiteral("41000007")},
        {"ten-digit sub-accounts", {QStringLiteral("ContableSubcuentasLong=10")}, 123, QStringLiteral("4000000123")},
        {"a code of sub-account length is the account", {}, 12345678, QStringLiteral("12345678")},
        {"a longer code is copied too", {}, 123456789, QStringLiteral("123456789")},
        {"no first group leaves the account", {QStringLiteral("ContableGruposProveedores=;40")}, 123,
            QStringLiteral("PREVIA")},
    };
    for (const AccountCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings must be in place before AssignAccountFromCode runs, because group and
        // length come from them.
        useCompany(c.parameters);
        auto *dc = newSupplier(c.code);
        // A recognisable earlier value, which shows whether the call left the account alone or
        // overwrote it.
        dc->CuentaContable->setAsString(QStringLiteral("PREVIA"));
        dc->AssignAccountFromCode();
        EXPECT_EQ(dc->CuentaContable->AsString(), c.expected);
        dc->Cancel();
    }
}

struct HolidayCase {
    // Eight digits: day and month of the first day, then day and month of the last. Blank means
    // that no period is given, which is valid.
    const char *stored;
    // The year decides whether 29 February exists: 29020103 is valid in 2024 and refused in 2025.
    int year;
    bool valid;
};

TEST_F(ProveedoresTest, HolidayPeriodWithinTheYear)
{
    // Both dates are placed in the same year. That is why 20121001, from 20 December to 10
    // January, is refused: its end falls before its start. Equal dates are accepted as a single
    // day.
    const HolidayCase cases[] = {
        {"", 2025, true}, {"   ", 2025, true}, {"01083108", 2025, true}, // 1 August to 31 August
        {"15061506", 2025, true}, // one day
        {"31020503", 2025, false}, // starts on 31 February
        {"20121001", 2025, false}, // over the end of the year
        {"29020103", 2024, true}, {"29020103", 2025, false}, {"0108", 2025, false}, // no second date
        {"ab083108", 2025, false}, // day 0
        {"10081008", 2025, true}, {"10080908", 2025, false}, // ends before it starts
    };
    for (const HolidayCase &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsHolidayPeriodValidInYear(QString::fromLatin1(c.stored), c.year), c.valid);
    }
}

TEST_F(ProveedoresTest, InvalidHolidayPeriodRefusesThePostOnTheField)
{
    auto *dc = newSupplier(5);
    dc->Vacaciones->setAsString(QStringLiteral("20121001"));
    // Written out instead of using EXPECT_THROW because the text matters as well: it must name the
    // field and the supplier's code.
    try {
        dc->Post();
        FAIL() << "posted";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Vacaciones: Valor Incorrecto (Código Proveedor: 5)"));
    }
    // The refused row stays open with its values. Correcting the one field and posting again is
    // enough, which the next lines do.
    EXPECT_NE(dc->State(), dataset::DataSetState::Browse);
    dc->Vacaciones->setAsString(QStringLiteral("01083108"));
    dc->Post();
    EXPECT_TRUE(dc->SelectByPK(5));
}

// How CheckUseInDocument ends: it returns, throws EAbort after the user declines, or throws EStop
// when the supplier may not be used at all.
enum class Outcome { GoesOn, Aborted, Stopped };

struct UseCase {
    const char *name;
    bool blocked;
    // A status of 1 marks a withdrawn supplier and brings up a question of its own.
    int status;
    QString warning;
    // The answer of the restricted area reader. Only a blocked supplier depends on it: without the
    // right there is a stop and no question, with it the user decides.
    bool right;
    // Given out in the order in which the boxes appear, so their sequence must follow the order of
    // the checks.
    QList<TfwScriptedMessages::Answer> answers;
    Outcome outcome;
    QStringList texts; // the boxes shown, in order
    bool notesOpened;
};

TEST_F(ProveedoresTest, CheckUseInDocument)
{
    using M = TfwScriptedMessages;
    const QString blockedQuestion = QStringLiteral("Proveedor Bloqueado\r\n\r\n¿Desea Continuar?");
    const QString withdrawnQuestion = QStringLiteral("Este Proveedor esta de Baja.\r\n\r\n¿Desea Continuar?");
    const QString warning = QStringLiteral("Pedir siempre albarán valorado");
    // The checks run in a fixed order: blocked, withdrawn, warning. A No ends the sequence at
    // once. In the warning box option 0 and closing the box both abort, option 1 goes on, and
    // option 2 goes on after opening the notes. A warning made up of blanks counts as none and
    // shows no box.
    const UseCase cases[] = {
        {"an ordinary supplier", false, 0, QString(), false, {}, Outcome::GoesOn, {}, false},
        {"blocked, without the right", true, 0, QString(), false, {}, Outcome::Stopped, {}, false},
        {"blocked, with the right, Yes", true, 0, QString(), true, {M::result(mrYes)}, Outcome::GoesOn,
            {blockedQuestion}, false},
        {"blocked, with the right, No", true, 0, QString(), true, {M::result(mrNo)}, Outcome::Aborted,
            {blockedQuestion}, false},
        {"withdrawn, No", false, 1, QString(), false, {M::result(mrNo)}, Outcome::Aborted, {withdrawnQuestion}, false},
        {"blocked and withdrawn, both Yes", true, 1, QString(), true, {M::result(mrYes), M::result(mrYes)},
            Outcome::GoesOn, {blockedQuestion, withdrawnQuestion}, false},
        {"warning, Cancelar", false, 0, warning, false, {M::option(0)}, Outcome::Aborted, {}, false},
        {"warning, closed", false, 0, warning, false, {M::cancel()}, Outcome::Aborted, {}, false},
        {"warning, Continuar", false, 0, warning, false, {M::option(1)}, Outcome::GoesOn, {}, false},
        {"warning, Ver Notas", false, 0, warning, false, {M::option(2)}, Outcome::GoesOn, {}, true},
        {"blank warning", false, 0, QStringLiteral("   "), false, {}, Outcome::GoesOn, {}, false},
        {"withdrawn, Yes, then the warning", false, 1, warning, false, {M::result(mrYes), M::option(1)},
            Outcome::GoesOn, {withdrawnQuestion}, false},
    };
    for (const UseCase &c : cases) {
        SCOPED_TRACE(c.name);
        test::FxSupplier supplier;
        supplier.code = 21;
        supplier.name = QStringLiteral("Hierros Sur");
        supplier.blocked = c.blocked;
        supplier.status = c.status;
        supplier.warning = c.warning;
        auto *dc = storedSupplier(supplier);
        // The flag is copied into the lambda, so the reader does not refer to the loop's case
        // after the pass has ended.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [right = c.right] { return right; },
            "restrictedAreaRightReader");
        QList<QPair<QString, QVariant>> opened;
        // Records the class name and key instead of opening a window, so the notes can be checked
        // without any user interface.
        SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
            opened.append({className, key});
            return QVariant();
        });
        M messages;
        for (const M::Answer &a : c.answers)
            messages.answer(a);
        Outcome outcome = Outcome::GoesOn;
        QString stopText;
        // The outcome starts as GoesOn and changes only if an exception arrives. A stop has a text
        // to check, while an abort carries no message that matters here.
        try {
            dc->CheckUseInDocument();
        } catch (const EStop &e) {
            outcome = Outcome::Stopped;
            stopText = e.message();
        } catch (const EAbort &) {
            outcome = Outcome::Aborted;
        }
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == Outcome::Stopped) {
            EXPECT_EQ(stopText, QStringLiteral("Proveedor Bloqueado"));
        }
        // Lists the yes/no questions only. The warning is an options box, recorded separately,
        // which is why its cases expect no texts here.
        EXPECT_EQ(messages.texts(), c.texts);
        for (const TfwMessageRequest &box : messages.messages) {
            EXPECT_EQ(box.caption, QStringLiteral("Hierros Sur"));
            EXPECT_EQ(box.defaultButton, 2);
        }
        // An answer left over would mean that an expected question was never asked.
        EXPECT_EQ(messages.pendingAnswers(), 0);
        // The box is examined only if it was shown; first() needs an element to return.
        if (!c.warning.trimmed().isEmpty() && c.outcome != Outcome::Stopped && messages.optionRequests.size() == 1) {
            const TfwOptionsRequest &r = messages.optionRequests.first();
            EXPECT_EQ(r.caption, QStringLiteral("Aviso para Hierros Sur"));
            EXPECT_EQ(r.message, c.warning);
            EXPECT_EQ(r.options,
                QStringList({QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")}));
            // The preselected option is Cancelar, so accepting the box without choosing does not
            // let the supplier through.
            EXPECT_EQ(r.optionIndex, 0);
        }
        // An ASSERT, because the lines below read the first element and must not run on an empty
        // list.
        ASSERT_EQ(opened.size(), c.notesOpened ? 1 : 0);
        if (c.notesOpened) {
            EXPECT_EQ(opened.first().first, QStringLiteral("TkvPV003"));
            EXPECT_EQ(opened.first().second.toInt(), 21);
        }
    }
}

TEST_F(ProveedoresTest, NothingIsCheckedInsideATransaction)
{
    test::FxSupplier supplier;
    // Blocked, and this test installs no reader for the right, so outside a transaction the check
    // has to stop.
    supplier.blocked = true;
    auto *dc = storedSupplier(supplier);
    // Makes the test's connection the session's own, so that the transaction begun on it is the
    // one the check can see.
    SessionConnection = m_conn.get();
    m_conn->BeginTrans();
    TfwScriptedMessages messages;
    // Inside a transaction the blocked supplier raises nothing and no box is shown, so no open
    // transaction has to wait for a user's answer.
    EXPECT_NO_THROW(dc->CheckUseInDocument());
    EXPECT_TRUE(messages.messages.isEmpty());
    m_conn->RollbackTrans();
    // The same call on the same component now stops, which shows that the transaction alone had
    // held the check back.
    EXPECT_THROW(dc->CheckUseInDocument(), EStop);
    // The global pointer is cleared so that it does not refer to this test's connection later on.
    SessionConnection = nullptr;
}

struct AddressCase {
    const char *name;
    // Everything but the supplier's name, which is Hierros Sur in each case and heads both texts.
    QString fiscalName, postal, dir1, dir2, cp, town, province, country;
    QString postalText;
    QString fiscalText;
};

TEST_F(ProveedoresTest, AddressBlocks)
{
    // Lines are joined with CR LF and empty parts leave no line. The postal code is trimmed, so "
    // 46001 " with town and province becomes 46001 Valencia (Valencia), and without a province the
    // brackets go too. A postal address replaces the fiscal lines in the postal text but leaves
    // the fiscal text untouched. With nothing but the name, a second line holding one blank
    // remains.
    const AddressCase cases[] = {
        {"full fiscal address", QStringLiteral("Hierros del Sur S.L."), QString(), QStringLiteral("C/ Mayor, 3"),
            QStringLiteral("Polígono Norte"), QStringLiteral(" 46001 "), QStringLiteral("Valencia"),
            QStringLiteral("Valencia"), QStringLiteral("ES"),
            QStringLiteral("Hierros Sur\r\nHierros del Sur S.L.\r\nC/ Mayor, 3\r\nPolígono Norte\r\n46001 "
                           "Valencia (Valencia)\r\nES"),
            QStringLiteral("Hierros Sur\r\nHierros del Sur S.L.\r\nC/ Mayor, 3\r\nPolígono Norte\r\n46001 "
                           "Valencia (Valencia)\r\nES")},
        {"a fiscal name equal but for case and blanks is left out", QStringLiteral("  HIERROS SUR "), QString(),
            QStringLiteral("C/ Mayor, 3"), QString(), QStringLiteral("46001"), QStringLiteral("Valencia"), QString(),
            QString(), QStringLiteral("Hierros Sur\r\nC/ Mayor, 3\r\n46001 Valencia"),
            QStringLiteral("Hierros Sur\r\nC/ Mayor, 3\r\n46001 Valencia")},
        {"the postal address replaces the fiscal lines", QString(), QStringLiteral("Apartado 12\r\n46080 Valencia"),
            QStringLiteral("C/ Mayor, 3"), QString(), QStringLiteral("46001"), QStringLiteral("Valencia"),
            QStringLiteral("Valencia"), QStringLiteral("ES"),
            QStringLiteral("Hierros Sur\r\nApartado 12\r\n46080 Valencia"),
            QStringLiteral("Hierros Sur\r\nC/ Mayor, 3\r\n46001 Valencia (Valencia)\r\nES")},
        {"nothing but the name", QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("Hierros Sur\r\n "), QStringLiteral("Hierros Sur\r\n ")},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *dc = newSupplier();
        dc->Nombre->setAsString(QStringLiteral("Hierros Sur"));
        dc->NombreFiscal->setAsString(c.fiscalName);
        dc->DireccionPostal->setAsString(c.postal);
        dc->DirFiscal1->setAsString(c.dir1);
        dc->DirFiscal2->setAsString(c.dir2);
        dc->CPostal->setAsString(c.cp);
        dc->Poblacion->setAsString(c.town);
        dc->Estado->setAsString(c.province);
        dc->Pais->setAsString(c.country);
        QString text;
        dc->GetPostalAddressText(text);
        EXPECT_EQ(text, c.postalText);
        // The same variable is passed again while still holding the postal text, so the method has
        // to replace its content, not add to it.
        dc->GetFiscalAddressText(text);
        EXPECT_EQ(text, c.fiscalText);
        dc->Cancel();
    }
}

TEST_F(ProveedoresTest, CheckIban)
{
    // Blanks between the groups are ignored, and so is a leading IBAN in the next case.
    EXPECT_TRUE(TdcProveedoresCtaPago::CheckIban(QStringLiteral("ES91 2100 0418 4502 0005 1332")));
    EXPECT_TRUE(TdcProveedoresCtaPago::CheckIban(QStringLiteral("IBAN ES9121000418450200051332")));
    // Differs from the valid number in its last digit only, which is enough to break the check
    // digits. An empty number is not accepted either.
    EXPECT_FALSE(TdcProveedoresCtaPago::CheckIban(QStringLiteral("ES9121000418450200051333")));
    EXPECT_FALSE(TdcProveedoresCtaPago::CheckIban(QString()));
}

TEST_F(ProveedoresTest, BankAccountStoresUpperCaseAndStamps)
{
    CurrentUserId = 3;
    auto *dc = create<TdcProveedoresCtaPago>();
    dc->SelectAll();
    dc->Append();
    dc->Proveedor->setAsInteger(5);
    dc->Codigo->setAsString(QStringLiteral("principal"));
    // Typed in small letters; number and SWIFT code must both come back in capitals.
    dc->NumeroCuenta->setAsString(QStringLiteral("es9121000418450200051332"));
    dc->Swift->setAsString(QStringLiteral("caixesbbxxx"));
    dc->Post();
    // The code was typed as principal and is found as Principal, so the difference in case must
    // not hide the account.
    ASSERT_TRUE(dc->SelectByPK(QVariantList {5, QStringLiteral("Principal")}));
    EXPECT_EQ(dc->NumeroCuenta->AsString(), QStringLiteral("ES9121000418450200051332"));
    EXPECT_EQ(dc->Swift->AsString(), QStringLiteral("CAIXESBBXXX"));
    EXPECT_EQ(dc->Operador->AsInteger(), 3);
    EXPECT_FALSE(dc->Actualizado->IsNull());
}

TEST_F(ProveedoresTest, LookupsListOnlyTheSuppliersRows)
{
    // Supplier 5 of company 1 owns two contacts and two accounts. Berta belongs to another
    // supplier and Carla to another company, so each would give away a missing condition. The
    // wanted rows are inserted in reverse order to make the sorting show.
    s_db->exec(QStringLiteral(
        "DELETE FROM ProveedoresContactos;"
        "INSERT INTO ProveedoresContactos (Empresa, Proveedor, Contador, Nombre, Departamento, EMail) VALUES "
        "(1, 5, 1, 'Rosa', 'Compras', 'rosa@a.es'), (1, 5, 2, 'Ana', 'Calidad', 'ana@a.es'),"
        "(1, 6, 1, 'Berta', 'Compras', 'berta@b.es'), (2, 5, 1, 'Carla', 'Compras', 'carla@c.es');"
        "DELETE FROM ProveedoresCtaPago;"
        "INSERT INTO ProveedoresCtaPago (Empresa, Proveedor, Codigo, NumeroCuenta) VALUES "
        "(1, 5, 'B', 'ES2'), (1, 5, 'A', 'ES1'), (1, 6, 'C', 'ES3');"));
    TluEmailProveedoresContactos contacts;
    contacts.SetFilterValue(5);
    contacts.SetCompany(CurrentCompany);
    contacts.PrepareList();
    ASSERT_TRUE(contacts.OpenList());
    EXPECT_EQ(test::ColumnValues(contacts.Component()->DataSet(), QStringLiteral("Nombre")),
        QStringList({QStringLiteral("Ana"), QStringLiteral("Rosa")}));
    // The key is the address, so choosing a contact yields the e-mail itself and not the contact's
    // number.
    EXPECT_EQ(contacts.KeyField(), QStringLiteral("email"));
    EXPECT_EQ(contacts.ListField(), QStringLiteral("email;Departamento;Nombre;"));

    TluProveedoresCtaPago accounts;
    // Account codes are unique only within a supplier, as the row key of supplier and code shows,
    // so the list needs the supplier to filter on.
    accounts.SetFilterValue(5);
    accounts.SetCompany(CurrentCompany);
    accounts.PrepareList();
    ASSERT_TRUE(accounts.OpenList());
    EXPECT_EQ(test::ColumnValues(accounts.Component()->DataSet(), QStringLiteral("Codigo")),
        QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(ProveedoresTest, NavigationInCodeOrder)
{
    // Stored out of order, and with different numbers of digits so that sorting as text would give
    // another sequence.
    for (int code : {30, 4, 100}) {
        test::FxSupplier s;
        s.code = code;
        test::writeSupplier(*s_db, s);
    }
    auto *dc = create<TdcProveedores>();
    // The argument picks the move: 0 first, 1 previous, 2 next, 3 last. The sequence goes 4, 30,
    // 100 and back to 30.
    ASSERT_TRUE(dc->NavigateRecord(0));
    EXPECT_EQ(dc->Codigo->AsInteger(), 4);
    ASSERT_TRUE(dc->NavigateRecord(2));
    EXPECT_EQ(dc->Codigo->AsInteger(), 30); // numeric order, not "100" before "30"
    ASSERT_TRUE(dc->NavigateRecord(3));
    EXPECT_EQ(dc->Codigo->AsInteger(), 100);
    ASSERT_TRUE(dc->NavigateRecord(1));
    EXPECT_EQ(dc->Codigo->AsInteger(), 30);
    // A value outside those four moves is answered with false.
    EXPECT_FALSE(dc->NavigateRecord(4));
}

} // namespace
} // namespace talvo
