/*
 * Finds employees by a typed text or by a design, and opens the employee card on the chosen row; a
 * second, small window shows the employees listing. Both query makers of the finder use one
 * employees component as their source. DefineStandardView fills the design, and BuildQuery makes
 * the running query from it together with the search text and the status. AcceptRow then either
 * returns the row's key to a look-up or goes on to ShowCard.
 */
#include "hr/ui/kvPE010.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/EmployeeCardRules.h"
#include "hr/EmployeeListing.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

namespace {

const QString kPE010Table = QStringLiteral("RHEmpleados");

} // namespace

TkvPE010::TkvPE010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPE010::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Empleados"));
    AutoSearch = true;
    m_employees = TfwDataComponent::Create<TdcRHEmpleados>(
        this, QStringLiteral("Empleados"), SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_employees);
    DesignMaker()->Sources().Add(m_employees);
    // AcceptRow and ShowCard take the key of the row from these columns.
    RunMaker()->KeyCols().AssignKeyFields(m_employees);
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), QStringLiteral("Estatus"), TfwInputField::vtList);
    // BuildQuery puts this option's number unchanged into the filter on Estatus, so the order of
    // the items has to agree with the numbers stored there.
    status->GetItems() << QStringLiteral("Activo") << QStringLiteral("Inactivo") << QStringLiteral("Baja");
    status->SetValue(0);
    QMenu *menu = AddMenu(QStringLiteral("Empleado"), QStringLiteral("EmpleadoItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddSelectMenu();
}

void TkvPE010::DefineStandardView()
{
    for (const char *f : {"Codigo", "Nombre", "Apellido1", "Apellido2", "Telefono1", "Telefono2"})
        DesignMaker()->Cols().Add(kPE010Table, QString::fromLatin1(f));
    for (const char *f : {"Codigo", "Nombre", "Apellido1", "Alias"})
        DesignMaker()->Filters().Add(kPE010Table, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kPE010Table, QStringLiteral("Codigo"));
}

void TkvPE010::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // A key overrules everything else: with key 25 the only condition added here is Codigo 25, and
    // neither the text nor the status can hide that employee.
    if (HasLinkKey()) {
        run->Filters().Add(kPE010Table, QStringLiteral("Codigo"))->Expression = QString::number(LinkKey().toInt());
    } else {
        if (SimpleMode()) {
            // The typed text goes in as one literal, never as SQL.
            const QString condition = EmployeeSearchCondition(GetTypedSearchText());
            // Without a condition no text filter is added, and the status alone narrows the
            // result.
            if (!condition.isEmpty()) {
                TfwQueryFilter *f = run->Filters().Add(QString(), QString());
                // The condition is a complete expression, so the filter names no table or column
                // and is marked raw.
                f->Raw = true;
                f->Expression = condition;
            }
        } else {
            CopyDesignFilters();
        }
        const TfwInputField *status = Options().FindField(QStringLiteral("Estatus"));
        run->Filters().Add(kPE010Table, QStringLiteral("Estatus"))->Expression
            = QString::number(status ? status->GetValue().toInt() : 0);
    }
    CopyDesignColumns();
    run->Prepare();
    run->Open();
}

void TkvPE010::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        // TkvPE101::Find reads this value once the finder has closed with mrOk.
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
        return;
    }
    ShowCard();
}

void TkvPE010::ShowCard()
{
    // Tested here as well, since the menu calls ShowCard without passing through AcceptRow.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPE002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

void TkvPE020::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Empleados"));
    SetReport(new kvPE020::TqrEmpleados(SessionContext(), this));
}

} // namespace talvo::hr
