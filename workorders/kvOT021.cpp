/*
 * Keeps the rules of a file card and writes a sales delivery note when the file is sold.
 * installRules attaches the rules to dataset and field events, so moving, typing and saving set
 * them off without a direct call. A sale is checked twice: SellToCustomer checks and asks first,
 * then writeSale locks the file, reloads it and checks again inside the transaction. m_numbering
 * and m_selling quiet the handlers while the card itself writes the ID or Estado, and both have to
 * be lowered again on failure.
 */
#include "workorders/kvOT021.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "workorders/WorkshopLocks.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

const QString TpcOT021::EstadoQuestion = QStringLiteral("¿Confirma el cambio de estado de este expediente?");
const QString TpcOT021::SaleQuestion = QStringLiteral("¿Confirma la Venta?");
const QString TpcOT021::RequiredText = QStringLiteral("No puede quedarse sin rellenar.");

namespace {

const int kFileCounter = 41;

bool isSet(const Field *field)
{
    return !field->IsNull();
}

} // namespace

TpcOT021::TpcOT021(QObject *owner, TfwConnection *connection, const TFileCardEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context {.Company = m_env.Sales.Company, .User = m_env.User};
    m_file = TfwDataComponent::Create<TdcOTExpedientes>(this, QStringLiteral("OTExpedientes"), connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    // Comes last because the handlers are attached to the datasets and fields of the components
    // created above.
    installRules();
}

TpcOT021::~TpcOT021() = default;

QString TpcOT021::FileWord() const
{
    return WorkshopCaption(m_env.Settings);
}

void TpcOT021::installRules()
{
    DataSet *ds = m_file->DataSet();
    ds->setEvent(DataSetEvent::BeforePost, [this](DataSet &) { beforePost(); });
    // Keeps the customer in step with the file's current row. An empty dataset is looked up as
    // customer 0, without reading Cliente.
    const auto follow = [this](DataSet &) {
        const int cliente = m_file->IsEmpty() ? 0 : m_file->Cliente->AsInteger();
        m_customer->SelectByPK(cliente);
    };
    ds->setEvent(DataSetEvent::AfterScroll, follow);
    ds->setEvent(DataSetEvent::AfterOpen, follow);
    // Without the flag, a number written by AssignNumber would be taken for typed text, and
    // idChanged would go looking for an existing file.
    m_file->ID->OnChange = [this](Field &) {
        if (!m_numbering)
            idChanged();
    };
    m_file->Estado->OnValidate = [this](Field &) { estadoValidate(); };
    // A typed 0 becomes null. The IsNull test keeps a field that is already null from being
    // cleared again.
    m_file->Cliente->OnChange = [this](Field &f) {
        if (f.AsInteger() != 0)
            m_customer->SelectByPK(f.AsInteger());
        else if (!f.IsNull())
            f.Clear();
    };
    // The customer is shown, not edited, here.
    DataSet *customers = m_customer->DataSet();
    for (const DataSetEvent e : {DataSetEvent::BeforeInsert, DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        customers->setEvent(e, [](DataSet &) { Abort(); });
}

bool TpcOT021::SelectFile(const QString &id)
{
    return m_file->SelectByPK(id.trimmed().isEmpty() ? QVariant() : QVariant(id));
}

bool TpcOT021::CanAssignNumber() const
{
    return m_file->Active() && m_file->State() == DataSetState::Insert;
}

bool TpcOT021::CanSell() const
{
    // Estado 0 marks a sold file; it is the value writeSale stores.
    return m_file->Active() && !m_file->IsEmpty() && m_file->Estado->AsInteger() != 0;
}

void TpcOT021::AssignNumber()
{
    if (!CanAssignNumber())
        return;
    QString numero;
    m_counters->NextNumber(kFileCounter, 0, QDate::currentDate(), false, QString(), m_env.Sales.Company, numero);
    // The flag is lowered on an exception too, or IDs typed later would be ignored.
    m_numbering = true;
    try {
        m_file->ID->setValue(numero);
    } catch (...) {
        m_numbering = false;
        throw;
    }
    m_numbering = false;
}

void TpcOT021::beforePost()
{
    // A number is taken only for a new file saved with a blank ID; a typed ID is kept.
    if (m_file->State() == DataSetState::Insert && m_file->ID->AsString().trimmed().isEmpty())
        AssignNumber();
    if (!isSet(m_file->FechaFinGarantia))
        return;
    const QDateTime end = m_file->FechaFinGarantia->AsDateTime();
    // The warranty has to end after both dates: an end equal to the purchase is refused, one day
    // later passes. A date left empty isn't compared.
    for (const TfwDateTimeField *date : {m_file->FechaCompra, m_file->FechaMatriculacion}) {
        if (isSet(date) && end <= date->AsDateTime())
            RaiseFieldError(m_file->FechaFinGarantia,
                QStringLiteral("El valor de este campo no puede ser inferior o igual al campo %1")
                    .arg(date->DisplayName()),
                m_file->ID);
    }
}

void TpcOT021::idChanged()
{
    const DataSetState state = m_file->State();
    // Read before any Cancel, which gives up the typed value along with the other changes.
    const QString typed = m_file->ID->AsString().trimmed();
    if (state != DataSetState::Edit && !(state == DataSetState::Insert && !typed.isEmpty()))
        return;
    // A separate component does the lookup, so m_file keeps its row and state meanwhile. It is
    // created on first use and closed after each lookup.
    if (!m_second) {
        const TfwContext context {.Company = m_env.Sales.Company, .User = m_env.User};
        m_second = TfwDataComponent::Create<TdcOTExpedientes>(
            this, QStringLiteral("OTExpedientesNumero"), m_connection, context);
    }
    const bool exists = !typed.isEmpty() && m_second->SelectByPK(typed);
    m_second->Close();
    // In a saved file a typed ID is a search, not a renaming: pending changes are cancelled before
    // the card moves or reports the ID as unknown. During an insert an unknown ID stays as the new
    // file's own, while a known one drops the insert and opens that file.
    if (state == DataSetState::Edit) {
        m_file->Cancel();
        if (exists) {
            SelectFile(typed);
        } else {
            Tell(Ask, QStringLiteral("Numero Inexistente: ") + typed);
            if (FocusID)
                FocusID();
        }
    } else if (exists) {
        m_file->Cancel();
        SelectFile(typed);
    }
}

void TpcOT021::estadoValidate()
{
    // A sale has already asked its own question, and a file being inserted has no saved state to
    // change.
    if (m_selling || m_file->State() == DataSetState::Insert)
        return;
    if (!AskYes(Ask, EstadoQuestion))
        Abort();
}

void TpcOT021::checkSale(bool withQuestion)
{
    TdcOTExpedientes &f = *m_file;
    if (f.Estado->AsInteger() == 0)
        RaiseStop(FileWord() + QStringLiteral(" ya pertenece a un cliente"));
    if (f.Cliente->AsInteger() == 0)
        RaiseFieldError(f.Cliente, RequiredText, f.ID);
    if (!m_customer->SelectByPK(f.Cliente->AsInteger()))
        RaiseFieldError(f.Cliente, QStringLiteral("Cliente Inexistente"), f.ID);
    if (f.PrecioCoste->AsCurrency() == Currency())
        RaiseFieldError(f.PrecioCoste, RequiredText, f.ID);
    for (const Field *required : {static_cast<const Field *>(f.FechaVenta), static_cast<const Field *>(f.PrecioVenta),
             static_cast<const Field *>(f.FechaFinGarantia)})
        if (required->IsNull())
            RaiseFieldError(required, RequiredText, f.ID);
    // A filled Matricula needs its registration date; a blank one only asks the user. The second
    // pass comes with withQuestion false, so no dialog waits while the file is locked.
    if (m_env.Settings.OTTipo == 1) {
        if (!f.Matricula->AsString().trimmed().isEmpty()) {
            if (f.FechaMatriculacion->IsNull())
                RaiseFieldError(f.FechaMatriculacion, RequiredText, f.ID);
        } else if (withQuestion
            && !AskYes(Ask,
                QStringLiteral("No ha indicado ") + f.Matricula->DisplayName()
                    + QStringLiteral(" ¿Desea Continuar?"))) {
            Abort();
        }
    }
}

QString TpcOT021::SellToCustomer()
{
    if (!m_file->Active() || m_file->IsEmpty())
        return {};
    if (!AskYes(Ask, SaleQuestion))
        return {};
    try {
        // A refusal raised as Abort ends in an empty number; other exceptions go on to the caller.
        checkSale(true);
    } catch (const dataset::Abort &) {
        return {};
    }
    // Pending edits are saved first because writeSale reloads the row. This happens before the
    // transaction, so they stay saved if the sale then fails.
    if (m_file->IsEditing())
        m_file->Post();
    TfwTransaction transaction(*m_connection);
    QString numero;
    try {
        numero = writeSale();
        transaction.Commit();
    } catch (...) {
        // The failure may fall between Edit and Post in writeSale, so an open edit is dropped. If
        // m_selling stayed raised, later state changes would go through unasked.
        if (m_file->IsEditing())
            m_file->Cancel();
        m_selling = false;
        throw;
    }
    m_selling = false;
    SelectFile(m_file->ID->AsString());
    return numero;
}

QString TpcOT021::writeSale()
{
    TdcOTExpedientes &f = *m_file;
    const QString id = f.ID->AsString();
    // The file is held until the end: a second sale of it (waiting here)
    // finds it sold.
    const int estado = LockWorkshopFile(*m_connection, m_env.Sales.Company, id);
    if (estado <= 0)
        RaiseStop(FileWord() + QStringLiteral(" ya pertenece a un cliente"));
    // The checks again on the row as it is now.
    SelectFile(id);
    checkSale(false);

    QObject owner;
    sales::TpuAlbaranVenta builder(&owner, m_connection, m_env.Sales);
    sales::TdcAlbaranesVentasCab *header
        = builder.CreateHeader(1, f.Cliente->AsInteger(), f.FechaVenta->AsDateTime().date(), true);
    header->Post();
    const QString numero = header->Numero->AsString();
    // With only Descripcion filled in, three joining spaces are left at the end, and trimmed
    // removes them.
    const QString description = QString(f.Descripcion->AsString() + QLatin1Char(' ') + f.Marca->AsString()
        + QLatin1Char(' ') + f.Modelo->AsString() + QLatin1Char(' ') + f.Version->AsString())
                                    .trimmed();
    const Currency one = Currency::fromInt(1);
    sales::TdcAlbaranesVentasLin *line = builder.AddLine(QString(), QString(), QString(), QString(), description,
        header->Almacen->AsString(), one, one, one, f.PrecioVenta->AsCurrency(), Currency(), Currency(),
        f.PrecioCoste->AsCurrency(), m_env.Settings.TipoIVA);
    // Set before Post, so that the line is saved with the file's GrupoContable.
    line->GrupoContable->setValue(f.GrupoContable->Value());
    line->Post();

    // The header and main line are already posted here, so a throw leaves SellToCustomer without a
    // Commit halfway through the note.
    if (BeforeSaleTextLines)
        BeforeSaleTextLines();
    builder.AddTextLine(WorkshopLabelIdentifier(m_env.Settings) + QStringLiteral(": ") + id);
    if (!f.Color->AsString().trimmed().isEmpty())
        builder.AddTextLine(QStringLiteral("COLOR: ") + f.Color->AsString());
    if (!f.Matricula->AsString().trimmed().isEmpty())
        builder.AddTextLine(
            WorkshopLabelSecondIdentifier(m_env.Settings) + QStringLiteral(": ") + f.Matricula->AsString());

    // Raised so that estadoValidate doesn't ask again inside the transaction. Post still runs
    // beforePost, so a wrong warranty date stops the sale even here.
    m_selling = true;
    f.Edit();
    f.Estado->setAsInteger(0);
    f.VentaPropia->setAsInteger(1);
    f.Post();
    m_selling = false;
    return numero;
}

} // namespace talvo::workorders
