#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"

// The vehicle or machine file card without a screen: the file and its
// customer on the card's connection, the automatic number (counter 41),
// the checks before a file is saved, the question before a state change,
// and the sale of a file to a customer into a sales delivery note.
namespace talvo {
class TdcClientes;
class TdcContadores;
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TdcOTExpedientes;

// Everything the card takes from the session.
struct TFileCardEnvironment {
    sales::TSalesDocumentEnvironment Sales = {};
    TkvRegistroEmpresa Settings = {};
    int User = 0;
};

class TpcOT021 final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcOT021)
public:
    TpcOT021(QObject *owner, TfwConnection *connection, const TFileCardEnvironment &environment);
    ~TpcOT021() override;

    static const QString EstadoQuestion;
    static const QString SaleQuestion;
    static const QString RequiredText;

    TdcOTExpedientes *File() const { return m_file; }
    TdcClientes *Customer() const { return m_customer; }
    TfwConnection *Connection() const { return m_connection; }
    // "Vehículo" or "Máquina".
    QString FileWord() const;

    // Every question and box; without one questions stop.
    TfwAsk Ask;
    // Set by the window: where a typed ID that does not exist sends the
    // focus back to.
    std::function<void()> FocusID;
    // Runs before the sale's text lines (tests make it fail there).
    std::function<void()> BeforeSaleTextLines;

    // The file of `id` with its customer; false when there is none.
    bool SelectFile(const QString &id);
    // A new file being inserted takes the next number of counter 41.
    void AssignNumber();
    bool CanAssignNumber() const;
    bool CanSell() const;
    // "Vender": the checks, then the note and the file's change in one
    // transaction (the file locked and still the company's own there).
    // Answers the note's number; empty when the user stopped.
    QString SellToCustomer();

private:
    void installRules();
    void beforePost();
    void idChanged();
    void estadoValidate();
    void checkSale(bool withQuestion);
    QString writeSale();

    TfwConnection *m_connection = nullptr;
    TFileCardEnvironment m_env;
    TdcOTExpedientes *m_file = nullptr;
    TdcOTExpedientes *m_second = nullptr;
    TdcClientes *m_customer = nullptr;
    TdcContadores *m_counters = nullptr;
    bool m_selling = false;
    bool m_numbering = false;
};

} // namespace talvo::workorders
