#pragma once

#include <QDate>
#include <QVariantList>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"
#include "tax/ui/TaxWindowSupport.h"

// The SII send windows: the options "Envío Facturas al SII" (TkvLDG576) and
// "Envío Pagos/Cobros al SII (Criterio de Caja)" (TkvLDG576PC), and the lists
// of what is pending they open (TkvLDG576L, TkvLDG576PCL), which own the
// engines that send it.
namespace talvo {
class TdcLDGFacturasCab;
class TkvLDGEnvioSII;
namespace cashbasis {
class TkvLDGEnvioSII;
}
} // namespace talvo

namespace talvo::tax {

class TkvLDG576L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TkvLDGEnvioSII *Engine() const { return m_engine; }
    void Fill(int book, int kind, int agencyState, const QDate &from, const QDate &to);
    // "Enviar": the selected rows, or all when none is.
    void Send();
    // "Visualizar": the invoice's card, then the row read again.
    void ViewInvoice();
    // "Histórico Envíos".
    void ShowHistory();
    // "Verificar NIF en Agencia Triburaria".
    void VerifyTaxId();

    void SelectRow() override { ViewInvoice(); }
    void NewRow() override { }
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }

protected:
    void mfOnCreate() override;

private:
    QVariantList currentKey() const;
    void selectInvoice();

    TkvLDGEnvioSII *m_engine = nullptr;
    TdcLDGFacturasCab *m_invoice = nullptr;
    TSIIProcessWindow m_progress;
};

class TkvLDG576PCL : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    cashbasis::TkvLDGEnvioSII *Engine() const { return m_engine; }
    void Fill(int book, const QDate &from, const QDate &to);
    void Send();
    void ViewInvoice();

    void SelectRow() override { ViewInvoice(); }
    void NewRow() override { }
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }

protected:
    void mfOnCreate() override;

private:
    cashbasis::TkvLDGEnvioSII *m_engine = nullptr;
    TSIIProcessWindow m_progress;
};

// The options of both: "Fecha Registro" (per user, default "Hasta hace 4
// días") and "Libro"; the invoices' window adds the communication kind and
// the agency's state.
class TkvLDG576 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvLDG576(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
    // The invoices' window checks the drafts and shows its own list.
    virtual bool Invoices() const { return true; }
    int ListIndex(const QString &node) const;
};

class TkvLDG576PC : public TkvLDG576 {
    Q_OBJECT
public:
    using TkvLDG576::TkvLDG576;

protected:
    bool Invoices() const override { return false; }
};

void RegisterSIISendWindows();

} // namespace talvo::tax
