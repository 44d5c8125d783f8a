/*
 * Lists and edits the bills of the invoice held by the header, leaving amounts, accounts and edit
 * checks to a TInvoiceBillProposer. The data set's events drive it: the header is posted before a
 * bill is inserted or posted, the proposer fills the new record, and it is told once the bill is
 * stored. SelectRows turns the invoice key into a filter on the bills, and OpenBill selects again
 * after the bill's card closes, since the card may have changed the rows.
 */
#include "tax/ui/kvLDG561C.h"

#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Details.h"
#include "treasury/dmEfectos.h"

namespace talvo::tax {

TkvLDG561C::TkvLDG561C(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGInvoiceGrid(owner, embedded, master)
{
}

TkvLDG561C::~TkvLDG561C() = default;

void TkvLDG561C::mfOnCreate()
{
    TkvLDGInvoiceGrid::mfOnCreate();
    // The bills and accounts have a connection of their own.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, SessionContext());
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), m_connection, SessionContext());
    // Needs the header and the bills to exist, and must itself exist before an event below can
    // fire, as the handlers use it unchecked.
    m_proposer = std::make_unique<TInvoiceBillProposer>(*Header(), *m_bills, *m_connection);
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_bills->DataSet();
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) { PostEditedHeader(); });
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { m_proposer->FillNewBill(); });
    // Finds the component through the data set's parent, so one handler serves both edit and
    // delete. Were the parent of another type, the check would be skipped.
    const auto editable = [](dataset::DataSet &ds) {
        if (auto *bills = qobject_cast<TdcEfectos *>(ds.parent()))
            TInvoiceBillProposer::CheckBillEditable(*bills);
    };
    ds->setEvent(E::BeforeEdit, editable);
    ds->setEvent(E::BeforeDelete, editable);
    // Repeated here although BeforeInsert does the same: editing an existing bill does not pass
    // through BeforeInsert, and the header may have been changed since.
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { PostEditedHeader(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { m_proposer->BillPosted(); });
    m_bills->Cuenta->OnChange = [this](dataset::Field &) { m_proposer->CopyAccount(*m_accounts); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_bills->CALEstado))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenBill(); };
    DataSets()->Add(ds);
    SetGridDataSet(ds);
    SetModuleCaption(QStringLiteral("Efectos"));
    SetDefaultColumns(QStringLiteral("FechaVto;ImportePdte;TipoEfecto;Banco;CALEstado;Documento;FechaFra"));
}

void TkvLDG561C::SelectRows()
{
    const QVariantList key = InvoiceKey();
    // The side replaces the book in the filter, with the values the other way round: issued book 1
    // is side 0, received is side 1. Invoice {2024, 1, 57} thus selects Cartera 0, year 2024,
    // number 57, and key position 1 goes unused.
    const int side = Header()->IssuedBook() == 1 ? 0 : 1;
    m_bills->SetCartera(side);
    m_bills->SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("FraContableEjercicio"),
                             QStringLiteral("FraContableNumero")},
        0, QStringLiteral("FechaVto"), QVariantList {side, key.at(0), key.at(2)},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

void TkvLDG561C::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (ds == m_bills->DataSet())
        text = QStringLiteral("¿Borrar Efecto?");
}

void TkvLDG561C::OpenBill()
{
    if (!m_bills->Active() || m_bills->IsEmpty())
        return;
    SaveChanges();
    // Read before the card opens, because SelectRows replaces the rows and the cursor loses its
    // place; the number then brings it back to the same bill.
    const int number = m_bills->Numero->AsInteger();
    // Side 1, the payables, opens TkvCA401; any other value opens TkvCA601.
    TfwModuleForm *card
        = CreateModule(m_bills->Cartera->AsInteger() == 1 ? QStringLiteral("TkvCA401") : QStringLiteral("TkvCA601"));
    ShowModuleModalOwned(card, [&] { card->Link()->KeyValue = m_bills->GetPKValues(); });
    SelectRows();
    m_bills->LocateByPK(number);
}

} // namespace talvo::tax
