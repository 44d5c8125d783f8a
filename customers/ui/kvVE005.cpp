/*
 * Maintains a customer's direct debit accounts and prints their SEPA mandates. The account rules
 * ask and inform through callbacks set here, and a posted account can become the customer's
 * default. PrintMandate saves the row, obtains a reference if there is none, checks for a refusal
 * and opens the report window for the mandate type, with the account key as preset filters. The
 * two mandate windows at the end share one report setup.
 */
#include "customers/ui/kvVE005.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "customers/CustomerBankAccounts.h"
#include "customers/CustomerDefaults.h"
#include "customers/SepaMandate.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Builds the report both mandate windows show, passing it the active company's NIF. Cliente and
// Codigo together select the account, and PrintMandate presets its filters under the same table
// and field names, so a rename has to be made in both places.
void setUpMandateReport(TfwModulePageReport &window, const QString &caption)
{
    window.SetModuleCaption(caption);
    auto report = reports::TfwQueryPageReport::Create<customers::TqrClientesMandatoSEPA>(
        SessionConnection, SessionContext(), kvRegistroEmpresaActiva().NIF);
    // The opener hands the account's key over as these filters.
    report->Filters().Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Cliente"));
    report->Filters().Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Codigo"));
    window.SetReport(std::move(report));
}

} // namespace

TkvVE005::TkvVE005(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

TkvVE005::~TkvVE005() = default;

void TkvVE005::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Domiciliaciones"));
    SetDefaultColumns(QStringLiteral(
        "Codigo;NumeroCuenta;Swift;SEPA_TipoMandato;SEPA_ReferenciaMandato;SEPA_FechaFirmaMandato;SEPA_TipoPago;"
        "Cancelada;ContadorUsada;SEPA_FechaCaducidadMandato;Comentario;SEPA_Sufijo;Actualizado;Operador;"));
    m_accounts
        = CreateChild<TdcClientesCtaPago>(QStringLiteral("ClientesCtaPago"), {.order = QStringLiteral("Codigo")});

    customers::TBankAccountPrompts prompts;
    prompts.ask = [](const QString &question, int defaultButton) {
        return ConfirmYesWarning(question, QString(), defaultButton);
    };
    prompts.inform = [](const QString &text) { ShowInformation(text); };
    // BancosBIC is the installation's: read on the session's connection.
    m_rules = std::make_unique<customers::TCustomerBankAccountRules>(
        *m_accounts, SessionConnection, customers::DefaultSepaSuffix(kvRegistroEmpresaActiva().SEPA_Sufijo), prompts);
    // Attached before the AfterPost handler is read below, so a handler set by the rules would be
    // kept and called too.
    m_rules->Attach();

    dataset::DataSet *ds = m_accounts->DataSet();
    dataset::DataSet::EventHandler afterPost = ds->event(dataset::DataSetEvent::AfterPost);
    ds->setEvent(dataset::DataSetEvent::AfterPost, [this, afterPost](dataset::DataSet &d) {
        if (afterPost)
            afterPost(d);
        // Only the card's customer: an own one is not the card's to change.
        if (SubForm().SharedCustomer())
            customers::FillCustomerDefault(*Customers(), Customers()->CtaPago, m_accounts->Codigo->AsString());
    });

    if (TfwFieldAnnex *annex = FieldAnnexOf(m_accounts->SEPA_ReferenciaMandato))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PrintMandate(); };
    QMenu *print = AddMenu(QStringLiteral("Imprimir"), QStringLiteral("ImprimirItem"));
    connect(print->menuAction(), &QAction::triggered, this, [this] { PrintMandate(); });
}

void TkvVE005::PrintMandate()
{
    // Stores pending edits first, since the report does not get this row but selects the account
    // by Cliente and Codigo.
    SaveChanges();
    if (!m_accounts->Active() || m_accounts->IsEmpty())
        return;
    if (m_accounts->SEPA_ReferenciaMandato->AsString().trimmed().isEmpty()) {
        // A mandate is not printed without a reference: a no here ends the routine before any
        // counter is touched.
        if (!ConfirmYes(customers::GenerateReferenceQuestion(), QString(), 1))
            return;
        // Created on first need and kept for later prints, on the sub-form's connection.
        if (!m_counters)
            m_counters = TfwDataComponent::Create<TdcContadores>(
                this, QStringLiteral("Contadores"), SubForm().Connection(), SessionContext());
        try {
            customers::AssignMandateReference(*m_accounts, *m_counters, int(CurrentCompany));
        } catch (...) {
            // The reference stays blank when the counter refuses.
            if (m_accounts->State() == dataset::DataSetState::Edit)
                m_accounts->Cancel();
            // Passed on after the cancel, so neither the save nor the print below runs.
            throw;
        }
    }
    // Stores the reference just assigned before the refusal check and the report look at the
    // account.
    SaveChanges();
    if (const std::optional<QString> refusal = customers::MandatePrintRefusal(*m_accounts))
        RaiseStop(*refusal);
    TfwModuleForm *form = CreateModule(customers::MandatePrintWindow(m_accounts->SEPA_TipoMandato->AsInteger()));
    ShowModuleModalOwned(form, [&] {
        // The cast gives null when the window created is not a page report; no presets are set
        // then.
        auto *report = qobject_cast<TfwModulePageReport *>(form);
        if (report) {
            TfwFieldFilters *presets = report->GetPresetFilters();
            presets->Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Cliente"), m_accounts->Cliente->AsString());
            presets->Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Codigo"), m_accounts->Codigo->AsString());
        }
    });
}

TkvVE005SEPA_Directo::TkvVE005SEPA_Directo(QWidget *owner, bool embedded, QObject *master)
    : TfwModulePageReport(owner, embedded, master)
{
}

void TkvVE005SEPA_Directo::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    // The two mandate windows differ here in caption alone; the base is built first, then given
    // its report.
    setUpMandateReport(*this, QStringLiteral("Impresión Mandato SEPA Directo"));
}

TkvVE005SEPA_B2B::TkvVE005SEPA_B2B(QWidget *owner, bool embedded, QObject *master)
    : TfwModulePageReport(owner, embedded, master)
{
}

void TkvVE005SEPA_B2B::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setUpMandateReport(*this, QStringLiteral("Impresión Mandato SEPA B2B"));
}

} // namespace talvo
