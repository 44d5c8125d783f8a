#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "accounting/AccountingServices.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "shell/core/AccountCodes.h"

// The rules that run while a user types a journal entry by hand: where the
// header's date places the entry, what typed account, amount, concept and
// document texts store, the running totals, the sign keys, the refusals of
// journal entries and the passage between draft and journal.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGEjercicios;
class TfwConnection;
class TkvDiagnosisAsiento;
class TLDGBuscarEjercicio;
class TLDGBuscarPrimerEjercicioActivo;
class TLDGTotalesAsiento;
class TLDGSaldoActualSubCuenta;
class TLDGBuscarUltimaLineaAsiento;
class TdcLDGModelosAsientoCab;
class TdcLDGModelosAsientoLin;
class TkvBuscarContrapartida;
class TModeloParser;
class TLDGSaldoCartera;
class TLDGBuscarLineasVinculadasAFacturas;
class TLDGGetNombreCuenta;
class TdcLDGCentros;
class TdcLDGCuentas;

// The figures shown beside the entry.
struct TEntryVariables {
    QString CuentaTitulo;
    Currency CuentaDebe;
    Currency CuentaHaber;
    Currency CuentaSaldo;
    Currency TotalDebe;
    Currency TotalHaber;
    Currency Diferencia;
    QString Modelo;
    QString Centro;
};

// What the editor remembers from one line to the next.
struct TEntryRemembered {
    QDate Fecha;
    QString Cuenta;
    QString Concepto;
    QString Documento;
    Currency Importe;
    TImportesFactura Factura = {};
};

// What the VAT-book invoice card of a line is handed, and gives back
// (the invoice amounts and its registration number, 0 for none).
struct TEntryInvoiceCall {
    bool Issued = false; // the issued book's card, else the received one
    int Ejercicio = 0;
    int Numero = 0;
    bool CreateBills = false;
    int Estado = 0;
    int TipoIVA = 0; // 0: none
    Currency Importe {};
    QDate Fecha {};
    QString Documento {};
    QString Cuenta {};
    int FacturaNumero = 0; // in: the line's (0: a new invoice); out: the card's
    TImportesFactura *Importes = nullptr;
};

// What a bill-selection window is opened with; it adds to the entry the
// lines that settle the chosen bills and may number a new entry.
struct TEntryBillSelection {
    QString ClassName {}; // TkvCA642, TkvCA642C (to collect) or TkvCA642P (to pay)
    int Ejercicio = 0; // in and out: the entry the window worked on
    int Numero = 0;
    int Modelo = 0;
    QString Cuenta {}; // the key and the preset filter Efectos.Cuenta
};

// The defaults of a new bill made from an entry line.
struct TEntryBillDefaults {
    QString Cuenta {};
    QString Documento {};
    Currency Importe {};
    QDate Fecha {};
};

// The window an entry's origin document opens in (empty for none).
QString OriginDocumentClass(int origen);
// The entry's sub-folder of linked files: "LDGAsientos\<year>\<number in
// seven digits>".
QString EntryLinkedFilesFolder(int ejercicio, int numero);

// The treasury's windows the editor opens with more than a key, from the
// ledger's services (none: nothing opens).
TEntryBillSelectionWindow EntryBillSelectionWindow();
TEntryAccountBillsWindow EntryAccountBillsWindow();

// Sets a bill back to pending when the line that settled it is deleted
// (asking first); false when there is no such bill. From the ledger's
// services, filled by the treasury, which owns the bills (none: nothing is
// released).
TEntryBillRelease EntryBillRelease();

// The shown text of a journal entry's refusal of every change.
QString JournalEntryRefusalText();

