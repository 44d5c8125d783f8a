#include "treasury/kvEntidadesIE.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwTxtFil.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmBancosEntidades.h"

namespace talvo {

namespace {

const QString kFileHeader = QStringLiteral("[LDG ENTIDADES]");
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

TkvLDGEntidadesIE::TkvLDGEntidadesIE(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_entities = TfwDataComponent::Create<TdcBancosEntidades>(this, QStringLiteral("BancosEntidades"), connection);
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("BancosEntidadesConceptosN43"), connection);
}

void TkvLDGEntidadesIE::Export(const QString &fileName)
{
    TfwTextFile file;
    openFile(file, fileName, TfwCustomTextFile::fmRewrite);
    TFileScope scope(file);
    writeLine(file, kFileHeader + kTab + QStringLiteral("1.0"));
    m_entities->SelectAllCurrentCompany();
    dataset::DataSet *entities = m_entities->DataSet();
    for (entities->First(); !entities->Eof(); entities->Next()) {
        const QString entidad = m_entities->Entidad->AsString();
        writeLine(file, kEntityTag + kTab + entidad + kTab + m_entities->Nombre->AsString());
        selectConcepts(*m_concepts, entidad);
        dataset::DataSet *concepts = m_concepts->DataSet();
        for (concepts->First(); !concepts->Eof(); concepts->Next())
            writeLine(
                file, kConceptTag + kTab + m_concepts->Codigo->AsString() + kTab + m_concepts->Descripcion->AsString());
    }
    file.Close();
}

void TkvLDGEntidadesIE::Import(const QString &fileName)
{
    TfwTextFile file;
    openFile(file, fileName, TfwCustomTextFile::fmRead);
    TFileScope scope(file);
    if (file.Eof() || file.TextLine.left(kFileHeader.size()).toUpper() != kFileHeader)
        RaiseStop(QStringLiteral("El contenido del fichero %1 es desconocido").arg(fileName));
    QString entidad;
    for (file.Next(); !file.Eof(); file.Next()) {
        const QString tag = file.TextLine.left(9).toUpper();
        const QStringList values = file.TextLine.mid(10).split(kTab);
        if (tag == kEntityTag) {
            entidad = values.value(0);
            if (m_entities->SelectByPK(entidad))
                m_entities->Delete();
            m_entities->OpenAndAppend();
            m_entities->Entidad->setAsString(entidad);
            m_entities->Nombre->setAsString(values.value(1));
            m_entities->Post();
        } else if (tag == kConceptTag) {
            m_concepts->OpenAndAppend();
            m_concepts->Entidad->setAsString(entidad);
            m_concepts->Codigo->setAsString(values.value(0));
            m_concepts->Descripcion->setAsString(values.value(1));
            m_concepts->Post();
        }
    }
}

// ---- the concepts file of one entity

TkvLDGEntidadesConceptosN43Importar::TkvLDGEntidadesConceptosN43Importar(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("BancosEntidadesConceptosN43"), connection);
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
    TfwTextFile file;
    openFile(file, fileName, TfwCustomTextFile::fmRead);
    TFileScope scope(file);
    for (; !file.Eof(); file.Next()) {
        const QStringList parts = file.TextLine.split(u';');
        const QString codigo = parts.value(0).trimmed();
        if (codigo.isEmpty())
            continue;
        if (m_concepts->SelectByPK(QVariantList {entidad, codigo})) {
            m_concepts->Edit();
        } else {
            m_concepts->OpenAndAppend();
            m_concepts->Entidad->setAsString(entidad);
            m_concepts->Codigo->setAsString(codigo);
        }
        m_concepts->Descripcion->setAsString(parts.value(1).trimmed());
        m_concepts->Post();
    }
}

} // namespace talvo
