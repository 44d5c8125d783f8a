/*
 * Builds the search conditions of the operation finder, holds sample rows for the small workshop
 * tables, and keeps the code on an operation card in step with its number counter. Attach hooks
 * the card's data set: a new row without a code gets a number before the post, the counter is
 * settled after it, and a cancel gives the number back. Text typed in Codigo goes to CodeTyped,
 * which keeps it or moves the card to another row. While m_moving is set, changes that the class
 * itself makes to Codigo are not taken as typing.
 */
#include "workorders/OperationCatalog.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwFindRules.h"
#include "hr/dmPersonal.h"
#include "masterdata/MasterCardRules.h"
#include "masterdata/ReferenceRows.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

QVariantList pair(const char *code, const char *description)
{
    return {QString::fromUtf8(code), QString::fromUtf8(description)};
}

// Rows whose code and description are the same text.
TReferenceRows sameTwice(const char *codeField, const char *textField, std::initializer_list<const char *> values)
{
    TReferenceRows rows {{QLatin1String(codeField), QLatin1String(textField)}, {}};
    for (const char *v : values)
        rows.rows << pair(v, v);
    return rows;
}

} // namespace

QString OperationSearchCondition(const QString &typed)
{
    return TypedSearchCondition(
        {{QStringLiteral("OTOperaciones.Codigo")}, {QStringLiteral("OTOperaciones.Descripcion")}}, typed, true);
}

QString OperationKeyCondition(const QString &key)
{
    const QString code = key.trimmed();
    if (code.isEmpty())
        return QStringLiteral("1 = 0");
    // A quote in the key is doubled so that it stays inside the SQL literal: the key A'1 gives
    // OTOperaciones.Codigo = 'A''1'.
    QString literal = code;
    literal.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("OTOperaciones.Codigo = '") + literal + u'\'';
}

const TReferenceRows &SampleOperationTypes()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TReferenceRows rows {{QStringLiteral("Codigo"), QStringLiteral("Descripcion")},
        {pair("CyP", "CHAPA Y PINTURA"), pair("MEC", "MECANICA"), pair("ELE", "ELECTRICIDAD")}};
    return rows;
}

const TReferenceRows &SampleTaskTypes()
{
    // The arguments must follow the column order Grupo, PedirOT, Facturacion. The last one decides
    // who pays on an operation line: "G" carries 1 and bills the header's ClienteGarantia, "I"
    // carries 2 and bills its CodigoClienteInterno.
    const auto row = [](const char *code, const char *text, int group, int askOrder, int billing) {
        return QVariantList {QString::fromUtf8(code), QString::fromUtf8(text), group, askOrder, billing};
    };
    static const TReferenceRows rows {{QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Grupo"),
                                          QStringLiteral("PedirOT"), QStringLiteral("Facturacion")},
        {row("B", "Baja", 1, 0, 0), row("C", "Cliente", 0, 1, 0), row("F", "Formación", 1, 0, 2),
            row("G", "Garantia", 0, 1, 1), row("I", "Interna", 0, 1, 2), row("P", "Producción", 0, 1, 2),
            row("T", "Taller", 1, 0, 2)}};
    return rows;
}

const TReferenceRows &SampleWorkOrderTypes()
{
    static const TReferenceRows rows
        = sameTwice("Codigo", "Nombre", {"Garantia", "Normal", "Peritaje", "Preentrega", "Reacondic."});
    return rows;
}

const TReferenceRows &SampleFileTypes()
{
    static const TReferenceRows rows
        = sameTwice("Codigo", "Descripcion", {"Ordenador", "Máquina", "Moto", "Auto", "Otros"});
    return rows;
}

const TReferenceRows &SampleFileSituations()
{
    static const TReferenceRows rows = sameTwice("Codigo", "Descripcion", {"En Producción", "Fuera Producción"});
    return rows;
}

void LoadSampleTariffs(TdcOTOperacionesTarifas &tariffs, const QString &centre)
{
    const TfwHourglass hourglass;
    const int company = tariffs.Company();
    // Parent of the temporary types component, which is destroyed with it on return or on an
    // exception.
    QObject owner;
    auto *types = TfwDataComponent::Create<TdcOTOperacionesTipos>(
        &owner, QStringLiteral("dcSampleTypes"), tariffs.Connection(), TfwContext {.Company = company});
    types->SelectAll(company);
    if (types->IsEmpty())
        AppendReferenceRows(*types, SampleOperationTypes(), company);
    TReferenceRows rows {
        {QStringLiteral("Centro"), QStringLiteral("Tipo"), QStringLiteral("Precio"), QStringLiteral("Coste")}, {}};
    // With centre "01" this gives three rows: 01/CyP, 01/MEC and 01/ELE, each at 40 and 20.
    for (const QVariantList &type : SampleOperationTypes().rows)
        rows.rows << QVariantList {centre, type.value(0), QVariant::fromValue(Currency::fromInt(40)),
            QVariant::fromValue(Currency::fromInt(20))};
    AppendReferenceRows(tariffs, rows, company);
}

