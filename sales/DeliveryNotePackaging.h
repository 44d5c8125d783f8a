#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "documents/DocumentReports.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/CounterCodes.h"
#include "platform/core/Currency.h"
#include "sales/dmAlbaranesVentas.h"

// The packing of a delivery note into packages with SSCC codes: the code's
// composition and check, the lines still to pack, the check that every line
// was packed, the unit totals of the packing lists, the new package made from
// assigned packs, and the figures of line and package labels.
namespace talvo {
class TfwConnection;
class TdcContadores;
} // namespace talvo

namespace talvo::sales {

// Packages are counted by the SSCC code, without series.
constexpr int kCounterSSCC = ccEDISSCC;

// "1", the manufacturer number padded to 7 digits (a longer one is kept
// whole), the counter filling the 17 digits and the check digit
// (framework/util/fwCodeChecks). A manufacturer number that is empty or not
// an integer, or a counter that does not fit, raises MessageError.
QString ComposeSSCC(const QString &numeroEANFabricante, qint64 counter);
// A new SSCC with the extension digit from the next number of counter 28
// (today's, empty series, in `company`); `number` is the counter number
// taken, for the caller to give back when the code is not kept. A bad
// manufacturer number draws no number; a number that does not fit in the
// code is given back before the MessageError.
QString NextSSCC(TdcContadores &counters, const QString &numeroEANFabricante, const QDate &today, int company,
    int extension, QString &number);
// The delivery notes' SSCC: extension "1".
QString NextSSCC(TdcContadores &counters, const QString &numeroEANFabricante, const QDate &today, int company);
// The question put when a typed SSCC does not check: the field's label,
// ": ", "Valor Incorrecto".
QString WrongCheckDigitQuestion(const QString &fieldLabel);

// The note's lines with packs still to pack: every line column plus
// CALEnvasesAsignados and CALEnvasesPendientes.
QString PendingPackingLinesSql(int company, const QString &numero);
// The product lines not fully packed (a line with no content never is).
QString UnpackedLinesSql(int company, const QString &numero);
// The numbers of those lines.
QList<int> UnpackedLines(TfwConnection *connection, int company, const QString &numero);

// The lines component with the two packing figures the pending query fills.
class TdcAlbaranesVentasLinExt : public TdcAlbaranesVentasLin {
    Q_OBJECT
public:
    explicit TdcAlbaranesVentasLinExt(QObject *owner)
        : TdcAlbaranesVentasLin(owner)
    {
    }

    TfwBCDField *CALEnvasesAsignados = nullptr;
    TfwBCDField *CALEnvasesPendientes = nullptr;

    // Opens the pending lines of the note.
    bool OpenPending(int company, const QString &numero);

protected:
    void DefineFields() override;
};

// The packs per unit of measure of a packing list (units compared without
// regard to case, in order of first appearance, all of them kept) and their
// grand total.
class TTotalEnbalaje {
public:
    struct Entry {
        QString Unit;
        double Total = 0;
    };
    void Clear();
    void Add(const QString &unit, double packs);
    const QList<Entry> &Entries() const { return m_entries; }
    double Grand() const { return m_grand; }
    // The panels of the totals bar: unit + ": " + total for each unit, then
    // "TOTAL:   " + grand total + `trailingBlanks` blanks.
    QStringList PanelTexts(int trailingBlanks, const std::function<QString(double)> &format) const;

private:
    QList<Entry> m_entries;
    double m_grand = 0;
};

// What one line gets packed into the new package.
struct TPackAssignment {
    int Linea = 0;
    double Envases = 0;
};

// "Confirmar": one new package after the last one of `packages` (which
// shows the note's packages), with a new SSCC and one content row per
// assignment not 0, in one transaction on `connection`. False, with nothing
// written, when no assignment is above 0 ("Debe Seleccionar como mínimo una
// línea"). Any error rolls back, cancels pending edits of both components
// and raises.
bool ConfirmPackage(TfwConnection *connection, TdcAlbaranesVentasEmbalajes &packages,
    TdcAlbaranesVentasEmbalajesContenido &contents, const QString &numero, const QList<TPackAssignment> &assignments,
    const std::function<QString()> &newSSCC);
QString NoLineSelectedText();
// The position of a package inserted after `current` (0: none): + 10000.
int NextPackagePosition(int current);

// The packages of one note as the packaging window keeps them: they follow
// the note's header (the card's, shared, or one of its own), a new package
// goes after the current one, a note already sent by EDI asks before any
// change of its packages (Yes clears its dispatch data), the SSCC field's
// button draws a new code and a typed code with a wrong check digit is
// confirmed first.
class TDeliveryNotePackages final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDeliveryNotePackages)
public:
    // `cab` null: the rules read the note on a header of their own.
    TDeliveryNotePackages(QObject *owner, TfwConnection *connection, int company, TdcAlbaranesVentasCab *cab);
    ~TDeliveryNotePackages() override;

    TdcAlbaranesVentasCab *Cab = nullptr;
    TdcAlbaranesVentasEmbalajes *Packages = nullptr;
    // The company's manufacturer number; tests fix it.
    std::function<QString()> Manufacturer;
    std::function<QDate()> Today;
    // The window's: the EDI and replacement questions (without one, no
    // change is made).
    TfwAsk Ask;

    bool SharedHeader() const { return m_shared; }
    // Own header only: selects the note.
    bool SelectNote(const QString &numero);
    void SelectPackages();
    // The SSCC field's button on the current package.
    void NewSSCC();
    // A fresh SSCC (counter 28).
    QString DrawSSCC();
    // The product lines of the note not fully packed.
    QList<int> UnpackedLines() const;
    static QString EDIQuestion();
    static QString ReplaceQuestion();
    static QString DistributionQuestion();

private:
    void guardEDI();
    void postHeader();

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    bool m_shared = false;
    int m_insertAfter = 0;
    TdcContadores *m_counters = nullptr;
};

// Labels: the count of a line's labels and of a printout's copies, as the
// purchase notes' labels count them.
using documents::LabelCopies;
using documents::LineLabelCount;
// A package label's barcode code and its text: "00", the package's EAN
// without its last character and the check digit; the text "(00)" and the
// rest. A non-digit puts the error into the text and leaves the code empty.
struct TPackageLabelCode {
    QString SSCC;
    QString SSCCTexto;
};
TPackageLabelCode PackageLabelCode(const QString &ean);
// The shipping block of a note (lines joined with CR LF): name, street
// lines, postcode and town with the province in brackets, the country code.
QString PackageShippingAddress(const TdcSalesHeader &cab);

} // namespace talvo::sales
