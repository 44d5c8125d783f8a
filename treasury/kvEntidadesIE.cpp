/*
 * Moves bank entities and their N43 concepts between the database and text files, in two formats:
 * a tagged, tab-separated file with the entities and their concepts, and a plain code;description
 * file for one entity. Both imports read the whole file into memory and close it before they open
 * a transaction, so a file that is refused or cannot be read changes nothing. They differ in what
 * they do with existing rows: the first replaces each entity it finds in the file, the second
 * updates or adds single concepts and leaves the others alone.
 */
#include "treasury/kvEntidadesIE.h"

#include <map>
#include <vector>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwTxtFil.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmBancosEntidades.h"

namespace talvo {

namespace {

const QString kFileHeader = QStringLiteral("[LDG ENTIDADES]");
// Both tags have to stay nine characters long and in upper case: the reader cuts the first nine
// characters of a line, raises them to upper case and compares.
const QString kEntityTag = QStringLiteral("[ENTIDAD]");
const QString kConceptTag = QStringLiteral("[CONCN43]");
const QChar kTab = u'\t';

// Closes the file on every way out.
class TFileScope final {
public:
    explicit TFileScope(TfwTextFile &file)
        : m_file(file)
    {
    }
    ~TFileScope()
    {
        // An exception leaving a destructor would end the program, so a failing close is swallowed
        // here. Writers therefore also close the file themselves.
        try {
            m_file.Close();
        } catch (...) {
            // The error of the work itself, if any, is the one that matters.
        }
    }
    Q_DISABLE_COPY_MOVE(TFileScope)

private:
    TfwTextFile &m_file;
};

void writeLine(TfwTextFile &file, const QString &text)
{
    file.TextLine = text;
    file.Post();
}

// Called before the TFileScope is set up, so when Open fails there is no scope to close the file.
void openFile(TfwTextFile &file, const QString &fileName, unsigned char mode)
{
    file.FileName = fileName;
    file.Mode = mode;
    file.Open();
}

bool selectConcepts(TdcBancosEntidadesConceptosN43 &concepts, const QString &entidad)
{
    return concepts.SelectWhere(
        -1, QStringLiteral("Entidad"), 0, QStringLiteral("Entidad, Codigo"), entidad, QStringLiteral("="));
}

} // namespace

// ---- the entities file

TkvLDGEntidadesIE::TkvLDGEntidadesIE(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_entities
        = TfwDataComponent::Create<TdcBancosEntidades>(this, QStringLiteral("BancosEntidades"), connection, context);
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("BancosEntidadesConceptosN43"), connection, context);
}

void TkvLDGEntidadesIE::Export(const QString &fileName)
{
    TfwTextFile file;
    openFile(file, fileName, TfwCustomTextFile::fmRewrite);
    TFileScope scope(file);
    writeLine(file, kFileHeader + kTab + QStringLiteral("1.0"));
    m_entities->SelectAll();
    dataset::DataSet *entities = m_entities->DataSet();
    for (entities->First(); !entities->Eof(); entities->Next()) {
        const QString entidad = m_entities->Entidad->AsString();
        writeLine(file, kEntityTag + kTab + entidad + kTab + m_entities->Nombre->AsString());
        // Entities and concepts are separate components, so selecting and walking the concepts
        // does not move the outer loop's position.
        selectConcepts(*m_concepts, entidad);
        dataset::DataSet *concepts = m_concepts->DataSet();
        for (concepts->First(); !concepts->Eof(); concepts->Next())
            writeLine(
                file, kConceptTag + kTab + m_concepts->Codigo->AsString() + kTab + m_concepts->Descripcion->AsString());
    }
    // Closed explicitly so that an error while closing reaches the caller; the scope would hide
    // it.
    file.Close();
}

