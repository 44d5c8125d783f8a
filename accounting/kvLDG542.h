#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The rules behind the statement generator and its structure editor: a
// definition file imported with its questions, a line inserted between two
// others, the check of every formula and the comparative of two years.
namespace talvo {

class TdcLDGInformesCab;
class TdcLDGInformesLin;
class TfwConnection;
class TkvLDGInformesIE;
struct TfwContext;

namespace dataset {
class Field;
} // namespace dataset

// The texts of the import's question.
QString StatementExistsQuestion(const QString &code);

// The import of one statement definition file under the code it carries,
// after asking what to do when a statement of that code exists. Nothing
// changes before the questions are answered; then the removal of the old
// statement and the reading of the file are one transaction of the
// connection, so a file refused part-way leaves the old statement whole.
class TLDGStatementFileImport final : public QObject {
    Q_OBJECT
public:
    TLDGStatementFileImport(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // The code of the file's first record; a file whose first field is not
    // "CA" is refused with "El Contenido del fichero no es valido".
    static QString FileCode(const QString &fileName);
    // Whether a statement of that code exists (case ignored).
    bool Exists(const QString &code);

    // The code imported; nothing when a question was cancelled.
    std::optional<QString> ImportFile(const QString &fileName, const TfwAsk &ask, const TfwAskText &askText);

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGInformesCab *m_headers = nullptr;
    TkvLDGInformesIE *m_file = nullptr;
};

// "Insertar Línea": the lines from the current one to the last move one
// number up, walking back from the highest so `Codigo;Linea` stays unique at
// every step, and an empty line of the current number is appended and
// posted. The number of the new line; -1 (nothing done) without lines.
int InsertStatementLine(TdcLDGInformesLin &lines, const QString &code);

// The refusal of a formula that does not read or evaluate: "Error en " +
// label + " en posición: " + the reading's position; nothing when it is
// valid. Every value is 0, so a division by zero is no error.
std::optional<QString> StatementFormulaError(const QString &formula, const QString &label);

// "Chequear Formulas": from the first line, `FormulaD` then `FormulaI` of
// each line; `focus` is called with the field before it is checked. The
// first faulty formula stops with its refusal (EStop), the lines left on
// that line.
void CheckStatementFormulas(TdcLDGInformesLin &lines, const std::function<void(dataset::Field *)> &focus);

// The comparative of a column: 0 when both amounts are 0, 100 when the
// year before is 0, else (actual - before) / before * 100 rounded half away
// from zero to four decimals.
Currency StatementComparative(Currency actual, Currency before);

} // namespace talvo
