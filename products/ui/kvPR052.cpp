/*
 * Sets up two listing windows, which only hand a report to their framework base, and a search
 * window over samples. The search window prepares a query design in mfOnCreate, runs it in
 * BuildQuery and acts on the picked row in RowChosen.
 */
#include "products/ui/kvPR052.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"
#include "products/QualityListings.h"

namespace talvo {

void TkvPR052::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Fichas Técnicas"));
    SetReport(new TqrListadoFichasTecnicas(SessionConnection, SessionContext(), this));
}

void TkvPR547::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Control de Muestras"));
    // Uses a connection of its own, opened before the report receives it, where the listing above
    // works on the session's.
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new TqrAnalisisMuestras(connection, SessionContext(), this));
}

void TkvPR546::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Análisis Muestras"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_samples = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
        this, QStringLiteral("AnalisisMuestrasCab"), m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_samples);
    design->SetConnection(m_connection);
    // Defaults are added only to a design without columns, so one that already has some keeps its
    // columns and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Estado", "ClienteNombre", "CodProducto", "NombreProducto", "Lote"})
            design->Cols().Add(QStringLiteral("AnalisisMuestrasCab"), QString::fromLatin1(f));
        design->Order().Add(QStringLiteral("AnalisisMuestrasCab"), QStringLiteral("Numero"));
    }
    // The design and the run have separate makers, and each must be given the connection.
    RunMaker()->SetConnection(m_connection);
}

void TkvPR546::BuildQuery()
{
    RunDesign(m_samples);
}

void TkvPR546::RowChosen()
{
    TfwQuery *q = RunMaker()->GetQuery();
    // Without an open query holding rows there is no number to read.
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant number = q->FieldByName(QStringLiteral("Numero"))->Value();
    // In a modal search the number goes into the link before the window closes, so the caller can
    // pick it up; the return then keeps the sample's window from opening as well.
    if (ModalLoop()) {
        Link()->ResultValue = number;
        SetModalResult(mrOk);
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvPR545"), number);
}

} // namespace talvo
