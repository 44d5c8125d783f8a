#include "hr/PunchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "framework/util/fwUtilsDates.h"
#include "hr/WorkSchedule.h"
#include "hr/dmPersonal.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/PrivateFile.h"

namespace talvo::hr {

namespace {

const QChar kTab = u'\t';

int punchFileInt(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index).trimmed().toInt() : 0;
}

QString punchFileText(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

// 0 for a piece that is missing or no number.
int punchFilePiece(const QString &text, int from, int length)
{
    return text.mid(from, length).toInt();
}

int punchFileIncident(int value)
{
    return value <= 32767 ? value : 0;
}

double punchFileCoordinate(const QString &text, bool strict)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok && strict)
        throw ConvertError(QStringLiteral("'") + text + QStringLiteral("' no es un valor numérico válido"));
    return ok ? value : 0;
}

bool isHeaderLine(const QString &line)
{
    return line.startsWith(QStringLiteral("ID"));
}

} // namespace

bool ReadOwnPunchLine(const QString &line, TMarcaje &punch, bool strictCoordinates)
{
    if (line.trimmed().isEmpty())
        return false;
    const QStringList f = line.split(kTab);
    punch = TMarcaje();
    punch.IDUsuario = punchFileInt(f, 0);
    punch.Empleado = punchFileInt(f, 1);
    const QString date = punchFileText(f, 2).trimmed();
    if (!date.isEmpty())
        punch.Fecha = ParseUserDateLoose(date, TfwDateTextKind::Date).date();
    const QString time = punchFileText(f, 3);
    punch.Hora = QTime(punchFilePiece(time, 0, 2), punchFilePiece(time, 3, 2), punchFilePiece(time, 6, 2));
    punch.IDTerminal = punchFileInt(f, 4);
    punch.Incidencia = punchFileIncident(punchFileInt(f, 5));
    punch.Longitud = punchFileCoordinate(punchFileText(f, 6), strictCoordinates);
    punch.Latitud = punchFileCoordinate(punchFileText(f, 7), strictCoordinates);
    punch.IP = punchFileText(f, 8);
    punch.Direccion = punchFileText(f, 9);
    return true;
}

bool ReadVendorPunchLine(const QString &line, TMarcaje &punch)
{
    if (line.trimmed().isEmpty())
        return false;
    const QStringList f = line.split(kTab);
    punch = TMarcaje();
    punch.IDUsuario = punchFileInt(f, 0);
    const QString at = punchFileText(f, 1).trimmed();
    if (!at.isEmpty()) {
        punch.Fecha = QDate(punchFilePiece(at, 0, 4), punchFilePiece(at, 5, 2), punchFilePiece(at, 8, 2));
        const QString time = at.mid(10, 9).trimmed();
        punch.Hora = QTime(punchFilePiece(time, 0, 2), punchFilePiece(time, 3, 2), punchFilePiece(time, 6, 2));
    }
    punch.IDTerminal = punchFileInt(f, 2);
    punch.Incidencia = punchFileIncident(punchFileInt(f, 5));
    punch.Modo = pmHuella;
    return true;
}

TMarcajes ReadPunchLines(const QStringList &lines, TPunchFileFormat format, int mode, bool strictCoordinates)
{
    TMarcajes punches;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i == 0 && isHeaderLine(line))
            continue;
        TMarcaje punch;
        const bool read
            = format == pfZK ? ReadVendorPunchLine(line, punch) : ReadOwnPunchLine(line, punch, strictCoordinates);
        if (!read)
            continue;
        if (format != pfZK)
            punch.Modo = mode;
        punches.append(punch);
    }
    return punches;
}

QString PunchFileHeader()
{
    return QStringList {QStringLiteral("ID Usuario Terminal"), QStringLiteral("Codigo Empleado"),
        QStringLiteral("Fecha Marcaje"), QStringLiteral("Hora Marcaje"), QStringLiteral("Terminal Marcaje"),
        QStringLiteral("Incidencia"), QStringLiteral("Longitud"), QStringLiteral("Latitud"), QStringLiteral("IP"),
        QStringLiteral("Direccion")}
        .join(kTab);
}

QString PunchFileLine(const TdcRHMarcajes &p)
{
    return QStringList {p.IDUsuario->AsString(), p.Empleado->AsString(), DateToStr(p.Fecha->AsDateTime().date()),
        HourMinuteToText(HHMMToHourMinuteLoose(p.Hora->AsString()), QStringLiteral(":")), p.IDTerminal->AsString(),
        p.Incidencia->AsString(), p.Longitud->AsString(), p.Latitud->AsString(), p.IP->AsString(),
        p.Direccion->AsString()}
        .join(kTab);
}

QStringList ReadPunchFile(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString WritePunchFile(const QString &fileName, TdcRHMarcajes &punches)
{
    QStringList lines;
    for (punches.First(); !punches.Eof(); punches.Next())
        lines << PunchFileLine(punches);
    return WritePunchFile(fileName, lines);
}

QString WritePunchFile(const QString &fileName, const QStringList &lines)
{
    QString text = PunchFileHeader() + QStringLiteral("\r\n");
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return writePrivateFile(fileName, text.toUtf8());
}

QString RemotePunchFileName(int company)
{
    return QStringLiteral("Marcajes remotos empresa ") + QString::number(company) + QStringLiteral(".txt");
}

int ImportRemotePunches(
    const QString &folder, int company, TkvMarcajes &registrar, const std::function<void(const QString &)> &logLine)
{
    const QDir dir(folder);
    const QString file = dir.filePath(RemotePunchFileName(company));
    const QString claimed = file + QStringLiteral(".procesando");
    // A claimed file a failed run left is taken before a new one arrives on top of it.
    if (!QFileInfo::exists(claimed)) {
        if (!QFileInfo::exists(file) || !QFile::rename(file, claimed))
            return 0;
    }
    QString error;
    const QStringList lines = ReadPunchFile(claimed, &error);
    if (!error.isEmpty())
        return 0;
    if (logLine) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).trimmed().isEmpty() && !(i == 0 && isHeaderLine(lines.at(i))))
                logLine(QStringLiteral("    ") + lines.at(i));
        }
    }
    const TMarcajes punches = ReadPunchLines(lines, pfTalvo, pmRemoto, true);
    registrar.Register(punches);
    QFile::remove(claimed);
    return int(punches.size());
}

} // namespace talvo::hr
