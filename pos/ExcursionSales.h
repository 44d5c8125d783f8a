#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The import of a guide's report ("ZReport") copied from a spreadsheet: one
// sale per voucher and its journal entry, all in one transaction on the
// program's connection; the amounts' split by kind of person; and the
// deletion of sales with their entries.
namespace talvo {
class TAsiento;
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

class TdcSales;

// The origin document of the sales' journal entries.
QString ExcursionOriginDocument();

// ---- amounts

// round2(total / (1 + vat / 100)), the division at four decimals.
Currency ExcursionNet(Currency total, Currency vat);

// An amount split by adult, child and infant.
struct TExcursionSplit {
    Currency Adult = {};
    Currency Child = {};
    Currency Infant = {};
};
// The child and infant parts are their price times their persons, rounded
// to two decimals (0 when either is 0); the adult part is the rest. Parts
// that go beyond the amount (by size, so a refund splits as its sale did)
// are dropped and the whole amount goes to the adults.
TExcursionSplit SplitExcursionAmount(Currency amount, Currency priceChild, int child, Currency priceInfant, int infant);

// ---- the clipboard

// The sixteen column titles of a report's header row.
const QStringList &ExcursionColumnTitles();
enum TExcursionColumn : int {
    kColZReport,
    kColZrDate,
    kColSaleDate,
    kColTourDate,
    kColVoucher,
    kColExcursion,
    kColHotel,
    kColRoom,
    kColMarket,
    kColAdult,
    kColChild,
    kColInfant,
    kColStatus,
    kColPayment,
    kColDiscount,
    kColRefund,
    kExcursionColumnCount
};
using TExcursionLine = std::array<QString, kExcursionColumnCount>;

struct TExcursionClipboard {
    QString Guide;
    QList<TExcursionLine> Lines; // the data rows with a ZReport, in order
};
// The guide's name (first cell of row 1), and the sale lines under the
// header rows. Refuses (EStop) a clipboard without text, without the guide,
// with a header lacking a title or whose last row holds a sale, the
// instructions appended.
TExcursionClipboard ParseExcursionClipboard(const std::optional<QString> &text);
QString ExcursionInstructions();
QString NothingToImportText();

// ---- the import

struct TExcursionImportResult {
    int Count = 0; // sales written
    QString LastZReport;
};
// Progress of an import: first 0, the sales in all and the guide's name,
// then each sale as it is written (1 on).
using TExcursionProgress = std::function<void(int row, int rows, const QString &guide)>;

// Writes the clipboard's sales and their journal entries into the context's
// company in one transaction on `connection`: any refusal (a report
// imported before, checked for every report of the clipboard before
// anything is written; a tour that does not exist; the ledger's refusals)
// leaves neither sales nor entries. With nothing to import nothing is
// written and Count is 0.
TExcursionImportResult ImportExcursionSales(TfwConnection &connection, const TfwContext &context,
    const std::optional<QString> &clipboard, const TExcursionProgress &progress = {});

// The journal entry of the current sale (its amounts already set).
std::unique_ptr<TAsiento> BuildExcursionEntry(const TdcSales &sale);

// ---- the deletion

// Deletes each sale (by Id) that still exists, each with its journal entry
// in one transaction; a sale without an entry loses only its row. A sale
// whose entry is not found, or that the ledger's deleter refuses, stops the
// run (EStop) there: the sales before it stay deleted. `status` hears
// "Borrando Id: " + Id for each. Gives the count deleted.
int DeleteExcursionSales(TfwConnection &connection, const TfwContext &context, const QList<qint64> &ids,
    const std::function<void(const QString &)> &status = {});
QString ExcursionDeletedText(int count);

} // namespace talvo::pos
