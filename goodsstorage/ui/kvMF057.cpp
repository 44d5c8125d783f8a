#include "goodsstorage/ui/kvMF057.h"

#include <QDate>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::goodsstorage {

namespace {

const QString k057Movements = QStringLiteral("MFSMovimientos");
const QString k057Proceso = QStringLiteral("Proceso");

// The component of the master named `name` (its data set's name).
template<class Dc> Dc *masterComponent(QObject *master, const QString &name)
{
    if (!master)
        return nullptr;
    for (Dc *dc : master->findChildren<Dc *>(Qt::FindDirectChildrenOnly))
        if (dc->DataSet() && dc->DataSet()->Name() == name)
            return dc;
    return nullptr;
}

} // namespace

TkvMF057::TkvMF057(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvMF057::~TkvMF057() = default;

void TkvMF057::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Crear Orden Producción MFS"));
    HasFinishPage = true;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const TfwContext context = SessionContext();
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(
        TfwDataComponent::Create<TdcMFSMovimientos>(this, k057Movements, m_connection, context), k057Movements);
    design->Sources().Add(
        TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("MFSProductos"), m_connection, context));
    design->Sources().Add(
        TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context));
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Cliente", "Producto", "Almacen", "Partida", "Envase", "ProcesoSiguiente"})
            design->Cols().Add(k057Movements, QString::fromLatin1(f));
        for (const char *f : {"Cliente", "Producto", "Partida", "ProcesoSiguiente"})
            design->Filters().Add(k057Movements, QString::fromLatin1(f));
    }
    FinishOptions()
        ->Add(QStringLiteral("Proceso"), k057Proceso, TfwInputField::vtText)
        ->SetEditModule(QStringLiteral("TkvPR010"));
    ShowDetailButton = false;
}

void TkvMF057::SetOrder(TdcMFSOrdenesProduccionCab *header, TdcMFSOrdenesProduccionLin *lines)
{
    m_header = header;
    m_lines = lines;
}

void TkvMF057::BuildQuery()
{
    MFSBuildOrderStockQuery(*DesignMaker(), *RunMaker());
}

QList<TMFSStockRow> TkvMF057::SelectedRows() const
{
    QList<TMFSStockRow> rows;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return rows;
    const auto text = [q](const char *name) { return q->FieldByName(QLatin1String(name))->AsString(); };
    for (const QString &bookmark : Selection()->SelectionOrder()) {
        q->GotoBookmark(dataset::Bookmark::fromText(bookmark));
        rows << TMFSStockRow {q->FieldByName(QStringLiteral("Cliente"))->AsInteger(), text("ProcesoSiguiente"),
            text("ProcesoSiguienteDescripcion"), text("Producto"), text("Almacen"), text("Partida"), text("Envase"),
            q->FieldByName(kMFSStockUnitsColumn)->AsCurrency(), q->FieldByName(kMFSStockQuantityColumn)->AsCurrency()};
    }
    return rows;
}

QString TkvMF057::Proceso() const
{
    return FinishOptions()->ValueOf(k057Proceso).toString().trimmed();
}

void TkvMF057::BeforeFinishPage()
{
    const QList<TMFSStockRow> rows = SelectedRows();
    FinishOptions()->FindField(k057Proceso)->SetValue(rows.isEmpty() ? QString() : rows.first().ProcesoSiguiente);
}

void TkvMF057::ProcessSelected()
{
    if (!m_header || !m_lines)
        SetOrder(masterComponent<TdcMFSOrdenesProduccionCab>(Link()->Master, QStringLiteral("Cab")),
            masterComponent<TdcMFSOrdenesProduccionLin>(Link()->Master, QStringLiteral("Lin")));
    if (!m_header || !m_lines)
        return;
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando OP"));
        MFSFillNewOrder(*m_header, *m_lines, SelectedRows(), Proceso(), QDate::currentDate());
    }
    CloseModule();
}

} // namespace talvo::goodsstorage
