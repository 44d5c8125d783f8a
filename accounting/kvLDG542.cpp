/*
 * Supports financial statements in three ways: importing one from a text file, editing and
 * checking its lines, and comparing two amounts as a percentage. An import reads the code from the
 * file, settles any clash with an existing statement by asking, and then replaces and imports in
 * one transaction. The line functions work directly on the caller's open dataset and move its
 * current row. Formulas are checked by evaluating them with a parser that has no data behind it.
 */
#include "accounting/kvLDG542.h"

#include <QStringList>
#include <array>

#include "accounting/ParserLDG.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDGInformesIE.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// What the user answers when the statement exists: options in this order,
// closing the dialog counting as the last.
enum TStatementExistsAnswer { seReplace = 0, seNewCode = 1, seCancel = 2 };

} // namespace

QString StatementExistsQuestion(const QString &code)
{
    return QStringLiteral("Ya Existe un informe con el código ") + code + QStringLiteral("\r\n ¿Que desea hacer?");
}

// ---- TLDGStatementFileImport

TLDGStatementFileImport::TLDGStatementFileImport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_headers(
          TfwDataComponent::Create<TdcLDGInformesCab>(this, QStringLiteral("InformesImport"), connection, context))
    , m_file(new TkvLDGInformesIE(this, connection, context))
{
}

// Takes the code from the first line, which must be tab-separated and begin with CA: "CA", tab,
// "BAL01" gives "BAL01". An empty file leaves no items, so value(0) is empty and it stops as
// invalid.
QString TLDGStatementFileImport::FileCode(const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    QStringList items;
    if (!file.Eof())
        SplitText(file.TextLine, QStringLiteral("\t"), items);
    // Closed before the check, so that a stop does not leave the file open.
    file.Close();
    if (items.value(0) != u"CA")
        RaiseStop(QStringLiteral("El Contenido del fichero no es valido"));
    return items.value(1).trimmed();
}

bool TLDGStatementFileImport::Exists(const QString &code)
{
    return m_headers->SelectByPK(code);
}

std::optional<QString> TLDGStatementFileImport::ImportFile(
    const QString &fileName, const TfwAsk &ask, const TfwAskText &askText)
{
    QString code = FileCode(fileName);
    bool replace = false;
    // Loops because a newly typed code may exist too; it ends with a free code, consent to
    // replace, or a cancel that returns nullopt.
    while (!replace && Exists(code)) {
        TfwRuleNotes question;
        const TfwRuleNote &note = question
                                      .Ask(StatementExistsQuestion(code),
                                          {QStringLiteral("&Sustituirlo"), QStringLiteral("&Crear un nuevo informe"),
                                              QStringLiteral("&Cancelar Importación")})
                                      .Default(seReplace)
                                      .Cancelled(seCancel);
        switch (AskNote(ask, note)) {
        case seReplace:
            replace = true;
            break;
        case seNewCode: {
            // The dialog starts from the clashing code, and the trimmed answer goes back through
            // the existence test.
            const std::optional<QString> typed = AskText(askText,
                {QStringLiteral("Código del Nuevo Informe"), QStringLiteral("Código del Nuevo Informe"), code});
            if (!typed)
                return std::nullopt;
            code = typed->trimmed();
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Only now, with every answer given, does anything change; the old
    // statement goes in the same unit of work as the new one comes.
    TfwTransaction transaction(*m_connection);
    // Selects the statement again so that the delete works on the row with this code.
    if (replace && m_headers->SelectByPK(code))
        m_headers->Delete();
    m_file->Import(code, fileName);
    // Reached when both the delete and the import have gone through without an exception.
    transaction.Commit();
    return code;
}

// ---- the structure editor

int InsertStatementLine(TdcLDGInformesLin &lines, const QString &code)
{
    // With no current line there is no number to insert at, so nothing is added and -1 is
    // returned.
    if (!lines.Active() || lines.IsEmpty())
        return -1;
    // Read before the cursor moves, as it is the position of the new line.
    const int number = lines.Linea->AsInteger();
    dataset::DataSet *ds = lines.DataSet();
    ClearSortAndGoLast(ds);
    ds->Last();
    // Renumbers from the last line upwards so that no two lines share a number on the way.
    // Inserting at 2 among 1, 2, 3 turns 3 into 4, then 2 into 3, and leaves 2 free. The loop
    // stops at the first smaller number, so it needs the rows in ascending order of Linea.
    while (!ds->Bof() && lines.Linea->AsInteger() >= number) {
        lines.Edit();
        lines.Linea->setAsInteger(lines.Linea->AsInteger() + 1);
        lines.Post();
        ds->Prior();
    }
    lines.Append();
    lines.Codigo->setAsString(code);
    lines.Linea->setAsInteger(number);
    lines.Post();
    return number;
}

// Returns nullopt for a formula that evaluates, otherwise a message with the field's label and the
// parser's position.
std::optional<QString> StatementFormulaError(const QString &formula, const QString &label)
{
    // No events: every value is 0.
    TParserLDG parser;
    parser.Formula = formula;
    if (parser.Evaluate())
        return std::nullopt;
    return QStringLiteral("Error en ") + label + QStringLiteral(" en posición: ") + QString::number(parser.Position());
}

void CheckStatementFormulas(TdcLDGInformesLin &lines, const std::function<void(dataset::Field *)> &focus)
{
    if (!lines.Active())
        return;
    dataset::DataSet *ds = lines.DataSet();
    // Stops at the first faulty formula and leaves the dataset on its line.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (dataset::Field *field : std::array<dataset::Field *, 2> {lines.FormulaD, lines.FormulaI}) {
            // Focus moves before the check, so when the error is raised the editor already stands
            // on the field at fault.
            if (focus)
                focus(field);
            if (const std::optional<QString> error = StatementFormulaError(field->AsString(), field->DisplayLabel()))
                RaiseStop(*error);
        }
    }
}

// ---- the print

Currency StatementComparative(Currency actual, Currency before)
{
    // A zero base has no percentage, so two zeros give 0 and any other amount against zero gives a
    // flat 100, whatever its size or sign.
    if (before.raw() == 0)
        return actual.raw() == 0 ? Currency() : Currency::fromInt(100);
    return PercentDeviation(before, actual);
}

} // namespace talvo
