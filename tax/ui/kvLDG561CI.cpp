/*
 * Shows and edits the cash-basis lines of the header's invoice, with shared rule functions
 * deciding what may change. The data set's events carry each line through its life: check and
 * number it before insertion, give it the invoice key, check it again before posting.
 */
#include "tax/ui/kvLDG561CI.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/data/fwDBUtils.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Details.h"

namespace talvo::tax {

void TkvLDG561CI::mfOnCreate()
{
    TkvLDGInvoiceGrid::mfOnCreate();
    m_cash = TfwDataComponent::Create<TdcLDGFacturasIVACaja>(
        this, QStringLiteral("LDGFacturasIVACaja"), RowsConnection(), SessionContext());
    m_cash->SetMasterDataSet(Header()->DataSet());
    HookCashLineFields(*Header(), *m_cash);
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_cash->DataSet();
    // The check comes first, so a refused insert takes no number. The number is worked out while
    // the cursor is still on the existing lines and waits in m_nextLine until OnNewRecord writes
    // it.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        CheckCashLineChange(*Header(), *m_cash, false);
        m_nextLine = NextLineNumber(m_cash->Lin);
    });
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        // A new line takes the header's full key; without it the line would fall outside the
        // filter of SelectRows.
        m_cash->Ejercicio->setAsInteger(Header()->Ejercicio->AsInteger());
        m_cash->Libro->setAsInteger(Header()->Libro->AsInteger());
        m_cash->Numero->setAsInteger(Header()->Numero->AsInteger());
        m_cash->Lin->setAsInteger(m_nextLine);
    });
    // The true flag marks a change to a line that already exists, against false for an insertion.
    const auto existing = [this](dataset::DataSet &) { CheckCashLineChange(*Header(), *m_cash, true); };
    ds->setEvent(E::BeforeEdit, existing);
    ds->setEvent(E::BeforeDelete, existing);
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        // The header goes first, so that the line is checked against posted invoice values.
        PostEditedHeader();
        CheckCashLineBeforePost(*Header(), *m_cash);
    });
    DataSets()->Add(ds);
    SetGridDataSet(ds);
    SetModuleCaption(QStringLiteral("IVA Caja"));
    SetDefaultColumns(QStringLiteral("Fecha;Importe;Base;IVA;Medio;IBAN;Comentario;"));
}

void TkvLDG561CI::SelectRows()
{
    // Selecting replaces the rows, so a line still being edited is posted first; this runs the
    // BeforePost checks above.
    if (dataset::DataSet::isEditState(m_cash->State()))
        m_cash->Post();
    m_cash->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")},
        0, QStringLiteral("Lin"), InvoiceKey(),
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    // The label depends on the book, collections or payments, so it is set again with each
    // selection.
    m_cash->Importe->setDisplayLabel(CashAmountLabel(Header()->IssuedBook() == 1));
}

} // namespace talvo::tax
