#include "accounting/kvLDGCuentasIE.h"

#include <QFileInfo>

#include "accounting/LedgerExchangeFile.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

using ledger::CloseFile;
using ledger::ExchangeValue;

namespace {

const QString kChartHeader = QStringLiteral("[LDG CUENTAS]");
const QString kAccountTag = QStringLiteral("[CTA]");

void openChartFile(TfwTextFile &file, const QString &fileName)
{
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    if (file.TextLine.left(kChartHeader.size()).toUpper() != kChartHeader)
        RaiseStop(QStringLiteral("El contenido del fichero %1 es desconocido").arg(fileName));
}

} // namespace

TkvLDGCuentasIE::TkvLDGCuentasIE(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // Each call names the company it works for.
    , m_accounts(TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("CuentasIE"), connection, TfwContext {}))
{
}

const QStringList &TkvLDGCuentasIE::Columns()
{
    static const QStringList columns {QStringLiteral("Cuenta"), QStringLiteral("Titulo"), QStringLiteral("Comentario"),
        QStringLiteral("FechaBloqueo"), QStringLiteral("Estatus"), QStringLiteral("MensajeAviso"),
        QStringLiteral("NombreComercial"), QStringLiteral("Responsable"), QStringLiteral("NIF"),
        QStringLiteral("DirFiscal1"), QStringLiteral("DirFiscal2"), QStringLiteral("Poblacion"),
        QStringLiteral("CPostal"), QStringLiteral("Estado"), QStringLiteral("Pais"), QStringLiteral("DireccionPostal"),
        QStringLiteral("Telefono1"), QStringLiteral("Telefono2"), QStringLiteral("Fax"), QStringLiteral("EMail1"),
        QStringLiteral("CuentaBanco"), QStringLiteral("IBAN"), QStringLiteral("Swift"), QStringLiteral("LibreTexto1"),
        QStringLiteral("LibreTexto2"), QStringLiteral("LibreFecha1"), QStringLiteral("LibreEntero1"),
        QStringLiteral("LibreNumerico1")};
    return columns;
}

void TkvLDGCuentasIE::Export(const TfwContext &context, const QString &fileName)
{
    m_accounts->SetContext(context);
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.Open();
    CloseFile closer {file};
    file.TextLine = kChartHeader + QStringLiteral("\t1.0");
    file.Post();
    m_accounts->SelectAll(QStringLiteral("Cuenta"));
    dataset::DataSet *rows = m_accounts->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList values {kAccountTag};
        for (const QString &column : Columns())
            values << ExchangeValue(rows->FieldByName(column)->AsString());
        file.TextLine = values.join(u'\t');
        file.Post();
    }
}

void TkvLDGCuentasIE::Import(const TfwContext &context, const QString &fileName)
{
    m_accounts->SetContext(context);
    TfwTextFile file;
    openChartFile(file, fileName);
    CloseFile closer {file};
    const QStringList &columns = Columns();
    dataset::DataSet *rows = m_accounts->DataSet();
    for (file.Next(); !file.Eof(); file.Next()) {
        if (file.TextLine.trimmed().isEmpty())
            continue;
        const QStringList pieces = file.TextLine.split(u'\t');
        const QString code = pieces.value(1).trimmed();
        if (m_accounts->SelectByPK(code)) {
            m_accounts->Edit();
        } else {
            m_accounts->Append();
            m_accounts->Cuenta->setAsString(code);
        }
        for (int i = 1; i < columns.size(); ++i) {
            const QString value = pieces.value(i + 1).trimmed();
            if (!value.isEmpty())
                rows->FieldByName(columns[i])->setAsString(value);
        }
        m_accounts->Post();
    }
}

void TkvLDGCuentasIE::ImportModelChart(int company)
{
    m_accounts->SetContext(TfwContext {.Company = company});
    TfwTextFile file;
    openChartFile(file, GetDefaultFileName());
    CloseFile closer {file};
    for (file.Next(); !file.Eof(); file.Next()) {
        if (file.TextLine.trimmed().isEmpty())
            continue;
        const QStringList pieces = file.TextLine.mid(6).split(u'\t');
        if (m_accounts->Active())
            m_accounts->Append();
        else
            m_accounts->OpenAndAppend();
        m_accounts->GetCompanyField()->setAsInteger(company);
        m_accounts->Cuenta->setAsString(pieces.value(0));
        m_accounts->Titulo->setAsString(pieces.value(1));
        m_accounts->Post();
    }
}

QString TkvLDGCuentasIE::GetDefaultFileName()
{
    return ProgramDataFolder() + QStringLiteral("/LDG/LDGPlanContable.txt");
}

void RegisterModelChartImport()
{
    // Without the model file there is nothing to offer a new company.
    if (!QFileInfo::exists(TkvLDGCuentasIE::GetDefaultFileName()))
        return;
    CompanyWindowSlots().importModelChart = [](TfwConnection &connection, int company) {
        TkvLDGCuentasIE engine(nullptr, &connection);
        engine.ImportModelChart(company);
    };
}

} // namespace talvo
