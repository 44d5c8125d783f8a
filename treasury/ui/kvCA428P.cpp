/*
 * Edits a private in-memory copy of the periodic list in a grid. mfOnCreate makes the empty list,
 * Bind fills it and hooks the editing rules, and the opener reads the result back through List().
 * The source passed to Bind is only read, so Bind has to come after creation and before the window
 * is shown.
 */
#include "treasury/ui/kvCA428P.h"

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "treasury/kvCA428P.h"

namespace talvo::treasury {

TkvCA428P::TkvCA428P(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvCA428P::~TkvCA428P() = default;

void TkvCA428P::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Pagos / Cobros Periódicos"));
    m_list = TfwMemoryDataComponent::Create<TdcPeriodicos>(this, QStringLiteral("Periodicos"));
    m_list->SetCompany(CurrentCompany);
    m_list->EmptyTable();
    DataSets()->Add(m_list->DataSet());
    SetGridDataSet(m_list->DataSet());
    SetMainDataSet(m_list->DataSet());
    SetDefaultColumns(QStringLiteral("Tipo;Cuenta;Descripcion;Liquidacion;Fecha;PagoCobro;Importe;"));
    QMenu *acciones = AddMenu(QStringLiteral("Acciones"));
    AddAction(QStringLiteral("Restablecer Cuentas por Defecto"), acciones, 0, -1, QStringLiteral("actRestablecer"),
        QString(), [this](QAction *) { ResetDefaultAccounts(); });
}

void TkvCA428P::Bind(TdcPeriodicos *source)
{
    if (!source)
        return;
    // A second Bind replaces the rows instead of adding to them.
    m_list->EmptyTable();
    m_list->CopyRowsFrom(*source);
    dataset::DataSet *ds = m_list->DataSet();
    // Hooked after the copy, so the rows of a first Bind pass neither these defaults nor the check
    // before posting.
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        m_list->Tipo->setAsInteger(TdcPeriodicos::tpImporteFijo);
        m_list->Liquidacion->setAsInteger(TdcPeriodicos::lqNinguna);
        m_list->PagoCobro->setAsInteger(TdcPeriodicos::pcNinguno);
    });
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // A row without an error has a null field and is posted; otherwise the raised error keeps
        // the row from being stored.
        const TPeriodicRowError error = CheckPeriodicRow(*m_list);
        if (error.field)
            RaiseFieldError(error.field, error.message, m_list->Cuenta);
    });
    // An account that does not exist is no error: the description stays empty.
    m_list->Cuenta->OnChange = [this](dataset::Field &field) {
        m_list->Descripcion->setAsString(m_list->AccountTitle(field.AsString().trimmed()));
        // The amount is worked out again for the new account, as it is when Tipo changes.
        m_list->ComputeAmount();
    };
    if (auto *annexed = dynamic_cast<TfwAnnexedField *>(m_list->Cuenta))
        annexed->GetAnnex()->LookupListClassName = QStringLiteral("TkvLDG512D");
    m_list->Liquidacion->OnChange = [this](dataset::Field &) {
        // The old date belonged to the previous choice. With lqNinguna it stays empty; with
        // another value ComputeDate is called.
        m_list->Fecha->Clear();
        if (m_list->Liquidacion->AsInteger() != TdcPeriodicos::lqNinguna)
            m_list->ComputeDate();
    };
    m_list->Tipo->OnChange = [this](dataset::Field &) { m_list->ComputeAmount(); };
    ds->First();
}

void TkvCA428P::ResetDefaultAccounts()
{
    if (m_list->RecordCount() == 0)
        return;
    // Declining the question leaves the rows as they are.
    if (ConfirmYes(QStringLiteral("¿Desea restablecer las cuentas por defecto?"), QString(), 1))
        m_list->ResetDefaults();
}

} // namespace talvo::treasury
