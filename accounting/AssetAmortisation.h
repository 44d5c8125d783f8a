#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The batch amortisation: the first pending period of each chosen asset
// posted as a draft entry, all of them in one transaction of the run's
// connection, and the list of the entries written.
namespace talvo {

class TAsientoInmovilizado;
class TdcLDGInmovilizado;
class TfwConnection;
class TfwContext;
class TfwMemoryDataSet;
class TLDGCuadroAmortizacion;

// What the run shows while it works; each member may be empty.
struct TAssetAmortisationProgress {
    std::function<void(int total, const QString &phase)> Begin; // "Amortizando"
    std::function<void()> Step;
    std::function<void(const QString &task)> Task; // "Inmovilizado: " + code
    std::function<void()> End;
};

class TLDGAmortizacionInmovilizado final : public QObject {
    Q_OBJECT
public:
    TLDGAmortizacionInmovilizado(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TLDGAmortizacionInmovilizado() override;

    // The questions of a period in a closed year and the box of an entry
    // that failed.
    TfwAsk Ask;
    TAssetAmortisationProgress Progress;

    // Posts the first pending period of each asset, in the order given. An
    // asset that no longer exists, without a schedule or with every period
    // posted is passed over. A failed entry shows "Error creando el asiento
    // de: " + code + " - " + name, a closed year answered "No" stops
    // silently; either way nothing of the run is kept. True when the run was
    // committed; false with no asset given.
    bool Run(const QList<int> &codes);

    // Empresa, Ejercicio, Numero, Fecha (the period's) and Titulo (the
    // asset's name) of each entry of the last run.
    TfwMemoryDataSet *Entries() const { return m_entries; }

private:
    bool postAll(const QList<int> &codes);

    TfwConnection *m_connection = nullptr;
    TdcLDGInmovilizado *m_assets = nullptr;
    TLDGCuadroAmortizacion *m_schedule = nullptr;
    TAsientoInmovilizado *m_entry = nullptr;
    TfwMemoryDataSet *m_entries = nullptr;
};

} // namespace talvo
