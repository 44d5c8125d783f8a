#include "treasury/ui/kvCX002.h"

#include <memory>

#include "accounting/dmLDG.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/ReferenceRows.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/CashDeskMasters.h"
#include "treasury/dmCajas.h"

namespace talvo::treasury {

namespace {

template<class T> TGeneralTableComponentMaker cxMaker()
{
    return [](QObject *owner, TfwConnection *connection) -> TfwDataComponent * {
        return TfwDataComponent::Create<T>(owner, QString(), connection);
    };
}

TGeneralTableMember cxMember(const char *window, const char *caption, TGeneralTableComponentMaker maker,
    const char *component, const char *columns)
{
    TGeneralTableMember m;
    m.Window = QString::fromLatin1(window);
    m.Caption = QString::fromUtf8(caption);
    m.Component = QString::fromLatin1(component);
    m.MakeComponent = std::move(maker);
    m.DefaultColumns = QString::fromLatin1(columns);
    m.Order = QStringLiteral("Codigo");
    return m;
}

// The window's accounts, and whether sample rows are being loaded (their
// account checks are skipped).
struct CxChecks {
    TdcLDGCuentas *cuentas = nullptr;
    bool loading = false;
};

std::shared_ptr<CxChecks> cxChecks(TkvGeneralTable &w)
{
    auto checks = std::make_shared<CxChecks>();
    checks->cuentas = TfwDataComponent::Create<TdcLDGCuentas>(&w, QStringLiteral("dcLDGCuentas"), w.Connection());
    return checks;
}

void cxWarnMissing(CxChecks &checks, const QString &cuenta)
{
    const QString text = MissingLedgerAccountText(*checks.cuentas, cuenta);
    if (!text.isEmpty())
        ShowWarning(text);
}

// Offers the sample rows when the table is empty.
template<class Dc> void cxOfferSamples(TkvGeneralTable &w, const std::shared_ptr<CxChecks> &checks)
{
    w.AfterLoadRows = [checks](TkvGeneralTable &window) {
        auto *dc = window.ComponentAs<Dc>();
        if (!dc || dc->DataSet()->RecordCount() != 0 || !ConfirmYes(EmptyTableQuestion(dc->GetCaption()), QString(), 1))
            return;
        checks->loading = true;
        try {
            dc->LoadSampleData(CurrentCompany);
        } catch (...) {
            checks->loading = false;
            HandleApplicationException(std::current_exception());
        }
        checks->loading = false;
        window.SelectAllRows();
    };
}

void cxDesks(TkvGeneralTable &w)
{
    auto *dc = w.ComponentAs<TdcCajas>();
    if (!dc)
        return;
    const std::shared_ptr<CxChecks> checks = cxChecks(w);
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [dc, checks](dataset::DataSet &) {
        if (checks->loading)
            return;
        cxWarnMissing(*checks, dc->CuentaCaja->AsString());
        cxWarnMissing(*checks, dc->CuentaDiferencias->AsString());
    });
    dc->DispositivoCajon->OnChange = [dc](dataset::Field &) { FollowDrawerDevice(*dc); };
    cxOfferSamples<TdcCajas>(w, checks);
}

void cxMethods(TkvGeneralTable &w)
{
    auto *dc = w.ComponentAs<TdcCajasFormasPago>();
    if (!dc)
        return;
    const std::shared_ptr<CxChecks> checks = cxChecks(w);
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [dc, checks](dataset::DataSet &) {
        if (checks->loading)
            return;
        const QString refusal = CashMethodAccountRuleText(dc->Tipo->AsInteger(), dc->Cuenta->AsString());
        if (!refusal.isEmpty())
            RaiseFieldError(dc->Cuenta, refusal, dc->Codigo);
        cxWarnMissing(*checks, dc->Cuenta->AsString());
    });
    cxOfferSamples<TdcCajasFormasPago>(w, checks);
}

void cxOperations(TkvGeneralTable &w)
{
    auto *dc = w.ComponentAs<TdcCajasOperaciones>();
    if (!dc)
        return;
    const std::shared_ptr<CxChecks> checks = cxChecks(w);
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [dc, checks](dataset::DataSet &) {
        if (!checks->loading)
            cxWarnMissing(*checks, dc->Cuenta->AsString());
    });
    cxOfferSamples<TdcCajasOperaciones>(w, checks);
}

} // namespace

void RegisterCashDeskMasterWindows()
{
    AddGeneralTableMember(cxMember("CX002", "Cajas", cxMaker<TdcCajas>(), "TdcCajas",
        "Codigo;Descripcion;CuentaCaja;CuentaDiferencias;DispositivoCajon;CajonActivo;"));
    AddGeneralTableMember(cxMember("CX004", "Cajas: Formas de Pago", cxMaker<TdcCajasFormasPago>(),
        "TdcCajasFormasPago", "Codigo;Descripcion;Tipo;Cuenta;Limite;"));
    AddGeneralTableMember(cxMember("CX005", "Cajas: Operaciones", cxMaker<TdcCajasOperaciones>(), "TdcCajasOperaciones",
        "Codigo;Descripcion;Operacion;Cuenta"));
    RegisterGeneralTableAddition(QStringLiteral("CX002"), &cxDesks);
    RegisterGeneralTableAddition(QStringLiteral("CX004"), &cxMethods);
    RegisterGeneralTableAddition(QStringLiteral("CX005"), &cxOperations);
}

} // namespace talvo::treasury
