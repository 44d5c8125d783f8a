#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "warehouse/dmMecalux.h"

using namespace talvo::warehouse;

namespace {

TEST(MecaluxVocabulary, EveryKindNamesItsTable)
{
    ASSERT_EQ(MensajeTablas().size(), MensajeCount);
    struct Case {
        TmxMensaje kind;
        const char *table;
    };
    const Case cases[] = {
        {TmxMensaje::mxmSinMensaje, ""},
        {TmxMensaje::mxmColaEntrada, "INPUTQUEUE"},
        {TmxMensaje::mxmEmpresa, "OWN01"},
        {TmxMensaje::mxmUnidadMedida, "ITM01CONVERSIONSV2"},
        {TmxMensaje::mxmAlbaranCompra, "ROF02"},
        // Sales delivery notes and transfers share their tables.
        {TmxMensaje::mxmAlbaranVenta, "SOR01"},
        {TmxMensaje::mxmMovimientoAlmacen, "SOR01"},
        {TmxMensaje::mxmMovimientoAlmacenLinea, "SOR01LINES"},
        {TmxMensaje::mxmRecepcionContenedores, "REF01STOCKRECEIVEDLINES"},
        {TmxMensaje::mxmExpedicionContenedores, "SOF01LINEDETAILS"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TablaMensaje(c.kind), QString::fromLatin1(c.table)) << int(c.kind);
}

TEST(MecaluxVocabulary, FixedTextsByPosition)
{
    EXPECT_EQ(OperacionTextos(), QStringList({"", "C", "U", "D", "S"}));
    EXPECT_EQ(RorTypeTexto(TmxTipoEntrada::mxteCompra), "Supplier");
    EXPECT_EQ(RorTypeTexto(TmxTipoEntrada::mxteSinTipoEntrada), "");
    EXPECT_EQ(SorTypeTexto(TmxTipoSalida::mxtsTransferenciaDirecta), "DirectTransfer");
    EXPECT_EQ(PriorityTexto(TmxPrioridad::mxpMuyBaja), "VeryLow");
    EXPECT_EQ(PriorityTexto(TmxPrioridad::mxpNormal), "Normal");
}

// The position of the first equal text among the first highest + 1, as the
// readers find an OUTPUTQUEUE message's kind.
TEST(MecaluxVocabulary, IndexOfTextFindsTheFirstWithinTheHighest)
{
    struct Case {
        const char *text;
        int highest;
        int expected;
    };
    const Case cases[] = {
        {"SOR01", MensajeCount - 1, 12}, // the first of the two
        {"SOR01LINES", MensajeCount - 1, 13}, {"REF01", MensajeCount - 1, 20},
        {"REF01", 19, -1}, // beyond the highest position asked
        {"ref01", MensajeCount - 1, -1}, // equal means equal
        {"XYZ01", MensajeCount - 1, -1}, {"", MensajeCount - 1, 0},
        {"OWN01", 100, 3}, // a highest past the end stops at the end
    };
    for (const Case &c : cases)
        EXPECT_EQ(IndexOfText(MensajeTablas(), c.highest, QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Seventeen digits of the local time, milliseconds included.
TEST(MecaluxVocabulary, BatchIdsAreSeventeenDigitsOfLocalTime)
{
    const QRegularExpression digits(QStringLiteral("^[0-9]{17}$"));
    EXPECT_TRUE(digits.match(NewBatchId()).hasMatch()) << NewBatchId().toStdString();
    struct Case {
        QDateTime moment;
        const char *expected;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)), "20260102030405006"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)), "20261231235959999"},
        {QDateTime(QDate(2026, 7, 1), QTime(0, 0, 0, 0)), "20260701000000000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BatchIdAt(c.moment), QString::fromLatin1(c.expected));
        // The same moment given in UTC is written in local time.
        EXPECT_EQ(BatchIdAt(c.moment.toUTC()), QString::fromLatin1(c.expected));
    }
}

} // namespace
