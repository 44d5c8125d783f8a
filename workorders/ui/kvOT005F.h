#pragma once

#include <QDate>
#include <QVariant>

#include "reports/ui/fwModulOptions.h"

// "Crear OT": the date of the work order's number and its adviser, asked
// before an appointment or a quote becomes a work order.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TWorkOrderCreation;

class TkvOT005F final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvOT005F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT005F() override;

    // Checks the source of the key (Clase, Numero), shows the dialog and, on
    // OK, creates the work order; errors go on to the caller.
    void Run(const QVariant &key);
    void Execute() override;

    QDate Fecha() const;
    int Asesor() const;
    TWorkOrderCreation *Creation() const { return m_creation; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TWorkOrderCreation *m_creation = nullptr;
};

} // namespace talvo::workorders
