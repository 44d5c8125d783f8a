#include "accounting/kvLDGInformesIE.h"

#include <QDir>
#include <QStringList>
#include <vector>

#include "accounting/LedgerExchangeFile.h"
#include "accounting/dmLDGModelos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/BaseTables.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

using ledger::CloseFile;
using ledger::ExchangeValue;

namespace {

const QString kReportTag = QStringLiteral("CA");
const QString kReportLineTag = QStringLiteral("LI");

QString reportRightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// A code that sorts from "0" to "9" as text ("12" too) is read as a number.
bool reportDigitCode(const QString &text)
{
    return text >= QStringLiteral("0") && text <= QStringLiteral("9");
}

// The style of older files: "N" normal, "S" underlined, "G" and "D" bold,
// anything else italic.
int reportStyle(const QString &text)
{
    if (reportDigitCode(text))
        return text.toInt(); // 0 when it is no number
    if (text == u"N")
        return 0;
    if (text == u"S")
        return 1;
    if (text == u"G" || text == u"D")
        return 2;
    return 3;
}

// The print code of older files: "S" always, "N" and "C" never, ">" and
// "<" by the amount's sign; anything else always. A digit code that is no
// number is refused.
int reportPrintCode(const QString &text, const QString &fileName, int line)
{
    if (reportDigitCode(text)) {
        bool ok = false;
        const int code = text.toInt(&ok);
        if (!ok)
            RaiseStop(QStringLiteral("No se ha importado el fichero %1. Línea %2: el código de impresión \"%3\" no "
                                     "es un número entero válido")
                          .arg(fileName, QString::number(line), text));
        return code;
    }
    if (text == u"N" || text == u"C")
        return 1;
    if (text == u">")
        return 2;
    if (text == u"<")
        return 3;
    return 0;
}

struct TReportSide {
    bool given = false;
    QString text;
    QString formula;
    int print = 0;
};

struct TReportLine {
    int style = 0;
    TReportSide left;
    TReportSide right;
};

struct TReportFile {
    QString code;
    QString name;
    std::vector<TReportLine> lines;
};

// The whole file, read before anything changes.
TReportFile readReportFile(TfwTextFile &file, const QString &fileName)
{
    QStringList items;
    SplitText(file.TextLine, QStringLiteral("\t"), items);
    if (file.Eof() || items.value(0) != kReportTag)
        RaiseStop(QStringLiteral("El Contenido del fichero no es valido"));
    TReportFile report {.code = items.value(1).trimmed(), .name = items.value(2).trimmed(), .lines = {}};
    QString lastNumber;
    bool anyLine = false;
    for (file.Next(); !file.Eof(); file.Next()) {
        items.clear();
        SplitText(file.TextLine, QStringLiteral("\t"), items);
        if (items.value(0) != kReportLineTag)
            continue;
        const QString number = items.value(1).trimmed();
        QString formula = items.value(6).trimmed();
        // An older file cut a long formula at its TABs.
        if (items.size() == 9)
            formula = QString(formula + items.value(7) + items.value(8)).trimmed();
        const int print = reportPrintCode(items.value(5), fileName, file.LineNo());
        if (!anyLine || number != lastNumber) {
            report.lines.push_back({.style = reportStyle(items.value(4)), .left = {}, .right = {}});
            lastNumber = number;
            anyLine = true;
        }
        const QString side = items.value(2);
        TReportSide *part = side == u"1" ? &report.lines.back().left
            : side == u"2"               ? &report.lines.back().right
                                         : nullptr;
        if (part)
            *part = {.given = true, .text = reportRightTrimmed(items.value(3)), .formula = formula, .print = print};
    }
    return report;
}

QString reportNumberText(const dataset::Field *field)
{
    return field->IsNull() ? QString() : QString::number(field->AsInteger());
}

} // namespace

