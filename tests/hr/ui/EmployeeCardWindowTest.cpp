// The employee card offscreen at 1280x800 with scripted answers: the
// automatic code and its return, the checks of a save, the terminal PIN
// typed on the card, the confidential data's right, the assignment of a
// terminal user, the finder's literal search and the small tables' grids.
#include <QAction>
#include <QLineEdit>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/util/SecretBox.h"
#include "hr/EmployeeCardRules.h"
#include "hr/dmContaRH.h"
#include "hr/dmPersonal.h"
#include "hr/ui/HrArea.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE010.h"
#include "hr/ui/kvPETables.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/PersonnelBuilders.h"

namespace talvo::hr {
namespace {

// The tests open the card through the area's registration and read the outcome back from the
// database. Questions are answered from a script, which has to be queued before the call that
// asks.
class EmployeeCardWindowTest : public test::AreaWindowTest<EmployeeCardWindowTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<EmployeeCardWindowTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("hr_card_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearPersonnel(*s_db);
        // The lambda holds its own copy of the key and not the fixture, so the key provider does
        // not depend on this object's lifetime. The provider it replaces is kept for TearDown.
        const QByteArray key = m_key;
        m_keys = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
        setRight(true);
    }
    void TearDown() override
    {
        // Puts back the earlier keys; left in place, this test's key would be used by whatever
        // runs next in the process.
        SetSecretColumnKeys(m_keys);
        Base::TearDown();
    }
    void setRight(bool on)
    {
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
    TkvPE002 *card(const QVariant &key = {}) { return open<TkvPE002>(QStringLiteral("TkvPE002"), key); }
    // The employee as stored, read through the area's own component.
    TdcRHEmpleados *stored(int code)
    {
        // A component apart from the card's, so it shows what was posted and not what is being
        // edited. The result is null when no row has the code; check before use.
        auto *e = create<TdcRHEmpleados>();
        return e->SelectByPK(code) ? e : nullptr;
    }
    QString counter()
    {
        auto *c = create<TdcContadores>();
        // Asks for a counter active today, so a test gets a marker text and not an old number when
        // there is none.
        return c->HasActiveCounter(EmployeeCounterCode, 0, QDate::currentDate()) ? c->UltimoUsado->AsString()
                                                                                 : QStringLiteral("<none>");
    }
    // The text of the refusal a save raises; empty when it saved.
    static QString saveRefusal(TkvPE002 *w)
    {
        // Catches only MessageError, the type of the card's refusals; any other exception goes
        // through and fails the test.
        try {
            w->SaveChanges();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    QByteArray m_key = NewSecretKey();
    TfwSecretColumnKeys m_keys;
};

TEST_F(EmployeeCardWindowTest, NewEmployeeTakesTheCodeAfterTheHighestInUse)
{
    test::writeEmployee(*s_db, {.code = 13});
    test::writeEmployee(*s_db, {.code = 57});
    // The counter lags behind the codes in use: after 12 comes 13, which is taken, and the highest
    // is 57, so the new code is 58.
    test::writeEmployeeCounter(*s_db, {.last = QStringLiteral("12")});
    TkvPE002 *w = card(13);
    QAction *assign = w->findChild<QAction *>(QStringLiteral("AsignarCodigoItem"));
    ASSERT_NE(assign, nullptr);
    // The action for assigning a code is off while a stored employee is shown and on once a new
    // row is open.
    EXPECT_FALSE(assign->isEnabled());
    w->NewEmployee();
    EXPECT_TRUE(assign->isEnabled());
    EXPECT_EQ(w->Employees()->Codigo->AsInteger(), 58);
    EXPECT_EQ(w->Employees()->TerminalID->AsInteger(), 58);
    w->Employees()->Nombre->setText(QStringLiteral("Nueva"));
    w->Employees()->Horario->setText(QStringLiteral("GEN"));
    EXPECT_EQ(saveRefusal(w), QString());
    EXPECT_EQ(counter(), QStringLiteral("58"));
    TdcRHEmpleados *e = stored(58);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TerminalID->AsInteger(), 58);
    // Alias is filled without being typed, and the trailing blank belongs to the stored value.
    EXPECT_EQ(e->Alias->AsString(), QStringLiteral("Nueva "));
}

TEST_F(EmployeeCardWindowTest, TheTakenCodeGoesBackWhenNotKept)
{
    test::writeEmployee(*s_db, {.code = 57});
    test::writeEmployeeCounter(*s_db, {.last = QStringLiteral("57")});
    TkvPE002 *w = card(57);

    w->NewEmployee();
    ASSERT_EQ(w->Employees()->Codigo->AsInteger(), 58);
    // The number is taken as soon as the row is opened, before any save, which is why a cancelled
    // row has to give it back.
    EXPECT_EQ(counter(), QStringLiteral("58"));
    w->Employees()->Cancel();
    EXPECT_EQ(counter(), QStringLiteral("57"));

    // A free code typed over the automatic one is kept; 58 goes back.
    w->NewEmployee();
    ASSERT_EQ(w->Employees()->Codigo->AsInteger(), 58);
    w->Employees()->Codigo->setText(QStringLiteral("900"));
    // No employee has code 900, so the row stays a new one; compare 57 below, which leaves the
    // insertion and shows the stored employee.
    EXPECT_EQ(w->Employees()->DataSet()->State(), dataset::DataSetState::Insert);
    w->Employees()->Nombre->setText(QStringLiteral("Tecleado"));
    w->Employees()->Horario->setText(QStringLiteral("GEN"));
    EXPECT_EQ(saveRefusal(w), QString());
    EXPECT_NE(stored(900), nullptr);
    EXPECT_EQ(stored(58), nullptr);
    // The typed code does not move the counter: it returns to 57 and not to 900.
    EXPECT_EQ(counter(), QStringLiteral("57"));

    // An existing code typed into a new row shows that employee.
    w->NewEmployee();
    w->Employees()->Codigo->setText(QStringLiteral("57"));
    EXPECT_EQ(w->Employees()->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(w->Employees()->Codigo->AsInteger(), 57);
    EXPECT_EQ(counter(), QStringLiteral("57"));

    // An unknown one typed on a stored employee warns.
    w->Employees()->Edit();
    w->Employees()->Codigo->setText(QStringLiteral("4"));
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("Codigo Inexistente: 4"));
    EXPECT_EQ(w->Employees()->Codigo->AsInteger(), 57);
}

TEST_F(EmployeeCardWindowTest, SaveChecksTheTerminalNumber)
{
    test::writeEmployee(*s_db, {.code = 1, .terminalId = 7});
    test::writeEmployee(*s_db, {.code = 2, .terminalId = 0});
    TkvPE002 *w = card(2);
    w->Employees()->Edit();
    // Switching on the punch control makes the terminal number compulsory, and 0 counts as not
    // filled in.
    w->Employees()->ControlMarcajes->setAsInteger(1);
    EXPECT_EQ(saveRefusal(w), QStringLiteral("ID en Terminal: No puede quedarse sin rellenar. (Cód. Empleado: 2)"));
    w->Employees()->TerminalID->setText(QStringLiteral("7"));
    EXPECT_EQ(saveRefusal(w), QStringLiteral("ID en Terminal: Número Duplicado. El Empleado: 1 tiene el mismo número"));
    // A refused save leaves the row in edit, so the number can be corrected and saved again.
    EXPECT_EQ(w->Employees()->DataSet()->State(), dataset::DataSetState::Edit);
    w->Employees()->TerminalID->setText(QStringLiteral("8"));
    EXPECT_EQ(saveRefusal(w), QString());
    EXPECT_EQ(stored(2)->TerminalID->AsInteger(), 8);
}

TEST_F(EmployeeCardWindowTest, PinTypedOnTheCardIsStoredSealed)
{
    test::writeEmployee(*s_db, {.code = 3});
    TkvPE002 *w = card(3);
    w->Employees()->Edit();
    w->Employees()->TerminalContrasenya->setText(QStringLiteral("2468"));
    EXPECT_EQ(saveRefusal(w), QString());
    TdcRHEmpleados *e = stored(3);
    ASSERT_NE(e, nullptr);
    // AsString gives the value as stored, sealed behind its prefix; Text opens it with the key
    // from SetUp; DisplayText gives six asterisks, so the four digits do not show their number.
    EXPECT_TRUE(e->TerminalContrasenya->AsString().startsWith(QStringLiteral("enc1:")));
    EXPECT_EQ(e->TerminalContrasenya->Text(), QStringLiteral("2468"));
    EXPECT_EQ(e->TerminalContrasenya->DisplayText(), QStringLiteral("******"));

    // An edit placed on the PIN types and shows it masked; others do not.
    dataset::DataSource source;
    source.setDataSet(w->Employees()->DataSet());
    // Declared after source, so it is destroyed first, while the source it points to still exists;
    // its destructor also takes it out of w's children.
    TfwDBEdit pin(w);
    pin.SetDataSource(&source);
    pin.SetDataField(QStringLiteral("TerminalContrasenya"));
    EXPECT_EQ(pin.echoMode(), QLineEdit::Password);
    // The echo mode follows the field: leaving the PIN must bring normal echo back.
    pin.SetDataField(QStringLiteral("Nombre"));
    EXPECT_EQ(pin.echoMode(), QLineEdit::Normal);
}

TEST_F(EmployeeCardWindowTest, ConfidentialDataNeedsTheRestrictedAreaRight)
{
    test::writeEmployee(*s_db, {.code = 4});
    TkvPE002 *w = card(4);
    // Withdrawn after the card is open, so the refusal has to come from OpenCompanion itself.
    setRight(false);
    try {
        w->OpenCompanion(QStringLiteral("TkvPE002C"), true);
        FAIL() << "opened without the right";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Permiso Denegado"));
    }
    // With the right it lists the employee's confidential row.
    setRight(true);
    // Must exist before the call below, since a modal window returns only after it is closed, here
    // by this answer.
    const test::DeferredContext answering = test::answerModals<TkvPE002C>({[](TkvPE002C *c) {
        EXPECT_EQ(c->Employees()->Codigo->AsInteger(), 4);
        c->close();
    }});
    w->OpenCompanion(QStringLiteral("TkvPE002C"), true);
    // The card's employee is left as it was.
    EXPECT_TRUE(w->Employees()->Active());
    EXPECT_EQ(w->Employees()->Codigo->AsInteger(), 4);
}

TEST_F(EmployeeCardWindowTest, TerminalUserWithoutEmployee)
{
    test::writeEmployeeCounter(*s_db, {.last = QStringLiteral("40")});
    // Answers the question about the unknown terminal user in advance with its first option, which
    // opens a card for a new employee.
    boxes.answer(TfwScriptedMessages::option(0));
    {
        const test::DeferredContext answering = test::answerModals<TkvPE002>({[](TkvPE002 *c) {
            TdcRHEmpleados *e = c->Employees();
            EXPECT_EQ(e->Nombre->AsString(), QStringLiteral("Nuevo Usuario de Terminal: 35"));
            EXPECT_EQ(e->TerminalID->AsInteger(), 35);
            EXPECT_EQ(e->ControlMarcajes->AsInteger(), 1);
            e->Horario->setText(QStringLiteral("GEN"));
            c->SaveChanges();
            c->close();
        }});
        EXPECT_TRUE(AssignTerminalUser(0, 35, QStringLiteral("Entrada"), QString()));
    }
    ASSERT_FALSE(boxes.optionRequests.isEmpty());
    EXPECT_EQ(boxes.optionRequests.last().message,
        QStringLiteral("No existe ningun empleado con el número de ID 35 () en la Terminal de:  Entrada"));
    // Code 41 follows the counter's 40, while the terminal number stays the 35 given in the call.
    TdcRHEmpleados *e = stored(41);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TerminalID->AsInteger(), 35);

    // Given up: the card closed without saving answers so, and its code
    // goes back.
    boxes.answer(TfwScriptedMessages::option(0));
    {
        const test::DeferredContext answering = test::answerModals<TkvPE002>({[](TkvPE002 *c) {
            c->Employees()->Cancel();
            c->close();
        }});
        EXPECT_FALSE(AssignTerminalUser(0, 36, QStringLiteral("Entrada"), QStringLiteral("Luis")));
    }
    // The abandoned card had taken 42; cancelling returned it, and 41 stays with the employee
    // saved first.
    EXPECT_EQ(counter(), QStringLiteral("41"));
}

TEST_F(EmployeeCardWindowTest, FinderSearchesTypedTextAsALiteral)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("O'Neil")});
    test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Al 100% --extra")});
    test::writeEmployee(*s_db, {.code = 3, .name = QStringLiteral("Otro")});
    test::writeEmployee(*s_db,
        {.code = 4,
            .name = QStringLiteral("O'Baja"),
            .status = 2,
            .cause = QStringLiteral("FIN"),
            .since = QStringLiteral("2026-01-01")});
    auto *find = open<TkvPE010>(QStringLiteral("TkvPE010"));
    // Types the text, searches and collects the codes in result order; no result set counts as
    // nothing found.
    const auto found = [find](const QString &typed) {
        find->SearchEdit()->setText(typed);
        find->Search();
        QStringList codes;
        dataset::DataSet *rows = find->Result();
        if (!rows)
            return codes;
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        return codes;
    };
    EXPECT_EQ(found(QStringLiteral("O'N")), QStringList {"1"});
    // Percent signs, quotes and double dashes have a meaning of their own in SQL; typed here they
    // must match as characters, and they find the name that contains them.
    EXPECT_EQ(found(QStringLiteral("100%")), QStringList {"2"});
    EXPECT_EQ(found(QStringLiteral("% --")), QStringList {"2"});
    EXPECT_EQ(found(QStringLiteral("--")), QStringList {"2"});
    // No name has a 3, so this one is found by its code.
    EXPECT_EQ(found(QStringLiteral("3")), QStringList {"3"});
}

