#include "goodsstorage/ui/kvMF084.h"

#include <QPointer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF081.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::goodsstorage {

namespace {

const QString k084Periods = QStringLiteral("MFSHistoricoPermanencia");
const QString k084Fecha = QStringLiteral("Fecha");
const QString k084Serie = QStringLiteral("Serie");

} // namespace

void ShowLotStoragePeriods(const TMFSLot &lot)
{
    QPointer<TkvMF081> periods;
    CreateModuleOfClass<TkvMF081>(QStringLiteral("TkvMF081"), periods);
    ShowModuleModalOwned(
        periods,
        [&periods, &lot] {
            periods->OpenHistory(lot.Cliente, lot.Producto, lot.Partida, lot.Envase, lot.Unidades, lot.Cantidad);
        },
        [](int) {});
}

// ---- TkvMF084

TkvMF084::TkvMF084(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvMF084::~TkvMF084() = default;

void TkvMF084::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Facturar Permanencias MFS"));
    HasFinishPage = true;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const TfwContext context = SessionContext();
    auto *periods = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(this, k084Periods, m_connection, context);
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(periods, k084Periods);
    design->Sources().Add(
        TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("MFSProductos"), m_connection, context));
    design->Sources().Add(
        TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context));
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (design->Cols().Count() == 0) {
        for (const char *f :
            {"Cliente", "Producto", "Partida", "Envase", "DesdeFecha", "HastaFecha", "Cantidad", "Importe"})
            design->Cols().Add(k084Periods, QString::fromLatin1(f));
        for (const char *f : {"Cliente", "Producto", "DesdeFecha", "HastaFecha"})
            design->Filters().Add(k084Periods, QString::fromLatin1(f));
        design->Order().Add(k084Periods, QStringLiteral("Cliente"));
    }
    m_billing = new TpuMFSFacturarPermanencias(
        this, m_connection, sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    m_list = TfwMemoryDataComponent::Create<TDSMFSListaAlbaranes>(this, QStringLiteral("ListaAlbaranes"));
    FinishOptions()->Add(QStringLiteral("Fecha"), k084Fecha, TfwInputField::vtDate)->SetValue(QDate::currentDate());
    TfwInputField *serie = FinishOptions()->Add(QStringLiteral("Serie"), k084Serie, TfwInputField::vtList);
    FillSeriesLetters(&serie->GetItems());
    serie->SetValue(1);
}

void TkvMF084::UserValuesRestored()
{
    FinishOptions()->FindField(k084Fecha)->SetValue(QDate::currentDate());
}

QDate TkvMF084::BillingDate() const
{
    return FinishOptionDate(k084Fecha);
}

int TkvMF084::BillingSeries() const
{
    return FinishOptions()->ValueOf(k084Serie).toInt();
}

void TkvMF084::BuildQuery()
{
    MFSBuildPendingPeriodsQuery(*DesignMaker(), *RunMaker());
}

QList<TMFSPeriodKey> TkvMF084::SelectedPeriods() const
{
    QList<TMFSPeriodKey> keys;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return keys;
    for (const QString &bookmark : Selection()->SelectionOrder()) {
        q->GotoBookmark(dataset::Bookmark::fromText(bookmark));
        keys << TMFSPeriodKey {q->FieldByName(QStringLiteral("Cliente"))->AsInteger(),
            q->FieldByName(QStringLiteral("Almacen"))->AsString(),
            q->FieldByName(QStringLiteral("Producto"))->AsString(),
            q->FieldByName(QStringLiteral("Partida"))->AsString(), q->FieldByName(QStringLiteral("Envase"))->AsString(),
            q->FieldByName(QStringLiteral("DesdeFecha"))->AsDateTime()};
    }
    return keys;
}

void TkvMF084::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    ShowLotStoragePeriods({q->FieldByName(QStringLiteral("Cliente"))->AsInteger(),
        q->FieldByName(QStringLiteral("Producto"))->AsString(), q->FieldByName(QStringLiteral("Partida"))->AsString(),
        q->FieldByName(QStringLiteral("Envase"))->AsString(), Currency(), Currency()});
}

void TkvMF084::ProcessSelected()
{
    const QList<TMFSPeriodKey> periods = SelectedPeriods();
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Iniciando Facturación"));
        try {
            m_billing->Bill(periods, BillingSeries(), BillingDate());
        } catch (...) {
            // The customers billed before the failure stay billed and listed.
            m_list->Fill(m_billing->Notes());
            throw;
        }
    }
    m_list->Fill(m_billing->Notes());
    QPointer<TkvMF084A> list;
    CreateModuleOfClass<TkvMF084A>(QStringLiteral("TkvMF084A"), list);
    ShowModuleModalOwned(
        list, [this, &list] { list->SetResultList(m_list); }, [](int) {});
    CloseModule();
}

// ---- TkvMF084A

void TkvMF084A::mfOnCreate()
{
    TfwResultListGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Albaranes Generados"));
}

void TkvMF084A::SelectRow()
{
    auto *list = qobject_cast<TDSMFSListaAlbaranes *>(ResultList());
    if (!list || list->Count() == 0)
        return;
    const QString numero = list->Numero->AsString().trimmed();
    if (!numero.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), numero, true);
}

// ---- TkvMF083

void TkvMF083::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Històrico de Permanencias"));
    auto *report = new kvMF083::TqrReport(SessionContext(), this);
    report->OnOpenHistory = [](const TMFSLot &lot) { ShowLotStoragePeriods(lot); };
    SetReport(report);
}

} // namespace talvo::goodsstorage
