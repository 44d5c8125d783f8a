/*
 * Writes the model entries to a tab-separated text file and reads such a file back into the
 * tables. Export walks the models and, for each, its lines. Import works in two stages:
 * readModelsFile turns the whole file into records in memory and stops at the first fault, and
 * only then are the records written inside a transaction. Pieces are known by position alone, so
 * the order Export writes, the positions readModelsFile checks and those Import stores must change
 * together.
 */
#include "accounting/kvLDGModelosAsientoIE.h"

#include <QStringList>
#include <QVariantList>
#include <map>
#include <vector>

#include "accounting/LedgerExchangeFile.h"
#include "accounting/dmLDGModelos.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/BaseTables.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

using ledger::CloseFile;
using ledger::ExchangeValue;

namespace {

// The header and both tags must stay in upper case: the reader upper-cases the text of the file
// before comparing it with them.
const QString kHeader = QStringLiteral("[LDG ASIENTOS MODELO]");
const QString kModelTag = QStringLiteral("[CAB]");
const QString kLineTag = QStringLiteral("[LIN]");

// The pieces of a record after its tag and TAB.
QStringList recordPieces(const QString &line)
{
    // Skips the five characters of the tag and the TAB, so "[CAB]", "7" and "Ventas" parted by
    // TABs give the pieces "7" and "Ventas". Empty pieces are kept, so an empty column doesn't
    // shift those after it.
    return line.mid(6).split(u'\t');
}

// An empty piece becomes null, not 0; this mirrors Export, which writes a null integer as an empty
// piece.
void setInteger(dataset::Field *field, const QString &text)
{
    if (text.trimmed().isEmpty())
        field->Clear();
    else
        field->setAsString(text.trimmed());
}

} // namespace

TkvLDGModelosAsientoIE::TkvLDGModelosAsientoIE(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_models(
          TfwDataComponent::Create<TdcLDGModelosAsientoCab>(this, QStringLiteral("ModelosIE"), connection, context))
    , m_lines(
          TfwDataComponent::Create<TdcLDGModelosAsientoLin>(this, QStringLiteral("ModelosLinIE"), connection, context))
{
}

void TkvLDGModelosAsientoIE::Export(const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.Open();
    CloseFile closer {file};
    // The version after the TAB is for information: the import compares only the title before it.
    file.TextLine = kHeader + QStringLiteral("\t1.0");
    file.Post();
    m_models->SelectAll(QStringLiteral("Codigo"));
    dataset::DataSet *models = m_models->DataSet();
    for (models->First(); !models->Eof(); models->Next()) {
        // Pieces 0 to 3 of a model: code, description, group and comment.
        file.TextLine
            = QStringList {kModelTag, m_models->Codigo->AsString(), ExchangeValue(m_models->Descripcion->AsString()),
                ExchangeValue(m_models->Grupo->AsString()), ExchangeValue(m_models->Comentario->AsString())}
                  .join(u'\t');
        file.Post();
        // The lines are selected again for each model by its code, so m_lines holds those of the
        // current model only.
        m_lines->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), m_models->Codigo->AsInteger(),
            QStringLiteral("="));
        dataset::DataSet *lines = m_lines->DataSet();
        for (lines->First(); !lines->Eof(); lines->Next()) {
            const auto number
                = [](const dataset::Field *f) { return f->IsNull() ? QString() : QString::number(f->AsInteger()); };
            // Pieces 0 to 8 of a line. Importe, piece 4, travels as text; the other numeric
            // columns go through `number`, which keeps null apart from 0.
            file.TextLine = QStringList {kLineTag, number(m_lines->Linea),
                ExchangeValue(m_lines->Descripcion->AsString()), ExchangeValue(m_lines->Cuenta->AsString()),
                number(m_lines->Signo), ExchangeValue(m_lines->Importe->AsString()), number(m_lines->LibroFras),
                number(m_lines->TipoIVA), number(m_lines->Condicion), number(m_lines->Cartera)}
                                .join(u'\t');
            file.Post();
        }
    }
}

