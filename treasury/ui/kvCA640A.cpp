/*
 * Lets the user pick bills from a query that can be redesigned, and hands the chosen ones back by
 * their Numero. Creation opens a connection and registers the bills source with the design maker;
 * SetWizard then fixes the side, the offer and the card class. BuildQuery combines the design with
 * the offer's filters into the run maker, whose query the selection and detail methods read.
 */
#include "treasury/ui/kvCA640A.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kCA640Bills = QStringLiteral("Efectos");

} // namespace

TkvBillWizardBase::TkvBillWizardBase(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvBillWizardBase::mfOnCreate()
{
    // Both makers and the bills component share this connection, so it is opened before any of
    // them receives it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kCA640Bills, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_bills, kCA640Bills);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one: due date and amount next to the
    // document, where the window's width shows them.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Documento", "FechaVto", "ImportePdte", "Cuenta", "Nombre", "TipoEfecto"})
            DesignMaker()->Cols().Add(kCA640Bills, QString::fromLatin1(f));
        for (const char *f : {"Cuenta", "FechaVto", "ImportePdte", "TipoEfecto"})
            DesignMaker()->Filters().Add(kCA640Bills, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kCA640Bills, QStringLiteral("FechaVto"));
    }
}

// Needs m_bills, so the base mfOnCreate must have run first.
void TkvBillWizardBase::SetWizard(int side, BillOffer offer, const QString &cardClass, const QString &caption)
{
    m_bills->SetCartera(side);
    m_offer = offer;
    m_cardClass = cardClass;
    SetModuleCaption(caption);
}

void TkvBillWizardBase::BuildQuery()
{
    // The run maker is cleared and refilled on each call, so filters and columns from an earlier
    // run do not pile up.
    TfwQueryMaker *run = RunMaker();
    run->Clear();
    run->Sources().Add(m_bills, kCA640Bills);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // The offer's and the fixed filters go to the run maker alone, leaving the user's design
    // without them.
    for (const BillFilter &filter : BillOfferFilters(m_offer) + m_fixed)
        run->Filters().Add(kCA640Bills, filter.field)->Expression = filter.expression;
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // GetSelectedBill and ShowDetail read Numero from the result, so it is added when the design
    // leaves it out.
    if (!run->Cols().Find(kCA640Bills, QStringLiteral("Numero")))
        run->Cols().Add(kCA640Bills, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_bills);
    run->Prepare();
    run->Open();
}

int TkvBillWizardBase::GetSelectedCount() const
{
    return Selection()->Count();
}

// Moves the run query's cursor to the bookmarked row; index must lie between 0 and
// GetSelectedCount() - 1.
int TkvBillWizardBase::GetSelectedBill(int index)
{
    TfwQuery *q = RunMaker()->GetQuery();
    q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(index)));
    return q->FieldByName(QStringLiteral("Numero"))->AsInteger();
}

void TkvBillWizardBase::ProcessSelected()
{
    // Nothing is done to the bills here: a modal caller gets mrOk and can then read the selection.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void TkvBillWizardBase::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    // Without a current row there is no Numero to open the card on.
    if (!q->Active() || q->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(m_cardClass);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = q->FieldByName(QStringLiteral("Numero"))->AsInteger();
    card->ShowModule();
}

void TkvCA640A::mfOnCreate()
{
    TkvBillWizardBase::mfOnCreate();
    SetWizard(0, BillOffer::Collections, QStringLiteral("TkvCA601"), QStringLiteral("Seleccionar Efectos a Cobrar"));
}

} // namespace talvo
