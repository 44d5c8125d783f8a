#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "masterdata/CounterCodes.h"
#include "masterdata/MasterCardRules.h"

// The supplier card without its screen: the automatic code from the
// suppliers counter, the rules attached to the supplier component's fields
// and events, the checks before a save, the ledger account kept in step
// after it, the copy from a model supplier and the read-only mode. The
// window creates one over its supplier component and adds what needs a
// screen through the callbacks below.
namespace talvo {
class TAsientoCuenta;
class TdcProveedores;
class TfwConnection;
template<class TParty> class TPartyCardSteps;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::purchases {

// The suppliers counter (document code 18, no series).
inline constexpr int SuppliersCounterCode = ccProveedores;

// The ledger account item of a supplier row (managing file 2).
TAsientoCuenta SupplierLedgerAccount(const TdcProveedores &supplier);

// The row values the save checks read.
struct TSupplierPostValues {
    QString nombre;
    QString nombreFiscal;
    QString formaPago;
    int tipoNIF = 0;
    QString nif;
    QString tipoNIFLabel = QStringLiteral("Tipo NIF");
};
// The save checks in order; the card stops at the first refusal or the
// first question not answered OK (the equal-names warning goes on).
TfwRuleNotes SupplierCheckBeforePost(const TSupplierPostValues &v);
QString SupplierMissingTaxIdText(const QString &tipoNIFLabel);
QString SupplierEqualNamesText();
QString SupplierDuplicateTaxIdText();

// Columns a copy from a model supplier leaves as they are (";" list).
QString SupplierModelCopyExcludedFields();

// The supplier's folder under the company's linked-files folder.
QString SupplierLinkedFilesFolder(const QString &code);

// What the card's rules read of the session, fixed when the card opens.
struct TSupplierCardContext {
    int company = 0;
    QString formaPagoContado; // FormaPagoContado of the company
    TAccountParameters accounts;
    bool readOnly = false; // PermisoProveedores 1
    std::function<QDate()> today; // null: the machine's date
    TfwAsk ask; // the window's: the card's questions and warnings
};

class TSupplierCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSupplierCard)
public:
    TSupplierCard(QObject *owner, TdcProveedores *suppliers, const TSupplierCardContext &context);
    ~TSupplierCard() override;

    // Hooks the rules on the component's fields and data-set events.
    void Attach();

    TdcProveedores *Suppliers() const { return m_suppliers; }
    TMasterCodeCounter *CodeCounter();
    const TSupplierCardContext &Context() const { return m_context; }
    bool ReadOnly() const { return m_context.readOnly; }

    void InitNewSupplier();
    void AssignAutomaticCode();
    void ReleaseCounterNumber();
    void CodeChanged();
    void CheckBeforePost();
    // The supplier's ledger account brought in step with the row being
    // written, in the row's own transaction: both are saved or neither.
    void WriteLedgerAccount();
    // After the save: the counter's number kept or given back.
    void AfterPostSupplier();
    // Copies the model into the new supplier; false when the card is not
    // inserting, the code is 0 or the model does not exist.
    bool CopyFromModel(int modelCode);
    void PostalCodeValidate();
    // A postal code chosen in the search: the four values, the country only
    // when the supplier has none; the postal-code check stays quiet.
    void ApplyPostalCode(const QString &code, const QString &town, const QString &province, const QString &country);
    // The other suppliers of the company with this NIF (normalised).
    QList<int> SuppliersWithTaxId(const QString &nif);
    // The message bar of the current row.
    QString MessageBarText() const;

    // The window's part.
    std::function<void()> OnPostalCodeSearch; // two or more towns
    std::function<void()> OnUnknownCode; // after "Codigo Inexistente"
    std::function<void(const QList<int> &)> OnShowSuppliers; // the NIF's other suppliers, asked Yes
    // Who keeps the ledger account in step; default: the ledger's synchroniser.
    std::function<void(const TAsientoCuenta &)> AccountSync;

private:
    TCardState state() const;
    void hookFields();
    void hookEvents();
    QDate today() const;

    TdcProveedores *m_suppliers = nullptr;
    TSupplierCardContext m_context;
    TMasterCodeCounter *m_counter = nullptr;
    std::unique_ptr<TPartyCardSteps<TdcProveedores>> m_steps;
    bool m_moving = false;
};

} // namespace talvo::purchases