TkvLDGInformesIE::TkvLDGInformesIE(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_reports(TfwDataComponent::Create<TdcLDGInformesCab>(this, QStringLiteral("InformesIE"), connection, context))
    , m_lines(TfwDataComponent::Create<TdcLDGInformesLin>(this, QStringLiteral("InformesLinIE"), connection, context))
{
}

void TkvLDGInformesIE::Export(const QString &code, const QString &fileName)
{
    m_reports->SelectByPKOrRaise(code);
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.ConfirmOverwrite = false;
    file.Open();
    CloseFile closer {file};
    file.TextLine = QStringList {kReportTag, ExchangeValue(m_reports->Codigo->AsString()),
        ExchangeValue(m_reports->Nombre->AsString())}
                        .join(u'\t');
    file.Post();
    m_lines->SelectWhere(
        -1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), m_reports->Codigo->AsString(), QStringLiteral("="));
    dataset::DataSet *lines = m_lines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const QString linea = reportNumberText(m_lines->Linea);
        const QString style = reportNumberText(m_lines->EstiloLetra);
        const auto side = [&](const char *number, const TfwStringField *text, const TfwSmallintField *print,
                              const TfwStringField *formula) {
            file.TextLine = QStringList {kReportLineTag, linea, QLatin1String(number), ExchangeValue(text->AsString()),
                style, reportNumberText(print), ExchangeValue(formula->AsString()), QString()}
                                .join(u'\t');
            file.Post();
        };
        side("1", m_lines->TextoI, m_lines->ImprimirI, m_lines->FormulaI);
        side("2", m_lines->TextoD, m_lines->ImprimirD, m_lines->FormulaD);
    }
}

void TkvLDGInformesIE::Import(const QString &code, const QString &fileName)
{
    TReportFile report;
    {
        TfwTextFile file;
        file.FileName = fileName;
        file.Mode = TfwCustomTextFile::fmRead;
        file.Open();
        CloseFile closer {file};
        report = readReportFile(file, fileName);
    }
    const QString codigo = code.trimmed().isEmpty() ? report.code : code.trimmed();
    TfwTransaction transaction(*m_connection);
    // Deleting the header takes its lines with it.
    if (m_reports->SelectByPK(codigo))
        m_reports->Delete();
    if (m_reports->Active())
        m_reports->Append();
    else
        m_reports->OpenAndAppend();
    m_reports->Codigo->setAsString(codigo);
    m_reports->Nombre->setAsString(report.name);
    m_reports->Post();
    int linea = 0;
    for (const TReportLine &line : report.lines) {
        if (m_lines->Active())
            m_lines->Append();
        else
            m_lines->OpenAndAppend();
        m_lines->Codigo->setAsString(codigo);
        m_lines->Linea->setAsInteger(++linea);
        m_lines->EstiloLetra->setAsInteger(line.style);
        if (line.left.given) {
            m_lines->TextoI->setAsString(line.left.text);
            m_lines->FormulaI->setAsString(line.left.formula);
            m_lines->ImprimirI->setAsInteger(line.left.print);
        }
        if (line.right.given) {
            m_lines->TextoD->setAsString(line.right.text);
            m_lines->FormulaD->setAsString(line.right.formula);
            m_lines->ImprimirD->setAsInteger(line.right.print);
        }
        m_lines->Post();
    }
    transaction.Commit();
}

bool TkvLDGInformesIE::ImportFolder(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    bool matched = false;
    for (const QString &name : names) {
        if (!name.startsWith(QStringLiteral("LDGINF"), Qt::CaseInsensitive)
            || !name.endsWith(QStringLiteral(".TXT"), Qt::CaseInsensitive))
            continue;
        matched = true;
        Import(QString(), QDir(folder).filePath(name));
    }
    return matched;
}

void TkvLDGInformesIE::ImportDefault()
{
    ImportFolder(GetDefaultFolder());
}

QString TkvLDGInformesIE::GetDefaultFolder()
{
    return ProgramDataFolder() + QStringLiteral("/LDG/Informes");
}

void RegisterReportModelsLoader()
{
    RegisterBaseTableLoader(BaseTableStep::ReportModels, [](TfwConnection &connection, const QString &path) {
        // A new database: no company yet.
        TkvLDGInformesIE engine(nullptr, &connection, TfwContext {});
        engine.ImportFolder(path);
    });
}

} // namespace talvo
