#include "goodsstorage/ui/kvMF081.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"

namespace talvo::goodsstorage {

TkvMF081::TkvMF081(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvMF081::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Permanencias Almacenaje"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_periods = new TMFSStoragePeriods(this, SessionContext(), connection);
    m_periods->Ask = AskInWindow;
    TdcMFSHistoricoPermanencia *periods = m_periods->Periods();
    // The delivery note of a billed period opens on its number.
    if (TfwFieldAnnex *annex = FieldAnnexOf(periods->Albaran))
        annex->OnButtonClick = [periods](TfwFieldAnnex &) {
            const QString albaran = periods->Albaran->AsString().trimmed();
            if (!albaran.isEmpty())
                OpenModuleWindow(QStringLiteral("TkvVE302"), albaran);
        };
    SetDefaultColumns(QStringLiteral("DesdeFecha;HastaFecha;Dias;Cantidad;Precio;Importe;Albaran;Comentario"));
    DataSets()->Add(periods->DataSet());
    SetMainDataSet(periods->DataSet());
    SetGridDataSet(periods->DataSet());
}

void TkvMF081::OpenHistory(int cliente, const QString &producto, const QString &partida, const QString &envase,
    Currency unidades, Currency cantidad)
{
    m_periods->OpenHistory({cliente, producto, partida, envase, unidades, cantidad});
}

void TkvMF081::AddPeriod(int cliente, const QString &producto, const QString &partida, const QString &envase,
    Currency unidades, Currency cantidad, const QDateTime &desdeFecha)
{
    m_periods->AddPeriod({cliente, producto, partida, envase, unidades, cantidad}, desdeFecha);
}

} // namespace talvo::goodsstorage
