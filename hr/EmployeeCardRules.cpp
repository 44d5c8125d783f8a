/*
 * Builds the texts and the search condition of the employee card and keeps its rules over the
 * employee component handed to it. An automatic code comes from a counter and stays pending until
 * AfterPost or AfterCancel settles it, so one of the two must follow AssignAutomaticCode or an
 * unused number is not given back. Look-ups of other employees and changes to the counter run on
 * companion components, which leaves the card's own row where it is. ValidateEmployee and
 * ConfirmIban are meant to run before a post and stop it by raising or aborting.
 */
#include "hr/EmployeeCardRules.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwCodeChecks.h"
#include "hr/dmContaRH.h"
#include "hr/dmPersonal.h"
#include "masterdata/BankAccountCodes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

namespace {

const QString kMissingSchedule = QStringLiteral(
    "No ha indicado ningún Horario! Si el Empleado tiene activada la ocpión de \"Control de Marcajes\" debe "
    "indicar un horario.");

// An existing row being edited does not count, so it keeps its code and gets no schedule warning.
bool inserting(const TdcRHEmpleados &employee)
{
    return employee.Active() && employee.State() == dataset::DataSetState::Insert;
}

} // namespace

// Texts made of blanks count as empty, but the others are added untrimmed. A state of esInactivo
// with the cause "Excedencia" and no warning gives "INACTIVO  - Excedencia ".
QString EmployeeMessageBarText(int estatus, const QString &mensajeAviso, const QString &causaInactividad)
{
    QString text;
    if (estatus == esBaja)
        text = QStringLiteral("BAJA ");
    else if (estatus == esInactivo)
        text = QStringLiteral("INACTIVO ");
    if (!mensajeAviso.trimmed().isEmpty())
        text += mensajeAviso + u' ';
    if (!causaInactividad.trimmed().isEmpty())
        text += QStringLiteral(" - ") + causaInactividad + u' ';
    return text;
}

QString EmployeeMailAddress(const QString &email1, const QString &email2)
{
    return email2.isEmpty() ? email1 : email1 + u';' + email2;
}

QString TerminalUserQuestion(int terminalUserId, const QString &terminalUserName, const QString &terminalName)
{
    return QStringLiteral("No existe ningun empleado con el número de ID ") + QString::number(terminalUserId)
        + QStringLiteral(" (") + terminalUserName + QStringLiteral(") en la Terminal de:  ") + terminalName;
}

// A name of blanks counts as none: user 57 without a name becomes "Nuevo Usuario de Terminal: 57".
QString NewTerminalEmployeeName(int terminalUserId, const QString &terminalUserName)
{
    return terminalUserName.trimmed().isEmpty()
        ? QStringLiteral("Nuevo Usuario de Terminal: ") + QString::number(terminalUserId)
        : terminalUserName;
}

QString EmployeeSearchCondition(const QString &typed)
{
    QList<TfwSearchColumn> columns;
    // qstrcmp gives 0 on equality, so the flag is true for Codigo alone, the column compared as a
    // whole.
    for (const char *name :
        {"Codigo", "Nombre", "Apellido1", "Apellido2", "Alias", "NIF", "Telefono1", "Telefono2", "Poblacion"})
        columns << TfwSearchColumn {QStringLiteral("RHEmpleados.") + QLatin1String(name), qstrcmp(name, "Codigo") == 0};
    return TypedSearchCondition(columns, typed, true);
}

TEmployeeCardRules::TEmployeeCardRules(TdcRHEmpleados &employee, QObject *owner)
    : QObject(owner)
    , m_employee(employee)
{
}

TEmployeeCardRules::~TEmployeeCardRules() = default;

QDate TEmployeeCardRules::today() const
{
    return TodayProvider ? TodayProvider() : QDate::currentDate();
}

// One component serves all the look-ups, so a value must be read from it before the next one is
// made.
TdcRHEmpleados &TEmployeeCardRules::others()
{
    if (!m_others)
        m_others = m_employee.CreateCompanion<TdcRHEmpleados>(this, QStringLiteral("qyOtrosEmpleados"));
    return *m_others;
}

TdcContadores &TEmployeeCardRules::counter()
{
    if (!m_counter) {
        m_counter = m_employee.CreateCompanion<TdcContadores>(this, QStringLiteral("qyContadoresRH"));
        // A date fixed through TodayProvider reaches the counter's own calculations too, not just
        // the calls that pass it.
        m_counter->TodayProvider = [this] { return today(); };
    }
    return *m_counter;
}

// The counter hands out text; text that toInt cannot read gives 0.
int TEmployeeCardRules::takeNumber()
{
    QString number;
    counter().NextNumber(EmployeeCounterCode, 0, number, false, today());
    bool ok = false;
    const int code = number.toInt(&ok);
    return ok ? code : 0;
}

