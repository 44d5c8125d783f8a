#pragma once

#include <QDate>
#include <QString>

// The SSCC codes of pallets and output labels: counter 28 ("EDI - SSCC")
// and the company's manufacturer number, composed by the GS1 rule of
// framework/util/fwCodeChecks. The counter number taken for a code is held
// by the caller until the row that carries the code is saved (kept) or
// cancelled (given back).
namespace talvo {
class TdcContadores;
} // namespace talvo

namespace talvo::manufacturing {

// Extension digits: "0" for pallets, "1" for the SSCC of output labels.
constexpr int kPalletSSCCExtension = 0;
constexpr int kOutputLabelSSCCExtension = 1;

// The counter number held for a code not saved yet, and the day it was
// taken on (the counter in force that day is the one to step back).
struct THeldSSCCNumber {
    QString Number;
    QDate Day;
    bool IsHeld() const { return !Number.isEmpty(); }
};

// The next SSCC of `company` with the extension digit, from today's number
// of counter 28 (empty series) and the company parameter
// `NumeroEANFabricante` read on the counters' connection; the number taken
// is held in `held` (one held before is only forgotten: a code may already
// carry it). A
// manufacturer number that is empty or not an integer raises MessageError
// and takes no number; a number that does not fit in the 18 digits is given
// back and raises MessageError.
QString BuildSSCC(TdcContadores &counters, int company, int extension, const QDate &today, THeldSSCCNumber &held);
// The row was saved: the held number stays used and is forgotten.
void KeepSSCCNumber(THeldSSCCNumber &held);
// The row was cancelled: the held number is given back when nobody took a
// later one (true then) and forgotten either way.
bool GiveBackSSCCNumber(TdcContadores &counters, int company, THeldSSCCNumber &held);

} // namespace talvo::manufacturing
