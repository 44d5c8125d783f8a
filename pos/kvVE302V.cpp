/*
 * Drives the till's customer display by sending byte jobs to a printer through the TDisplayPort
 * callbacks. Activate(true) reads the settings and shows the welcome, which also checks that the
 * printer is installed; ShowLines and ShowTotal send only after that check has passed. m_active
 * follows the sale window, m_enabled the user's setting, and m_selected the result of the check.
 */
#include "pos/kvVE302V.h"

#include <QStringEncoder>

#include "framework/util/fwUtilsTexts.h"
#include "platform/core/FormatFloat.h"
#include "pos/kvVE302E.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::pos {

namespace {

// Windows-1252 uses one byte per character, so text cut or padded to the display width keeps that
// width in bytes.
QByteArray encode(const QString &text)
{
    QStringEncoder ansi("windows-1252");
    return ansi.encode(text);
}

} // namespace

const TDisplayCommands &DisplayCommands()
{
    // The ESC/POS command set of two-line customer displays: ESC @ resets,
    // FF clears, US $ x y places the cursor (column and line from 1).
    static const TDisplayCommands commands {
        .Initialize = QByteArray("\x1b\x40", 2),
        .Clear = QByteArray("\x0c", 1),
        .Line1 = QByteArray("\x1f\x24\x01\x01", 4),
        .Line2 = QByteArray("\x1f\x24\x01\x02", 4),
    };
    return commands;
}

QString PadRight(const QString &text, int width)
{
    // The framework's function takes the width first; the qualified name tells it from this one.
    return talvo::PadRight(width, text);
}

QString Center20(const QString &text)
{
    if (text.size() >= kDisplayWidth)
        return text;
    // An odd blank is left at the right: for a width of 20, a text of 7 gets 6 blanks in front.
    return QString((kDisplayWidth - text.size()) / 2, QLatin1Char(' ')) + text;
}

QByteArray WelcomeJob(const QString &mensaje)
{
    const TDisplayCommands &c = DisplayCommands();
    return c.Initialize + c.Clear + c.Line1 + encode(PadRight(mensaje));
}

QByteArray LinesJob(const QString &line1, const QString &line2)
{
    const TDisplayCommands &c = DisplayCommands();
    // A centred line longer than the display is cut to its width.
    return c.Clear + c.Line1 + encode(Center20(line1).left(kDisplayWidth)) + c.Line2
        + encode(Center20(line2).left(kDisplayWidth));
}

TVE302Visor::TVE302Visor(TDisplayPort port, TPosSession session)
    : m_port(std::move(port))
    , m_session(std::move(session))
{
}

void TVE302Visor::Activate(bool on)
{
    m_active = on;
    if (!on) {
        m_enabled = false;
        return;
    }
    // Has to run before ShowWelcome, whose printer check uses the m_enabled and m_printer loaded
    // here.
    loadSettings();
    ShowWelcome();
}

void TVE302Visor::loadSettings()
{
    const TfwContext context = m_session.Context ? m_session.Context() : TfwContext();
    // Uses the session's user, and the company name as the default welcome text.
    const TVE302E settings(context.User, m_session.CompanyName ? m_session.CompanyName() : QString());
    m_enabled = settings.Values.VisorActivo != 0;
    m_printer = settings.Values.ImpresoraVisor;
    m_mensaje = settings.Values.MensajeVisor;
    m_selected = false;
    try {
        if (TfwConnection *connection = m_session.Connection ? m_session.Connection() : nullptr)
            m_fmtMoneda = CompanySettings(*connection, context)->FmtMoneda;
    } catch (...) { // the display keeps its plain money format
    }
}

void TVE302Visor::selectPrinter()
{
    if (!m_enabled)
        return;
    m_selected = m_port.Installed && m_port.Installed(m_printer);
    // Without its printer the display stays off until Activate(true) reads the setting again.
    if (!m_selected)
        m_enabled = false;
}

void TVE302Visor::ShowWelcome()
{
    if (!m_active)
        return;
    selectPrinter();
    // Tested after selectPrinter, which may just have cleared it.
    if (m_enabled)
        send(WelcomeJob(m_mensaje));
}

void TVE302Visor::ShowTotal(Currency total)
{
    if (!m_active)
        return;
    ShowLines(TotalText(), FormatCurr(m_fmtMoneda.isEmpty() ? QStringLiteral("#,##0.00") : m_fmtMoneda, total));
}

void TVE302Visor::ShowLines(const QString &line1, const QString &line2)
{
    if (!m_active || !m_enabled || !m_selected)
        return;
    send(LinesJob(line1, line2));
}

void TVE302Visor::Close()
{
    // The sale window closes: the display goes back to the welcome.
    ShowWelcome();
    // Cleared last, since ShowWelcome does nothing once m_active is false.
    m_active = false;
}

void TVE302Visor::send(const QByteArray &job)
{
    // A failure leaves m_enabled as it was, so the next job is tried again.
    try {
        if (m_port.Send)
            m_port.Send(job, m_printer);
    } catch (...) { // a failing display never stops the sale
    }
}

} // namespace talvo::pos
