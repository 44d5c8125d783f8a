/*
 * Declares four listing windows that differ only in the arguments their constructors give to a
 * common base, which keeps those settings and builds one of two reports from them when it is
 * created.
 */
#pragma once

#include "reports/ui/fwModLRep.h"

// The cash-basis VAT books' windows: the invoices with their payments
// (TkvLDG572) or collections (TkvLDG573), and the cash-basis invoices with
// what is still unpaid (TkvLDG574) or uncollected (TkvLDG575).
namespace talvo::kvLDG572 {
// Both reports have the same class name, so the namespace is what tells them apart wherever they
// are used.
class TqrListadoLibroIVA;
}
namespace talvo::kvLDG574 {
class TqrListadoLibroIVA;
}

namespace talvo::tax {

class TkvLDGCashBookListing : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    // Null until mfOnCreate has run, and still null afterwards in a window with totals; for
    // Totals() it is the reverse.
    kvLDG572::TqrListadoLibroIVA *Lines() const { return m_lines; }
    kvLDG574::TqrListadoLibroIVA *Totals() const { return m_totals; }

protected:
    // Protected, so a window can be made only through a derived class that fixes the flags.
    TkvLDGCashBookListing(
        QWidget *owner, bool embedded, QObject *master, const QString &caption, bool issued, bool totals);
    void mfOnCreate() override;

private:
    QString m_caption;
    bool m_issued;
    bool m_withTotals;
    kvLDG572::TqrListadoLibroIVA *m_lines = nullptr;
    kvLDG574::TqrListadoLibroIVA *m_totals = nullptr;
};

class TkvLDG572 : public TkvLDGCashBookListing {
    Q_OBJECT
public:
    explicit TkvLDG572(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG573 : public TkvLDGCashBookListing {
    Q_OBJECT
public:
    explicit TkvLDG573(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG574 : public TkvLDGCashBookListing {
    Q_OBJECT
public:
    explicit TkvLDG574(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG575 : public TkvLDGCashBookListing {
    Q_OBJECT
public:
    explicit TkvLDG575(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

void RegisterCashBookListings();

} // namespace talvo::tax
