#pragma once

#include <QList>
#include <QString>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "interchange/EDIDespatchAdvice.h"

namespace talvo {
class TfwConnection;
namespace sales {
class TdcAlbaranesVentasCab;
} // namespace sales
} // namespace talvo

namespace talvo::interchange {

// "EDI: Envio de Albaranes": the delivery notes (those not yet sent unless
// "Solo Pendientes" is off); the ticked ones go as one despatch advice to
// "Carpeta Destino" and are stamped as sent, on the window's own connection.
class TkvVE434 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE434(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE434() override;

    TfwConnection *Connection() const { return m_connection; }
    QString Folder() const;
    // The ticked rows, in the order they were ticked.
    QList<TEDIDespatchRow> SelectedRows() const;

    void BuildQuery() override;
    void ProcessSelected() override;
    // Picking: the note's key; otherwise the note's card.
    void ShowDetail() override;
    void BeforePrintGrid() override;
    // The folder browser into "Carpeta Destino".
    void PickFolder();

protected:
    void mfOnCreate() override;

private:
    QString noteOfRow() const;

    TfwConnection *m_connection = nullptr;
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
};

} // namespace talvo::interchange