void CheckEmployeeExists(hr::TdcRHEmpleados &employees, int company, int code)
{
    employees.SelectByPKInCompanyOrRaise(company, code);
}

// ---- TOTOperationCodes

TOTOperationCodes::TOTOperationCodes(
    QObject *owner, TdcOTOperaciones *operations, int company, std::function<QDate()> today)
    : QObject(owner)
    , m_operations(operations)
    , m_company(company)
    , m_today(std::move(today))
{
}

TOTOperationCodes::~TOTOperationCodes() = default;

QString TOTOperationCodes::UnknownCodeText(const QString &code)
{
    return QStringLiteral("Numero Inexistente: ") + code;
}

TMasterCodeCounter *TOTOperationCodes::counter()
{
    // Created on first use. The other methods test m_counter instead of calling counter(), so a
    // card that never took a number has nothing to settle or give back.
    if (!m_counter)
        m_counter = new TMasterCodeCounter(this, m_operations->Connection(), m_company, QStringLiteral("OTOperaciones"),
            OperationCounterCode, m_today, true);
    return m_counter;
}

bool TOTOperationCodes::CodeTaken() const
{
    return m_counter && m_counter->Pending();
}

QString TOTOperationCodes::TakenCode() const
{
    return CodeTaken() ? QString::number(m_counter->PendingNumber()) : QString();
}

bool TOTOperationCodes::CodeExists(const QString &code)
{
    // The check runs on a component of its own, because a select on m_operations would move the
    // card off its row.
    if (!m_probe)
        m_probe = TfwDataComponent::Create<TdcOTOperaciones>(this, QStringLiteral("dcOTOperacionesProbe"),
            m_operations->Connection(), TfwContext {.Company = m_company});
    return m_probe->SelectByPKInCompany(m_company, code) && !m_probe->IsEmpty();
}

void TOTOperationCodes::Attach(const TfwAsk &ask)
{
    m_ask = ask;
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_operations->DataSet();
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        if (m_operations->State() == dataset::DataSetState::Insert
            && m_operations->Codigo->AsString().trimmed().isEmpty())
            AssignNextCode();
    });
    // The code passed is the one really saved, which may differ from the number taken: if 57 was
    // taken and "X9" is saved, 57 goes back.
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) {
        if (m_counter)
            m_counter->Settle(m_operations->Codigo->AsString());
    });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { ReturnCode(); });
    m_operations->Codigo->OnChange = [this](dataset::Field &f) {
        if (!m_moving)
            CodeTyped(f.AsString().trimmed());
    };
}

void TOTOperationCodes::AssignNextCode()
{
    // In Edit nothing is taken, so an existing operation is not renumbered.
    const dataset::DataSetState state = m_operations->State();
    if (state != dataset::DataSetState::Browse && state != dataset::DataSetState::Insert)
        return;
    const TfwHourglass hourglass;
    const int number = counter()->Take();
    // Must be set before the write below. Otherwise OnChange would pass the number to CodeTyped as
    // if the user had typed it.
    const QScopedValueRollback<bool> moving(m_moving, true);
    m_operations->Codigo->setAsString(QString::number(number));
}

void TOTOperationCodes::ReturnCode()
{
    if (m_counter)
        m_counter->GiveBack();
}

void TOTOperationCodes::select(const QString &code)
{
    m_operations->SelectByPKInCompany(m_company, code);
}

TOTOperationCodes::TTyped TOTOperationCodes::CodeTyped(const QString &code)
{
    // Held for the whole method, so a change of Codigo caused by Cancel or select does not enter
    // here again.
    const QScopedValueRollback<bool> moving(m_moving, true);
    switch (m_operations->State()) {
    case dataset::DataSetState::Edit:
        // An existing operation's code is never changed here: the code
        // typed moves to its operation.
        m_operations->Cancel();
        // The row's unsaved edits are already cancelled here, whether the code exists or not.
        // `code` must not refer to the field's own text, which Cancel restores; OnChange passes a
        // trimmed copy.
        if (CodeExists(code)) {
            select(code);
            return TTyped::MovedTo;
        }
        Tell(m_ask, UnknownCodeText(code));
        if (OnUnknownCode)
            OnUnknownCode();
        return TTyped::Unknown;
    case dataset::DataSetState::Insert:
        // A blank code is accepted for now; the BeforePost handler fills it with the next number.
        if (code.isEmpty())
            return TTyped::Nothing;
        if (CodeExists(code)) {
            // Cancelling the new row gives its number back.
            m_operations->Cancel();
            select(code);
            return TTyped::MovedTo;
        }
        // A free code stays as the new operation's own. A number taken earlier remains pending
        // until the post or the cancel.
        return TTyped::Kept;
    default:
        return TTyped::Nothing;
    }
}

} // namespace talvo::workorders