TEST_F(EmployeeCardWindowTest, SmallTablesListTheirRowsInOrder)
{
    auto *tariffs = open<TkvPE051>(QStringLiteral("TkvPE051"));
    EXPECT_EQ(tariffs->ModuleCaption(), QStringLiteral("Tarifas Categorías"));
    auto *rows = static_cast<TdcRHCategoriasTarifas *>(tariffs->Table());
    // The rows go in out of order, so the sorted list below cannot come from the order of entry.
    for (const auto &[category, kind] : std::initializer_list<std::pair<const char *, int>> {
             {"PEON", 3}, {"OFICIAL", 1}, {"PEON", 0}, {"OFICIAL", 0}}) {
        rows->Append();
        rows->Categoria->setText(QLatin1String(category));
        rows->TipoJornada->setAsInteger(kind);
        rows->PrecioHoraExtra->setAsCurrency(Currency::parse(QStringLiteral("12")));
        rows->Post();
    }
    // A second tariff of one category and kind is refused by the key.
    rows->Append();
    rows->Categoria->setText(QStringLiteral("PEON"));
    rows->TipoJornada->setAsInteger(0);
    EXPECT_THROW(rows->Post(), std::exception);
    // The refused row is still pending after the failed post and has to be dropped.
    rows->Cancel();
    // A second window reads the table anew, so the order checked is that of its own query:
    // category first, then kind by number, 0 Laboral, 1 Festiva Laboral, 3 Nocturna.
    auto *again = open<TkvPE051>(QStringLiteral("TkvPE051"));
    QStringList listed;
    auto *shown = static_cast<TdcRHCategoriasTarifas *>(again->Table());
    for (shown->First(); !shown->Eof(); shown->Next())
        listed << shown->Categoria->AsString() + u' ' + shown->TipoJornada->DisplayText();
    EXPECT_EQ(listed, (QStringList {"OFICIAL Laboral", "OFICIAL Festiva Laboral", "PEON Laboral", "PEON Nocturna"}));

    const std::pair<const char *, const char *> captions[]
        = {{"TkvPE014", "Centros Laborales"}, {"TkvPE015", "Departamentos"}, {"TkvPE016", "Causas Inactividad/Baja"},
            {"TkvPE017", "Motivos Ausencia"}, {"TkvPE050", "Categorías"}};
    // The captions have accents, so they are read as UTF-8; the class names are plain ASCII.
    for (const auto &[className, caption] : captions)
        EXPECT_EQ(open<TkvPETableGrid>(QLatin1String(className))->ModuleCaption(), QString::fromUtf8(caption));
}

} // namespace
} // namespace talvo::hr
