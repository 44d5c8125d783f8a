/*
 * Keeps the lines of a production order in step with its header and passes data-set and field
 * events to the hooks of the derived class. The constructor creates the line, product, stock and
 * period components, links the lines to the header and wires the events. A header change then
 * selects the lines again, unless the header is only being re-posted for a line change. The
 * handlers call pure virtual methods, so none may fire until the derived object is built.
 */
#include "manufacturing/ProductionLines.h"

#include <QScopedValueRollback>

#include "framework/data/fwFields.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/StockQueries.h"
#include "stock/kvStock.h"

namespace talvo {

template<class TLines>
TProductionLines<TLines>::TProductionLines(QObject *owner, TdcOrdenesProduccionCab *header,
    const TProductionRights &rights, const std::function<TLines *(QObject *)> &makeLines, const QString &productsName)
    : QObject(owner)
    , m_header(header)
    , m_rights(rights)
{
    m_lines = makeLines(this);
    m_products = header->CreateCompanion<TdcProductos>(this, productsName);
    m_stock = new TkvStock(this, header->Connection(), header->Company());
    m_period = new TkvPeriodoProtegidoAlmacen2(this, header->Connection());
    // Linked before OnMasterChange is assigned, so a change signalled while linking cannot reach
    // the pure virtual SelectLines from this constructor.
    m_lines->SetMasterDataSet(header->DataSet());
    // A header re-posted for a line change (of this grid or another one on
    // the same header, which marks the header meanwhile) keeps the lines.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting && !m_lines->Reposting() && m_header->DataSet()->Tag() != 1)
            SelectLines();
    };
    installEvents();
}

template<class TLines> TProductionLines<TLines>::~TProductionLines() = default;

template<class TLines> TkvBuscarPorEAN *TProductionLines<TLines>::barcodes()
{
    // Created on first use and kept for later calls.
    if (!m_barcodes)
        m_barcodes = new TkvBuscarPorEAN(this, m_lines->Connection(), m_lines->Company());
    return m_barcodes;
}

template<class TLines> bool TProductionLines<TLines>::selectOrderLines()
{
    if (!m_header->Active())
        return false;
    // A hidden order still runs the selection, with two blanks as its number, so the lines of the
    // order shown before are replaced. It also returns true: false tells the caller only that the
    // header is closed.
    const bool hidden = m_header->AccesoRestringido->AsInteger() == 1 && !m_rights.AccesoAreasRestingidas;
    const QString numero = hidden ? QStringLiteral("  ") : m_header->Numero->AsString();
    m_lines->SelectWhere(
        m_lines->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    if (hidden)
        Tell(Ask, QStringLiteral("Acceso Restringido a esta O.P."), TfwRuleLook::Information);
    return true;
}

template<class TLines> void TProductionLines<TLines>::repostHeader()
{
    // The rollback restores the flag's earlier value even if the re-post throws; a flag left set
    // would stop later header changes from selecting lines.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_lines->RepostMaster();
}

template<class TLines> void TProductionLines<TLines>::rememberStock(Currency quantity)
{
    TLines &l = *m_lines;
    m_stock->SetPrevious(l.Producto->AsString(), l.Almacen->AsString(), l.NumeroSerie->AsString(),
        l.Atributo1->AsString(), l.Atributo2->AsString(), l.Atributo3->AsString(), l.FechaCaducidad->AsDate(),
        quantity);
}

template<class TLines> void TProductionLines<TLines>::walkLines(const std::function<void()> &step)
{
    m_lines->DisableControls();
    // The destructor turns the controls back on even when a step throws. The cursor is not put
    // back: a full walk ends past the last line.
    struct Enable {
        TLines *lines;
        ~Enable() { lines->EnableControls(); }
    } enable {m_lines};
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        step();
}

template<class TLines>
void TProductionLines<TLines>::setPreparation(
    bool value, const QStringList &locked, const std::function<void()> &windowLocks)
{
    m_preparation = value;
    // Switching the mode off only clears the flag; edit restrictions set earlier stay on the
    // fields.
    if (!value)
        return;
    for (const QString &name : locked)
        if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->DataSet()->FindField(name)))
            annex->EditRestriction = TfwEditRestriction::Never;
    if (windowLocks)
        windowLocks();
}

template<class TLines> void TProductionLines<TLines>::installEvents()
{
    using dataset::DataSetEvent;
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { beforeInsert(); });
    m_lines->OnNewRecord = [this](TfwDataComponent &) { newRecord(); };
    // A new line has no earlier stock, so what was remembered for another line must not be counted
    // for it.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) { m_stock->ClearPrevious(); });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { beforeEdit(); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) { afterEdit(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { beforeDelete(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });

    TLines &l = *m_lines;
    l.Producto->OnSetText = [this](dataset::Field &, const QString &text) { EnterProductText(text); };
    // A blank product passes and leaves m_products on its previous record. Otherwise the product
    // has to be selected first, because the check of its use in documents works on the selected
    // record.
    l.Producto->OnValidate = [this](dataset::Field &field) {
        if (field.AsString().trimmed().isEmpty())
            return;
        m_products->SelectByPKOrRaise(field.AsString());
        m_products->CheckUseInDocument();
    };
    l.Producto->OnChange = [this](dataset::Field &) { productChanged(); };
    l.Almacen->OnValidate = [this](dataset::Field &field) { m_stock->CheckWarehouseActive(field.AsString(), true); };
}

// The member definitions live in this file, so another line type needs its own instantiation here
// or its users will not link.
template class TProductionLines<TdcOrdenesProduccionCon>;
template class TProductionLines<TdcOrdenesProduccionEnt>;

} // namespace talvo
