/*
 * Binds report classes to line-report windows: each creation runs the base first, then sets the
 * caption and hands over a new report made with the session context. Two windows also take input
 * from their opener: TkvPE301D adds filters from its link key before it is shown, and TkvPE302
 * moves properties into report options once a view is loaded.
 */
#include "hr/ui/kvPE300.h"

#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"
#include "hr/OvertimeReports.h"
#include "hr/PresenceReports.h"

namespace talvo::hr {

void TkvPE011::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lista de Ausencias"));
    SetReport(new kvPE011::TqrReport(SessionContext(), this));
}

void TkvPE301::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Histórico Presencia"));
    SetReport(new kvPE301::TqrReport(SessionContext(), this));
}

// Shares its report class with TkvPE301; the caption and the opener's filters set it apart.
void TkvPE301D::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Detalle Presencia"));
    SetReport(new kvPE301::TqrReport(SessionContext(), this));
}

void TkvPE301D::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantMap)
        return;
    // An entry counts only with exactly three strings, table, field and text; one with two is
    // skipped without notice.
    for (const QVariant &f : key.toMap().value(QStringLiteral("FieldFilters")).toList())
        if (const QStringList parts = f.toStringList(); parts.size() == 3)
            FieldFilters()->Add(parts.at(0), parts.at(1), parts.at(2));
}

void TkvPE302::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Incidencias Marcajes"));
    SetReport(new kvPE302::TqrEmpleados(SessionContext(), this));
}

void TkvPE302::DoViewLoaded()
{
    // The base goes first so that the opener's values land over those of the view.
    TfwModuleLinesReport::DoViewLoaded();
    for (const auto &[property, option] : {std::pair {"Periodo", "PeriodoActual"}, {"SoloTotales", "SoloTotales"},
             {"SoloIncidencias", "SoloIncidencias"}}) {
        const QVariant value = this->property(property);
        if (!value.isValid())
            continue;
        if (TfwInputField *field = Report()->Options()->FindField(QLatin1String(option)))
            field->SetValue(value);
        // An invalid QVariant removes a dynamic property in Qt, so the next view loaded keeps its
        // own values.
        setProperty(property, QVariant());
    }
}

void TkvPE304::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Histórico Marcajes"));
    SetReport(new kvPE304::TqrReport(SessionContext(), this));
}

void TkvPE303::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Horas Extras"));
    SetReport(new kvPE303::TqrReport(SessionContext(), this));
}

void TkvPE330::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Horas Extras"));
    SetReport(new kvPE330::TqrReport(SessionContext(), this));
}

void TkvPE305::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Ausencias"));
    SetReport(new kvPE305::TqrReport(SessionContext(), this));
}

} // namespace talvo::hr