namespace {

struct TConceptLine {
    QString codigo;
    QString descripcion;
};

struct TEntityLine {
    QString entidad;
    QString nombre;
    std::vector<TConceptLine> concepts;
};

// Codes are keys of case-blind text columns, where trailing blanks do not
// tell two codes apart either.
QString entityKey(const QString &code)
{
    // "AB" followed by a blank and "ab" give the same key. Leading blanks are kept and do tell
    // codes apart.
    QString key = code;
    while (!key.isEmpty() && key.back().isSpace())
        key.chop(1);
    return key.toCaseFolded();
}

// Stops the import with the line at fault. It is called while reading, before the transaction
// begins.
[[noreturn]] void refuseEntitiesFile(const QString &fileName, int line, const QString &reason)
{
    RaiseStop(
        QStringLiteral("No se ha importado el fichero %1. Línea %2: %3").arg(fileName, QString::number(line), reason));
}

// The whole file, checked: every entity and concept has a code, a concept
// follows an entity, and no entity or concept of an entity comes twice.
std::vector<TEntityLine> readEntitiesFile(TfwTextFile &file, const QString &fileName)
{
    // Only the start of the line is compared, in any case; the version behind it is not looked at.
    // An empty file is refused as well.
    if (file.Eof() || file.TextLine.left(kFileHeader.size()).toUpper() != kFileHeader)
        RaiseStop(QStringLiteral("El contenido del fichero %1 es desconocido").arg(fileName));
    std::vector<TEntityLine> entities;
    std::map<QString, int> entityLines;
    std::map<QString, int> conceptLines;
    for (file.Next(); !file.Eof(); file.Next()) {
        const int line = file.LineNo();
        const QString tag = file.TextLine.left(9).toUpper();
        // Skips the nine characters of the tag and the tab after it: a line with the entity tag,
        // 12 and Norte leaves the values 12 and Norte. A missing name or description comes out
        // empty, and lines with another tag are ignored.
        const QStringList values = file.TextLine.mid(10).split(kTab);
        if (tag == kEntityTag) {
            const QString entidad = values.value(0);
            if (entidad.trimmed().isEmpty())
                refuseEntitiesFile(fileName, line, QStringLiteral("la entidad no tiene código"));
            // A repeated entity must be refused because Import deletes an existing entity before
            // writing it: the second one would wipe out the first with its concepts. emplace keeps
            // the earlier entry, so seen gives the line of the first occurrence.
            const auto [seen, added] = entityLines.emplace(entityKey(entidad), line);
            if (!added)
                refuseEntitiesFile(fileName, line,
                    QStringLiteral("la entidad %1 ya está en la línea %2")
                        .arg(entidad.trimmed(), QString::number(seen->second)));
            entities.push_back({.entidad = entidad, .nombre = values.value(1), .concepts = {}});
            // Concept codes are unique only within their entity, so the next entity may use the
            // same ones again.
            conceptLines.clear();
        } else if (tag == kConceptTag) {
            // Also guards the calls to back() below, which need at least one entity.
            if (entities.empty())
                refuseEntitiesFile(fileName, line, QStringLiteral("el concepto no sigue a ninguna entidad"));
            const QString codigo = values.value(0);
            if (codigo.trimmed().isEmpty())
                refuseEntitiesFile(fileName, line, QStringLiteral("el concepto no tiene código"));
            const auto [seen, added] = conceptLines.emplace(entityKey(codigo), line);
            if (!added)
                refuseEntitiesFile(fileName, line,
                    QStringLiteral("el concepto %1 de la entidad %2 ya está en la línea %3")
                        .arg(codigo.trimmed(), entities.back().entidad.trimmed(), QString::number(seen->second)));
            entities.back().concepts.push_back({.codigo = codigo, .descripcion = values.value(1)});
        }
    }
    return entities;
}

} // namespace

void TkvLDGEntidadesIE::Import(const QString &fileName)
{
    std::vector<TEntityLine> entities;
    {
        TfwTextFile file;
        openFile(file, fileName, TfwCustomTextFile::fmRead);
        TFileScope scope(file);
        entities = readEntitiesFile(file, fileName);
    }
    // Covers the deletes and inserts of all entities, so they take effect together at the Commit.
    TfwTransaction transaction(*m_connection);
    for (const TEntityLine &e : entities) {
        // Entities that the file does not name stay as they are. One that it names loses its old
        // concepts, including those missing from the file.
        if (m_entities->SelectByPK(e.entidad))
            m_entities->Delete(); // its concepts with it
        m_entities->OpenAndAppend();
        m_entities->Entidad->setAsString(e.entidad);
        m_entities->Nombre->setAsString(e.nombre);
        m_entities->Post();
        for (const TConceptLine &c : e.concepts) {
            m_concepts->OpenAndAppend();
            m_concepts->Entidad->setAsString(e.entidad);
            m_concepts->Codigo->setAsString(c.codigo);
            m_concepts->Descripcion->setAsString(c.descripcion);
            m_concepts->Post();
        }
    }
    transaction.Commit();
}

// ---- the concepts file of one entity

TkvLDGEntidadesConceptosN43Importar::TkvLDGEntidadesConceptosN43Importar(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("BancosEntidadesConceptosN43"), connection, context);
}

void TkvLDGEntidadesConceptosN43Importar::Export(const QString &entidad, const QString &fileName)
{
    TfwTextFile file;
    openFile(file, fileName, TfwCustomTextFile::fmRewrite);
    TFileScope scope(file);
    selectConcepts(*m_concepts, entidad);
    dataset::DataSet *concepts = m_concepts->DataSet();
    for (concepts->First(); !concepts->Eof(); concepts->Next())
        writeLine(file, m_concepts->Codigo->AsString() + u';' + m_concepts->Descripcion->AsString());
    file.Close();
}

void TkvLDGEntidadesConceptosN43Importar::Import(const QString &entidad, const QString &fileName)
{
    std::vector<TConceptLine> concepts;
    {
        TfwTextFile file;
        openFile(file, fileName, TfwCustomTextFile::fmRead);
        TFileScope scope(file);
        // This format has no header and no checks: a line whose code is blank is skipped, and a
        // line without a semicolon gives a concept with an empty description.
        for (; !file.Eof(); file.Next()) {
            const QStringList parts = file.TextLine.split(u';');
            const QString codigo = parts.value(0).trimmed();
            if (!codigo.isEmpty())
                concepts.push_back({.codigo = codigo, .descripcion = parts.value(1).trimmed()});
        }
    }
    TfwTransaction transaction(*m_connection);
    for (const TConceptLine &c : concepts) {
        // Looked up for each line, so a code that comes twice in the file is no error: the second
        // line finds the row written by the first and its description wins. Concepts missing from
        // the file are kept.
        if (m_concepts->SelectByPK(QVariantList {entidad, c.codigo})) {
            m_concepts->Edit();
        } else {
            m_concepts->OpenAndAppend();
            m_concepts->Entidad->setAsString(entidad);
            m_concepts->Codigo->setAsString(c.codigo);
        }
        m_concepts->Descripcion->setAsString(c.descripcion);
        m_concepts->Post();
    }
    transaction.Commit();
}

} // namespace talvo
