/*
 * Shows the sample analyses tied to one storage document and keeps the list in step with that
 * document's header. Setup asks the subclass for the header through HeaderOf; when there is one,
 * its data set becomes the master of the samples, so a change of master runs ReselectSamples, the
 * same select that loading runs. Choosing a row opens the sample's card modally and then reads the
 * list again.
 */
#include "goodsstorage/ui/MFSSamplesGrid.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"

namespace talvo::goodsstorage {

TMFSSamplesGrid::TMFSSamplesGrid(int origin, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_origin(origin)
{
}

void TMFSSamplesGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Análisis"));
    SetCaptionFields(QStringLiteral("Numero"));
    m_header = HeaderOf(Link()->Master.data());
    if (m_header)
        SetSharedMaster(true);
    m_samples = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
        this, QStringLiteral("AnalisisMuestrasCab"), SessionConnection, SessionContext());
    if (m_header) {
        m_samples->OnMasterChange = [this](TfwDataComponent &) { ReselectSamples(); };
        m_samples->SetMasterDataSet(m_header->DataSet());
    }
    DataSets()->Add(m_samples->DataSet());
    SetMainDataSet(m_samples->DataSet());
    SetGridDataSet(m_samples->DataSet());
    SetDefaultColumns(QStringLiteral("Numero;Fecha;Estado;Facturar;CodProducto;NombreProducto;Lote;Cantidad;"
                                     "CodLaboratorio;Observaciones;CodCliente;ClienteNombre;"));
    SetEditMode(1);
    SetGridMode(1);
}

void TMFSSamplesGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    ReselectSamples();
}

void TMFSSamplesGrid::ReselectSamples()
{
    // With no header, a closed one or an empty one, the number is an empty string and the select
    // below still runs with it, instead of being skipped and leaving the previous document's rows
    // in place.
    const QString numero = m_header && m_header->Active() && !m_header->IsEmpty()
        ? m_header->DataSet()->FieldByName(QStringLiteral("Numero"))->AsString().trimmed()
        : QString();
    m_samples->SelectWhere(QVariantList {QStringLiteral("OPOrigen"), QStringLiteral("OPNumero")}, 0,
        QStringLiteral("Fecha"), QVariantList {m_origin, numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TMFSSamplesGrid::SelectRow()
{
    if (!m_samples->Active() || m_samples->IsEmpty() || m_samples->Numero->IsNull())
        return;
    // The number is copied before the card opens because ReselectSamples reads the rows anew;
    // LocateByPK then needs it to put the cursor back on the same sample.
    const int numero = int(m_samples->Numero->AsInteger());
    if (IsModuleClassRegistered(QStringLiteral("TkvPR545"))) {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR545"));
        w->Link()->KeyValue = numero;
        ShowModuleModalOwned(w);
    }
    ReselectSamples();
    m_samples->LocateByPK(numero);
}

} // namespace talvo::goodsstorage
