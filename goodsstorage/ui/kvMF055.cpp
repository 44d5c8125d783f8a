#include "goodsstorage/ui/kvMF055.h"

#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/MFSOrderReports.h"
#include "shell/core/Routines.h"

namespace talvo::goodsstorage {

namespace {

const QString k050ASerie = QStringLiteral("Serie");
const QString k050AFecha = QStringLiteral("Fecha");

} // namespace

void TkvMF050I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Orden Producción MFS"));
    SetReport(reports::TfwQueryPageReport::Create<kvMF050I::TqrReport>(SessionContext(), nullptr));
}

void TkvMF051E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Resultado MFS"));
    SetReport(reports::TfwQueryPageReport::Create<TqrOrdenesProduccionEtiquetas>(SessionContext(), nullptr));
}

void TkvMF055::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Ordenes de Producción MFS"));
    SetReport(new kvMF055::TqrMFSOrdenesProduccion(SessionContext(), this));
}

void TkvMF056::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Análisis Ordenes de Producción MFS"));
    SetReport(new kvMF056::TqrMFSOrdenesProduccion(SessionContext(), this));
}

void TkvMF058::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Análisis por Categorias MFS"));
    SetReport(new kvMF058::TqrMFSOrdenesProduccion(SessionContext(), this));
}

// ---- TkvMF050A

void TkvMF050A::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturar OP"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), k050ASerie, ntList);
    FillSeriesLetters(&serie->Items());
    serie->SetValue(1);
    sheet->AddNode(QStringLiteral("Fecha"), k050AFecha, ntDate)->SetValue(QDate::currentDate());
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvMF050A::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(k050ASerie)->SetValue(ReadCommonInteger(k050ASerie, 1));
}

void TkvMF050A::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    WriteCommonInteger(k050ASerie, Serie());
}

int TkvMF050A::Serie() const
{
    return DataSheet()->FindNode(k050ASerie)->AsInteger();
}

QDate TkvMF050A::Fecha() const
{
    const QVariant fecha = DataSheet()->FindNode(k050AFecha)->GetValue();
    return fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date() : fecha.toDate();
}

void TkvMF050A::SetFecha(const QDate &fecha)
{
    DataSheet()->FindNode(k050AFecha)->SetValue(fecha);
}

void TkvMF050A::Execute()
{
    CloseDialogWithOk(this);
}

} // namespace talvo::goodsstorage
