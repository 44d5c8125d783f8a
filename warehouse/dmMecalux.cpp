/*
 * Supplies the fixed texts of the warehouse exchange and the functions that turn codes into them.
 * Each list is built once, on first use, and shared by reference; an enumerator's number is its
 * position in the matching list, so the two must change together. The single-text functions index
 * with QStringList::value, so a number past the end gives an empty text. IndexOfText goes the
 * other way, and the batch functions turn a moment into digits.
 */
#include "warehouse/dmMecalux.h"

#include <QDateTime>

namespace talvo::warehouse {

const QStringList &MensajeTablas()
{
    // SOR01 and SOR01LINES stand twice, at 12 and 13 and again at 14 and 15, because two kinds
    // share each table. A search by name therefore finds 12 for "SOR01", not 14.
    static const QStringList tablas {QString(), QStringLiteral("INPUTQUEUE"), QStringLiteral("OUTPUTQUEUE"),
        QStringLiteral("OWN01"), QStringLiteral("ITM01"), QStringLiteral("ITM01CONVERSIONSV2"), QStringLiteral("CAR01"),
        QStringLiteral("ACC01"), QStringLiteral("SUP01"), QStringLiteral("ROR01"), QStringLiteral("ROR01LINES"),
        QStringLiteral("ROF02"), QStringLiteral("SOR01"), QStringLiteral("SOR01LINES"), QStringLiteral("SOR01"),
        QStringLiteral("SOR01LINES"), QStringLiteral("ASN01"), QStringLiteral("ASN01LINES"), QStringLiteral("ERR01"),
        QStringLiteral("ERR01DESCRIPTION"), QStringLiteral("REF01"), QStringLiteral("REF01LINES"),
        QStringLiteral("REF01LINESPOTENTIALORDERS"), QStringLiteral("REF01STOCKRECEIVEDLINES"), QStringLiteral("SOF01"),
        QStringLiteral("SOF01LINES"), QStringLiteral("SOF01LINEDETAILS")};
    return tablas;
}

QString TablaMensaje(TmxMensaje mensaje)
{
    return MensajeTablas().value(int(mensaje));
}

const QStringList &OperacionTextos()
{
    static const QStringList textos {
        QString(), QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("D"), QStringLiteral("S")};
    return textos;
}

const QStringList &RorTypeTextos()
{
    static const QStringList textos {
        QString(), QStringLiteral("Return"), QStringLiteral("Supplier"), QStringLiteral("Transfer")};
    return textos;
}

QString RorTypeTexto(TmxTipoEntrada tipo)
{
    return RorTypeTextos().value(int(tipo));
}

const QStringList &SorTypeTextos()
{
    static const QStringList textos {QString(), QStringLiteral("Customer"), QStringLiteral("Return"),
        QStringLiteral("Transfer"), QStringLiteral("DirectTransfer")};
    return textos;
}

QString SorTypeTexto(TmxTipoSalida tipo)
{
    return SorTypeTextos().value(int(tipo));
}

const QStringList &PriorityTextos()
{
    static const QStringList textos {QString(), QStringLiteral("Urgent"), QStringLiteral("High"),
        QStringLiteral("Normal"), QStringLiteral("Low"), QStringLiteral("VeryLow")};
    return textos;
}

QString PriorityTexto(TmxPrioridad prioridad)
{
    return PriorityTextos().value(int(prioridad));
}

const QStringList &TiposEnvioTextos()
{
    static const QStringList textos {QStringLiteral("Solo actualizaciones"), QStringLiteral("Total")};
    return textos;
}

const QStringList &ModosTextos()
{
    static const QStringList textos {QStringLiteral("Programado"), QStringLiteral("Manual")};
    return textos;
}

QString BatchIdAt(const QDateTime &moment)
{
    // A UTC moment is converted first. Local 5 March 2024, 14:07:09.045 gives "20240305140709045".
    return moment.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

QString NewBatchId()
{
    return BatchIdAt(QDateTime::currentDateTime());
}

int IndexOfText(const QStringList &texts, int highest, const QString &text)
{
    // The bound is cut to the list: highest 4 with three texts stops at 2, and an empty list gives
    // -1, so the loop never runs.
    const int last = std::min(highest, int(texts.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (texts[i] == text)
            return i;
    return -1;
}

} // namespace talvo::warehouse