void TEmployeeCardRules::AssignAutomaticCode()
{
    if (!inserting(m_employee))
        return;
    // If the counter offers 41, already in use, and the highest code is 57, UltimoUsado becomes 57
    // and the second number taken is 58.
    int code = takeNumber();
    if (others().SelectByPK(code)) {
        // The counter lags behind the codes in use: it moves up to the
        // highest one and the next number is taken; the first one is not
        // given back.
        if (others().SelectWhere(
                QStringLiteral("Codigo"), 1, QStringLiteral("Codigo DESC"), QVariant(0), QStringLiteral(">="))
            && counter().HasActiveCounter(EmployeeCounterCode, 0, today())) {
            const int highest = others().Codigo->AsInteger();
            counter().Edit();
            counter().UltimoUsado->setAsString(QString::number(highest));
            counter().Post();
        }
        code = takeNumber();
    }
    m_employee.Codigo->setAsInteger(code);
    m_employee.TerminalID->setAsInteger(code);
    // Kept so that AfterPost can compare it with the code the row was stored with, and a cancel
    // can return it.
    m_pendingCode = code;
    m_pending = true;
}

void TEmployeeCardRules::ReleasePendingCode()
{
    if (!m_pending)
        return;
    // Cleared before the counter is called, so that neither a second call nor a failure in
    // UndoLastNumber can return the same number twice.
    m_pending = false;
    counter().UndoLastNumber(EmployeeCounterCode, 0, QString::number(m_pendingCode), today());
}

void TEmployeeCardRules::AfterPost()
{
    // The user may have typed over the automatic code: with 58 pending and 100 posted, 58 goes
    // back. If they match, the number is used up.
    if (m_pending && m_employee.Codigo->AsInteger() != m_pendingCode)
        ReleasePendingCode();
    m_pending = false;
}

void TEmployeeCardRules::AfterCancel()
{
    // Does nothing when no code is pending, so cancelling the edit of an existing employee leaves
    // the counter alone.
    ReleasePendingCode();
}

// With several matches the lowest code is reported. A look-up that fails gives 0 as well.
int TEmployeeCardRules::OtherEmployeeWithTerminal(int terminalId, int code)
{
    if (!others().SelectWhere(QStringList {QStringLiteral("TerminalID"), QStringLiteral("Codigo")}, 1,
            QStringLiteral("Codigo"), QVariantList {terminalId, code},
            QStringList {QStringLiteral("="), QStringLiteral("<>")}))
        return 0;
    return others().IsEmpty() ? 0 : others().Codigo->AsInteger();
}

void TEmployeeCardRules::ValidateEmployee()
{
    const bool controlled = m_employee.ControlMarcajes->AsInteger() == 1;
    if (controlled && m_employee.TerminalID->IsNull())
        RaiseFieldError(m_employee.TerminalID, QStringLiteral("No puede quedarse sin rellenar."), m_employee.Codigo);
    if (controlled && inserting(m_employee) && m_employee.Horario->AsString().trimmed().isEmpty()) {
        TfwRuleNotes notes;
        notes.Warn(kMissingSchedule);
        AskNotes(Ask, notes);
    }
    // A null terminal number is not compared, so several employees may be without one.
    if (!m_employee.TerminalID->IsNull()) {
        if (const int other
            = OtherEmployeeWithTerminal(m_employee.TerminalID->AsInteger(), m_employee.Codigo->AsInteger()))
            RaiseStop(m_employee.TerminalID->DisplayLabel() + QStringLiteral(": Número Duplicado. El Empleado: ")
                + QString::number(other) + QStringLiteral(" tiene el mismo número"));
    }
    // Filled in after the checks, so a refused post leaves the alias as it was.
    if (m_employee.Alias->AsString().isEmpty())
        m_employee.Alias->setAsString(DefaultAlias(m_employee.Nombre->AsString(), m_employee.Apellido1->AsString()));
}

QString TEmployeeCardRules::DefaultAlias(const QString &nombre, const QString &apellido1)
{
    return nombre + u' ' + apellido1;
}

void TEmployeeCardRules::InstallFieldRules()
{
    // Blank text is stored as null, not as an empty string. The confirmation comes before the
    // value is set, so a number the user does not accept is not written to the field.
    m_employee.NIF->OnSetText = [this](dataset::Field &field, const QString &text) {
        if (text.trimmed().isEmpty()) {
            field.setValue(QVariant());
            return;
        }
        if (!m_employee.CheckNIF(text))
            ConfirmFieldOrAbort(&field, QStringLiteral("no reconocido"), 1);
        field.setAsString(text);
    };
    m_employee.Apellido1->OnChange = [this](dataset::Field &) {
        // An alias already there is kept, and the row is written only while it is being edited.
        if (m_employee.Alias->AsString().isEmpty() && m_employee.IsEditing())
            m_employee.Alias->setAsString(
                DefaultAlias(m_employee.Nombre->AsString(), m_employee.Apellido1->AsString()));
    };
}

void TEmployeeCardRules::ConfirmIban()
{
    const QString iban = m_employee.IBAN->AsString();
    if (!iban.isEmpty() && !IsValidIBAN(iban))
        ConfirmFieldOrAbort(m_employee.IBAN, QStringLiteral("Valor Incorrecto"), 1);
}

} // namespace talvo::hr
