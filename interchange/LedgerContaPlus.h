#pragma once

#include "interchange/LedgerImports.h"

// Conta Plus' sub-accounts and journal, as its fixed-width text exports
// (XSUBCTA.TXT, XDIARIO.TXT) or its dBase tables (SUBCTA.DBF, DIARIO.DBF):
// accounts first, then draft entries with the VAT-book invoices their VAT
// lines describe and, optionally, the receivables and payables of the
// customer and supplier lines. A failing journal line is put to Ask (yes goes
// on, no stops the import with EAbort, nothing written).
namespace talvo {

class TdcEfectos;
class TdcFormasPago;
class TdcLDGCentros;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwRecord;

// A Conta Plus code in a company of `subaccountLength` digits: 7 and 6
// characters widen to a sub-account; 8 get one zero in a 9-digit chart,
// after the fourth digit or, with `zeroAfterThirdDigit`, after the third.
QString ConvertContaPlusAccount(const QString &code, int subaccountLength, bool zeroAfterThirdDigit);

class TkvLDGContaPlus final : public TLedgerImportReader {
    Q_OBJECT
public:
    TkvLDGContaPlus(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGContaPlus() override;

    // The installation's ContaPlusCeroTrasTercerDigito.
    bool ZeroAfterThirdDigit = false;

    void ImportAccounts(const QString &fileName);
    void ImportJournal(const QString &fileName, bool autoGestionaCartera);
    // The receivable (cartera 0) or payable (1) of the account and document
    // grows or shrinks by the amount. When it grows and none is open, a new
    // one, or its receipts when the account's payment method has terms; a
    // payment settles open receipts in the order they fall due.
    void AdjustPortfolio(int cartera, bool increase, const QString &cuenta, Currency importe, const QDate &fecha,
        const QString &nombre, const QString &documento);

private:
    struct TJournalRun;
    // Each row of a text file or dBase table into the record, with its line
    // number (negative: the table's row) and the name of a column the table
    // lacks (empty when none).
    void forEachRow(const QString &fileName, const QString &phase, TfwRecord &record, bool journal,
        const std::function<void(int, const QString &)> &each);
    void journalLine(TfwRecord &record, TJournalRun &run, bool autoGestionaCartera);
    void createInvoice(TfwRecord &record, TJournalRun &run, const QString &book, const QString &account);

    TdcLDGCentros *m_centres = nullptr;
    TdcLDGFacturasCab *m_invoices = nullptr;
    TdcLDGFacturasIVA *m_vatLines = nullptr;
    TdcEfectos *m_effects = nullptr;
    TdcFormasPago *m_methods = nullptr;
};

} // namespace talvo