namespace {

// A model record's pieces and those of its line records.
struct TModelRecord {
    // The pieces are kept as read, blanks included. A record may be short: value(n) gives an empty
    // string for a piece that isn't there, where an index would run past the end.
    QStringList pieces;
    std::vector<QStringList> lines;
};

[[noreturn]] void refuseModelsFile(const QString &fileName, int line, const QString &reason)
{
    // The three values are filled in by one arg call, so a "%2" in the file name or in text quoted
    // from the file is not taken for a place marker.
    RaiseStop(
        QStringLiteral("No se ha importado el fichero %1. Línea %2: %3").arg(fileName, QString::number(line), reason));
}

// The integer of a piece: `required` refuses an empty one; a small integer
// column takes -32768 to 32767.
void checkModelInteger(const QString &fileName, int line, const QString &caption, const QString &piece, bool required,
    bool small, int *value = nullptr)
{
    // Blanks around a number are accepted here, and Import trims them in the same way before it
    // stores the value.
    const QString text = piece.trimmed();
    if (text.isEmpty() && !required)
        return;
    bool ok = false;
    const int number = text.toInt(&ok);
    // "40000" passes for Linea, a full integer, but is refused for Signo, a small one; "1.5" and
    // "abc" are refused for both.
    if (!ok || (small && (number < -32768 || number > 32767)))
        refuseModelsFile(
            fileName, line, QStringLiteral("el campo %1 (\"%2\") no es un número entero válido").arg(caption, text));
    if (value)
        *value = number;
}

// The whole file, checked: numbers are integers, a line follows a model,
// and no model or line of a model comes twice.
std::vector<TModelRecord> readModelsFile(TfwTextFile &file, const QString &fileName)
{
    // The first line is judged before the loop, whose first Next moves on to the records.
    if (file.TextLine.left(kHeader.size()).toUpper() != kHeader)
        RaiseStop(QStringLiteral("El contenido del fichero %1 es desconocido").arg(fileName));
    std::vector<TModelRecord> models;
    // Both maps go from a number to the file line where it was first seen, so that a refusal can
    // name that line. The first covers the whole file, the second only the current model.
    std::map<int, int> modelLines;
    std::map<int, int> lineLines;
    for (file.Next(); !file.Eof(); file.Next()) {
        const int line = file.LineNo();
        const QString tag = file.TextLine.left(5).toUpper();
        // A record with neither tag, such as a blank line, is passed over.
        if (tag == kModelTag) {
            const QStringList p = recordPieces(file.TextLine);
            int codigo = 0;
            checkModelInteger(fileName, line, QStringLiteral("Código"), p.value(0), true, true, &codigo);
            // emplace leaves an existing entry alone, so `seen` points to the first appearance.
            // Codes are compared as integers: "7" and "07" are the same model.
            const auto [seen, added] = modelLines.emplace(codigo, line);
            if (!added)
                refuseModelsFile(fileName, line,
                    QStringLiteral("el modelo %1 ya está en la línea %2")
                        .arg(QString::number(codigo), QString::number(seen->second)));
            models.push_back({.pieces = p, .lines = {}});
            lineLines.clear();
        } else if (tag == kLineTag) {
            // This test must come before the uses of models.back() below, which need at least one
            // model.
            if (models.empty())
                refuseModelsFile(fileName, line, QStringLiteral("la línea de asiento no sigue a ningún modelo"));
            const QStringList p = recordPieces(file.TextLine);
            int linea = 0;
            checkModelInteger(fileName, line, QStringLiteral("Línea"), p.value(0), true, false, &linea);
            const auto [seen, added] = lineLines.emplace(linea, line);
            if (!added)
                refuseModelsFile(fileName, line,
                    QStringLiteral("la línea %1 del modelo %2 ya está en la línea %3")
                        .arg(QString::number(linea), models.back().pieces.value(0).trimmed(),
                            QString::number(seen->second)));
            // The optional small integers of a line, by position. Linea was checked above as a
            // required full integer, and Importe is left out because it is stored as text.
            const struct {
                int piece;
                const char *caption;
            } smallIntegers[] = {{3, "Signo"}, {5, "LibroFras"}, {6, "TipoIVA"}, {7, "Condicion"}, {8, "Cartera"}};
            for (const auto &f : smallIntegers)
                checkModelInteger(fileName, line, QLatin1String(f.caption), p.value(f.piece), false, true);
            models.back().lines.push_back(p);
        }
    }
    return models;
}

} // namespace

void TkvLDGModelosAsientoIE::Import(const QString &fileName)
{
    std::vector<TModelRecord> models;
    {
        // The inner block ends the use of the file before the transaction begins; only the parsed
        // records outlive it.
        TfwTextFile file;
        file.FileName = fileName;
        file.Mode = TfwCustomTextFile::fmRead;
        file.Open();
        CloseFile closer {file};
        models = readModelsFile(file, fileName);
    }
    TfwTransaction transaction(*m_connection);
    for (const TModelRecord &model : models) {
        const QStringList &p = model.pieces;
        // The conversion can't fail: readModelsFile has already accepted this piece as an integer.
        const int codigo = p.value(0).trimmed().toInt();
        // Deleting the header takes its lines with it.
        if (m_models->SelectByPK(codigo))
            m_models->Delete();
        if (m_models->Active())
            m_models->Append();
        else
            m_models->OpenAndAppend();
        m_models->Codigo->setAsInteger(codigo);
        m_models->Descripcion->setAsString(p.value(1));
        m_models->Grupo->setAsString(p.value(2));
        m_models->Comentario->setAsString(p.value(3));
        // The header is posted before its lines, which refer to it by Codigo.
        m_models->Post();
        for (const QStringList &l : model.lines) {
            if (m_lines->Active())
                m_lines->Append();
            else
                m_lines->OpenAndAppend();
            m_lines->Codigo->setAsInteger(codigo);
            setInteger(m_lines->Linea, l.value(0));
            m_lines->Descripcion->setAsString(l.value(1));
            m_lines->Cuenta->setAsString(l.value(2));
            setInteger(m_lines->Signo, l.value(3));
            m_lines->Importe->setAsString(l.value(4));
            setInteger(m_lines->LibroFras, l.value(5));
            setInteger(m_lines->TipoIVA, l.value(6));
            setInteger(m_lines->Condicion, l.value(7));
            setInteger(m_lines->Cartera, l.value(8));
            m_lines->Post();
        }
    }
    // Reached only when every record has been posted; an exception before it leaves the import
    // uncommitted.
    transaction.Commit();
}

QString TkvLDGModelosAsientoIE::GetDefaultFileName()
{
    return ProgramDataFolder() + QStringLiteral("/LDG/LDGModelosAsiento.txt");
}

void TkvLDGModelosAsientoIE::ImportDefault()
{
    Import(GetDefaultFileName());
}

void RegisterEntryModelsLoader()
{
    // Nothing is loaded here: the import runs when the step calls the function, with the path the
    // step gives and not the default one. The engine lives on the stack, hence no owner.
    RegisterBaseTableLoader(BaseTableStep::EntryModels, [](TfwConnection &connection, const QString &path) {
        // A new database: no company yet.
        TkvLDGModelosAsientoIE engine(nullptr, &connection, TfwContext {});
        engine.Import(path);
    });
}

} // namespace talvo
