#include "customers/ui/CommissionWindows.h"

#include "customers/Commissions.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

template<class T> TGeneralTableComponentMaker maker()
{
    return [](QObject *owner, TfwConnection *connection) -> TfwDataComponent * {
        return TfwDataComponent::Create<T>(owner, QString(), connection);
    };
}

// The warnings come before the component's own checks; the row is posted.
void warnOnZeroFactors(TkvGeneralTable &window)
{
    auto *dc = window.ComponentAs<TdcComisiones>();
    if (!dc)
        return;
    dataset::DataSet *ds = dc->DataSet();
    dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::BeforePost);
    ds->setEvent(dataset::DataSetEvent::BeforePost, [dc, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        WarnOnZeroCommissionFactors(*dc);
    });
}

} // namespace

// Each journal on a connection of its own.
template<class Report> void bindJournal(reports::TfwModuleLinesReport &window, const QString &caption)
{
    window.SetModuleCaption(caption);
    auto *connection = new TfwConnection(&window);
    connection->Open();
    window.SetReport(new Report(connection, &window));
}

void TkvVE420::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindJournal<TqrDiarioFacturacion>(*this, QStringLiteral("Diario de Facturación"));
}

void TkvVE421::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindJournal<TqrDiarioIVA>(*this, QStringLiteral("Diario de IVA"));
}

void TkvVE422::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindJournal<TqrDiarioComisiones>(*this, QStringLiteral("Diario de Comisiones"));
}

void TkvVE906::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Liquidación Comisiones"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(reports::TfwQueryPageReport::Create<kvVE906::TqrReport>(connection));
}

void RegisterCommissionWindows()
{
    AddGeneralTableMember({.Window = QStringLiteral("VE901"),
        .Caption = QStringLiteral("Vendedores"),
        .Component = QStringLiteral("TdcVendedores"),
        .MakeComponent = maker<TdcVendedores>(),
        .DefaultColumns = QStringLiteral("Codigo;Nombre;GrupoComis;Email1"),
        .Order = QStringLiteral("Codigo")});
    AddGeneralTableMember({.Window = QStringLiteral("VE902"),
        .Caption = {},
        .Component = QStringLiteral("TdcComisionesGrupos"),
        .MakeComponent = maker<TdcComisionesGrupos>(),
        .DefaultColumns = QStringLiteral("Codigo;Descripcion"),
        .Order = QStringLiteral("Codigo")});
    AddGeneralTableMember({.Window = QStringLiteral("VE903"),
        .Caption = {},
        .Component = QStringLiteral("TdcComisiones"),
        .MakeComponent = maker<TdcComisiones>(),
        .DefaultColumns = QStringLiteral("CategoriaProducto;GrupoComision;Comision;"),
        .Order = QStringLiteral("CategoriaProducto, GrupoComision")});
    RegisterGeneralTableAddition(QStringLiteral("VE903"), warnOnZeroFactors);

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE420>(QStringLiteral("TkvVE420"), menu("VE420"));
    RegisterModuleClass<TkvVE421>(QStringLiteral("TkvVE421"), menu("VE421"));
    RegisterModuleClass<TkvVE422>(QStringLiteral("TkvVE422"), menu("VE422"));
    // The settlement has no menu entry: whoever may see the journal may print it.
    RegisterModuleClass<TkvVE906>(QStringLiteral("TkvVE906"), menu("VE422"));
}

} // namespace talvo::customers
