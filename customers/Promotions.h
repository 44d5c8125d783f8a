#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "framework/data/fwRuleNotes.h"
#include "masterdata/CounterCodes.h"
#include "reports/fwQueryReport.h"

// Sales promotions: the notice of a company without them, the promotion
// card's rules (code from counter 47, typed codes, kind rules, the
// customer scope), the batches that fill or empty a promotion's customers
// and products, and the three promotion listings.
namespace talvo {
enum class TfwEditRestriction : quint8;
class TfwConnection;
struct TfwContext;
class TdcContadores;
class TdcPromociones;
class TdcPromocionesClientes;
class TdcPromocionesProductos;
namespace dmClientes {
class TkvGetNombreCliente;
}
namespace dataset {
class Field;
}
class TkvGetNombreProducto;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::customers {

inline constexpr int kPromotionCounter = ccPromocionVenta;

QString PromotionsInactiveWarning();
// Shows the notice through `ask` when the company's promotions are off;
// true when shown.
bool WarnIfPromotionsInactive(const TkvRegistroEmpresa &company, const TfwAsk &ask);

// The rules of the promotion card over its promotion component, for its
// company.
class TPromotionCardRules : public QObject {
    Q_OBJECT
public:
    // `today` none: the system date.
    TPromotionCardRules(TdcPromociones *promotions, TfwConnection *connection, std::function<QDate()> today = {});
    ~TPromotionCardRules() override;

    // Hooks the new-record, before-post, after-post and after-cancel events
    // and the kind's change.
    void Attach();

    TdcPromociones *Promotions() const { return m_promotions; }
    TdcContadores *Counters() const { return m_counters; }
    bool CodeTaken() const { return m_taken; }
    QString TakenCode() const { return m_takenCode; }

    void AssignNewCode();
    void CheckCodeBeforePost();
    void ConfirmCode();
    void ReleaseCode();
    bool PromotionExists(const QString &code);
    bool SelectPromotion(const QString &code);

    // A typed code: moves to that promotion; while editing, an unknown code
    // cancels the edit and gives the warning text back (empty: nothing to say).
    QString CodeChanged(const QString &typed);
    static QString MissingCodeWarning(const QString &code);

    // The kind's values (on a change of kind) and which fields may be typed:
    // kind 0 locks the free units, kind 1 the price and discounts, kind 2 none.
    // A locked field's controls refuse input (its edit restriction "Never").
    void TypeChanged();
    void ApplyTypeRules();
    QStringList LockedFields() const { return m_locked; }
    // The window's controls of every field named are read-only, the others editable.
    std::function<void(const QStringList &lockedFields)> OnLockFields;
    // "FINALIZADA" for a finished promotion, else empty.
    QString StateBarText() const;

    // Clientes 1 exactly when the promotion has chosen customers.
    void SyncCustomerScope();

private:
    QDate today() const;
    QString nextNumber();

    TdcPromociones *m_promotions = nullptr;
    TfwConnection *m_connection = nullptr;
    std::function<QDate()> m_today;
    TdcContadores *m_counters = nullptr;
    TdcPromociones *m_probe = nullptr;
    TdcPromocionesClientes *m_customerProbe = nullptr;
    bool m_taken = false;
    QString m_takenCode;
    QStringList m_locked;
    // The edit restriction each kind field was defined with.
    std::map<dataset::Field *, TfwEditRestriction> m_ownRestrictions;
};

// A promotion's customers: the grid's rows, the checks of a typed customer
// and the batches, each in one transaction (rolled back and raised again
// on any failure).
class TPromotionCustomers : public QObject {
    Q_OBJECT
public:
    TPromotionCustomers(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TPromotionCustomers() override;

    TdcPromocionesClientes *Rows() const { return m_rows; }
    // The rows of the promotion, by customer.
    void Select(const QString &promotion);
    // Adds the customer unless already there.
    void Add(int customer);
    void AddGroup(const QList<int> &customers);
    // Keys joined by "|" (the finder's multi-selection).
    void AddList(const QString &keys);
    // The window's ask: ExcludeAll's question.
    TfwAsk Ask;
    // Asks first; true when the rows were deleted.
    bool ExcludeAll();
    static QString ExcludeAllQuestion();

private:
    void batch(const std::function<void()> &work);

    TfwConnection *m_connection = nullptr;
    QString m_promotion;
    TdcPromocionesClientes *m_rows = nullptr;
    TdcPromocionesClientes *m_probe = nullptr;
    dmClientes::TkvGetNombreCliente *m_names = nullptr;
};

// A promotion's products, as its customers.
class TPromotionProducts : public QObject {
    Q_OBJECT
public:
    TPromotionProducts(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TPromotionProducts() override;

    TdcPromocionesProductos *Rows() const { return m_rows; }
    void Select(const QString &promotion);
    void Add(const QString &product);
    void AddList(const QString &keys);

private:
    TfwConnection *m_connection = nullptr;
    QString m_promotion;
    TdcPromocionesProductos *m_rows = nullptr;
    TdcPromocionesProductos *m_probe = nullptr;
    TkvGetNombreProducto *m_names = nullptr;
};

// The promotion listings: the promotion's code as key, a line opens the
// card, "Solo las Vigentes del día" keeps the promotions in force that day.
class TqrPromotionListing : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    enum class Kind { ByPromotion, ByProduct, ByCustomer };
    TqrPromotionListing(Kind kind, TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    Kind ListingKind() const { return m_kind; }
    void SetPeriodo(const QDate &date);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Kind m_kind;
};

} // namespace talvo::customers
