/*
 * Binds the predefined report to one statement and to the view named after it. The statement comes
 * from the current row of the master header at creation or, failing that, from the link's key just
 * before showing. Both ways go through setStatement, and the name it leaves in m_viewName tells
 * the other methods which view to activate and that a statement is already set.
 */
#include "accounting/ui/kvLDG542I.h"

#include "accounting/dmLDGModelos.h"
#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG542I.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

void TkvLDG542I::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Predefinido"));
    m_report = new kvLDG542I::TqrLDGReport(this, nullptr, SessionContext());
    SetReport(m_report);
    // The cast gives null for a missing master or one of another class, which leaves the choice to
    // BeforeShowModule.
    if (auto *header = qobject_cast<TdcLDGInformesCab *>(Link()->Master.data()))
        if (header->Active() && !header->IsEmpty())
            setStatement(header->Codigo->AsString(), header->Nombre->AsString());
}

void TkvLDG542I::BeforeShowModule()
{
    reports::TfwModuleLinesReport::BeforeShowModule();
    // Opened by class name with the statement's code.
    if (!m_viewName.isEmpty() || !Link()->KeyValue.isValid())
        return;
    // The key may be the code itself or a list that starts with it.
    QVariant key = Link()->KeyValue;
    if (key.typeId() == QMetaType::QVariantList)
        key = key.toList().value(0);
    TdcLDGInformesCab *header = m_report->Calculo()->Cabecera();
    if (!header->SelectByPK(key.toString()))
        return;
    setStatement(header->Codigo->AsString(), header->Nombre->AsString());
    SetActiveView(m_viewName);
}

void TkvLDG542I::setStatement(const QString &codigo, const QString &nombre)
{
    SetModuleCaption(nombre);
    m_report->SetStatement(codigo, nombre);
    m_viewName = kvLDG542I::StatementViewName(codigo);
    kvLDG542I::EnsureStatementView(*Views(), *m_report);
}

void TkvLDG542I::LoadUserData()
{
    reports::TfwModuleLinesReport::LoadUserData();
    // The statement's own view, whatever view was active last.
    if (!m_viewName.isEmpty())
        SetActiveView(m_viewName);
}

} // namespace talvo
