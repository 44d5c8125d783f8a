#include "accounting/kvLDGModelosAsientoIE.h"

#include <QStringList>
#include <QVariantList>

#include "accounting/LedgerExchangeFile.h"
#include "accounting/dmLDGModelos.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/BaseTables.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

using ledger::CloseFile;
using ledger::ExchangeValue;

namespace {

const QString kHeader = QStringLiteral("[LDG ASIENTOS MODELO]");
const QString kModelTag = QStringLiteral("[CAB]");
const QString kLineTag = QStringLiteral("[LIN]");

// The pieces of a record after its tag and TAB.
QStringList recordPieces(const QString &line)
{
    return line.mid(6).split(u'\t');
}

void setInteger(dataset::Field *field, const QString &text)
{
    if (text.trimmed().isEmpty())
        field->Clear();
    else
        field->setAsString(text.trimmed());
}

} // namespace

TkvLDGModelosAsientoIE::TkvLDGModelosAsientoIE(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_models(TfwDataComponent::Create<TdcLDGModelosAsientoCab>(this, QStringLiteral("ModelosIE"), connection))
    , m_lines(TfwDataComponent::Create<TdcLDGModelosAsientoLin>(this, QStringLiteral("ModelosLinIE"), connection))
{
}

void TkvLDGModelosAsientoIE::Export(const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.Open();
    CloseFile closer {file};
    file.TextLine = kHeader + QStringLiteral("\t1.0");
    file.Post();
    m_models->SelectAllCurrentCompany(QStringLiteral("Codigo"));
    dataset::DataSet *models = m_models->DataSet();
    for (models->First(); !models->Eof(); models->Next()) {
        file.TextLine
            = QStringList {kModelTag, m_models->Codigo->AsString(), ExchangeValue(m_models->Descripcion->AsString()),
                ExchangeValue(m_models->Grupo->AsString()), ExchangeValue(m_models->Comentario->AsString())}
                  .join(u'\t');
        file.Post();
        m_lines->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), m_models->Codigo->AsInteger(),
            QStringLiteral("="));
        dataset::DataSet *lines = m_lines->DataSet();
        for (lines->First(); !lines->Eof(); lines->Next()) {
            const auto number
                = [](const dataset::Field *f) { return f->IsNull() ? QString() : QString::number(f->AsInteger()); };
            file.TextLine = QStringList {kLineTag, number(m_lines->Linea),
                ExchangeValue(m_lines->Descripcion->AsString()), ExchangeValue(m_lines->Cuenta->AsString()),
                number(m_lines->Signo), ExchangeValue(m_lines->Importe->AsString()), number(m_lines->LibroFras),
                number(m_lines->TipoIVA), number(m_lines->Condicion), number(m_lines->Cartera)}
                                .join(u'\t');
            file.Post();
        }
    }
}

void TkvLDGModelosAsientoIE::Import(const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    CloseFile closer {file};
    if (file.TextLine.left(kHeader.size()).toUpper() != kHeader)
        RaiseStop(QStringLiteral("El contenido del fichero %1 es desconocido").arg(fileName));
    int model = 0;
    for (file.Next(); !file.Eof(); file.Next()) {
        const QString tag = file.TextLine.left(5).toUpper();
        if (tag == kModelTag) {
            const QStringList p = recordPieces(file.TextLine);
            model = p.value(0).trimmed().toInt();
            // Deleting the header takes its lines with it.
            if (m_models->SelectByPK(model))
                m_models->Delete();
            if (m_models->Active())
                m_models->Append();
            else
                m_models->OpenAndAppend();
            m_models->Codigo->setAsString(p.value(0).trimmed());
            m_models->Descripcion->setAsString(p.value(1));
            m_models->Grupo->setAsString(p.value(2));
            m_models->Comentario->setAsString(p.value(3));
            m_models->Post();
        } else if (tag == kLineTag) {
            const QStringList p = recordPieces(file.TextLine);
            if (m_lines->Active())
                m_lines->Append();
            else
                m_lines->OpenAndAppend();
            m_lines->Codigo->setAsInteger(model);
            setInteger(m_lines->Linea, p.value(0));
            m_lines->Descripcion->setAsString(p.value(1));
            m_lines->Cuenta->setAsString(p.value(2));
            setInteger(m_lines->Signo, p.value(3));
            m_lines->Importe->setAsString(p.value(4));
            setInteger(m_lines->LibroFras, p.value(5));
            setInteger(m_lines->TipoIVA, p.value(6));
            setInteger(m_lines->Condicion, p.value(7));
            setInteger(m_lines->Cartera, p.value(8));
            m_lines->Post();
        }
    }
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
    RegisterBaseTableLoader(BaseTableStep::EntryModels, [](TfwConnection &connection, const QString &path) {
        TkvLDGModelosAsientoIE engine(nullptr, &connection);
        engine.Import(path);
    });
}

} // namespace talvo
