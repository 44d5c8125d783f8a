#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

// The import of a company kept in the previous accounting edition from that
// edition's export file: a fixed-width text of typed records (company, chart
// of accounts, centres, effect types, banks, fixed assets, entries, VAT-book
// invoices and the portfolio), read in two passes: the master tables first,
// then entries, invoices and bills, so that the accounts exist before
// anything points to them.
//
// The whole import is one transaction of the connection: a file whose first
// record is not the company's changes nothing, and a line that fails undoes
// every row and counter the import wrote (the error names the line). Entry
// and invoice numbers come from the fiscal years' counters, whose rows stay
// locked to the end: users numbering in those years meanwhile wait for the
// import and then number after it.
namespace talvo {

class TdcBancos;
class TdcEfectos;
class TdcEmpresa;
class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCentros;
class TdcLDGCentrosIndirectosReparto;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TdcLDGInmovilizado;
class TdcTiposEfecto;
class TfwConnection;
class TkvClonarIntracomunitario;

// What the import shows of its progress; every hook may be left empty.
struct TLDG6Progress {
    // A phase starts: its text and the file's line count.
    std::function<void(const QString &phase, int lines)> begin = {};
    // After each line of a phase: its number from 1 and the record's status
    // text ("Cuenta: 43000001"; empty for a record passed over).
    std::function<void(int line, const QString &status)> step = {};
    std::function<void()> end = {};
};

class TkvLDG6IE final : public QObject {
    Q_OBJECT
public:
    // Works for the context's company.
    TkvLDG6IE(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDG6IE() override;

    TLDG6Progress Progress;
    // Shows the warnings of the run: a receivable already there ("El Efecto
    // ya Existe: ...") and the line a failure stopped at ("Error procesando
    // línea: n") before the error goes on.
    TfwAsk Ask;

    // Reads the file into the company; raises on the first error, leaving
    // everything as before.
    void Import(const QString &fileName);

private:
    struct TRun;
    // True when the company record changed the company.
    bool applyCompany(const QByteArray &line);
    void importAccount(const QByteArray &line, TRun &run);
    void importBankAccount(const QByteArray &line, TRun &run);
    void importCentre(const QByteArray &line, TRun &run);
    void importEffectType(const QByteArray &line, TRun &run);
    void importBank(const QByteArray &line, TRun &run);
    void importAsset(const QByteArray &line, TRun &run);
    void importEntry(const QByteArray &line, TRun &run);
    void importEntryLine(const QByteArray &line, TRun &run);
    void importInvoice(const QByteArray &line, TRun &run);
    void importVatLine(const QByteArray &line, TRun &run);
    void importDocument(const QByteArray &line, TRun &run);
    void importEffect(const QByteArray &line, TRun &run);
    void selectYear(int year);
    bool accountExists(const QString &account);
    bool isSubaccount(const QString &account) const;

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcEmpresa *m_company = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    TdcLDGAsientosCab *m_entries = nullptr;
    TdcLDGAsientosLin *m_entryLines = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGFacturasCab *m_invoices = nullptr;
    TdcLDGFacturasIVA *m_vatLines = nullptr;
    TdcEfectos *m_effects = nullptr;
    TdcLDGCentros *m_centres = nullptr;
    TdcLDGCentrosIndirectosReparto *m_allocations = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcTiposEfecto *m_effectTypes = nullptr;
    TdcLDGInmovilizado *m_assets = nullptr;
    std::unique_ptr<TkvClonarIntracomunitario> m_cloner;
};

} // namespace talvo
