/*
 * Shows and edits the VAT lines of an invoice, with a common grid and one variant for each book.
 * Inserting, editing or deleting a line first reposts the header through the lines' component, and
 * SelectRows stands aside while that is under way. Lines are numbered before insertion and receive
 * the header's key when the new record appears. The variants run the common set-up and then
 * replace caption and columns; cells are painted here so that partial deductions stand out.
 */
#include "tax/ui/kvLDG561L.h"

#include <QPainter>
#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Details.h"

namespace talvo::tax {

namespace {

// Matched by position with InvoiceKey() and equals(): the three lists must keep the same length
// and order.
QVariantList keyFields()
{
    return {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")};
}
QVariantList equals()
{
    return {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
}

} // namespace

void TkvLDG561L::mfOnCreate()
{
    TkvLDGInvoiceGrid::mfOnCreate();
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(
        this, QStringLiteral("LDGFacturasIVA"), RowsConnection(), SessionContext());
    m_lines->SetMasterDataSet(Header()->DataSet());
    HookVatLineFields(*Header(), *m_lines);
    hookEvents();
    DataSets()->Add(m_lines->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetModuleCaption(QStringLiteral("Bases Factura"));
    SetDefaultColumns(QStringLiteral("PorcIVA;Base;CuotaIVA;PorcRE;CuotaRE"));
    TfwDBGrid *grid = Grid();
    // With default drawing off, the handler below is responsible for the text of the cells, so
    // drawCell has to draw it in every case.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
}

void TkvLDG561L::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        // The number is taken before the header is reposted and kept in m_nextLine for
        // OnNewRecord.
        m_nextLine = NextLineNumber(m_lines->Lin);
        m_lines->RepostMaster();
    });
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        m_lines->Ejercicio->setAsInteger(Header()->Ejercicio->AsInteger());
        m_lines->Libro->setAsInteger(Header()->Libro->AsInteger());
        m_lines->Numero->setAsInteger(Header()->Numero->AsInteger());
        m_lines->Lin->setAsInteger(m_nextLine);
    });
    const auto repost = [this](dataset::DataSet &) { m_lines->RepostMaster(); };
    ds->setEvent(E::BeforeEdit, repost);
    ds->setEvent(E::BeforeDelete, repost);
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { PostEditedHeader(); });
}

void TkvLDG561L::SelectRows()
{
    // Reposting the header can lead back here. Selecting at that moment would replace the rows
    // under the insert, edit or delete that started the repost.
    if (m_lines->Reposting())
        return;
    // A line in edit is posted before its rows are replaced, so the change is not dropped with
    // them.
    if (dataset::DataSet::isEditState(m_lines->State()))
        m_lines->Post();
    m_lines->SelectWhere(keyFields(), 0, QStringLiteral("Lin"), InvoiceKey(), equals());
}

void TkvLDG561L::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // A deductible share other than the whole quota is drawn in red.
    if (dataset::Field *field = grid.ColumnField(column); field && m_lines->Active() && !m_lines->IsEmpty()) {
        // The whole quota is VAT plus surcharge. With 21.00 and 5.20 it is 26.20, so a
        // CuotaDeducible of 26.20 keeps the normal colour and 13.10 turns red; PorcDeducible is
        // red when it is not exactly 100.
        const Currency quota = m_lines->CuotaIVA->AsCurrency() + m_lines->CuotaRE->AsCurrency();
        if ((field == m_lines->CuotaDeducible && m_lines->CuotaDeducible->AsCurrency() != quota)
            || (field == m_lines->PorcDeducible && m_lines->PorcDeducible->AsCurrency() != Currency::fromInt(100)))
            painter.setPen(Qt::red);
    }
    // Outside the condition, so that cells are also drawn when there is no line to compare.
    grid.DrawCellText(painter, rect, column);
}

void TkvLDG561LR::mfOnCreate()
{
    // The common set-up comes first, as it sets a general caption and columns that the next two
    // calls replace.
    TkvLDG561L::mfOnCreate();
    SetModuleCaption(QStringLiteral("Bases Factura Recibida"));
    SetDefaultColumns(QStringLiteral("PorcIVA;Base;CuotaIVA;CuotaDeducible;PorcDeducible;"));
}

void TkvLDG561LE::mfOnCreate()
{
    // Must come first: Lines() is null until the common set-up has created the component, and the
    // restrictions below are set on its fields.
    TkvLDG561L::mfOnCreate();
    SetModuleCaption(QStringLiteral("Bases Factura Emitida"));
    SetDefaultColumns(QStringLiteral("PorcIVA;Base;CuotaIVA;PorcRE;CuotaRE;TipoBase;"));
    // Issued invoices deduct nothing: the component keeps them at zero.
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(Lines()->CuotaDeducible), static_cast<dataset::Field *>(Lines()->PorcDeducible)})
        if (TfwFieldAnnex *annex = FieldAnnexOf(f))
            annex->EditRestriction = TfwEditRestriction::Never;
}

} // namespace talvo::tax
