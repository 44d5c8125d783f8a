/*
 * Builds the operation-lines grid on one of two footings, chosen in mfOnCreate: with a card as
 * master it borrows the card's connection, header and lines; without one it opens its own and ties
 * the lines to the header. Either way a rules object works on the lines, and the form gives it a
 * window for questions and a test of the grid's focus. LoadData and NavigateRecord follow the same
 * choice, so loading and moving agree with the set-up.
 */
#include "workorders/ui/kvOT002O.h"

#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/OperationLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

TkvOT002O::TkvOT002O(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvOT002O::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lista"));
    // A null result means the stand-alone set-up, here and later in LoadData and NavigateRecord.
    m_card = TpcOT002Base::Of(Link()->Master.data());
    if (m_card) {
        // The card's document re-posts its header before every line change
        // and selects these lines when its header moves.
        m_connection = m_card->Connection();
        m_header = m_card->Header();
        m_lines = m_card->Operations();
        m_rules = new TOTOperationLines(this, *m_card, TOTOperationSettings::Of(kvRegistroEmpresaActiva()));
        SetSharedMaster(true);
    } else {
        m_connection = new TfwConnection(this);
        m_connection->Open();
        m_header = TfwDataComponent::Create<TdcOTOrdenCab>(
            this, QStringLiteral("OTOrdenCab"), m_connection, SessionContext());
        m_lines = TfwDataComponent::Create<TdcOTOrdenLin>(
            this, QStringLiteral("OTOrdenLin"), m_connection, SessionContext());
        m_lines->SetMasterDataSet(m_header->DataSet());
        // m_rules stays null until it is made just below, so a master change in between is passed
        // over.
        m_lines->OnMasterChange = [this](TfwDataComponent &) {
            if (m_rules)
                m_rules->SelectLines();
        };
        m_rules = new TOTOperationLines(this, m_header, m_lines, *m_connection, SessionContext(),
            TOTOperationSettings::Of(kvRegistroEmpresaActiva()));
    }
    m_rules->Ask = WindowAsk();
    // The focus may sit in a child of the grid, such as a cell's editor, so descendants count as
    // well; with no grid or no focused widget the answer is false.
    m_rules->GridFocused = [this] {
        const QWidget *focus = QApplication::focusWidget();
        return Grid() && focus && (focus == Grid() || Grid()->isAncestorOf(focus));
    };
    prepareFields();
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;TipoOperacion;TipoTarea;Cantidad;CantAFacturar;PrecioVenta;"
                                     "Importe;Tarea;ClienteAFacturar;GrupoContable"));
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetGridMode(0);
    SetEditMode(0);
}

void TkvOT002O::prepareFields()
{
    TdcOTOrdenLin &l = *m_lines;
    for (TfwDateTimeField *f : {l.FechaInicioOperacion, l.FechaFinOperacion}) {
        f->setDisplayFormat(QStringLiteral("dd-mm-yyyy hh:MM"));
        f->setEditMask(QStringLiteral("90/09/9900 99:99;1;_"));
    }
    // What product lines use is not offered in this grid.
    for (dataset::Field *f : QList<dataset::Field *> {l.UnidadesACargar, l.CantidadACargar, l.Atributo1, l.Atributo2,
             l.Atributo3, l.Atributo4, l.UnidadMedida, l.Almacen, l.CantPorEnvase, l.Unidades, l.DtoCantidad, l.IPV,
             l.CantPorUnidadMedida, l.PedidoCompra, l.CALUnidadesCargadas, l.CALUnidadesPendientes, l.CALCantCargada,
             l.CALCantPendiente})
        f->setVisible(false);
    // A field without an annex is left as it is, here and for Codigo below.
    if (TfwFieldAnnex *annex = FieldAnnexOf(l.TipoLinea))
        annex->EditRestriction = TfwEditRestriction::Never;
    if (TfwFieldAnnex *annex = FieldAnnexOf(l.Codigo))
        annex->EditModule = QStringLiteral("TkvOT030");
    l.Operario->OnChange = [this](dataset::Field &) {
        if (Grid())
            Grid()->viewport()->update();
    };
}

void TkvOT002O::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_card) {
        // The key is a list of class and number. A bare number converts to an empty list and
        // leaves the header unselected; items after the second are ignored. Selecting the lines is
        // left to OnMasterChange.
        const QVariantList key = Link()->KeyValue.toList();
        if (key.size() >= 2)
            m_header->SelectByPK(QVariantList {key.at(0), key.at(1)});
        return;
    }
    // The card may have opened its lines already; their selection is then kept instead of being
    // read again.
    if (!m_lines->Active())
        m_rules->SelectLines();
}

void TkvOT002O::NavigateRecord(int direction)
{
    // The card moves its whole document, the form's own header just itself; false from either ends
    // in a beep.
    const bool moved = m_card ? m_card->NavigateDocument(direction) : m_header->Navigate(direction);
    if (!moved)
        WarningBeep();
}

} // namespace talvo::workorders
