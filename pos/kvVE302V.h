#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/core/Currency.h"
#include "pos/PosSession.h"
#include "sales/DeliveryNoteServices.h"

// The pole display facing the customer: two lines of 20 characters on a
// raw printer queue (ImpresoraVisor). Every write is one raw job in
// windows-1252; a display that is missing or fails never stops a sale.
namespace talvo::pos {

// The command bytes of the two-line, 20-column display, in one place.
struct TDisplayCommands {
    QByteArray Initialize = {};
    QByteArray Clear = {};
    QByteArray Line1 = {}; // the cursor to the start of the first line
    QByteArray Line2 = {}; // the cursor to the start of the second line
};
const TDisplayCommands &DisplayCommands();

constexpr int kDisplayWidth = 20;

// The text cut or padded with blanks to `width` characters.
QString PadRight(const QString &text, int width = kDisplayWidth);
// A text shorter than 20 gets (20 - length) / 2 blanks in front; a longer
// one is unchanged.
QString Center20(const QString &text);

// The job of the welcome message and the job of two lines.
QByteArray WelcomeJob(const QString &mensaje);
QByteArray LinesJob(const QString &line1, const QString &line2);

// Where the display's jobs go: whether a printer queue is installed (exact
// name) and the sending of one raw job, which may throw. The windows' side
// gives the program's raw printing.
struct TDisplayPort {
    std::function<bool(const QString &printer)> Installed = {};
    std::function<void(const QByteArray &job, const QString &printer)> Send = {};
};

class TVE302Visor final : public sales::ISalesCustomerDisplay {
public:
    TVE302Visor(TDisplayPort port, TPosSession session);
    static QString TotalText() { return QStringLiteral("T O T A L"); }

    // On: reads the user's settings (VisorActivo, ImpresoraVisor,
    // MensajeVisor) and shows the welcome; off: shows nothing more.
    void Activate(bool on) override;
    void ShowWelcome() override;
    void ShowLines(const QString &line1, const QString &line2) override;
    // "T O T A L" and the amount in the company's money format.
    void ShowTotal(Currency total) override;
    void Close() override;

    bool Active() const { return m_active; }
    bool Enabled() const { return m_enabled; }

private:
    void loadSettings();
    void selectPrinter();
    void send(const QByteArray &job);

    TDisplayPort m_port;
    TPosSession m_session;
    bool m_active = false;
    bool m_enabled = false;
    bool m_selected = false;
    QString m_printer;
    QString m_mensaje;
    QString m_fmtMoneda = QStringLiteral("#,##0.00");
};

} // namespace talvo::pos
