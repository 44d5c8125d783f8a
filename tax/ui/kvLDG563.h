#pragma once

#include "reports/ui/fwModLRep.h"

// The VAT-book listings' windows: the books from the menu (TkvLDG563
// received, TkvLDG567 issued), the detail variants other windows open with
// preset filters (TkvLDG563D, TkvLDG567D) and the invoice headers of the
// IRPF check (TkvLDG564D).
namespace talvo {
class TqrListadoFacturas;
namespace kvLDG563 {
class TqrListadoLibroIVA;
}
} // namespace talvo

namespace talvo::tax {

class TkvLDGVatBookListing : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    kvLDG563::TqrListadoLibroIVA *Listing() const { return m_listing; }

protected:
    TkvLDGVatBookListing(QWidget *owner, bool embedded, QObject *master, const QString &caption, bool issued);
    void mfOnCreate() override;

private:
    QString m_caption;
    bool m_issued;
    kvLDG563::TqrListadoLibroIVA *m_listing = nullptr;
};

class TkvLDG563 : public TkvLDGVatBookListing {
    Q_OBJECT
public:
    explicit TkvLDG563(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG567 : public TkvLDGVatBookListing {
    Q_OBJECT
public:
    explicit TkvLDG567(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG563D : public TkvLDGVatBookListing {
    Q_OBJECT
public:
    explicit TkvLDG563D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG567D : public TkvLDGVatBookListing {
    Q_OBJECT
public:
    explicit TkvLDG567D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG564D : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    TqrListadoFacturas *Listing() const { return m_listing; }

protected:
    void mfOnCreate() override;

private:
    TqrListadoFacturas *m_listing = nullptr;
};

void RegisterVatBookListings();

} // namespace talvo::tax
