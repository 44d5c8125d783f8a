#pragma once

#include <QString>

#include "taxlib/exchange/dmSII.h"

namespace talvo {

// Annual cash collections: one row per customer and year, the common columns only.
class TdmCobrosSII final : public TdmSII {
    Q_OBJECT
public:
    TdmCobrosSII(QObject *owner, const QString &name);
    ~TdmCobrosSII() override;

    // "<NIF> - <name>" or "<country> - <foreign id>", then " (<name>)".
    QString GetDisplayID() const;

    // As LocateByNIF and LocateByOtroID, skipping rows already confirmed in
    // this send, so that two rows of one counterpart get one answer each.
    bool LocatePendienteByNIF(const QString &nif);
    bool LocatePendienteByOtroID(const QString &pais, const QString &otroID, const QString &tipoID);

private:
    bool pending() const;
};

// Collections of issued invoices and payments of received invoices.
class TdmPagosCobrosSII final : public TdmSII {
    Q_OBJECT
public:
    TdmPagosCobrosSII(QObject *owner, const QString &name);
    ~TdmPagosCobrosSII() override;

    // As the invoice locates, skipping rows already confirmed in this send,
    // so that the answers for several payments of one invoice go to
    // successive rows.
    bool LocateByFra(const QString &numFra, const QString &fechaSII);
    bool LocateByNIFFra(const QString &nif, const QString &numFra, const QString &fechaSII);
    bool LocateByOtroIDFra(const QString &pais, const QString &otroID, const QString &tipoID, const QString &fechaSII,
        const QString &numFra);

    QString GetCurrentFraID() const;

protected:
    void CreateFields() override;

private:
    bool pendingRowOf(const QString &numFra, const QDate &fecha) const;
};

} // namespace talvo
