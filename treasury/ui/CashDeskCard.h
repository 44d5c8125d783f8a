#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/forms/ui/fwMFData.h"

class QAction;
class QMenu;

// What the cash movement and count cards share on screen: their standard
// layout with the embedded grid, the question of a blocked desk, and the
// card both build on.
namespace talvo {

namespace dataset {
class DataSet;
class Field;
} // namespace dataset

class TdcCajas;
class TdcContadores;
class TdcLDGCuentas;
class TfwConnection;
class TfwDataComponent;
class TkvCajaParaUsuario;
class TkvHayArqueosSinRegistrar;
class TkvUsuarioConPermisoParaCaja;
struct TCashDeskBlock;

// The standard layout of a cash card with the embedded window `module`
// along its bottom, `height` pixels high.
QString CashCardLayoutWithGrid(const QString &standardLayout, const QString &module, int height);
// Asks a desk's block question; Yes opens what blocks it (the count card on
// the open count or on a new count, the open movement's card).
void AskCashDeskBlock(const TCashDeskBlock &block);
// The first value of a key a link or a finder hands over.
QVariant CashCardKey(const QVariant &key);
// Whether the data set is being edited or inserted into.
bool CashCardEditing(const dataset::DataSet *ds);

// The main row of a cash card and the fields the shared steps use.
struct TCashCardRow {
    TfwDataComponent *row = nullptr;
    dataset::Field *numero = nullptr;
    dataset::Field *caja = nullptr;
    dataset::Field *estado = nullptr;
    dataset::Field *asientoEjercicio = nullptr;
    dataset::Field *asientoNumero = nullptr;
};

// The card of one desk's movement or count: numbered rows remembered by
// "Numero", on the card's own connection, with the desk's tables and checks.
class TCashDeskCard : public TfwMFData {
    Q_OBJECT
public:
    using TfwMFData::TfwMFData;
    ~TCashDeskCard() override;

    QAction *RegisterAction() const { return m_actRegister; }
    // "Registar": checks the desk and posts the row.
    virtual void Register() = 0;
    // "Abrir Cajón": the drawer of the row's desk, when it has one.
    void OpenDrawer();

protected:
    // The caption, the remembered record and the card's own connection.
    void beginCashCard(const QString &caption);
    // Once the card's main row exists: the desks, the chart, the counters,
    // the open-count check and the user's permission; the row becomes the
    // main data set and the dock master (the card adds it to DataSets()).
    void setCashRow(const TCashCardRow &row);
    // The card's menu `caption` starting with `newCaption` (F6) and
    // `registerCaption` (F4), each followed by a separator.
    QMenu *beginCashMenu(const QString &caption, const QString &name, const QString &newCaption,
        const std::function<void()> &newStep, const QString &registerCaption = QStringLiteral("Registar"));
    // After the card's own items: "Abrir Cajón", the top-level "Registrar",
    // the finder on and no shortcut for save-and-close.
    void endCashMenu(QMenu *menu);
    // The number's button finds, the entry's opens the entry; a registered
    // row is neither edited nor deleted (but while registering).
    void hookCashFields(const QString &registeredText, bool beep);
    // A typed desk must exist, be free for this card (`check`, given the
    // company; it may abort itself) and be the user's to operate.
    void validateDesk(const QString &caja, const std::function<TCashDeskBlock(int empresa)> &check);
    // Opens the drawer of `caja`, when it has one.
    void openDeskDrawer(const QString &caja);
    // The desk the user works at, proposed on a new row.
    void proposeDesk();
    // The linked row, or the remembered one unless it is registered.
    void selectOpeningRow();
    // The finder `finder` in lookup mode (on `kind` when given); the chosen
    // row is selected. True when one was chosen.
    bool findRow(const QString &finder, const QVariant &kind = QVariant());
    // A new row posted without a number takes the next one of `counter` at
    // `fecha`.
    void numberNewRow(const dataset::DataSet &set, int counter, const QDate &fecha);
    // Closing on an open, numbered row offers to delete it (`deleteRow`,
    // Yes by default when `yesFirst`); false when the delete failed.
    bool offerDeleteOnClose(const QString &question, bool yesFirst, const std::function<void()> &deleteRow);
    // The head of a delete: true when the row is open and the user confirms.
    bool confirmCashDelete(dataset::DataSet *ds, QString &text, const QString &registeredText, bool beep);
    void NavigateRecord(int direction) override;

    bool m_registering = false;
    TfwConnection *m_connection = nullptr;
    TdcCajas *m_cajas = nullptr;
    TdcLDGCuentas *m_cuentas = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvHayArqueosSinRegistrar *m_abiertos = nullptr;
    TkvUsuarioConPermisoParaCaja *m_permiso = nullptr;
    QAction *m_actRegister = nullptr;

private:
    TCashCardRow m_row;
    TkvCajaParaUsuario *m_propuesta = nullptr;
};

} // namespace talvo