class TpcEdicionAsientos final : public QObject {
    Q_OBJECT
public:
    // The entries of the context's company.
    TpcEdicionAsientos(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TpcEdicionAsientos() override;

    TdcLDGAsientosCab *Cab = nullptr;
    TdcLDGAsientosLin *Lin = nullptr;

    TEntryVariables Variables;
    TEntryRemembered Remembered;
    bool ApplyingModel = false;
    bool Silent = false;
    int Decimales = 2; // of the company
    int SubaccountLength = 8; // ContableSubcuentasLong
    bool RestrictedAreaAccess = false; // AccesoAreasRestingidas of the user

    // The window's ask: its questions (the entry type's change, invoices to
    // revisit, passing to the draft, a model's book), its notices and the
    // formula errors of a model. None: questions stop, notices pass unseen.
    TfwAsk Ask;
    // The window's text ask: a model line's amount left to the user.
    TfwAskText AskForText;
    // The sub-account search: the chosen code, none when cancelled.
    std::function<std::optional<QString>(const QString &text)> SearchSubaccount;
    // Where the journal refusal is shown (the card's message bar).
    std::function<void(const QString &text)> ShowStatus;
    // The cost-centre search: the chosen code, none when cancelled.
    std::function<std::optional<QString>(const QString &text)> SearchCentre;
    // The VAT-book invoice card shown modally (nothing opens without one).
    std::function<void(TEntryInvoiceCall &call)> InvoiceCard;
    // The bill selection shown modally; true when closed with OK.
    std::function<bool(TEntryBillSelection &selection)> BillSelection;
    // The bills of an account (modal).
    std::function<void(const TEntryBillDefaults &defaults)> AccountBills;
    // Puts the grid's focus on the account column.
    std::function<void()> FocusAccount;
    // Puts the focus back on the header's number.
    std::function<void()> FocusNumber;
    // Whether the header edit starting now is the number box's (typing a
    // number to navigate is allowed on a journal entry).
    std::function<bool()> NumberBoxEditing;
    // The bill of a deleted line set back to pending.
    TEntryBillRelease BillRelease;
    // Removes a sort the user put on the lines grid, so that a new line is
    // numbered after the last one (without a hook the lines' sort goes).
    std::function<void()> ClearLinesSort;
    // Selects the text of the focused edit box (a new header was inserted).
    std::function<void()> SelectFocusedText;
    bool AnalyticsOn = false; // ContableAnaliticaActivada

    // Selects the header (no error when absent) and loads its lines.
    void OpenEntry(int ejercicio, int numero);
    void ReloadLines();

    // The fiscal year of a date, creating the next one when the first open
    // year starts on 1 January and the date lies in the year after it;
    // raises the fiscal-year error when there is still none.
    qint16 FiscalYearForDate(const QDate &fecha);
    // The header's date rules before the date is stored (year, its checks,
    // no change of year for an entry with lines), then the year, month and
    // default date it gives.
    void SetHeaderDate(const QDate &fecha);
    // The entry type after confirmation; false when answered No.
    bool SetHeaderType(int tipo);
    // A typed number: the entry when it exists (true); while editing a
    // missing one warns "Numero Inexistente: " and keeps the edited entry.
    bool NavigateToNumber(int numero);
    void AssignAutomaticNumber();
    // Raises (after showing it in the status) when the entry is in the journal.
    void CheckEditable();
    void PostHeader();

    // A new line after the current one (10000 steps) with Importe 0.
    void AppendLine();
    void StartLineEdit();
    void PostLine();

    // Typed account text into the stored code: "." the remembered account,
    // a code expanded from a point, a search for short codes and names.
    // None when the search is cancelled (nothing changes).
    std::optional<QString> AccountFromText(const QString &text);
    void SetAccountText(const QString &text);
    // A typed debit (side 0) or credit (side 1).
    void TypeAmount(int side, const QString &text);
    void SetImporte(Currency amount);
    void SetConceptText(const QString &text);
    void SetDocumentText(const QString &text);
    // The C, D and H keys of the sign column; false for any other key.
    bool SignKey(QChar key);

    // ---- the lines grid's events (the card hands them over)
    // The cursor entered the column of `fieldName` (grid column `to`,
    // coming from column `from`): true when it should move on to the next.
    bool ColumnEntered(const QString &fieldName, int from, int to);
    // Enter in the account column with the cell's text: true when taken
    // (an empty cell gets the remembered account and amount).
    bool AccountEnter(const QString &cellText);

    // The confirmation text of a delete; none when refused (the window
    // sounds the warning).
    std::optional<QString> GetDeleteConfirmation(bool header);
    // Refuses deleting an entry made by a sales or purchase invoice.
    void CheckHeaderDelete();
    // Refuses deleting a line whose invoice has cancelled bills.
    void CheckLineDelete();

    bool PassToJournal(bool move);
    bool PassToDraft();

    // A debit line before the current one, numbered between it and the
    // previous line; nothing without lines.
    void InsertLineBefore();
    void OpenAccountCard();
    void OpenAccountStatement();

    // ---- model entries, VAT-book links and bills
    // The model typed on the current line: refuses a missing one and asks
    // before a book mismatch, then takes the model's first line.
    void SetModelo(int modelo);
    // Expands the model of the posted current line into the lines after it.
    void ApplyModel();
    // The VAT-book invoice card of the current line.
    void OpenLineInvoice(bool issued);
    void ShowLineInvoice();
    // Opens the card of every line with a book and no invoice number.
    void RegisterPendingInvoices();
    // Kind: 0 any, 1 collections, 2 payments.
    void SelectBills(int kind);
    void OpenAccountBills();
    // The button of the Documento column.
    void DocumentButton();
    void OpenOriginDocument();
    TdcLDGModelosAsientoLin *ModelLines() const { return m_modelLin; }

    Currency DebitBase() const { return m_debitBase; }
    Currency CreditBase() const { return m_creditBase; }

private:
    void refreshTotals();
    void bindHeaderRules();
    void bindLineRules();
    void loadLines(int ejercicio, int numero);
    void validateHeaderDate(const QDate &fecha);
    void headerDateChanged(const QDate &fecha);
    void recomputeMonth();
    void typedHeaderNumber(const QString &text);
    void repostHeader();
    void lineBecameCurrent();
    void clearAccountFigures();
    void showAccountFigures(const QString &account);
    void validateLineAccount();
    void lineAccountChanged();
    void lineTextDefaults(const QString &account, const QString &titulo, const QString &name);
    void modelFormulaAmount();
    void unsortLines();
    void beforeLineDelete();
    void afterLinePosted();
    TAccountParameters accountParams() const;
    bool loadModelLines(int modelo);
    bool findModelLine(int modelo, int linea);
    bool evaluateModelLine(const QString &formula, bool withAccount);
    bool applyModelLine(const QString &formula, const TAccountParameters &p);
    void runningTotals();
    int lineCount() const;
    void appendLineAfterLast();

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGAsientosCab *m_probe = nullptr; // an entry by number, not moving the edited one
    TdcLDGEjercicios *m_years = nullptr;
    TLDGBuscarEjercicio *m_findYear = nullptr;
    TLDGBuscarPrimerEjercicioActivo *m_firstOpenYear = nullptr;
    TLDGTotalesAsiento *m_totals = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
    TdcLDGModelosAsientoCab *m_modelCab = nullptr;
    TdcLDGModelosAsientoLin *m_modelLin = nullptr; // the lines of the model in hand
    TdcLDGModelosAsientoLin *m_modelLine = nullptr; // one line looked up by key
    TkvBuscarContrapartida *m_counterpart = nullptr;
    TLDGSaldoActualSubCuenta *m_accountBalance = nullptr;
    TLDGBuscarUltimaLineaAsiento *m_lastLine = nullptr;
    TLDGSaldoCartera *m_pendingBills = nullptr;
    TLDGBuscarLineasVinculadasAFacturas *m_linkedInvoices = nullptr;
    // The names shown for the current line (not moving the model in hand).
    TLDGGetNombreCuenta *m_accountName = nullptr;
    TdcLDGModelosAsientoCab *m_modelName = nullptr;
    TdcLDGCentros *m_centreName = nullptr;
    TdcLDGCuentas *m_accounts = nullptr; // the line's account
    std::unique_ptr<TModeloParser> m_parser;
    Currency m_debitBase;
    Currency m_creditBase;
    bool m_inAmount = false;
    bool m_firstColumn = true; // the first column entered on a line is never skipped
    bool m_deletingHeader = false;
    bool m_writingModelPrefix = false; // a model's account prefix need not be an account
    int m_nextLine = 0; // the number of the line being inserted
    Currency m_editTotalDebe; // the totals when the line edit started
    Currency m_editTotalHaber;
};

} // namespace talvo
