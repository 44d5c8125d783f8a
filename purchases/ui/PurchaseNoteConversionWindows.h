#pragma once

#include <functional>

#include "reports/ui/fwModulOptions.h"

// The options windows that turn the delivery note of the card into another
// document: "Crear Albarán de Venta" (TkvPV302AV), "Crear Traspaso"
// (TkvPV302T) and "Exportar a otra Empresa" (TkvPV302ED). "Aceptar" runs the
// conversion (PurchaseNoteConversions, one transaction each), then the new
// document opens and the window closes.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::purchases {

class TkvPurchaseNoteConversion : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // Opens a card by class name on `key`, modally (tests replace it).
    std::function<void(const QString &className, const QVariant &key)> OpenCard;

protected:
    void showCard(const QString &className, const QVariant &key);
    void closeWithOk();
    QString m_numero;
};

class TkvPV302AV : public TkvPurchaseNoteConversion {
    Q_OBJECT
public:
    using TkvPurchaseNoteConversion::TkvPurchaseNoteConversion;

    // The note (a missing one stops), the link question, the note's series
    // and warehouse; shows the window modally unless the user stopped at the
    // question. False when it was not shown.
    bool OpenFor(const QString &numero);
    // As OpenFor, without showing the window.
    bool PrepareFor(const QString &numero);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

class TkvPV302T : public TkvPurchaseNoteConversion {
    Q_OBJECT
public:
    using TkvPurchaseNoteConversion::TkvPurchaseNoteConversion;

    bool OpenFor(const QString &numero);
    bool PrepareFor(const QString &numero);
    void Execute() override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;

private:
    TfwConnection *m_connection = nullptr;
};

class TkvPV302ED : public TkvPurchaseNoteConversion {
    Q_OBJECT
public:
    using TkvPurchaseNoteConversion::TkvPurchaseNoteConversion;

    // The note to export; the caller asks about an existing link and shows
    // the window.
    void SetDeliveryNote(const QString &numero) { m_numero = numero; }
    void Execute() override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
};

} // namespace talvo::purchases
