#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The operations catalogue without a screen: the operation card's codes
// (counter 42, a typed code moving to its operation), the finder's simple
// search, and the sample rows the catalogue and master windows offer for an
// empty table.
namespace talvo {
class TMasterCodeCounter;
struct TReferenceRows;
namespace hr {
class TdcRHEmpleados;
}
} // namespace talvo

namespace talvo::workorders {

class TdcOTOperaciones;
class TdcOTOperacionesTarifas;

// The counter that numbers new operations ("OT Operación").
inline constexpr int OperationCounterCode = 42;

// The finder's simple search over the code and the description, on the text
// as typed: "*" and the blanks are the wildcards, the pattern is enclosed in
// "%" and reaches the statement only as a literal (a typed "%", "_" or "["
// matches itself). Empty for a blank text.
QString OperationSearchCondition(const QString &typed);
// The finder opened with a key: that operation only; an empty key, none.
QString OperationKeyCondition(const QString &key);

// The sample rows of the workshop's small tables, as the windows append them.
const TReferenceRows &SampleOperationTypes(); // Codigo, Descripcion
const TReferenceRows &SampleTaskTypes(); // Codigo, Descripcion, Grupo, PedirOT, Facturacion
const TReferenceRows &SampleWorkOrderTypes(); // Codigo, Nombre
const TReferenceRows &SampleFileTypes(); // Codigo, Descripcion
const TReferenceRows &SampleFileSituations(); // Codigo, Descripcion

// The sample tariffs: the three operation types first when the company has
// none, then one tariff of each at `centre` (Precio 40, Coste 20), appended
// through `tariffs`. A failed row stops the fill; the rows before it stay.
void LoadSampleTariffs(TdcOTOperacionesTarifas &tariffs, const QString &centre);

// `Empleado` of an operator or adviser must be an employee of the company:
// anything else raises the key-not-found error.
void CheckEmployeeExists(hr::TdcRHEmpleados &employees, int company, int code);

// The operation card's codes over its operations component. A new
// operation saved without a code takes the next number of counter 42 (a
// number some operation has moves the counter past the highest numeric code
// under the counter's lock); the number goes back to the counter when the
// insert is cancelled or saved with another code. A code typed on an
// existing operation moves to the operation of that code.
class TOTOperationCodes : public QObject {
    Q_OBJECT
public:
    TOTOperationCodes(QObject *owner, TdcOTOperaciones *operations, int company, std::function<QDate()> today);
    ~TOTOperationCodes() override;

    // Hooks the numbering on the component's data set and the typed-code
    // rule on its Codigo; warnings go to `ask`.
    void Attach(const TfwAsk &ask);

    static QString UnknownCodeText(const QString &code); // "Numero Inexistente: " + code

    // Takes the next number as the row's Codigo (browse or insert only).
    void AssignNextCode();
    // Gives a taken number back.
    void ReturnCode();
    bool CodeTaken() const;
    QString TakenCode() const;
    bool CodeExists(const QString &code);

    // What a code typed in Codigo did.
    enum class TTyped { Nothing, MovedTo, Unknown, Kept };
    TTyped CodeTyped(const QString &code);

    // After an unknown code: the card puts the focus back on Codigo.
    std::function<void()> OnUnknownCode;

private:
    TMasterCodeCounter *counter();
    void select(const QString &code);

    TdcOTOperaciones *m_operations = nullptr;
    TdcOTOperaciones *m_probe = nullptr;
    int m_company = 0;
    std::function<QDate()> m_today;
    TMasterCodeCounter *m_counter = nullptr;
    TfwAsk m_ask;
    bool m_moving = false;
};

} // namespace talvo::workorders
